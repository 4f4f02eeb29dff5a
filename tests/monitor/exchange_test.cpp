// Exchange edge cases with scripted stations: replies no healthy controller sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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
using testing::ScriptedStation;
using testing::WireRequests;

using testing::ScriptRig;

TEST(Exceptions, AnRtuReadExceptionIsTakenAtItsFiveBytes) {
    ScriptRig rig(true);
    ScriptedStation& kvm = rig.AddKvm(1);
    int refusals = 1;
    kvm.Reply = [&](const testing::WireRequest& r) -> std::optional<std::vector<std::uint8_t>> {
        if (r.Register == 0x4717 && refusals-- > 0) return std::vector<std::uint8_t>{0x83, 0x02};
        return std::nullopt;
    };
    rig.Start(0, 1);
    rig.RunRequests(4);
    const auto requests = WireRequests(rig.port, true);
    ASSERT_EQ(Describe(requests[2]), "S1 03 4717x4");
    ASSERT_EQ(Describe(requests[3]), "S1 03 4717x4");
    // An exception's head gives its length: 5 bytes, examined at once, without waiting for
    // the 13 a data reply would take.
    EXPECT_EQ(requests[3].AtMs - requests[2].AtMs, rig.line.ReplyDelayMs);
    EXPECT_EQ(rig.View("ErrMessage").Text, "读取错误 : 非法功能地址 !!!");
    EXPECT_EQ(rig.engine.Station(0).ErrorCount, 1u);
    EXPECT_EQ(rig.engine.State().ReadExceptions, 1);
    rig.RunRequests(6);
    EXPECT_EQ(rig.Wire()[4], "S1 03 4700x4");  // polling goes on
    EXPECT_EQ(rig.engine.State().ReadExceptions, 0);
    EXPECT_EQ(rig.View("RunLED0").Colour, Colour::Lime);
}

TEST(Exceptions, MoreThanThreeRefusalsMoveTheCyclePastTheStep) {
    ScriptRig rig;
    ScriptedStation& kvm = rig.AddKvm(1);
    kvm.Reply = [](const testing::WireRequest& r) -> std::optional<std::vector<std::uint8_t>> {
        if (r.Register == 0x4728) return std::vector<std::uint8_t>{0x83, 0x0B};
        return std::nullopt;
    };
    rig.Start(0, 1);
    rig.RunRequests(2 + 2 + 4 + 1);
    const auto wire = rig.Wire();
    const std::vector<std::string> expected = {
        "S1 67 0012x3", "S1 03 4724x2", "S1 03 4717x4", "S1 03 4700x4", "S1 03 4728x8",
        "S1 03 4728x8", "S1 03 4728x8", "S1 03 4728x8", "S1 03 4700x4",
    };
    EXPECT_EQ(wire, expected);
    EXPECT_EQ(rig.View("ErrMessage").Text, "读取错误 : 非法资料封包 !!!");
    EXPECT_EQ(rig.engine.Station(0).ErrorCount, 4u);
}

TEST(Exceptions, ASingleRefusedWriteIsDroppedWithTheControllersReason) {
    for (const std::uint8_t refusal : {std::uint8_t{0x86}, std::uint8_t{0xE8}}) {
        SCOPED_TRACE(refusal);
        ScriptRig rig;
        ScriptedStation& kvm = rig.AddKvm(1);
        kvm.Reply = [&](const testing::WireRequest& r) -> std::optional<std::vector<std::uint8_t>> {
            if (r.Function == 0x06) return std::vector<std::uint8_t>{refusal, 0x03};
            return std::nullopt;
        };
        std::vector<WriteOutcome> outcomes;
        rig.engine.WriteDone = [&](const WriteOutcome& o) { outcomes.push_back(o); };
        rig.Start(0, 1);
        rig.RunRequests(3);
        ASSERT_TRUE(rig.engine.RequestParameterWrite(0x4701, 10));
        rig.RunRequests(3 + 6);
        int writes = 0;
        for (const auto& r : rig.Wire()) writes += r == "S1 06 4701=000A";
        EXPECT_EQ(writes, 1);
        EXPECT_FALSE(rig.engine.State().ParameterWrite.Pending);
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].Result, link::ExchangeResult::ExceptionReply);
        EXPECT_EQ(rig.View("ErrMessage").Text, "写入错误 : 非法资料内容 !!!");
        EXPECT_EQ(rig.engine.State().WriteExceptions, 1);
        EXPECT_EQ(rig.engine.Station(0).ErrorCount, 1u);
        EXPECT_EQ(rig.Wire().back().substr(0, 5), "S1 03");  // polling goes on
    }
}

