// The program window offscreen against a simulated KV7: click, type, read what it shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "english_texts.h"
#include "message_box_watch.h"
#include "monitor/monitor_texts.h"
#include "params/transfer_rig.h"
#include "platform/widgets/file_dialog.h"
#include "platform/widgets/message_sink.h"
#include "program_files.h"
#include "programs/ui/t_ramp_soak.h"

namespace korvex::programs {
namespace {

struct Boxes final : platform::MessageSink {
    void Show(QWidget*, std::string_view text) override { Said.push_back(std::string(text)); }
    void ShowWithCaption(QWidget*, std::string_view text, std::string_view caption) override {
        Said.push_back(std::string(text) + "|" + std::string(caption));
    }
    bool Confirm(QWidget*, std::string_view question) override {
        Said.push_back(std::string(question));
        return Yes;
    }
    std::vector<std::string> Said;
    bool Yes = true;
};

struct Dialog final : platform::FileDialog {
    std::string Execute(QWidget*, std::string_view, std::string_view) override { return Path; }
    std::string Path;
};

struct WindowRig : params::testing::TransferRig {
    // `real`: the window's messages come up as the program's own message boxes.
    explicit WindowRig(bool real = false) : realBoxes(real) {
        Add(sim::Family::KV7, 1);
        window.show();
    }
    void Click(const char* name) { window.findChild<QPushButton*>(name)->click(); }
    QString Cell(int row, int column) {
        return window.findChild<QTableWidget*>("ProgTable")->item(row, column)->text();
    }
    bool realBoxes;
    Boxes boxes;
    platform::QtMessageSink qtBoxes;
    Dialog open, save;
    TRampSoak window{engine, state,
                     panel,  realBoxes ? static_cast<platform::MessageSink&>(qtBoxes) : boxes,
                     &open,  &save};
};

TEST(RampSoakWindow, UploadEditSaveAndARefusedFile) {
    WindowRig rig;
    EXPECT_EQ(rig.window.windowTitle(), QString("程序规划"));
    EXPECT_TRUE(rig.window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(rig.window.findChild<QPushButton*>("EditPBt")->isEnabled());
    ASSERT_TRUE(rig.Watch(0, 1));
    rig.Click("ReadSBt");
    EXPECT_FALSE(rig.window.findChild<QPushButton*>("WrBt")->isEnabled());
    ASSERT_TRUE(
        rig.Run([&] { return rig.window.Transfer().HasSet() && !rig.window.Transfer().Busy(); }));
    QApplication::processEvents();
    rig.window.FormShow();
    EXPECT_EQ(rig.window.findChild<QTableWidget*>("ProgTable")->columnCount(), 17);
    EXPECT_TRUE(rig.window.findChild<QPushButton*>("EditPBt")->isEnabled());

    rig.Click("EditPBt");
    rig.window.findChild<QTableWidget*>("ProgTable")->setCurrentCell(4, 2);
    rig.window.Editor().ProgTableClick(2, 4);
    auto* sp = rig.window.findChild<QLineEdit*>("SPEdit");
    sp->setText("");
    QTest::keyClicks(sp, "12.3");
    rig.Click("POKBt");
    EXPECT_EQ(rig.Cell(4, 2), QString("12.3"));
    EXPECT_EQ(rig.window.Set().SetPoint[rig.window.Set().StepIndex(1, 1)], 123);
    EXPECT_TRUE(rig.window.MissingControls().empty());

    testing::Scratch dir;
    if (const char* shots = std::getenv("KORVEX_SCREENSHOT_DIR"))
        rig.window.grab().save(QString(shots) + "/rampsoak.png");
    rig.save.Path = dir.File("a.r$s");
    rig.Click("SaveFBt");
    EXPECT_EQ(testing::ReadBytes(rig.save.Path).size(), 1078u);
    rig.Click("SaveFBt");
    ASSERT_FALSE(rig.boxes.Said.empty());
    EXPECT_EQ(rig.boxes.Said.back(), "覆盖档案 : a.r$s");

    // A save that fails says so.
    rig.save.Path = dir.path.string();
    rig.Click("SaveFBt");
    EXPECT_EQ(rig.boxes.Said.back().rfind("储存档案失败", 0), 0u) << rig.boxes.Said.back();

    rig.save.Path = dir.File("a.r$s");
    std::vector<std::uint8_t> shortFile = testing::ReadBytes(rig.save.Path);
    shortFile.pop_back();
    testing::WriteBytes(dir.File("short.r$s"), shortFile);
    rig.open.Path = dir.File("short.r$s");
    const ProgramSet before = rig.window.Set();
    rig.Click("ReadFBt");
    EXPECT_EQ(rig.boxes.Said.back(), "资料内容或档案长度错误 !|资料错误");
    EXPECT_EQ(rig.window.Set(), before);
}

// On a line that answers every request late the upload ends at its bound: the window says the
// line is unreliable, its buttons work again and the programs it showed stay.
TEST(RampSoakWindow, AnUploadOnAnUnreliableLineSaysSoAndGivesTheButtonsBack) {
    WindowRig rig;
    rig.RequestLimitMs = 3'600'000;
    ASSERT_TRUE(rig.Watch(0, 1));
    rig.Click("ReadSBt");
    ASSERT_TRUE(
        rig.Run([&] { return rig.window.Transfer().HasSet() && !rig.window.Transfer().Busy(); }));
    const ProgramSet before = rig.window.Set();
    sim::FaultConfig& faults = rig.line.LineFaults();
    faults.Rule(sim::FaultKind::LateReply).Probability = 1.0;
    faults.LateByMs = 1100;
    rig.boxes.Said.clear();
    rig.Click("ReadSBt");
    EXPECT_FALSE(rig.window.findChild<QPushButton*>("ReadSBt")->isEnabled());
    ASSERT_TRUE(rig.Run([&] { return !rig.window.Transfer().Busy(); }));
    QApplication::processEvents();
    ASSERT_FALSE(rig.boxes.Said.empty());
    EXPECT_NE(rig.boxes.Said.back().find(monitor::text::LineUnreliable), std::string::npos)
        << rig.boxes.Said.back();
    for (const char* button : {"ReadSBt", "WrBt", "SaveFBt", "ReadFBt", "EditPBt"})
        EXPECT_TRUE(rig.window.findChild<QPushButton*>(button)->isEnabled()) << button;
    EXPECT_EQ(rig.window.Set(), before);
}

// Each showing lays the window out for the selected station's family, and the programs read
// from a station of another family are not offered as this one's.
TEST(RampSoakWindow, EachShowingFollowsTheSelectedStationsFamily) {
    WindowRig rig;
    // Shown with no station selected yet: the layout of a KVM or KVN.
    const QSize kvnSize = rig.window.size();
    rig.Add(sim::Family::KVN, 2);
    auto* grid = rig.window.findChild<QTableWidget*>("ProgTable");
    auto* write = rig.window.findChild<QPushButton*>("WrBt");
    ASSERT_TRUE(rig.Watch(0, 1));
    rig.Click("ReadSBt");
    ASSERT_TRUE(
        rig.Run([&] { return rig.window.Transfer().HasSet() && !rig.window.Transfer().Busy(); }));
    rig.window.hide();
    rig.window.show();
    QApplication::processEvents();
    ASSERT_EQ(grid->columnCount(), 17);
    const QSize kv7Size = rig.window.size();
    ASSERT_NE(kv7Size, kvnSize);
    EXPECT_TRUE(write->isEnabled());
    // The operator edits a time of the KV7's program 1.
    auto* editor = rig.window.findChild<QWidget*>("EditBox");
    rig.Click("EditPBt");
    grid->setCurrentCell(2, 2);
    emit grid->cellClicked(2, 2);
    ASSERT_TRUE(editor->isVisible());

    struct Case {
        int slot;
        int address;
        int columns;
        bool kv7;
    };
    for (const Case& c : {Case{1, 2, 9, false}, Case{0, 1, 17, true}, Case{1, 2, 9, false}}) {
        SCOPED_TRACE(c.address);
        rig.window.hide();
        ASSERT_TRUE(rig.Watch(c.slot, c.address));
        rig.window.show();
        QApplication::processEvents();
        EXPECT_EQ(grid->columnCount(), c.columns);
        EXPECT_EQ(rig.window.Set().Kind, c.kv7 ? Family::Kv7 : Family::Kvm);
        EXPECT_EQ(rig.window.size(), c.kv7 ? kv7Size : kvnSize);
        // Nothing read from this station yet: nothing to write to it.
        EXPECT_FALSE(write->isEnabled());
        EXPECT_FALSE(rig.window.Transfer().HasSet());
        // No editor left over from the other station's programs, no cell of theirs selected.
        EXPECT_FALSE(editor->isVisible());
        EXPECT_TRUE(grid->selectedItems().isEmpty());
    }
}

}  // namespace
}  // namespace korvex::programs

namespace korvex::programs {
namespace {

// The start program of a file the list does not have shows no item and is saved as it came,
// whatever else is chosen, until a start program is chosen.
TEST(RampSoakWindow, AStartProgramOutOfTheListStaysUntilOneIsChosen) {
    WindowRig rig;
    testing::Scratch dir;
    testing::FileContents contents;
    contents.StartProgram = 200;
    testing::WriteBytes(dir.File("odd.r$s"), testing::LayOut(contents));
    rig.window.LoadProgramFile(dir.File("odd.r$s"));
    auto* start = rig.window.findChild<QComboBox*>("ProgStart");
    auto* step = rig.window.findChild<QComboBox*>("ProgStartStep");
    EXPECT_EQ(start->currentIndex(), -1);
    EXPECT_EQ(start->count(), 8);
    step->setCurrentIndex(4);
    rig.save.Path = dir.File("back.r$s");
    rig.Click("SaveFBt");
    EXPECT_EQ(testing::ReadBytes(rig.save.Path), testing::LayOut(contents));
    start->setCurrentIndex(3);
    EXPECT_EQ(rig.window.Set().StartProgram, 3);
}

}  // namespace
}  // namespace korvex::programs

namespace korvex::programs {
namespace {

// A click in the grid puts the operator's typing into the editor of the cell's kind, once the
// edit group shows; before that the grid keeps the focus.
TEST(RampSoakWindow, AClickInTheGridMovesTheFocusToTheEditorOfTheCell) {
    WindowRig rig;
    testing::Scratch dir;
    testing::WriteBytes(dir.File("set.r$s"), testing::LayOut({}));
    rig.window.LoadProgramFile(dir.File("set.r$s"));
    auto* table = rig.window.findChild<QTableWidget*>("ProgTable");
    const auto click = [&](int row, int column) {
        QTableWidgetItem* item = table->item(row, column);
        table->scrollToItem(item);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualItemRect(item).center());
    };
    click(2, 1);
    EXPECT_EQ(rig.window.focusWidget(), table);

