// The simulator as a program: the arguments of `korvex-sim` and `korvex-cli sim` (the same
// ones), and the run that serves a line of controllers on a pseudo-terminal until SIGINT or
// SIGTERM.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/line_format.h"

namespace korvex::sim {

inline constexpr int kSimExitOk = 0;
inline constexpr int kSimExitFailure = 1;
inline constexpr int kSimExitUsage = 2;

// One controller argument, ADDR:FAMILY[:FRAMING[:BAUD[:FORMAT]]] ("2:KVN:rtu:19200:8N1").
struct ControllerArgument {
    std::uint8_t Station = 1;
    Family Kind = Family::KVM;
    LineFormat Format;
};
std::optional<ControllerArgument> ParseControllerArgument(std::string_view text,
                                                          std::string* error);

struct SimOptions {
    std::vector<ControllerArgument> Controllers;
    std::string LinkPath;
    // --tcp PORT: served as a raw serial device server on the loopback interface instead.
    std::optional<int> TcpPort;
    // --rfc2217 PORT: served as a device server with Telnet COM-port control instead.
    std::optional<int> Rfc2217Port;
    std::string ScenarioPath;
    std::string FirmwareDumpPath;  // --firmware-dump
    std::optional<std::uint32_t> Seed;
    std::optional<bool> WireTime;
    std::optional<int> TurnaroundMs;
    bool Trace = false;
    bool Help = false;
};
// `arguments` are those after the program name (after "sim" for korvex-cli).
std::optional<SimOptions> ParseSimArguments(const std::vector<std::string>& arguments,
                                            std::string* error);
// The help text; `program` is "korvex-sim" or "korvex-cli sim".
std::string SimUsage(std::string_view program);

// Parses, serves the line and returns the exit status: 0 stopped by a signal (or --help),
// 1 the pseudo-terminal or the link could not be made or failed, 2 bad arguments or a bad
// scenario file. The slave path (or the server's address) is the first line of `out`, alone;
// a line per controller follows. Problems and the trace go to `err`.
int RunSim(const std::vector<std::string>& arguments, std::string_view program, std::ostream& out,
           std::ostream& err);

}  // namespace korvex::sim
