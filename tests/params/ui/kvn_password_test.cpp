// The password dialog offscreen: what the edit takes, when OK is enabled, and what each way of
// closing hands on; then the dialog answering a password list of the panel against the
// simulated KVN.
#include "params/ui/kvn_password.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <optional>
#include <vector>

#include "monitor/control_names.h"
#include "params/hidden_commands.h"
#include "params/protection.h"
#include "sim/line.h"
#include "test_support.h"

namespace korvex::params {
namespace {

// Records in order what the dialog hands to PasswordEntered, so a test can check both the value
// and how often it was called. The callback captures this, so a rig must stay where it was built
// and not be copied.
struct DialogRig {
    DialogRig() {
        dialog.PasswordEntered = [this](std::optional<std::uint16_t> p) { answers.push_back(p); };
        dialog.ShowDialog();
    }
    TKVNPassword dialog;
    std::vector<std::optional<std::uint16_t>> answers;
};

TEST(KvnPasswordDialog, IsTheSmallMaskedDialogThatStaysOnTop) {
    DialogRig rig;
    EXPECT_EQ(rig.dialog.windowTitle(), "Password Dialog");
    EXPECT_TRUE(rig.dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    // Not modal, so the other windows go on taking input while the dialog is open.
    EXPECT_FALSE(rig.dialog.isModal());
    EXPECT_EQ(rig.dialog.PassEdit1()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(rig.dialog.PassEdit1()->maxLength(), 4);
    EXPECT_EQ(rig.dialog.PassBt()->text(), "OK");
    EXPECT_EQ(rig.dialog.CancelBt()->text(), "Cancel");
}

TEST(KvnPasswordDialog, TypedTextAndEachWayOfClosing) {
    enum class Close { Ok, Enter, Cancel, Window, Escape };
    struct Case {
        const char* typed;
        const char* shown;
        bool okEnabled;
        Close close;
        // What PasswordEntered must receive. Closing the window with four digits in the edit
        // counts as OK (ABCD gives 0xABCD), while Cancel and Escape drop even a complete 00FF.
        // Enter on the incomplete 1A2 also closes, with nullopt.
        std::optional<std::uint16_t> answer;
    } cases[] = {
        {"12G", "", false, Close::Window, std::nullopt},
        {"1a2b", "1A2B", true, Close::Ok, 0x1A2B},
        {"1A2B", "1A2B", true, Close::Enter, 0x1A2B},
        {"1A2", "1A2", false, Close::Enter, std::nullopt},
        {"1A2", "1A2", false, Close::Window, std::nullopt},
        {"00FF", "00FF", true, Close::Cancel, std::nullopt},
        {"00FF", "00FF", true, Close::Escape, std::nullopt},
        {"ABCD9", "ABCD", true, Close::Window, 0xABCD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        DialogRig rig;
        QLineEdit* edit = rig.dialog.PassEdit1();
        // Keys go in one at a time, so the edit's handling runs after each: the G empties what 12
        // had left, lower case comes out as capitals, and the 9 after ABCD finds no room.
        QTest::keyClicks(edit, c.typed);
        EXPECT_EQ(edit->text(), c.shown);
        EXPECT_EQ(rig.dialog.PassBt()->isEnabled(), c.okEnabled);
        switch (c.close) {
            case Close::Ok:
                QTest::mouseClick(rig.dialog.PassBt(), Qt::LeftButton);
                break;
            case Close::Enter:
                QTest::keyClick(edit, Qt::Key_Return);
                break;
            case Close::Cancel:
                QTest::mouseClick(rig.dialog.CancelBt(), Qt::LeftButton);
                break;
            case Close::Window:
                rig.dialog.close();
                break;
            case Close::Escape:
                QTest::keyClick(edit, Qt::Key_Escape);
                break;
        }
        EXPECT_FALSE(rig.dialog.isVisible());
        // Comparing the whole vector demands exactly one answer per closing. A cancelled dialog
        // still answers, with nullopt, so a silent or a doubled callback fails here.
        EXPECT_EQ(rig.answers, std::vector<std::optional<std::uint16_t>>{c.answer});
        // The next opening starts empty.
        rig.dialog.ShowDialog();
        EXPECT_EQ(edit->text(), "");
        EXPECT_FALSE(rig.dialog.PassBt()->isEnabled());
    }
}

TEST(KvnPasswordDialog, AnswersAPasswordListOnTheSimulatedKvn) {
    monitor::testing::SimRig rig;
    sim::Controller& kvn = rig.Add(sim::Family::KVN, 1);
    KvnProtection protection(rig.engine);
    TKVNPassword dialog;
    dialog.AttachTo(protection);
    rig.Start(0, 1);
    rig.RunRequests(2 + 8);
    // The list's opening and closing are played straight into the protection object, without a
    // panel. No request runs before the visibility check, so the dialog must open within these
    // calls.
    protection.Pass1DropDown(1);
    protection.Pass1CloseUp(1, 1);
    ASSERT_TRUE(dialog.isVisible());
    QTest::keyClicks(dialog.PassEdit1(), "1A2B");
    QTest::keyClick(dialog.PassEdit1(), Qt::Key_Return);
    // Taken before any further request runs, so the first frame from here on has to be the
    // password write.
    const std::size_t from = rig.port.Writes.size();
    rig.RunRequests(from + 4);
    EXPECT_EQ(rig.Wire(from).front(), "S1 06 106F=1A2B");
    // Bit n-1 stands for password n: 0b010 is password 2 alone, the one read back next.
    EXPECT_EQ(kvn.PasswordBits(), 0b010);
    EXPECT_EQ(kvn.Password(2), 0x1A2B);
}

TEST(HiddenCommandField, ShowsNoTextAndKeepsNoneAfterEnter) {
    monitor::testing::SimRig rig;
    rig.Add(sim::Family::KVM, 1);
    HiddenCommands commands(rig.engine, {});
    QLineEdit edit;
    // The edit is declared after commands and so destroyed before it, which keeps the connected
    // field from outliving its target.
    ConnectHiddenCommandField(edit, commands);
    rig.Start(0, 1);
    rig.RunRequests(2 + 8);
    EXPECT_EQ(edit.echoMode(), QLineEdit::Password);
    QTest::keyClicks(&edit, "trace up");
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.text(), "");
    // There is no window here, so the command's effect is read from the display state kept for the
    // control.
    EXPECT_EQ(rig.View(monitor::names::DebugPl).Visible, true);
}

}  // namespace
}  // namespace korvex::params
