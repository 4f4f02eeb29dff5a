// The firmware password dialog driven by the keyboard, offscreen.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "firmware/ui/password_dialog.h"

namespace korvex::firmware {
namespace {

// The digits are hidden as they are typed; Enter moves to "确定" and a second Enter presses it.
TEST(PasswordDialog, TheDigitsAreHiddenAndTwoEntersConfirmThem) {
    for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(enter);
        TPASSWORD dialog;
        dialog.show();
        auto* edit = dialog.findChild<QLineEdit*>("PASSEDIT");
        auto* confirm = dialog.findChild<QPushButton*>("ConfirmBt");
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        QTest::keyClicks(edit, "4321");
        QTest::keyClick(edit, enter);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.focusWidget(), confirm);
        QTest::keyClick(confirm, enter);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Key(), 4321);
    }
}

}  // namespace
}  // namespace korvex::firmware
