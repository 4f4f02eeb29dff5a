/*
 * Turns a command line into a running simulated line of controllers and an exit status. The
 * arguments are parsed into options first, and nothing is opened until they have passed. RunSim
 * then builds the event loop and the line on top of it, adds the controllers, settles the timing,
 * and hands both to a pseudo-terminal server or, through ServeTcp, to a TCP server. The server
 * announces its address on the output stream only once it can be opened, while messages for people
 * go to the error stream. Both ways end in RunServed, which blocks in the loop and turns its
 * ending into the exit status.
 */
#include "sim/sim_main.h"

#include <charconv>
#include <csignal>
#include <cstring>
#include <ostream>
#include <set>
#include <utility>

#include "link/config_file.h"
#include "link/controller_words.h"
#include "sim/boot_loader.h"
#include "sim/firmware_dump.h"
#include "sim/line.h"
#include "sim/pty_server.h"
#include "sim/realtime_loop.h"
#include "sim/scenario.h"
#include "sim/tcp_server.h"

namespace korvex::sim {

namespace {

// On the pseudo-terminal the line behaves like copper: characters take their time, the
// controller takes a few milliseconds to turn round, and pieces of one write that the
// kernel hands over a little apart still make one RTU frame.
constexpr int kPtyTurnaroundMs = 5;
// At 19200 baud the 3.5 characters of silence that end an RTU frame last only about 2 ms, so a
// floor of 10 ms leaves room for a short delay between pieces.
constexpr int kPtyMinSilenceMs = 10;

// Succeeds only if the number uses up the whole text: "12x" stops at the x and is refused, as are
// an empty text, a leading plus or blank, and a value too large for long long. A minus sign is
// accepted, so callers must check the range themselves.
std::optional<long long> ParseDecimal(std::string_view text) {
    long long v = 0;
    if (text.empty()) return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// Empty fields are kept, so "1:KVM::9600" gives four parts with the third empty, and an empty text
// gives one empty part. The parts are views into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const auto at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? text.npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

}  // namespace

// Checks the fields one by one from left to right and only then together, so that the message can
// name the field at fault. On success the error string is left as it was. "2:KVN:rtu:19200:8N1"
// splits into five parts and gives station 2, family KVN and a format parsed from "rtu", 19200 and
// "8N1".
std::optional<ControllerArgument> ParseControllerArgument(std::string_view text,
                                                          std::string* error) {
    auto fail = [&](const std::string& what) -> std::optional<ControllerArgument> {
        if (error) *error = "controller '" + std::string(text) + "': " + what;
        return std::nullopt;
    };
    const auto parts = Split(text, ':');
    if (parts.size() < 2 || parts.size() > 5)
        return fail(
            "expected ADDR:FAMILY[:FRAMING[:BAUD[:FORMAT]]], such as 1:KVM or 2:KVN:rtu:19200:8N1");
    ControllerArgument controller;
    const auto station = ParseDecimal(parts[0]);
    // The range is checked on the wide integer, before the cast to eight bits; cast first, 257
    // would pass as station 1.
    if (!station || *station < 1 || *station > 247)
        return fail("the address '" + std::string(parts[0]) + "' is not 1 to 247");
    controller.Station = static_cast<std::uint8_t>(*station);
    const auto family = ParseFamily(parts[1]);
    if (!family)
        return fail("unknown family '" + std::string(parts[1]) + "' (KVL, KVM, KVN or KV7)");
    controller.Kind = *family;
    // A field that is missing and one left empty both become an empty view, so "1:KVM" and
    // "1:KVM:::" are treated alike.
    const std::string_view framing = parts.size() > 2 ? parts[2] : std::string_view{};
    const std::string_view baudText = parts.size() > 3 ? parts[3] : std::string_view{};
    const std::string_view format = parts.size() > 4 ? parts[4] : std::string_view{};
    // A baud of 0 and an empty format stand for fields not given, so a failure here can only come
    // from the framing.
    if (!LineFormat::Parse(framing, 0, {}))
        return fail("unknown framing '" + std::string(framing) + "' (ascii or rtu)");
    int baud = 0;
    if (!baudText.empty()) {
        const auto b = ParseDecimal(baudText);
        if (!b || !LineFormat::Parse({}, static_cast<int>(*b), {}))
            return fail("the baud rate '" + std::string(baudText) +
                        "' is not 2400, 4800, 9600, 19200 or 38400");
        baud = static_cast<int>(*b);
    }
    // Tried under ASCII framing whatever the framing asked for, so that only the format's own
    // spelling is judged. "7E1" passes here even after "rtu", and that clash is left to the
    // combined parse below.
    if (!LineFormat::Parse("ascii", 0, format))
        return fail("the character format '" + std::string(format) +
                    "' is not data bits, parity, stop bits such as 7E1, 8N1 or 8O2");
    // The parts have passed alone by now, so a failure here is put down to their combination, as
    // in "1:KVM:rtu:9600:7E1".
    const auto parsed = LineFormat::Parse(framing, baud, format);
    if (!parsed) return fail("RTU framing carries 8 data bits");
    controller.Format = *parsed;
    return controller;
}

// Options and controllers may come in any order, and a repeated option overwrites its earlier
// value. Checks that concern several arguments wait until after the loop, when the order no longer
// matters. The loop also goes on after --help, so a bad argument beside it is still an error.
std::optional<SimOptions> ParseSimArguments(const std::vector<std::string>& arguments,
                                            std::string* error) {
    auto fail = [&](const std::string& what) -> std::optional<SimOptions> {
        if (error) *error = what;
        return std::nullopt;
    };
    SimOptions o;
    std::set<std::uint8_t> stations;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string arg = arguments[i];
        std::optional<std::string> inlineValue;
        // Only arguments with two dashes are cut at the first equals sign: "--link=/tmp/a=b"
        // becomes "--link" with the value "/tmp/a=b". An empty value after the sign still counts
        // as a value.
        if (arg.rfind("--", 0) == 0) {
            if (const auto eq = arg.find('='); eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg.resize(eq);
            }
        }
        // Taking the next argument moves the loop's index on, so that it is not read again as an
        // option or a controller; call this once per option. The next argument is taken whatever
        // it looks like, which is how "--seed -1" reaches the range check.
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 < arguments.size()) return arguments[++i];
            return std::nullopt;
        };
        if (arg == "--help" || arg == "-h") {
            o.Help = true;
        } else if (arg == "--trace") {
            o.Trace = true;
        } else if (arg == "--link" || arg == "--scenario" || arg == "--firmware-dump") {
            auto v = value();
            // An empty path is refused because RunSim reads an empty string as an option not
            // given.
            if (!v || v->empty()) return fail(arg + " needs a path");
            (arg == "--link"       ? o.LinkPath
             : arg == "--scenario" ? o.ScenarioPath
                                   : o.FirmwareDumpPath) = *v;
        } else if (arg == "--seed") {
            auto v = value();
            const auto n = v ? ParseDecimal(*v) : std::nullopt;
            // Compared in 64 bits before the cast, so 4294967296 is refused and does not wrap to
            // 0.
            if (!n || *n < 0 || *n > 0xFFFFFFFFLL)
                return fail("--seed needs a number from 0 to 4294967295");
            o.Seed = static_cast<std::uint32_t>(*n);
        } else if (arg == "--wire-time") {
            auto v = value();
            if (v && *v == "on")
                o.WireTime = true;
            else if (v && *v == "off")
                o.WireTime = false;
            else
                return fail("--wire-time takes on or off");
        } else if (arg == "--tcp" || arg == "--rfc2217") {
            auto v = value();
            const auto n = v ? ParseDecimal(*v) : std::nullopt;
            // Port 0 is valid: the system then picks a free port, which the server reads back for
            // its address.
            if (!n || *n < 0 || *n > 65535) return fail(arg + " needs a TCP port from 0 to 65535");
            (arg == "--tcp" ? o.TcpPort : o.Rfc2217Port) = static_cast<int>(*n);
        } else if (arg == "--turnaround") {
            auto v = value();
            const auto n = v ? ParseDecimal(*v) : std::nullopt;
            if (!n || *n < 0 || *n > 600'000)
                return fail("--turnaround needs milliseconds from 0 to 600000");
            o.TurnaroundMs = static_cast<int>(*n);
        } else if (arg.rfind("-", 0) == 0) {
            // Quotes the argument as it was typed, since arg may have lost its "=value" by now.
            // The index has not moved, because value() was not called on this path.
            return fail("unknown option '" + arguments[i] + "'");
        } else {
            // The parser has already written its own message, so this returns without fail(),
            // which would overwrite it.
            auto controller = ParseControllerArgument(arg, error);
            if (!controller) return std::nullopt;
            // insert() reports false for a station already in the set, so two controllers can't
            // share an address on one line.
            if (!stations.insert(controller->Station).second)
                return fail("station " + std::to_string(controller->Station) + " is given twice");
            o.Controllers.push_back(*controller);
        }
    }
    if (!o.Help && o.Controllers.empty())
        return fail("name at least one controller, such as 1:KVM");
    // These test whether an option was given, not its value, so port 0 counts as given.
    if (o.TcpPort && o.Rfc2217Port)
        return fail("--tcp and --rfc2217 are two kinds of server; name one");
    if ((o.TcpPort || o.Rfc2217Port) && !o.LinkPath.empty())
        return fail(std::string("--link publishes a pseudo-terminal; it does not go with ") +
                    (o.TcpPort ? "--tcp" : "--rfc2217"));
    return o;
}

