/*
 * Runs whole request and reply exchanges through MainPortRouter and Port1Router on a simulated
 * port, and checks when an exchange ends, with which outcome, and what state it leaves. Nothing
 * happens by itself: DeliverToProgram schedules bytes some milliseconds ahead, and they and the
 * routers' timers take effect as the ManualClock is advanced. A reply ends by line feed, by a
 * length known from its head, by silence or by a full buffer, and the tests step the clock to just
 * before and onto that moment. The main port reports through callbacks and the shared
 * ProgramState; port 1 reports through one handler per client and a common receive buffer.
 */
#include <gtest/gtest.h>

#include "link/catalogue.h"
#include "link/clock.h"
#include "link/frame_codec.h"
#include "link/main_port_router.h"
#include "link/own_texts.h"
#include "link/port1_router.h"
#include "link/program_state.h"
#include "sim/sim_port.h"

namespace korvex::link {
namespace {

using sim::SimPort;

// The tester's side of ApdComPortMain, against an in-process port and a manual clock.
struct MainPortFixture : ::testing::Test {
    // Declaration order matters: port takes a reference to clock, and router takes references to
    // state and port, so these have to be constructed first and destroyed last.
    ManualClock clock;
    ProgramState state;
    SimPort port{clock, "sim:main"};
    MainPortRouter router{state, port};
    std::vector<std::string> shown;
    std::vector<TesterOutcome> ended;
    int toolBarEnabled = 0;

    void SetUp() override {
        router.ShowReceive = [this](const std::string& t) { shown.push_back(t); };
        router.TesterExchangeEnded = [this](TesterOutcome o) { ended.push_back(o); };
        router.EnableToolBar = [this] { ++toolBarEnabled; };
    }
    // Rtu is set before the port is opened and the request sent, so the exchange runs in the
    // wanted framing from its start. A failed ASSERT in here leaves this helper but not the
    // calling test, which then runs on without an exchange.
    void StartTesterExchange(bool rtu) {
        state.LinkSettings.Rtu = rtu;
        PortError error;
        ASSERT_TRUE(router.OpenFor(owner::Tester, &error));
        router.TesterWaiting = true;
        // The same 17 ASCII characters go out in both framings. With rtu set, the tests are about
        // how the reply is taken, and its length comes from its own head, not from this request.
        const std::string request = ":010347010001B3\r\n";
        router.SendRequest(std::vector<std::uint8_t>(request.begin(), request.end()),
                           kTesterTimerTicks);
    }
};

TEST_F(MainPortFixture, AsciiReplySplitOverSeveralEventsCompletesOnlyAtLineFeed) {
    StartTesterExchange(false);
    port.DeliverToProgram(":0103", 100);
    port.DeliverToProgram("0200FA", 600);
    port.DeliverToProgram("02\r",
                          1200);  // more than 18 ticks after the request, less after the last chunk
    port.DeliverToProgram("\n", 1300);
    // One millisecond before the line feed. The timer is still armed although 1299 ms have passed
    // since the request, because each chunk restarted it.
    clock.AdvanceTo(1299);
    EXPECT_TRUE(ended.empty());
    EXPECT_TRUE(port.TimerArmed(router.TesterTimer()));
    EXPECT_TRUE(router.TesterWaiting);
    ASSERT_FALSE(shown.empty());
    // The CR has arrived by now but is left out of the text shown, so the line feed at 1300
    // changes nothing in the field.
    EXPECT_EQ(shown.back(), ":01030200FA02");

    clock.AdvanceTo(1300);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], TesterOutcome::Reply);
    EXPECT_EQ(shown.back(), ":01030200FA02");
    EXPECT_FALSE(router.TesterWaiting);
    EXPECT_FALSE(port.TimerArmed(router.TesterTimer()));
    // Not repeating: the exchange closes the port and frees it.
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(state.PortOwner, owner::None);
    EXPECT_EQ(toolBarEnabled, 1);
    // Long enough for a timer left running to fire; a second outcome would show up in the count
    // below.
    clock.AdvanceBy(5000);
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(MainPortFixture, AsciiReplyWithoutLineFeedEndsInTheTimeOutText) {
    StartTesterExchange(false);
    port.DeliverToProgram(":01030200FA02\r", 50);
    // The 18 ticks count from the chunk at 50, not from the request at 0. The text is complete up
    // to its CR, yet in ASCII silence means a time-out, whatever has been received.
    clock.AdvanceTo(50 + 18 * kTickMs - 1);
    EXPECT_TRUE(ended.empty());
    clock.AdvanceBy(1);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], TesterOutcome::TimeOut);
    EXPECT_EQ(shown.back(), "接收资料愈时 !");
    EXPECT_EQ(state.PortOwner, owner::None);
}

