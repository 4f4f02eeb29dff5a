/*
 * Checks the Telnet layer that carries serial line bytes and port settings over one network
 * stream, working from encoded bytes up to two ends talking to each other. Settings and line bytes
 * are first compared with exact wire bytes, then a filter is fed streams cut at varied points to
 * show that it parts commands from data without losing their order. The later tests join a client
 * and a server in memory: offers must be agreed before settings are sent, and the server's answer
 * decides whether the client counts them as taken. No socket or device is opened, so a test itself
 * passes the bytes one end produces to the other.
 */
#include "platform/rfc2217.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace korvex::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

link::PortSettings Line(int baud, int dataBits, link::Parity parity, int stopBits) {
    link::PortSettings s;
    s.Baud = baud;
    s.DataBits = dataBits;
    s.Parity = parity;
    s.StopBits = stopBits;
    return s;
}

TEST(ComPortCodecTest, SettingsBecomeFourSubNegotiations) {
    struct Case {
        link::PortSettings Settings;
        bool Reply;
        Bytes Expected;
    };
    // The baud rate travels as four bytes, highest first: 9600 is 0x2580, so the value after
    // command 1 is 0, 0, 0x25, 0x80. Commands 2, 3 and 4 carry data bits, parity and stop bits in
    // one byte each, with parity sent as 1 for none, 2 for odd and 3 for even.
    const Case cases[] = {
        {Line(9600, 7, link::Parity::Even, 1),
         false,
         {255, 250, 44,  1,  0, 0, 0x25, 0x80, 255, 240, 255, 250, 44, 2,   7,  255,
          240, 255, 250, 44, 3, 3, 255,  240,  255, 250, 44,  4,   1,  255, 240}},
        {Line(38400, 8, link::Parity::None, 1),
         false,
         {255, 250, 44,  1,  0, 0, 0x96, 0x00, 255, 240, 255, 250, 44, 2,   8,  255,
          240, 255, 250, 44, 3, 1, 255,  240,  255, 250, 44,  4,   1,  255, 240}},
        // The server's acknowledgements carry the command + 100.
        {Line(19200, 8, link::Parity::Odd, 2),
         true,
         {255, 250, 44,  101, 0,   0, 0x4B, 0x00, 255, 240, 255, 250, 44, 102, 8,  255,
          240, 255, 250, 44,  103, 2, 255,  240,  255, 250, 44,  104, 2,  255, 240}},
        // A byte 0xFF in a value is doubled, so that it cannot end the sub-negotiation.
        {Line(0x0001C2FF, 8, link::Parity::None, 1),
         false,
         {255, 250, 44,  1,   0,  1, 0xC2, 255, 255, 255, 240, 255, 250, 44, 2,   8,
          255, 240, 255, 250, 44, 3, 1,    255, 240, 255, 250, 44,  4,   1,  255, 240}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeLineSettings(c.Settings, c.Reply), c.Expected) << c.Settings.Baud;
    // Doubling goes byte by byte, so two 0xFF in a row become four; the other values pass
    // unchanged.
    EXPECT_EQ(EscapeLineBytes(Bytes{0x01, 0xFF, 0xFF, 0x3A}),
              (Bytes{0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x3A}));
}

// What the filter made of a stream: line bytes as "d:XX", events as "VERB OPTION [data]".
std::vector<std::string> Filter(const std::vector<Bytes>& chunks) {
    // One filter sees all the chunks, since a command begun in one read may end in the next and
    // its state has to last between Feed calls.
    TelnetFilter filter;
    std::vector<std::string> seen;
    Bytes line;
    // Joins the runs gathered since the last event into one entry. The filter may cut the same
    // data into different runs, and without joining them the result would depend on where the
    // reads fell.
    const auto flushLine = [&] {
        if (line.empty()) return;
        std::string text = "d:";
        for (const auto b : line) text += std::to_string(b) + ",";
        seen.push_back(text);
        line.clear();
    };
    for (const Bytes& chunk : chunks)
        filter.Feed(
            chunk,
            [&](std::span<const std::uint8_t> run) {
                line.insert(line.end(), run.begin(), run.end());
            },
            [&](const TelnetEvent& e) {
                // Line bytes that came before the command must be written out first, or the list
                // would lose the order of the stream.
                flushLine();
                std::string text = std::to_string(e.Verb) + " " + std::to_string(e.Option);
                for (const auto b : e.Data) text += " " + std::to_string(b);
                seen.push_back(text);
            });
    flushLine();
    return seen;
}

TEST(TelnetFilterTest, CommandsLeaveTheLineBytesWhereverTheReadsSplitThem) {
    struct Case {
        const char* What;
        Bytes Stream;
        std::vector<std::string> Expected;
    };
    // Data of an event begins after the option, so 106 in the line-state case is its first data
    // byte. A command that has no option, such as 241, is reported with option 0.
    const Case cases[] = {
        {"IAC IAC is one 0xFF", {0x3A, 255, 255, 0x0A}, {"d:58,255,10,"}},
        {"a negotiation between data", {0x3A, 255, 253, 44, 0x0A}, {"d:58,", "253 44", "d:10,"}},
        {"a line-state notice in the middle of a reply, with a doubled 0xFF inside",
         {0x01, 0x03, 255, 250, 44, 106, 255, 255, 255, 240, 0x02, 255, 255},
         {"d:1,3,", "250 44 106 255", "d:2,255,"}},
        {"a no-operation and a go-ahead", {255, 241, 0x31, 255, 249}, {"241 0", "d:49,", "249 0"}},
        {"a command inside a sub-negotiation drops it",
         {255, 250, 44, 101, 0, 255, 251, 3, 0x41},
         {"251 3", "d:65,"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(Filter({c.Stream}), c.Expected);
        // Every place where two reads can meet gives the same.
        for (std::size_t at = 1; at < c.Stream.size(); ++at) {
            // The split runs from 1 to size - 1, so neither part is empty. For {0x3A, 255, 255,
            // 0x0A} a split at 2 parts the doubled 0xFF, and the filter must still give one 255.
            const Bytes a(c.Stream.begin(), c.Stream.begin() + static_cast<std::ptrdiff_t>(at));
            const Bytes b(c.Stream.begin() + static_cast<std::ptrdiff_t>(at), c.Stream.end());
            EXPECT_EQ(Filter({a, b}), c.Expected) << "split at " << at;
        }
    }
}

TEST(TelnetFilterTest, AnEndlessSubNegotiationHoldsBoundedMemoryAndIsDropped) {
    TelnetFilter filter;
    std::vector<std::string> seen;
    Bytes line;
    const auto feed = [&](const Bytes& bytes) {
        filter.Feed(
            bytes,
            [&](std::span<const std::uint8_t> run) {
                line.insert(line.end(), run.begin(), run.end());
            },
            [&](const TelnetEvent& e) {
                // Records the size of the data in place of its bytes, which keeps the entries
                // short for the longest sub-negotiation.
                seen.push_back(std::to_string(e.Verb) + " " + std::to_string(e.Option) + " " +
                               std::to_string(e.Data.size()));
            });
    };
    // Opens a sub-negotiation and leaves it open, so all that follows counts as its data until
    // 255, 240.
    feed({255, 250, 44, 106});
    // A megabyte of a "notice" that never ends, with doubled 0xFF among it.
    const Bytes flood(4096, 0x55);
    const Bytes doubled = {255, 255};
    // 256 rounds of 4096 + 2 bytes make 1,049,088 on the wire. The bound is checked in every
    // round, so growth that is trimmed later would show too.
    for (int i = 0; i < 256; ++i) {
        feed(flood);
        feed(doubled);
        EXPECT_LE(filter.HeldBytes(), kMaxSubNegotiationBytes);
    }
    feed({255, 240});
    // The message is built only when the check fails, so front() is not called on an empty vector.
    EXPECT_TRUE(seen.empty()) << seen.front();
    EXPECT_TRUE(line.empty());
    // What follows the dropped one is read as ever: an acknowledgement, then line bytes.
    feed({255, 250, 44, 103, 3, 255, 240, 0x3A});
    // The two data bytes are the command 103 and its value 3.
    EXPECT_EQ(seen, (std::vector<std::string>{"250 44 2"}));
    EXPECT_EQ(line, (Bytes{0x3A}));
    // One of the longest that is read still comes whole.
    Bytes longest = {255, 250, 44, 10};
    // The command byte 10 counts towards the limit as well, so one filler byte fewer brings the
    // data to exactly kMaxSubNegotiationBytes.
    longest.insert(longest.end(), kMaxSubNegotiationBytes - 1, 0x41);
    longest.insert(longest.end(), {255, 240});
    seen.clear();
    feed(longest);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"250 44 " + std::to_string(kMaxSubNegotiationBytes)}));
}

