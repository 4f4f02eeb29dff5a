/*
 * Turns port failures into a link::PortError: a kind for the program, the device, and a translated
 * sentence for the operator. The public error functions differ in kind and sentence, and share
 * PortLabel for the port's name and Failure for the packing. SettingsRefused also draws on
 * InvalidLineSettings and DescribeLine to say what was turned down.
 */
#include "platform/port_messages.h"

#include "link/tr.h"

namespace korvex::platform {

namespace {

link::PortError Failure(link::PortErrorKind kind, std::string device, std::string message) {
    return {kind, std::move(device), std::move(message)};
}

std::string Parity(link::Parity parity) {
    switch (parity) {
        case link::Parity::None:
            return text::Tr(KX_TR("无同位"));
        case link::Parity::Even:
            return text::Tr(KX_TR("偶同位"));
        case link::Parity::Odd:
            return text::Tr(KX_TR("奇同位"));
    }
    // Reached by a value outside the enumerators, such as a number cast to the type;
    // InvalidLineSettings relies on this to name a bad parity.
    return text::TrArg(KX_TR("同位码 %1"), {std::to_string(static_cast<int>(parity))});
}

}  // namespace

std::string PortLabel(int comNumber, const std::string& devicePath) {
    // Without a COM number the path stands alone, even when empty. Number 5 on /dev/ttyUSB0 reads
    // "COM5 (/dev/ttyUSB0)"; a path equal to the COM name is not repeated.
    if (comNumber <= 0) return devicePath;
    const std::string com = "COM" + std::to_string(comNumber);
    if (devicePath.empty() || devicePath == com) return com;
    return com + " (" + devicePath + ")";
}

std::string DescribeLine(const link::PortSettings& s) {
    return text::TrArg(KX_TR("%1 bps, %2 位, %3, %4 停止位"),
                       {std::to_string(s.Baud), std::to_string(s.DataBits), Parity(s.Parity),
                        std::to_string(s.StopBits)});
}

// Lists only the values out of range and returns an empty string when there are none, which
// SettingsRefused tests for. Baud 0 with 9 data bits gives two parts with a comma between them; 8
// data bits add nothing.
std::string InvalidLineSettings(const link::PortSettings& s) {
    std::string out;
    auto add = [&out](const std::string& part) {
        if (!out.empty()) out += ", ";
        out += part;
    };
    if (s.Baud <= 0) add(text::TrArg(KX_TR("传输速度 %1 bps"), {std::to_string(s.Baud)}));
    if (s.DataBits < 5 || s.DataBits > 8)
        add(text::TrArg(KX_TR("位长度 %1"), {std::to_string(s.DataBits)}));
    if (s.StopBits != 1 && s.StopBits != 2)
        add(text::TrArg(KX_TR("停止位 %1"), {std::to_string(s.StopBits)}));
    if (s.Parity != link::Parity::None && s.Parity != link::Parity::Even &&
        s.Parity != link::Parity::Odd)
        add(Parity(s.Parity));
    return out;
}

link::PortError NothingSelected() {
    return Failure(link::PortErrorKind::NoSuchDevice, "", text::Tr(KX_TR("没有选择通讯端口")));
}

link::PortError NotMapped(int comNumber) {
    const std::string com = PortLabel(comNumber, "");
    // There is no path to report, so the label also serves as the device.
    return Failure(link::PortErrorKind::NoSuchDevice, com,
                   text::TrArg(KX_TR("%1 没有对应的串口设备"), {com}));
}

link::PortError NoSuchDevice(int comNumber, const std::string& path) {
    return Failure(link::PortErrorKind::NoSuchDevice, path,
                   text::TrArg(KX_TR("%1 无法开启: 设备不存在"), {PortLabel(comNumber, path)}));
}

link::PortError InUse(int comNumber, const std::string& path) {
    return Failure(
        link::PortErrorKind::Busy, path,
        text::TrArg(KX_TR("%1 无法开启: 已被其它程序使用"), {PortLabel(comNumber, path)}));
}

link::PortError NoPermission(int comNumber, const std::string& path) {
    return Failure(link::PortErrorKind::PermissionDenied, path,
                   text::TrArg(KX_TR("%1 无法开启: 没有使用权限, 请将使用者加入 dialout 群组 "
                                     "(sudo usermod -aG dialout $USER) 后重新登入"),
                               {PortLabel(comNumber, path)}));
}

// The reason is translated here, so callers pass the source text and not a translation.
link::PortError NotASerialPort(int comNumber, const std::string& path, const std::string& why) {
    return Failure(
        link::PortErrorKind::Other, path,
        text::TrArg(KX_TR("%1 无法作为串口开启: %2"), {PortLabel(comNumber, path), text::Tr(why)}));
}

link::PortError SettingsRefused(int comNumber, const std::string& path,
                                const link::PortSettings& settings) {
    // When each value is in range by itself, there is no single one to blame, and the message
    // shows the whole line setting instead.
    const std::string invalid = InvalidLineSettings(settings);
    const std::string label = PortLabel(comNumber, path);
    return Failure(link::PortErrorKind::BadSettings, path.empty() ? label : path,
                   text::TrArg(KX_TR("%1 不接受通讯设定: %2"),
                               {label, invalid.empty() ? DescribeLine(settings) : invalid}));
}

link::PortError DeviceLost(int comNumber, const std::string& path) {
    return Failure(link::PortErrorKind::DeviceLost, path,
                   text::TrArg(KX_TR("%1 设备已断线"), {PortLabel(comNumber, path)}));
}

// An unreachable server carries the same kind as a missing device, so only the message tells the
// two apart.
link::PortError ServerUnreachable(int comNumber, const std::string& path, const std::string& why) {
    return Failure(link::PortErrorKind::NoSuchDevice, path,
                   text::TrArg(KX_TR("%1 无法连线到串口服务器: %2"),
                               {PortLabel(comNumber, path), text::Tr(why)}));
}

}  // namespace korvex::platform
