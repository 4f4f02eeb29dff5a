// Replay of real record files on the chart: play, pause, stop and the end, seeks by slider and
// typed number with their delays (moved by the test's clock), window reloads and "Err".
#include <gtest/gtest.h>

#include <filesystem>

#include "../recorder_rig.h"
#include "chart/canvas.h"
#include "recorder/ui/recording_chart.h"
#include "recorder/ui/replay_controller.h"

namespace korvex::recorder {
namespace {

using testing::RecorderRig;
using testing::TempFolder;

// Records whose slot 0 value is `value(n)` (slot 1 at address 2 holds n % 100).
void WriteFile(const std::string& path, int count, const std::function<int(int)>& value,
               bool slot0InUse = true) {
    RecordWriter writer;
    RecordHeader header;
    header.Addresses[0] = slot0InUse ? 1 : 0;
    header.Addresses[1] = 2;
    // An ASSERT in a helper leaves only the helper, not the test that called it; the tests then
    // stop at their own check of Enter.
    ASSERT_TRUE(writer.Create(path, header)) << writer.LastError();
    for (int n = 0; n < count; ++n) {
        RecordBytes r{};
        const int v = value(n);
        // A missing value is stored as its own marker word. Other values are kept as 16 bits, so
        // negative ones survive as two's complement.
        const std::uint16_t word = v == kNoValue ? kNoValueWord : static_cast<std::uint16_t>(v);
        // Each slot takes two bytes, high byte first: slot 0 has bytes 0 and 1, slot 1 has 2 and
        // 3. Byte 2 can stay 0 because n % 100 fits in one byte. The hour, minute and second
        // follow the ten slots from byte 20.
        r[0] = static_cast<std::uint8_t>(word >> 8);
        r[1] = static_cast<std::uint8_t>(word & 0xFF);
        r[3] = static_cast<std::uint8_t>(n % 100);
        r[20] = 10;
        r[21] = static_cast<std::uint8_t>(n / 60 % 60);
        r[22] = static_cast<std::uint8_t>(n % 60);
        r[24] = kEndMark;
        ASSERT_TRUE(writer.Append(r)) << writer.LastError();
    }
    // Closed before the test opens the same file for replay.
    writer.Close();
}

struct ReplayFixture : ::testing::Test {
    ReplayFixture() { chart.SetCanvas(&log); }
    // By default a record's value is its own number, so the displayed value tells which record was
    // drawn last: record 899 shows 89.9.
    std::string File(
        int count, const std::function<int(int)>& value = [](int n) { return n; }) {
        const std::string path = folder.File("replay.rec");
        WriteFile(path, count, value);
        return path;
    }
    // Each frame of the chart begins with one fill, so the number of fills is the number of full
    // redraws.
    int Frames() const { return static_cast<int>(log.All<chart::FillOp>().size()); }

