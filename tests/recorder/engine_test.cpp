// The sampling engine against simulated controllers: the request cycle, the reply checks with
// their statuses and texts, dropping a station, the cycle end, start and stop.
#include <gtest/gtest.h>

#include <algorithm>

#include "link/catalogue.h"
#include "link/rtu_gap.h"
#include "recorder/recorder_texts.h"
#include "recorder_rig.h"

namespace korvex::recorder {
namespace {

using testing::RecorderRig;
using testing::TempFolder;

// Joins the big-endian pair of a slot into 0..65535 without a sign, so the result compares
// directly with kNoValueWord. For a negative value the caller casts to int16_t: the bytes 0xFF
// 0xF1 give 65521 here and -15 after the cast.
int Word(const RecordBytes& r, int slot) {
    return r[static_cast<std::size_t>(2 * slot)] << 8 | r[static_cast<std::size_t>(2 * slot + 1)];
}

TEST(RecordingEngine, OnlySlotFiveAsksItsStationEveryCycleAndLeavesTheOtherPairsZero) {
    RecorderRig rig;
    sim::Controller& c = rig.Add(3);
    c.SetProcessValue(25.3);
    // The position in the list is the slot and the number is the station, so station 3 sits in
    // slot index 4 and the address 0 leaves a slot unused.
    rig.Addresses({0, 0, 0, 0, 3});
    rig.engine.StartBtClick();
    ASSERT_TRUE(rig.RunCycles(3));
    EXPECT_EQ(rig.RequestStations(), (std::vector<int>{3, 3, 3}));
    // The process moves on after the first sample; the other nine pairs stay 0.
    EXPECT_EQ(Word(rig.Cycles[0].Record, 4), 253);
    for (const CycleReport& r : rig.Cycles) {
        // Both sides are truth values: a pair must be nonzero at index 4 and zero at the other
        // indexes, whatever the process value has drifted to.
        for (int slot = 0; slot < kSlotCount; ++slot)
            EXPECT_EQ(Word(r.Record, slot) != 0, slot == 4) << "slot " << slot;
        // Bytes 0 to 19 hold the ten words and 20 to 23 the time, which leaves byte 24, the last
        // one, for the end mark.
        EXPECT_EQ(r.Record[24], kEndMark);
    }
    // The view shows the newest cycle, so it is compared with the third record and not with the
    // 25.3 set at the beginning.
    EXPECT_EQ(rig.engine.View().PV[4], RecordValueText(Word(rig.Cycles[2].Record, 4)));
    EXPECT_EQ(rig.engine.View().LoopCnt, " 0000003");
}

TEST(RecordingEngine, SampleTimeZeroShowsHalfASecondAndTicksEvery500Ms) {
    RecorderRig rig;
    rig.Add(1);
    rig.engine.SampleTimeChange(0);
    EXPECT_TRUE(rig.engine.View().SampleEditVisible);
    rig.engine.StartBtClick();
    EXPECT_EQ(rig.engine.TimerIntervalMs(), 500);
    ASSERT_TRUE(rig.RunCycles(3));
    // With one station that answers at once, each cycle is a single request, so the send times
    // below are the tick times themselves.
    ASSERT_EQ(rig.port.Writes.size(), 3u);
    EXPECT_EQ(rig.port.Writes[1].AtMs, 500);
    EXPECT_EQ(rig.port.Writes[2].AtMs, 1000);
    rig.engine.SampleTimeChange(1);
    EXPECT_FALSE(rig.engine.View().SampleEditVisible);
}

TEST(RecordingEngine, AStationThatTimesOutIsAskedAgainNextPeriodAndItsRecordFollowsTheAnswer) {
    RecorderRig rig;
    sim::Controller& c = rig.Add(1);
    // Count = 1 uses the fault up on the first request, and the second one gets a normal reply.
    rig.line.Faults(c)->Rule(sim::FaultKind::NoReply).Count = 1;
    rig.engine.StartBtClick();
    // Stops one millisecond before the tick at 1000 ms, while the failure is still the latest
    // event and the station has not been asked again.
    rig.clock.AdvanceBy(999);
    EXPECT_EQ(rig.engine.Status(), status::TimeOut);
    EXPECT_EQ(rig.engine.View().ErrMess, "监控机台  1接收资料愈时");
    EXPECT_TRUE(rig.Cycles.empty());
    ASSERT_TRUE(rig.RunCycles(1));
    ASSERT_EQ(rig.port.Writes.size(), 2u);
    EXPECT_EQ(rig.port.Writes[1].AtMs, 1000);
    EXPECT_EQ(rig.Cycles[0].Record[22], 1) << "time stamp of the answer, 08:00:01";
    // The good reply does not take the failure off the count; the drop after three failures rests
    // on this.
    EXPECT_EQ(rig.engine.Slot(0).ErrorCount, 1);
}

// Station 1 fails every other tick (good replies in between); station 2 always answers.
TEST(RecordingEngine, ThreeFailuresInARunDropAStationAndItsPairIsTheMarkFromThenOn) {
    RecorderRig rig;
    sim::Controller& failing = rig.Add(1);
    rig.Add(2);
    auto refuseNext = [&] { rig.line.Faults(failing)->Rule(sim::FaultKind::Exception).Count = 1; };
    refuseNext();
    // Assigning the callback replaces the one set before, so the cycle has to be stored here for
    // the checks on rig.Cycles. Each finished cycle then arms one more refusal, which gives the
    // sequence fail, answer, fail, answer, fail: two records with values, then the drop.
    rig.engine.CycleCompleted = [&](const CycleReport& r) {
        rig.Cycles.push_back(r);
        refuseNext();
    };
    rig.Addresses({1, 2});
    rig.engine.StartBtClick();
    ASSERT_TRUE(rig.RunCycles(4));
    EXPECT_EQ(rig.engine.View().ComAddrColour[0], SpinColour::Red);
    // A dropped slot gets the address 0 like an unused one, but its pair carries the mark instead
    // of 0, so a reader of the record can tell the two apart.
    EXPECT_EQ(rig.engine.Slot(0).Address, 0);
    // Matches the zero-based number of the first record with the mark: records 0 and 1 hold values
    // of station 1, records 2 and 3 do not.
    EXPECT_EQ(rig.engine.Slot(0).FailedAt, 2);
    EXPECT_TRUE(rig.engine.Running());
    for (std::size_t n = 0; n < 4; ++n) {
        EXPECT_EQ(Word(rig.Cycles[n].Record, 0) == kNoValueWord, n >= 2) << "record " << n;
        EXPECT_NE(Word(rig.Cycles[n].Record, 1), kNoValueWord);
    }
    // After the drop only station 2 is asked.
    const auto stations = rig.RequestStations();
    // A slot still asking station 1 would put a 1 between the requests of the last two cycles.
    EXPECT_EQ(std::vector<int>(stations.end() - 2, stations.end()), (std::vector<int>{2, 2}));
}

TEST(RecordingEngine, TheLastStationDroppedEndsTheRecordingAfterWritingItsCycle) {
    RecorderRig rig;
    sim::Controller& c = rig.Add(1);
    // Three silent requests are exactly enough for the drop, so this station never delivers a
    // value.
    rig.line.Faults(c)->Rule(sim::FaultKind::NoReply).Count = 3;
    int stopped = 0;
    rig.engine.Stopped = [&] { ++stopped; };
    rig.engine.StartBtClick();
    // Long enough for the three one-second periods and for further ticks, which would show up as a
    // second cycle or a second Stopped call if the timer were left running.
    rig.clock.AdvanceBy(5000);
    ASSERT_EQ(rig.Cycles.size(), 1u);
    EXPECT_EQ(Word(rig.Cycles[0].Record, 0), kNoValueWord);
    EXPECT_FALSE(rig.engine.Running());
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(rig.state.PortOwner, link::owner::None);
    EXPECT_FALSE(rig.port.IsOpen());
    EXPECT_EQ(rig.engine.View().StartBtCaption, "开始");
    EXPECT_EQ(rig.engine.View().ComAddrColour[0], SpinColour::Red);
}

// One row of the table. Each row sets exactly one of Fault, which spoils a reply, and PvError,
// which makes the controller report an error in place of its process value.
struct FailureCase {
    const char* Name;
    bool Rtu;
    std::optional<sim::FaultKind> Fault;
    std::optional<std::uint8_t> PvError;
    int Status;
    std::string_view Text;
};

// Carries the parameter and nothing else: the rig is built in the test body because its
// constructor needs the row's Rtu flag.
class FailedReply : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailedReply, IsCountedAndNamedInErrMess) {
    const FailureCase& k = GetParam();
    RecorderRig rig(k.Rtu);
    sim::Controller& c = rig.Add(1);
    if (k.Fault) rig.line.Faults(c)->Rule(*k.Fault).Count = 1;
    if (k.PvError) c.SetPvError(*k.PvError);
    rig.engine.StartBtClick();
    // PvError has no count and stays set, so it is this stop before the second tick that keeps
    // ErrorCount at 1 in those rows.
    rig.clock.AdvanceBy(999);
    EXPECT_EQ(rig.engine.Status(), k.Status);
    // The single digit of the station number has two blanks in front of it, and the text of the
    // status follows without a separator.
    EXPECT_EQ(rig.engine.View().ErrMess, "监控机台  1" + std::string(k.Text));
    EXPECT_EQ(rig.engine.Slot(0).ErrorCount, 1);
    EXPECT_TRUE(rig.Cycles.empty()) << "a failed reply is not a value";
}

// A wrong station has its own status, 30, apart from the check error 32. A truncated RTU reply
// also ends as 32, because its last two bytes are no longer the CRC, while silence gives 15. The
// lambda turns Name into the test name, so a new row needs a unique Name of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Replies, FailedReply,
    ::testing::Values(
        FailureCase{"AsciiException2", false, sim::FaultKind::Exception, {}, 2, "非法功能地址 !!!"},
        FailureCase{"RtuException2", true, sim::FaultKind::Exception, {}, 2, "非法功能地址 !!!"},
        FailureCase{"AsciiPv8003", false, {}, 3, 33, "输入量测位稳定或机台损坏"},
        FailureCase{"RtuPv8003", true, {}, 3, 33, "输入量测位稳定或机台损坏"},
        FailureCase{
            "RtuOtherStation", true, sim::FaultKind::WrongStation, {}, 30, "接收资料不正确"},
        FailureCase{
            "AsciiOtherStation", false, sim::FaultKind::WrongStation, {}, 30, "接收资料不正确"},
        FailureCase{
            "RtuBadCrc", true, sim::FaultKind::CorruptCheck, {}, 32, "接收资料中检查码错误 !!!"},
        FailureCase{
            "AsciiBadLrc", false, sim::FaultKind::CorruptCheck, {}, 32, "接收资料中检查码错误 !!!"},
        FailureCase{
            "RtuTruncated", true, sim::FaultKind::Truncate, {}, 32, "接收资料中检查码错误 !!!"},
        FailureCase{"RtuSilence", true, sim::FaultKind::NoReply, {}, 15, "接收资料愈时"}),
    [](const auto& info) { return std::string(info.param.Name); });

