// The sentences the program shows when a serial port cannot be used: in the windows'
// language, naming the COM number the operator chose and the device behind it.
#pragma once

#include <string>
#include <string_view>

#include "link/serial_port.h"
#include "link/tr.h"

namespace korvex::platform {

// A device server's name that no name service knows; the other reasons a port cannot be used
// are system errors (link::SystemErrorText).
inline constexpr std::string_view kHostNotFound = KX_TR("找不到这台主机");

// "COM3 (/dev/ttyUSB0)", "COM3" when nothing is mapped to it, or the path alone when the
// settings name a device path of their own.
std::string PortLabel(int comNumber, const std::string& devicePath);

// The line settings in the operator's terms: "9600 bps, 7 位, 偶同位, 1 停止位".
std::string DescribeLine(const link::PortSettings& settings);
// What of `settings` no serial line can take ("传输速度 0 bps"), empty when all is valid.
std::string InvalidLineSettings(const link::PortSettings& settings);

link::PortError NothingSelected();
link::PortError NotMapped(int comNumber);
link::PortError NoSuchDevice(int comNumber, const std::string& path);
link::PortError InUse(int comNumber, const std::string& path);
link::PortError NoPermission(int comNumber, const std::string& path);
link::PortError NotASerialPort(int comNumber, const std::string& path, const std::string& why);
// The device (or, before any device is reached, the line itself) refused these settings.
link::PortError SettingsRefused(int comNumber, const std::string& path,
                                const link::PortSettings& settings);
link::PortError DeviceLost(int comNumber, const std::string& path);
// A device server that cannot be reached (refused, no such host, no answer in time).
link::PortError ServerUnreachable(int comNumber, const std::string& path, const std::string& why);

}  // namespace korvex::platform
