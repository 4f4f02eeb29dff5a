/*
 * Turns the configured pause between RTU requests into the one used on the line. LoadRtuGapMs
 * reads the setting through ParseRtuGapMs or falls back to the default, and RtuGapAt raises the
 * result to the floor from RtuFrameGapMs, so a setting of 0 gives that floor.
 */
#include "link/rtu_gap.h"

#include <algorithm>
#include <cmath>

#include "link/tr.h"

namespace korvex::link {

int RtuFrameGapMs(const PortSettings& settings) {
    const int bits =
        1 + settings.DataBits + (settings.Parity == Parity::None ? 0 : 1) + settings.StopBits;
    // At 9600 8N1 this is 3.65 ms, returned as 4; the lower bound of 1 keeps a zero baud from
    // dividing by zero.
    const double ms = 3.5 * bits * 1000.0 / std::max(1, settings.Baud);
    return static_cast<int>(std::ceil(ms));
}

int RtuGapAt(int chosenMs, const PortSettings& settings) {
    return std::max(chosenMs, RtuFrameGapMs(settings));
}

std::optional<int> ParseRtuGapMs(const std::string& text) {
    std::string t = text;
    while (!t.empty() && t.front() == ' ') t.erase(t.begin());
    while (!t.empty() && t.back() == ' ') t.pop_back();
    if (t.empty() || t.size() > 5 ||
        !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Cannot throw: the text is one to five digits by now, without a sign.
    const int v = std::stoi(t);
    if (v > kMaxRtuGapMs) return std::nullopt;
    return v;
}

int LoadRtuGapMs(const ConfigFile& config, std::vector<std::string>* warnings) {
    const auto value = config.Value("link", "RtuGapMs");
    if (!value) return kDefaultRtuGapMs;
    if (auto ms = ParseRtuGapMs(*value)) return *ms;
    if (warnings)
        warnings->push_back(
            text::TrArg(KX_TR("[link] RtuGapMs = %1 不是 0 至 %2 的毫秒数, 使用 %3"),
                        {"\"" + *value + "\"", std::to_string(kMaxRtuGapMs),
                         std::to_string(kDefaultRtuGapMs)}));
    return kDefaultRtuGapMs;
}

}  // namespace korvex::link