// 200 is 0xC8, with the top bit set; code that held the address in a signed byte would see -56 and
// take the reply for another station's.
TEST(RecordingEngine, AStationAt200IsAcceptedInAscii) {
    RecorderRig rig;
    rig.Add(200).SetProcessValue(-1.5);
    rig.Addresses({200});
    rig.engine.StartBtClick();
    ASSERT_TRUE(rig.RunCycles(1));
    EXPECT_EQ(rig.engine.Status(), status::Good);
    // -1.5 is stored in tenths as 0xFFF1, which Word returns as 65521, hence the cast.
    EXPECT_EQ(static_cast<std::int16_t>(Word(rig.Cycles[0].Record, 0)), -15);
    EXPECT_EQ(rig.engine.View().PV[0], "-1.5");
}

TEST(RecordingEngine, EveryAddressZeroStaysIdleWithoutOpeningThePort) {
    RecorderRig rig;
    rig.Addresses({});
    rig.engine.StartBtClick();
    EXPECT_FALSE(rig.engine.Running());
    // Counts the opens, since a port opened and closed again would also look closed at this point.
    EXPECT_EQ(rig.port.OpenCount, 0);
    EXPECT_EQ(rig.state.PortOwner, link::owner::None);
    EXPECT_FALSE(rig.engine.TimerActive());
    EXPECT_EQ(rig.engine.View().StartBtCaption, "开始");
}