TEST(Identification, AKvlsOwn77AnswerIsTakenWithoutItsLrc) {
    ScriptRig rig;
    ScriptedStation& kvl = rig.line.Add(7, 0);
    kvl.Reply = [&](const testing::WireRequest& r) -> std::optional<std::vector<std::uint8_t>> {
        if (r.Function != 0x67) return std::nullopt;
        // What a KVL sends: its 0x77 answer with a check byte that is not an LRC.
        rig.port.DeliverToProgram(std::string(":07770600020000000000\r\n"), 5);
        return std::vector<std::uint8_t>{};
    };
    rig.Start(0, 7);
    rig.RunRequests(2);
    EXPECT_EQ(rig.engine.Station(0).Status.Model, link::kModelKvl);
    EXPECT_EQ(rig.Wire()[1], "S7 03 470Fx2");
    EXPECT_EQ(rig.engine.Station(0).ErrorCount, 0u);
}

TEST(ParameterWrite, AnAsciiWriteWaitsFiftyTicksForItsEcho) {
    ScriptRig rig;
    ScriptedStation& kvm = rig.AddKvm(1);
    kvm.Reply = [](const testing::WireRequest& r) -> std::optional<std::vector<std::uint8_t>> {
        if (r.Function == 0x06) return std::vector<std::uint8_t>{};
        return std::nullopt;
    };
    rig.Start(0, 1);
    rig.RunRequests(3);
    ASSERT_TRUE(rig.engine.RequestParameterWrite(0x4701, 0x01F4));
    rig.RunRequests(5);
    const auto requests = WireRequests(rig.port, false);
    ASSERT_EQ(Describe(requests[3]), "S1 06 4701=01F4");
    ASSERT_EQ(Describe(requests[4]), "S1 06 4701=01F4");
    // 50 ticks, then one tick for the line to fall quiet.
    EXPECT_EQ(requests[4].AtMs - requests[3].AtMs, (50 + 1) * link::kTickMs);
    EXPECT_EQ(rig.View("ErrMessage").Text, std::string(link::msg::ReceiveTimeOut));
}

TEST(Password, AKvnIsIdentifiedAgainAfterItsPasswordWrite) {
    testing::SimRig rig;
    sim::Controller& kvn = rig.Add(sim::Family::KVN, 1);
    ASSERT_TRUE(kvn.SetProtection(3, 0x01));
    ASSERT_TRUE(kvn.SetPassword(1, 0x1234));
    rig.Start(0, 1);
    rig.RunRequests(2 + 8);
    ASSERT_TRUE(rig.engine.Station(0).Status.KvnReduced());
    rig.engine.SetPasswordWrite(true);
    ASSERT_TRUE(rig.engine.RequestParameterWrite(0x106B, 0x1234));  // level 0 with password 1
    rig.RunRequests(2 + 8 + 4);
    const auto wire = rig.Wire(2 + 8);
    ASSERT_EQ(wire.size(), 4u);
    EXPECT_EQ(wire[0], "S1 06 106B=1234");
    EXPECT_EQ(wire[1], "S1 67 0012x3");
    EXPECT_EQ(wire[2], "S1 03 4751x1");
    EXPECT_EQ(kvn.ProtectionLevel(), 0);
    EXPECT_FALSE(rig.engine.Station(0).Status.KvnReduced());
    EXPECT_FALSE(rig.engine.State().PasswordWrite);
    EXPECT_EQ(wire[3], "S1 03 471Ax6");  // the full register set again
}

