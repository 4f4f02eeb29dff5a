// The monitor on an RTU line whose device server sends every reply twice, the copy right
// behind it: each reply is complete at the length its head gives (the identification's too),
// and the copy is stale.
#include <gtest/gtest.h>

#include "link/register_map.h"
#include "test_support.h"

namespace korvex::monitor {
namespace {

using testing::SimRig;

TEST(ReplyCopies, EveryFamilyIsIdentifiedAndPolledWithoutAFailure) {
    SimRig rig(true);
    rig.WithWireTime();
    const sim::Family families[] = {sim::Family::KVL, sim::Family::KVM, sim::Family::KVN,
                                    sim::Family::KV7};
    const std::uint8_t models[] = {link::kModelKvl, link::kModelKvm, link::kModelKvn,
                                   link::kModelKv7};
    for (int i = 0; i < 4; ++i) rig.Add(families[i], static_cast<std::uint8_t>(i + 1));
    rig.line.LineFaults().Rule(sim::FaultKind::Duplicate) = {1.0, 0};
    rig.line.LineFaults().DuplicateByMs = 0;
    int failures = 0;
    rig.engine.ExchangeFailed = [&](int, int, link::ExchangeResult, const std::string&) {
        ++failures;
    };
    for (int slot = 0; slot < 4; ++slot) rig.Start(slot, slot + 1);
    rig.RunRequests(200);
    EXPECT_GE(rig.line.Counters().InjectedOf(sim::FaultKind::Duplicate), 150);
    EXPECT_EQ(failures, 0);
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_TRUE(rig.engine.Station(slot).Running) << slot;
        EXPECT_EQ(rig.engine.Station(slot).Status.Model, models[slot]) << slot;
        EXPECT_EQ(rig.engine.Station(slot).ErrorCount, 0u) << slot;
    }
}

}  // namespace
}  // namespace korvex::monitor
