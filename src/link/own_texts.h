// Texts the program writes in its own words (not the controllers' catalogue): what went wrong
// with the line, the port or the settings file, in Chinese like the windows.
#pragma once

#include <string_view>

#include "link/tr.h"

namespace korvex::link::own {

// The reply ran past the longest frame Modbus allows; what came is not shown.
inline constexpr std::string_view ReplyTooLongRtu =
    KX_TR("接收资料超过 Modbus 最大长度 256 字节, 已停止接收 !");
inline constexpr std::string_view ReplyTooLongAscii =
    KX_TR("接收资料超过 Modbus 最大长度 513 字元, 已停止接收 !");
// A broadcast (station 00): the controllers act on it and none of them answers.
inline constexpr std::string_view BroadcastSent = KX_TR("广播指令已送出 (站号 00 不回应)");
// A reply came before the request could have left the wire and was dropped as a stale one;
// on a line without a wire (a pseudo-terminal) a program on the far side answers that soon.
inline constexpr std::string_view EarlyReplyDropped = KX_TR("回应早于请求送完, 已丢弃");
// The same, with what to change when only such replies came.
inline constexpr std::string_view EarlyReplyDroppedWithHint = KX_TR(
    "回应早于请求送完, 已丢弃; 线路另一端若不经实体线路即时回应 (虚拟终端), 请将 korvex.conf "
    "[link] WireCheck 设为 off (或 --wire-check off)");

}  // namespace korvex::link::own