// A function of the operator's own tells no length: its reply ends by silence.
TEST_F(MainPortFixture, RtuReplyGrowsInTheFieldAndEnds18TicksAfterTheLastByte) {
    StartTesterExchange(true);
    port.DeliverToProgram(std::vector<std::uint8_t>{0x01, 0x41}, 10);
    port.DeliverToProgram(std::vector<std::uint8_t>{0x02, 0x00, 0xFA}, 400);
    port.DeliverToProgram(std::vector<std::uint8_t>{0x38, 0x0B}, 1200);
    clock.AdvanceTo(1200);
    // One call per chunk, each with the whole reply so far as hex digits without separators, not
    // just the new bytes.
    EXPECT_EQ(shown, (std::vector<std::string>{"0141", "01410200FA", "01410200FA380B"}));
    clock.AdvanceTo(1200 + 18 * kTickMs - 1);
    EXPECT_TRUE(ended.empty());
    clock.AdvanceBy(1);
    ASSERT_EQ(ended.size(), 1u);
    // With RTU framing, silence after at least one byte is the end of a reply; with no byte at all
    // it is a time-out, as RtuWithNothingReceivedIsATimeOut shows.
    EXPECT_EQ(ended[0], TesterOutcome::Reply);
    EXPECT_EQ(shown.back(), "01410200FA380B");
}

// A read's reply is complete at its byte count + 5, in pieces or not; a copy right behind it
// is not shown.
TEST_F(MainPortFixture, AnRtuReplyOfAFunctionThatGivesItsLengthEndsThere) {
    StartTesterExchange(true);
    const std::vector<std::uint8_t> reply =
        MakeRtuFrame(std::vector<std::uint8_t>{0x01, 0x03, 0x02, 0x00, 0xFA});
    // Two bytes, station and function, do not tell a read's length yet; the count comes third.
    // Here it is 2, so the frame ends at 2 + 5 = 7 bytes, in the middle of the second chunk.
    port.DeliverToProgram(std::vector<std::uint8_t>(reply.begin(), reply.begin() + 2), 10);
    std::vector<std::uint8_t> rest(reply.begin() + 2, reply.end());
    rest.insert(rest.end(), reply.begin(), reply.end());
    port.DeliverToProgram(rest, 400);
    // No silence is waited for: the exchange has ended at the very moment the seventh byte came
    // in.
    clock.AdvanceTo(400);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], TesterOutcome::Reply);
    EXPECT_EQ(shown.back(), BytesToHex(reply));
    EXPECT_EQ(router.DroppedBytes, reply.size());
}

TEST_F(MainPortFixture, RtuWithNothingReceivedIsATimeOut) {
    StartTesterExchange(true);
    // No byte restarts the timer, so the time runs from the request itself.
    clock.AdvanceBy(18 * kTickMs);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], TesterOutcome::TimeOut);
    EXPECT_EQ(shown.back(), msg::TesterReceiveTimeOut);
}

TEST_F(MainPortFixture, RepeatSendingKeepsThePortOpenAfterTheReply) {
    // Has to be set before the reply completes, since that is when the port is either kept or
    // closed and its owner freed.
    router.TesterRepeating = true;
    StartTesterExchange(false);
    port.DeliverToProgram(":01030200FA02\r\n", 30);
    clock.AdvanceBy(100);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(state.PortOwner, owner::Tester);
}