// The program name goes into both the usage line and the example, so the text fits either command.
// The defaults quoted here are plain text: the turnaround of 5, for one, must be changed together
// with kPtyTurnaroundMs.
std::string SimUsage(std::string_view program) {
    const std::string p(program);
    return "Usage: " + p +
           " [options] ADDR:FAMILY[:FRAMING[:BAUD[:FORMAT]]]...\n"
           "Simulates a line of Korvex controllers on a pseudo-terminal. The first line printed\n"
           "is the device to open (as a COM port, with the controllers' settings); a line per\n"
           "controller follows. Ctrl+C or SIGTERM ends it.\n\n"
           "Controllers:\n"
           "  ADDR     station address, 1 to 247\n"
           "  FAMILY   KVL, KVM, KVN or KV7\n"
           "  FRAMING  ascii (default) or rtu\n"
           "  BAUD     2400, 4800, 9600 (default), 19200 or 38400\n"
           "  FORMAT   data bits, parity N/E/O, stop bits: 7E1 (ASCII default), 8E1 (RTU default), "
           "8N1, 8O2 ...\n"
           "  e.g. " +
           p +
           " --link /tmp/korvex-line 1:KVM 2:KVN:rtu:19200:8N1 5:KV7 9:KVL\n\n"
           "Options:\n"
           "  --link PATH       also publish the device as the symbolic link PATH (removed at the "
           "end)\n"
           "  --tcp PORT        serve the line as a raw serial device server on 127.0.0.1:PORT\n"
           "                    (0 takes a free port) at the first controller's line settings;\n"
           "                    the address is the first line printed\n"
           "  --rfc2217 PORT    serve the line as a serial device server with Telnet COM-port\n"
           "                    control (RFC 2217) on 127.0.0.1:PORT: the line runs at the baud\n"
           "                    rate, data bits, parity and stop bits the program sends;\n"
           "                    the address is the first line printed\n"
           "  --scenario FILE   faults, timing and process values from FILE (man korvex-sim)\n"
           "  --seed N          seed of the fault probabilities\n"
           "  --wire-time on|off  characters take their time at the baud (default on)\n"
           "  --turnaround MS   controller turnaround before a reply (default 5)\n"
           "  --trace           tell every request, reply and fault on standard error\n"
           "  --firmware-dump FILE  after each verified firmware update, write the data bytes\n"
           "                    the boot loader stored, in record order, to FILE\n"
           "  --help            this text\n\n"
           "The pseudo-terminal shows the simulator the baud rate and stop bits the program set, "
           "but\n"
           "not its parity or data bits: a controller answers whenever those two match. Over\n"
           "--rfc2217 all four are seen; over --tcp none (the line keeps the first controller's).\n"
           "One program at a time is served over --tcp and --rfc2217; a second is closed at once.\n"
           "Exit status: 0 ended by a signal, 1 the device could not be made, 2 bad arguments or\n"
           "a bad scenario file.\n";
}

