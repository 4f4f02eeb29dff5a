// The reply assembly every engine shares: the adapter's copy of the request, bytes before the
// request left the wire, RTU lengths from the reply's head, the Modbus maximum.
#include "link/reply_assembly.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/frame_codec.h"

namespace korvex::link {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Step = ReplyAssembly::Step;

Bytes Rtu(const Bytes& body) { return MakeRtuFrame(body); }
Bytes Ascii(std::string_view body) {
    const std::string frame = MakeAsciiFrame(body);
    return {frame.begin(), frame.end()};
}

// Feeds `bytes` at `atMs`; the steps of each byte.
std::vector<Step> Feed(ReplyAssembly& a, const Bytes& bytes, std::int64_t atMs) {
    std::vector<Step> steps;
    for (std::uint8_t b : bytes) steps.push_back(a.Take(b, atMs));
    return steps;
}

TEST(RtuReplyLength, TheHeadOfAFrameGivesItsLength) {
    struct Case {
        Bytes head;
        std::size_t length;
    };
    const Case cases[] = {
        {{0x01}, kRtuLengthNotYetKnown},
        {{0x01, 0x03}, kRtuLengthNotYetKnown},
        {{0x01, 0x03, 0x04}, 9},
        {{0x01, 0x03, 0xFA}, 255},
        {{0x01, 0x02, 0x01}, 6},
        {{0x01, 0x67, 0x06}, 11},  // the identification's three words
        {{0x01, 0x77, 0x06}, 11},  // a KVL's own answer to it
        {{0x01, 0xE7}, 5},
        {{0x01, 0x06}, 8},
        {{0x01, 0x68}, 8},
        {{0x01, 0x10}, 8},
        {{0x01, 0x05}, 8},
        {{0x01, 0x83}, 5},
        {{0x01, 0x86}, 5},
        {{0x01, 0xE8}, 5},
        // A function of the operator's own, and line noise: they end in silence.
        {{0x0A, 0x41, 0x00}, kRtuLengthBySilence},
        {{0x00, 0xFF, 0x01}, kRtuLengthBySilence},
        {{0x01, 0xC1}, kRtuLengthBySilence},
    };
    for (const Case& c : cases) EXPECT_EQ(RtuReplyLength(c.head), c.length) << BytesToHex(c.head);
}

TEST(AdapterEcho, ARequestHeardBackIsTheAdaptersUnlessAReplyCouldHaveCrossedTheWire) {
    struct Case {
        std::uint8_t function;
        double nowMs;
        bool echo;
    };
    // Sent at 100, 18 ms on the wire each way.
    const Case cases[] = {
        {0x03, 118, true},  {0x03, 500, true}, {0x67, 500, true},  {0x10, 500, true},
        {0x06, 118, true},  {0x06, 134, true}, {0x06, 135, false}, {0x68, 118, true},
        {0x68, 300, false}, {0x05, 118, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAdapterEcho(c.function, c.nowMs, 100, 18), c.echo)
            << int(c.function) << " at " << c.nowMs;
}

TEST(ReplyAssembly, TheAdaptersCopyIsSkippedAndTheReplyBehindItTaken) {
    // 9600 baud, 10 bits a character: about 1 ms each.
    const double characterMs = 1000.0 * 10 / 9600;
    struct Case {
        const char* what;
        bool rtu;
        Bytes request;
        Bytes reply;
    };
    const Case cases[] = {
        {"ASCII read", false, Ascii(":010347010001"), Ascii(":01030201F4")},
        {"RTU read", true, Rtu(MakeRequestBody(1, 0x03, 0x4700, 2)),
         Rtu({0x01, 0x03, 0x04, 0x01, 0xF4, 0x00, 0x00})},
        // Its first five bytes look like a whole reply of byte count 0.
        {"RTU identification", true, Rtu(MakeRequestBody(1, 0x67, 0x0012, 3)),
         Rtu({0x01, 0x67, 0x06, 0x00, 0x02, 0x00, 0x02, 0x01, 0x12})},
        {"ASCII write", false, Ascii(":0106470101F4"), Ascii(":0106470101F4")},
        {"RTU write", true, Rtu(MakeRequestBody(1, 0x06, 0x4701, 500)),
         Rtu(MakeRequestBody(1, 0x06, 0x4701, 500))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReplyAssembly a;
        a.Begin(c.request, c.rtu, 1000, characterMs);
        const auto leftWire = static_cast<std::int64_t>(a.LeftWireAtMs());
        // The adapter hands each character back as it goes out.
        std::vector<Step> steps;
        for (std::size_t i = 0; i < c.request.size(); ++i)
            steps.push_back(
                a.Take(c.request[i], 1000 + static_cast<std::int64_t>((i + 1) * characterMs)));
        EXPECT_EQ(steps.back(), Step::Echo);
        EXPECT_EQ(a.EchoesSkipped, 1u);
        EXPECT_TRUE(a.Bytes().empty());
        // The controller answers once both frames could have crossed.
        steps = Feed(a, c.reply, leftWire + 30);
        EXPECT_EQ(steps.back(), Step::Complete);
        for (std::size_t i = 0; i + 1 < steps.size(); ++i) EXPECT_EQ(steps[i], Step::More) << i;
        EXPECT_EQ(Bytes(a.Bytes().begin(), a.Bytes().end()), c.reply);
    }
}

TEST(ReplyAssembly, AWritesEchoAfterTheWireTimeIsItsReplyAndOnlyOneCopyIsSkipped) {
    const Bytes request = Rtu(MakeRequestBody(2, 0x06, 0x4701, 7));
    ReplyAssembly a;
    a.Begin(request, true, 0, 1.0);
    // No adapter: the station's echo, after the request and its own 8 characters.
    EXPECT_EQ(Feed(a, request, 20).back(), Step::Complete);
    EXPECT_EQ(a.EchoesSkipped, 0u);

    // A read's request heard twice: the second copy is no echo, but neither a whole reply.
    const Bytes read = Rtu(MakeRequestBody(2, 0x03, 0x4701, 1));
    a.Begin(read, true, 0, 1.0);
    EXPECT_EQ(Feed(a, read, 8).back(), Step::Echo);
    EXPECT_EQ(Feed(a, read, 9).back(), Step::More);
}

// A frame sent at once behind the reply before (a device server's copy) arrives as the next
// request goes out: its bytes before the request has left the wire are dropped one by one, and
// a whole frame complete before the request and its own characters could have crossed is
// dropped too.
TEST(ReplyAssembly, BytesAndFramesThatBeganBeforeTheRequestLeftTheWireAreNoReply) {
    const Bytes request = Ascii(":010347010001");
    const Bytes reply = Ascii(":01030201F4");  // 15 characters
    // Sent at 100, 2 ms a character: the request is on the wire until 134, a reply that
    // began then ends at 164 at the earliest.
    struct Case {
        std::int64_t atMs;
        Step last;
    };
    const Case cases[] = {{120, Step::Dropped},
                          {133, Step::Stale},
                          {162, Step::Stale},
                          {163, Step::Complete},
                          {400, Step::Complete}};
    for (const Case& c : cases) {
        ReplyAssembly a;
        a.Begin(request, false, 100, 2.0);
        EXPECT_EQ(Feed(a, reply, c.atMs).back(), c.last) << c.atMs;
        EXPECT_EQ(a.EarlyBytes, c.last == Step::Complete ? 0u : reply.size()) << c.atMs;
        EXPECT_EQ(a.Bytes().empty(), c.last != Step::Complete) << c.atMs;
    }
    // On a line that takes no wire time nothing is early.
    ReplyAssembly a;
    a.Begin(request, false, 100, 0.0);
    EXPECT_EQ(Feed(a, reply, 100).back(), Step::Complete);
}

TEST(ReplyAssembly, AnRtuReplyIsCompleteAtItsLengthWhateverFollows) {
    const Bytes request = Rtu(MakeRequestBody(1, 0x03, 0x4700, 2));
    const Bytes reply = Rtu({0x01, 0x03, 0x04, 0x00, 0xFA, 0x00, 0x00});
    ReplyAssembly a;
    a.Begin(request, true, 0, 0.0);
    Bytes twice = reply;
    twice.insert(twice.end(), reply.begin(), reply.end());
    std::size_t taken = 0;
    while (a.Take(twice[taken], 5) != Step::Complete) ++taken;
    EXPECT_EQ(taken + 1, reply.size());
    EXPECT_EQ(Bytes(a.Bytes().begin(), a.Bytes().end()), reply);
    a.Close();
    EXPECT_EQ(a.Take(twice[taken + 1], 5), Step::Dropped);
}

TEST(ReplyAssembly, AReplyThatKeepsComingEndsAtTheModbusMaximum) {
    struct Case {
        bool rtu;
        std::size_t taken;
    };
    for (const Case& c : {Case{true, kMaxRtuReplyBytes}, Case{false, kMaxAsciiReplyChars - 1}}) {
        ReplyAssembly a;
        a.Begin(c.rtu ? Rtu(MakeRequestBody(1, 0x41, 0, 0)) : Ascii(":014100000000"), c.rtu, 0,
                0.0);
        std::size_t n = 0;
        while (a.Take('A', 1) == Step::More) ++n;
        EXPECT_EQ(n, c.taken) << c.rtu;
        EXPECT_EQ(a.Take('A', 1), Step::TooLong) << c.rtu;
        // The longest ASCII frame still ends with its LF.
        if (!c.rtu) {
            EXPECT_EQ(a.Take('\n', 1), Step::Complete);
        }
    }
}

}  // namespace
}  // namespace korvex::link
