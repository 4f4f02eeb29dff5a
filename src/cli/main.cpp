#include <QCoreApplication>

#include "cli/verbs.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("korvex-cli");
    QCoreApplication::setApplicationVersion(KORVEX_VERSION);
    return korvex::cli::RunCli(QCoreApplication::arguments());
}