namespace {

// Runs the loop until a signal or a failure of the server; the run's exit status.
template <class Server>
int RunServed(RealtimeLoop& loop, const Server& server, std::string_view name, std::ostream& err) {
    std::string error;
    const bool ran = loop.Run(&error);
    // There are two ways to fail: the loop itself gives up and fills error, or the server notes a
    // failure and stops the loop, so that Run still returns true. The message is taken from
    // whichever applies.
    if (!ran || !server.Failure().empty()) {
        err << name << ": " << (ran ? server.Failure() : error) << std::endl;
        return kSimExitFailure;
    }
    // A stop without a signal or a failure prints nothing and still counts as a normal end.
    if (const int signal = loop.StopSignal())
        err << name << ": " << strsignal(signal) << ", stopping" << std::endl;
    return kSimExitOk;
}

// Every line is flushed as it is written, so a program reading the output through a pipe gets it
// before the loop starts to block. The cast makes the station print as a number and not as a
// character.
void PrintControllers(SimLine& line, std::ostream& out) {
    for (Controller* c : line.Controllers())
        out << "station " << int(c->Station()) << ": " << FamilyName(c->GetFamily()) << " "
            << c->Format().Text() << (c->InBootLoader() ? " (in its boot loader, 38400 8N1)" : "")
            << std::endl;
}

// Opens the server and hooks the signals before it prints the address, so whoever reads that line
// can connect at once and a later Ctrl+C ends the run in order. The server lives in this function
// and closes its sockets on return.
int ServeTcp(const SimOptions& options, RealtimeLoop& loop, SimLine& line, const std::string& name,
             std::ostream& out, std::ostream& err) {
    // RunSim comes here only if one of the two ports is set, and the argument parser refuses both
    // together, so this flag also tells which port holds a value.
    const bool comPort = options.Rfc2217Port.has_value();
    // The list can't be empty here: the parser accepts that only with --help, which returns before
    // anything is served.
    const LineFormat& first = options.Controllers.front().Format;
    link::PortSettings serial;
    serial.Baud = first.Baud;
    serial.DataBits = first.DataBits;
    serial.Parity = first.Parity;
    serial.StopBits = first.StopBits;
    TcpServer server(loop, line, serial,
                     comPort ? TcpServer::Protocol::ComPortControl : TcpServer::Protocol::Raw);
    std::string error;
    if (!server.Open(comPort ? *options.Rfc2217Port : *options.TcpPort, &error) ||
        !loop.StopOnSignals(&error)) {
        err << name << ": " << error << std::endl;
        return kSimExitFailure;
    }
    // Asked of the server and not built from the option, so that port 0 shows the port really
    // taken.
    out << server.Address() << std::endl;
    PrintControllers(line, out);
    err << name << ": serving " << server.Address() << " at " << first.Text()
        << (comPort ? " until the program sets its own" : "") << "; Ctrl+C ends" << std::endl;
    return RunServed(loop, server, name, err);
}

}  // namespace

