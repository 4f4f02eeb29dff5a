// Texts the program writes in its own words (not the controllers' catalogue): what went wrong
// with the line, the port or the settings file, in Chinese like the windows.
#pragma once

#include <string_view>

namespace korvex::link::own {

// The reply ran past the longest frame Modbus allows; what came is not shown.
inline constexpr std::string_view ReplyTooLongRtu =
    "接收资料超过 Modbus 最大长度 256 字节, 已停止接收 !";
inline constexpr std::string_view ReplyTooLongAscii =
    "接收资料超过 Modbus 最大长度 513 字元, 已停止接收 !";
// A broadcast (station 00): the controllers act on it and none of them answers.
inline constexpr std::string_view BroadcastSent = "广播指令已送出 (站号 00 不回应)";

}  // namespace korvex::link::own