TEST_F(MainPortFixture, LinkSetupClientGetsItsReplyAfterTwoTicksOfSilence) {
    int replies = 0;
    std::string got;
    router.HandleLinkSetupReply = [&] {
        ++replies;
        got = state.ReceiveText;
    };
    state.MainPortClient = MainPortClientKind::LinkSetup;
    state.LinkSettings.Rtu = true;
    ASSERT_TRUE(router.OpenFor(owner::LinkSetup, nullptr));
    // The timer is armed by hand, as no request is sent here. The three bytes would announce a
    // 7-byte frame, so it is silence that ends this reply, counted from the chunk at 120.
    port.ArmTimer(router.LinkSetupTimer(), kLinkSetupChunkTicks);
    port.DeliverToProgram(std::vector<std::uint8_t>{0x01, 0x03}, 20);
    port.DeliverToProgram(std::vector<std::uint8_t>{0x02}, 120);
    clock.AdvanceTo(120 + 2 * kTickMs - 1);
    EXPECT_EQ(replies, 0);
    clock.AdvanceBy(1);
    EXPECT_EQ(replies, 1);
    EXPECT_EQ(got, "010302");
    EXPECT_TRUE(ended.empty());  // nothing reaches the tester
}

// A search holds the verdict for its window; a request sent with the router's own timer after
// it (the re-configuration in the same window, after a search the port's loss ended) is timed
// by the router again: 2 ticks after the last chunk.
TEST_F(MainPortFixture, ARequestOnTheRoutersTimerEndsTwoTicksAfterItsLastChunk) {
    int replies = 0;
    router.HandleLinkSetupReply = [&] { ++replies; };
    state.MainPortClient = MainPortClientKind::LinkSetup;
    ASSERT_TRUE(router.OpenFor(owner::LinkSetup, nullptr));
    router.HoldVerdict = true;
    // The 18 ticks cover the wait for the first chunk; once something has come in, 2 ticks of
    // silence are enough. SendRequest itself clears HoldVerdict, so the caller need not do it.
    router.SendRequest(MakeRtuFrame(MakeRequestBody(1, 0x06, 0x4722, 1)), 18);
    EXPECT_FALSE(router.HoldVerdict);
    port.DeliverToProgram(":0106", 20);
    clock.AdvanceTo(20 + 2 * kTickMs - 1);
    EXPECT_EQ(replies, 0);
    clock.AdvanceBy(1);
    EXPECT_EQ(replies, 1);
    // Text without a line feed is handed to the link setup after the silence, whereas the tester
    // gets a time-out for the same kind of reply.
    EXPECT_EQ(state.ReceiveText, ":0106");
}

// The error carries both the kind and a message that names the port, and the owner is None again
// after the failed attempt.
TEST_F(MainPortFixture, APortThatCannotBeOpenedIsNotLeftOwned) {
    port.FailOpenWith(PortErrorKind::Busy);
    PortError error;
    EXPECT_FALSE(router.OpenFor(owner::Tester, &error));
    EXPECT_EQ(error.Kind, PortErrorKind::Busy);
    EXPECT_NE(error.Message.find("sim:main"), std::string::npos);
    EXPECT_EQ(state.PortOwner, owner::None);
}

TEST_F(MainPortFixture, ADeviceThatDisappearsReleasesTheOwnerAndTheWaitingFlag) {
    std::vector<PortError> lost;
    // The loss is reported through PortLost alone. The tester gets no outcome for the exchange
    // that was cut off, so a client that waits has to listen to both callbacks.
    router.PortLost = [&](const PortError& e) { lost.push_back(e); };
    StartTesterExchange(false);
    port.DeliverToProgram(":0103", 10);
    clock.AdvanceBy(20);
    port.Disconnect();
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].Kind, PortErrorKind::DeviceLost);
    EXPECT_FALSE(router.TesterWaiting);
    EXPECT_EQ(state.PortOwner, owner::None);
    EXPECT_FALSE(port.IsOpen());
    clock.AdvanceBy(5000);  // the disarmed timer never fires
    EXPECT_TRUE(ended.empty());
}

TEST_F(MainPortFixture, BytesWaitingFromAnEarlierExchangeAreDroppedBeforeTheNextRequest) {
    router.TesterRepeating = true;
    StartTesterExchange(false);
    clock.AdvanceBy(18 * kTickMs);  // time-out
    ASSERT_EQ(ended.size(), 1u);
    port.DeliverToProgram(":0103020001F9\r\n", 0);  // the late reply
    // Runs a single event, which leaves the late bytes in the port. Advancing the clock further
    // would let the router take them, and the case under test would not arise.
    ASSERT_TRUE(clock.RunNext());                   // it is in the port, not yet handed out
    StartTesterExchange(false);                     // the next request drops it
    port.DeliverToProgram(":0103020002F8\r\n", 30);
    clock.AdvanceBy(100);
    ASSERT_EQ(ended.size(), 2u);
    // The late reply carries 0001 and the right one 0002. Had the old bytes survived, the second
    // exchange would have ended at once with the wrong value.
    EXPECT_EQ(ended[1], TesterOutcome::Reply);
    EXPECT_EQ(shown.back(), ":0103020002F8");
}

