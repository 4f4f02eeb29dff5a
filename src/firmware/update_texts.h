// Texts the firmware update writes in its own words, in Chinese like its window.
#pragma once

#include <string_view>

namespace korvex::firmware::own {

// Followed by what the controller answered and the setting it was compared with.
inline constexpr std::string_view OptionBytesAnswered = ": 控制器回应 ";
inline constexpr std::string_view OptionBytesSetting =
    ", 设定值 (korvex.conf [controller] OptionBytes) 为 ";
inline constexpr std::string_view OptionBytesNotErased = ", 未清除内存";
// The window was closed while the update ran.
inline constexpr std::string_view UpdateStopped =
    "软件更新已中断, 控制器可能停在更新程序中, 请重新执行软件更新";
inline constexpr std::string_view ComPortPrefix = "COM Port ";

}  // namespace korvex::firmware::own