TEST(EchoCheck, AnEchoDifferingOnlyInTheValuesLowByteIsAMismatch) {
    for (bool rtu : {false, true}) {
        SCOPED_TRACE(rtu ? "RTU" : "ASCII");
        ScriptRig rig(rtu);
        ScriptedStation& kvm = rig.AddKvm(1);
        kvm.Reply = [](const testing::WireRequest& r) -> std::optional<std::vector<std::uint8_t>> {
            if (r.Function != 0x06) return std::nullopt;
            return std::vector<std::uint8_t>{
                0x06, static_cast<std::uint8_t>(r.Register >> 8),
                static_cast<std::uint8_t>(r.Register),
                static_cast<std::uint8_t>(r.CountOrValue >> 8),
                static_cast<std::uint8_t>((r.CountOrValue + 1) & 0xFF)};
        };
        std::vector<WriteOutcome> outcomes;
        rig.engine.WriteDone = [&](const WriteOutcome& o) { outcomes.push_back(o); };
        rig.Start(0, 1);
        rig.RunRequests(3);
        ASSERT_TRUE(rig.engine.RequestParameterWrite(0x4701, 0x0123));
        rig.RunRequests(5);
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].Result, link::ExchangeResult::EchoMismatch);
        EXPECT_EQ(rig.engine.State().ExchangeResult, link::ExchangeResult::EchoMismatch);
        EXPECT_EQ(rig.View("ErrMessage").Text, std::string(link::msg::WriteEchoMismatch));
        EXPECT_EQ(rig.engine.Station(0).ErrorCount, 1u);
        EXPECT_FALSE(rig.engine.State().ParameterWrite.Pending);
        EXPECT_TRUE(rig.engine.State().RereadParameters);
        EXPECT_EQ(rig.View("RunLED0").Colour, Colour::Red);
    }
}

TEST(ReceiveBuffer, AnOverLongReplyIsCutAndReportedAsAFormatError) {
    for (bool rtu : {false, true}) {
        SCOPED_TRACE(rtu ? "RTU" : "ASCII");
        ScriptRig rig(rtu);
        ScriptedStation& kvm = rig.AddKvm(1);
        bool flood = true;
        kvm.Reply = [&](const testing::WireRequest& r) -> std::optional<std::vector<std::uint8_t>> {
            if (r.Register != 0x4717 || !flood) return std::nullopt;
            flood = false;
            // A byte count of 250: 255 bytes in RTU, 511 characters in ASCII.
            std::vector<std::uint8_t> pdu{0x03, 250};
            pdu.resize(252, 0x11);
            return pdu;
        };
        rig.Start(0, 1);
        rig.RunRequests(4);
        EXPECT_LE(rig.engine.Exchange().ReceiveLength, kReceiveBufferSize);
        EXPECT_EQ(rig.View("ErrMessage").Text, std::string(link::msg::ReplyFormatError));
        EXPECT_EQ(rig.engine.Station(0).ErrorCount, 1u);
        const auto wire = rig.Wire();
        EXPECT_EQ(wire[3], "S1 03 4717x4");  // the same request again
        rig.RunRequests(5);
        EXPECT_EQ(rig.Wire()[4], "S1 03 4700x4");
    }
}