TEST_F(MainPortFixture, AnAsciiReplyEndsAtItsLineFeedWhateverFollowsInTheSameChunk) {
    struct Case {
        const char* name;
        MainPortClientKind client;
    };
    // StartTesterExchange opens the port for the tester in both passes; it is state.MainPortClient
    // that decides who receives the reply.
    for (const Case& c : {Case{"tester", MainPortClientKind::Tester},
                          Case{"link setup", MainPortClientKind::LinkSetup}}) {
        int setupReplies = 0;
        std::string setupGot;
        // Set anew in each pass because it refers to counters that live for one pass.
        router.HandleLinkSetupReply = [&] {
            ++setupReplies;
            setupGot = state.ReceiveText;
        };
        ended.clear();
        router.DroppedBytes = 0;
        state.MainPortClient = c.client;
        StartTesterExchange(false);
        port.DeliverToProgram(":01030200FA02\r\nX", 30);
        clock.AdvanceBy(30);
        if (c.client == MainPortClientKind::Tester) {
            ASSERT_EQ(ended.size(), 1u) << c.name;
            EXPECT_EQ(ended[0], TesterOutcome::Reply) << c.name;
            EXPECT_EQ(shown.back(), ":01030200FA02") << c.name;
        } else {
            EXPECT_EQ(setupReplies, 1) << c.name;
            EXPECT_EQ(setupGot, ":01030200FA02") << c.name;
        }
        // The chunk has 16 characters: 13 of text, CR and LF complete the reply, and the X behind
        // them is the one byte dropped.
        EXPECT_EQ(router.DroppedBytes, 1u) << c.name;
        clock.AdvanceBy(5000);  // no time-out follows a complete reply
        EXPECT_EQ(ended.size(), c.client == MainPortClientKind::Tester ? 1u : 0u) << c.name;
        // Gives up whatever ownership is left, so that the next pass can open the port afresh.
        router.CloseFor(state.PortOwner);
    }
}

TEST_F(MainPortFixture, BytesAfterTheExchangeEndedAreCountedNotShown) {
    // Without this the port would be closed after the first reply, and the late bytes would not
    // reach the router to be counted.
    router.TesterRepeating = true;  // the port stays open after the reply
    StartTesterExchange(false);
    port.DeliverToProgram(":01030200FA02\r\n", 30);
    port.DeliverToProgram(":0103020001F9\r\n", 200);  // a second copy, late
    clock.AdvanceBy(18 * kTickMs + 200);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(shown.back(), ":01030200FA02");
    EXPECT_EQ(state.ReceiveText, ":01030200FA02");
    // All 15 characters of the late frame, CR and LF included. Its line feed does not end a second
    // exchange.
    EXPECT_EQ(router.DroppedBytes, 15u);
}

