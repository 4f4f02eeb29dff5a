// The adapter goes away during a recording and comes back: the cycle goes on with the
// no-value mark, nothing counts toward a drop, and the same device is opened again.
#include <gtest/gtest.h>

#include "recorder/recorder_texts.h"
#include "recorder_rig.h"

namespace korvex::recorder {
namespace {

using testing::ReadBytes;
using testing::RecorderRig;
using testing::TempFolder;

// A slot's value takes two bytes, the high one first: bytes 1 and 44 give 300. The result is not
// sign-extended.
int Word(const RecordBytes& r, int slot) {
    return r[static_cast<std::size_t>(2 * slot)] << 8 | r[static_cast<std::size_t>(2 * slot + 1)];
}

TEST(RecorderUnplug, TheCycleGoesOnWithTheMarkAndResumesWhenTheDeviceIsBack) {
    TempFolder dir;
    RecorderRig rig;
    rig.Add(1);
    rig.Add(2);
    rig.Addresses({1, 2});
    std::vector<int> chartValues;
    // Keeps the first slot's chart values only, one for each cycle.
    rig.engine.StoreTrendValue = [&](int slot, int value) {
        if (slot == 0) chartValues.push_back(value);
    };
    ASSERT_TRUE(rig.engine.ArmSaving(dir.File("u.rec")));
    rig.engine.StartBtClick();
    // The number is the total of cycles since the start, not how many more to run: 2, then 7, then
    // 9.
    ASSERT_TRUE(rig.RunCycles(2));

    // Gone between two cycles, for five ticks (more than three failures' worth).
    rig.port.FailOpenWith(link::PortErrorKind::NoSuchDevice);
    // The open failure is set first, so an attempt to reopen after the disconnect finds no device.
    rig.port.Disconnect();
    EXPECT_TRUE(rig.engine.DeviceGone());
    EXPECT_NE(rig.engine.View().ErrMess.find("设备已断线"), std::string::npos);
    // The recorder keeps the port while the device is away, so that it can go on by itself.
    EXPECT_EQ(rig.state.PortOwner, link::owner::Recorder);
    ASSERT_TRUE(rig.RunCycles(7));
    for (std::size_t n = 2; n < 7; ++n) {
        EXPECT_TRUE(rig.Cycles[n].DeviceGone);
        EXPECT_EQ(Word(rig.Cycles[n].Record, 0), kNoValueWord);
        EXPECT_EQ(Word(rig.Cycles[n].Record, 1), kNoValueWord);
    }
    EXPECT_EQ(rig.engine.Slot(0).ErrorCount, 0);
    EXPECT_EQ(rig.engine.Slot(0).Address, 1) << "not dropped";
    EXPECT_EQ(rig.engine.View().ComAddrColour[0], SpinColour::White);

    // Only the device comes back; no button is clicked, so the engine has to reopen it on its own.
    rig.port.FailOpenWith(link::PortErrorKind::None);
    ASSERT_TRUE(rig.RunCycles(9));
    EXPECT_FALSE(rig.engine.DeviceGone());
    EXPECT_NE(rig.engine.View().ErrMess.find(" 已重新连接, 纪录继续"), std::string::npos);
    for (std::size_t n = 7; n < 9; ++n) {
        EXPECT_FALSE(rig.Cycles[n].DeviceGone);
        EXPECT_NE(Word(rig.Cycles[n].Record, 0), kNoValueWord);
    }
    // Lost cycles reach the chart as well. Index 2 is the first of them, and index 8 is the last
    // cycle after the return.
    EXPECT_EQ(chartValues.size(), 9u);
    EXPECT_EQ(chartValues[2], kNoValue);
    EXPECT_NE(chartValues[8], kNoValue);

    rig.engine.StartBtClick();
    const auto bytes = ReadBytes(dir.File("u.rec"));
    // A header of 12 bytes and nine records of 25 make 237 bytes.
    ASSERT_EQ(bytes.size(), 12u + 9 * 25) << "one record per cycle";
    for (std::size_t n = 0; n < 9; ++n) {
        EXPECT_EQ(bytes[12 + 25 * n + 24], kEndMark);
        // Byte 22 of a record goes up by one each second: record 8 starts at 212 and holds 8 at
        // byte 234.
        EXPECT_EQ(bytes[12 + 25 * n + 22], n) << "one record per second, gone or not";
    }
}

TEST(RecorderUnplug, ADeviceLostMidCycleEndsThatCycleWithTheMarkForTheStationsNotRead) {
    RecorderRig rig(true);
    rig.Add(1).SetProcessValue(30.0);
    rig.Add(2);
    rig.Addresses({1, 2});
    rig.engine.StartBtClick();
    // Station 1 has answered; station 2's request waits for the RTU gap.
    rig.clock.RunUntil([&] { return rig.engine.CurrentSlot() == 1; }, 100);
    ASSERT_EQ(rig.engine.CurrentSlot(), 1);
    rig.port.FailOpenWith(link::PortErrorKind::NoSuchDevice);
    rig.port.Disconnect();
    // The clock has not moved since the disconnect, so the cycle is closed by the loss itself and
    // not by a time-out.
    ASSERT_EQ(rig.Cycles.size(), 1u);
    // Values are stored in tenths, so 30.0 is 300. What was read before the loss is kept.
    EXPECT_EQ(Word(rig.Cycles[0].Record, 0), 300);
    EXPECT_EQ(Word(rig.Cycles[0].Record, 1), kNoValueWord);
    const std::size_t writes = rig.port.Writes.size();
    // Long enough for the waiting request to have gone out if it were still pending.
    rig.clock.AdvanceBy(100);
    EXPECT_EQ(rig.port.Writes.size(), writes) << "nothing sent to a device that is gone";
}

}  // namespace
}  // namespace korvex::recorder
