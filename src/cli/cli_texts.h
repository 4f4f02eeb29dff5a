// What korvex-cli says in its own words beyond its English usage texts: sentences built with
// the engines' texts, in the program's language (Chinese) and translated like the windows'.
#pragma once

#include <string_view>

#include "link/tr.h"

namespace korvex::cli::text {

// %1: the settings file, %2: the word it holds, %3: the fields no port can use, %4: the word
// used instead.
inline constexpr std::string_view WordFieldsOutOfRange =
    KX_TR("%1: 联机设定字 %2 的栏位超出范围: %3; 这些栏位改用预设值 (使用设定字 %4)");
inline constexpr std::string_view FirmwarePasswordPrompt = KX_TR("更新程序有密码保护,请输入密码: ");
inline constexpr std::string_view PasswordPrompt = KX_TR("密码 (4 位十六进制数字): ");
// %1: how many characters the box takes.
inline constexpr std::string_view InputTooLong = KX_TR("输入超过 %1 个字元");
// A question of the window answered from the command line: %1 the question, %2 why.
inline constexpr std::string_view AnsweredYes = KX_TR("%1 是 (%2)");
inline constexpr std::string_view AnsweredNo = KX_TR("%1 否 (%2)");
// A link setting the port cannot take (%1); on a raw device server the PC's settings stand for
// the line's (%2 baud, %3 data bits, %4 parity letter, %5 stop bits).
inline constexpr std::string_view CombinationRefused = KX_TR("通讯埠无法设定, 未搜寻: %1");
inline constexpr std::string_view CombinationRefusedRaw = KX_TR(
    "通讯埠无法设定, 未搜寻: %1 (原始串口服务器保持自己的通讯设定, 只搜寻 PC 联机设定 %2 %3%4%5)");

}  // namespace korvex::cli::text
