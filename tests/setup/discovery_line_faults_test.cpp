// The search over hostile lines: an adapter that echoes every request, a device server that
// sends each reply twice or replays the one before, and a line that babbles. Each probe's
// reply is judged within its own window.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "discovery_fixture.h"
#include "link/register_map.h"

namespace korvex::setup {
namespace {

using testing::DiscoveryRig;
using testing::FormatOfCombination;

constexpr int kAscii = 5;                         // 9600 7E1 ASCII
const int kRtu = CombinationOf({0, 2, 1, 0, 1});  // 9600 8N1 RTU
const std::map<int, std::uint8_t> kUnits = {
    {1, link::kModelKvl}, {2, link::kModelKvm}, {3, link::kModelKvn}, {4, link::kModelKv7}};

// Four controllers at stations 1 to 4, searched over stations 1 to 8 at one combination.
void AddUnits(DiscoveryRig& rig, int c) {
    const sim::Family families[] = {sim::Family::KVL, sim::Family::KVM, sim::Family::KVN,
                                    sim::Family::KV7};
    for (const auto& [station, model] : kUnits)
        rig.line.Add(families[station - 1], static_cast<std::uint8_t>(station),
                     FormatOfCombination(c));
    rig.discovery.Filters = FiltersOf(c, 0);
    rig.discovery.Stations = std::pair(1, 8);
    rig.discovery.QuickFirst = false;
}

void Strike(sim::SimLine& line, sim::FaultKind kind) { line.LineFaults().Rule(kind) = {1.0, 0}; }

TEST(DiscoveryOnHostileLines, EveryStationIsFoundOnceWithItsModel) {
    struct Case {
        const char* what;
        std::function<void(sim::SimLine&)> fault;
    };
    const Case cases[] = {
        {"an adapter that echoes every request",
         [](sim::SimLine& l) { Strike(l, sim::FaultKind::Echo); }},
        {"each reply followed at once by its copy",
         [](sim::SimLine& l) {
             Strike(l, sim::FaultKind::Duplicate);
             l.LineFaults().DuplicateByMs = 0;
         }},
        {"each reply sent again 60 ms later",
         [](sim::SimLine& l) { Strike(l, sim::FaultKind::Duplicate); }},
        {"the previous reply replayed before each",
         [](sim::SimLine& l) { Strike(l, sim::FaultKind::Previous); }},
    };
    for (const Case& c : cases) {
        for (int combination : {kAscii, kRtu}) {
            SCOPED_TRACE(std::string(c.what) + (combination == kRtu ? ", RTU" : ", ASCII"));
            DiscoveryRig rig;
            rig.WithWireTime(5);
            AddUnits(rig, combination);
            c.fault(rig.line);
            std::map<int, std::uint8_t> found;
            int reported = 0;
            rig.discovery.Found = [&](const DetectHit& h, bool, bool identified) {
                if (!identified) ++reported;
                if (identified) found[h.Station] = h.Model;
            };
            ASSERT_TRUE(rig.Search());
            EXPECT_EQ(found, kUnits);
            EXPECT_EQ(reported, 4);
            EXPECT_EQ(rig.discovery.ProbesSent(), 8);
        }
    }
}

// Noise every 3 ms, asked or not: no frame of it ends a probe's window early, so the search
// takes at least every probe's window and lists nobody who is not there.
TEST(DiscoveryOnHostileLines, OnABabblingLineEachProbeTakesItsWindow) {
    for (int combination : {kAscii, kRtu}) {
        SCOPED_TRACE(combination == kRtu ? "RTU" : "ASCII");
        DiscoveryRig rig;
        rig.WithWireTime(5);
        rig.line.Add(sim::Family::KVN, 3, FormatOfCombination(combination));
        rig.discovery.Filters = FiltersOf(combination, 1);
        rig.discovery.QuickFirst = false;
        rig.discovery.IdentifyHits = false;
        rig.line.SetBabble(sim::BabbleConfig{3, {}});
        const std::int64_t start = rig.clock.NowMs();
        ASSERT_TRUE(rig.Search());
        rig.line.SetBabble(std::nullopt);
        const double window = ProbeMs(combination);
        EXPECT_EQ(rig.discovery.ProbesSent(), 16);
        EXPECT_GE(static_cast<double>(rig.clock.NowMs() - start), 16 * window);
        for (const DetectHit& h : rig.discovery.Hits()) EXPECT_EQ(h.Station, 3);
    }
}

}  // namespace
}  // namespace korvex::setup
