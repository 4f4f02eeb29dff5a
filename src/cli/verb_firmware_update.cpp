// korvex-cli firmware update FILE.kvc [--station N]: writes an image into a controller as the
// firmware update window does, the sequence following the image's model: a KVN at station N
// is asked over Modbus to start its boot loader, a KVM is expected in its boot loader. Each
// stage is named on standard error; exit 0 only after the boot loader's verify succeeded.
#include <QCoreApplication>
#include <QTimer>

#include "cli/cli_common.h"
#include "cli/interrupt.h"
#include "cli/verb_firmware.h"
#include "firmware/update_engine.h"
#include "link/link_settings.h"
#include "link/port1_router.h"
#include "platform/qt_scheduler.h"
#include "platform/qt_serial_port.h"

namespace korvex::cli {

namespace {

QString StageText(int stage, int records) {
    namespace s = firmware::stage;
    switch (stage) {
        case s::Identify:
            return "identify the station (function 67)";
        case s::Unlock:
            return "unlock (register 472A)";
        case s::EnterLoader:
            return "boot-loader entry (register 474F)";
        case s::SwitchToLoader:
            return "port to the boot loader's 38400 8N1";
        case s::OptionBytes:
            return "read the option bytes";
        case s::Erase:
            return "erase";
        case s::Prepare:
            return "prepare";
        case s::Verify:
            return "verify the image checksum";
        default:
            return QString("write record %1 of %2").arg(stage - s::FirstRecord + 1).arg(records);
    }
}

}  // namespace

int RunFirmwareUpdate(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Write a firmware image into a controller as the firmware update window does: a KVN "
        "image goes to the KVN at --station (identified first: a station of another family "
        "gets no write; then asked over Modbus, in ASCII, to start its boot loader), a KVM "
        "image to a KVM started in its boot loader (38400 8N1). Each stage is named on "
        "standard error; exit 0 only after the boot loader's verify succeeded. It takes no "
        "--json: nothing of it goes to standard output, the exit status is its result.");
    parser.addHelpOption();
    parser.addPositionalArgument("firmware", "The verb.");
    parser.addPositionalArgument("FILE.kvc", "The image.");
    parser.addOption({"station", "The KVN's station address 1..247 (default 1).", "N"});
    AddImagePasswordOption(parser);
    AddLinkOptions(parser);
    const QStringList options = WithoutSubCommand(arguments);
    if (auto done = ParseVerbOptions(parser, options, 1)) return *done;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2) {
        PrintError("firmware update: give one image (korvex-cli firmware update FILE.kvc)");
        return kExitUsage;
    }
    int station = 1;
    if (parser.isSet("station")) {
        const auto one = OneStationOption(parser);
        if (!one) return kExitUsage;
        station = *one;
    }
    LinkSetup setup;
    if (auto usage = PrepareLinkOrUsage(parser, setup)) return *usage;

    // An image the window would refuse is refused before anything is sent.
    firmware::FirmwareImage store;
    firmware::ImageDescription description;
    if (auto refused = OpenImageForVerb(parser, positional[1].toStdString(), store, description))
        return *refused;
    const auto image = firmware::UpdateImageOf(store);
    if (!image || firmware::RefuseImage(*image)) {
        PrintError(image ? Said(*firmware::RefuseImage(*image)) : "the image is not valid");
        return kExitFailure;
    }
    const bool kvn = image->Model == firmware::ImageModel::Kvn;
    const int records = static_cast<int>(image->Records.size());

    platform::QtSerialPort port(setup.State.ComPorts);
    platform::QtScheduler clock;
    link::Port1Router router(setup.State, port, &clock);
    firmware::UpdateEngine engine(setup.State, router);
    engine.DevicePathOverride = setup.DevicePath;

    int exitCode = kExitFailure;
    engine.StageSent = [&](int stage) { PrintError("stage: " + StageText(stage, records)); };
    std::string portFailure;
    engine.PortFailed = [&](const link::PortError& e) {
        portFailure = e.Message;
        PrintError(Said(e.Message));
    };
    // The notices hold the sequence as long as the window's do: the KVN takes that time to
    // start its boot loader.
    engine.ShowNotice = [](firmware::NoticeKind kind, std::function<void()> closed) {
        const firmware::NoticeText text = firmware::Notice(kind);
        PrintError(Said(text.Line1) + "  " + Said(text.Line2));
        QTimer::singleShot(text.CloseAfterMs, QCoreApplication::instance(), closed);
    };
    engine.Finished = [&](bool verified) {
        PrintError(Said(engine.View().ErrMess));
        exitCode = verified ? kExitOk : kExitFailure;
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [&] { QCoreApplication::exit(exitCode); });
    };
    OnInterrupt([&] { engine.Stop(); });

    PrintError(QString("port: %1  %2 image, %3 records%4")
                   .arg(PortLabel(setup))
                   .arg(kvn ? "KVN" : "KVM")
                   .arg(records)
                   .arg(kvn ? QString(", station %1").arg(station) : QString()));
    engine.FormShow();
    engine.SetImage(*image);
    if (!engine.UpDateBtClick(station)) {
        if (engine.View().ErrMess != portFailure) PrintError(Said(engine.View().ErrMess));
        return kExitFailure;
    }
    QCoreApplication::exec();
    engine.FormClose();
    return exitCode;
}

}  // namespace korvex::cli
