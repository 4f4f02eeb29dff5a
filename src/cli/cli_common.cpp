/*
 * Carries a verb from its raw arguments to a link that is ready to open: options are registered,
 * parsed and checked, then laid over the settings files to give one LinkSetup. The helpers use
 * std::optional in two opposite senses. Where it holds an exit code or a message, nullopt means
 * carry on; where it holds a value, such as a station address, nullopt means stop. PrepareLink and
 * GivenMoreThanOnce hand their message back unprinted, while the helpers that return exit codes or
 * addresses have printed theirs already.
 */
#include "cli/cli_common.h"

#include <termios.h>
#include <unistd.h>

#include <QJsonDocument>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "cli/cli_texts.h"
#include "link/config_file.h"
#include "link/controller_words.h"
#include "link/link_settings.h"
#include "link/rtu_gap.h"
#include "platform/com_ports.h"
#include "platform/tcp_line.h"
#include "setup/discovery_plan.h"

namespace korvex::cli {

// The size is passed along, so a NUL inside the string does not cut the text short.
QString FromStd(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
QString FromStd(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
QString Said(std::string_view text) { return FromStd(korvex::text::Tr(text)); }

void PrintLine(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fputc('\n', stdout);
    // Flushed after each line because stdout is fully buffered on a pipe or file; a script reading
    // a long poll would otherwise get its lines late and in lumps.
    std::fflush(stdout);
}

QString Printable(std::string_view bytes) {
    QString out;
    // The unsigned type matters: as a negative char, 0xE9 would not come out as two digits. Here
    // it becomes \xE9, and 0x07 gives "7", padded to \x07. Upper-casing covers the digits only, so
    // the x stays small.
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '\\')
            out += QChar(c);
        else
            out += "\\x" + QString::number(c, 16).rightJustified(2, '0').toUpper();
    }
    return out;
}

void PrintError(const QString& text) {
    const QByteArray bytes = ("korvex-cli: " + text).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

// The compact form has no line breaks, which is what keeps an object on one line.
void PrintJson(const QJsonObject& object) {
    PrintLine(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

// No default values are registered, so that PrepareLink can tell an option given on the command
// line from an absent one and fall back to the settings. The names must match those it looks up.
void AddLinkOptions(QCommandLineParser& parser) {
    parser.addOption({"port",
                      "COM1..COM12 (through the COM table), a device path, tcp://HOST:PORT or "
                      "rfc2217://HOST:PORT.",
                      "port"});
    parser.addOption({"baud", "2400, 4800, 9600, 19200 or 38400.", "baud"});
    parser.addOption({"parity", "none, even or odd.", "parity"});
    parser.addOption({"data-bits", "7 or 8.", "bits"});
    parser.addOption({"stop-bits", "1 or 2.", "bits"});
    parser.addOption({"framing", "ascii or rtu.", "framing"});
    AddWireCheckOption(parser);
}

void AddWireCheckOption(QCommandLineParser& parser) {
    parser.addOption({"wire-check",
                      "auto, on or off: drop a reply complete before the request could have "
                      "left the wire (default korvex.conf [link] WireCheck, else auto: on for "
                      "serial devices and network ports, off for pseudo-terminals).",
                      "mode"});
}

// The parser needs a help option before this call, since isSet() asks for it. parse() is used
// because process() would print and exit on its own, past the caller's cleanup. An unknown option
// is reported even when --help is there too.
std::optional<int> ParseVerbOptions(QCommandLineParser& parser, const QStringList& arguments,
                                    int operands) {
    if (!parser.parse(arguments)) {
        PrintError(parser.errorText());
        return kExitUsage;
    }
    if (parser.isSet("help")) {
        PrintLine(parser.helpText());
        return kExitOk;
    }
    // The parser drops the program name, so positional 0 is the verb. With operands = 1, [verb, a,
    // b] leaves [b] and is refused, while [verb, a] leaves nothing. Too few operands also pass, so
    // the caller checks for those.
    const QStringList extra = parser.positionalArguments().mid(1 + operands);
    if (!extra.isEmpty()) {
        PrintError(arguments.value(1) +
                   (operands > 0 ? ": unexpected: " : " takes options only; unexpected: ") +
                   extra.join(' '));
        return kExitUsage;
    }
    return std::nullopt;
}

void AddRtuGapOption(QCommandLineParser& parser) {
    parser.addOption({"rtu-gap",
                      "RTU: milliseconds between requests to different stations (default "
                      "korvex.conf [link] RtuGapMs, else 21); never below 3.5 characters.",
                      "MS"});
}

void AddJsonOption(QCommandLineParser& parser) {
    parser.addOption({"json", "Print one JSON object per line."});
}

// Later sources overrule earlier ones: the configuration file, the link settings file, the verb's
// FileOptions, then the command line. A bad option value returns at once with setup partly filled,
// so setup is ready for use only after nullopt.
std::optional<QString> PrepareLink(const QCommandLineParser& parser, LinkSetup& setup) {
    const link::ConfigFile config = link::ConfigFile::Load(link::ConfigFilePath());
    for (const auto& w : config.Warnings) setup.Warnings << Said(w);
    platform::ComPortListing listing = platform::ListComPorts(config);
    setup.State.ComPorts = listing.Table;
    for (const auto& w : listing.Warnings) setup.Warnings << Said(w);
    std::vector<std::string> wordWarnings;
    setup.State.ControllerWords = link::LoadControllerWords(config, &wordWarnings);
    setup.State.RtuGapMs = link::LoadRtuGapMs(config, &wordWarnings);
    setup.State.FastReplyMs = setup::LoadFastReplyMs(config, &wordWarnings);
    for (const auto& w : wordWarnings) setup.Warnings << Said(w);
    // Only the verbs that poll several stations take --rtu-gap.
    if (parser.optionNames().contains("rtu-gap")) {
        const auto ms = link::ParseRtuGapMs(parser.value("rtu-gap").toStdString());
        if (!ms)
            return QString("--rtu-gap: '%1' is not a number of milliseconds 0..%2")
                .arg(parser.value("rtu-gap"))
                .arg(link::kMaxRtuGapMs);
        setup.State.RtuGapMs = *ms;
    }

    // optionNames() lists what was found on the command line, so a verb that did not register this
    // option skips the block and value() is not asked for an option the parser does not know.
    if (parser.optionNames().contains("wire-check")) {
        const auto check = link::ParseWireCheck(parser.value("wire-check").toStdString());
        if (!check)
            return QString("--wire-check: '%1' is not auto, on or off")
                .arg(parser.value("wire-check"));
        setup.State.ComPorts.WireCheck = *check;
    }

    link::LinkSettings& s = setup.State.LinkSettings;
    std::string problem;
    const std::filesystem::path file = link::SettingsFilePath();
    std::error_code ec;
    if (!link::LoadLinkSettingsOrDefault(s, file, setup.State.ComPorts, &problem)) {
        // A settings file that is not there passes without a word; one that exists but does not
        // load is worth a warning. symlink_status() does not follow links, so a dangling link
        // counts as existing, and the ec form does not throw.
        if (std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
            setup.Warnings << Said(problem) + "; using the default link settings";
    } else if (const auto bad = link::LinkSettingsWordProblems(s.Word); !bad.empty()) {
        // The fields that no port can use take the default's, so that what is shown (the
        // port: line) is what is used.
        QStringList fields;
        for (const auto& b : bad) fields << Said(b);
        const int used = link::ReplaceUnusableFields(
            s.Word, link::DefaultLinkSettingsWord(setup.State.ComPorts));
        setup.Warnings << FromStd(korvex::text::TrArg(
            text::WordFieldsOutOfRange, {file.string(), std::to_string(s.Word),
                                         fields.join(", ").toStdString(), std::to_string(used)}));
        // Assigned only after the warning is built, because the warning quotes the old word next
        // to the one used instead.
        s.Word = used;
    }
    // Must follow the replacement above, so that the word decoded is the usable one, and come
    // before the overrides below, which write single fields of s and leave s.Word alone.
    link::DecodeLinkSettings(s);

    // The command line's value, else the settings file's; with the name a message gives it.
    auto given = [&](const QString& name) -> std::optional<FileOption> {
        // Presence decides, not content: --baud with an empty value is still taken from here and
        // refused below, rather than falling back to the file. The label lets a message name the
        // true source, "--baud" or "[monitor] Baud".
        if (parser.optionNames().contains(name)) return FileOption{parser.value(name), "--" + name};
        if (const auto it = setup.FileOptions.find(name); it != setup.FileOptions.end())
            return it->second;
        return std::nullopt;
    };
    if (const auto option = given("port")) {
        const QString& port = option->Value;
        const int com = link::ParseComName(port.toStdString());
        // ParseComName gives 0 for what is not a COM name. A path must start with a slash, so
        // ttyS2 is refused and /dev/ttyS2 accepted. With a path, ComNumber keeps its value from
        // the settings, so users of setup must look at DevicePath first, as PortLabel does.
        if (com != 0) {
            s.ComNumber = com;
        } else if (port.startsWith('/') || platform::ParseNetworkPath(port.toStdString())) {
            setup.DevicePath = port.toStdString();
        } else {
            return QString(
                       "%1: '%2' is neither COM1..COM12, a device path, tcp://HOST:PORT "
                       "nor rfc2217://HOST:PORT")
                .arg(option->Label, port);
        }
    }
    if (const auto option = given("baud")) {
        bool ok = false;
        const int baud = option->Value.trimmed().toInt(&ok);
        // Two different failures meet here: "9600x" is no number and clears ok, while 1200 is a
        // number but has no index in the list of rates.
        if (!ok || link::BaudIndex(baud) < 0)
            return QString("%1: '%2' is not one of 2400, 4800, 9600, 19200, 38400")
                .arg(option->Label, option->Value);
        s.Baud = baud;
    }
    if (const auto option = given("parity")) {
        const QString p = option->Value.trimmed().toLower();
        if (p == "none")
            s.ParityCode = 0;
        else if (p == "even")
            s.ParityCode = 1;
        else if (p == "odd")
            s.ParityCode = 2;
        else
            return QString("%1: '%2' is not none, even or odd").arg(option->Label, option->Value);
    }
    if (const auto option = given("data-bits")) {
        const QString v = option->Value.trimmed();
        // Compared as text, so "07" and "+7", which toInt() would accept, are refused; the
        // conversion below then cannot fail.
        if (v != "7" && v != "8")
            return QString("%1: '%2' is not 7 or 8").arg(option->Label, option->Value);
        s.DataBits = v.toInt();
    }
    if (const auto option = given("stop-bits")) {
        const QString v = option->Value.trimmed();
        if (v != "1" && v != "2")
            return QString("%1: '%2' is not 1 or 2").arg(option->Label, option->Value);
        s.StopBits = v.toInt();
    }
    if (const auto option = given("framing")) {
        const QString f = option->Value.trimmed().toLower();
        if (f == "ascii")
            s.Rtu = false;
        else if (f == "rtu")
            s.Rtu = true;
        else
            return QString("%1: '%2' is not ascii or rtu").arg(option->Label, option->Value);
    }
    return std::nullopt;
}

QString PortLabel(const LinkSetup& setup) {
    if (setup.DevicePath) {
        // A path that the COM table also holds is shown by its COM label, so the same port reads
        // the same however it was given; 0 means the table has no such path.
        const int com = setup.State.ComPorts.FindByPath(*setup.DevicePath);
        if (com != 0) return FromStd(setup.State.ComPorts.Label(com));
        return FromStd(*setup.DevicePath);
    }
    return FromStd(setup.State.ComPorts.Label(setup.State.LinkSettings.ComNumber));
}

std::optional<QString> GivenMoreThanOnce(const QCommandLineParser& parser, const QString& name) {
    const QStringList values = parser.values(name);
    if (values.size() < 2) return std::nullopt;
    // For --station 1 --station 2 this reads "--station: given 2 times (1, 2); give it once". The
    // operator's values go in last, so a "%1" inside them is not taken for a place to fill.
    return QString("--%1: given %2 times (%3); give it once")
        .arg(name)
        .arg(values.size())
        .arg(values.join(", "));
}

std::optional<int> OneStationOption(const QCommandLineParser& parser) {
    if (auto repeated = GivenMoreThanOnce(parser, "station")) {
        PrintError(*repeated + ": this verb takes one station address 1..247");
        return std::nullopt;
    }
    bool ok = false;
    // Base 10 is fixed, so "010" is station 10 and "0x10" is refused. A missing option gives an
    // empty value, which fails as well.
    const int address = parser.value("station").trimmed().toInt(&ok, 10);
    if (!parser.isSet("station") || !ok || address < 1 || address > 247) {
        PrintError("--station: give one station address 1..247");
        return std::nullopt;
    }
    return address;
}

std::optional<std::vector<int>> StationsOption(const QCommandLineParser& parser, int most,
                                               const char* howMany) {
    return StationAddresses(parser.values("station"), "--station", most, howMany);
}

// Stops at the first bad value, so one message is printed. Order is kept and repeated addresses
// stay in the list, each counting towards `most`.
std::optional<std::vector<int>> StationAddresses(const QStringList& values, const QString& label,
                                                 int most, const char* howMany) {
    std::vector<int> stations;
    for (const QString& value : values) {
        bool ok = false;
        const int address = value.trimmed().toInt(&ok, 10);
        if (!ok || address < 1 || address > 247) {
            PrintError(label + ": '" + value + "' is not a station address 1..247");
            return std::nullopt;
        }
        stations.push_back(address);
    }
    // Checked after the loop, so a bad address is reported ahead of a wrong count. With most = 4,
    // no address and five addresses get the same message.
    if (stations.empty() || static_cast<int>(stations.size()) > most) {
        PrintError(QString("%1: give %2 station addresses").arg(label, howMany));
        return std::nullopt;
    }
    return stations;
}

QStringList WithoutSubCommand(QStringList arguments) {
    // The list must hold at least three entries, so the caller makes sure a sub-command is there.
    // [korvex-cli, program, upload, -o, f] becomes [korvex-cli, program, -o, f]; it works on a
    // copy, and the caller's list keeps the sub-command.
    arguments.removeAt(2);
    return arguments;
}

// On bad usage the collected warnings are dropped and only the usage message is printed.
std::optional<int> PrepareLinkOrUsage(const QCommandLineParser& parser, LinkSetup& setup) {
    if (auto usage = PrepareLink(parser, setup)) {
        PrintError(*usage);
        return kExitUsage;
    }
    for (const auto& w : setup.Warnings) PrintError(w);
    return std::nullopt;
}

void AddStationToFileOptions(QCommandLineParser& parser, const QString& what,
                             const QString& fileKind) {
    parser.addHelpOption();
    // Takes the first word of `what`: "program upload" gives "program", the one positional left
    // once WithoutSubCommand has run.
    parser.addPositionalArgument(what.section(' ', 0, 0), "The verb.");
    parser.addOption({"station", "Station address 1..247 (decimal).", "ADDR"});
    parser.addOption({{"o", "output"}, "The " + fileKind + " file to write.", "FILE"});
    AddLinkOptions(parser);
}

std::optional<int> ParseStationToFile(QCommandLineParser& parser, const QStringList& arguments,
                                      const QString& what, const QString& fileKind, int& station,
                                      QString& output, LinkSetup& setup) {
    // The options are checked before the link is prepared, so a missing station or file is
    // reported without reading the settings or listing ports. The parser must come from
    // AddStationToFileOptions.
    if (auto done = ParseVerbOptions(parser, WithoutSubCommand(arguments))) return done;
    const std::optional<int> address = OneStationOption(parser);
    if (!address) return kExitUsage;
    output = parser.value("output");
    if (output.isEmpty()) {
        PrintError(what + ": give the file to write with -o FILE" + fileKind);
        return kExitUsage;
    }
    station = *address;
    return PrepareLinkOrUsage(parser, setup);
}

std::optional<std::string> ReadHiddenLine(std::string_view prompt) {
    const bool terminal = ::isatty(STDIN_FILENO) != 0;
    termios saved{};
    // Echo is touched only when the terminal's state could be read, since that state is needed to
    // put it back. Input from a pipe gets neither prompt nor echo handling.
    const bool quiet = terminal && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        std::fwrite(prompt.data(), 1, prompt.size(), stderr);
        std::fflush(stderr);
    }
    if (quiet) {
        termios silent = saved;
        // Only echo is cleared; line editing still works while typing. TCSAFLUSH throws away input
        // typed before the change, so keys pressed ahead of the prompt do not end up in the
        // answer.
        silent.c_lflag &= static_cast<tcflag_t>(~ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    std::string line;
    const bool got = static_cast<bool>(std::getline(std::cin, line));
    if (quiet) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    // The operator's Enter was not echoed, so the line is ended here for what is printed next.
    if (terminal) std::fputc('\n', stderr);
    // An empty line is a valid answer and returns an empty string, and a last line without a
    // newline still counts; only an end of input or a read error with nothing read gives nullopt.
    if (!got) return std::nullopt;
    return line;
}

}  // namespace korvex::cli