// Hands what each end says to the other until both are quiet.
void Talk(ComPortClient& client, ComPortServer& server, Bytes toServer,
          Bytes* lineAtServer = nullptr, Bytes* lineAtClient = nullptr) {
    // toServer is taken by value because it doubles as the buffer for the client's later replies.
    Bytes toClient;
    // Ten rounds are the limit, so two ends that keep answering each other fail the check below
    // instead of hanging the test.
    for (int round = 0; round < 10 && !(toServer.empty() && toClient.empty()); ++round) {
        Bytes answers;
        server.Receive(
            toServer,
            [&](std::span<const std::uint8_t> run, const link::PortSettings&) {
                if (lineAtServer) lineAtServer->insert(lineAtServer->end(), run.begin(), run.end());
            },
            answers);
        toClient.insert(toClient.end(), answers.begin(), answers.end());
        // Cleared before the client speaks, because its replies go into this same buffer and the
        // old bytes must not be sent again.
        toServer.clear();
        Bytes line;
        client.Receive(toClient, line, toServer);
        if (lineAtClient) lineAtClient->insert(lineAtClient->end(), line.begin(), line.end());
        toClient.clear();
    }
    EXPECT_TRUE(toServer.empty() && toClient.empty()) << "the ends still answer each other";
}

TEST(ComPortNegotiationTest, TheServerTakesTheSettingsAndAcknowledgesThem) {
    ComPortClient client;
    ComPortServer server(Line(9600, 8, link::Parity::None, 1));
    // Both ends open with their offers, which cross on the way.
    Bytes toServer = client.Start();
    Bytes line;
    client.Receive(server.Start(), line, toServer);
    Talk(client, server, toServer);
    // Stops the test here on failure, since the settings exchange below rests on an accepted
    // option.
    ASSERT_EQ(client.State(), ComPortClient::Control::Accepted);
    EXPECT_TRUE(server.ComPortEnabled());

    const link::PortSettings wanted = Line(19200, 7, link::Parity::Even, 2);
    Talk(client, server, client.SendSettings(wanted));
    EXPECT_EQ(server.Line().Baud, 19200);
    EXPECT_EQ(server.Line().DataBits, 7);
    EXPECT_EQ(server.Line().Parity, link::Parity::Even);
    EXPECT_EQ(server.Line().StopBits, 2);
    EXPECT_TRUE(client.SettingsAnswered());
    EXPECT_TRUE(client.SettingsTaken());

    // A baud rate the server cannot make is answered with the one it keeps.
    Talk(client, server, client.SendSettings(Line(5'000'000, 7, link::Parity::Even, 2)));
    // The refused rate leaves 19200 in force. The client has its answer, but the answer differs
    // from what it asked for, so SettingsAnswered is true while SettingsTaken is false.
    EXPECT_EQ(server.Line().Baud, 19200);
    EXPECT_TRUE(client.SettingsAnswered());
    EXPECT_FALSE(client.SettingsTaken());

    // Line bytes cross both ways unchanged, 0xFF included.
    const Bytes frame = {0x01, 0xFF, 0x03, 0xFF, 0xFF};
    Bytes atServer, atClient;
    Talk(client, server, EscapeLineBytes(frame), &atServer);
    EXPECT_EQ(atServer, frame);
    // Talk begins with bytes for the server, so the other direction is fed to the client directly.
    // atServer, already checked, merely receives any replies.
    client.Receive(EscapeLineBytes(frame), atClient, atServer);
    EXPECT_EQ(atClient, frame);
}

