// Texts the recorder writes in its own words (the controllers' catalogue has none for them):
// what went wrong with a record file or the recorder's device.
#pragma once

#include <string_view>

#include "link/tr.h"

namespace korvex::recorder::own {

// %1: the record file, %2: the reason. Saving has stopped, the recording itself goes on
// (SavingStopped follows).
inline constexpr std::string_view RecordFileCreateFailed = KX_TR("无法建立纪录档案 %1: %2");
inline constexpr std::string_view RecordFileWriteFailed = KX_TR("无法写入纪录档案 %1: %2");
inline constexpr std::string_view SavingStopped = KX_TR("%1, 已停止存盘, 纪录继续");

// Reasons of the program's own, after the file name (a system error's come from
// link::SystemErrorText).
inline constexpr std::string_view ReasonNotAFile = KX_TR("不是一般档案");
inline constexpr std::string_view ReasonTooShort = KX_TR("档案短于 12 字节, 不是纪录档案");
inline constexpr std::string_view ReasonShrunk = KX_TR("档案在重播中变短或已被删除");
inline constexpr std::string_view ReasonNotFound = KX_TR("档案不存在");
inline constexpr std::string_view ReasonOutsideFile = KX_TR("纪录编号超出档案");

// The CSV could not be written; %1 is the CSV file.
inline constexpr std::string_view CsvWriteFailed = KX_TR("无法写入 CSV 档案");
inline constexpr std::string_view CsvFileWriteFailed = KX_TR("无法写入 CSV 档案 %1");

// The recorder's device went away during a recording (%1: the port's sentence), and came back
// (%1: the device's name).
inline constexpr std::string_view DeviceGone = KX_TR("%1, 纪录继续 (无数值), 等待装置重新连接 ...");
inline constexpr std::string_view DeviceBack = KX_TR("%1 已重新连接, 纪录继续");

// A slot's failure on the recorder's status line: %1 the slot's number (1 to 10), %2 what
// went wrong.
inline constexpr std::string_view SlotError = KX_TR("监控机台  %1%2");

}  // namespace korvex::recorder::own