TEST_F(MainPortFixture, AReplyLongerThanModbusAllowsEndsAtTheMaximumLength) {
    struct Case {
        bool rtu;
        std::size_t maximum;  // bytes taken before the exchange ends
    };
    // ASCII stops one short of its maximum because the last place is kept for the line feed. In
    // RTU the repeated 'A' is also the function, 0x41, which tells no length, so the maximum is
    // what ends the reply.
    for (const Case& c : {Case{true, kMaxRtuReplyBytes}, Case{false, kMaxAsciiReplyChars - 1}}) {
        ended.clear();
        router.DroppedBytes = 0;
        StartTesterExchange(c.rtu);
        // A babbling line: 40 bytes every 10 ms, never a pause of 18 ticks, never a LF.
        for (int i = 0; i < 20; ++i)
            port.DeliverToProgram(std::vector<std::uint8_t>(40, 'A'), 10 * (i + 1));
        clock.AdvanceBy(10 * 20 + 18 * kTickMs);
        ASSERT_EQ(ended.size(), 1u) << c.rtu;
        EXPECT_EQ(ended[0], TesterOutcome::TooLong) << c.rtu;
        EXPECT_EQ(shown.back(), c.rtu ? own::ReplyTooLongRtu : own::ReplyTooLongAscii);
        // ReceiveText holds two hex digits for an RTU byte but one character for an ASCII one.
        EXPECT_EQ(state.ReceiveText.size(), c.rtu ? 2 * c.maximum : c.maximum) << c.rtu;
        // The rest of the chunk that went past the maximum; later chunks meet a closed port.
        const std::size_t delivered = (c.maximum / 40 + 1) * 40;
        // The byte after the maximum ends the exchange and is itself dropped. For a maximum of
        // 256, say, byte 257 is in the seventh chunk: 280 delivered, 24 dropped.
        EXPECT_EQ(router.DroppedBytes, delivered - c.maximum) << c.rtu;
        EXPECT_FALSE(port.IsOpen()) << c.rtu;
        EXPECT_EQ(state.PortOwner, owner::None) << c.rtu;
    }
}

// The limit itself is allowed; it takes one byte more to make a reply too long. This one therefore
// ends by silence, as a normal reply.
TEST_F(MainPortFixture, AnRtuReplyOfTheMaximumLengthIsStillAReply) {
    StartTesterExchange(true);
    port.DeliverToProgram(std::vector<std::uint8_t>(kMaxRtuReplyBytes, 0x11), 10);
    clock.AdvanceBy(10 + 18 * kTickMs);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], TesterOutcome::Reply);
    EXPECT_EQ(state.ReceiveText.size(), 2 * kMaxRtuReplyBytes);
}

// The recorder and firmware side of the main window's second port.
struct Port1Fixture : ::testing::Test {
    ManualClock clock;
    ProgramState state;
    SimPort port{clock, "sim:port1"};
    Port1Router router{state, port};
    int replies = 0;
    std::vector<std::vector<std::uint8_t>> got;
    std::vector<int> statuses;

    // A failed ASSERT in SetUp keeps the test body from running, so the tests can rely on an open
    // port.
    void SetUp() override {
        ASSERT_TRUE(port.Open(nullptr));
        // Both clients receive into the same router.Buffer, so its bytes and status are copied
        // while the handler runs, before another request can use the buffer.
        auto record = [this] {
            ++replies;
            got.emplace_back(router.Buffer.Received().begin(), router.Buffer.Received().end());
            statuses.push_back(router.Buffer.Status);
        };
        router.Recorder.HandleReply = record;
        router.Firmware.HandleReply = record;
    }
    // Framing and ticks are read for the request being sent, so they are set first. The bytes sent
    // are an RTU frame in either mode; rtu affects how the reply is taken.
    void RecorderRequest(bool rtu) {
        router.Recorder.Rtu = rtu;
        router.Recorder.Ticks = rtu ? 2 : 15;
        router.SendRecorderRequest(MakeRtuFrame(MakeRequestBody(1, 3, 0x4700, 2)));
    }
    // The stage selects how the reply ends: the tests use 0 and 1 for Modbus replies, 3 and 6 for
    // replies that end at their length, and 4 for the erase. EraseAllowance is left as it is and
    // carries over from one request to the next.
    void FirmwareRequest(int stage, int ticks) {
        router.Firmware.Active = true;
        router.Firmware.Stage = stage;
        router.Firmware.Ticks = ticks;
        router.SendFirmwareRequest(std::vector<std::uint8_t>{0x01, 0x05, 0x00, 0x06});
    }
};

TEST_F(Port1Fixture, RtuReadReplyToTheRecorderCompletesAtItsByteCountPlusFive) {
    RecorderRequest(true);
    // byte count 4: station, function, count, 4 data bytes, CRC = 9 bytes
    const auto reply =
        MakeRtuFrame(std::vector<std::uint8_t>{0x01, 0x03, 0x04, 0x00, 0xFA, 0x00, 0x00});
    ASSERT_EQ(reply.size(), 9u);
    port.DeliverToProgram(std::vector<std::uint8_t>(reply.begin(), reply.begin() + 2), 5);
    port.DeliverToProgram(std::vector<std::uint8_t>(reply.begin() + 2, reply.end()), 40);
    // The clock stops on the second delivery, so the reply has ended by its length, with no
    // silence after it.
    clock.AdvanceTo(40);
    ASSERT_EQ(replies, 1);
    EXPECT_EQ(got[0], reply);
    EXPECT_EQ(statuses[0], kReplyComplete);
    EXPECT_FALSE(router.Recorder.Waiting);
    EXPECT_FALSE(port.TimerArmed(router.Recorder.Timer));
}