TEST(RecordingEngine, RtuRequestsToTheNextStationLeaveMoreThan20MsAfterTheReply) {
    RecorderRig rig(true);
    rig.Add(1);
    rig.Add(2);
    rig.Addresses({1, 2});
    rig.engine.StartBtClick();
    ASSERT_TRUE(rig.RunCycles(1));
    // Both stations answer on the first request, so one cycle is two writes, and the wait for the
    // next tick keeps a third from being sent.
    ASSERT_EQ(rig.port.Writes.size(), 2u);
    EXPECT_GT(rig.port.Writes[1].AtMs - rig.port.Writes[0].AtMs, 20);
}

// Four replies of 105 ms each and three gaps put the fourth reply 17 ms before the tick at
// 500 ms: the tick must not send the fifth station's request inside the gap.
TEST(RecordingEngine, ATickInsideTheRtuGapWaitsForIt) {
    RecorderRig rig(true);
    rig.engine.SampleTimeChange(0);
    for (int a = 1; a <= 5; ++a) rig.line.SetTurnaround(rig.Add(static_cast<std::uint8_t>(a)), 105);
    rig.Addresses({1, 2, 3, 4, 5});
    rig.engine.StartBtClick();
    ASSERT_TRUE(rig.RunCycles(2));
    const auto& w = rig.port.Writes;
    ASSERT_GE(w.size(), 5u);
    // Each request follows the previous one by 105 ms of turnaround and a gap of 21 ms, so the
    // fourth leaves at 3 * 126 = 378 ms and is answered at 483 ms. The fifth may then leave at 504
    // ms at the earliest, 4 ms after the tick.
    EXPECT_EQ(w[3].AtMs + 105, 483) << "the fourth reply comes just before the tick";
    for (std::size_t k = 1; k < w.size(); ++k) {
        // An RTU frame begins with the station address. Station 1 heads a cycle and is sent on the
        // tick, so its distance from the last reply is not the gap.
        if (w[k].Bytes[0] == 1) continue;  // a new cycle
        EXPECT_GT(w[k].AtMs - (w[k - 1].AtMs + 105), 20) << "request " << k;
    }
}

