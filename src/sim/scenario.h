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
// Keys of both sections: the fault kinds no-reply, late-reply, corrupt-check, wrong-station,
// split, stray-bytes, truncate, exception, duplicate, previous and echo, each "P%", "count N",
// both separated by a comma, or "off"; their amounts late-by (ms), split-chunks, split-gap (ms),
// stray (hex bytes), truncate-by (bytes), wrong-address (1..247), exception-code (1..255),
// duplicate-by (ms); turnaround (ms); the times of the long operations program-end-time,
// erase-time and settle-time (ms; [line] sets every station's). Line only: seed, wire-time
// (on/off), babble (on/off) with babble-every (ms, 1..60000) and babble-bytes (hex bytes;
// random when not given). Station only: pv and sv (engineering
// units, within what the registers hold: the PV word, the SV inside the input range), pv-noise
// (off, on or engineering units), pv-error (1..7 or none), kvl-ident (0x67, 0x77 or 0xE7),
// firmware (0..0xFFFF), boot-loader (yes/no), "register HHHH" (a raw register word, 0..0xFFFF or
// -32768..-1); a KVN's protection (0..3), passwords-enabled (levels 1..3, or none) and
// password1..password3 (4 hex digits); raw bytes as corrupt memory holds them: "program N"
// (last L, cycles C, next N), start-program, and a KV7's "menu ITEM" (level L, hide H), 0..255.
#pragma once

#include <array>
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
    std::optional<std::uint8_t> ExceptionCode;
    std::optional<int> DuplicateByMs;

    void ApplyTo(FaultConfig& config) const;
};

struct TimeSettings {
    std::optional<int> ProgramEndMs;
    std::optional<int> EraseMs;
    std::optional<int> SettleMs;

    void ApplyTo(Controller& controller) const;
};

// A program header or menu item as corrupt memory might hold it (any byte).
struct RawProgramHeader {
    int Line = 0;
    int Program = 0;
    std::optional<std::uint8_t> LastStep;
    std::optional<std::uint8_t> Cycles;
    std::optional<std::uint8_t> Next;
};
struct RawMenuItem {
    int Line = 0;
    int Item = 0;
    std::optional<std::uint8_t> Level;
    std::optional<std::uint8_t> Hide;
};

struct StationScenario {
    int Line = 0;  // where its section starts, for messages
    // The line of each key (its last setting), for messages about what it sets.
    std::map<std::string, int> KeyLines;
    FaultSettings Faults;
    TimeSettings Times;
    std::optional<int> TurnaroundMs;
    std::optional<double> ProcessValue;  // finite
    std::optional<double> SetValue;      // finite
    std::optional<double> Noise;
    std::optional<int> ProtectionLevel;
    std::optional<std::uint8_t> PasswordBits;
    std::array<std::optional<std::uint16_t>, 3> Passwords{};
    std::vector<RawProgramHeader> ProgramHeaders;
    std::optional<std::uint8_t> StartProgram;
    std::vector<RawMenuItem> MenuItems;
    std::optional<std::optional<std::uint8_t>> PvError;  // set to none or to a code
    std::optional<std::uint8_t> KvlIdentification;
    std::optional<std::uint16_t> FirmwareVersion;
    std::optional<bool> BootLoader;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> Registers;
    std::vector<int> RegisterLines;  // where each of Registers was set
};

struct Scenario {
    std::string Origin;  // the file name, for messages
    FaultSettings LineFaults;
    TimeSettings LineTimes;
    std::optional<std::uint32_t> Seed;
    std::optional<bool> WireTime;
    std::optional<int> TurnaroundMs;
    std::optional<bool> Babble;
    std::optional<int> BabbleEveryMs;
    std::optional<std::vector<std::uint8_t>> BabbleBytes;
    std::map<std::uint8_t, StationScenario> Stations;
};

// The scenario in `text`; on a bad line nullopt and "ORIGIN:LINE: what is wrong" in `error`.
std::optional<Scenario> ParseScenario(std::string_view text, const std::string& origin,
                                      std::string* error);
// The scenario in the file at `path`, which must be a regular file that can be read (a folder,
// a FIFO or a device is refused without opening it) and no longer than a scenario can be.
std::optional<Scenario> LoadScenario(const std::string& path, std::string* error);

// Sets the line up as the scenario says. A station the line does not have, a key that does
// not fit the station's family, a register it cannot set, a PV or SV beyond what its registers
// hold are errors ("ORIGIN:LINE: station 3 is not on the line"); nothing is changed then.
bool ApplyScenario(const Scenario& scenario, SimLine& line, std::string* error);

}  // namespace korvex::sim
