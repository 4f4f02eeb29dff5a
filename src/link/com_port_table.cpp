#include "link/com_port_table.h"

#include <algorithm>
#include <cctype>

namespace korvex::link {

bool ComPortTable::IsPresent(int comNumber) const {
    return comNumber >= 1 && comNumber <= kMaxComNumber && Ports[comNumber].Present;
}

const ComPortEntry* ComPortTable::Entry(int comNumber) const {
    if (comNumber < 1 || comNumber > kMaxComNumber) return nullptr;
    return &Ports[comNumber];
}

std::string ComPortTable::DevicePath(int comNumber) const {
    const ComPortEntry* e = Entry(comNumber);
    return e ? e->DevicePath : std::string();
}

std::string ComPortTable::Label(int comNumber) const {
    std::string name = "COM" + std::to_string(comNumber);
    const ComPortEntry* e = Entry(comNumber);
    if (!e) return name + " (no such port)";
    if (e->DevicePath.empty()) return name + " (not present)";
    if (!e->Present) return name + " (" + e->DevicePath + ", not present)";
    if (e->Source == ComPortSource::Simulated) return name + " (" + e->DevicePath + ", simulated)";
    return name + " (" + e->DevicePath + ")";
}

int ComPortTable::FindByPath(const std::string& path) const {
    for (int n = 1; n <= kMaxComNumber; ++n)
        if (!Ports[n].DevicePath.empty() && Ports[n].DevicePath == path) return n;
    return 0;
}

namespace {

// /dev/ttyS<k> -> k + 1 when that is a COM number, else 0.
int LegacyComNumber(const std::string& path) {
    static const std::string prefix = "/dev/ttyS";
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) return 0;
    int k = 0;
    for (std::size_t i = prefix.size(); i < path.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(path[i]))) return 0;
        k = k * 10 + (path[i] - '0');
        if (k > kMaxComNumber) return 0;
    }
    return (k + 1 <= kMaxComNumber) ? k + 1 : 0;
}

}  // namespace

ComPortTable BuildComPortTable(const std::vector<DetectedPort>& detected,
                               const std::map<int, std::string>& overrides,
                               const std::function<bool(const std::string&)>& pathExists) {
    ComPortTable table;
    std::vector<std::string> taken;

    for (const auto& [com, path] : overrides) {
        if (com < 1 || com > kMaxComNumber || path.empty()) continue;
        ComPortEntry& e = table.Ports[com];
        e.DevicePath = path;
        e.Source = ComPortSource::UserConfig;
        e.Present = pathExists ? pathExists(path) : false;
        for (const auto& d : detected)
            if (d.DevicePath == path) e.Description = d.Description;
        taken.push_back(path);
    }

    auto isTaken = [&](const std::string& p) {
        return std::find(taken.begin(), taken.end(), p) != taken.end();
    };
    // A device the system reports takes COM number `com`.
    auto assign = [&](int com, const DetectedPort& d, ComPortSource source) {
        table.Ports[static_cast<std::size_t>(com)] = {true, d.DevicePath, d.Description, source};
        taken.push_back(d.DevicePath);
    };

    std::vector<DetectedPort> others;
    for (const auto& d : detected) {
        if (isTaken(d.DevicePath)) continue;
        const int legacy = LegacyComNumber(d.DevicePath);
        if (legacy != 0 && table.Ports[legacy].Source == ComPortSource::None) {
            assign(legacy, d, ComPortSource::Legacy);
        } else {
            others.push_back(d);
        }
    }

    std::sort(others.begin(), others.end(), [](const DetectedPort& a, const DetectedPort& b) {
        return a.DevicePath < b.DevicePath;
    });
    int next = 1;
    for (const auto& d : others) {
        if (isTaken(d.DevicePath)) continue;
        while (next <= kMaxComNumber && table.Ports[next].Source != ComPortSource::None) ++next;
        if (next > kMaxComNumber) break;
        assign(next, d, ComPortSource::Adapter);
    }
    return table;
}

int ParseComName(const std::string& text) {
    if (text.size() < 4 || text.size() > 5) return 0;
    if (std::toupper(static_cast<unsigned char>(text[0])) != 'C' ||
        std::toupper(static_cast<unsigned char>(text[1])) != 'O' ||
        std::toupper(static_cast<unsigned char>(text[2])) != 'M')
        return 0;
    int n = 0;
    for (std::size_t i = 3; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return 0;
        n = n * 10 + (text[i] - '0');
    }
    return (n >= 1 && n <= kMaxComNumber) ? n : 0;
}

}  // namespace korvex::link
