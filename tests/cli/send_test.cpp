// korvex-cli send against a pseudo-terminal: the test is the controller on the far side.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "cli_fixture.h"
#include "link/frame_codec.h"

namespace {

using korvex::testing::CliFixture;
using korvex::testing::CliRun;
using korvex::testing::Pty;

// Drives the send verb through Run and plays the controller in a callback, which takes the request
// off the pseudo-terminal and writes back whatever the case needs. Args supplies the verb and the
// port, and Ascii completes a frame body with its LRC and line end. Run then returns the exit
// status and both output streams, so a test compares what crossed the wire with what the operator
// was told. A callback has to read the request before it answers, and one that writes nothing
// stands for a silent station.
class SendTest : public CliFixture {
  protected:
    // The port goes in front of the caller's options, so a test lists just what it varies. Tests
    // of the port itself or of bad usage build their whole argument list instead.
    std::vector<std::string> Args(std::vector<std::string> more) const {
        std::vector<std::string> a = {"send", "--port", m_pty.Path()};
        a.insert(a.end(), more.begin(), more.end());
        return a;
    }
    static std::string Ascii(const std::string& body) { return korvex::link::MakeAsciiFrame(body); }
};

TEST_F(SendTest, AsciiReadGoesOutAsTheTesterBuildsItAndPrintsTheReply) {
    std::string wire;
    const auto r =
        Run(Args({"--station", "01", "--function", "03", "--register", "4701", "--count", "1"}),
            [&](const Pty& pty, pid_t) {
                wire = pty.ReadLine();
                // The bytes 01 03 02 00 FA add up to 100 hex, whose low byte is zero, so the LRC
                // of this reply is 00.
                pty.Write(Ascii(":01030200FA"));
            });
    // The LRC is the two's complement of the byte sum: 01+03+47+01+00+01 is 4D hex, and 100 less
    // 4D is B3. It is written out here, not built with Ascii, so that the encoder is checked
    // against a fixed value.
    EXPECT_EQ(wire, ":010347010001B3\r\n");
    EXPECT_EQ(r.Exit, 0) << r.Err;
    EXPECT_NE(r.Out.find("sent: :010347010001B3\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("checksum: B3\n"), std::string::npos) << r.Out;
    // The first 13 characters are the colon and twelve hex digits, LRC included. This leaves off
    // the CR LF, which the printed line does not have to show.
    EXPECT_NE(r.Out.find("reply: " + Ascii(":01030200FA").substr(0, 13)), std::string::npos)
        << r.Out;
    EXPECT_NE(r.Out.find(m_pty.Path()), std::string::npos) << "the device path is shown";
}

// Pins how typed fields are padded, converted and limited. The expected bodies are literals, and
// Ascii adds the LRC to them before the comparison.
TEST_F(SendTest, FieldsBecomeTheTestersFrames) {
    struct Case {
        std::vector<std::string> fields;
        std::string body;  // the frame without its LRC
    };
    // Short fields are padded on the left: station 1 becomes 01 and register 10 becomes 0010. For
    // function 05 a count of 0 goes out as 0000 and 3 as FF00. For function 10 a count of 9 stays
    // 0009 in the frame, but eight words follow with a byte count of 10 hex, which is 16. With a
    // count of 3 and the single value a, the words are 000A, 0000 and 0000. Function 41 has no
    // count, and its data ends at the first empty item, so 0004 is not sent.
    const Case cases[] = {
        {{"--station", "1", "--function", "05", "--register", "10", "--count", "0"},
         ":010500100000"},
        {{"--station", "01", "--function", "05", "--register", "0010", "--count", "3"},
         ":01050010FF00"},
        {{"--station", "01", "--function", "10", "--register", "4700", "--count", "9", "--data",
          "1111,2222,3333,4444,5555,6666,7777,8888"},
         ":0110470000091011112222333344445555666677778888"},
        {{"--station", "01", "--function", "10", "--register", "4700", "--count", "3", "--data",
          "a"},
         ":01104700000306000A00000000"},
        {{"--station", "0a", "--function", "41", "--register", "4701", "--data", "0001,0002,,0004"},
         ":0A41470100010002"},
    };
    for (const auto& c : cases) {
        std::string wire;
        const auto r = Run(Args(c.fields), [&](const Pty& pty, pid_t) {
            wire = pty.ReadLine();
            pty.Write(wire);  // echo it back as the reply
        });
        EXPECT_EQ(wire, Ascii(c.body)) << c.body;
        EXPECT_EQ(r.Exit, 0) << c.body << ": " << r.Err;
    }
}

// The request must have reached the line before the silence counts, hence the check that wire is
// not empty. The time-out text belongs to standard output, while the exit status of 1 is what a
// script sees.
TEST_F(SendTest, NoReplyPrintsTheTimeOutTextAndFails) {
    std::string wire;
    const auto r =
        Run(Args({"--station", "01", "--function", "03", "--register", "4700", "--count", "1"}),
            [&](const Pty& pty, pid_t) { wire = pty.ReadLine(); });
    EXPECT_FALSE(wire.empty());
    EXPECT_EQ(r.Exit, 1);
    EXPECT_NE(r.Out.find("接收资料愈时 !"), std::string::npos) << r.Out;
}

// A port that cannot be opened sends nothing, and nothing is said to be sent.
TEST_F(SendTest, APortThatDoesNotOpenPrintsNoSentLine) {
    const std::string missing = (m_config / "no-such-tty").string();
    // The two ports fail differently: the first path does not exist, while /dev/null can be opened
    // but is not a terminal. Both must give exit 1 and name the port on standard error.
    for (const char* port : {missing.c_str(), "/dev/null"}) {
        SCOPED_TRACE(port);
        const auto r = Run({"send", "--port", port, "--station", "01", "--function", "03",
                            "--register", "4701", "--count", "1"});
        EXPECT_EQ(r.Exit, 1);
        EXPECT_EQ(r.Out.find("sent:"), std::string::npos) << r.Out;
        EXPECT_EQ(r.Out.find("checksum:"), std::string::npos) << r.Out;
        EXPECT_NE(r.Err.find(port), std::string::npos) << r.Err;
    }
}

// RTU frames have no line end to read up to, so the callback takes exactly the eight bytes of a
// read request: six of content and two of CRC.
TEST_F(SendTest, RtuFramingSendsBytesWithTheirCrcAndShowsTheReplyInHex) {
    std::string wire;
    const auto r = Run(Args({"--framing", "rtu", "--json", "--station", "01", "--function", "03",
                             "--register", "4701", "--count", "1"}),
                       [&](const Pty& pty, pid_t) {
                           wire = pty.ReadBytes(8);
                           const auto reply = korvex::link::MakeRtuFrame(
                               std::vector<std::uint8_t>{1, 3, 2, 0, 0xFA});
                           pty.Write(std::string(reply.begin(), reply.end()));
                       });
    // The explicit length is needed because the frame contains a zero byte, at which a plain
    // literal would end. The CRC is C1 then 7E on the wire, and the JSON checksum shows the two
    // bytes in that same order.
    EXPECT_EQ(wire, std::string("\x01\x03\x47\x01\x00\x01\xC1\x7E", 8));
    EXPECT_EQ(r.Exit, 0) << r.Err;
    const auto reply = korvex::link::MakeRtuFrame(std::vector<std::uint8_t>{1, 3, 2, 0, 0xFA});
    EXPECT_NE(r.Out.find("\"reply\":\"" + korvex::link::BytesToHex(reply) + "\""),
              std::string::npos)
        << r.Out;
    EXPECT_NE(r.Out.find("\"checksum\":\"C17E\""), std::string::npos) << r.Out;
}

// The typed B3 is the LRC for a count of 1. With a count of 2 the byte sum is 4E and the LRC would
// be B2, so seeing B3 on the wire proves it was not recalculated. The letters are put in upper
// case and the CR LF is added.
TEST_F(SendTest, AFrameIsSentAsTypedWithItsOldChecksum) {
    std::string wire;
    const auto r = Run(Args({"--frame", ":010347010002b3"}), [&](const Pty& pty, pid_t) {
        wire = pty.ReadLine();
        pty.Write(Ascii(":01030400010002"));
    });
    EXPECT_EQ(wire, ":010347010002B3\r\n");
    EXPECT_EQ(r.Exit, 0) << r.Err;
}

TEST_F(SendTest, RepeatSendsAgainEvery1500MsUntilInterrupted) {
    std::vector<std::string> frames;
    std::vector<std::chrono::steady_clock::time_point> times;
    const auto r = Run(Args({"--repeat", "--station", "01", "--function", "03", "--register",
                             "4701", "--count", "1"}),
                       [&](const Pty& pty, pid_t pid) {
                           for (int i = 0; i < 3; ++i) {
                               frames.push_back(pty.ReadLine());
                               times.push_back(std::chrono::steady_clock::now());
                               pty.Write(Ascii(":01030200FA"));
                           }
                           // The next send comes only after the third reply was printed.
                           pty.ReadLine();
                           ::kill(pid, SIGINT);
                       });
    ASSERT_EQ(frames.size(), 3u);
    for (const auto& f : frames) EXPECT_EQ(f, ":010347010001B3\r\n");
    // The repeat timer runs from the first send, so no two sends are much closer than 1500 ms.
    EXPECT_GE(times[2] - times[0], std::chrono::milliseconds(2 * 1500 - 100));
    // An interrupt is the normal way to end a repeat, so it counts as success.
    EXPECT_EQ(r.Exit, 0) << r.Err;
    // The search resumes one character past each match, so every printed reply is counted once. At
    // least three are required because three requests were answered before the interrupt.
    std::size_t replies = 0;
    for (std::size_t at = r.Out.find("reply: "); at != std::string::npos;
         at = r.Out.find("reply: ", at + 1))
        ++replies;
    EXPECT_GE(replies, 3u) << r.Out;
}

TEST_F(SendTest, ADeviceThatGoesAwayWhileRepeatingEndsWithItsMessage) {
    const auto r = Run(Args({"--repeat", "--station", "01", "--function", "03", "--register",
                             "4701", "--count", "1"}),
                       [&](const Pty& pty, pid_t) {
                           pty.ReadLine();
                           pty.Write(Ascii(":01030200FA"));
                           pty.ReadLine();
                           // The first exchange succeeds and the line closes after the second
                           // request was read, so the loss falls while a reply is awaited. The
                           // callback gets a const Pty, hence the cast.
                           const_cast<Pty&>(pty).CloseMaster();
                       });
    EXPECT_EQ(r.Exit, 1);
    EXPECT_NE(r.Err.find(m_pty.Path() + " 设备已断线"), std::string::npos) << r.Err;
}

TEST_F(SendTest, BytesThatAreNotPrintableAreShownAsHexEscapes) {
    // A device that answers with escape sequences and a bell must not reach the terminal.
    const std::string hostile = ":01\x1b]0;owned\x07\x1b[2J\\03\r\n";
    const auto r = Run(Args({"--frame", ":010347010001B3"}), [&](const Pty& pty, pid_t) {
        pty.ReadLine();
        pty.Write(hostile);
    });
    // The reply is shown and counts as success although its content is not a hex frame.
    EXPECT_EQ(r.Exit, 0) << r.Err;
    // The backslash is itself escaped, as \x5C, so a backslash sent by the device cannot be
    // confused with the start of an escape that the program printed.
    EXPECT_NE(r.Out.find("reply: :01\\x1B]0;owned\\x07\\x1B[2J\\x5C03\n"), std::string::npos)
        << r.Out;
    EXPECT_EQ(r.Out.find('\x1b'), std::string::npos);
    EXPECT_EQ(r.Out.find('\x07'), std::string::npos);
}

TEST_F(SendTest, AReplyPastTheModbusMaximumEndsWithAMessage) {
    struct Case {
        std::vector<std::string> framing;
        std::string flood;  // sent without a pause of 18 ticks, never a LF
        const char* message;
    };
    // The floods exceed the limits for their framing: 300 bytes against 256 for RTU, and 600
    // characters against 513 for ASCII, which the empty option list leaves as the default.
    const Case cases[] = {
        {{"--framing", "rtu"}, std::string(300, '\x11'), "256"},
        {{}, std::string(600, 'A'), "513"},
    };
    for (const Case& c : cases) {
        auto args = Args(c.framing);
        for (const char* a :
             {"--station", "01", "--function", "03", "--register", "4701", "--count", "1"})
            args.push_back(a);
        const auto r = Run(args, [&](const Pty& pty, pid_t) {
            // Eight bytes are a whole RTU request and the beginning of the 17-character ASCII one,
            // so a single condition serves both framings.
            pty.ReadUntil([](const std::string& s) { return s.size() >= 8; });
            pty.Write(c.flood);
        });
        EXPECT_EQ(r.Exit, 1) << c.message << ": " << r.Err;
        EXPECT_NE(r.Err.find("Modbus 最大长度"), std::string::npos) << r.Err;
        EXPECT_NE(r.Err.find(c.message), std::string::npos) << r.Err;
        EXPECT_EQ(r.Out.find("reply:"), std::string::npos) << r.Out;
    }
}

// No station answers a broadcast, so the silence that fails an ordinary request must end here with
// exit 0 and without the time-out text.
TEST_F(SendTest, ABroadcastIsReportedAsSent) {
    std::string wire;
    const auto r =
        Run(Args({"--station", "00", "--function", "06", "--register", "4701", "--count", "0001"}),
            [&](const Pty& pty, pid_t) { wire = pty.ReadLine(); });
    EXPECT_EQ(wire, Ascii(":000647010001"));
    EXPECT_EQ(r.Exit, 0) << r.Err;
    EXPECT_NE(r.Out.find("广播指令已送出"), std::string::npos) << r.Out;
    EXPECT_EQ(r.Out.find("接收资料愈时"), std::string::npos) << r.Out;
}

TEST_F(SendTest, TheSettingsFileIsReadOnlyWhenItIsARegularFileAndItsWordIsUsable) {
    // A FIFO of that name would hold every verb before it sent anything.
    const auto settings = m_config / "SETKV.$$$";
    ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
    // Opening a FIFO for reading normally blocks until a writer appears, and this test never opens
    // one. The verb must finish regardless and name the skipped file on standard error.
    const auto fifo = Run(Args({"--frame", ":010347010001B3"}), [&](const Pty& pty, pid_t) {
        pty.ReadLine();
        pty.Write(Ascii(":01030200FA"));
    });
    EXPECT_EQ(fifo.Exit, 0) << fifo.Err;
    EXPECT_NE(fifo.Err.find(settings.string()), std::string::npos) << fifo.Err;

    // Every field of -1 that the dialog never writes is named; the port: line shows the
    // default's values that are used in their place (9600, even parity; 8 bits, 2 stops and
    // RTU are what -1 says).
    std::filesystem::remove(settings);
    { std::ofstream(settings) << "-1"; }
    std::string wire;
    // The frame has a leading space, no colon and its own CRC. No --framing is given, so the eight
    // raw bytes on the wire show that RTU came from the settings file.
    const auto bad = Run(Args({"--frame", " 010347010001C17E"}), [&](const Pty& pty, pid_t) {
        wire = pty.ReadBytes(8);
        const auto reply = korvex::link::MakeRtuFrame(std::vector<std::uint8_t>{1, 3, 2, 0, 0xFA});
        pty.Write(std::string(reply.begin(), reply.end()));
    });
    EXPECT_EQ(bad.Exit, 0) << bad.Err;
    EXPECT_EQ(wire, std::string("\x01\x03\x47\x01\x00\x01\xC1\x7E", 8));
    // An integer of -1 has all its bits set, which is why the baud index reads as 7 and the parity
    // code as 3, the largest values of three and two bits.
    for (const char* field : {"通讯端口号 -1", "波特率索引 7", "同位码 3"})
        EXPECT_NE(bad.Err.find(field), std::string::npos) << bad.Err;
    EXPECT_NE(bad.Out.find("9600 8E2 RTU"), std::string::npos) << bad.Out;
}

TEST_F(SendTest, BadUsageAndPortFailuresHaveTheirExitCodes) {
    struct Case {
        std::vector<std::string> args;
        int exit;
        const char* err;
    };
    // Exit 2 marks arguments that are refused, and exit 1 a well-formed command whose port fails
    // to open. Each case also names the text that must appear on standard error, so that a refusal
    // for some other reason does not pass.
    const Case cases[] = {
        {{"send", "--station", "G1", "--function", "03", "--register", "4701", "--count", "1"},
         2,
         "--station"},
        {{"send", "--station", "01", "--function", "03", "--count", "1"}, 2, "--register"},
        {{"send", "--station", "01", "--function", "03", "--register", "4701", "--count", "12"},
         2,
         "--count"},
        {{"send", "--station", "01", "--function", "10", "--register", "4701", "--count", "A",
          "--data", "1"},
         2,
         "十进制"},
        {{"send", "--station", "01", "--function", "03", "--register", "4701", "--count", "1",
          "--data", "0001"},
         2,
         "--data"},
        {{"send", "--baud", "1200", "--frame", ":01"}, 2, "--baud"},
        {{"send", "--port", "COM99", "--frame", ":01"}, 2, "--port"},
        {{"frobnicate"}, 2, "unknown verb"},
        {{"send", "--port", "/dev/korvex-no-such-device", "--frame", ":010347010001B3"},
         1,
         "/dev/korvex-no-such-device"},
    };
    for (const auto& c : cases) {
        const auto r = Run(c.args);
        EXPECT_EQ(r.Exit, c.exit) << c.args[0] << " " << r.Err;
        EXPECT_NE(r.Err.find(c.err), std::string::npos) << r.Err;
    }
    EXPECT_EQ(Run({"--help"}).Exit, 0);
    EXPECT_EQ(Run({"send", "--help"}).Exit, 0);
    const auto version = Run({"--version"});
    EXPECT_EQ(version.Exit, 0);
    EXPECT_NE(version.Out.find("1.0.17"), std::string::npos);
}

}  // namespace
