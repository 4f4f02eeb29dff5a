// Writes that the controllers refuse, in the transfers that prepare a refused item again and in
// the conversations of the companions: a refusing station must never block polling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/catalogue.h"
#include "link/clock.h"
#include "link/register_map.h"
#include "monitor/monitor_engine.h"
#include "monitor/monitor_requests.h"
#include "sim/line.h"
#include "sim/sim_port.h"
#include "test_support.h"

namespace korvex::monitor {
namespace {

using testing::SimRig;

struct Item {
    std::uint16_t Register = 0;
    std::uint16_t Value = 0;
    bool Guarded = false;
};

// A transfer as the parameter download and the program download run one: the current item is
// prepared again whenever the engine asks, its unlock first when it is guarded.
struct Transfer final : DownloadSource, ProgramWriter {
    explicit Transfer(std::vector<Item> list) : items(std::move(list)) {}
    void Prepare(MonitorEngine& engine) {
        const Item& item = items.at(next);
        if (item.Guarded && !engine.State().GuardedWrite.Acknowledged)
            engine.RequestGuardedWrite();
        else
            engine.RequestParameterWrite(item.Register, item.Value);
    }
    bool Advance() { return ++next == items.size(); }

    void PrepareDownloadItem(MonitorEngine& engine) override { Prepare(engine); }
    void AdvanceDownload(MonitorEngine& engine) override {
        if (Advance()) engine.EndBulkDownload();
    }
    void DownloadAbandoned() override { ++abandoned; }
    void PrepareProgramWrite(MonitorEngine& engine) override { Prepare(engine); }
    void ProgramWriteEchoed(MonitorEngine& engine) override {
        if (Advance()) engine.EndProgramDownload();
    }
    void ProgramDownloadAbandoned() override { ++abandoned; }

