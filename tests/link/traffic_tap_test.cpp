// The traffic tap on a real in-process port: what makes a record, what it holds, and that a
// password never reaches one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "link/catalogue.h"
#include "link/clock.h"
#include "link/frame_codec.h"
#include "link/own_texts.h"
#include "link/reply_assembly.h"
#include "link/traffic.h"
#include "sim/sim_port.h"

namespace korvex::link {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

std::string Visible(const TrafficFrame& f) {
    std::string out;
    for (std::size_t i = 0; i < f.Bytes.size(); ++i)
        out += f.IsHidden(i) ? '*' : static_cast<char>(f.Bytes[i]);
    return out;
}

struct TapRig {
    TapRig() {
        id = tap.AddListener([this](const TrafficRecord& r) { records.push_back(r); });
        port.AttachTraffic(&tap);
        port.Open(nullptr);
    }
    ~TapRig() {
        port.Close();
        tap.RemoveListener(id);
    }
    void Answer(std::string_view text) {
        port.DeliverToProgram(text);
        clock.RunDue();
    }

    ManualClock clock;
    TrafficTap tap;
    sim::SimPort port{clock, "/dev/ttyS7"};
    std::vector<TrafficRecord> records;
    TrafficTap::ListenerId id = 0;
};

TEST(TrafficTap, AnExchangeIsOneRecordWithTheSenderTheBytesAndTheOutcome) {
    TapRig rig;
    PortSettings s;
    s.Baud = 19200;
    s.Parity = Parity::Even;
    s.DataBits = 7;
    rig.port.Configure(s);
    TrafficNote note;
    note.Source = TrafficSource::Monitor;
    const std::string request = MakeAsciiFrame(":010347000004");
    rig.port.SendRequest(Bytes(request), note);
    rig.Answer(":0103");
    EXPECT_TRUE(rig.records.empty()) << "handed out only when the exchange ends";
    rig.Answer("0800FA00000000000000F9\r\n");
    rig.port.ReportTraffic(TrafficOutcome::Good);

    ASSERT_EQ(rig.records.size(), 1u);
    const TrafficRecord& r = rig.records[0];
    EXPECT_EQ(r.Source, TrafficSource::Monitor);
    EXPECT_EQ(r.Framing, TrafficFraming::Ascii);
    EXPECT_EQ(r.Port, "/dev/ttyS7");
    EXPECT_EQ(r.Settings.Baud, 19200);
    EXPECT_EQ(r.Settings.Parity, Parity::Even);
    EXPECT_EQ(Visible(r.Request), request);
    EXPECT_EQ(Visible(r.Reply), ":01030800FA00000000000000F9\r\n");
    EXPECT_EQ(r.Outcome, TrafficOutcome::Good);
    EXPECT_GE(r.ReplyMonoUs, r.MonoUs);
    EXPECT_GE(r.EndMonoUs, r.ReplyMonoUs);
    EXPECT_GT(r.WallMs, 0);
}

TEST(TrafficTap, StaleBytesUnfinishedExchangesAndALostDeviceAreRecordsOfTheirOwn) {
    TapRig rig;
    rig.port.SendRequest(Bytes(MakeAsciiFrame(":010347000001")));
    rig.port.ReportTraffic(TrafficOutcome::TimeOut, 9, "逾时");
    rig.Answer(":010302000FED\r\n");  // the late reply: nobody's
    rig.port.SendRequest(Bytes(MakeAsciiFrame(":010347000001")));
    rig.port.SendRequest(Bytes(MakeAsciiFrame(":020347000001")));  // the first never ended
    rig.port.Disconnect();

    std::vector<TrafficOutcome> outcomes;
    for (const auto& r : rig.records) outcomes.push_back(r.Outcome);
    EXPECT_EQ(outcomes, (std::vector<TrafficOutcome>{
                            TrafficOutcome::TimeOut, TrafficOutcome::Stale,
                            TrafficOutcome::Unfinished, TrafficOutcome::Unfinished,
                            TrafficOutcome::PortLost}));
    EXPECT_EQ(rig.records[0].Ticks, 9);
    EXPECT_EQ(Visible(rig.records[1].Reply), ":010302000FED\r\n");
    EXPECT_TRUE(rig.records[1].Request.Empty());
    EXPECT_NE(rig.records[4].Detail.find("/dev/ttyS7"), std::string::npos);
    // Sequence numbers follow the order the exchanges began.
    EXPECT_LT(rig.records[0].Sequence, rig.records[2].Sequence);
    EXPECT_LT(rig.records[2].Sequence, rig.records[3].Sequence);
}

TEST(TrafficTap, ALineBabblingWhileNothingIsAskedIsHandedOutInPieces) {
    TapRig rig;
    // The port speaks ASCII: what comes outside an exchange is taken as ASCII too.
    rig.port.SendRequest(Bytes(MakeAsciiFrame(":010347000001")));
    rig.port.ReportTraffic(TrafficOutcome::TimeOut, 9);
    rig.records.clear();
    const std::string noise(1000, 'x');
    for (int i = 0; i < 14; ++i) rig.Answer(noise);
    // A record as soon as 4 kB have gathered; the rest waits for the next request or the close.
    ASSERT_EQ(rig.records.size(), 2u);
    for (const auto& r : rig.records) {
        EXPECT_EQ(r.Outcome, TrafficOutcome::Stale);
        EXPECT_EQ(r.Reply.Bytes.size(), 5000u);
    }
    rig.port.Close();
    ASSERT_EQ(rig.records.size(), 3u);
    EXPECT_EQ(rig.records[2].Reply.Bytes.size(), 4000u);

    // A late password echo arriving just at the cut goes whole into the next piece, hidden.
    TapRig late;
    const std::string echo = MakeAsciiFrame(":0106106BA5C3");
    late.port.SendRequest(Bytes(echo));
    late.port.ReportTraffic(TrafficOutcome::TimeOut, 9);
    late.records.clear();
    late.Answer(std::string(4090, 'x') + echo.substr(0, 10));
    late.Answer(echo.substr(10));
    late.port.Close();
    ASSERT_EQ(late.records.size(), 2u);
    EXPECT_EQ(Visible(late.records[0].Reply), std::string(4090, 'x'));
    EXPECT_EQ(Visible(late.records[1].Reply), ":0106106B******\r\n");
}

TEST(TrafficTap, NothingIsKeptWhileNobodyListensAndAnInnerPortStaysSilent) {
    ManualClock clock;
    TrafficTap tap;
    sim::SimPort port{clock};
    port.AttachTraffic(&tap);
    port.Open(nullptr);
    port.SendRequest(Bytes(MakeAsciiFrame(":010347000001")));
    std::vector<TrafficRecord> records;
    const auto id = tap.AddListener([&](const TrafficRecord& r) { records.push_back(r); });
    port.ReportTraffic(TrafficOutcome::Good);  // began before anyone listened
    EXPECT_TRUE(records.empty());

    port.AttachTraffic(nullptr);
    port.SendRequest(Bytes(MakeAsciiFrame(":010347000001")));
    port.ReportTraffic(TrafficOutcome::Good);
    EXPECT_TRUE(records.empty());
    tap.RemoveListener(id);
    EXPECT_FALSE(tap.Listening());
}

// The checked verdict of a client that takes any reply (the tester, discovery).
TEST(TrafficTap, ACheckedOutcomeJudgesTheReplyAgainstTheRequest) {
    struct Case {
        const char* what;
        bool rtu;
        std::vector<std::uint8_t> request;
        std::vector<std::uint8_t> reply;
        TrafficOutcome expected;
    };
    const auto rtuRead = MakeRtuFrame(std::vector<std::uint8_t>{1, 3, 0x47, 0, 0, 1});
    auto rtuBadCrc = MakeRtuFrame(std::vector<std::uint8_t>{1, 3, 2, 0, 0x0F});
    rtuBadCrc.back() ^= 0xFF;
    const std::vector<Case> cases = {
        {"ascii good", false, Bytes(MakeAsciiFrame(":010347000001")),
         Bytes(MakeAsciiFrame(":010302000F")), TrafficOutcome::Good},
        {"ascii other station", false, Bytes(MakeAsciiFrame(":010347000001")),
         Bytes(MakeAsciiFrame(":020302000F")), TrafficOutcome::WrongStation},
        {"ascii exception", false, Bytes(MakeAsciiFrame(":010347000001")),
         Bytes(MakeAsciiFrame(":018302")), TrafficOutcome::Exception},
        {"ascii bad lrc", false, Bytes(MakeAsciiFrame(":010347000001")),
         Bytes(":010302000F00\r\n"), TrafficOutcome::ChecksumError},
        {"ascii echo differs", false, Bytes(MakeAsciiFrame(":010647010010")),
         Bytes(MakeAsciiFrame(":010647010011")), TrafficOutcome::EchoMismatch},
        {"ascii silence", false, Bytes(MakeAsciiFrame(":010347000001")), {},
         TrafficOutcome::TimeOut},
        {"rtu good", true, rtuRead, MakeRtuFrame(std::vector<std::uint8_t>{1, 3, 2, 0, 0x0F}),
         TrafficOutcome::Good},
        {"rtu bad crc", true, rtuRead, rtuBadCrc, TrafficOutcome::ChecksumError},
        {"rtu too short", true, rtuRead, {1, 3}, TrafficOutcome::FormatError},
    };
    for (const Case& c : cases) {
        TapRig rig;
        rig.port.SendRequest(c.request);
        if (!c.reply.empty()) {
            rig.port.DeliverToProgram(c.reply);
            rig.clock.RunDue();
        }
        rig.tap.OutcomeChecked(rig.port, c.rtu, 18);
        ASSERT_EQ(rig.records.size(), 1u) << c.what;
        EXPECT_EQ(rig.records[0].Outcome, c.expected) << c.what;
        if (c.expected != TrafficOutcome::Good) EXPECT_FALSE(rig.records[0].Detail.empty()) << c.what;
    }
}

// Writes to 0x106B..0x1070 carry passwords; whoever sends them, the log shows neither the
// value nor the check that would give it away, in the request, its echo or a late echo.
TEST(TrafficTap, PasswordWritesAreHiddenInRequestsEchoesAndLateEchoes) {
    {
        TapRig rig;  // ASCII write and its echo
        const std::string frame = MakeAsciiFrame(":05061069A5C3");
        rig.port.SendRequest(Bytes(MakeAsciiFrame(":0506106BA5C3")));
        rig.Answer(MakeAsciiFrame(":0506106BA5C3"));
        rig.port.ReportTraffic(TrafficOutcome::Good);
        ASSERT_EQ(rig.records.size(), 1u);
        EXPECT_EQ(Visible(rig.records[0].Request), ":0506106B******\r\n");
        EXPECT_EQ(Visible(rig.records[0].Reply), ":0506106B******\r\n");
        // The stored bytes are blanked, not only marked.
        const auto& b = rig.records[0].Request.Bytes;
        EXPECT_EQ(std::count(b.begin(), b.end(), 0), 6);
        // 0x1069 is not a password register: shown whole.
        rig.port.SendRequest(Bytes(frame));
        rig.port.ReportTraffic(TrafficOutcome::Good);
        EXPECT_EQ(Visible(rig.records[1].Request), frame);
    }
    {
        TapRig rig;  // RTU write, its echo arriving late among other bytes
        const auto write = MakeRtuFrame(std::vector<std::uint8_t>{5, 6, 0x10, 0x70, 0xA5, 0xC3});
        rig.port.SendRequest(write);
        rig.port.ReportTraffic(TrafficOutcome::TimeOut, 2);
        std::vector<std::uint8_t> late = {0x00, 0x11};
        late.insert(late.end(), write.begin(), write.end());
        rig.port.DeliverToProgram(late);
        rig.clock.RunDue();
        rig.port.Close();
        ASSERT_EQ(rig.records.size(), 2u);
        const TrafficFrame& req = rig.records[0].Request;
        for (std::size_t i = 0; i < req.Bytes.size(); ++i) EXPECT_EQ(req.IsHidden(i), i >= 4) << i;
        const TrafficFrame& stale = rig.records[1].Reply;
        ASSERT_EQ(rig.records[1].Outcome, TrafficOutcome::Stale);
        for (std::size_t i = 0; i < stale.Bytes.size(); ++i)
            EXPECT_EQ(stale.IsHidden(i), i >= 6) << i;
        EXPECT_EQ(std::search(stale.Bytes.begin(), stale.Bytes.end(), write.begin() + 4,
                              write.begin() + 6),
                  stale.Bytes.end());
    }
    {
        TapRig rig;  // a 0x10 write across the range: only the words inside are hidden
        const std::string frame = MakeAsciiFrame(":0510106A00020411112222");
        rig.port.SendRequest(Bytes(frame));
        rig.port.ReportTraffic(TrafficOutcome::Good);
        EXPECT_EQ(Visible(rig.records[0].Request), ":0510106A0002041111******\r\n");
    }
}

TEST(TrafficTap, AClientsHiddenRangeKeepsTheHeadOfTheFrame) {
    TapRig rig;
    TrafficNote note;
    note.Source = TrafficSource::Firmware;
    note.Framing = TrafficFraming::BootLoader;
    note.Hide = HiddenRange{6, 11};
    const std::vector<std::uint8_t> write = {0x01, 0x01, 0x06, 0x03, 0x12, 0x34, 9, 8, 7, 0x5E};
    rig.port.SendRequest(write, note);
    rig.port.ReportTraffic(TrafficOutcome::Good);
    ASSERT_EQ(rig.records.size(), 1u);
    const TrafficFrame& f = rig.records[0].Request;
    EXPECT_EQ(f.Bytes, (std::vector<std::uint8_t>{0x01, 0x01, 0x06, 0x03, 0x12, 0x34, 0, 0, 0, 0}));
    ASSERT_EQ(f.Hidden.size(), 1u);
    EXPECT_EQ(f.Hidden[0], (HiddenRange{6, 10}));  // clipped to the frame
    EXPECT_EQ(rig.records[0].Framing, TrafficFraming::BootLoader);

    // A range that ends before it starts hides nothing.
    note.Hide = HiddenRange{8, 2};
    rig.port.SendRequest(write, note);
    rig.port.ReportTraffic(TrafficOutcome::Good);
    ASSERT_EQ(rig.records.size(), 2u);
    EXPECT_EQ(rig.records[1].Request.Bytes, write);
    EXPECT_TRUE(rig.records[1].Request.Hidden.empty());
}

// A reply the assembly drops as come before the request could have left the wire makes the
// time-out that follows a reply dropped as early, in the log; the next exchange, where nothing
// came, is a plain time-out again. The run of such exchanges is what the messages count.
TEST(TrafficTap, ATimeOutAfterAnEarlyReplySaysSo) {
    TapRig rig;
    rig.port.WireTimeOnTheLine = [] { return true; };
    PortSettings s;
    s.Baud = 2400;
    rig.port.Configure(s);
    const std::string request = MakeAsciiFrame(":010347010001");
    const std::string reply = MakeAsciiFrame(":01030200FA");
    ReplyAssembly assembly;
    // The slave answers at once, while the request's 17 characters still take 70 ms.
    rig.port.OnCharactersWaiting = [&](std::span<const std::uint8_t> bytes) {
        for (const std::uint8_t b : bytes)
            EXPECT_EQ(assembly.Take(b, rig.clock.NowMs()), ReplyAssembly::Step::Dropped);
    };
    std::vector<int> runs;
    for (const bool answered : {true, true, false}) {
        assembly.Begin(Bytes(request), false, rig.port, &rig.clock);
        rig.port.SendRequest(Bytes(request));
        if (answered) rig.Answer(reply);
        runs.push_back(rig.port.EarlyReplyRun());
        rig.port.ReportTraffic(TrafficOutcome::TimeOut, 18, msg::ReceiveTimeOut);
    }
    ASSERT_EQ(rig.records.size(), 3u);
    EXPECT_EQ(rig.records[0].Reply.Bytes, Bytes(reply));
    EXPECT_EQ(rig.records[0].Detail, own::EarlyReplyDropped);
    EXPECT_EQ(rig.records[1].Detail, own::EarlyReplyDropped);
    EXPECT_EQ(rig.records[2].Detail, msg::ReceiveTimeOut);
    EXPECT_EQ(runs, (std::vector<int>{1, 2, 0}));
}

}  // namespace
}  // namespace korvex::link
