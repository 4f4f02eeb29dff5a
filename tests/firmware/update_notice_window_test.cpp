#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "firmware/ui/notice_window.h"
#include "link/clock.h"
#include "platform/widgets/text.h"

namespace korvex::firmware {
namespace {

// Timer1 on a manual clock; its tick does what the main window's does for the notice.
struct NoticeRig {
    NoticeRig() {
        timer1.OnTimer = [this] {
            ++ticks;
            timer1.SetEnabled(false);
            TDISPUPDATE::CloseShown();
        };
    }
    link::ManualClock clock;
    shell::WindowTimer timer1{clock};
    int ticks = 0;
};

TEST(NoticeWindow, EachKindShowsItsLinesAndClosesItsWay) {
    for (NoticeKind kind : {NoticeKind::BeforeBootLoader, NoticeKind::DoneKvn, NoticeKind::DoneKvm,
                            NoticeKind::SettingsSynchronised, NoticeKind::SettingsChanging}) {
        const NoticeText text = Notice(kind);
        SCOPED_TRACE(platform::ToQt(text.Line1).toStdString());
        NoticeRig rig;
        bool button = false, shownLines = false, closedEarly = false;
        QTimer::singleShot(0, [&] {
            TDISPUPDATE* n = TDISPUPDATE::Shown();
            ASSERT_NE(n, nullptr);
            shownLines = n->PWRLB1()->text() == platform::ToQt(text.Line1) &&
                         n->PWRLB2()->text() == platform::ToQt(text.Line2);
            button = n->Button1()->isVisible();
            if (button) {
                n->Button1()->click();
                return;
            }
            // Not before its display time; at it.
            rig.clock.AdvanceBy(text.CloseAfterMs - 1);
            closedEarly = TDISPUPDATE::Shown() != nullptr && !n->isVisible();
            rig.clock.AdvanceBy(1);
        });
        TDISPUPDATE::ShowModal(kind, rig.timer1, nullptr);
        EXPECT_TRUE(shownLines);
        EXPECT_FALSE(closedEarly);
        EXPECT_EQ(button, text.CloseAfterMs == 0);
        EXPECT_EQ(rig.ticks, text.CloseAfterMs == 0 ? 0 : 1);
        EXPECT_EQ(TDISPUPDATE::Shown(), nullptr);
    }
}

TEST(NoticeWindow, ScaledByItsWidth) {
    TDISPUPDATE design(NoticeKind::DoneKvm);
    design.show();
    const int designFont = QFontInfo(design.PWRLB2()->font()).pixelSize();
    design.done(0);

    TDISPUPDATE wide(NoticeKind::DoneKvm);
    wide.resize(2 * kNoticeDesignWidth, kNoticeDesignHeight);
    wide.show();
    EXPECT_NEAR(QFontInfo(wide.PWRLB2()->font()).pixelSize(), 2 * designFont, 1);
    EXPECT_NEAR(QFontInfo(wide.PWRLB1()->font()).pixelSize(), 2 * designFont, 1);
    EXPECT_GE(wide.height(), 2 * kNoticeDesignHeight - 2);
    wide.done(0);
}

TEST(NoticeWindow, PictureForTheDocumentation) {
    const QByteArray folder = qgetenv("KORVEX_DOCS_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "KORVEX_DOCS_DIR not set";
    TDISPUPDATE notice(NoticeKind::DoneKvm);
    notice.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(notice.grab().save(QDir(folder).filePath("firmware-notice.png"), "PNG"));
    notice.done(0);
}

}  // namespace
}  // namespace korvex::firmware
