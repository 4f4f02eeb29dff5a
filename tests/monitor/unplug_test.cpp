// The monitor's device goes away under running slots and comes back: the slots wait without a
// failure counted, the same device is opened again, and polling goes on where it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/catalogue.h"
#include "monitor/monitor_engine.h"
#include "monitor/monitor_texts.h"
#include "test_support.h"

namespace korvex::monitor {
namespace {

using testing::ScriptRig;

// Drives the monitor engine on a scripted port and a simulated clock through the loss of its
// device. The rig polls two stations until ten requests have been written, so an answer is still
// owed when the port is disconnected, and it collects what the engine's callbacks report. One test
// lets simulated time pass, makes opening succeed again and checks that the unanswered request is
// the first to go out. The other ends the monitor in four ways around the loss and checks that no
// retry opens the port afterwards.
bool Contains(const std::optional<std::string>& text, std::string_view part) {
    return text && text->find(part) != std::string::npos;
}

// Two stations polled on one line, until the 10th request is on its way.
struct UnplugRig : ScriptRig {
    UnplugRig() {
        AddKvm(1);
        AddKvm(2);
        engine.DeviceLost = [this](const link::PortError&, const std::string& t) {
            Lost.push_back(t);
        };
        engine.DeviceBack = [this](const std::string& t) { Back.push_back(t); };
        engine.PortFailed = [this](const link::PortError& e) { Failures.push_back(e); };
        Start(0, 1);
        Start(1, 2);
        RunRequests(10);
    }
    // The adapter is pulled: its device node is gone, so opening it fails too.
    void Unplug() {
        // Set before the disconnect, so that an attempt to reopen made at once from inside
        // Disconnect() would already find the device missing.
        port.FailOpenWith(link::PortErrorKind::NoSuchDevice);
        port.Disconnect();
    }
    std::vector<std::string> Lost, Back;
    std::vector<link::PortError> Failures;
};

TEST(DeviceGone, TheSlotsWaitUncountedAndPollingGoesOnWhereItWasWhenTheDeviceIsBack) {
    UnplugRig rig;
    ASSERT_TRUE(rig.engine.State().RequestOutstanding);
    // Taken while the tenth request is still unanswered: the number of writes, the text of that
    // last request and the error count are what the checks after the loss compare with.
    const std::size_t sent = rig.port.Writes.size();
    const std::string unanswered = rig.Wire().back();
    const std::uint32_t errors = rig.engine.Station(0).ErrorCount;
    rig.Unplug();

    ASSERT_TRUE(rig.engine.DeviceGone());
    EXPECT_FALSE(rig.engine.State().RequestOutstanding);
    EXPECT_TRUE(rig.Failures.empty()) << "no box: the monitor goes on";
    ASSERT_EQ(rig.Lost.size(), 1u);
    EXPECT_TRUE(Contains(rig.View("ErrMessage").Text, "sim:line 设备已断线"));
    EXPECT_EQ(rig.View("ErrMessage").Colour, Colour::Red);
    EXPECT_EQ(rig.View("ErrMessage").Visible, true);
    // Longer than four time-outs: nothing goes out, nothing is counted, nobody is dropped.
    rig.clock.AdvanceBy(10'000);
    EXPECT_EQ(rig.port.Writes.size(), sent);
    EXPECT_EQ(rig.clock.PendingTasks(), 1u) << "one retry waits";
    EXPECT_EQ(rig.state.PortOwner, link::owner::Monitor);
    EXPECT_EQ(rig.engine.State().ActiveSlotCount, 2);
    EXPECT_EQ(rig.engine.Station(0).ErrorCount, errors);
    for (const char* slot : {"0", "1"}) {
        EXPECT_EQ(rig.View(std::string("RunBt") + slot).Text, link::msg::CaptionDisconnect);
        EXPECT_EQ(rig.View(std::string("RunLED") + slot).Colour, Colour::Red) << slot;
    }

    rig.port.FailOpenWith(link::PortErrorKind::None);
    // A retry is already pending, so one full retry interval is enough for it to come due, now
    // with opening allowed.
    rig.clock.AdvanceBy(link::kDeviceRetryMs);
    ASSERT_FALSE(rig.engine.DeviceGone());
    ASSERT_EQ(rig.Back.size(), 1u);
    EXPECT_TRUE(Contains(rig.View("ErrMessage").Text, " 已重新连接, 监控继续"));
    EXPECT_EQ(rig.View("ErrMessage").Visible, false) << "hidden again with the counters panel";
    // RunRequests takes a total, not an increment: with 10 requests sent before the loss it runs
    // up to 30, and Wire(sent) then returns just the 20 new ones.
    rig.RunRequests(sent + 20);
    const auto after = rig.Wire(sent);
    ASSERT_EQ(after.size(), 20u);
    EXPECT_EQ(after.front(), unanswered);
    EXPECT_NE(std::find(after.begin(), after.end(), "S2 03 4700x4"), after.end());
    EXPECT_NE(std::find(after.begin(), after.end(), "S1 03 4700x4"), after.end());
    EXPECT_EQ(rig.View("RunLED1").Colour, Colour::Lime);
    EXPECT_EQ(rig.engine.Station(0).ErrorCount, errors);
    EXPECT_EQ(rig.engine.State().ActiveSlotCount, 2);
}

TEST(DeviceGone, EndingTheMonitorWhileTheDeviceIsAwayLeavesNoRetry) {
    struct Case {
        const char* Name;
        bool CloseFirst;  // "关闭监控程序" while the reply is owed, then the device goes
        std::function<void(MonitorEngine&)> End;
    } const cases[] = {
        {"close", false, [](MonitorEngine& e) { EXPECT_TRUE(e.Close2Click()); }},
        {"window closed", false, [](MonitorEngine& e) { e.FormClose(); }},
        {"last slot stopped", false,
         [](MonitorEngine& e) {
             e.RunBt0Click(0);
             e.RunBt0Click(1);
         }},
        {"close asked before", true, [](MonitorEngine& e) { EXPECT_FALSE(e.Close2Click()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        UnplugRig rig;
        bool closed = false;
        rig.engine.CloseWindow = [&] { closed = true; };
        if (c.CloseFirst) c.End(rig.engine);
        rig.Unplug();
        if (!c.CloseFirst) c.End(rig.engine);
        // The callback belongs to one case only. Asked to close while a reply is owed,
        // Close2Click() returns false, and the loss of the device then completes the close through
        // CloseWindow. In the other cases the monitor ends without calling it.
        EXPECT_EQ(closed, c.CloseFirst);
        EXPECT_FALSE(rig.engine.DeviceGone());
        EXPECT_EQ(rig.state.PortOwner, link::owner::None);
        EXPECT_NE(rig.View("ErrMessage").Visible, true);
        const int opened = rig.port.OpenCount;
        rig.port.FailOpenWith(link::PortErrorKind::None);
        // Opening would succeed now, so a retry left behind would show within these five intervals
        // as a higher OpenCount or an open port.
        rig.clock.AdvanceBy(5 * link::kDeviceRetryMs);
        EXPECT_TRUE(rig.clock.Idle());
        EXPECT_EQ(rig.port.OpenCount, opened);
        EXPECT_FALSE(rig.port.IsOpen());
    }
}

}  // namespace
}  // namespace korvex::monitor