    RecorderRig rig;
    // The chart reads the engine's own slots, which the replay also changes; that is how a
    // header's addresses and a failed slot reach the drawing.
    RecordingChart chart{[this](int slot) -> RecorderSlot& { return rig.engine.Slot(slot); }};
    ReplayController replay{rig.engine, chart, rig.clock};
    chart::DrawingLog log;
    TempFolder folder;
};

TEST_F(ReplayFixture, PlayStepsOneRecordEvery20MsAndTheEndResetsTheControls) {
    ASSERT_TRUE(replay.Enter(File(30)));
    EXPECT_TRUE(replay.View().Active);
    EXPECT_EQ(replay.View().TrackBarMax, 30);
    // Entering a replay puts the file's addresses into the engine's view.
    EXPECT_EQ(rig.engine.View().ComAddr[1], 2);
    replay.PlayBtClick();
    EXPECT_FALSE(replay.View().TrackBarEnabled);
    EXPECT_TRUE(replay.View().PauseBtEnabled);
    // 200 ms at 20 ms a step plays records 0 to 9. Position is the next record to play, 10, while
    // the last one drawn is 9, so slot 1 shows 0.9.
    rig.clock.AdvanceBy(200);
    EXPECT_EQ(replay.Position(), 10);
    EXPECT_EQ(replay.View().LoopCnt, " 0000010");
    EXPECT_EQ(chart.PV[1], "0.9");
    replay.PauseBtClick();
    rig.clock.AdvanceBy(1000);
    EXPECT_EQ(replay.Position(), 10) << "paused";
    // A pause keeps the replay running in this sense, so the next Play goes on from record 10 and
    // not from the start.
    EXPECT_TRUE(replay.ReplayRunning());
    replay.PlayBtClick();
    // Exactly the 20 records left, 10 to 29; the step that draws the last one also ends the
    // replay.
    rig.clock.AdvanceBy(400);
    EXPECT_EQ(replay.Position(), 0) << "the end sets the counter back";
    EXPECT_FALSE(replay.ReplayRunning());
    EXPECT_EQ(replay.Mode(), ReplayMode::Stop);
    EXPECT_TRUE(replay.View().PlayBtEnabled);
    EXPECT_FALSE(replay.View().PauseBtEnabled);
    EXPECT_FALSE(replay.View().StopBtEnabled);
    EXPECT_FALSE(replay.Timer1().Enabled());
    EXPECT_EQ(chart.PV[0], "2.9") << "the last record was drawn";
}

TEST_F(ReplayFixture, AMarkReplaysAsErrAndTheSlotsLineStops) {
    ASSERT_TRUE(replay.Enter(File(12, [](int n) { return n < 5 ? 100 : kNoValue; })));
    replay.PlayBtClick();
    // Plays records 0 to 7, the first mark being record 5. The slot's address goes to 0 while it
    // has no value, and FailedAt keeps the record where that began.
    rig.clock.AdvanceBy(20 * 8);
    EXPECT_EQ(chart.PV[0], "Err");
    EXPECT_EQ(rig.engine.Slot(0).Address, 0);
    EXPECT_EQ(rig.engine.Slot(0).FailedAt, 5);
    const Rgb c = kSlotColours[0];
    const auto lines = log.Lines({{c.R, c.G, c.B}, 2, false});
    EXPECT_EQ(lines.size(), 4u) << "columns 1 .. 4";
    // Records 8 to 11 finish the file, and the end gives the slot its address back.
    rig.clock.AdvanceBy(20 * 4);
    EXPECT_EQ(rig.engine.Slot(0).FailedAt, -1) << "the end of the replay";
    EXPECT_EQ(rig.engine.Slot(0).Address, 1);
}

TEST_F(ReplayFixture, ASlotWaitingForValuesAfterItsMarksIsForgottenByTheNextFile) {
    ASSERT_TRUE(replay.Enter(File(12, [](int n) { return n < 5 ? 100 : kNoValue; })));
    replay.PlayBtClick();
    rig.clock.AdvanceBy(20 * 8);
    ASSERT_EQ(chart.PV[0], "Err");
    // Left in the middle of the marks, with slot 0 still waiting for a value to bring it back.
    replay.Leave();
    // The next file does not use slot 1: its zeros are no values that bring the line back.
    const std::string other = folder.File("other.rec");
    WriteFile(
        other, 12, [](int) { return 0; }, false);
    ASSERT_TRUE(replay.Enter(other));
    replay.PlayBtClick();
    rig.clock.AdvanceBy(20 * 8);
    EXPECT_EQ(rig.engine.Slot(0).Address, 0);
    const Rgb c = kSlotColours[0];
    // The log was not cleared, so the four segments of the first file are still in it; a fifth
    // would mean that the second file's zeros had revived the slot.
    EXPECT_TRUE(log.Lines({{c.R, c.G, c.B}, 2, false}).size() == 4u) << "only the first file's";
}

TEST_F(ReplayFixture, ANumberAboveTheTotalSetsThePositionToZero) {
    ASSERT_TRUE(replay.Enter(File(4000)));
    // With false the typed number only waits as a pending seek; with true it is carried out at
    // once and nothing stays pending.
    replay.LoopCntKeyUp(false, "5000");
    EXPECT_TRUE(replay.SeekPending());
    replay.LoopCntKeyUp(true, "5000");
    EXPECT_FALSE(replay.SeekPending());
    EXPECT_EQ(replay.Position(), 0);
    EXPECT_EQ(replay.View().LoopCnt, " 0000000");
    EXPECT_EQ(replay.View().TrackBarPosition, 0);
    EXPECT_EQ(Frames(), 1) << "the cleared chart only";
    // A typed number within the file draws up to it.
    replay.LoopCntKeyUp(true, "3999");
    // A seek to 3999 draws the records before it, so the last value is that of record 3998.
    EXPECT_EQ(replay.Position(), 3999);
    EXPECT_EQ(chart.PV[0], "399.8");
}

TEST_F(ReplayFixture, SliderMovesWithinASecondSeekOnceASecondAfterTheLast) {
    ASSERT_TRUE(replay.Enter(File(2000)));
    const int framesBefore = Frames();
    replay.TrackBarChange(100);
    rig.clock.AdvanceBy(400);
    replay.TrackBarChange(300);
    rig.clock.AdvanceBy(400);
    // Each move starts the wait of one second again: this one comes 800 ms after the first, so the
    // seek is due at 1800 ms and goes to 900 only. The counter's text follows the slider without
    // waiting.
    replay.TrackBarChange(900);
    EXPECT_EQ(replay.View().LoopCnt, " 0000900");
    // 999 ms and then 1 ms pin the delay to the exact millisecond.
    rig.clock.AdvanceBy(999);
    EXPECT_EQ(replay.Position(), 0);
    EXPECT_EQ(Frames(), framesBefore);
    rig.clock.AdvanceBy(1);
    EXPECT_EQ(replay.Position(), 900);
    EXPECT_EQ(Frames(), framesBefore + 1);
    rig.clock.AdvanceBy(5000);
    EXPECT_EQ(Frames(), framesBefore + 1) << "one seek";
    EXPECT_FALSE(replay.Timer1().Enabled());
    // The chart holds the C samples before 900 (180 .. 899).
    EXPECT_EQ(chart.Newest(), 899);
    // Values equal record numbers, so the minimum shows the oldest record held: 900 - 720 = 180.
    EXPECT_EQ(chart.Minimum(0), 900 - chart.Geometry().C);
}

TEST_F(ReplayFixture, PlayWhileASeekIsPendingSeeksFirstAndGoesOnPlaying) {
    ASSERT_TRUE(replay.Enter(File(500)));
    replay.LoopCntKeyUp(false, "200");
    replay.PlayBtClick();
    EXPECT_FALSE(replay.SeekPending());
    EXPECT_EQ(replay.Position(), 200);
    // 2020 ms are 101 steps, from 200 to 301. A seek still waiting during that time would pull the
    // position back to 200.
    rig.clock.AdvanceBy(2000 + 20);
    EXPECT_EQ(replay.Mode(), ReplayMode::Play);
    EXPECT_EQ(replay.Position(), 200 + 101);
}

TEST_F(ReplayFixture, PlayingPastTheFirstWindowLoadsTheNextAndAShrunkFileEndsTheReplay) {
    const std::string path = File(5000);
    ASSERT_TRUE(replay.Enter(path));
    replay.LoopCntKeyUp(true, "4090");
    EXPECT_EQ(replay.Reader().WindowFirst(), 0) << "records 0 .. 4095 hold the seek";
    replay.PlayBtClick();
    // Plays records 4090 to 4099 and crosses the edge of the window at 4096. The next window ends
    // with the file at 5000 instead of running its full 4096 records.
    rig.clock.AdvanceBy(20 * 10);
    EXPECT_EQ(replay.Position(), 4100);
    EXPECT_EQ(replay.Reader().WindowFirst(), 4096);
    EXPECT_EQ(replay.Reader().WindowEnd(), 5000);
    EXPECT_EQ(chart.PV[0], "409.9");

    replay.PauseBtClick();
    std::string failure;
    // Set only now, so a message in failure can come only from the steps below.
    replay.FileFailed = [&](const std::string& m) { failure = m; };
    // The file shrinks from 5000 to 4050 records while the reader holds the window from 4096. The
    // seek to 100 needs the first window again, and the reload fails although records 0 to 99 are
    // still there.
    std::filesystem::resize_file(path, kHeaderSize + kRecordSize * 4050);
    replay.LoopCntKeyUp(true, "100");  // records 0 .. 99 are read again
    EXPECT_FALSE(failure.empty());
    EXPECT_EQ(replay.Mode(), ReplayMode::Stop);
    EXPECT_FALSE(replay.Timer1().Enabled());
    EXPECT_EQ(replay.Position(), 0);
    EXPECT_TRUE(replay.View().PlayBtEnabled);
}

TEST_F(ReplayFixture, AFileThatCannotBeOpenedLeavesReplayWithTheFileErrorMessage) {
    const std::string path = folder.File("short.rec");
    // Eleven zero bytes are no record file, so Enter refuses it and replay does not become active.
    testing::WriteBytes(path, std::vector<std::uint8_t>(11, 0));
    EXPECT_FALSE(replay.Enter(path));
    EXPECT_FALSE(replay.View().Active);
    // Only the opening sentence is looked for, in Chinese, so the rest of the message is left
    // open.
    EXPECT_NE(replay.LastError().find("无法执行下列动作"), std::string::npos) << replay.LastError();
}

}  // namespace
}  // namespace korvex::recorder
