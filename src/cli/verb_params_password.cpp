// korvex-cli params password: changes a KVN's protection level, or enables or disables the
// password of a level, as the parameter panel does, and prints the protection state the
// station reports afterwards. The password comes from standard input (without echo on a
// terminal) and is never printed.
#include "cli/verb_params_password.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>
#include <optional>
#include <string>

#include "cli/cli_common.h"
#include "cli/cli_texts.h"
#include "cli/engine_ending.h"
#include "cli/interrupt.h"
#include "link/link_settings.h"
#include "link/register_map.h"
#include "monitor/monitor_engine.h"
#include "params/password_entry.h"
#include "params/password_operation.h"
#include "params/protection.h"
#include "platform/qt_scheduler.h"
#include "platform/qt_serial_port.h"

namespace korvex::cli {

namespace {

using params::PasswordAction;
using params::PasswordOutcome;

// The password from standard input, asked for on a terminal and not echoed; blanks and a
// carriage return after it are dropped.
std::optional<std::string> ReadPasswordLine() {
    std::optional<std::string> line = ReadHiddenLine(korvex::text::Tr(cli::text::PasswordPrompt));
    // Only the end is trimmed: "1A2B" followed by a blank and a carriage return becomes "1A2B",
    // while a leading blank stays for ParsePassword to judge. The two tests in front keep back()
    // from being called on a missing or an empty line.
    while (line && !line->empty() &&
           (line->back() == '\r' || line->back() == ' ' || line->back() == '\t'))
        line->pop_back();
    return line;
}

// Running leaves the switch and gives "unfinished"; the cycle handler below prints only once the
// operation has left that state. With no default label a compiler can point out an outcome that is
// added later.
QString OutcomeName(PasswordOutcome o) {
    switch (o) {
        case PasswordOutcome::Done:
            return "done";
        case PasswordOutcome::Unchanged:
            return "unchanged";
        case PasswordOutcome::Refused:
            return "refused";
        case PasswordOutcome::NotPossible:
            return "not possible";
        case PasswordOutcome::Running:
            break;
    }
    return "unfinished";
}

// Level and password flags come from the station's own status, not from the request, so after a
// refusal the line still shows what the station holds.
void PrintState(const monitor::MonitorStation& station, const params::PasswordOperation& op,
                bool json) {
    const monitor::StationStatus& s = station.Status;
    // The level is used directly as an index into kProtectionLevelItems, so it has to stay within
    // that table.
    const int level = link::ProtectionLevelOfCode(s.ProtectionCode);
    const QString levelText = Said(std::string(params::kProtectionLevelItems[level]));
    if (json) {
        QJsonObject o;
        o["station"] = station.Address;
        o["level"] = level;
        o["levelText"] = FromStd(std::string(params::kProtectionLevelItems[level]));
        QJsonArray passwords;
        // Bit n belongs to the password of level n + 1: PasswordBits 5 (binary 101) gives true,
        // false, true, which means levels 1 and 3.
        for (int n = 0; n < 3; ++n) passwords.append(((s.PasswordBits >> n) & 1) != 0);
        o["passwords"] = passwords;
        o["outcome"] = OutcomeName(op.Outcome());
        if (!op.Reason().empty()) o["reason"] = Said(op.Reason());
        PrintJson(o);
        return;
    }
    QString line =
        QString("station %1: level %2 \"%3\"").arg(station.Address).arg(level).arg(levelText);
    for (int n = 0; n < 3; ++n)
        line += QString("  password %1 %2")
                    .arg(n + 1)
                    .arg(Said(std::string(params::kPasswordListItems[(s.PasswordBits >> n) & 1])));
    line += "  " + OutcomeName(op.Outcome());
    PrintLine(line);
    // The reason goes out separately from the state line, so the state line keeps the same form
    // for every outcome.
    if (!op.Reason().empty()) PrintError(Said(op.Reason()));
}

}  // namespace

// Checks the request completely, then the link, then asks for the password, and only then builds
// the engine. From there PasswordOperation is moved on at each cycle end until it has an outcome.
int RunParamsPassword(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Change a KVN's protection level, or enable or disable the password of a level, and "
        "print the protection state the station reports afterwards. The password (4 hex digits) "
        "is read from standard input; entering level 3 needs none. Exit 1 when the station "
        "refuses or the change is not possible.");
    parser.addHelpOption();
    parser.addPositionalArgument("params", "The verb.");
    parser.addOption({"station", "Station address 1..247 (decimal).", "N"});
    parser.addOption({"level", "Enter protection level 0..3.", "L"});
    parser.addOption({"enable", "Enable the password of level 1..3.", "K"});
    parser.addOption({"disable", "Disable the password of level 1..3.", "K"});
    AddJsonOption(parser);
    AddLinkOptions(parser);
    if (auto done = ParseVerbOptions(parser, WithoutSubCommand(arguments))) return *done;

