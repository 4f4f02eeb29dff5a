/*
 * Gives a controller a new station address and link settings, then checks that it answers there.
 * The current settings come from the link options, and the --to-* values are laid over a copy of
 * them. Both sets go to an engine that works through callbacks while the Qt event loop runs. A
 * successful run passes through the engine twice, first for the change and then for an
 * identification, and only the second success yields exit status 0. The callbacks capture locals
 * of the running verb by reference, so they are valid only until it returns.
 */
#include <QCoreApplication>
#include <QTimer>

#include "cli/cli_common.h"
#include "cli/verbs.h"
#include "link/catalogue.h"
#include "link/link_settings.h"
#include "link/main_port_router.h"
#include "platform/qt_scheduler.h"
#include "platform/qt_serial_port.h"
#include "setup/reconfig.h"

namespace korvex::cli {

namespace {

// LinkSettings is filled only to reuse FormatText, and the station is printed separately in front
// of that text.
QString Describe(const setup::ControllerLink& l) {
    link::LinkSettings s;
    s.Baud = l.Baud;
    s.DataBits = l.DataBits;
    s.ParityCode = l.ParityCode;
    s.StopBits = l.StopBits;
    s.Rtu = l.Rtu;
    return QString("station %1  %2").arg(l.Station).arg(FromStd(link::FormatText(s)));
}

// The --to-* options on top of the current settings.
std::optional<QString> ReadNewSettings(const QCommandLineParser& p, setup::ControllerLink& to) {
    // A missing option counts as success and leaves the inherited value alone, so the range checks
    // below then test the current setting. Text that is no number makes toInt store 0 in the
    // target, so after an error the caller must discard the whole struct.
    auto number = [&](const char* name, int& out) -> bool {
        if (!p.isSet(name)) return true;
        bool ok = false;
        out = p.value(name).toInt(&ok);
        return ok;
    };
    if (!number("to-station", to.Station) || to.Station < setup::kMinStation ||
        to.Station > setup::kMaxStation)
        return QString("--to-station: '%1' is not 1 to 247").arg(p.value("to-station"));
    if (!number("to-baud", to.Baud) || link::BaudIndex(to.Baud) < 0)
        return QString("--to-baud: '%1' is not one of 2400, 4800, 9600, 19200, 38400")
            .arg(p.value("to-baud"));
    if (!number("to-data-bits", to.DataBits) || (to.DataBits != 7 && to.DataBits != 8))
        return QString("--to-data-bits: '%1' is not 7 or 8").arg(p.value("to-data-bits"));
    if (!number("to-stop-bits", to.StopBits) || (to.StopBits != 1 && to.StopBits != 2))
        return QString("--to-stop-bits: '%1' is not 1 or 2").arg(p.value("to-stop-bits"));
    if (p.isSet("to-parity")) {
        const QString v = p.value("to-parity").toLower();
        // The codes are none 0, even 1 and odd 2, with -1 marking an unknown word. "Even" is
        // lowered to "even" and gives 1. The scan verb numbers its parity digits differently, so
        // the two must not be mixed.
        const int code = v == "none" ? 0 : v == "even" ? 1 : v == "odd" ? 2 : -1;
        if (code < 0)
            return QString("--to-parity: '%1' is not none, even or odd").arg(p.value("to-parity"));
        to.ParityCode = code;
    }
    if (p.isSet("to-framing")) {
        const QString v = p.value("to-framing").toLower();
        if (v != "ascii" && v != "rtu")
            return QString("--to-framing: '%1' is not ascii or rtu").arg(p.value("to-framing"));
        to.Rtu = v == "rtu";
    }
    // An empty result means success here; a string is the usage error to print.
    return std::nullopt;
}

}  // namespace

int RunReconfig(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Give a KVN a new station address and link settings: the link options are the settings "
        "it uses now, the --to-* options the new ones (each defaults to the current one). The "
        "station is identified first and only a KVN is written to; afterwards it must answer "
        "at its new address and settings. It takes no --json: its lines are the settings "
        "window's notices, the exit status is its result.");
    parser.addHelpOption();
    parser.addPositionalArgument("reconfig", "The verb.");
    parser.addOption({"station", "The KVN's station now, decimal 1..247.", "N"});
    parser.addOption({"to-station", "Its new station, decimal 1..247.", "M"});
    parser.addOption({"to-baud", "New baud rate: 2400, 4800, 9600, 19200 or 38400.", "B"});
    parser.addOption({"to-parity", "New parity: none, even or odd.", "P"});
    parser.addOption({"to-data-bits", "New data bits: 7 or 8.", "D"});
    parser.addOption({"to-stop-bits", "New stop bits: 1 or 2.", "S"});
    parser.addOption({"to-framing", "New framing: ascii or rtu.", "F"});
    parser.addOption({"sync", "Switch on the automatic synchronisation of the line's settings."});
    AddLinkOptions(parser);

