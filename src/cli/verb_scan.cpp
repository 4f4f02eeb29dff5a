// korvex-cli scan: the search of the link setup window's discovery panel on the command line.
// Every station of a range is probed under every combination of the chosen link settings (a
// quick pass at the factory and the PC's settings first); each hit is one line on standard
// output, the progress with the remaining time goes to standard error.
#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <set>

#include "cli/cli_common.h"
#include "cli/cli_texts.h"
#include "cli/interrupt.h"
#include "cli/verbs.h"
#include "link/main_port_router.h"
#include "platform/qt_scheduler.h"
#include "platform/qt_serial_port.h"
#include "setup/discovery.h"
#include "setup/discovery_export.h"

namespace korvex::cli {

namespace {

// "9600 7E1 ASCII": a combination as the progress lines name it.
QString CombinationText(int combination) {
    const link::PortSettings s = setup::PortSettingsOf(combination);
    return QString("%1 %2%3%4 %5")
        .arg(s.Baud)
        .arg(s.DataBits)
        .arg(s.Parity == link::Parity::None   ? 'N'
             : s.Parity == link::Parity::Even ? 'E'
                                              : 'O')
        .arg(s.StopBits)
        .arg(setup::IsRtuCombination(combination) ? "RTU" : "ASCII");
}

// A comma-separated list of values, each mapped to a digit of the combination index; nullopt
// (with the message) when a value is not one of `names`.
std::optional<std::set<int>> DigitList(const QCommandLineParser& parser, const QString& option,
                                       const std::vector<std::pair<QString, int>>& names,
                                       QString& problem) {
    // An option that is not given yields every digit, so it does not narrow the search. "9600,
    // 2400" for the baud rates yields {0, 4}; repeated values collapse in the set.
    std::set<int> digits;
    if (!parser.isSet(option)) {
        for (const auto& [name, digit] : names) digits.insert(digit);
        return digits;
    }
    // Empty parts are skipped, so "7,,8" is accepted. A part made of blanks is not empty: it is
    // trimmed, matches no name and is reported as an error.
    for (const QString& part : parser.value(option).split(',', Qt::SkipEmptyParts)) {
        const auto at = std::find_if(names.begin(), names.end(), [&](const auto& n) {
            return n.first.compare(part.trimmed(), Qt::CaseInsensitive) == 0;
        });
        if (at == names.end()) {
            QStringList allowed;
            for (const auto& n : names) allowed << n.first;
            problem = "--" + option + ": '" + part + "' is not one of " + allowed.join(", ");
            return std::nullopt;
        }
        digits.insert(at->second);
    }
    // Reached with nothing collected when the list is empty or consists only of commas.
    if (digits.empty()) {
        problem = "--" + option + ": give at least one value";
        return std::nullopt;
    }
    return digits;
}

// Accepts "A-B" or a single station, which becomes a range of one: "5" gives 5 to 5. "-5" splits
// into an empty first part and is refused, because the empty text is no number.
std::optional<std::pair<int, int>> StationsOption(const QCommandLineParser& parser,
                                                  QString& problem) {
    if (!parser.isSet("stations")) return std::pair(1, 247);
    const QString text = parser.value("stations").trimmed();
    const QStringList ends = text.split('-');
    bool okA = false, okB = false;
    const int a = ends.value(0).toInt(&okA);
    // With a single part the comma expression copies okA into okB and then yields a, so the checks
    // below work unchanged. "1-2-3" takes this branch too and is caught by the size test.
    const int b = ends.size() == 2 ? ends[1].toInt(&okB) : (okB = okA, a);
    // Testing a from below, b from above and their order is enough to keep both ends within 1 to
    // 247.
    if (ends.size() > 2 || !okA || !okB || a < 1 || b > 247 || a > b) {
        problem = "--stations: give A-B with 1 <= A <= B <= 247 (or one station)";
        return std::nullopt;
    }
    return std::pair(a, b);
}

}  // namespace

// Works in three stages: the options become a station range and five digit sets, the link is
// prepared from --port and --wire-check alone, and the discovery then runs on callbacks inside the
// event loop. Hits go to standard output and everything else to standard error, so the output can
// be piped.
int RunScan(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Search the line for controllers: probe every station of the range under every "
        "combination of the link settings given (all of them unless narrowed), the factory "
        "settings and the PC's first. One line per hit: station, baud, format, framing and the "
        "model when the station identifies itself. Exit 0 when something was found, 1 when "
        "nothing.");
    parser.addHelpOption();
    parser.addPositionalArgument("scan", "The verb.");
    parser.addOption({"port",
                      "COM1..COM12 (through the COM table), a device path, tcp://HOST:PORT or "
                      "rfc2217://HOST:PORT.",
                      "port"});
    AddWireCheckOption(parser);
    parser.addOption({"stations", "Station range A-B (default 1-247).", "A-B"});
    parser.addOption({"baud", "Baud rates, comma separated (default all five).", "list"});
    parser.addOption({"parity", "none, even, odd, comma separated.", "list"});
    parser.addOption({"data-bits", "7, 8, comma separated.", "list"});
    parser.addOption({"stop-bits", "1, 2, comma separated.", "list"});
    parser.addOption({"framing", "ascii, rtu, comma separated.", "list"});
    parser.addOption({"quick", "Only the factory settings and the PC's current ones."});
    parser.addOption({"fast",
                      "Close each probe's reply window once the probe and its reply could have "
                      "crossed the wire plus korvex.conf [discovery] FastReplyMs (default 20 ms), "
                      "instead of two ticks: a controller slower to answer is missed."});
    parser.addOption({"csv",
                      "Print the hits as CSV (address, baud, parity, data bits, stop "
                      "bits, framing, model)."});
    AddJsonOption(parser);
    if (auto done = ParseVerbOptions(parser, arguments)) return *done;
    if (parser.isSet("csv") && parser.isSet("json")) {
        PrintError("--csv and --json cannot be combined");
        return kExitUsage;
    }