TEST_F(Port1Fixture, RecorderRtuLengthsByFunction) {
    // An exception completes at its 5 bytes and a write's echo at 8, whatever was asked; line
    // noise in front of a reply tells no length and ends by silence.
    struct Case {
        std::vector<std::uint8_t> body;
        std::int64_t completeAfterMs;  // from the delivery
    };
    const Case cases[] = {
        {{0x01, 0x83, 0x02}, 0},
        {MakeRequestBody(1, 6, 0x4701, 10), 0},
        {{0x00, 0xFF, 0x01, 0x03, 0x02}, 2 * kTickMs},
    };
    for (const Case& c : cases) {
        const int before = replies;
        RecorderRequest(true);
        const auto frame = MakeRtuFrame(c.body);
        port.DeliverToProgram(frame, 5);
        // Stops 1 ms short of the expected end. For the cases that complete on arrival this is
        // still before the delivery, so the check that no reply has come is made for the noise
        // case alone.
        clock.AdvanceBy(5 + c.completeAfterMs - 1);
        if (c.completeAfterMs > 0) {
            EXPECT_EQ(replies, before) << BytesToHex(frame);
        }
        clock.AdvanceBy(1);
        ASSERT_EQ(replies, before + 1) << BytesToHex(frame);
        EXPECT_EQ(got.back(), frame);
        EXPECT_EQ(statuses.back(), kReplyComplete);
    }
}

TEST_F(Port1Fixture, RecorderTimeOutsByFraming) {
    RecorderRequest(false);
    port.DeliverToProgram(":0103", 5);  // no LF
    // The 15 ticks run from the chunk at 5 ms. In ASCII the bytes received do not turn silence
    // into a complete reply.
    clock.AdvanceBy(5 + 15 * kTickMs);
    ASSERT_EQ(replies, 1);
    EXPECT_EQ(statuses[0], kReplyTimeOut);

    // Here the time-out comes from an empty buffer: the same 2 ticks after some bytes would give
    // kReplyComplete, as the noise case of RecorderRtuLengthsByFunction does.
    RecorderRequest(true);
    clock.AdvanceBy(2 * kTickMs);
    ASSERT_EQ(replies, 2);
    EXPECT_EQ(statuses[1], kReplyTimeOut);

    RecorderRequest(false);
    port.DeliverToProgram(":010304000A0000EE\r\n", 5);
    clock.AdvanceBy(10);
    ASSERT_EQ(replies, 3);
    EXPECT_EQ(statuses[2], kReplyComplete);
    EXPECT_EQ(router.Buffer.Last, '\n');
}

// The 00 FF in front is skipped and does not count towards the length. From 01 on there are three
// head bytes, two data bytes as the count 02 says, and a last byte: 3 + 2 + 1 = 6.
TEST_F(Port1Fixture, BootLoaderReplyIsReadFromItsFrameStartAndEndsAtItsLength) {
    FirmwareRequest(3, 9);
    port.DeliverToProgram(std::vector<std::uint8_t>{0x00, 0xFF, 0x01, 0x05, 0x02}, 5);
    port.DeliverToProgram(std::vector<std::uint8_t>{0xAA, 0x55, 0x07}, 30);
    clock.AdvanceTo(30);
    ASSERT_EQ(replies, 1);
    EXPECT_EQ(got[0], (std::vector<std::uint8_t>{0x01, 0x05, 0x02, 0xAA, 0x55, 0x07}));

    FirmwareRequest(6, 180);  // a record write answers 5 bytes
    port.DeliverToProgram(std::vector<std::uint8_t>{0x01, 0x01, 0x01, 0x00, 0x03}, 5);
    // Five milliseconds are enough although 180 ticks were allowed: the timer matters just when
    // the reply stays incomplete.
    clock.AdvanceBy(5);
    ASSERT_EQ(replies, 2);
    EXPECT_EQ(got[1].size(), 5u);
}

