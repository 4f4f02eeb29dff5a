#include <QCoreApplication>
#include <csignal>

#include "cli/verbs.h"

int main(int argc, char** argv) {
    // A file-size limit (ulimit -f) must not kill a recording in the middle of a record: the
    // write fails instead, and is reported as a full disk is.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("korvex-cli");
    QCoreApplication::setApplicationVersion(KORVEX_VERSION);
    return korvex::cli::RunCli(QCoreApplication::arguments());
}