TEST(ComPortNegotiationTest, BytesBeforeASettingsChangeKeepTheOldSettings) {
    ComPortClient client;
    ComPortServer server(Line(9600, 7, link::Parity::Even, 1));
    // The option is negotiated first, so that the settings inside the stream below are obeyed.
    Talk(client, server, client.Start());
    Bytes stream = {0x3A, 0x30};
    const Bytes settings = client.SendSettings(Line(38400, 8, link::Parity::None, 1));
    stream.insert(stream.end(), settings.begin(), settings.end());
    stream.push_back(0x01);
    std::vector<std::pair<Bytes, int>> runs;
    Bytes answers;
    server.Receive(
        stream,
        [&](std::span<const std::uint8_t> run, const link::PortSettings& s) {
            // Copies the run together with the baud rate at the moment of the call. One Receive
            // has to give two runs, 0x3A 0x30 at 9600 and 0x01 at 38400, since bytes sent before
            // the change belong to the old line settings.
            runs.emplace_back(Bytes(run.begin(), run.end()), s.Baud);
        },
        answers);
    EXPECT_EQ(runs, (std::vector<std::pair<Bytes, int>>{{{0x3A, 0x30}, 9600}, {{0x01}, 38400}}));
}

TEST(ComPortNegotiationTest, ARefusalOfComPortControlIsSeen) {
    // The other end can refuse in either direction, with DONT or with WONT, and one of them is
    // enough.
    for (const std::uint8_t verb : {kTelnetDont, kTelnetWont}) {
        ComPortClient client;
        Bytes toServer = client.Start();
        Bytes line;
        client.Receive(TelnetNegotiation(kTelnetDo, kOptionBinary), line, toServer);
        // Agreement on another option decides nothing about port control, so the client goes on
        // waiting.
        EXPECT_EQ(client.State(), ComPortClient::Control::Waiting);
        client.Receive(TelnetNegotiation(verb, kOptionComPort), line, toServer);
        // The cast makes the message show a number; a std::uint8_t would be printed as a
        // character.
        EXPECT_EQ(client.State(), ComPortClient::Control::Refused) << int(verb);
        EXPECT_TRUE(line.empty());
    }
}

