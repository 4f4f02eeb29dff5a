// The search over an in-process line: hits, the probe window, abandoning, a port that cannot
// be opened, the grid and its limit, and a full search of a line with wire time.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "discovery_fixture.h"
#include "link/register_map.h"

namespace korvex::setup {
namespace {

using testing::DiscoveryRig;
using testing::FormatOfCombination;

// Every setting fixed to one combination, over the stations of range `addr`.
DetectFilters OnlyCombination(int c, int addr) { return FiltersOf(c, addr); }

// At 2400 baud with 12-bit characters the probe itself takes 85 ms of the 110 ms window: a
// window that opened when the probe was handed over would close before any reply is in.
TEST(DiscoverySearch, SlowLineAnswersInsideTheWindowAfterTheProbe) {
    const int c = CombinationOf({4, 1, 1, 1, 0});  // 2400 8E2 ASCII
    DiscoveryRig rig;
    rig.WithWireTime(5);
    rig.line.Add(sim::Family::KVN, 3, FormatOfCombination(c));
    rig.discovery.Filters = OnlyCombination(c, 1);
    rig.discovery.QuickFirst = false;
    ASSERT_TRUE(rig.Search());
    ASSERT_EQ(rig.discovery.Hits().size(), 1u);
    EXPECT_EQ(rig.discovery.Hits()[0].Station, 3);
    EXPECT_EQ(rig.discovery.Hits()[0].Model, link::kModelKvn);
    EXPECT_EQ(rig.discovery.Cell(1, 1), "03H");
    EXPECT_EQ(rig.discovery.Cell(1, 2), " 2400,8,E,2,ASCII");
    EXPECT_EQ(rig.discovery.StatusLine, "搜寻完毕,发现 1 笔资料");
}

// Station 1 answers its probe with too little, another station or an exception: no hit, and
// the search goes on to the end.
TEST(DiscoverySearch, ShortWrongAndExceptionRepliesAreNoHits) {
    struct Case {
        bool Rtu;
        std::vector<std::uint8_t> Reply;
    };
    auto text = [](std::string_view t) { return std::vector<std::uint8_t>(t.begin(), t.end()); };
    const Case cases[] = {
        {false, text(":01\r\n")},
        {false, text(":0\r\n")},
        {false, text(":0203020000F9\r\n")},
        {false, text(":01830279\r\n")},
        {true, {0x01}},
        {true, {0x01, 0x03}},
        {true, {0x02, 0x03, 0x02, 0x00, 0x00, 0xFD, 0x84}},
        {true, {0x01, 0x83, 0x02, 0xC0, 0xF1}},
    };
    for (const Case& c : cases) {
        DiscoveryRig rig;
        rig.port.OnProgramWrite = [&](std::span<const std::uint8_t> bytes,
                                      const link::PortSettings&) {
            const bool toStation1 = c.Rtu ? bytes[0] == 0x01 : bytes[1] == '0' && bytes[2] == '1';
            if (toStation1) rig.port.DeliverToProgram(c.Reply, 20);
        };
        rig.discovery.Filters = FiltersOf(c.Rtu ? CombinationOf({0, 1, 1, 0, 1}) : 5, 1);
        ASSERT_TRUE(rig.Search());
        EXPECT_TRUE(rig.discovery.Hits().empty()) << c.Reply.size();
        EXPECT_EQ(rig.discovery.ProbesSent(), 16);
    }
}

TEST(DiscoverySearch, RemainingTimeFollowsTheRealProbeTime) {
    DiscoveryRig rig;
    rig.discovery.Filters = {1, 5, 0, 0, 0, 1};  // 2400 ASCII, 16 stations
    rig.discovery.QuickFirst = false;
    rig.discovery.SetStartBtClick();
    EXPECT_EQ(rig.discovery.RemainingLine, "");
    rig.clock.RunUntil([&] { return rig.discovery.ProbesSent() == 1; }, 10'000);
    // 16 stations x 12 combinations at 2400 baud, less the probe judged.
    double expected = 0;
    for (int c : SearchCombinations(rig.discovery.Filters)) expected += 16 * ProbeMs(c);
    expected -= ProbeMs(SearchCombinations(rig.discovery.Filters).front());
    // Station 2's probe is out: what is left after it, and it.
    EXPECT_NEAR(rig.discovery.RemainingMs() + ProbeMs(rig.discovery.Combination()), expected, 1e-6);
    EXPECT_EQ(rig.discovery.RemainingLine, RemainingTimeText(static_cast<int>(expected / 1000)));
    rig.discovery.SetStartBtClick();
}

TEST(DiscoverySearch, AbandonSendsNothingMoreAndFreesThePort) {
    DiscoveryRig rig;
    rig.WithWireTime(40);
    rig.line.Add(sim::Family::KVM, 2, sim::LineFormat::ProgramDefault());
    std::string shownWhenEnded;
    rig.discovery.Ended = [&] { shownWhenEnded = rig.discovery.StatusLine; };
    rig.discovery.SetStartBtClick();
    EXPECT_EQ(rig.state.PortOwner, link::owner::LinkSetup);
    EXPECT_EQ(rig.discovery.StartCaption, "取消");
    // Station 2's probe is out and its reply on its way.
    rig.clock.RunUntil([&] { return rig.port.Writes.size() >= 2; }, 10'000);
    rig.discovery.SetStartBtClick();
    const std::size_t written = rig.port.Writes.size();
    EXPECT_FALSE(rig.discovery.Searching());
    EXPECT_EQ(rig.discovery.StartCaption, "开始");
    EXPECT_EQ(shownWhenEnded, "放弃搜寻,发现 0 笔资料");
    EXPECT_FALSE(rig.port.IsOpen());
    EXPECT_EQ(rig.state.PortOwner, link::owner::None);
    // A reply or time-out handed over late starts nothing.
    rig.state.ReceiveText = "020302000FE4";
    rig.discovery.HandleLinkSetupReply();
    rig.clock.AdvanceBy(60'000);
    EXPECT_EQ(rig.port.Writes.size(), written);
    EXPECT_TRUE(rig.discovery.Hits().empty());
}

TEST(DiscoverySearch, PortThatCannotOpenLeavesThePanelIdle) {
    DiscoveryRig rig;
    rig.port.FailOpenWith(link::PortErrorKind::Busy);
    std::string message;
    rig.discovery.PortMessage = [&](const std::string& m) { message = m; };
    rig.discovery.SetStartBtClick();
    EXPECT_FALSE(rig.discovery.Searching());
    EXPECT_EQ(rig.discovery.StartCaption, "开始");
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(rig.discovery.StatusLine, message);
    EXPECT_EQ(rig.state.PortOwner, link::owner::None);
    EXPECT_TRUE(rig.port.Writes.empty());
    // Once the port can be opened, the search runs.
    rig.port.FailOpenWith(link::PortErrorKind::None);
    rig.discovery.Filters = {16, 1, 2, 1, 1, 1};
    ASSERT_TRUE(rig.Search());
    EXPECT_EQ(rig.discovery.ProbesSent(), 7);
}

// An adapter that cannot make 8 data bits keeps 7E1 when asked for 8E1: a KVM at 7E1 would
// answer those probes too and be listed under 8E1. The refused settings are passed over.
TEST(DiscoverySearch, SettingsThePortRefusesAreNotSearched) {
    const int sevenBits = CombinationOf({0, 1, 0, 0, 0});  // 9600 7E1 ASCII
    const int eightBits = CombinationOf({0, 1, 1, 0, 0});  // 9600 8E1 ASCII
    DiscoveryRig rig;
    rig.line.Add(sim::Family::KVM, 1, FormatOfCombination(sevenBits));
    rig.port.RefuseSettings = [](const link::PortSettings& s) { return s.DataBits == 8; };
    rig.discovery.Filters = OnlyCombination(sevenBits, 1);
    rig.discovery.Filters.LengthPreSet = 0;  // 7 and 8 data bits
    rig.discovery.QuickFirst = false;
    rig.discovery.IdentifyHits = false;
    std::vector<int> refused;
    rig.discovery.CombinationRefused = [&](int c) { refused.push_back(c); };
    ASSERT_TRUE(rig.Search());
    ASSERT_EQ(rig.discovery.Hits().size(), 1u);
    EXPECT_EQ(rig.discovery.Hits()[0].Combination, sevenBits);
    EXPECT_EQ(refused, std::vector<int>{eightBits});
    EXPECT_EQ(rig.discovery.RefusedCombinations(), refused);
    for (const auto& p : rig.Probes()) EXPECT_EQ(p.Combination, sevenBits);
    // The progress still reaches its end.
    EXPECT_EQ(rig.discovery.ProbesSent(), rig.discovery.ExpectedTotal());
    EXPECT_EQ(rig.discovery.StatusLine, "搜寻完毕,发现 1 笔资料");

    // Nothing the port takes: the search ends at once with nothing sent.
    rig.port.RefuseSettings = [](const link::PortSettings&) { return true; };
    rig.port.Writes.clear();
    ASSERT_TRUE(rig.Search());
    EXPECT_TRUE(rig.port.Writes.empty());
    EXPECT_TRUE(rig.discovery.Hits().empty());
    EXPECT_EQ(rig.state.PortOwner, link::owner::None);
}

TEST(DiscoverySearch, TwentyNinthHitIsNotRecorded) {
    DiscoveryRig rig;
    for (int s = 1; s <= 30; ++s)
        rig.line.Add(sim::Family::KVM, static_cast<std::uint8_t>(s),
                     sim::LineFormat::ProgramDefault());
    rig.discovery.Filters = OnlyCombination(5, 0);
    rig.discovery.IdentifyHits = false;
    int reported = 0;
    int recorded = 0;
    rig.discovery.Found = [&](const DetectHit&, bool r, bool) {
        ++reported;
        recorded += r ? 1 : 0;
    };
    ASSERT_TRUE(rig.Search());
    EXPECT_EQ(reported, 30);
    EXPECT_EQ(recorded, kMaxHits);
    EXPECT_EQ(rig.discovery.Hits().size(), static_cast<std::size_t>(kMaxHits));
    EXPECT_EQ(rig.discovery.Cell(28, 1), "1CH");
    EXPECT_EQ(rig.discovery.Cell(29, 1), "");
    EXPECT_EQ(rig.discovery.StatusLine, "搜寻完毕,发现 28 笔资料");
}

TEST(DiscoverySearch, ChosenRowFillsTheFilters) {
    const int c = CombinationOf({3, 0, 1, 0, 1});  // 4800 8O1 RTU
    DiscoveryRig rig;
    rig.line.Add(sim::Family::KVN, 9, FormatOfCombination(c));
    rig.discovery.Filters = {1, 4, 0, 2, 1, 2};
    EXPECT_FALSE(rig.discovery.ResultTableSelectCell(1));
    ASSERT_TRUE(rig.Search());
    // A search that starts in RTU writes the framing "  RTU".
    EXPECT_EQ(rig.discovery.Cell(1, 2), " 4800,8,O,1,  RTU");
    EXPECT_FALSE(rig.discovery.ResultTableSelectCell(2));  // beyond the hits
    EXPECT_FALSE(rig.discovery.SetEnabled);
    ASSERT_TRUE(rig.discovery.ResultTableSelectCell(1));
    EXPECT_EQ(rig.discovery.Filters, (DetectFilters{1, 4, 1, 2, 1, 2}));
    EXPECT_TRUE(rig.discovery.SetEnabled);
}

// The whole search, every station and combination, of a line with wire time: each controller
// is found once per combination it hears, a one-stop-bit controller also under two stop bits.
TEST(DiscoverySearch, FullSearchFindsEachControllerOncePerCombination) {
    struct Unit {
        sim::Family Family;
        int Station;
        int Combination;
        std::uint8_t Model;
    };
    const Unit units[] = {
        {sim::Family::KVN, 7, CombinationOf({1, 1, 0, 0, 0}), link::kModelKvn},    // 19200 7E1
        {sim::Family::KVN, 10, CombinationOf({0, 2, 1, 0, 1}), link::kModelKvn},   // 9600 8N1 RTU
        {sim::Family::KV7, 200, CombinationOf({4, 0, 0, 1, 0}), link::kModelKv7},  // 2400 7O2
        {sim::Family::KVL, 1, CombinationOf({2, 1, 1, 0, 0}), link::kModelKvl},    // 38400 8E1
        {sim::Family::KVM, 7, CombinationOf({3, 2, 1, 1, 1}), link::kModelKvm},    // 4800 8N2 RTU
    };
    DiscoveryRig rig;
    rig.WithWireTime(5);
    std::map<std::pair<int, int>, int> expected;  // (station, combination) -> model
    for (const Unit& u : units) {
        rig.line.Add(u.Family, static_cast<std::uint8_t>(u.Station),
                     FormatOfCombination(u.Combination));
        expected[{u.Station, u.Combination}] = u.Model;
        if (DigitsOf(u.Combination).StopBits == 0)
            expected[{u.Station, u.Combination + 30}] = u.Model;
    }
    std::map<std::pair<int, int>, int> found;
    int duplicates = 0;
    rig.discovery.Found = [&](const DetectHit& h, bool, bool identified) {
        const std::pair key(static_cast<int>(h.Station), h.Combination);
        if (identified) {
            found[key] = h.Model;
            return;
        }
        if (found.count(key)) ++duplicates;
        found[key] = link::kModelUnknown;
    };
    ASSERT_TRUE(rig.Search());
    EXPECT_EQ(duplicates, 0);
    EXPECT_EQ(found, expected);
    EXPECT_EQ(rig.discovery.ProbesSent(), 22230);
    EXPECT_EQ(rig.discovery.Hits().size(), expected.size());
    // One that moves to RTU on the way writes "RTU  ".
    for (const DetectHit& h : rig.discovery.Hits())
        if (h.Station == 10) EXPECT_EQ(h.Description.substr(h.Description.size() - 5), "RTU  ");
}

}  // namespace
}  // namespace korvex::setup
