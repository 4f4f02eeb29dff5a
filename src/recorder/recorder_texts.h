// Texts the recorder writes in its own words (the controllers' catalogue has none for them):
// what went wrong with a record file or the recorder's device.
#pragma once

#include <string_view>

namespace korvex::recorder::own {

// "<file>: " + reason + this: saving has stopped, the recording itself goes on.
inline constexpr std::string_view RecordFileCreateFailed = "无法建立纪录档案 ";
inline constexpr std::string_view RecordFileWriteFailed = "无法写入纪录档案 ";
inline constexpr std::string_view SavingStopped = ", 已停止存盘, 纪录继续";

// Reasons of the program's own, after the file name (a system error's come from
// link::SystemErrorText).
inline constexpr std::string_view ReasonNotAFile = "不是一般档案";
inline constexpr std::string_view ReasonTooShort = "档案短于 12 字节, 不是纪录档案";
inline constexpr std::string_view ReasonShrunk = "档案在重播中变短或已被删除";
inline constexpr std::string_view ReasonNotFound = "档案不存在";
inline constexpr std::string_view ReasonOutsideFile = "纪录编号超出档案";

// The CSV could not be written (followed by the file name, when it has one).
inline constexpr std::string_view CsvWriteFailed = "无法写入 CSV 档案";

// The recorder's device went away during a recording, and came back.
inline constexpr std::string_view DeviceGoneSuffix = ", 纪录继续 (无数值), 等待装置重新连接 ...";
inline constexpr std::string_view DeviceBackSuffix = " 已重新连接, 纪录继续";

}  // namespace korvex::recorder::own
