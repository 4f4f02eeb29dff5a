// The notice window's kinds (TDISPUPDATE): its two lines, how long it stays when it closes by
// itself, and whether the operator closes it with its OK button. The firmware update shows the
// first three; the controller link re-configuration shows the last two.
#pragma once

#include <string_view>

#include "link/catalogue.h"

namespace korvex::firmware {

enum class NoticeKind {
    BeforeBootLoader,
    DoneKvn,
    DoneKvm,
    SettingsSynchronised,
    SettingsChanging
};

struct NoticeText {
    std::string_view Line1;  // PWRLB1
    std::string_view Line2;  // PWRLB2
    int CloseAfterMs = 0;    // 0: it stays until Button1 ("确定") is pressed
};

inline constexpr NoticeText Notice(NoticeKind kind) {
    namespace cat = link::msg;
    switch (kind) {
        case NoticeKind::BeforeBootLoader:
            return {cat::NoticeBeforeBootLoader1, cat::NoticeBeforeBootLoader2, 3000};
        case NoticeKind::DoneKvn:
            return {cat::NoticeDone1, cat::NoticeDoneKvn2, 2500};
        case NoticeKind::DoneKvm:
            return {cat::NoticeDone1, cat::NoticeDoneKvm2, 0};
        case NoticeKind::SettingsSynchronised:
            return {cat::NoticeSyncSet1, cat::NoticeSyncSet2, 3000};
        case NoticeKind::SettingsChanging:
            return {cat::NoticeChanging1, cat::NoticeChanging2, 500};
    }
    return {};
}

}  // namespace korvex::firmware
