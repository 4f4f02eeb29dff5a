/*
 * Builds the table of COM ports from the serial devices found and the overrides in [ports]. The
 * overload with a config does the work: it sorts the entries into overrides, the network reply
 * time and warnings, then lets BuildComPortTable join overrides and devices. The other overload
 * loads the file first and puts the file's own warnings in front. An unusable entry costs a
 * warning, not the listing.
 */
#include "platform/com_ports.h"

#include <QSerialPortInfo>
#include <charconv>
#include <filesystem>
#include <map>
#include <system_error>

#include "link/link_settings.h"
#include "link/tr.h"
#include "platform/tcp_line.h"

namespace korvex::platform {

namespace {

// A device server counts as present: whether it answers is known only when the port opens.
bool PathExists(const std::string& path) {
    if (IsNetworkPath(path)) return true;
    // With an error_code a failed lookup comes back as false instead of throwing.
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
    int networkReplyMs = link::kDefaultNetworkReplyMs;
    if (const auto* ports = config.Section("ports")) {
        for (const auto& [key, path] : *ports) {
            const int com = link::ParseComName(key);
            // Tested before the port name checks, so this key is not reported as a bad port name.
            if (key == "networkreplyms") {  // keys come lower-cased
                int value = -1;
                const auto [end, ec] =
                    std::from_chars(path.data(), path.data() + path.size(), value);
                // The end check refuses trailing text: "500ms" stops after three of five
                // characters and leaves the default in force, as do "" and "10001".
                if (ec == std::errc() && end == path.data() + path.size() && value >= 0 &&
                    value <= 10000)
                    networkReplyMs = value;
                else
                    listing.Warnings.push_back(
                        // The value comes quoted: an empty one shows as "".
                        text::TrArg(
                            KX_TR("[ports] NetworkReplyMs: %1 不是 0 至 10000 "
                                  "的毫秒数, 使用预设值 %2"),
                            {"\"" + path + "\"", std::to_string(link::kDefaultNetworkReplyMs)}));
            } else if (com == 0) {
                listing.Warnings.push_back(text::TrArg(
                    KX_TR("[ports] %1: 不是通讯端口名称 (COM1 至 COM12), 已略过"), {key}));
            } else if (path.empty()) {
                listing.Warnings.push_back(
                    text::TrArg(KX_TR("[ports] %1: 没有指定设备路径, 已略过"), {key}));
            } else if (!overrides.emplace(com, path).second) {
                // emplace keeps the first path given for a number. Empty paths were turned away
                // above, so they do not occupy one.
                listing.Warnings.push_back(
                    text::TrArg(KX_TR("[ports] %1: COM%2 已由另一项设定对应, 已略过"),
                                {key, std::to_string(com)}));
            }
        }
    }
    // Replaces the whole table, so the two settings below must be stored after it.
    listing.Table = link::BuildComPortTable(DetectPorts(), overrides, &PathExists);
    listing.Table.NetworkReplyMs = networkReplyMs;
    listing.Table.WireCheck = link::LoadWireCheck(config, &listing.Warnings);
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