TEST(RecordingEngine, TheChosenRtuGapHoldsButNeverBelowThreeAndAHalfCharacters) {
    for (const int chosenMs : {6, 0, 35}) {
        RecorderRig rig(true);
        rig.state.RtuGapMs = chosenMs;
        for (int a = 1; a <= 3; ++a)
            rig.line.SetTurnaround(rig.Add(static_cast<std::uint8_t>(a)), 30);
        rig.Addresses({1, 2, 3});
        rig.engine.StartBtClick();
        ASSERT_TRUE(rig.RunCycles(2));
        // The larger of the two wins: a choice of 0 shows the lower limit at work, and a choice
        // above the limit is kept as it is.
        const int expected = std::max(chosenMs, link::RtuFrameGapMs(rig.port.Settings()));
        // With a limit of 0 the row for 0 would pass without any waiting at all.
        ASSERT_GT(expected, 0);
        const auto& w = rig.port.Writes;
        ASSERT_GE(w.size(), 6u);
        for (std::size_t k = 1; k < w.size(); ++k) {
            if (w[k].Bytes[0] == 1) continue;  // a new cycle
            // Equality on the simulated clock, so waiting too long fails as well as sending too
            // early.
            EXPECT_EQ(w[k].AtMs - (w[k - 1].AtMs + 30), expected) << chosenMs << " ms, " << k;
        }
    }
}

TEST(RecordingEngine, RunningAndIdleViewsFollowStartAndStop) {
    RecorderRig rig;
    rig.Add(1);
    rig.engine.DevicePL0Click(0);  // slot 1 hidden
    rig.engine.StartBtClick();
    // Kept as a reference over the second click: the idle checks further down need View() to hand
    // out the live object and not a copy.
    const RecorderView& v = rig.engine.View();
    EXPECT_EQ(v.StartBtCaption, "停止");
    EXPECT_EQ(v.StartBtHint, "按此停止资料撷取");
    EXPECT_EQ(v.BackGndPColour, PanelColour::Red);
    EXPECT_EQ(v.ComAddrColour[0], SpinColour::Silver);
    // The negated OR fails if even one control is still enabled while recording; the AND after the
    // stop needs all five back.
    EXPECT_FALSE(v.SaveBtEnabled || v.RePlayBtEnabled || v.SampleTimeEnabled || v.ComAddrEnabled ||
                 v.ScaleControlsEnabled);
    EXPECT_EQ(rig.state.PortOwner, link::owner::Recorder);
    rig.engine.StartBtClick();
    EXPECT_EQ(v.StartBtCaption, "开始");
    EXPECT_EQ(v.StartBtHint, "按此资料开始纪录");
    EXPECT_EQ(v.BackGndPColour, PanelColour::Lime);
    EXPECT_TRUE(v.SaveBtEnabled && v.RePlayBtEnabled && v.SampleTimeEnabled && v.ComAddrEnabled &&
                v.ScaleControlsEnabled);
    EXPECT_EQ(rig.state.PortOwner, link::owner::None);
    EXPECT_FALSE(rig.port.IsOpen());
    EXPECT_FALSE(rig.engine.TimerActive());
}

}  // namespace
}  // namespace korvex::recorder
