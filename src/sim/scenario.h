// A scenario file for the simulator: faults and timing of the line, faults and process values
// of single stations. A small INI text:
//
//   # a line that drops one reply in twenty, and a station 2 with a broken sensor
//   [line]
//   seed = 7
//   no-reply = 5%
//   late-reply = count 2
//   late-by = 800
//
//   [station 2]
//   pv-error = 3
//   corrupt-check = count 1, 10%
//
// Blank lines and lines starting with '#' or ';' are ignored, as is a '#' or ';' after a blank
// and what follows it; keys and section names are case-insensitive.
//
// Fault keys (both sections): no-reply, late-reply, corrupt-check, wrong-station, split,
// stray-bytes, truncate, each "P%", "count N", both separated by a comma, or "off"; their
// amounts late-by (ms), split-chunks, split-gap (ms), stray (hex bytes), truncate-by (bytes),
// wrong-address (1..247); turnaround (ms). Line only: seed, wire-time (on/off). Station only:
// pv and sv (engineering units), pv-error (1..7 or none), kvl-ident (0x67, 0x77 or 0xE7),
// firmware (0..0xFFFF), boot-loader (yes/no), "register HHHH" (a raw register word, 0..0xFFFF
// or -32768..-1).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/line.h"

namespace korvex::sim {

// What one section sets; anything it does not name stays as it was.
struct FaultSettings {
    std::array<std::optional<FaultRule>, kFaultKindCount> Rules{};
    std::optional<int> LateByMs;
    std::optional<int> SplitChunks;
    std::optional<int> SplitGapMs;
    std::optional<std::vector<std::uint8_t>> StrayBytes;
    std::optional<int> TruncateBy;
    std::optional<std::uint8_t> WrongStation;

    void ApplyTo(FaultConfig& config) const;
};

struct StationScenario {
    int Line = 0;  // where its section starts, for messages
    FaultSettings Faults;
    std::optional<int> TurnaroundMs;
    std::optional<double> ProcessValue;
    std::optional<double> SetValue;
    std::optional<std::optional<std::uint8_t>> PvError;  // set to none or to a code
    std::optional<std::uint8_t> KvlIdentification;
    std::optional<std::uint16_t> FirmwareVersion;
    std::optional<bool> BootLoader;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> Registers;
};

struct Scenario {
    std::string Origin;  // the file name, for messages
    FaultSettings LineFaults;
    std::optional<std::uint32_t> Seed;
    std::optional<bool> WireTime;
    std::optional<int> TurnaroundMs;
    std::map<std::uint8_t, StationScenario> Stations;
};

// The scenario in `text`; on a bad line nullopt and "ORIGIN:LINE: what is wrong" in `error`.
std::optional<Scenario> ParseScenario(std::string_view text, const std::string& origin,
                                      std::string* error);
std::optional<Scenario> LoadScenario(const std::string& path, std::string* error);

// Sets the line up as the scenario says. A station the line does not have is an error
// ("ORIGIN:LINE: station 3 is not on the line"); nothing is changed then.
bool ApplyScenario(const Scenario& scenario, SimLine& line, std::string* error);

}  // namespace korvex::sim
