// The "检视" menu's two views on the engine's display data, and the trend's samples taken from
// the running slots of a simulated line.
#include <gtest/gtest.h>

#include "monitor/control_names.h"
#include "test_support.h"

namespace korvex::monitor {
namespace {

using testing::SimRig;

TEST(TrendView, TheChartTakesThePanelsPlaceAndTheKvnPasswordGroupFollowsTheSelection) {
    SimRig rig;
    // The two values come back below as words in tenths: -0.5 is -5, or 0xFFFB, and 31.2 is 312.
    rig.Add(sim::Family::KVN, 1).SetProcessValue(-0.5);
    rig.Add(sim::Family::KVM, 2).SetProcessValue(31.2);
    rig.Start(0, 1);
    rig.Start(1, 2);
    rig.RunRequests(40);
    // The password group depends on the model of the selected station, so polling must have found
    // it before the views are switched.
    ASSERT_EQ(rig.engine.Station(0).Status.Model, link::kModelKvn);

    // Slot 0 is selected here. The chart hides the password group even for a KVN, and the two menu
    // items are checked in turn.
    rig.engine.RECORD1Click();
    EXPECT_EQ(rig.View(names::ParaPl).Visible, false);
    EXPECT_EQ(rig.View("SecurityPL").Visible, false);
    EXPECT_EQ(rig.View(names::DrawIme).Visible, true);
    EXPECT_EQ(rig.View(names::Record1).Checked, true);
    EXPECT_EQ(rig.View(names::Setting1).Checked, false);
    EXPECT_TRUE(rig.engine.State().TrendView);

    rig.engine.SETTING1Click();
    EXPECT_EQ(rig.View(names::ParaPl).Visible, true);
    EXPECT_EQ(rig.View("SecurityPL").Visible, true) << "a KVN is selected";
    EXPECT_EQ(rig.View(names::DrawIme).Visible, false);
    EXPECT_EQ(rig.View(names::Setting1).Checked, true);
    EXPECT_EQ(rig.View(names::Record1).Checked, false);

    // With slot 1 selected, the second click on the settings view decides the group anew for that
    // slot's model.
    rig.engine.Adr0LbClick(1);
    rig.engine.SETTING1Click();
    EXPECT_EQ(rig.View("SecurityPL").Visible, false) << "a KVM has no password group";

    const auto pv = rig.engine.TrendSamples();
    EXPECT_EQ(pv[0], std::optional<std::uint16_t>(0xFFFB));
    EXPECT_EQ(pv[1], std::optional<std::uint16_t>(312));
    // Slot 2 was never started, so it has no sample at all rather than a zero.
    EXPECT_FALSE(pv[2].has_value());
}

TEST(TrendView, ASlotStartAndAnAddressChangeOfTheSelectedSlotRestartItsHistory) {
    SimRig rig;
    rig.Add(sim::Family::KVM, 1);
    rig.Add(sim::Family::KVM, 2);
    std::vector<int> restarted;
    // The callback notes the slots in order: 0 and 3 from the two starts, then 0 from its address
    // change. Slot 0 stays selected throughout, so the change on slot 3 adds nothing.
    rig.engine.RestartTrend = [&](int slot) { restarted.push_back(slot); };
    rig.Start(0, 1);
    rig.Start(3, 2);
    rig.RunRequests(20);
    rig.engine.ComAddr0Change(3, 2);  // not the selected slot
    rig.engine.ComAddr0Change(0, 2);
    EXPECT_EQ(restarted, (std::vector<int>{0, 3, 0}));
}

}  // namespace
}  // namespace korvex::monitor
