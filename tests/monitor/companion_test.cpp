// The parameter block, the adjustment block and the companions' conversations as the engine
// serves them, against simulated controllers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/catalogue.h"
#include "link/clock.h"
#include "link/frame_codec.h"
#include "monitor/monitor_engine.h"
#include "monitor/monitor_requests.h"
#include "sim/line.h"
#include "sim/sim_port.h"
#include "test_support.h"

namespace korvex::monitor {
namespace {

using testing::Describe;
using testing::WireRequests;

// The companions' transfers take longer than the poll cycle alone.
struct Rig : testing::SimRig {
    Rig() { RequestLimitMs = 600'000; }
};

// Records what the engine hands to the parameter panel.
struct PanelRecorder final : ParameterBlockClient {
    void DecodeParameterBlock(MonitorEngine& engine, int slot, int step,
                              const ReplyWords& words) override {
        steps.push_back(step);
        if (step == 19) sv = words.At(0x4701);
        Record(engine, slot, step, words);
    }
    void DecodeAdjustBlock(MonitorEngine& engine, int slot, int step,
                           const ReplyWords& words) override {
        adjustSteps.push_back(step);
        Record(engine, slot, step, words);
    }
    // Whose panel the block went into, and from which station it came (a test station's SV
    // register tells them apart).
    void Record(MonitorEngine& engine, int slot, int step, const ReplyWords& words) {
        slots.push_back(slot);
        selected.push_back(engine.State().SelectedSlot);
        if (step == 19) svs.push_back({engine.State().SelectedSlot, words.At(0x4701)});
    }
    std::vector<int> slots, selected;
    std::vector<std::pair<int, std::uint16_t>> svs;
    void LayoutReducedPanel(MonitorEngine&) override { ++reducedLayouts; }
    std::vector<int> steps, adjustSteps;
    std::uint16_t sv = 0;
    int reducedLayouts = 0;
};

TEST(ParameterBlock, AKv7ReadsStepsFifteenToThirtyTwoInOrder) {
    Rig rig;
    rig.Add(sim::Family::KV7, 1);
    PanelRecorder panel;
    rig.engine.SetParameterBlockClient(&panel);
    rig.Start(0, 1);
    rig.RunRequests(2 + 8 + 18 + 1);
    const std::vector<std::string> block = {
        "S1 03 4720x8", "S1 03 4710x8", "S1 03 4718x8", "S1 03 4708x8", "S1 03 4701x7",
        "S1 03 1108x6", "S1 03 1116x6", "S1 03 1120x8", "S1 03 1100x8", "S1 03 4756x1",
        "S1 03 4730x7", "S1 03 4737x2", "S1 03 1128x8", "S1 03 4760x8", "S1 03 1180x1",
        "S1 03 111Cx3", "S1 03 110Ex7", "S1 03 475Fx1",
    };
    const auto wire = rig.Wire(2 + 8);
    ASSERT_EQ(wire.size(), block.size() + 1);
    EXPECT_EQ(std::vector<std::string>(wire.begin(), wire.end() - 1), block);
    EXPECT_EQ(wire.back(), "S1 03 4717x4");  // and the status steps again
    EXPECT_EQ(panel.steps,
              (std::vector<int>{15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 27, 28, 29, 30, 31, 32}));
    EXPECT_EQ(panel.adjustSteps, (std::vector<int>{25, 26}));
    EXPECT_EQ(panel.sv, rig.line.Find(1)->Peek(0x4701));
}

TEST(ParameterBlock, AdjustmentModeReadsTheAdjustmentBlockAfterTheGuard) {
    struct Case {
        sim::Family family;
        std::vector<std::string> tail;
    } const cases[] = {
        {sim::Family::KVM, {"S1 06 472A=5A5A", "S1 03 4730x7", "S1 03 4737x2", "S1 03 4717x4"}},
        {sim::Family::KVL, {"S1 06 471B=5A5A", "S1 03 4720x8", "S1 03 4728x4"}},
    };
    for (const auto& c : cases) {
        Rig rig;
        rig.Add(c.family, 1);
        PanelRecorder panel;
        rig.engine.SetParameterBlockClient(&panel);
        rig.Start(0, 1);
        rig.engine.SetAdjustmentMode(true);
        rig.RunRequests(2 + 8 + 5 + c.tail.size());
        const auto wire = rig.Wire(2 + 8 + 5);
        EXPECT_EQ(wire, c.tail) << sim::FamilyName(c.family);
        EXPECT_EQ(panel.adjustSteps.size(), c.family == sim::Family::KVL ? 1u : 2u);
        EXPECT_EQ(rig.engine.Station(0).ErrorCount, 0u);
    }
}

TEST(ParameterBlock, AKvnWithAReducedRegisterSetHasNoParameterBlock) {
    Rig rig;
    sim::Controller& kvn = rig.Add(sim::Family::KVN, 1);
    ASSERT_TRUE(kvn.SetProtection(2, 0x01));
    PanelRecorder panel;
    rig.engine.SetParameterBlockClient(&panel);
    rig.Start(0, 1);
    rig.RunRequests(2 + 8 + 8 + 1);
    const std::vector<std::string> cycle = {
        "S1 03 4728x1", "S1 03 4700x2", "S1 03 4728x1", "S1 03 4700x2",
        "S1 03 4728x1", "S1 03 4751x1", "S1 03 4700x2", "S1 03 4700x1",
    };
    std::vector<std::string> expected = {"S1 67 0012x3", "S1 03 4751x1"};
    expected.insert(expected.end(), cycle.begin(), cycle.end());
    expected.insert(expected.end(), cycle.begin(), cycle.end());
    expected.push_back(cycle[0]);
    EXPECT_EQ(rig.Wire(), expected);
    EXPECT_EQ(rig.engine.Station(0).Status.ProtectionCode, 2);
    EXPECT_TRUE(panel.steps.empty());
    EXPECT_EQ(panel.reducedLayouts, 1);
    EXPECT_EQ(rig.engine.Display().At("ParaPL").Visible, true);
    EXPECT_EQ(rig.engine.Display().At("UPLOAD1").Enabled, false);
    EXPECT_EQ(rig.engine.Station(0).ErrorCount, 0u);
}

TEST(ParameterBlock, ABlockAskedForOneStationNeverFillsAnotherStationsPanel) {
    Rig rig;
    rig.Add(sim::Family::KV7, 1).SetSetValue(11.1);
    rig.Add(sim::Family::KV7, 2).SetSetValue(22.2);
    PanelRecorder panel;
    rig.engine.SetParameterBlockClient(&panel);
    rig.Start(0, 1);
    rig.Start(1, 2);
    // Slot 0's parameter block is under way (step 19, its SV, is on the wire) when the
    // operator selects slot 1.
    rig.clock.RunUntil([&] { return !rig.Wire().empty() && rig.Wire().back() == "S1 03 4701x7"; },
                       60'000);
    ASSERT_EQ(rig.Wire().back(), "S1 03 4701x7");
    rig.engine.Adr0LbClick(1);
    rig.RunRequests(rig.port.Writes.size() + 2 + 16 + 18);
    EXPECT_EQ(panel.slots, panel.selected);
    ASSERT_FALSE(panel.svs.empty());
    for (const auto& [slot, sv] : panel.svs) EXPECT_EQ(sv, slot == 0 ? 111 : 222) << slot;
    EXPECT_EQ(panel.svs.back(), (std::pair<int, std::uint16_t>{1, 222}));
}

TEST(Protection, AKvnsProtectionWordIsReportedWithTheStepThatReadIt) {
    Rig rig;
    rig.Add(sim::Family::KVN, 1);
    std::vector<std::pair<int, int>> reads;
    rig.engine.ProtectionRead = [&](int slot, int step) { reads.push_back({slot, step}); };
    rig.Start(2, 1);
    rig.RunRequests(2 + 8);
    const std::vector<std::pair<int, int>> expected = {{2, 1}, {2, 7}};
    EXPECT_EQ(reads, expected);
}

TEST(ParameterBlock, TheReducedKvnPanelIsNotShownOverTheTrendView) {
    for (bool trend : {false, true}) {
        SCOPED_TRACE(trend ? "trend view" : "parameter view");
        Rig rig;
        ASSERT_TRUE(rig.Add(sim::Family::KVN, 1).SetProtection(2, 0x01));
        PanelRecorder panel;
        rig.engine.SetParameterBlockClient(&panel);
        rig.Start(0, 1);
        rig.engine.SetTrendView(trend);
        rig.engine.SetParameterPanelShown(false);
        rig.RunRequests(2 + 8 + 1);
        EXPECT_EQ(panel.reducedLayouts, 1);
        EXPECT_EQ(rig.engine.State().ParameterPanelShown, !trend);
        EXPECT_EQ(rig.engine.Display().At("ParaPL").Visible.value_or(false), !trend);
    }
}

// Reads `count` words from a port one at a time, as the parameter upload does.
struct WordCollector final : UploadSink {
    explicit WordCollector(int count) : remaining(count) {}
    void StoreUploadWord(MonitorEngine& engine, std::uint16_t word) override {
        words.push_back(word);
        if (--remaining == 0) engine.EndParameterUpload();
    }
    void UploadAbandoned() override { abandoned = true; }
    int remaining;
    std::vector<std::uint16_t> words;
    bool abandoned = false;
};

TEST(Companions, AnUploadGoesBeforePollingAndGetsItsWordsBack) {
    Rig rig;
    rig.Add(sim::Family::KVM, 1);
    rig.Start(0, 1);
    rig.RunRequests(4);
    WordCollector upload(3);
    rig.engine.StartParameterUpload(upload, 0x474C, true);
    rig.RunRequests(4 + 1 + 3 + 1);
    const auto wire = rig.Wire(4);
    const std::vector<std::string> expected = {"S1 06 472A=5A5A", "S1 03 474Cx1", "S1 03 474Cx1",
                                               "S1 03 474Cx1", "S1 03 4728x8"};
    EXPECT_EQ(wire, expected);
    ASSERT_EQ(upload.words.size(), 3u);
    // The image port hands out one byte a read, its index in the high byte.
    EXPECT_EQ(upload.words[1] >> 8, (upload.words[0] >> 8) + 1);
    EXPECT_FALSE(rig.engine.State().UploadInProgress);
    EXPECT_FALSE(upload.abandoned);
}

TEST(Companions, StoppingTheSelectedSlotAbandonsItsUpload) {
    Rig rig;
    rig.Add(sim::Family::KVM, 1);
    rig.Add(sim::Family::KVM, 2);
    rig.Start(0, 1);
    rig.Start(1, 2);
    rig.RunRequests(20);
    WordCollector upload(256);
    rig.engine.StartParameterUpload(upload, 0x474C, false);
    rig.RunRequests(25);
    rig.engine.RunBt0Click(0);
    EXPECT_TRUE(upload.abandoned);
    EXPECT_EQ(rig.engine.State().SelectedSlot, 1);
    rig.RunRequests(40);
    for (const auto& r : rig.Wire(26)) EXPECT_EQ(r.substr(0, 3), "S2 ") << r;
}

// Writes a few registers to every station at once and counts the broadcast's time-outs.
struct BroadcastWriter final : DownloadSource {
    void PrepareDownloadItem(MonitorEngine& engine) override {
        engine.RequestParameterWrite(static_cast<std::uint16_t>(0x4704 + item), 100 + item);
    }
    void AdvanceDownload(MonitorEngine& engine) override {
        if (++item == 3) engine.EndBulkDownload();
    }
    int item = 0;
};

TEST(Companions, ABroadcastWriteExpectsNoReplyAndAdvancesAtEachTimeOut) {
    Rig rig;
    sim::Controller& a = rig.Add(sim::Family::KVM, 1);
    sim::Controller& b = rig.Add(sim::Family::KVM, 2);
    ASSERT_TRUE(a.Poke(0x4726, 1));
    ASSERT_TRUE(b.Poke(0x4726, 1));
    rig.Start(0, 1);
    rig.RunRequests(4);
    BroadcastWriter writer;
    rig.engine.StartBulkDownload(writer, true);
    rig.RunRequests(4 + 3 + 1);
    const auto requests = WireRequests(rig.port, false);
    const std::vector<std::string> expected = {"S0 06 4704=0064", "S0 06 4705=0065",
                                               "S0 06 4706=0066"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Describe(requests[4 + i]), expected[i]);
        // Each broadcast request ends with its 5-tick time-out.
        EXPECT_EQ(requests[5 + i].AtMs - requests[4 + i].AtMs, 5 * link::kTickMs);
    }
    EXPECT_EQ(Describe(requests[7]), "S1 03 4728x8");  // polling again
    EXPECT_EQ(writer.item, 3);
    EXPECT_FALSE(rig.engine.State().BulkDownload);
    EXPECT_EQ(a.Peek(0x4706), 0x66);
    EXPECT_EQ(b.Peek(0x4706), 0x66);
    EXPECT_EQ(rig.engine.Station(0).ErrorCount, 0u);
    // The end of the download has the parameter block read again.
    rig.RunRequests(8 + 6);
    EXPECT_EQ(rig.Wire(8 + 5).front(), "S1 03 4720x8");
}

// A menu sequence of one request, a write with the controllers' own function 0x68.
struct MenuWriter final : MenuClient {
    std::optional<MenuRequest> NextMenuRequest(MonitorEngine&) override {
        if (done) return std::nullopt;
        return MenuRequest{0x68, 0x112A, 0x2005};
    }
    void MenuEcho(MonitorEngine& engine) override {
        ++echoes;
        done = true;
        engine.EndMenuSequence();
    }
    void MenuWord(MonitorEngine&, std::uint16_t) override {}
    void MenuTimedOut(MonitorEngine&) override { ++timeOuts; }
    bool done = false;
    int echoes = 0, timeOuts = 0;
};

TEST(Companions, AMenuWriteWithFunction68IsEchoCheckedAndItsTimeOutReported) {
    struct Case {
        const char* name;
        int answer;  // 0 the echo, 1 an echo with another value, 2 nothing
        int echoes, timeOuts;
        link::ExchangeResult result;
    } const cases[] = {
        {"echoed", 0, 1, 0, link::ExchangeResult::Good},
        {"echoed with another value", 1, 0, 0, link::ExchangeResult::EchoMismatch},
        {"silent", 2, 0, 1, link::ExchangeResult::TimeOut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScriptRig rig;
        testing::ScriptedStation& kv7 = rig.line.Add(1, 6);
        kv7.Reply = [&](const testing::WireRequest& r) -> std::optional<std::vector<std::uint8_t>> {
            if (r.Function != 0x68) return std::nullopt;
            if (c.answer == 2) return std::vector<std::uint8_t>{};
            const std::uint16_t value = r.CountOrValue + (c.answer == 1 ? 1 : 0);
            return std::vector<std::uint8_t>{0x68, 0x11, 0x2A,
                                             static_cast<std::uint8_t>(value >> 8),
                                             static_cast<std::uint8_t>(value)};
        };
        rig.Start(0, 1);
        rig.RunRequests(3);
        MenuWriter menu;
        rig.engine.StartMenuSequence(menu);
        rig.RunRequests(4);
        EXPECT_EQ(testing::Describe(WireRequests(rig.port, false)[3]).substr(0, 5), "S1 68");
        rig.RunRequests(5);
        EXPECT_EQ(menu.echoes, c.echoes);
        EXPECT_EQ(menu.timeOuts, c.timeOuts);
        EXPECT_EQ(rig.engine.Station(0).ErrorCount,
                  c.result == link::ExchangeResult::Good ? 0u : 1u);
        if (c.result != link::ExchangeResult::Good)
            EXPECT_EQ(rig.View("ErrMessage").Text, link::ExchangeResultText(c.result));
    }
}

}  // namespace
}  // namespace korvex::monitor
