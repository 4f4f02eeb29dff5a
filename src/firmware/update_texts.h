// Texts the firmware update writes in its own words, in Chinese like its window; each sentence
// that carries a value is one pattern, so that a translation can order it its own way.
#pragma once

#include <string_view>

#include "link/tr.h"

namespace korvex::firmware::own {

// The controller's option bytes are not the ones the settings expect: what it answered, then
// the setting it was compared with (the first words are the option byte error text).
inline constexpr std::string_view OptionBytesMismatch = KX_TR(
    "Option byte 错误: 控制器回应 %1, 设定值 (korvex.conf [controller] OptionBytes) 为 %2, "
    "未清除内存");
// The window was closed while the update ran.
inline constexpr std::string_view UpdateStopped =
    KX_TR("软件更新已中断, 控制器可能停在更新程序中, 请重新执行软件更新");
// The COM number of the link settings has no port.
inline constexpr std::string_view ComPortMissing = KX_TR("COM Port %1 不存在 !");
// The station asked before a KVN update is not a KVN: "站号 7 是 KVM, ...".
inline constexpr std::string_view StationIsOtherModel =
    KX_TR("站号 %1 是 %2, 不是更新档案的机种 KVN: 未写入任何资料");
inline constexpr std::string_view StationNotIdentified =
    KX_TR("站号 %1 的回应不是 KVN 的识别资料: 未写入任何资料");
// The port could not take the boot loader's 38400 8N1 (the start failure text, the device).
inline constexpr std::string_view SwitchLost =
    KX_TR("启动更新程序功能失败: %1 设备已断线, 无法切换到更新程序的 38400 8N1");
inline constexpr std::string_view SwitchRefusedPattern =
    KX_TR("启动更新程序功能失败: %1 无法切换到更新程序的 38400 8N1 (设备不接受此设定或已断线)");
// The Chinese end of SwitchRefusedPattern, after the device's name.
inline constexpr std::string_view SwitchRefused =
    KX_NOTR(" 无法切换到更新程序的 38400 8N1 (设备不接受此设定或已断线)");

}  // namespace korvex::firmware::own
