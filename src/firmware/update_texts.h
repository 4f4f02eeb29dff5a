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
// The station asked before a KVN update is not a KVN: "站号 7 是 KVM, ...".
inline constexpr std::string_view StationPrefix = "站号 ";
inline constexpr std::string_view StationIs = " 是 ";
inline constexpr std::string_view NotTheImageFamily = ", 不是更新档案的机种 KVN: 未写入任何资料";
inline constexpr std::string_view NotIdentified = " 的回应不是 KVN 的识别资料: 未写入任何资料";
// The port could not take the boot loader's 38400 8N1: after the device's name.
inline constexpr std::string_view SwitchLost = " 设备已断线, 无法切换到更新程序的 38400 8N1";
inline constexpr std::string_view SwitchRefused =
    " 无法切换到更新程序的 38400 8N1 (设备不接受此设定或已断线)";

}  // namespace korvex::firmware::own