    std::vector<Item> items;
    std::size_t next = 0;
    int abandoned = 0;
};

struct RefusalRig : SimRig {
    // A KVN at `protection` 2 or 3 is polled with its reduced register set.
    explicit RefusalRig(sim::Family family, int protection = 0) : station(Add(family, 1)) {
        if (protection) EXPECT_TRUE(station.SetProtection(protection, 0x01));
        // Each exchange takes a moment, so that a transfer that never ends runs into the limit.
        sim::LineTiming timing;
        timing.TurnaroundMs = 1;
        line.SetTiming(timing);
        RequestLimitMs = 600'000;
        Start(0, 1);
        RunRequests(2 + 8);
    }
    int Sent(const std::string& request) const {
        int n = 0;
        for (const auto& r : Wire()) n += r == request;
        return n;
    }
    sim::Controller& station;
};

TEST(Refusals, MoreThanThreeRefusalsOfOneItemAbandonTheTransfer) {
    const std::string outOfRange = "写入错误 : 非法资料内容 !!!";
    struct Case {
        const char* name;
        sim::Family family;
        bool program;  // a program download, else a parameter download
        int protection;
        Item refused;
        std::string refusedWrite, guard, message;
    } const cases[] = {
        // The KVM's set value above its range (1300.0).
        {"an SV out of range",
         sim::Family::KVM,
         false,
         0,
         {0x4701, 14000, false},
         "S1 06 4701=36B0",
         "",
         outOfRange},
        {"an SV out of range in a program download",
         sim::Family::KVM,
         true,
         0,
         {0x4701, 14000, false},
         "S1 06 4701=36B0",
         "",
         outOfRange},
        // A protected KVN takes the unlock and still refuses the guarded PV offset.
        {"a protected KVN",
         sim::Family::KVN,
         false,
         2,
         {0x471D, 12, true},
         "S1 06 471D=000C",
         "S1 06 472A=5A5A",
         "写入错误 : 不合法的指令 !!! (解锁后仍被拒绝,请检查 korvex.conf 中 [controller] 的 "
         "UnlockWord)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefusalRig rig(c.family, c.protection);
        Transfer transfer({{0x4701, 0x01F4, false}, c.refused, {0x4701, 0x0200, false}});
        if (c.program)
            rig.engine.StartProgramDownload(transfer);
        else
            rig.engine.StartBulkDownload(transfer, false);
        const std::size_t from = rig.port.Writes.size();
        rig.clock.RunUntil([&] { return transfer.abandoned > 0; }, 60'000);
        EXPECT_EQ(transfer.abandoned, 1);
        EXPECT_EQ(transfer.next, 1u);  // the first item went through, the second never
        EXPECT_EQ(rig.Sent(c.refusedWrite), 4);
        if (!c.guard.empty()) EXPECT_EQ(rig.Sent(c.guard), 4);
        EXPECT_EQ(rig.View("ErrMessage").Text, c.message);
        EXPECT_FALSE(rig.engine.State().BulkDownload);
        EXPECT_FALSE(rig.engine.State().ProgramDownloadInProgress);
        EXPECT_FALSE(rig.engine.State().ParameterWrite.Pending);
        EXPECT_FALSE(rig.engine.State().GuardedWrite.Pending);
        EXPECT_EQ(rig.engine.Station(0).ErrorCount, 4u);
        // Polling goes on.
        rig.RunRequests(rig.port.Writes.size() + 10);
        for (const auto& r : rig.Wire(rig.port.Writes.size() - 10))
            EXPECT_EQ(r.substr(0, 5), "S1 03");
        EXPECT_TRUE(rig.engine.Station(0).Running);
        EXPECT_GT(rig.port.Writes.size(), from);
    }
}

TEST(Refusals, ARefusalRightAfterAGoodUnlockPointsAtTheUnlockWord) {
    RefusalRig rig(sim::Family::KVN, 3);
    ASSERT_TRUE(rig.engine.RequestParameterWrite(0x471D, 12, true));
    rig.clock.RunUntil([&] { return rig.engine.Station(0).ErrorCount > 0; }, 10'000);
    const std::string text = rig.View("ErrMessage").Text.value_or("");
    EXPECT_NE(text.find("UnlockWord"), std::string::npos) << text;
    // A write that was not unlocked is refused for what it is.
    ASSERT_TRUE(rig.engine.RequestParameterWrite(0x4701, 0x0100));
    rig.clock.RunUntil([&] { return rig.engine.Station(0).ErrorCount > 1; }, 10'000);
    EXPECT_EQ(rig.View("ErrMessage").Text, "写入错误 : 不合法的指令 !!!");
}

// A Modbus device that is not one of ours refuses every register it is asked for: after the
// refusals of two requests in a row the monitor gives the slot up as it gives up a station
// that does not answer, with the refusal as the last word in ErrMessage.
TEST(Refusals, AStationThatRefusesEveryRequestIsDroppedWithTheRefusalShown) {
    for (const bool rtu : {false, true}) {
        SCOPED_TRACE(rtu ? "RTU" : "ASCII");
        SimRig rig(rtu);
        rig.RequestLimitMs = 600'000;
        sim::Controller& station = rig.Add(sim::Family::KVM, 1);
        sim::FaultConfig* faults = rig.line.Faults(station);
        ASSERT_NE(faults, nullptr);
        faults->Rule(sim::FaultKind::Exception).Probability = 1.0;
        int failures = 0;
        std::string last;
        rig.engine.ExchangeFailed = [&](int, int, link::ExchangeResult, const std::string& text) {
            ++failures;
            last = text;
        };
        rig.Start(0, 1);
        rig.clock.RunUntil([&] { return !rig.engine.Station(0).Running; }, 60'000);
        EXPECT_FALSE(rig.engine.Station(0).Running);
        EXPECT_EQ(rig.engine.State().ActiveSlotCount, 0);
        // The identification's refusal reads as a KVL's answer; then two requests, four
        // refusals each.
        EXPECT_EQ(failures, kRefusingStationLimit + 1);
        EXPECT_EQ(last, link::ExceptionReplyMessage(0x83, 2));
        EXPECT_FALSE(rig.port.IsOpen());
    }
}

}  // namespace
}  // namespace korvex::monitor