int RunSim(const std::vector<std::string>& arguments, std::string_view program, std::ostream& out,
           std::ostream& err) {
    // A file-size limit (ulimit -f) fails a write of the firmware dump instead of killing the
    // line that serves a program.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::string name(program);
    std::string error;
    const auto options = ParseSimArguments(arguments, &error);
    if (!options) {
        err << name << ": " << error << "\n" << name << " --help tells more" << std::endl;
        return kSimExitUsage;
    }
    if (options->Help) {
        out << SimUsage(program) << std::flush;
        return kSimExitOk;
    }

    // The line holds on to the loop, and the servers made later use both, so this order of
    // declaration matters: destruction runs backwards and the loop goes last.
    RealtimeLoop loop;
    SimLine line(loop);
    // Warnings from the configuration file and from the controller words are gathered in one list
    // and printed; they do not stop the run.
    std::vector<std::string> warnings;
    const auto config = link::ConfigFile::Load(link::ConfigFilePath());
    for (const auto& w : config.Warnings) warnings.push_back(w);
    line.SetControllerWords(link::LoadControllerWords(config, &warnings));
    for (const auto& w : warnings) err << name << ": " << w << std::endl;
    for (const auto& controller : options->Controllers) {
        Controller& c = line.Add(controller.Kind, controller.Station, controller.Format);
        if (options->FirmwareDumpPath.empty()) continue;
        // The stream and the name are captured by reference and outlive the line that holds the
        // controllers, while the path is copied. Controllers share one path. A failed write is
        // reported and the line keeps running.
        c.UpdateVerified = [&err, &name, path = options->FirmwareDumpPath](const Controller& c) {
            const auto data = c.Loader()->StoredData();
            std::string failure;
            if (WriteFirmwareDump(path, data, &failure))
                err << name << ": station " << int(c.Station()) << " verified its firmware, "
                    << data.size() << " data bytes written to " << path << std::endl;
            else
                err << name << ": " << failure << std::endl;
        };
    }

    // Timing is settled in three layers, the later winning: these defaults, then the scenario,
    // then the command line. The defaults must be on the line before the scenario is applied, or
    // they would undo it.
    LineTiming timing;
    timing.WireTime = true;
    timing.TurnaroundMs = kPtyTurnaroundMs;
    timing.MinSilenceMs = kPtyMinSilenceMs;
    line.SetTiming(timing);
    if (!options->ScenarioPath.empty()) {
        // A scenario that can't be read and one that can't be applied to these controllers both
        // end with the usage status. Controllers are added earlier, so the scenario finds them on
        // the line.
        const auto scenario = LoadScenario(options->ScenarioPath, &error);
        if (!scenario || !ApplyScenario(*scenario, line, &error)) {
            err << name << ": " << error << std::endl;
            return kSimExitUsage;
        }
    }
    // Read back from the line because the scenario may have changed it. Only options that were
    // given override: "--turnaround 20" replaces the 5 ms default, and "--turnaround 0" counts as
    // given too.
    timing = line.Timing();
    if (options->WireTime) timing.WireTime = *options->WireTime;
    if (options->TurnaroundMs) timing.TurnaroundMs = *options->TurnaroundMs;
    line.SetTiming(timing);
    if (options->Seed) line.SetSeed(*options->Seed);
    if (options->Trace) {
        // Stamped with the loop's own clock, the one the line is scheduled by, so the times of
        // requests and replies can be compared.
        line.Trace = [&err, &loop, &name](const std::string& text) {
            err << name << " " << loop.NowMs() << " ms: " << text << std::endl;
        };
    }

    if (options->TcpPort || options->Rfc2217Port)
        return ServeTcp(*options, loop, line, name, out, err);

    PtyServer server(loop, line);
    // The second call runs only if the first succeeds, so error holds the message of the step that
    // failed.
    if (!server.Open(&error) || !loop.StopOnSignals(&error)) {
        err << name << ": " << error << std::endl;
        return kSimExitFailure;
    }
    // Published before the path is printed, so a program waiting for the first line of output
    // finds the link in place.
    if (!options->LinkPath.empty() && !server.PublishLink(options->LinkPath, &error)) {
        err << name << ": " << error << std::endl;
        return kSimExitFailure;
    }
    out << server.SlavePath() << std::endl;
    PrintControllers(line, out);
    err << name << ": serving " << server.SlavePath()
        << (options->LinkPath.empty() ? std::string() : " as " + options->LinkPath)
        << "; Ctrl+C ends" << std::endl;

    return RunServed(loop, server, name, err);
}

}  // namespace korvex::sim