TEST(ReplyAssembly, AnAsciiReplySplitOverSeveralChunksEndsAtItsLineFeed) {
    ScriptRig rig;
    ScriptedStation& kvm = rig.AddKvm(1);
    kvm.Silent = true;
    rig.Start(0, 1);
    rig.clock.RunDue();
    ASSERT_EQ(rig.port.Writes.size(), 1u);
    const std::string reply = ":0167060002000100008F\r\n";
    rig.port.DeliverToProgram(reply.substr(0, 7), 100);
    rig.port.DeliverToProgram(reply.substr(7, 10), 900);
    rig.port.DeliverToProgram(reply.substr(17), 1800);  // each chunk re-arms the 18 ticks
    rig.clock.AdvanceBy(1799);
    EXPECT_EQ(rig.port.Writes.size(), 1u);
    rig.clock.AdvanceBy(1);
    EXPECT_EQ(rig.port.Writes.size(), 2u);
    EXPECT_EQ(rig.engine.Station(0).Status.Model, link::kModelKvm);
    EXPECT_EQ(rig.engine.Station(0).ErrorCount, 0u);
}

TEST(RtuGap, RequestsOfSeveralSlotsAreMoreThanTwentyMillisecondsApart) {
    ScriptRig rig(true);
    rig.AddKvm(1);
    rig.AddKvm(2);
    rig.Start(0, 1);
    rig.RunRequests(4);
    // One slot: the next request follows a reply of known length at once (the identification
    // reply before it ends in silence).
    auto requests = WireRequests(rig.port, true);
    EXPECT_EQ(requests[3].AtMs - requests[2].AtMs, rig.line.ReplyDelayMs);
    rig.Start(1, 2);
    rig.RunRequests(30);
    requests = WireRequests(rig.port, true);
    std::size_t twoSlots = 0;
    for (std::size_t i = 5; i < requests.size(); ++i) {
        const std::int64_t afterReply =
            requests[i].AtMs - requests[i - 1].AtMs - rig.line.ReplyDelayMs;
        EXPECT_GT(afterReply, 20) << i;
        twoSlots += requests[i].Station == 2;
    }
    EXPECT_GT(twoSlots, 5u);
    EXPECT_EQ(rig.engine.Station(1).ErrorCount, 0u);
}

TEST(RtuGap, TheChosenPauseHoldsButNeverBelowThreeAndAHalfCharacters) {
    struct Case {
        int gapMs, baud, expectedMs;
    } const cases[] = {{5, 38400, 5}, {0, 38400, 1}, {3, 2400, 15}, {40, 9600, 40}};
    for (const auto& c : cases) {
        ScriptRig rig(true, c.baud);
        rig.state.RtuGapMs = c.gapMs;
        rig.AddKvm(1);
        rig.AddKvm(2);
        // Each poll cycle's time goes to the counters panel from the second cycle on.
        std::vector<std::int64_t> cycleEnds;
        rig.engine.CycleCompleted = [&] {
            if (!cycleEnds.empty())
                EXPECT_EQ(rig.engine.State().LastCycleMs, rig.clock.NowMs() - cycleEnds.back());
            cycleEnds.push_back(rig.clock.NowMs());
        };
        rig.Start(0, 1);
        rig.RunRequests(4);
        rig.Start(1, 2);
        rig.RunRequests(80);
        const auto requests = WireRequests(rig.port, true);
        ASSERT_GT(requests.size(), 10u);
        ASSERT_GE(cycleEnds.size(), 2u) << c.baud;
        EXPECT_GT(rig.engine.State().LastCycleMs, 0);
        EXPECT_EQ(rig.engine.Display().At(names::CycleTime).Text,
                  std::to_string(rig.engine.State().LastCycleMs) + " ms");
        std::int64_t shortest = INT64_MAX;
        for (std::size_t i = 6; i < requests.size(); ++i)
            shortest =
                std::min(shortest, requests[i].AtMs - requests[i - 1].AtMs - rig.line.ReplyDelayMs);
        EXPECT_EQ(shortest, c.expectedMs) << c.gapMs << " ms at " << c.baud;
        EXPECT_EQ(rig.engine.Station(1).ErrorCount, 0u) << c.baud;
    }
}

