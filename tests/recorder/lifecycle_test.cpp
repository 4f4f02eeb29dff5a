// Start, stop and the window's other events around a recording: a port that cannot be opened,
// the slot caption panels, entering and leaving replay.
#include <gtest/gtest.h>

#include "recorder_rig.h"

namespace korvex::recorder {
namespace {

using testing::ReadBytes;
using testing::RecorderRig;
using testing::TempFolder;
using testing::WriteBytes;

TEST(RecorderLifecycle, APortThatCannotBeOpenedLeavesTheRecorderIdleAndTheFileAsItWas) {
    TempFolder dir;
    // 62 bytes are a header of 12 and two records of 25; the content does not matter, since the
    // check after the failed start looks at the size.
    WriteBytes(dir.File("old.rec"), std::vector<std::uint8_t>(62, 1));
    RecorderRig rig;
    rig.Add(1);
    // The file exists, so arming asks whether to overwrite it, and the rig agrees unless Answer is
    // set to false.
    ASSERT_TRUE(rig.engine.ArmSaving(dir.File("old.rec")));
    link::PortError shown;
    rig.engine.PortFailed = [&](const link::PortError& e) { shown = e; };
    // Stays in force until it is set back to None, so the first Start meets a busy port and the
    // second one a free port.
    rig.port.FailOpenWith(link::PortErrorKind::Busy);
    rig.engine.StartBtClick();
    EXPECT_FALSE(rig.engine.Running());
    EXPECT_FALSE(rig.engine.Waiting());
    EXPECT_FALSE(rig.engine.TimerActive());
    EXPECT_EQ(rig.state.PortOwner, link::owner::None);
    EXPECT_EQ(shown.Kind, link::PortErrorKind::Busy);
    EXPECT_FALSE(shown.Message.empty());
    EXPECT_EQ(rig.engine.View().ErrMess, shown.Message);
    EXPECT_EQ(rig.engine.View().StartBtCaption, "开始");
    EXPECT_TRUE(rig.engine.View().ComAddrEnabled);
    // Agreeing to overwrite has not touched the file yet: a failed open of the port must come
    // before the file is emptied.
    EXPECT_EQ(ReadBytes(dir.File("old.rec")).size(), 62u);
    // Five seconds would bring several ticks if the failed start had left a timer behind.
    rig.clock.AdvanceBy(5000);
    EXPECT_TRUE(rig.port.Writes.empty());

    // Once the port is free the same Start records.
    rig.port.FailOpenWith(link::PortErrorKind::None);
    rig.engine.StartBtClick();
    ASSERT_TRUE(rig.RunCycles(2));
    EXPECT_EQ(ReadBytes(dir.File("old.rec")).size(), 12u + 2 * 25);
}

TEST(RecorderLifecycle, ACaptionPanelClickFlipsAShownSlotAndIgnoresAnAddressZero) {
    RecorderRig rig;
    rig.Addresses({1, 0, 5});
    // Index 1 is the slot with the address 0, so the click must change neither the flag nor the
    // colour.
    rig.engine.DevicePL0Click(1);
    EXPECT_TRUE(rig.engine.Slot(1).Shown);
    EXPECT_EQ(rig.engine.View().ComAddrColour[1], SpinColour::White);
    rig.engine.DevicePL0Click(2);
    EXPECT_FALSE(rig.engine.Slot(2).Shown);
    EXPECT_EQ(rig.engine.Slot(2).Address, 5) << "the spin box's address taken again";
    EXPECT_EQ(rig.engine.View().ComAddrColour[2], SpinColour::Silver);
    rig.engine.DevicePL0Click(2);
    EXPECT_TRUE(rig.engine.Slot(2).Shown);
    EXPECT_EQ(rig.engine.View().ComAddrColour[2], SpinColour::White);
}

TEST(RecorderLifecycle, EnteringReplayClosesTheFileDisarmsSavingAndFreesThePort) {
    TempFolder dir;
    RecorderRig rig;
    rig.Add(1);
    ASSERT_TRUE(rig.engine.ArmSaving(dir.File("r.rec")));
    rig.engine.StartBtClick();
    ASSERT_TRUE(rig.RunCycles(1));
    // Stop alone leaves saving armed, so it is EnterReplay that has to disarm it and raise the
    // button.
    rig.engine.StartBtClick();
    rig.engine.EnterReplay();
    EXPECT_FALSE(rig.engine.SavingArmed());
    EXPECT_FALSE(rig.engine.View().SaveBtDown);
    EXPECT_EQ(rig.state.PortOwner, link::owner::None);
    EXPECT_EQ(rig.engine.View().PV[0], "");

    RecordHeader header;
    // The 250 lies above 247, the highest station address in Modbus, and has to come out limited.
    header.Addresses = {7, 0, 9, 0, 0, 0, 0, 0, 0, 250};
    header.SampleTime = 0;
    // Hides slot 1 first, so that the check on Shown proves that loading a header makes the slot
    // visible again.
    rig.engine.DevicePL0Click(0);
    rig.engine.ShowRecordHeader(header);
    const RecorderView& v = rig.engine.View();
    EXPECT_EQ(v.ComAddr[0], 7);
    EXPECT_EQ(v.ComAddr[9], 247) << "held within the spin box's range";
    EXPECT_EQ(rig.engine.Slot(2).Address, 9);
    EXPECT_TRUE(rig.engine.Slot(0).Shown);
    EXPECT_EQ(v.ComAddrColour[0], SpinColour::White);
    // The sample time now belongs to the replayed file; its control stays locked until
    // LeaveReplay, while the header's 0 still brings up the half-second display.
    EXPECT_FALSE(v.SampleTimeEnabled);
    EXPECT_TRUE(v.SampleEditVisible);
    rig.engine.LeaveReplay();
    EXPECT_TRUE(rig.engine.View().SampleTimeEnabled);
}

TEST(RecorderLifecycle, ClosingTheWindowStopsARecordingAndClosesPortAndFile) {
    TempFolder dir;
    RecorderRig rig;
    int mainWindowHeard = 0;
    // Has to be in place before Start, so that there is an earlier handler for the engine to put
    // back on closing.
    rig.router.PortLost = [&](const link::PortError&) { ++mainWindowHeard; };
    rig.Add(1);
    ASSERT_TRUE(rig.engine.ArmSaving(dir.File("c.rec")));
    rig.engine.StartBtClick();
    ASSERT_TRUE(rig.RunCycles(2));
    rig.engine.FormClose();
    EXPECT_FALSE(rig.engine.Running());
    EXPECT_FALSE(rig.engine.RecordFileOpen());
    // The main window hears of a lost port again, as before the recording.
    ASSERT_TRUE(rig.router.PortLost);
    // Called by hand in place of a real loss: the count reaches 1 if the handler set above is back
    // in the router.
    rig.router.PortLost(link::PortError{});
    EXPECT_EQ(mainWindowHeard, 1);
    EXPECT_FALSE(rig.port.IsOpen());
    EXPECT_EQ(rig.state.PortOwner, link::owner::None);
    // Taken after the close and compared ten seconds later, so one more request from a surviving
    // timer would be seen.
    const std::size_t writes = rig.port.Writes.size();
    rig.clock.AdvanceBy(10'000);
    EXPECT_EQ(rig.port.Writes.size(), writes);
}

}  // namespace
}  // namespace korvex::recorder
