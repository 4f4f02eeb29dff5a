// The floors of korvex-cli's verbs that need no window: a bare QCoreApplication that prints a
// version line and ends, or (with "ports") that lists the serial ports Qt finds and ends.
#include <QCoreApplication>
#include <QSerialPortInfo>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "ports") == 0) {
        for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
            std::printf("%s\n", qPrintable(port.systemLocation()));
        return 0;
    }
    std::printf("floor %s\n", qPrintable(QCoreApplication::applicationName()));
    return 0;
}
