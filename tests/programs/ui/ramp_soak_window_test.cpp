// The program window offscreen against a simulated KV7: click, type, read what it shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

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
    WindowRig() {
        Add(sim::Family::KV7, 1);
        window.show();
    }
    void Click(const char* name) { window.findChild<QPushButton*>(name)->click(); }
    QString Cell(int row, int column) {
        return window.findChild<QTableWidget*>("ProgTable")->item(row, column)->text();
    }
    Boxes boxes;
    Dialog open, save;
    TRampSoak window{engine, state, panel, boxes, &open, &save};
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
