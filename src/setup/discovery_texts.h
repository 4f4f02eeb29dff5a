// Texts of the controller search that are the program's own (the catalogue holds the rest).
#pragma once

#include <string_view>

namespace korvex::setup::text {

// The discovery panel's check box of the fast search (FastSearchCheck).
inline constexpr std::string_view FastSearch = "快速搜寻";
// korvex.conf [discovery] FastReplyMs that cannot be read: the value, the bound, the default.
inline constexpr std::string_view FastReplyMsUnreadable =
    "[discovery] FastReplyMs = \"%1\" 不是 0 至 %2 的毫秒数, 使用 %3";

}  // namespace korvex::setup::text