TEST(RtuTimeOut, TheReplyTimerFollowsTheBaudRate) {
    // After the time-out the line must be quiet for 3.5 characters (at least 2 ms) before the
    // request goes out again.
    struct Case {
        int baud, ticks, quietMs;
    } const cases[] = {{2400, 3, 15}, {4800, 3, 8}, {9600, 2, 4}, {19200, 2, 2}, {38400, 1, 2}};
    for (const auto& c : cases) {
        ScriptRig rig(true, c.baud);
        rig.AddKvm(1).Silent = true;
        rig.Start(0, 1);
        rig.RunRequests(2);
        const auto requests = WireRequests(rig.port, true);
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[1].AtMs - requests[0].AtMs, c.ticks * link::kTickMs + c.quietMs)
            << c.baud;
    }
}

TEST(PortFailure, AStartOnAPortThatCannotOpenIsTakenBack) {
    ScriptRig rig;
    rig.port.FailOpenWith(link::PortErrorKind::Busy);
    std::vector<link::PortError> failures;
    rig.engine.PortFailed = [&](const link::PortError& e) { failures.push_back(e); };
    rig.Start(0, 1);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].Kind, link::PortErrorKind::Busy);
    EXPECT_FALSE(rig.engine.Station(0).Running);
    EXPECT_EQ(rig.engine.State().ActiveSlotCount, 0);
    EXPECT_EQ(rig.View("RunBt0").Text, "开始联机");
    EXPECT_EQ(rig.state.PortOwner, link::owner::None);
    EXPECT_TRUE(rig.port.Writes.empty());
    // Only a device lost under running slots is waited for.
    EXPECT_FALSE(rig.engine.DeviceGone());
    EXPECT_TRUE(rig.clock.Idle());
}

TEST(Counters, ClearingTheLastErrorsShowsAllNormal) {
    ScriptRig rig;
    rig.AddKvm(1).Silent = true;
    rig.Start(0, 1);
    rig.RunRequests(3);
    ASSERT_EQ(rig.engine.Station(0).ErrorCount, 2u);
    EXPECT_EQ(rig.View("ErrCnt0").Text, "2");
    EXPECT_EQ(rig.View("ErrMessage").Colour, Colour::Red);
    rig.engine.ClrBt0MouseDown(0);
    EXPECT_EQ(rig.View("ErrCnt0").Text, "0");
    EXPECT_EQ(rig.View("ExecCnt0").Text, "0");
    EXPECT_EQ(rig.View("ErrMessage").Text, std::string(link::msg::AllNormal));
    EXPECT_EQ(rig.View("ErrMessage").Colour, Colour::Green);
}

TEST(Lamps, ARestartedSlotDrawsItsUnchangedLampsAgain) {
    ScriptRig rig;
    rig.AddKvm(1).Registers[0x4728] = 0x14;  // alarm 1, °C
    rig.Start(0, 1);
    rig.RunRequests(8);
    EXPECT_EQ(rig.View("ALM1LED0").Colour, Colour::Red);
    EXPECT_EQ(rig.View("ALM1LED").Colour, Colour::Red);
    rig.engine.RunBt0Click(0);
    rig.clock.RunUntil([&] { return !rig.port.IsOpen(); }, 10'000);
    EXPECT_EQ(rig.View("DegLb0").Text, "");  // the unit was the stopped station's
    EXPECT_EQ(rig.View("ALM1LED0").Colour, Colour::Silver);
    EXPECT_EQ(rig.View("ALM1LED").Colour, Colour::Grey);
    rig.engine.RunBt0Click(0);
    rig.RunRequests(rig.port.Writes.size() + 6);
    EXPECT_EQ(rig.View("ALM1LED0").Colour, Colour::Red);
    EXPECT_EQ(rig.View("ALM1LED").Colour, Colour::Red);
    EXPECT_EQ(rig.View("DegLb0").Text, "C");
}

}  // namespace
}  // namespace korvex::monitor
