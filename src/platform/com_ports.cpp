#include "platform/com_ports.h"

#include <QSerialPortInfo>
#include <filesystem>
#include <map>
#include <system_error>

#include "platform/tcp_line.h"

namespace korvex::platform {

namespace {

// A device server counts as present: whether it answers is known only when the port opens.
bool PathExists(const std::string& path) {
    if (IsNetworkPath(path)) return true;
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

std::vector<link::DetectedPort> DetectPorts() {
    std::vector<link::DetectedPort> detected;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        detected.push_back({info.systemLocation().toStdString(), info.description().toStdString()});
    return detected;
}

}  // namespace

ComPortListing ListComPorts(const link::ConfigFile& config) {
    ComPortListing listing;
    std::map<int, std::string> overrides;
    if (const auto* ports = config.Section("ports")) {
        for (const auto& [key, path] : *ports) {
            const int com = link::ParseComName(key);
            if (com == 0) {
                listing.Warnings.push_back("[ports] " + key +
                                           ": 不是通讯端口名称 (COM1 至 COM12), 已略过");
            } else if (path.empty()) {
                listing.Warnings.push_back("[ports] " + key + ": 没有指定设备路径, 已略过");
            } else if (!overrides.emplace(com, path).second) {
                listing.Warnings.push_back("[ports] " + key + ": COM" + std::to_string(com) +
                                           " 已由另一项设定对应, 已略过");
            }
        }
    }
    listing.Table = link::BuildComPortTable(DetectPorts(), overrides, &PathExists);
    return listing;
}

ComPortListing ListComPorts() {
    const link::ConfigFile config = link::ConfigFile::Load(link::ConfigFilePath());
    ComPortListing listing = ListComPorts(config);
    listing.Warnings.insert(listing.Warnings.begin(), config.Warnings.begin(),
                            config.Warnings.end());
    return listing;
}

}  // namespace korvex::platform
