// The PC's COM ports 1..12 and the serial devices behind them.
//
// Mapping on Linux (stable and documented in docs/guide/connect.md):
//   1. an entry "COMn = /path" in the [ports] section of korvex.conf maps COMn to that path
//      (a pseudo-terminal of korvex-sim, a /dev/serial/by-id link, anything);
//   2. otherwise COMn is the legacy port /dev/ttyS<n-1> when that port is present;
//   3. every other serial device present (USB and ACM adapters ...) takes the lowest free
//      number, in the sorted order of their device paths.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace korvex::link {

inline constexpr int kMaxComNumber = 12;
// Added to every reply time-out of a port behind a network device server: the round trip of
// the network and the server's own buffering come on top of the line's time.
inline constexpr int kDefaultNetworkReplyMs = 100;

// Whether a reply complete before the request could have left the wire is dropped as stale
// ([link] WireCheck, --wire-check): Auto does it on serial devices and network ports, not on
// pseudo-terminals, where a program on the far side answers at once.
enum class WireCheck { Auto, On, Off };

enum class ComPortSource { None, Legacy, Adapter, UserConfig, Simulated };

struct ComPortEntry {
    bool Present = false;
    std::string DevicePath;   // may be set for an absent port (a configured path that is missing)
    std::string Description;  // what the system says of the device, may be empty
    ComPortSource Source = ComPortSource::None;
};

// A serial device the system reports.
struct DetectedPort {
    std::string DevicePath;
    std::string Description;
};

class ComPortTable {
  public:
    // Index 0 is never a real port; 1..12 are COM1..COM12.
    std::array<ComPortEntry, kMaxComNumber + 1> Ports{};
    // "NetworkReplyMs" in [ports]: the added reply allowance of network ports.
    int NetworkReplyMs = kDefaultNetworkReplyMs;
    // [link] WireCheck, or korvex-cli's --wire-check.
    link::WireCheck WireCheck = link::WireCheck::Auto;

    // Presence is looked up only for 0..12; any other number counts as absent.
    bool IsPresent(int comNumber) const;
    const ComPortEntry* Entry(int comNumber) const;
    std::string DevicePath(int comNumber) const;
    // "COM3 (/dev/ttyUSB0)", "COM5 (not present)", "COM13 (no such port)".
    std::string Label(int comNumber) const;
    // The COM number whose device is `path`, 0 when none.
    int FindByPath(const std::string& path) const;
};

// Builds the table from the devices present and the user's COM overrides.
// `pathExists` tells whether an overridden path exists now.
ComPortTable BuildComPortTable(const std::vector<DetectedPort>& detected,
                               const std::map<int, std::string>& overrides,
                               const std::function<bool(const std::string&)>& pathExists);

// "COM7" -> 7; 0 when the text is not COM1..COM12 (case-insensitive).
int ParseComName(const std::string& text);

}  // namespace korvex::link
