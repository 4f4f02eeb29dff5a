// The poll cycle against simulated controllers: the frames on the wire and what the slots show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/catalogue.h"
#include "link/clock.h"
#include "monitor/control_names.h"
#include "monitor/monitor_engine.h"
#include "sim/line.h"
#include "sim/sim_port.h"
#include "test_support.h"

namespace korvex::monitor {
namespace {

using testing::Describe;
using testing::SimRig;
using testing::WireRequests;

const std::vector<std::string> kKvmStatusSteps = {
    "S5 03 4717x4", "S5 03 4700x4", "S5 03 4728x8", "S5 03 4700x4",
    "S5 03 4723x7", "S5 03 4751x1", "S5 03 4700x2", "S5 03 4700x1",
};
const std::vector<std::string> kParameterBlock = {
    "S5 03 4720x8", "S5 03 4710x8", "S5 03 4718x8", "S5 03 4708x8", "S5 03 4701x7",
};

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(PollCycle, SlotTwoAloneIsIdentifiedPolledAndItsParametersRead) {
    SimRig rig;
    sim::Controller& kvm = rig.Add(sim::Family::KVM, 5);
    kvm.SetSetValue(37.5);
    rig.Start(2, 5);
    EXPECT_EQ(rig.state.PortOwner, link::owner::Monitor);
    EXPECT_EQ(rig.engine.State().SelectedSlot, 2);
    rig.RunRequests(2 + 8 + 5 + 8);
    const auto expected = Concat(
        {{"S5 67 0012x3", "S5 03 4724x2"}, kKvmStatusSteps, kParameterBlock, kKvmStatusSteps});
    EXPECT_EQ(rig.Wire(), expected);

    EXPECT_EQ(rig.engine.Station(2).Status.Model, link::kModelKvm);
    EXPECT_EQ(rig.View("SV2").Text, "37.5");
    EXPECT_EQ(rig.View("SVDisp").Text, "37.5");
    EXPECT_EQ(rig.View("RunBt2").Text, std::string(link::msg::CaptionDisconnect));
    EXPECT_EQ(rig.View("SelPanel2").Colour, Colour::Yellow);
    EXPECT_EQ(rig.View("RunLED2").Colour, Colour::Lime);
    EXPECT_EQ(rig.View("KVXFace").Visible, true);
    EXPECT_EQ(rig.engine.Station(2).RequestCount, 23u);
    EXPECT_EQ(rig.View("ExecCnt2").Text, "23");
    EXPECT_EQ(rig.engine.Station(2).ErrorCount, 0u);
}

TEST(PollCycle, StepEightIsPolledOnlyWhileTheSlotsProgramRuns) {
    SimRig rig;
    sim::Controller& kvm = rig.Add(sim::Family::KVM, 5);
    rig.Start(2, 5);
    rig.RunRequests(2 + 8 + 5);  // identified, one cycle, parameter block
    // The station is switched to program control and run.
    ASSERT_TRUE(kvm.Poke(0x4719, 3));
    ASSERT_TRUE(kvm.Poke(0x4723, 1));
    const std::size_t from = rig.port.Writes.size();
    rig.RunRequests(from + 3 * 9 + 5);
    const auto wire = rig.Wire(from);
    int programReads = 0;
    for (const auto& r : wire) programReads += r == "S5 03 4762x6";
    EXPECT_GE(programReads, 2);
    EXPECT_TRUE(kvm.ProgramRunning());
    EXPECT_NE(rig.engine.Station(2).Status.ProgramFlag, 0);
    // The SV edit shows the program status (pattern 0, step 0 on the station's own display
    // selector), not the set value.
    EXPECT_EQ(rig.View("SV2").Text, "00-00");
    EXPECT_EQ(rig.View("ProgDisp").Visible, true);

    // Stopped again: step 8 drops out of the cycle.
    ASSERT_TRUE(kvm.Poke(0x4723, 0));
    rig.RunRequests(rig.port.Writes.size() + 2 * 9 + 5);
    const std::size_t after = rig.port.Writes.size();
    rig.RunRequests(after + 2 * 9 + 5);
    for (const auto& r : rig.Wire(after)) EXPECT_NE(r, "S5 03 4762x6");
    EXPECT_EQ(rig.engine.Station(2).Status.ProgramFlag, 0);
}

TEST(PollCycle, SlotsZeroAndThreeAlternateWithinEachStep) {
    SimRig rig;
    rig.Add(sim::Family::KVM, 1);
    rig.Add(sim::Family::KVM, 2);
    rig.Add(sim::Family::KVM, 3);
    rig.Add(sim::Family::KV7, 4);
    rig.engine.ComAddr0Change(1, 2);
    rig.engine.ComAddr0Change(2, 3);
    rig.Start(0, 1);
    rig.Start(3, 4);
    rig.RunRequests(150);
    const auto requests = WireRequests(rig.port, false);
    for (const auto& r : requests) {
        EXPECT_NE(r.Station, 2) << Describe(r);
        EXPECT_NE(r.Station, 3) << Describe(r);
    }
    // Once both are identified, every status step goes to slot 0 and then to slot 3.
    const std::vector<std::string> cycle = {
        "S1 03 4717x4", "S4 03 4717x4", "S1 03 4700x4", "S4 03 4700x4",
        "S1 03 4728x8", "S4 03 4728x8", "S1 03 4700x4", "S4 03 4700x4",
        "S1 03 4723x7", "S4 03 4723x7", "S1 03 4751x1", "S4 03 11B0x7",
        "S1 03 4700x2", "S4 03 1182x8", "S1 03 4700x1", "S4 03 118Bx1",
    };
    const auto wire = rig.Wire();
    // Skip to the first status cycle that starts after both identifications.
    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < wire.size(); ++i)
        if (wire[i] == "S4 03 4724x2") start = i + 1;
    ASSERT_GT(start, 0u);
    while (start < wire.size() && wire[start] != cycle[0]) ++start;
    ASSERT_LT(start + 2 * cycle.size(), wire.size());
    const std::vector<std::string> first(
        wire.begin() + static_cast<std::ptrdiff_t>(start),
        wire.begin() + static_cast<std::ptrdiff_t>(start + cycle.size()));
    EXPECT_EQ(first, cycle);
    EXPECT_EQ(rig.engine.State().SelectedSlot, 0);
    EXPECT_EQ(rig.engine.Station(3).Status.Model, link::kModelKv7);
}

TEST(PollCycle, AStationThatStopsAnsweringIsDroppedAtTheFourthTimeOut) {
    SimRig rig;
    rig.Add(sim::Family::KVM, 1);
    sim::Controller& silent = rig.Add(sim::Family::KVM, 2);
    rig.Start(0, 1);
    rig.Start(1, 2);
    rig.RunRequests(60);
    ASSERT_TRUE(rig.engine.Station(1).Running);
    rig.line.Faults(silent)->Rule(sim::FaultKind::NoReply).Probability = 1.0;

    // The next request to station 2 goes out four times in a row, 18 ticks apart and one more
    // tick for the line to fall quiet.
    rig.clock.RunUntil([&] { return !rig.engine.Station(1).Running; }, 60'000);
    const auto requests = WireRequests(rig.port, false);
    std::size_t last = requests.size();
    while (last > 0 && requests[last - 1].Station != 2) --last;
    ASSERT_GE(last, 4u);
    for (std::size_t i = last - 4; i < last; ++i) {
        EXPECT_EQ(requests[i].Bytes, requests[last - 1].Bytes);
        if (i > last - 4) {
            EXPECT_EQ(requests[i].AtMs - requests[i - 1].AtMs, (18 + 1) * link::kTickMs);
        }
    }
    EXPECT_EQ(rig.engine.Station(1).ErrorCount, 4u);
    EXPECT_EQ(rig.View("RunBt1").Text, "开始联机");
    EXPECT_EQ(rig.View("RunLED1").Colour, Colour::Grey);
    EXPECT_EQ(rig.View("ErrMessage").Text, std::string(link::msg::ReceiveTimeOut));
    EXPECT_EQ(rig.engine.State().ActiveSlotCount, 1);

    // Polling goes on with station 1 alone.
    const std::size_t from = rig.port.Writes.size();
    rig.RunRequests(from + 20);
    for (const auto& r : WireRequests(rig.port, false))
        if (r.AtMs > requests[last - 1].AtMs) {
            EXPECT_EQ(r.Station, 1) << Describe(r);
        }
    EXPECT_EQ(rig.View("RunLED0").Colour, Colour::Lime);
    EXPECT_TRUE(rig.port.IsOpen());
}

TEST(PollCycle, TheLastSlotDroppedClosesThePort) {
    SimRig rig;
    sim::Controller& kvm = rig.Add(sim::Family::KVM, 1);
    rig.Start(0, 1);
    rig.RunRequests(5);
    rig.line.Faults(kvm)->Rule(sim::FaultKind::NoReply).Probability = 1.0;
    rig.clock.RunUntil([&] { return !rig.port.IsOpen(); }, 60'000);
    EXPECT_FALSE(rig.engine.Station(0).Running);
    EXPECT_EQ(rig.state.PortOwner, link::owner::None);
    EXPECT_EQ(rig.View("PVDisp").Text, "");
    EXPECT_EQ(rig.View("File1").Enabled, false);
    EXPECT_TRUE(rig.clock.Idle());
}

TEST(Identification, AKvlAnsweringWithE7IsAKvl) {
    for (bool rtu : {false, true}) {
        SCOPED_TRACE(rtu ? "RTU" : "ASCII");
        SimRig rig(rtu);
        sim::Controller& kvl = rig.Add(sim::Family::KVL, 7);
        kvl.SetKvlIdentificationFunction(0xE7);
        rig.Start(1, 7);
        rig.RunRequests(3);
        const auto wire = rig.Wire();
        ASSERT_EQ(wire.size(), 3u);
        EXPECT_EQ(wire[0], "S7 67 0012x3");
        EXPECT_EQ(wire[1], "S7 03 470Fx2");  // a KVL's capability words
        EXPECT_EQ(wire[2], "S7 03 4728x4");
        EXPECT_EQ(rig.engine.Station(1).Status.Model, link::kModelKvl);
        EXPECT_EQ(rig.View("KVLFace").Visible, true);
        EXPECT_EQ(rig.View("ALM3LED").Visible, false);
        EXPECT_EQ(rig.engine.Station(1).ErrorCount, 0u);
    }
}

TEST(Identification, EveryFamilyIsPolledWithItsOwnCapabilityRead) {
    struct Case {
        sim::Family family;
        std::uint8_t model;
        const char* capability;
    } const cases[] = {
        {sim::Family::KVL, link::kModelKvl, "S3 03 470Fx2"},
        {sim::Family::KVM, link::kModelKvm, "S3 03 4724x2"},
        {sim::Family::KVN, link::kModelKvn, "S3 03 4751x1"},
        {sim::Family::KV7, link::kModelKv7, "S3 03 4724x2"},
    };
    for (const auto& c : cases) {
        SimRig rig;
        rig.Add(c.family, 3);
        rig.Start(0, 3);
        rig.RunRequests(2 + 9 + 1);
        EXPECT_EQ(rig.engine.Station(0).Status.Model, c.model);
        ASSERT_GE(rig.Wire().size(), 2u);
        EXPECT_EQ(rig.Wire()[1], c.capability);
        EXPECT_EQ(rig.engine.Station(0).ErrorCount, 0u) << rig.View("ErrMessage").Text.value_or("");
        EXPECT_FALSE(rig.View("PV0").Text.value_or("").empty());
    }
}

TEST(ParameterWrite, AnSvWriteIsEchoedCountedAndReadBack) {
    for (bool rtu : {false, true}) {
        SCOPED_TRACE(rtu ? "RTU" : "ASCII");
        SimRig rig(rtu);
        sim::Controller& kvm = rig.Add(sim::Family::KVM, 5);
        ASSERT_TRUE(kvm.Poke(0x4726, 1));  // communication write allowed
        rig.Start(0, 5);
        rig.RunRequests(2 + 8 + 5 + 3);
        std::vector<WriteOutcome> outcomes;
        rig.engine.WriteDone = [&](const WriteOutcome& o) { outcomes.push_back(o); };
        const std::uint32_t before = rig.engine.Station(0).RequestCount;
        ASSERT_TRUE(rig.engine.RequestParameterWrite(0x4701, 0x01F4));  // 50.0
        const std::size_t from = rig.port.Writes.size();
        rig.RunRequests(from + 1 + 2 + 8 + 5);
        const auto wire = rig.Wire(from);
        ASSERT_GE(wire.size(), 2u);
        // The write goes out right after the poll request that was outstanding.
        EXPECT_TRUE(wire[0] == "S5 06 4701=01F4" || wire[1] == "S5 06 4701=01F4") << wire[0];
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].Result, link::ExchangeResult::Good);
        EXPECT_EQ(kvm.Peek(0x4701), 0x01F4);
        // The echo makes the cycle read the parameter block again.
        int blockReads = 0;
        for (const auto& r : wire) blockReads += r == "S5 03 4701x7";
        EXPECT_EQ(blockReads, 1);
        EXPECT_EQ(rig.View("SV0").Text, "50.0");
        EXPECT_GT(rig.engine.Station(0).RequestCount, before + 1);
        EXPECT_EQ(rig.engine.Station(0).ErrorCount, 0u);
    }
}

TEST(ParameterWrite, AGuardedWriteSendsTheUnlockWordFirst) {
    SimRig rig;
    sim::Controller& kvm = rig.Add(sim::Family::KVM, 5);
    ASSERT_TRUE(kvm.Poke(0x4726, 1));
    rig.Start(0, 5);
    rig.RunRequests(4);
    ASSERT_TRUE(rig.engine.RequestParameterWrite(0x471D, 0x000C, true));  // PV offset 1.2
    const std::size_t from = rig.port.Writes.size();
    rig.RunRequests(from + 4);
    const auto wire = rig.Wire(from - 1);
    std::size_t guard = 0;
    while (guard < wire.size() && wire[guard] != "S5 06 472A=5A5A") ++guard;
    ASSERT_LT(guard + 1, wire.size());
    EXPECT_EQ(wire[guard + 1], "S5 06 471D=000C");
    EXPECT_EQ(kvm.Peek(0x471D), 0x000C);
    EXPECT_FALSE(rig.engine.State().GuardedWrite.Acknowledged);  // one unlock, one write
    EXPECT_FALSE(rig.engine.State().GuardedWrite.Pending);
    EXPECT_EQ(rig.engine.Station(0).ErrorCount, 0u);
}

TEST(ExchangeFaults, AReplyFromTheWrongStationIsShownNotUsedAndAskedForAgain) {
    SimRig rig;
    sim::Controller& kvm = rig.Add(sim::Family::KVM, 5);
    rig.Start(0, 5);
    // Identified, one cycle, the parameter block, and step 2 of the next cycle on its way (a
    // controller answers as it hears, so a fault set now strikes the next request's reply).
    rig.RunRequests(2 + 8 + 5 + 1);
    kvm.SetSetValue(99.9);
    rig.line.Faults(kvm)->Rule(sim::FaultKind::WrongStation).Count = 1;
    rig.RunRequests(2 + 8 + 5 + 3);
    EXPECT_EQ(rig.View("ErrMessage").Text, std::string(link::msg::FunctionAddressError));
    EXPECT_EQ(rig.engine.Station(0).ErrorCount, 1u);
    EXPECT_EQ(rig.View("RunLED0").Colour, Colour::Red);
    // The step-3 reply was not taken; step 3 was asked again, and its answer shows.
    const auto wire = rig.Wire(2 + 8 + 5 + 1);
    ASSERT_EQ(wire.size(), 2u);
    EXPECT_EQ(wire[0], "S5 03 4700x4");
    EXPECT_EQ(wire[1], "S5 03 4700x4");
    rig.RunRequests(2 + 8 + 5 + 4);
    EXPECT_EQ(rig.Wire(2 + 8 + 5 + 3)[0], "S5 03 4728x8");
    EXPECT_EQ(rig.View("SV0").Text, "99.9");
    EXPECT_EQ(rig.View("RunLED0").Colour, Colour::Lime);
}

TEST(ExchangeFaults, ACorruptCheckIsCountedAndTheRequestSentAgain) {
    SimRig rig(true);
    sim::Controller& kvm = rig.Add(sim::Family::KVM, 5);
    rig.Start(0, 5);
    rig.RunRequests(4);
    rig.line.Faults(kvm)->Rule(sim::FaultKind::CorruptCheck).Count = 1;
    rig.RunRequests(6);
    const auto requests = WireRequests(rig.port, true);
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_EQ(requests[5].Bytes, requests[4].Bytes);
    EXPECT_NE(requests[4].Bytes, requests[3].Bytes);
    EXPECT_EQ(rig.View("ErrMessage").Text, std::string(link::msg::ReplyChecksumError));
    EXPECT_EQ(rig.engine.Station(0).ErrorCount, 1u);
}

TEST(Closing, ClosingMidExchangeClosesAtTheReply) {
    SimRig rig;
    rig.Add(sim::Family::KVM, 5);
    rig.line.SetTiming({false, 30, 0});
    rig.Start(0, 5);
    rig.RunRequests(3);
    ASSERT_TRUE(rig.engine.State().RequestOutstanding);
    int closed = 0;
    rig.engine.CloseWindow = [&] { ++closed; };
    EXPECT_FALSE(rig.engine.Close2Click());
    EXPECT_TRUE(rig.port.IsOpen());
    EXPECT_EQ(closed, 0);
    rig.clock.AdvanceBy(40);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(rig.port.IsOpen());
    EXPECT_EQ(rig.state.PortOwner, link::owner::None);
    rig.clock.AdvanceBy(5'000);
    EXPECT_EQ(rig.port.Writes.size(), 3u);
    EXPECT_EQ(rig.View("File1").Enabled, false);

    // With nothing outstanding the window closes at once.
    SimRig idle;
    EXPECT_TRUE(idle.engine.Close2Click());
}

TEST(Selection, ChoosingAnotherSlotIdentifiesItAndReadsItsParameters) {
    SimRig rig;
    rig.Add(sim::Family::KVM, 1);
    rig.Add(sim::Family::KVL, 2);
    rig.Start(0, 1);
    rig.Start(1, 2);
    rig.RunRequests(60);
    rig.engine.Adr0LbClick(1);
    EXPECT_EQ(rig.engine.State().SelectedSlot, 1);
    EXPECT_EQ(rig.View("SelPanel0").Colour, Colour::Silver);
    EXPECT_EQ(rig.View("SelPanel1").Colour, Colour::Yellow);
    const std::size_t from = rig.port.Writes.size();
    rig.RunRequests(from + 40);
    const auto wire = rig.Wire(from);
    // After the outstanding request's reply, slot 1 is identified again; its parameter block
    // follows the status steps.
    EXPECT_EQ(wire[0], "S2 67 0012x3");
    EXPECT_EQ(wire[1], "S2 03 470Fx2");
    bool kvlBlock = false;
    for (const auto& r : wire) kvlBlock = kvlBlock || r == "S2 03 4731x1";
    EXPECT_TRUE(kvlBlock);
    EXPECT_EQ(rig.View("KVLFace").Visible, true);
}

TEST(Selection, ANewAddressOnARunningSlotIsIdentifiedAtItsNextVisit) {
    SimRig rig;
    rig.Add(sim::Family::KVM, 1);
    rig.Add(sim::Family::KVN, 9);
    rig.Start(0, 1);
    rig.RunRequests(12);
    rig.engine.ComAddr0Change(0, 9);
    EXPECT_EQ(rig.engine.Station(0).Address, 9);
    const std::size_t from = rig.port.Writes.size();
    rig.RunRequests(from + 3);
    const auto wire = rig.Wire(from);
    EXPECT_EQ(wire[0], "S9 67 0012x3");
    EXPECT_EQ(wire[1], "S9 03 4751x1");
    EXPECT_EQ(rig.engine.Station(0).Status.Model, link::kModelKvn);
    EXPECT_EQ(rig.engine.Station(0).ErrorCount, 0u);
}

}  // namespace
}  // namespace korvex::monitor
