// The search plan: which combinations and stations a filter mix probes, the hit rule and the
// texts of the panel.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "discovery_fixture.h"
#include "link/catalogue.h"

namespace korvex::setup {
namespace {

using testing::DiscoveryRig;
using testing::SentProbe;

// Every combination that fits the fixed filters, RTU only with 8 data bits: worked out here
// digit by digit, independently of the engine's walk.
std::vector<int> BruteForce(const DetectFilters& f) {
    std::vector<int> out;
    for (int framing = 0; framing < 2; ++framing)
        for (int stop = 0; stop < 2; ++stop)
            for (int data = 0; data < 2; ++data)
                for (int parity = 0; parity < 3; ++parity)
                    for (int baud = 0; baud < 5; ++baud) {
                        auto fits = [](int item, int v) { return item == 0 || item - 1 == v; };
                        if (framing == 1 && data == 0) continue;
                        if (fits(f.BaudPreSet, baud) && fits(f.ParityPreSet, parity) &&
                            fits(f.LengthPreSet, data) && fits(f.StopPreSet, stop) &&
                            fits(f.ProtocolPreSet, framing))
                            out.push_back(baud + 5 * parity + 15 * data + 30 * stop + 60 * framing);
                    }
    std::sort(out.begin(), out.end());
    return out;
}

struct MixCase {
    const char* Name;
    DetectFilters Filters;
    int PcWord;  // the PC's link settings word: the quick pass uses it
};

class SearchPlan : public ::testing::TestWithParam<MixCase> {};

// On an empty line the search probes every (station, combination) pair of the filters exactly
// once, the walk visits the combinations in rising order, and the count is T.
TEST_P(SearchPlan, ProbesEveryPairOnceAndAddsUpToT) {
    const MixCase& m = GetParam();
    DiscoveryRig rig(m.PcWord);
    rig.discovery.Filters = m.Filters;
    ASSERT_TRUE(rig.Search());

    const std::vector<int> expected = BruteForce(m.Filters);
    EXPECT_EQ(SearchCombinations(m.Filters), expected);
    const auto [first, last] = StationRange(m.Filters.AddrPreSet);
    std::set<SentProbe> want;
    for (int c : expected)
        for (int s = first; s <= last; ++s) want.insert({s, c});

    const std::vector<SentProbe> sent = rig.Probes();
    const std::set<SentProbe> got(sent.begin(), sent.end());
    EXPECT_EQ(got.size(), sent.size()) << "a pair probed twice";
    EXPECT_EQ(got, want);
    for (const SentProbe& p : sent) {
        const CombinationDigits d = DigitsOf(p.Combination);
        EXPECT_FALSE(d.Framing == 1 && d.DataBits == 0) << "7-bit RTU probed";
    }
    EXPECT_EQ(static_cast<int>(sent.size()), ExpectedProbes(m.Filters));
    EXPECT_EQ(rig.discovery.ProbesSent(), ExpectedProbes(m.Filters));
    EXPECT_EQ(rig.discovery.ExpectedTotal(), ExpectedProbes(m.Filters));
    EXPECT_EQ(rig.discovery.ProgressPosition, rig.discovery.ProgressMax);
    EXPECT_EQ(rig.discovery.StatusLine, "搜寻完毕,发现 0 笔资料");
    EXPECT_FALSE(rig.port.IsOpen());
    EXPECT_EQ(rig.state.PortOwner, link::owner::None);
}

// Filter items: address (0 all, k range), baud, parity, data bits, stop bits, framing.
// PC words: 292 = COM1 9600 7E1 ASCII (the factory settings), 442 = COM1 19200 8O1 RTU,
// 256 + 0xC2 = COM1 38400 8N1 RTU.
INSTANTIATE_TEST_SUITE_P(Mixes, SearchPlan,
                         ::testing::Values(MixCase{"AllOpenLastRange", {16, 0, 0, 0, 0, 0}, 292},
                                           MixCase{"AllFixed", {3, 2, 1, 2, 1, 1}, 292},
                                           MixCase{"RtuWithDataBitsOpen", {1, 0, 0, 0, 0, 2}, 442},
                                           MixCase{"SevenBitsFramingOpen", {2, 0, 0, 1, 0, 0}, 442},
                                           MixCase{"EightBitsFramingOpen", {2, 5, 0, 2, 0, 0}, 442},
                                           MixCase{"ParityAndStopFixed", {5, 0, 3, 0, 2, 0}, 292},
                                           MixCase{
                                               "BaudFixedRestOpen", {9, 3, 0, 0, 0, 0}, 256 + 0xC2},
                                           MixCase{"SevenBitsRtuNothing", {1, 0, 0, 1, 0, 2}, 292}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(SearchPlan, StationRangesAndTheWholeSearch) {
    EXPECT_EQ(StationRange(0), std::pair(1, 247));
    EXPECT_EQ(StationRange(1), std::pair(1, 16));
    EXPECT_EQ(StationRange(15), std::pair(225, 240));
    EXPECT_EQ(StationRange(16), std::pair(241, 247));
    EXPECT_EQ(kAddrPreSetItems[16], "F1H~F7H");
    EXPECT_EQ(ExpectedProbes({}), 22230);
}

TEST(SearchPlan, QuickPassComesFirst) {
    // The factory settings over every station, then the PC's (19200 8N1 RTU), then the rest.
    DiscoveryRig rig(256 + 0x80 + 0x30 + 0x02);
    rig.discovery.Filters = {1, 0, 0, 0, 0, 0};
    ASSERT_TRUE(rig.Search());
    const std::vector<SentProbe> sent = rig.Probes();
    ASSERT_GT(sent.size(), 32u);
    const int pc = CombinationOf({1, 2, 1, 0, 1});
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(sent[static_cast<std::size_t>(i)], (SentProbe{i + 1, 5}));
        EXPECT_EQ(sent[static_cast<std::size_t>(16 + i)], (SentProbe{i + 1, pc}));
    }
}

struct HitCase {
    const char* Text;
    bool Rtu;
    bool Hit;
};

TEST(ProbeReply, HitOnlyWithTheCharactersTheRuleReads) {
    const HitCase cases[] = {
        {":0103020000FA", false, true},
        {":010302", false, true},  // the rule reads no further
        {":01030", false, false},  // one character short
        {":01", false, false},
        {":", false, false},
        {"", false, false},
        {":0203020000F9", false, false},  // another station
        {":01830279", false, false},      // exception
        {":0106470100007A", false, false},
        {"0103020000B844", true, true},
        {"010302", true, true},
        {"01030", true, false},
        {"01", true, false},
        {"0183024080", true, false},
        {"0203020000", true, false},
    };
    for (const HitCase& c : cases) {
        // A heap block of exactly the reply's length: a read past it is caught by ASan.
        const std::string_view t(c.Text);
        const auto block = std::make_unique<char[]>(std::max<std::size_t>(t.size(), 1));
        std::copy(t.begin(), t.end(), block.get());
        EXPECT_EQ(IsProbeHit({block.get(), t.size()}, c.Rtu, 1), c.Hit)
            << c.Text << (c.Rtu ? " RTU" : " ASCII");
    }
}

TEST(PanelTexts, RemainingTimeAndDescription) {
    EXPECT_EQ(RemainingTimeText(60), "预估完成剩余时间:1 分,0 秒");
    EXPECT_EQ(RemainingTimeText(59), "预估完成剩余时间:59 秒");
    EXPECT_EQ(RemainingTimeText(4078), "预估完成剩余时间:67 分,58 秒");
    EXPECT_EQ(SettingsDescription(1, 5), "COM01, 9600,7,E,1,ASCII");
    EXPECT_EQ(SettingsDescription(12, 61 + 15 + 30 + 5 * 2), "COM12,19200,8,N,2,  RTU");
    EXPECT_EQ(SettingsDescription(3, 64 + 15, "RTU  "), "COM03, 2400,8,O,1,RTU  ");
    EXPECT_EQ(DescriptionColumn("COM01,38400,7,O,1,ASCII"), "38400,7,O,1,ASCII");
}

TEST(PanelTexts, ProbeFrames) {
    const std::vector<std::uint8_t> ascii = ProbeRequest(0x07, false);
    EXPECT_EQ(std::string(ascii.begin(), ascii.end()), ":070347010001AD\r\n");
    const std::vector<std::uint8_t> rtu = ProbeRequest(0x01, true);
    ASSERT_EQ(rtu.size(), 8u);
    EXPECT_EQ(link::BytesToHex(rtu), "010347010001C17E");
}

// The time a probe keeps the line: its characters at the baud, then two ticks.
TEST(PanelTexts, ProbeTimeFollowsTheBaud) {
    const int slowest = CombinationOf({4, 1, 1, 1, 0});  // 2400 8E2 ASCII: 12-bit characters
    EXPECT_DOUBLE_EQ(ProbeWireMs(slowest), 17 * 12 * 1000.0 / 2400);
    EXPECT_DOUBLE_EQ(ProbeMs(slowest), 85.0 + 110.0);
    const int fastRtu = CombinationOf({2, 2, 1, 0, 1});  // 38400 8N1 RTU
    EXPECT_DOUBLE_EQ(ProbeWireMs(fastRtu), 8 * 10 * 1000.0 / 38400);
}

TEST(PanelFilters, CloseUpRules) {
    struct Case {
        DetectFilters In, Out;
    };
    const Case cases[] = {
        {{0, 0, 0, 1, 0, 2}, {0, 0, 0, 2, 0, 2}},  // RTU: 8 data bits
        {{0, 0, 1, 2, 2, 0}, {0, 0, 1, 2, 1, 0}},  // 8 bits odd: 1 stop bit
        {{0, 0, 2, 2, 0, 0}, {0, 0, 2, 2, 1, 0}},  // 8 bits even: 1 stop bit
        {{0, 0, 3, 1, 1, 0}, {0, 0, 3, 1, 2, 0}},  // 7 bits none: 2 stop bits
        {{0, 0, 3, 2, 2, 0}, {0, 0, 3, 2, 2, 0}},  // 8N2 stays
        {{0, 0, 1, 0, 2, 1}, {0, 0, 1, 0, 2, 1}},  // data bits open: nothing forced
        {{0, 0, 2, 0, 2, 2}, {0, 0, 2, 2, 1, 2}},  // RTU even: 8 bits, then 1 stop bit
    };
    for (const Case& c : cases) {
        DiscoveryRig rig;
        rig.discovery.Filters = c.In;
        rig.discovery.AddrPreSetCloseUp();
        EXPECT_EQ(rig.discovery.Filters, c.Out);
        EXPECT_FALSE(rig.discovery.SetEnabled);
    }
}

}  // namespace
}  // namespace korvex::setup
