// Texts of the controller search that are the program's own (the catalogue holds the rest).
#pragma once

#include <string_view>

#include "link/tr.h"

namespace korvex::setup::text {

// The discovery panel's check box of the fast search (FastSearchCheck).
inline constexpr std::string_view FastSearch = KX_TR("快速搜寻");
// korvex.conf [discovery] FastReplyMs that cannot be read: the value in its quotes, the bound,
// the default. (The quotes stay out of the catalogue's texts: its tools cannot keep them.)
inline constexpr std::string_view FastReplyMsUnreadable =
    KX_TR("[discovery] FastReplyMs = %1 不是 0 至 %2 的毫秒数, 使用 %3");

}  // namespace korvex::setup::text
