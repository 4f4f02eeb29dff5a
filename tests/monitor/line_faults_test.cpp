// Replies that a bad line mangles, duplicates, delays or never ends, and the adapter that
// hands the PC its own request back: none may stall the line or put a wrong value on the screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "link/catalogue.h"
#include "link/clock.h"
#include "link/frame_codec.h"
#include "monitor/monitor_engine.h"
#include "sim/line.h"
#include "sim/sim_port.h"
#include "test_support.h"

namespace korvex::monitor {
namespace {

using testing::ScriptedStation;
using testing::ScriptRig;
using testing::SimRig;
using testing::WireRequest;
using Bytes = std::vector<std::uint8_t>;

Bytes Frame(bool rtu, std::uint8_t station, Bytes pdu) {
    pdu.insert(pdu.begin(), station);
    return link::EncodeFrame(rtu, pdu);
}

Bytes Words(std::size_t count, std::uint16_t value = 0x0102) {
    Bytes pdu{0x03, static_cast<std::uint8_t>(count * 2)};
    for (std::size_t i = 0; i < count; ++i) {
        pdu.push_back(static_cast<std::uint8_t>(value >> 8));
        pdu.push_back(static_cast<std::uint8_t>(value));
    }
    return pdu;
}

// The LRC digit or the CRC byte changed: still hex, still the right length.
Bytes BadCheck(bool rtu, Bytes frame) {
    if (rtu) {
        frame.back() ^= 0xFF;
    } else {
        std::uint8_t& digit = frame[frame.size() - 3];
        digit = digit == '0' ? '1' : '0';
    }
    return frame;
}

int Count(const std::vector<std::string>& wire, const std::string& request) {
    int n = 0;
    for (const auto& r : wire) n += r == request;
    return n;
}

TEST(ReplyAssembly, AByteAfterTheLineFeedInTheSameChunkIsDroppedNotATimeOut) {
    ScriptRig rig;
    rig.AddKvm(1).Silent = true;
    rig.Start(0, 1);
    rig.clock.RunDue();
    rig.port.DeliverToProgram(std::string(":0167060002000100008F\r\nZ"), 10);
    rig.clock.AdvanceBy(20);
    EXPECT_EQ(rig.port.Writes.size(), 2u);
    EXPECT_EQ(rig.engine.Station(0).Status.Model, link::kModelKvm);
    EXPECT_EQ(rig.engine.Station(0).ErrorCount, 0u);
    EXPECT_EQ(rig.engine.Trace().BytesAfterReply, 1u);
}

// Step 2 (0x4717, four words) of a station that answers it only with what cannot be used.
TEST(UnusableReplies, MoreThanThreeInARowDropTheStationAsTimeOutsDo) {
    struct Case {
        const char* name;
        bool rtu;
        // The n-th answer (from 0) to step 2; empty: silence.
        std::function<Bytes(int n)> reply;
        std::string_view message;
        int requests;  // step 2 sent this often before the slot is dropped
    } const cases[] = {
        {"a persistent bad LRC", false,
         [](int) { return BadCheck(false, Frame(false, 1, Words(4))); },
         link::msg::ReplyChecksumError, 4},
        {"a persistent bad CRC", true, [](int) { return BadCheck(true, Frame(true, 1, Words(4))); },
         link::msg::ReplyChecksumError, 4},
        {"more words than asked", false, [](int) { return Frame(false, 1, Words(5)); },
         link::msg::ReplyFormatError, 4},
        {"fewer words than asked (a short reply)", true,
         [](int) { return Frame(true, 1, Words(3)); }, link::msg::ReplyFormatError, 4},
        {"a byte count the frame does not carry", false,
         [](int) {
             Bytes pdu = Words(4);
             pdu[1] = 10;
             return Frame(false, 1, pdu);
         },
         link::msg::ReplyFormatError, 4},
        {"an RTU reply cut short", true,
         [](int) {
             Bytes f = Frame(true, 1, Words(4));
             f.resize(f.size() - 2);
             return f;
         },
         link::msg::ReplyFormatError, 4},
        {"a non-hex ASCII reply", false,
         [](int) {
             Bytes f = Frame(false, 1, Words(4));
             f[8] = 'G';
             return f;
         },
         link::msg::ReplyFormatError, 4},
        {"another station", false, [](int) { return Frame(false, 2, Words(4)); },
         link::msg::FunctionAddressError, 4},
        {"a function nobody asked for", true,
         [](int) {
             return Frame(true, 1, {0x45, 0x01});
         },
         link::msg::UnknownCommand, 4},
        // Garbage must not reset the count of time-outs in a row.
        {"silence and bad checks in turn", false,
         [](int n) { return n % 2 ? BadCheck(false, Frame(false, 1, Words(4))) : Bytes{}; },
         link::msg::ReceiveTimeOut, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptRig rig(c.rtu);
        ScriptedStation& kvm = rig.AddKvm(1);
        int answers = 0;
        kvm.Reply = [&](const WireRequest& r) -> std::optional<Bytes> {
            if (r.Register != 0x4717) return std::nullopt;
            const Bytes reply = c.reply(answers++);
            if (!reply.empty()) rig.port.DeliverToProgram(reply, 5);
            return Bytes{};
        };
        rig.Start(0, 1);
        rig.clock.RunUntil([&] { return !rig.engine.Station(0).Running; }, 60'000);
        EXPECT_FALSE(rig.engine.Station(0).Running);
        EXPECT_EQ(Count(rig.Wire(), "S1 03 4717x4"), c.requests);
        EXPECT_EQ(rig.engine.Station(0).ErrorCount, static_cast<std::uint32_t>(c.requests));
        EXPECT_EQ(rig.View("ErrMessage").Text, std::string(c.message));
        EXPECT_EQ(rig.View("RunBt0").Text, "开始联机");
        EXPECT_FALSE(rig.port.IsOpen());
    }
}

TEST(WrongStation, AtTheCapabilityStepTheRequestIsSentAgainAndTheDecimalPointKept) {
    ScriptRig rig;
    ScriptedStation& kvm = rig.AddKvm(1);
    kvm.Registers[0x4725] = 2;  // two decimals
    kvm.Registers[0x4700] = 2530;
    bool once = true;
    kvm.Reply = [&](const WireRequest& r) -> std::optional<Bytes> {
        if (r.Register != 0x4724 || !std::exchange(once, false)) return std::nullopt;
        rig.line.Deliver(9, {0x03, 4, 0x00, 0x01, 0x00, 0x02}, 5);
        return Bytes{};
    };
    rig.Start(0, 1);
    rig.RunRequests(3 + 8);
    const auto wire = rig.Wire();
    EXPECT_EQ(wire[1], "S1 03 4724x2");
    EXPECT_EQ(wire[2], "S1 03 4724x2");
    EXPECT_EQ(rig.View("PV0").Text, "25.30");
    EXPECT_EQ(rig.engine.Station(0).ErrorCount, 1u);
}

// The write's echo that cannot be used is sent again within the same limit: a station must not
// get the same write hundreds of times (its EEPROM wears).
TEST(UnusableReplies, AWriteWhoseEchoCannotBeUsedIsNotSentWithoutEnd) {
    struct Case {
        const char* name;
        bool rtu;
        std::function<Bytes(const WireRequest&)> echo;
    } const cases[] = {
        {"a bad check", false,
         [](const WireRequest& r) {
             return BadCheck(false, Bytes(r.Bytes.begin(), r.Bytes.end()));
         }},
        {"another station", true,
         [](const WireRequest& r) {
             Bytes body(r.Bytes.begin(), r.Bytes.begin() + 6);
             body[0] = 2;
             return link::EncodeFrame(true, body);
         }},
        {"cut short", true,
         [](const WireRequest& r) { return Bytes(r.Bytes.begin(), r.Bytes.end() - 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptRig rig(c.rtu);
        ScriptedStation& kvm = rig.AddKvm(1);
        kvm.Reply = [&](const WireRequest& r) -> std::optional<Bytes> {
            if (r.Function != 0x06) return std::nullopt;
            rig.port.DeliverToProgram(c.echo(r), 5);
            return Bytes{};
        };
        rig.Start(0, 1);
        rig.RunRequests(3);
        ASSERT_TRUE(rig.engine.RequestParameterWrite(0x4701, 0x01F4));
        rig.clock.RunUntil([&] { return !rig.engine.Station(0).Running; }, 60'000);
        EXPECT_EQ(Count(rig.Wire(), "S1 06 4701=01F4"), 4);
        EXPECT_FALSE(rig.engine.Station(0).Running);
    }
}

// A reply that cannot complete ends as a format error, and a close that waits for it comes.
TEST(BabblingLine, AReplyThatNeverCompletesEndsAndTheDeferredCloseComes) {
    struct Case {
        const char* name;
        bool rtu;
        int chunk;  // bytes every 10 ms
        int everyMs;
    } const cases[] = {
        {"ASCII without a line feed, fast", false, 16, 10},
        {"ASCII without a line feed, a byte now and then", false, 1, 40},
        {"RTU without a pause", true, 16, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptRig rig(c.rtu);
        ScriptedStation& kvm = rig.AddKvm(1);
        bool babbling = false;
        std::function<void()> babble = [&] {
            if (!babbling || !rig.port.IsOpen()) return;
            rig.port.DeliverToProgram(Bytes(static_cast<std::size_t>(c.chunk), 0x41));
            rig.clock.Schedule(c.everyMs, babble);
        };
        kvm.Reply = [&](const WireRequest& r) -> std::optional<Bytes> {
            if (r.Register != 0x4717 || babbling) return std::nullopt;
            babbling = true;
            rig.clock.Schedule(5, babble);
            return Bytes{};
        };
        bool closed = false;
        rig.engine.CloseWindow = [&] { closed = true; };
        rig.Start(0, 1);
        rig.clock.RunUntil([&] { return rig.engine.Station(0).ErrorCount > 0; }, 5'000);
        EXPECT_EQ(rig.View("ErrMessage").Text, std::string(link::msg::ReplyFormatError));
        if (!c.rtu) EXPECT_EQ(rig.engine.Trace().CutOffReplies, 1u);
        // The request that follows meets the babble too; the close waits for it to end.
        EXPECT_FALSE(rig.engine.Close2Click());
        rig.clock.RunUntil([&] { return closed; }, 5'000);
        EXPECT_TRUE(closed);
        EXPECT_FALSE(rig.port.IsOpen());
        babbling = false;
    }
}

// The SV the monitor shows is the station's, whatever stale frame the line carries.
struct StaleRig : SimRig {
    StaleRig() {
        WithWireTime();
        kvm.SetSetValue(37.5);
        engine.DisplayChanged = [this] {
            const auto& sv = View("SV0").Text;
            if (sv && *sv != "0" && *sv != "37.5") wrongSv.push_back(*sv);
        };
        Start(0, 1);
        // Identified, one cycle and the parameter block; the next reply is step 2's (0x4717
        // x4), the same shape as step 3's (0x4700 x4).
        RunRequests(2 + 8 + 5);
    }
    // The line's next reply goes through `hook` instead.
    void HookNextReply(std::function<void(Bytes, std::int64_t)> hook) {
        auto transmit = line.Transmit;
        line.Transmit = [this, transmit, hook, hooked = false](Bytes bytes,
                                                               std::int64_t delayMs) mutable {
            if (std::exchange(hooked, true)) return transmit(std::move(bytes), delayMs);
            hook(std::move(bytes), delayMs);
        };
    }
    void RunCycles(int n) { RunRequests(port.Writes.size() + static_cast<std::size_t>(n) * 8); }

    sim::Controller& kvm = Add(sim::Family::KVM, 1);
    std::vector<std::string> wrongSv;
};

TEST(StaleFrames, ADuplicateArrivingWhileTheNextRequestIsOnTheWireIsDropped) {
    StaleRig rig;
    rig.HookNextReply([&](Bytes bytes, std::int64_t delayMs) {
        rig.port.DeliverToProgram(bytes, delayMs);
        rig.port.DeliverToProgram(bytes, delayMs + 2);
    });
    rig.RunCycles(3);
    EXPECT_TRUE(rig.wrongSv.empty()) << rig.wrongSv.front();
    EXPECT_EQ(rig.View("SV0").Text, "37.5");
    EXPECT_EQ(rig.engine.Station(0).ErrorCount, 0u);
    EXPECT_GT(rig.engine.Trace().EarlyBytes, 0u);
    // In step: the cycle after it reads what it always reads.
    const auto wire = rig.Wire(rig.port.Writes.size() - 8);
    EXPECT_EQ(wire.front(), "S1 03 4717x4");
}

TEST(StaleFrames, AReplyAfterItsTimeOutIsDiscardedBeforeTheRequestGoesAgain) {
    StaleRig rig;
    // Step 2's reply comes 20 ms after its 18-tick time-out.
    rig.HookNextReply([&](Bytes bytes, std::int64_t) {
        rig.port.DeliverToProgram(bytes, 18 * link::kTickMs + 20);
    });
    rig.RunCycles(3);
    EXPECT_TRUE(rig.wrongSv.empty()) << rig.wrongSv.front();
    EXPECT_EQ(rig.View("SV0").Text, "37.5");
    EXPECT_EQ(rig.engine.Station(0).ErrorCount, 1u);  // the time-out, nothing else
    EXPECT_GT(rig.engine.Trace().IdleBytes, 0u);
    const auto wire = rig.Wire(2 + 8 + 5);
    EXPECT_EQ(wire[0], "S1 03 4717x4");
    EXPECT_EQ(wire[1], "S1 03 4717x4");
    EXPECT_EQ(wire[2], "S1 03 4700x4");
}

// A 2-wire RS-485 adapter hears the PC's own request and hands it back before the reply.
TEST(AdapterEcho, TheRequestHeardBackIsSkippedAndTheReplyAfterItTaken) {
    for (bool rtu : {false, true}) {
        SCOPED_TRACE(rtu ? "RTU" : "ASCII");
        SimRig rig(rtu);
        rig.WithWireTime();
        rig.Add(sim::Family::KVM, 1);
        auto heard = rig.port.OnProgramWrite;
        int echoes = 0;
        rig.port.OnProgramWrite = [&](std::span<const std::uint8_t> bytes,
                                      const link::PortSettings& settings) {
            ++echoes;
            const auto wire = sim::SimLine::WireTimeMs(bytes.size(), testing::FormatOf(rig.state));
            rig.port.DeliverToProgram(Bytes(bytes.begin(), bytes.end()), wire);
            heard(bytes, settings);
        };
        std::vector<WriteOutcome> writes;
        rig.engine.WriteDone = [&](const WriteOutcome& o) { writes.push_back(o); };
        rig.Start(0, 1);
        rig.RunRequests(2 + 8);
        ASSERT_TRUE(rig.engine.RequestParameterWrite(0x4701, 0x01F4));
        rig.RunRequests(2 + 8 + 1 + 5 + 8);
        EXPECT_EQ(rig.engine.Station(0).ErrorCount, 0u);
        EXPECT_EQ(rig.engine.Trace().EchoesSkipped, static_cast<std::uint64_t>(echoes) - 1);
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].Result, link::ExchangeResult::Good);
        EXPECT_EQ(rig.View("SV0").Text, "50.0");
    }
}

}  // namespace
}  // namespace korvex::monitor
