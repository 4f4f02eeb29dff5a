// The fast search: each probe's window closes once the probe and the longest reply could have
// crossed the wire plus [discovery] FastReplyMs, instead of two ticks after the probe. It finds
// what the normal search finds on a line of controllers quick to answer, misses a controller
// slower than its allowance, and says how long it still takes.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "discovery_fixture.h"
#include "link/config_file.h"

namespace korvex::setup {
namespace {

using testing::DiscoveryRig;
using testing::FormatOfCombination;

// (station, combination) -> model of every hit, once its identification is over.
std::map<std::pair<int, int>, int> HitsOf(DiscoveryRig& rig) {
    std::map<std::pair<int, int>, int> found;
    rig.discovery.Found = [&found](const DetectHit& h, bool, bool identified) {
        if (identified) found[{h.Station, h.Combination}] = h.Model;
    };
    EXPECT_TRUE(rig.Search());
    rig.discovery.Found = nullptr;
    return found;
}

// A line of controllers at several bauds and framings, the slowest 2400 baud with 12-bit
// characters: the fast search lists exactly what the normal one lists, in less line time.
TEST(FastSearch, FindsWhatTheNormalSearchFindsInLessTime) {
    const int formats[] = {
        CombinationOf({4, 1, 1, 1, 0}),  // 2400 8E2 ASCII
        CombinationOf({2, 2, 1, 0, 1}),  // 38400 8N1 RTU
        CombinationOf({0, 1, 0, 0, 0}),  // 9600 7E1 ASCII
        CombinationOf({3, 0, 1, 0, 1}),  // 4800 8O1 RTU
    };
    std::map<std::pair<int, int>, int> found[2];
    std::int64_t lineMs[2] = {0, 0};
    for (int fast = 0; fast < 2; ++fast) {
        DiscoveryRig rig;
        rig.WithWireTime(5);
        std::uint8_t station = 2;
        for (int c : formats) rig.line.Add(sim::Family::KVN, station += 3, FormatOfCombination(c));
        rig.discovery.Filters = {1, 0, 0, 0, 0, 0};  // stations 1 to 16, every combination
        rig.discovery.QuickFirst = false;
        rig.discovery.Fast = fast == 1;
        const std::int64_t start = rig.clock.NowMs();
        found[fast] = HitsOf(rig);
        lineMs[fast] = rig.clock.NowMs() - start;
        EXPECT_EQ(rig.discovery.StatusLine,
                  "搜寻完毕,发现 " + std::to_string(rig.discovery.Hits().size()) + " 笔资料");
    }
    // Each controller at least under its own settings, identified.
    for (std::size_t i = 0; i < std::size(formats); ++i)
        EXPECT_EQ(found[1].count({5 + 3 * static_cast<int>(i), formats[i]}), 1u) << i;
    EXPECT_EQ(found[1], found[0]);
    EXPECT_LT(lineMs[1] * 2, lineMs[0]) << lineMs[1] << " " << lineMs[0];
}

// Where nobody answers, one probe follows the other after the probe's and the reply's wire
// time and FastReplyMs, at every baud and in both framings.
TEST(FastSearch, SilentProbesFollowAfterTheWireTimeAndTheAllowance) {
    for (int allowance : {0, 20, 75}) {
        for (int c : {CombinationOf({0, 1, 0, 0, 0}), CombinationOf({4, 1, 1, 1, 0}),
                      CombinationOf({2, 2, 1, 0, 1}), CombinationOf({3, 0, 1, 1, 1})}) {
            DiscoveryRig rig;
            rig.WithWireTime(5);
            rig.state.FastReplyMs = allowance;
            rig.discovery.Filters = FiltersOf(c, 2);  // stations 17 to 32, nobody there
            rig.discovery.QuickFirst = false;
            rig.discovery.Fast = true;
            ASSERT_TRUE(rig.Search());
            ASSERT_EQ(rig.port.Writes.size(), 16u);
            const auto expected = static_cast<std::int64_t>(std::ceil(FastProbeMs(c, allowance)));
            for (std::size_t i = 1; i < rig.port.Writes.size(); ++i)
                EXPECT_EQ(rig.port.Writes[i].AtMs - rig.port.Writes[i - 1].AtMs, expected)
                    << "allowance " << allowance << " combination " << c << " probe " << i;
        }
    }
}

// A controller whose turnaround is longer than the allowance answers after the window: the
// fast search misses it, the normal one finds it. One quicker than the allowance is found.
TEST(FastSearch, ControllerSlowerThanTheAllowanceIsMissed) {
    struct Case {
        int TurnaroundMs;
        bool FoundFast;
    };
    const int c = CombinationOf({0, 1, 0, 0, 0});  // 9600 7E1 ASCII
    for (const Case& k : {Case{0, true}, Case{12, true}, Case{35, false}, Case{90, false}}) {
        for (bool fast : {false, true}) {
            DiscoveryRig rig;
            rig.WithWireTime(5);
            const sim::Controller& slow = rig.line.Add(sim::Family::KVM, 4, FormatOfCombination(c));
            ASSERT_TRUE(rig.line.SetTurnaround(slow, k.TurnaroundMs));
            rig.discovery.Filters = FiltersOf(c, 1);
            rig.discovery.QuickFirst = false;
            rig.discovery.Fast = fast;
            ASSERT_TRUE(rig.Search());
            EXPECT_EQ(rig.discovery.Hits().size(), fast && !k.FoundFast ? 0u : 1u)
                << "turnaround " << k.TurnaroundMs << (fast ? " fast" : " normal");
            // The late reply to the missed probe is nobody's hit: no other station is listed.
            for (const DetectHit& h : rig.discovery.Hits()) EXPECT_EQ(h.Station, 4);
        }
    }
}

TEST(FastSearch, RemainingTimeCountsTheFastProbes) {
    DiscoveryRig rig;
    rig.WithWireTime(5);
    rig.discovery.Filters = {1, 5, 0, 0, 0, 1};  // 2400 ASCII, 16 stations
    rig.discovery.QuickFirst = false;
    rig.discovery.Fast = true;
    rig.discovery.SetStartBtClick();
    rig.clock.RunUntil([&] { return rig.discovery.ProbesSent() == 1; }, 10'000);
    double expected = 0;
    for (int c : SearchCombinations(rig.discovery.Filters))
        expected += 16 * FastProbeMs(c, link::kDefaultFastReplyMs);
    expected -=
        FastProbeMs(SearchCombinations(rig.discovery.Filters).front(), link::kDefaultFastReplyMs);
    EXPECT_NEAR(rig.discovery.RemainingMs() +
                    FastProbeMs(rig.discovery.Combination(), link::kDefaultFastReplyMs),
                expected, 1e-6);
    rig.discovery.SetStartBtClick();
    EXPECT_FALSE(rig.discovery.Searching());
}

TEST(FastSearch, AllowanceComesFromTheConfiguration) {
    struct Case {
        const char* Text;
        int Ms;
        bool Warned;
    };
    const Case cases[] = {
        {"", link::kDefaultFastReplyMs, false},
        {"[discovery]\nFastReplyMs = 35\n", 35, false},
        {"[discovery]\nFastReplyMs = 0\n", 0, false},
        {"[discovery]\nFastReplyMs = 10000\n", 10000, false},
        {"[discovery]\nFastReplyMs = 10001\n", link::kDefaultFastReplyMs, true},
        {"[discovery]\nFastReplyMs = -5\n", link::kDefaultFastReplyMs, true},
        {"[discovery]\nFastReplyMs = fast\n", link::kDefaultFastReplyMs, true},
        {"[link]\nFastReplyMs = 35\n", link::kDefaultFastReplyMs, false},
    };
    for (const Case& k : cases) {
        std::vector<std::string> warnings;
        EXPECT_EQ(LoadFastReplyMs(link::ConfigFile::Parse(k.Text), &warnings), k.Ms) << k.Text;
        ASSERT_EQ(warnings.size(), k.Warned ? 1u : 0u) << k.Text;
        if (k.Warned) {
            EXPECT_NE(warnings[0].find("不是 0 至 10000 的毫秒数, 使用 20"), std::string::npos)
                << warnings[0];
        }
    }
    std::vector<std::string> warnings;
    LoadFastReplyMs(link::ConfigFile::Parse("[discovery]\nFastReplyMs = fast\n"), &warnings);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "[discovery] FastReplyMs = \"fast\" 不是 0 至 10000 的毫秒数, 使用 20");
}

}  // namespace
}  // namespace korvex::setup
