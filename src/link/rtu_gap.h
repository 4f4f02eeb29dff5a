// The pause between RTU requests to different stations: [link] RtuGapMs in korvex.conf or
// --rtu-gap in korvex-cli, never shorter than the 3.5 characters the RTU framing needs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "link/config_file.h"
#include "link/serial_port.h"

namespace korvex::link {

inline constexpr int kDefaultRtuGapMs = 21;
// Longer than this is surely a typing error (a minute between stations).
inline constexpr int kMaxRtuGapMs = 60000;

// Milliseconds of 3.5 characters at the port's settings, rounded up.
int RtuFrameGapMs(const PortSettings& settings);
// The pause used on the line: the chosen one, raised to 3.5 characters at the baud in use.
int RtuGapAt(int chosenMs, const PortSettings& settings);
// "21" into 0..kMaxRtuGapMs; nullopt when it is not such a number.
std::optional<int> ParseRtuGapMs(const std::string& text);
// [link] RtuGapMs; a value that cannot be read keeps the default and is described in warnings.
int LoadRtuGapMs(const ConfigFile& config, std::vector<std::string>* warnings);

}  // namespace korvex::link