    if (auto done = ParseVerbOptions(parser, arguments)) return *done;
    const auto station = OneStationOption(parser);
    if (!station) return kExitUsage;

    LinkSetup setup;
    if (auto usage = PrepareLinkOrUsage(parser, setup)) return *usage;
    link::ProgramState& state = setup.State;

    setup::ControllerLink current;
    current.Station = *station;
    current.Baud = state.LinkSettings.Baud;
    current.DataBits = state.LinkSettings.DataBits;
    current.ParityCode = state.LinkSettings.ParityCode;
    current.StopBits = state.LinkSettings.StopBits;
    current.Rtu = state.LinkSettings.Rtu;
    // This has to come before the copy into next, so that any adjustment to the current settings
    // also becomes the default for the new ones.
    for (const auto& note : setup::MakeConsistent(current)) PrintError("current: " + Said(note));
    setup::ControllerLink next = current;
    if (auto usage = ReadNewSettings(parser, next)) {
        PrintError(*usage);
        return kExitUsage;
    }
    // ReadNewSettings tests each option on its own, while this call is given the resulting set as
    // a whole.
    for (const auto& note : setup::MakeConsistent(next)) PrintError("new: " + Said(note));

    // The router refers to the port and the clock, and the engine to the router. Locals are
    // destroyed in reverse order, so this order keeps each one alive for as long as its user.
    platform::QtSerialPort port(state.ComPorts);
    platform::QtScheduler clock;
    link::MainPortRouter router(state, port, &clock);
    setup::Reconfiguration engine(state, router);
    engine.Current = current;
    engine.New = next;
    engine.Sync = parser.isSet("sync");
    engine.DevicePath = setup.DevicePath.value_or(std::string());

    PrintLine("port: " + PortLabel(setup));
    PrintLine("current: " + Describe(current));
    PrintLine("new: " + Describe(next) + (engine.Sync ? "  sync on" : "  sync off"));

    // Failure is the starting value, so a path that ends without setting a result cannot report
    // success.
    int exitCode = kExitFailure;
    bool checking = false;
    engine.ShowProgress = [](int step) {
        PrintError(QString("step %1/%2").arg(step).arg(setup::kReconfigSteps));
    };
    engine.ShowNotice = [&](setup::ReconfigNotice kind) {
        const bool changing = kind == setup::ReconfigNotice::Changing;
        PrintLine(Said(changing ? link::msg::NoticeChanging1 : link::msg::NoticeSyncSet1) + " " +
                  Said(changing ? link::msg::NoticeChanging2 : link::msg::NoticeSyncSet2));
        // The pause after the settings write lets the controller settle; the closing notice
        // has nobody to wait for here.
        QTimer::singleShot(changing ? setup::kChangingNoticeMs : 0, [&] { engine.NoticeClosed(); });
    };
    // On success this runs twice. The first Done has checking false, prints the message and starts
    // the identification; the second has checking true and exits with kExitOk. Any other end in
    // either round leaves the event loop at once.
    engine.Ended = [&](setup::ReconfigEnd end, const std::string& message) {
        if (end != setup::ReconfigEnd::Done) {
            if (end == setup::ReconfigEnd::BadInput) exitCode = kExitUsage;
            PrintError(checking ? "check: " + Said(message) : Said(message));
            QCoreApplication::exit(exitCode);
            return;
        }
        if (checking) {
            // engine.Current is read because the local current still holds the settings from
            // before the change.
            PrintLine("check: " + Describe(engine.Current) + " answers (KVN)");
            exitCode = kExitOk;
            QCoreApplication::exit(exitCode);
            return;
        }
        // Does it answer at its new address and settings?
        PrintLine(Said(message));
        checking = true;
        // The zero timer lets this callback return to the engine before Identify is called on it.
        // If Identify does not start, no further Ended can be expected, so the loop is left here
        // with the failure status.
        QTimer::singleShot(0, [&] {
            if (!engine.Identify()) QCoreApplication::exit(exitCode);
        });
    };

    router.PortLost = [&](const link::PortError& error) { engine.PortLost(error); };
    PrintLine(Said(link::msg::KvnLinkSetting));
    // QCoreApplication::exit has no effect before exec, so a refused start returns directly.
    // exitCode is then kExitFailure, or kExitUsage if Ended was already called with BadInput.
    if (!engine.Start()) return exitCode;
    return QCoreApplication::exec();
}

}  // namespace korvex::cli
