// Re-configuring a KVN over the main port against simulated controllers on an in-process line
// with the manual clock.
#include "setup/reconfig.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "link/catalogue.h"
#include "link/clock.h"
#include "link/frame_codec.h"
#include "link/main_port_router.h"
#include "link/program_state.h"
#include "sim/controller.h"
#include "sim/line.h"
#include "sim/sim_port.h"

namespace korvex::setup {
namespace {

// Runs the Reconfiguration engine against simulated controllers, or against hand-made replies, and
// checks both what it sends and how it ends. A test gives the rig the present and the wanted link;
// the engine identifies the station, writes the new settings if they differ, then writes the sync
// flag at the new settings. The port's record of writes, the notices and the end result are what
// the tests compare. Time moves only when a test runs the manual clock, so replies, notices and
// time-outs come in a repeatable order.
sim::LineFormat FormatOf(const ControllerLink& l) {
    // The order is that of ParityCode: 0 none, 1 even, 2 odd, as Link() sets it. The index is not
    // checked, so a code outside 0 to 2 must not get here.
    static const link::Parity parity[] = {link::Parity::None, link::Parity::Even,
                                          link::Parity::Odd};
    return {l.Baud, l.DataBits, parity[l.ParityCode], l.StopBits, l.Rtu};
}

ControllerLink Link(int station, int baud, const char* format, bool rtu) {
    ControllerLink l;
    l.Station = station;
    l.Baud = baud;
    // The format is three characters: "7E1" gives '7' - '0' = 7 data bits, parity code 1 and 1
    // stop bit. A parity letter other than N or E counts as odd.
    l.DataBits = format[0] - '0';
    l.ParityCode = format[1] == 'N' ? 0 : format[1] == 'E' ? 1 : 2;
    l.StopBits = format[2] - '0';
    l.Rtu = rtu;
    return l;
}

const ControllerLink k9600_7E1 = Link(1, 9600, "7E1", false);

// Members are built in the order they are declared, and the port, line, router and engine each
// take earlier ones, so that order must stay. The callbacks capture this, so a rig must not be
// copied or moved. With simulated false no line is attached and the test has to answer the writes
// itself.
struct ReconfigRig {
    explicit ReconfigRig(bool simulated = true) {
        if (simulated) sim::Attach(port, line);
        engine.ShowNotice = [this](ReconfigNotice kind) {
            notices.push_back(kind);
            // The notice closes later on the manual clock instead of at once, which lets a test
            // act while it is still up and puts its duration between the settings write and the
            // sync write.
            clock.Schedule(kind == ReconfigNotice::Changing ? kChangingNoticeMs : kSyncNoticeMs,
                           [this] { engine.NoticeClosed(); });
        };
        engine.Ended = [this](ReconfigEnd e, const std::string& message) {
            end = e;
            endMessage = message;
        };
    }
    sim::Controller& Add(sim::Family family, const ControllerLink& at) {
        return line.Add(family, static_cast<std::uint8_t>(at.Station), FormatOf(at));
    }
    // Starts and runs until the sequence ended.
    void Run(const ControllerLink& current, const ControllerLink& next, bool sync = false) {
        engine.Current = current;
        engine.New = next;
        engine.Sync = sync;
        // When Start() refuses, Ended has already been called and the clock stays still. Otherwise
        // the run gives up after 30 seconds of simulated time and leaves end empty, which the
        // callers' comparisons with end then catch.
        if (engine.Start()) clock.RunUntil([this] { return end.has_value(); }, 30'000);
    }
    // What went out: ASCII frames as text, RTU frames as hex digits.
    std::vector<std::string> Wire() const {
        std::vector<std::string> out;
        for (const auto& w : port.Writes) {
            // An RTU frame begins with its station number, and ':' is 58, so a test that reads
            // Wire() in RTU must not use station 58.
            const bool ascii = !w.Bytes.empty() && w.Bytes[0] == ':';
            out.push_back(ascii ? std::string(w.Bytes.begin(), w.Bytes.end())
                                : link::BytesToHex(w.Bytes));
        }
        return out;
    }

    link::ManualClock clock;
    link::ProgramState state;
    sim::SimPort port{clock};
    sim::SimLine line{clock};
    link::MainPortRouter router{state, port, &clock};
    Reconfiguration engine{state, router};
    std::vector<ReconfigNotice> notices;
    std::optional<ReconfigEnd> end;
    std::string endMessage;
};

TEST(ReconfigFrames, FormatByteAndWriteText) {
    struct Case {
        ControllerLink link;
        std::uint8_t byte;
    };
    // The cases fit this layout: bit 7 for 7 data bits, bits 4 to 6 for the baud rate counted from
    // 2400, bits 2 and 3 for the parity code, bit 1 for RTU, bit 0 set where there is one stop
    // bit. So 19200 8E1 RTU is 3 * 16 + 1 * 4 + 2 + 1 = 0x37, and 9600 7E1 ASCII is 128 + 2 * 16 +
    // 4 + 1 = 0xA5.
    const Case cases[] = {
        {Link(5, 9600, "7E1", false), 0xA5}, {Link(5, 2400, "8N2", false), 0x00},
        {Link(5, 38400, "8O1", true), 0x4B}, {Link(5, 4800, "7N2", false), 0x90},
        {Link(5, 19200, "8E1", true), 0x37},
    };
    // The unary plus turns the byte into an int, so a failure prints a number and not a character.
    for (const auto& c : cases) EXPECT_EQ(ControllerFormatByte(c.link), c.byte) << +c.byte;

    // The value 0x05A5 carries the new station in its high byte and the format byte in its low
    // one, while the frame is addressed to the old station 1. The check byte is the two's
    // complement of the sum: 01 + 06 + 47 + 0B + 05 + A5 is 0x103, its low byte 03, giving FD.
    const std::vector<std::uint8_t> frame =
        ReconfigFrame(ReconfigWriteText(1, 0x470B, 0x05A5), false);
    EXPECT_EQ(std::string(frame.begin(), frame.end()), ":0106470B05A5FD\r\n");
    // Six bytes of station, function, register and value, plus two of CRC.
    EXPECT_EQ(ReconfigFrame(ReconfigWriteText(1, 0x4722, 0), true).size(), 8u);
}

TEST(ReconfigFrames, ConsistencyRules) {
    // MakeConsistent corrects its argument in place and returns an entry for the correction, or an
    // empty list when the settings already agree. Here RTU forces 8 data bits, 8O2 loses a stop
    // bit and 7N1 gains one.
    ControllerLink rtu7 = Link(1, 9600, "7E1", true);
    EXPECT_EQ(MakeConsistent(rtu7).size(), 1u);
    EXPECT_EQ(rtu7.DataBits, 8);
    ControllerLink odd2 = Link(1, 9600, "8O2", false);
    MakeConsistent(odd2);
    EXPECT_EQ(odd2.StopBits, 1);
    ControllerLink none1 = Link(1, 9600, "7N1", false);
    MakeConsistent(none1);
    EXPECT_EQ(none1.StopBits, 2);
    ControllerLink fine = Link(1, 9600, "8N2", false);
    EXPECT_TRUE(MakeConsistent(fine).empty());
}

TEST(Reconfig, NothingChangedWritesOnlyTheSyncFlag) {
    for (const bool rtu : {false, true}) {
        SCOPED_TRACE(rtu ? "RTU" : "ASCII");
        ReconfigRig rig;
        const ControllerLink at = Link(3, 19200, rtu ? "8N1" : "7E1", rtu);
        rig.Add(sim::Family::KVN, at);
        rig.Run(at, at);
        // An empty optional never equals a value, so this also fails when the sequence did not end
        // at all.
        ASSERT_EQ(rig.end, ReconfigEnd::Done) << rig.endMessage;
        const auto wire = rig.Wire();
        ASSERT_EQ(wire.size(), 2u);  // identification, then the flag alone
        const std::string sync = ReconfigWriteText(3, 0x4722, 0);
        const auto frame = ReconfigFrame(sync, rtu);
        EXPECT_EQ(wire[1], rtu ? link::BytesToHex(frame) : std::string(frame.begin(), frame.end()));
        EXPECT_TRUE(rig.notices.empty());
        EXPECT_EQ(rig.engine.Step(), 3);
        EXPECT_EQ(rig.state.PortOwner, link::owner::None);
        EXPECT_FALSE(rig.port.IsOpen());
    }
}

TEST(Reconfig, MovesStationOneToFiveAndFollowsIt) {
    ReconfigRig rig;
    const ControllerLink from = Link(1, 19200, "8N1", false);
    ControllerLink to = k9600_7E1;
    to.Station = 5;
    sim::Controller& kvn = rig.Add(sim::Family::KVN, from);
    rig.Run(from, to, true);

    ASSERT_EQ(rig.end, ReconfigEnd::Done) << rig.endMessage;
    const auto wire = rig.Wire();
    ASSERT_EQ(wire.size(), 3u);
    EXPECT_EQ(wire[1], ":0106470B05A5FD\r\n");
    // The flag goes to station 5 in the new format, since the KVN no longer listens at station 1.
    // The last argument is 1 because Run() was given sync = true.
    const auto sync = ReconfigFrame(ReconfigWriteText(5, 0x4722, 1), false);
    EXPECT_EQ(wire[2], std::string(sync.begin(), sync.end()));
    // The second write went out at the new settings, about half a second after the echo.
    EXPECT_EQ(rig.port.Writes[2].Settings.Baud, 9600);
    EXPECT_EQ(rig.port.Writes[2].Settings.DataBits, 7);
    EXPECT_GE(rig.port.Writes[2].AtMs - rig.port.Writes[1].AtMs, kChangingNoticeMs);
    EXPECT_EQ(kvn.Station(), 5);
    EXPECT_EQ(kvn.Format(), FormatOf(to));
    // Current takes over the new settings once the KVN has echoed the settings write, even if the
    // sync write then fails. After a refused write it keeps the old ones, so it tells where the
    // controller can be reached.
    EXPECT_EQ(rig.engine.Current, to);
    EXPECT_TRUE(rig.engine.SyncWritten());
    EXPECT_EQ(rig.notices,
              (std::vector<ReconfigNotice>{ReconfigNotice::Changing, ReconfigNotice::SyncSet}));
    EXPECT_EQ(rig.endMessage, link::msg::KvnLinkSet);
}

TEST(Reconfig, ExceptionToTheSettingsWriteIsADataError) {
    // A protected KVN refuses the write with an exception: 5 bytes in RTU, short of an echo.
    for (const bool rtu : {false, true}) {
        SCOPED_TRACE(rtu ? "RTU" : "ASCII");
        ReconfigRig rig;
        const ControllerLink at = Link(2, 9600, rtu ? "8N1" : "7E1", rtu);
        sim::Controller& kvn = rig.Add(sim::Family::KVN, at);
        ASSERT_TRUE(kvn.SetProtection(1, 0x01));
        ControllerLink to = at;
        to.Station = 9;
        rig.Run(at, to);
        ASSERT_EQ(rig.end, ReconfigEnd::DataError) << rig.endMessage;
        EXPECT_EQ(rig.endMessage, link::msg::DataErrorSettingFailed);
        ASSERT_EQ(rig.Wire().size(), 2u);
        if (rtu) {
            // ReceiveText holds two hex digits for each byte received; a whole echo of 8 bytes
            // would make 16.
            EXPECT_EQ(rig.state.ReceiveText.size(), 10u);  // the 5-byte exception
        }
        EXPECT_EQ(kvn.Station(), 2);
        EXPECT_EQ(rig.engine.Current, at);
        EXPECT_EQ(rig.state.PortOwner, link::owner::None);
    }
}

TEST(Reconfig, TimeOutAtTheSyncWriteKeepsTheNewSettingsAsCurrent) {
    ReconfigRig rig;
    const ControllerLink from = Link(1, 9600, "7E1", false);
    const ControllerLink to = Link(7, 38400, "8N1", true);
    sim::Controller& kvn = rig.Add(sim::Family::KVN, from);
    sim::OperationTimes slow = kvn.Times();
    slow.SettleMs = 3000;  // still deaf when the second write comes
    kvn.SetOperationTimes(slow);
    rig.Run(from, to);
    ASSERT_EQ(rig.end, ReconfigEnd::TimeOut) << rig.endMessage;
    EXPECT_EQ(rig.endMessage, link::msg::TimeOutSettingFailed);
    EXPECT_EQ(rig.engine.Current, to);
    EXPECT_EQ(rig.Wire().size(), 3u);

    // Set again once it settled: it starts over from the new settings, nothing left to change.
    rig.clock.AdvanceBy(3000);
    // Run() stops as soon as end has a value, so the old result must go or the second run would
    // finish before any reply came.
    rig.end.reset();
    rig.Run(rig.engine.Current, to);
    ASSERT_EQ(rig.end, ReconfigEnd::Done) << rig.endMessage;
    // Three writes from the first run and two from this one: with Current equal to New, the
    // settings write is left out.
    EXPECT_EQ(rig.Wire().size(), 5u);
    EXPECT_EQ(kvn.Station(), 7);
}

TEST(Reconfig, EchoCountsOnlyWhenWhole) {
    // A KVN that identifies itself and answers the settings write with the first `keep` bytes
    // (RTU) or characters (ASCII, then CR LF) of its echo.
    struct Case {
        bool rtu;
        std::size_t keep;
        ReconfigEnd end;
    };
    // A whole RTU echo is 8 bytes, so 7 lack the last CRC byte and 5 are as short as an exception.
    // A whole ASCII echo is 15 characters before CR LF: the colon and 14 hex digits. Cut to 13 it
    // loses its check byte but still ends as a proper line.
    const Case cases[] = {
        {true, 5, ReconfigEnd::DataError}, {true, 7, ReconfigEnd::DataError},
        {true, 8, ReconfigEnd::Done},      {false, 13, ReconfigEnd::DataError},
        {false, 15, ReconfigEnd::Done},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rtu ? "RTU " : "ASCII ") + std::to_string(c.keep));
        ReconfigRig rig(false);
        rig.port.OnProgramWrite = [&](std::span<const std::uint8_t> bytes,
                                      const link::PortSettings&) {
            std::vector<std::uint8_t> sent(bytes.begin(), bytes.end());
            // Without its CR LF the ASCII request is turned into bytes, which puts the function
            // code at sent[1] in both framings.
            if (!c.rtu) sent = link::HexBodyToBytes(std::string(sent.begin(), sent.end() - 2));
            if (sent.size() > 1 && sent[1] == 0x67) {
                // Identification: marker 2, index 2 (KVN).
                const std::vector<std::uint8_t> body = {1, 0x67, 6, 0, 2, 0, 2, 0, 0};
                rig.port.DeliverToProgram(link::EncodeFrame(c.rtu, body), 5);
                return;
            }
            std::vector<std::uint8_t> echo(bytes.begin(), bytes.end());
            echo.resize(c.keep);
            if (!c.rtu) echo.insert(echo.end(), {'\r', '\n'});
            rig.port.DeliverToProgram(echo, 5);
        };
        ControllerLink at = Link(1, 9600, c.rtu ? "8N1" : "7E1", c.rtu);
        // Nothing changes between the two links, so the write that gets the shortened echo is the
        // one of the sync flag.
        rig.Run(at, at);
        EXPECT_EQ(rig.end, c.end) << rig.endMessage;
    }
}

TEST(Reconfig, OnlyAKvnIsWrittenTo) {
    struct Case {
        std::optional<sim::Family> family;  // none: nobody at the address
        ReconfigEnd end;
        const char* says;
    };
    const Case cases[] = {
        {sim::Family::KVM, ReconfigEnd::NotKvn, "KVM"},
        {sim::Family::KV7, ReconfigEnd::NotKvn, "KV7"},
        {sim::Family::KVL, ReconfigEnd::NotKvn, "KVL"},
        {std::nullopt, ReconfigEnd::TimeOut, "接收愈时,设定失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        ReconfigRig rig;
        if (c.family) rig.Add(*c.family, k9600_7E1);
        ControllerLink to = k9600_7E1;
        to.Station = 4;
        rig.Run(k9600_7E1, to);
        ASSERT_EQ(rig.end, c.end);
        EXPECT_NE(rig.endMessage.find(c.says), std::string::npos) << rig.endMessage;
        ASSERT_EQ(rig.Wire().size(), 1u);  // the identification request only
        // The frame starts with a colon and two station digits, so the function code stands at
        // characters 3 and 4.
        EXPECT_EQ(rig.Wire()[0].substr(3, 2), "67");
        EXPECT_EQ(rig.state.PortOwner, link::owner::None);
    }
}

TEST(Reconfig, StationsOutsideOneTo247SendNothing) {
    // 0 and 248 lie just outside the range, and 255 is the largest a byte can hold. Each is tried
    // as the present and as the new station, because either one would reach the wire.
    for (const int station : {0, 248, 255}) {
        for (const bool asNew : {false, true}) {
            ReconfigRig rig;
            rig.Add(sim::Family::KVN, k9600_7E1);
            ControllerLink bad = k9600_7E1;
            bad.Station = station;
            rig.engine.Current = asNew ? k9600_7E1 : bad;
            rig.engine.New = asNew ? bad : k9600_7E1;
            EXPECT_FALSE(rig.engine.Start());
            // The clock has not run here: bad input is reported from within Start().
            EXPECT_EQ(rig.end, ReconfigEnd::BadInput) << station;
            EXPECT_TRUE(rig.port.Writes.empty());
        }
    }
    ReconfigRig rig;
    sim::Controller& kvn = rig.Add(sim::Family::KVN, k9600_7E1);
    ControllerLink to = k9600_7E1;
    to.Station = 247;
    rig.Run(k9600_7E1, to);
    EXPECT_EQ(rig.end, ReconfigEnd::Done) << rig.endMessage;
    EXPECT_EQ(kvn.Station(), 247);
}

TEST(Reconfig, AbandonedSequenceSendsNothingMore) {
    // Abandoned while the identification reply is on its way, and while the notice is up.
    for (const bool duringNotice : {false, true}) {
        ReconfigRig rig;
        rig.Add(sim::Family::KVN, k9600_7E1);
        rig.engine.Current = k9600_7E1;
        rig.engine.New = k9600_7E1;
        rig.engine.New.Station = 6;
        ASSERT_TRUE(rig.engine.Start());
        // Without this run only the identification request is out. With it the settings write has
        // gone too, and the sync write is waiting for the notice to close.
        if (duringNotice) rig.clock.RunUntil([&] { return !rig.notices.empty(); }, 5000);
        const std::size_t sent = rig.port.Writes.size();
        rig.engine.Abandon();
        // Long enough for the rig's scheduled NoticeClosed() to fire on the abandoned engine,
        // which must ignore it. Abandoning is not an end either, so Ended is not called.
        rig.clock.AdvanceBy(10'000);
        EXPECT_EQ(rig.port.Writes.size(), sent);
        EXPECT_FALSE(rig.end.has_value());
        EXPECT_FALSE(rig.engine.Running());
        EXPECT_FALSE(rig.port.IsOpen());
        EXPECT_EQ(rig.state.PortOwner, link::owner::None);
    }
}

TEST(Reconfig, DeviceGoneEndsTheSequence) {
    ReconfigRig rig;
    rig.Add(sim::Family::KVN, k9600_7E1);
    // The rig does not connect the router's PortLost to the engine, so a test about a lost device
    // has to do it before Start().
    rig.router.PortLost = [&](const link::PortError& e) { rig.engine.PortLost(e); };
    rig.engine.Current = k9600_7E1;
    rig.engine.New = k9600_7E1;
    ASSERT_TRUE(rig.engine.Start());
    rig.port.Disconnect();
    EXPECT_EQ(rig.end, ReconfigEnd::PortError);
    EXPECT_FALSE(rig.engine.Running());
    EXPECT_EQ(rig.state.PortOwner, link::owner::None);
    rig.clock.AdvanceBy(5000);
    EXPECT_EQ(rig.port.Writes.size(), 1u);
}

TEST(Reconfig, PortHeldByAnotherWindowIsRefused) {
    ReconfigRig rig;
    rig.state.PortOwner = link::owner::Monitor;
    rig.engine.Current = k9600_7E1;
    rig.engine.New = k9600_7E1;
    EXPECT_FALSE(rig.engine.Start());
    EXPECT_EQ(rig.end, ReconfigEnd::PortError);
    EXPECT_EQ(rig.endMessage, link::msg::PortInUse);
    EXPECT_TRUE(rig.port.Writes.empty());
    // A refused start must leave the owner alone, or it would release a port that the monitor
    // still holds.
    EXPECT_EQ(rig.state.PortOwner, link::owner::Monitor);
}

// Over an adapter that echoes every request, and a device server that sends each reply twice
// (right behind it or 60 ms later) or replays the station's previous reply first: the station
// is identified, moved and followed, and nothing else is written.
TEST(Reconfig, HostileLinesStillMoveTheStationAndFollowIt) {
    struct Case {
        const char* what;
        sim::FaultKind fault;
        int duplicateByMs;
    };
    const Case cases[] = {
        {"echo", sim::FaultKind::Echo, 0},
        {"copy at once", sim::FaultKind::Duplicate, 0},
        {"copy 60 ms later", sim::FaultKind::Duplicate, 60},
        {"previous reply first", sim::FaultKind::Previous, 0},
    };
    for (const Case& c : cases) {
        for (bool rtu : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (rtu ? ", RTU" : ", ASCII"));
            ReconfigRig rig;
            sim::LineTiming timing;
            timing.WireTime = true;
            timing.TurnaroundMs = 5;
            rig.line.SetTiming(timing);
            rig.line.LineFaults().Rule(c.fault) = {1.0, 0};
            rig.line.LineFaults().DuplicateByMs = c.duplicateByMs;
            // Station, baud rate and parity all change, so a late copy of an old reply can arrive
            // when the engine is already waiting at the new settings.
            const ControllerLink from = Link(1, 19200, "8N1", rtu);
            ControllerLink to = Link(5, 9600, "8E1", rtu);
            sim::Controller& kvn = rig.Add(sim::Family::KVN, from);
            rig.Run(from, to, true);

            ASSERT_EQ(rig.end, ReconfigEnd::Done) << rig.endMessage;
            EXPECT_EQ(rig.Wire().size(), 3u);
            EXPECT_EQ(kvn.Station(), 5);
            EXPECT_EQ(kvn.Format(), FormatOf(to));
            EXPECT_TRUE(rig.engine.SyncWritten());
            // Shows that the fault really struck, as a pass on an undisturbed line would prove
            // nothing. The first reply has no earlier one to replay, so three exchanges give at
            // most two faults of that kind.
            EXPECT_GE(rig.line.Counters().InjectedOf(c.fault), 2);
        }
    }
}

}  // namespace
}  // namespace korvex::setup