    QString problem;
    const auto stations = StationsOption(parser, problem);
    // The numbers are the baud digits of the combination index and must match what setup::DigitsOf
    // returns, since CombinationFilter compares the two. They do not follow the order of the
    // rates.
    const auto bauds =
        DigitList(parser, "baud",
                  {{"9600", 0}, {"19200", 1}, {"38400", 2}, {"4800", 3}, {"2400", 4}}, problem);
    // From here on each list is read only if the one before it was valid, so a later list cannot
    // overwrite the message of an earlier one. It also means that a valid framings implies that
    // all five sets are present.
    const auto parities =
        bauds ? DigitList(parser, "parity", {{"odd", 0}, {"even", 1}, {"none", 2}}, problem)
              : std::nullopt;
    const auto dataBits =
        parities ? DigitList(parser, "data-bits", {{"7", 0}, {"8", 1}}, problem) : std::nullopt;
    const auto stopBits =
        dataBits ? DigitList(parser, "stop-bits", {{"1", 0}, {"2", 1}}, problem) : std::nullopt;
    const auto framings =
        stopBits ? DigitList(parser, "framing", {{"ascii", 0}, {"rtu", 1}}, problem) : std::nullopt;
    // Past this test the optionals can be dereferenced, which the filter and the station range
    // below rely on.
    if (!stations || !framings) {
        PrintError(problem);
        return kExitUsage;
    }

    // The COM table and the settings file as every verb reads them; only --port is taken here.
    QCommandLineParser linkParser;
    // A second parser keeps this verb's comma-separated lists away from PrepareLink. It sees the
    // program name, the verb and the two options copied below; the other link options count as not
    // given.
    AddLinkOptions(linkParser);
    QStringList linkArguments = {arguments.value(0), arguments.value(1)};
    for (const char* option : {"port", "wire-check"})
        if (parser.isSet(option)) linkArguments << QString("--") + option << parser.value(option);
    linkParser.parse(linkArguments);
    LinkSetup setup;
    // PrepareLink returns a message instead of an exit status, so the error and the warnings are
    // printed here.
    if (auto usage = PrepareLink(linkParser, setup)) {
        PrintError(*usage);
        return kExitUsage;
    }
    for (const auto& w : setup.Warnings) PrintError(w);
    link::ProgramState& state = setup.State;
    state.MainPortClient = link::MainPortClientKind::LinkSetup;

    platform::QtScheduler scheduler;
    platform::QtSerialPort port(state.ComPorts);
    link::MainPortRouter router(state, port, &scheduler);
    setup::Discovery discovery(state, router, scheduler);
    discovery.DevicePath = setup.DevicePath.value_or(std::string());
    discovery.Stations = *stations;
    discovery.QuickOnly = parser.isSet("quick");
    discovery.Fast = parser.isSet("fast");
    // A combination is probed only if each of its five digits is in the matching set. With no
    // narrowing the sets span 5 x 3 x 2 x 2 x 2 = 120 combinations; --baud 9600 --parity even
    // leaves 1 x 1 x 2 x 2 x 2 = 8.
    discovery.CombinationFilter = [&](int c) {
        const setup::CombinationDigits d = setup::DigitsOf(c);
        return bauds->count(d.Baud) && parities->count(d.Parity) && dataBits->count(d.DataBits) &&
               stopBits->count(d.StopBits) && framings->count(d.Framing);
    };
    router.HandleLinkSetupReply = [&] { discovery.HandleLinkSetupReply(); };
    router.PortLost = [&](const link::PortError& e) { discovery.PortLost(e); };