    const std::optional<int> station = OneStationOption(parser);
    if (!station) return kExitUsage;
    const int address = *station;
    // Counts the action options given; exactly one is allowed.
    int actions = 0;
    params::PasswordRequest request;
    // low is the smallest value an option takes. Level 0 can be entered but has no password of its
    // own to switch, so "--level 0" passes and "--enable 0" is refused.
    struct Choice {
        const char* option;
        PasswordAction action;
        int low;
    } const choices[] = {{"level", PasswordAction::Level, 0},
                         {"enable", PasswordAction::Enable, 1},
                         {"disable", PasswordAction::Disable, 1}};
    // Each option given is range-checked, even when there are several. request then holds the last
    // of them, which does no harm because the count is tested before request is used.
    for (const Choice& c : choices) {
        if (!parser.isSet(c.option)) continue;
        ++actions;
        bool ok = false;
        const int value = parser.value(c.option).trimmed().toInt(&ok, 10);
        if (!ok || value < c.low || value > 3) {
            PrintError(QString("--%1: '%2' is not %3..3")
                           .arg(c.option, parser.value(c.option))
                           .arg(c.low));
            return kExitUsage;
        }
        request = {c.action, value};
    }
    if (actions != 1) {
        PrintError("give one of --level, --enable and --disable");
        return kExitUsage;
    }

    LinkSetup setup;
    // Done before the password is read, so that a mistake in the link options shows up without the
    // operator having typed a password.
    if (auto usage = PrepareLinkOrUsage(parser, setup)) return *usage;

    std::optional<std::uint16_t> password;
    // When the request needs no password, standard input is left unread and the operation gets an
    // empty optional.
    if (params::PasswordRequestNeedsPassword(request)) {
        const std::optional<std::string> line = ReadPasswordLine();
        // A missing line and one that does not parse both end up as nullopt and share the message
        // below.
        password = line ? params::ParsePassword(*line) : std::nullopt;
        if (!password) {
            PrintError("the password on standard input must be 4 hex digits (0-9, A-F)");
            return kExitUsage;
        }
    }
    const bool json = parser.isSet("json");

    platform::QtScheduler scheduler;
    platform::QtSerialPort port(setup.State.ComPorts);
    monitor::MonitorEngine engine(setup.State, port, scheduler);
    engine.DevicePathOverride = setup.DevicePath;
    engine.FormShow();
    // The protection object is built on the engine and the operation on both, so they are declared
    // in this order and destroyed in the reverse one.
    params::KvnProtection protection(engine);
    params::PasswordOperation operation(engine, protection, request, password);

    EngineEnding ending(engine);
    ending.WatchOneStation(address, PortLabel(setup));
    // The operation takes its step first and its outcome is looked at afterwards. While it is
    // Running nothing is printed and the next cycle end continues it.
    engine.CycleCompleted = [&] {
        if (ending.Stopping()) return;
        operation.CycleCompleted();
        if (operation.Outcome() == PasswordOutcome::Running) return;
        PrintState(engine.Station(0), operation, json);
        // Unchanged counts as success, because the station already is in the state asked for.
        const bool good = operation.Outcome() == PasswordOutcome::Done ||
                          operation.Outcome() == PasswordOutcome::Unchanged;
        ending.Finish(good ? kExitOk : kExitFailure);
    };
    // An interrupt before an outcome exits with failure, since the change has not been confirmed.
    ending.EndOnInterrupt(kExitFailure);

    engine.ComAddr0Change(0, address);
    engine.RunBt0Click(0);
    return ending.Exec();
}

}  // namespace korvex::cli