// Nothing is delivered, so each pass times out. The requests wait 1080, 2160 and 3240 ticks, as
// the allowance goes from 0 to 1080 to 2160 and then stays there.
TEST_F(Port1Fixture, EraseTimeOutsRaiseTheAllowanceUpTo2160Ticks) {
    for (int expected : {1080, 2160, 2160}) {
        FirmwareRequest(4, 1080 + router.Firmware.EraseAllowance);
        clock.AdvanceBy(static_cast<std::int64_t>(router.Firmware.Ticks) * kTickMs);
        EXPECT_EQ(statuses.back(), kReplyTimeOut);
        EXPECT_EQ(router.Firmware.EraseAllowance, expected);
    }
}

TEST_F(Port1Fixture, ModbusStagesOfTheFirmwareUpdateEndByLineFeedOrBySilenceWithRtu) {
    FirmwareRequest(0, 36);
    port.DeliverToProgram(":01064");
    port.DeliverToProgram("72A1234\r\n", 10);
    clock.AdvanceBy(10);
    ASSERT_EQ(replies, 1);
    EXPECT_EQ(statuses[0], kReplyComplete);

    // From here on silence ends the reply, not a line feed. Two bytes are then handed out as
    // complete after 36 quiet ticks, so the handler has to judge for itself whether they make a
    // whole frame.
    router.Firmware.RtuFraming = true;
    FirmwareRequest(1, 36);
    port.DeliverToProgram(std::vector<std::uint8_t>{0x01, 0x06}, 10);
    clock.AdvanceBy(10 + 36 * kTickMs);
    ASSERT_EQ(replies, 2);
    EXPECT_EQ(statuses[1], kReplyComplete);
    // These stages leave the erase allowance alone.
    EXPECT_EQ(router.Firmware.EraseAllowance, 0);
}

TEST_F(Port1Fixture, AFirmwareReplyIsHandedOutOnceWhateverFollowsIt) {
    FirmwareRequest(0, 36);
    port.DeliverToProgram(":010647A1234\r\n:01", 10);
    port.DeliverToProgram("0647A1234\r\n", 100);  // a stray copy before the next request
    clock.AdvanceBy(100 + 36 * kTickMs);
    ASSERT_EQ(replies, 1);
    EXPECT_EQ(got[0].size(), 14u);
    // The first frame takes 14 characters. The 3 behind it in the same chunk and the 11 that come
    // later are counted as dropped, and the second line feed hands out nothing.
    EXPECT_EQ(router.DroppedBytes, 3u + 11u);
}

TEST_F(Port1Fixture, ABabblingLineEndsAnAsciiReplyWhenTheBufferIsFull) {
    // Characters keep coming, never a line feed, each chunk before the timer runs out: the
    // recorder's and the firmware update's ASCII replies end once the buffer is full.
    for (int client = 0; client < 2; ++client) {
        if (client == 0)
            RecorderRequest(false);
        else
            FirmwareRequest(0, 36);
        const std::string babble(64, 'A');
        // client is also the number of replies before its pass, so the loop stops at the first new
        // one; otherwise it would give up after 8 * 64 = 512 characters.
        for (int chunk = 0; chunk < 8 && replies == client; ++chunk) {
            port.DeliverToProgram(babble, 10);
            clock.AdvanceBy(10);
        }
        ASSERT_EQ(replies, client + 1);
        EXPECT_EQ(got[client].size(), Port1ReceiveBuffer::kCapacity);
        // A full buffer is reported as complete, not as an error, so this status alone does not
        // prove that a line feed came.
        EXPECT_EQ(statuses[client], kReplyComplete);
        EXPECT_FALSE(port.TimerArmed(client == 0 ? router.Recorder.Timer : router.Firmware.Timer));
    }
}

// The port is open but no request was sent: neither client is waiting, and no handler is called
// for the bytes.
TEST_F(Port1Fixture, RepliesAreIgnoredWhenNoClientWaits) {
    port.DeliverToProgram(std::vector<std::uint8_t>{0x01, 0x03, 0x02}, 1);
    clock.AdvanceBy(10);
    EXPECT_EQ(replies, 0);
}

}  // namespace
}  // namespace korvex::link