TEST(TelnetOptionsTest, AnOptionNotSupportedIsRefusedAndAnAgreedOneNotAnsweredTwice) {
    // The first list holds options this end may switch on for itself, which DO asks for; the
    // second holds those it accepts from the peer, which WILL offers.
    TelnetOptions options({kOptionBinary}, {kOptionSuppressGoAhead});
    EXPECT_EQ(options.Answer(kTelnetDo, 1), TelnetNegotiation(kTelnetWont, 1));  // echo
    EXPECT_EQ(options.Answer(kTelnetWill, 24), TelnetNegotiation(kTelnetDont, 24));
    EXPECT_EQ(options.Answer(kTelnetDo, kOptionBinary),
              TelnetNegotiation(kTelnetWill, kOptionBinary));
    // A repeated DO changes nothing and gets no answer; answering it could set two ends confirming
    // each other without end.
    EXPECT_TRUE(options.Answer(kTelnetDo, kOptionBinary).empty());
    EXPECT_EQ(options.Answer(kTelnetDont, kOptionBinary),
              TelnetNegotiation(kTelnetWont, kOptionBinary));
    EXPECT_FALSE(options.OwnEnabled(kOptionBinary));
    // Asked for by this end: the other end's yes is the answer and gets none.
    options.Request(kTelnetDo, kOptionSuppressGoAhead);
    // WILL matches the request made above, so the option becomes enabled for the peer without a
    // further DO.
    EXPECT_TRUE(options.Answer(kTelnetWill, kOptionSuppressGoAhead).empty());
    EXPECT_TRUE(options.PeerEnabled(kOptionSuppressGoAhead));
}

}  // namespace
}  // namespace korvex::platform