    const bool csv = parser.isSet("csv");
    const bool json = parser.isSet("json");
    // Printed before the search starts, so the CSV output has its heading even when nothing is
    // found.
    if (csv) PrintLine("address,baud,parity,data bits,stop bits,framing,model");
    discovery.Found = [&](const setup::DetectHit& hit, bool, bool identified) {
        // Calls with identified false print nothing; a hit is written on the call that has it
        // true.
        if (!identified) return;
        if (json) {
            PrintLine(FromStd(setup::HitJson(hit)));
        } else if (csv) {
            // HitsCsv returns a heading and a row, each ended by CR LF. The heading is cut off
            // because it was printed once above, and the last two characters because PrintLine
            // ends the line itself: "H\r\nR\r\n" becomes "R".
            std::string row = setup::HitsCsv({hit});
            row = row.substr(row.find("\r\n") + 2);
            PrintLine(FromStd(row.substr(0, row.size() - 2)));
        } else {
            PrintLine(FromStd(setup::HitLine(hit)));
        }
    };
    // The progress: once a second at most, and at each new combination.
    int lastCombination = -1;
    // Starting at -1000 lets the first report through even at clock 0, as 0 - (-1000) is not below
    // 1000.
    std::int64_t lastProgressMs = -1000;
    discovery.Changed = [&] {
        if (!discovery.Searching()) return;
        const std::int64_t now = scheduler.NowMs();
        // Within one combination, a report at 1000 ms suppresses those up to 1999 ms and the one
        // at 2000 ms is printed. A new combination is reported without waiting.
        if (discovery.Combination() == lastCombination && now - lastProgressMs < 1000) return;
        lastCombination = discovery.Combination();
        lastProgressMs = now;
        PrintError(QString("scanning %1: %2/%3 probes, %4")
                       .arg(CombinationText(lastCombination))
                       .arg(discovery.ProbesSent())
                       .arg(discovery.ExpectedTotal())
                       .arg(Said(discovery.RemainingLine)));
    };
    // As the panel names them; a raw device server's line stays at its own set-up, which the
    // PC's link settings stand for.
    discovery.CombinationRefused = [&](int combination) {
        const std::string combinationText = CombinationText(combination).toStdString();
        const link::LinkSettings& s = state.LinkSettings;
        // A port that keeps its own line settings gets the longer text, which names those settings
        // as well as the refused combination. The parity letter is picked by code: 0 is N, 1 is E
        // and 2 is O, and the remainder keeps a larger code inside the string.
        PrintError(
            FromStd(port.KeepsLineSettings()
                        ? korvex::text::TrArg(
                              cli::text::CombinationRefusedRaw,
                              {combinationText, std::to_string(s.Baud), std::to_string(s.DataBits),
                               std::string(1, "NEO"[s.ParityCode % 3]), std::to_string(s.StopBits)})
                        : korvex::text::TrArg(cli::text::CombinationRefused, {combinationText})));
    };
    // Once set, this stays set, so a run with a port message exits as a failure even if it had
    // found stations before.
    bool portFailed = false;
    discovery.PortMessage = [&](const std::string& m) {
        portFailed = true;
        PrintError(Said(m));
    };
    discovery.Ended = [&] {
        QCoreApplication::exit(discovery.HitsFound() > 0 && !portFailed ? kExitOk : kExitFailure);
    };
    OnInterrupt([&] {
        // The same click starts and stops the search, so it is sent only while a search is
        // running; otherwise an interrupt would start a new one. The exit status still comes from
        // Ended, so hits found before the interrupt count.
        if (discovery.Searching()) discovery.SetStartBtClick();
    });

    // All callbacks are assigned by now, so that even events raised during this call reach them.
    discovery.SetStartBtClick();
    // If no search is running after the click, the event loop is never entered, and an exit
    // requested by Ended would have had no effect. The status is therefore worked out again here
    // by the same rule.
    if (!discovery.Searching()) {
        PrintError(Said(discovery.StatusLine));
        return discovery.HitsFound() > 0 && !portFailed ? kExitOk : kExitFailure;
    }
    const int code = QCoreApplication::exec();
    // The closing status goes to standard error, after the last hit and apart from the results.
    PrintError(Said(discovery.StatusLine));
    return code;
}

}  // namespace korvex::cli