    rig.Click("EditPBt");
    struct Case {
        int row, column;
        const char* editor;
    };
    // KVM rows: 1 last step, 2 + 2s set point, 3 + 2s time, 18 cycles, 19 link.
    const Case cases[] = {{4, 2, "SPEdit"},    {1, 3, "MaxStep"}, {5, 1, "TimeHour"},
                          {19, 8, "StepLink"}, {18, 4, "SPEdit"}, {17, 5, "TimeHour"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor);
        click(c.row, c.column);
        ASSERT_EQ(rig.window.Editor().Row(), c.row);
        QWidget* focused = rig.window.focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->objectName(), QString(c.editor));
        EXPECT_TRUE(focused->isVisible());
    }
    // Typed at once after the click, a set point replaces the one shown in the cell clicked.
    click(6, 2);
    QTest::keyClicks(rig.window.focusWidget(), "45.6");
    QTest::keyClick(rig.window.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(rig.Cell(6, 2), QString("45.6"));
}

// The refused file's box offers OK and Cancel; a file that cannot be read is acknowledged.
TEST(RampSoakWindow, ARefusedFileIsAnsweredWithOkOrCancel) {
    WindowRig rig(true);
    testing::Scratch dir;
    std::vector<std::uint8_t> longer = testing::LayOut({});
    longer.push_back(0);
    testing::WriteBytes(dir.File("long.r$s"), longer);
    struct Case {
        std::string path;
        const char *text, *caption;
        QStringList buttons;
    };
    const Case cases[] = {
        {dir.File("long.r$s"), "资料内容或档案长度错误 !", "资料错误", {"确定", "取消"}},
        {dir.File("missing.r$s"),
         "无法执行下列动作: 开启档案, 读取或搜寻资料",
         "档案错误",
         {"确定"}}};
    const ProgramSet before = rig.window.Set();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        korvex::testing::MessageBoxWatch watch;
        rig.open.Path = c.path;
        rig.Click("ReadFBt");
        ASSERT_EQ(watch.Boxes.size(), 1u);
        EXPECT_EQ(watch.Boxes[0].Text, QString(c.text));
        EXPECT_EQ(watch.Boxes[0].Caption, QString(c.caption));
        EXPECT_EQ(watch.Boxes[0].Buttons, c.buttons);
        EXPECT_EQ(rig.window.Set(), before);
    }
}

// In English the window, its grid and its lists are English: the programs' and steps' titles
// and the KV7's last link are whole texts of their own.
TEST(RampSoakWindow, InEnglishItsTitlesButtonsAndGridAreEnglish) {
    korvex::testing::EnglishInstalled english;
    WindowRig rig;
    ASSERT_TRUE(rig.Watch(0, 1));
    rig.Click("ReadSBt");
    ASSERT_TRUE(
        rig.Run([&] { return rig.window.Transfer().HasSet() && !rig.window.Transfer().Busy(); }));
    QApplication::processEvents();
    rig.window.FormShow();
    rig.Click("EditPBt");
    EXPECT_EQ(rig.window.windowTitle(), "Ramp/Soak Programs");
    EXPECT_EQ(rig.Cell(0, 1), "Program 0");
    EXPECT_EQ(rig.window.findChild<QComboBox*>("ProgStartStep")->itemText(2), "Step 2");
    auto* links = rig.window.findChild<QComboBox*>("StepLink");
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(links->itemText(links->count() - 1), "End and stop");
    EXPECT_EQ(korvex::testing::ChineseLeft(rig.window), std::vector<std::string>{});
    rig.save.Path = "/nonexistent/folder/a.r$s";
    rig.Click("SaveFBt");
    ASSERT_FALSE(rig.boxes.Said.empty());
    EXPECT_EQ(rig.boxes.Said.back().rfind("The file could not be saved: ", 0), 0u)
        << rig.boxes.Said.back();
}

}  // namespace
}  // namespace korvex::programs
