// The simulated line in-process: an in-process port, a manual clock and real controllers, with
// the program's own reply check (CheckReply) judging what comes back.
#include "sim/line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "line_rig.h"
#include "link/controller_word_defaults.h"
#include "link/frame_codec.h"
#include "sim/sim_port.h"

namespace korvex::sim {
namespace {

using namespace rig;

// The identification index in the second word of a 0x67 reply, per family.
struct FamilyIndex {
    Family family;
    std::uint8_t index;
};
constexpr FamilyIndex kFamilies[] = {
    {Family::KVL, 0}, {Family::KVM, 1}, {Family::KVN, 2}, {Family::KV7, 6}};

TEST(SimLine, EveryFamilyIdentifiesItselfThroughTheWireInBothFramings) {
    for (const bool rtu : {false, true}) {
        for (const auto& [family, index] : kFamilies) {
            SCOPED_TRACE(std::string(FamilyName(family)) + (rtu ? " RTU" : " ASCII"));
            Rig rig;
            const LineFormat f = rtu ? kRtu : kAscii;
            rig.line.Add(family, 7, f);
            const Bytes body = link::MakeRequestBody(7, link::fn::ControllerRead, 0x0012, 3);
            const Bytes reply = rig.Request(f, 7, link::fn::ControllerRead, 0x0012, 3);
            const auto check = link::CheckReply(rtu, reply, body);
            ASSERT_EQ(check.Result, link::ExchangeResult::Good) << check.Message;
            ASSERT_GE(check.Bytes.size(), 9u);
            EXPECT_EQ(check.Bytes[0], 7);
            EXPECT_EQ(check.Bytes[1], link::fn::ControllerRead);
            EXPECT_EQ(check.Bytes[2], 6) << "three words";
            EXPECT_EQ((check.Bytes[3] << 8) | check.Bytes[4], 2);
            EXPECT_EQ(check.Bytes[6], index);
            if (!rtu) {
                EXPECT_EQ(reply.back(), '\n');
                EXPECT_EQ(reply.front(), ':');
            }
            EXPECT_EQ(rig.line.Counters().Heard, 1);
            EXPECT_EQ(rig.line.Counters().Answered, 1);
        }
    }
}

TEST(SimLine, ARequestUnderOtherSettingsIsNoiseToTheController) {
    struct Case {
        const char* what;
        link::PortSettings master;
        bool rtuFrame;
        bool seesCharacterFormat;
        bool answered;
    };
    auto with = [](auto change) {
        link::PortSettings s = SettingsOf(kAscii);
        change(s);
        return s;
    };
    const Case cases[] = {
        {"the controller's own settings", SettingsOf(kAscii), false, true, true},
        {"another baud rate", with([](auto& s) { s.Baud = 19200; }), false, true, false},
        {"no parity", with([](auto& s) { s.Parity = link::Parity::None; }), false, true, false},
        {"8 data bits", with([](auto& s) { s.DataBits = 8; }), false, true, false},
        // A receiver checks the first stop bit only: a second one is idle line to it.
        {"2 stop bits", with([](auto& s) { s.StopBits = 2; }), false, true, true},
        {"an RTU frame to an ASCII controller", SettingsOf(kAscii), true, true, false},
        // A pseudo-terminal hides parity and data bits: only baud and stop bits can differ.
        {"no parity, unseen", with([](auto& s) { s.Parity = link::Parity::None; }), false, false,
         true},
        {"another baud rate, unseen", with([](auto& s) { s.Baud = 4800; }), false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        rig.line.SeesCharacterFormat = c.seesCharacterFormat;
        rig.line.Add(Family::KVM, 1, kAscii);
        rig.port.Configure(c.master);
        const Bytes reply = rig.Exchange(
            Frame(c.rtuFrame, link::MakeRequestBody(1, link::fn::ReadRegisters, 0x4701, 1)));
        EXPECT_EQ(!reply.empty(), c.answered);
        EXPECT_EQ(rig.line.Counters().Answered, c.answered ? 1 : 0);
    }
}

TEST(SimLine, AnUnknownFunctionGetsAnExceptionReplyInEachFraming) {
    for (const bool rtu : {false, true}) {
        SCOPED_TRACE(rtu ? "RTU" : "ASCII");
        Rig rig;
        const LineFormat f = rtu ? kRtu : kAscii;
        rig.line.Add(Family::KVM, 3, f);
        rig.Use(f);
        // 0x41 has no length the line can know: in RTU the frame ends by silence.
        const Bytes reply = rig.Exchange(Frame(rtu, {3, 0x41, 0x47, 0x01, 0x00, 0x01}));
        const Bytes exception = {3, 0xC1, 0x01};
        EXPECT_EQ(reply, Frame(rtu, exception));
        if (rtu) {
            EXPECT_EQ(reply.size(), 5u);
        }
    }
}

TEST(SimLine, ABroadcastActsOnEveryHearingControllerAndNobodyAnswers) {
    Rig rig;
    Controller& a = rig.line.Add(Family::KVM, 1, kAscii);
    Controller& b = rig.line.Add(Family::KV7, 2, kAscii);
    Controller& deaf = rig.line.Add(Family::KVM, 3, kRtu);
    const auto before = deaf.Peek(0x4701);
    const Bytes reply = rig.Request(kAscii, 0, link::fn::WriteRegister, 0x4701, 0x0123);
    EXPECT_TRUE(reply.empty());
    EXPECT_EQ(a.Peek(0x4701), 0x0123);
    EXPECT_EQ(b.Peek(0x4701), 0x0123);
    EXPECT_EQ(deaf.Peek(0x4701), before) << "it listens in RTU";
    const LineCounters& n = rig.line.Counters();
    EXPECT_EQ(n.Broadcasts, 1);
    EXPECT_EQ(n.Heard, 1);
    EXPECT_EQ(n.Ignored, 1);
    EXPECT_EQ(n.Answered, 0);
    EXPECT_EQ(rig.line.CountersOf(a).Broadcasts, 1);
    EXPECT_EQ(rig.line.CountersOf(deaf).Heard, 0);
}

TEST(SimLine, AKvnAnswersAtItsNewAddressAndSettingsOnlyAfterTheEchoOfItsReconfiguration) {
    Rig rig;
    rig.line.Add(Family::KVN, 1, kAscii);
    // Station 5, 19200 8N1 RTU: one stop bit (bit 0), RTU (bit 1), no parity, baud code 3.
    const std::uint16_t word = (5 << 8) | 0x01 | 0x02 | (3 << 4);
    const Bytes request =
        Frame(false, link::MakeRequestBody(1, link::fn::WriteRegister, 0x470B, word));
    rig.Use(kAscii);
    EXPECT_EQ(rig.Exchange(request), request) << "the echo comes with the old settings";

    const LineFormat after{19200, 8, link::Parity::None, 1, true};
    EXPECT_TRUE(rig.Request(kAscii, 1, link::fn::ControllerRead, 0x0012, 3).empty());
    EXPECT_TRUE(rig.Request(kAscii, 5, link::fn::ControllerRead, 0x0012, 3).empty());
    EXPECT_TRUE(rig.Request(LineFormat{19200, 8, link::Parity::None, 1, false}, 5,
                            link::fn::ControllerRead, 0x0012, 3)
                    .empty())
        << "new settings but ASCII framing";
    const Bytes reply = rig.Request(after, 5, link::fn::ControllerRead, 0x0012, 3);
    const auto check = link::CheckReply(
        true, reply, link::MakeRequestBody(5, link::fn::ControllerRead, 0x0012, 3));
    EXPECT_EQ(check.Result, link::ExchangeResult::Good) << check.Message;
    ASSERT_NE(rig.line.Find(5), nullptr);
    EXPECT_EQ(rig.line.Find(1), nullptr);
}

TEST(SimLine, AKvnInItsBootLoaderAnswersTheOptionByteReadAt38400_8N1) {
    Rig rig;
    Controller& kvn = rig.line.Add(Family::KVN, 1, kAscii);
    const Bytes optionRead = {0x01, 0x05, 0x00, 0x06};
    const LineFormat boot = LineFormat::BootLoader();
    rig.Use(boot);
    EXPECT_TRUE(rig.Exchange(optionRead).empty()) << "still running its Modbus firmware";

    for (auto [reg, value] :
         {std::pair<std::uint16_t, std::uint16_t>{0x472A, link::kDefaultUnlockWord},
          {0x474F, link::kDefaultBootLoaderEntryWord}}) {
        const Bytes write =
            Frame(false, link::MakeRequestBody(1, link::fn::WriteRegister, reg, value));
        rig.Use(kAscii);
        EXPECT_EQ(rig.Exchange(write), write);
    }
    ASSERT_TRUE(kvn.InBootLoader());
    EXPECT_TRUE(rig.Request(kAscii, 1, link::fn::ControllerRead, 0x0012, 3).empty())
        << "the boot loader speaks no Modbus";

    rig.Use(boot);
    const Bytes reply = rig.Exchange(optionRead);
    const auto ob = link::kDefaultOptionBytes;
    const Bytes expected = {0x01,  0x05,
                            0x02,  ob[0],
                            ob[1], static_cast<std::uint8_t>(0x01 + 0x05 + 0x02 + ob[0] + ob[1])};
    EXPECT_EQ(reply, expected);
    // Line noise in front of a frame is skipped up to its 0x01.
    Bytes noisy = {0x00, 0xFF};
    noisy.insert(noisy.end(), optionRead.begin(), optionRead.end());
    EXPECT_EQ(rig.Exchange(noisy), expected);
}

TEST(SimLine, TheFramerFindsRequestsInWhatTheMasterWrites) {
    const Bytes readBody = link::MakeRequestBody(1, link::fn::ReadRegisters, 0x4701, 1);
    const Bytes rtuRead = link::MakeRtuFrame(readBody);
    const Bytes asciiRead = Frame(false, readBody);
    auto join = [](std::initializer_list<Bytes> parts) {
        Bytes all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    Bytes badCrc = rtuRead;
    badCrc.back() ^= 0x01;
    Bytes badLrc = asciiRead;
    badLrc[asciiRead.size() - 3] = badLrc[asciiRead.size() - 3] == '0' ? '1' : '0';
    std::string lower(asciiRead.begin(), asciiRead.end());
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // 0x10 writing two registers: its length comes from the byte count.
    const Bytes multiBody = {1, 0x10, 0x47, 0x01, 0x00, 0x02, 0x04, 0x00, 0x64, 0x00, 0x0A};
    struct Case {
        const char* what;
        bool rtu;
        std::vector<Bytes> writes;  // 3 ms apart
        int replies;
        int badFrames;
        Bytes request;  // the body the first reply answers
    };
    const Case cases[] = {
        {"RTU: one frame", true, {rtuRead}, 1, 0, readBody},
        {"RTU: a frame in two writes",
         true,
         {Bytes(rtuRead.begin(), rtuRead.begin() + 3), Bytes(rtuRead.begin() + 3, rtuRead.end())},
         1,
         0,
         readBody},
        {"RTU: a wrong CRC", true, {badCrc}, 0, 1, {}},
        {"RTU: garbage first", true, {join({{0xFF, 0x00, 0x13}, rtuRead})}, 1, 1, readBody},
        {"RTU: a broken frame, then a good one", true, {join({badCrc, rtuRead})}, 1, 1, readBody},
        {"RTU: two frames in one write", true, {join({rtuRead, rtuRead})}, 2, 0, readBody},
        {"RTU: a write of two registers", true, {link::MakeRtuFrame(multiBody)}, 1, 0, multiBody},
        {"ASCII: one frame", false, {asciiRead}, 1, 0, readBody},
        {"ASCII: a frame in three writes",
         false,
         {Bytes(asciiRead.begin(), asciiRead.begin() + 5),
          Bytes(asciiRead.begin() + 5, asciiRead.end() - 1),
          Bytes(asciiRead.end() - 1, asciiRead.end())},
         1,
         0,
         readBody},
        {"ASCII: a wrong LRC", false, {badLrc}, 0, 1, {}},
        {"ASCII: lower-case digits", false, {AsBytes(lower)}, 0, 1, {}},
        {"ASCII: noise before the colon",
         false,
         {join({AsBytes("\x7F#x"), asciiRead})},
         1,
         0,
         readBody},
        {"ASCII: a frame cut short by a new one",
         false,
         {join({Bytes(asciiRead.begin(), asciiRead.begin() + 7), asciiRead})},
         1,
         1,
         readBody},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        const LineFormat f = c.rtu ? kRtu : kAscii;
        rig.line.Add(Family::KVM, 1, f);
        rig.Use(f);
        for (const auto& w : c.writes) {
            rig.port.Write(w);
            rig.clock.AdvanceBy(3);
        }
        rig.clock.AdvanceBy(2000);
        EXPECT_EQ(rig.line.Counters().Answered, c.replies);
        EXPECT_EQ(rig.line.Counters().BadFrames, c.badFrames);
        if (c.replies == 0) {
            EXPECT_TRUE(rig.arrivals.empty());
        }
        // Replies that arrive at the same moment come as one chunk.
        const Bytes all = rig.All();
        for (int r = 0; r < c.replies; ++r) {
            const std::size_t each = all.size() / static_cast<std::size_t>(c.replies);
            const Bytes one(all.begin() + static_cast<std::ptrdiff_t>(r * each),
                            all.begin() + static_cast<std::ptrdiff_t>((r + 1) * each));
            const auto check = link::CheckReply(c.rtu, one, c.request);
            EXPECT_EQ(check.Result, link::ExchangeResult::Good) << check.Message;
        }
    }
}

// The clean reply to the identification read.
Bytes CleanReply(bool rtu) {
    Rig rig;
    rig.line.Add(Family::KVM, 1, rtu ? kRtu : kAscii);
    rig.Use(rtu ? kRtu : kAscii);
    return rig.Exchange(Frame(rtu, kIdentBody));
}

TEST(SimLine, EachFaultShowsOnTheWireOnceForACountOfOneAndTheCountersSaySo) {
    struct Case {
        FaultKind kind;
        bool rtu;
        // What the master received (each arrival with its time since the request) against
        // the clean reply.
        std::function<void(const std::vector<Rig::Arrival>&, const Bytes& clean)> check;
    };
    auto joined = [](const std::vector<Rig::Arrival>& a) {
        Bytes all;
        for (const auto& x : a) all.insert(all.end(), x.Data.begin(), x.Data.end());
        return all;
    };
    const Case cases[] = {
        {FaultKind::NoReply, false, [&](const auto& a, const Bytes&) { EXPECT_TRUE(a.empty()); }},
        {FaultKind::LateReply, false,
         [&](const auto& a, const Bytes& clean) {
             ASSERT_EQ(a.size(), 1u);
             EXPECT_EQ(a[0].Data, clean);
             EXPECT_EQ(a[0].AtMs, 700);
         }},
        {FaultKind::CorruptCheck, false,
         [&](const auto& a, const Bytes&) {
             EXPECT_EQ(link::CheckReply(false, joined(a), kIdentBody).Result,
                       link::ExchangeResult::ChecksumError);
         }},
        {FaultKind::CorruptCheck, true,
         [&](const auto& a, const Bytes&) {
             EXPECT_EQ(link::CheckReply(true, joined(a), kIdentBody).Result,
                       link::ExchangeResult::ChecksumError);
         }},
        {FaultKind::WrongStation, true,
         [&](const auto& a, const Bytes& clean) {
             const Bytes got = joined(a);
             const auto check = link::CheckReply(true, got, kIdentBody);
             EXPECT_TRUE(check.StationMismatch);
             ASSERT_EQ(got.size(), clean.size());
             EXPECT_EQ(got[0], 9);
             EXPECT_EQ(Bytes(got.begin() + 1, got.end() - 2),
                       Bytes(clean.begin() + 1, clean.end() - 2));
             EXPECT_EQ(link::MakeRtuFrame(Bytes(got.begin(), got.end() - 2)), got)
                 << "its CRC fits";
         }},
        {FaultKind::Split, false,
         [&](const auto& a, const Bytes& clean) {
             ASSERT_EQ(a.size(), 3u);
             EXPECT_EQ(joined(a), clean);
             EXPECT_EQ(a[1].AtMs - a[0].AtMs, 10);
             EXPECT_EQ(a[2].AtMs - a[1].AtMs, 10);
         }},
        {FaultKind::StrayBytes, true,
         [&](const auto& a, const Bytes& clean) {
             Bytes expected = {0x00, 0xFF};
             expected.insert(expected.end(), clean.begin(), clean.end());
             EXPECT_EQ(joined(a), expected);
         }},
        {FaultKind::Truncate, false,
         [&](const auto& a, const Bytes& clean) {
             EXPECT_EQ(joined(a), Bytes(clean.begin(), clean.end() - 2)) << "no CR LF";
         }},
        {FaultKind::Duplicate, true,
         [&](const auto& a, const Bytes& clean) {
             ASSERT_EQ(a.size(), 2u);
             EXPECT_EQ(a[0].Data, clean);
             EXPECT_EQ(a[1].Data, clean);
             EXPECT_EQ(a[1].AtMs - a[0].AtMs, 45);
         }},
        {FaultKind::Echo, false,
         [&](const auto& a, const Bytes& clean) {
             Bytes expected = Frame(false, kIdentBody);
             expected.insert(expected.end(), clean.begin(), clean.end());
             EXPECT_EQ(joined(a), expected) << "the request itself, first";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(FaultKindName(c.kind)) + (c.rtu ? " RTU" : " ASCII"));
        const Bytes clean = CleanReply(c.rtu);
        Rig rig;
        const LineFormat f = c.rtu ? kRtu : kAscii;
        rig.line.Add(Family::KVM, 1, f);
        FaultConfig& faults = rig.line.LineFaults();
        faults.Rule(c.kind).Count = 1;
        faults.LateByMs = 700;
        faults.SplitChunks = 3;
        faults.SplitGapMs = 10;
        faults.WrongStation = 9;
        faults.DuplicateByMs = 45;
        rig.Use(f);
        rig.arrivals.clear();
        rig.port.Write(Frame(c.rtu, kIdentBody));
        rig.clock.AdvanceBy(2000);
        c.check(rig.arrivals, clean);
        for (FaultKind k : kFaultKinds)
            EXPECT_EQ(rig.line.Counters().InjectedOf(k), k == c.kind ? 1 : 0) << FaultKindName(k);
        EXPECT_EQ(rig.line.Counters().Answered, c.kind == FaultKind::NoReply ? 0 : 1);
        EXPECT_EQ(rig.line.Counters().Ignored, c.kind == FaultKind::NoReply ? 1 : 0);
        EXPECT_EQ(rig.Exchange(Frame(c.rtu, kIdentBody)), clean) << "the count is used up";
    }
}

// A device server's stale buffer and a babbling line: what a master must not take for a reply.
TEST(SimLine, APreviousReplyGoesOutAheadOfTheRealOneAndABabblingLineNeverFallsQuiet) {
    Rig rig;
    rig.line.Add(Family::KVM, 1, kRtu);
    const Bytes first = rig.Request(kRtu, 1, link::fn::ReadRegisters, 0x4700, 1);
    const Bytes second = rig.Request(kRtu, 1, link::fn::ReadRegisters, 0x4701, 2);
    ASSERT_FALSE(first.empty());
    rig.line.LineFaults().Rule(FaultKind::Previous).Count = 1;
    const Bytes third = rig.Request(kRtu, 1, link::fn::ReadRegisters, 0x4700, 1);
    ASSERT_EQ(third.size(), second.size() + first.size());
    EXPECT_EQ(Bytes(third.begin(), third.begin() + static_cast<std::ptrdiff_t>(second.size())),
              second)
        << "the reply before first";
    const Bytes own(third.begin() + static_cast<std::ptrdiff_t>(second.size()), third.end());
    EXPECT_EQ(link::MakeRtuFrame(Bytes(own.begin(), own.end() - 2)), own);
    EXPECT_EQ(Bytes(own.begin(), own.begin() + 3), Bytes(first.begin(), first.begin() + 3))
        << "then this request's own, one word";
    EXPECT_EQ(rig.line.Counters().InjectedOf(FaultKind::Previous), 1);

    // Echoed also when no station answers.
    rig.line.LineFaults().Rule(FaultKind::Echo).Probability = 1.0;
    const Bytes nobody = Frame(true, link::MakeRequestBody(9, link::fn::ReadRegisters, 0x4700, 1));
    EXPECT_EQ(rig.Exchange(nobody), nobody);
    rig.line.LineFaults().Rule(FaultKind::Echo).Probability = 0.0;

    rig.line.SetBabble(BabbleConfig{5, {0xAA, 0x55}});
    rig.arrivals.clear();
    rig.clock.AdvanceBy(50);
    EXPECT_EQ(rig.arrivals.size(), 10u);
    for (const auto& a : rig.arrivals) EXPECT_EQ(a.Data, (Bytes{0xAA, 0x55}));
    EXPECT_EQ(rig.line.Counters().BabbleBytes, 20);
    rig.line.SetBabble(std::nullopt);
    rig.arrivals.clear();
    rig.clock.AdvanceBy(50);
    EXPECT_TRUE(rig.arrivals.empty());
}

TEST(SimLine, FaultsByChanceFollowTheSeedAndTheCountersMatchWhatArrived) {
    auto run = [](std::uint32_t seed) {
        Rig rig;
        rig.line.Add(Family::KVM, 1, kAscii);
        rig.line.SetSeed(seed);
        rig.line.LineFaults().Rule(FaultKind::NoReply).Probability = 0.3;
        std::string pattern;
        for (int i = 0; i < 200; ++i)
            pattern += rig.Exchange(Frame(false, kIdentBody)).empty() ? '-' : 'R';
        const auto& n = rig.line.Counters();
        EXPECT_EQ(n.InjectedOf(FaultKind::NoReply),
                  std::count(pattern.begin(), pattern.end(), '-'));
        EXPECT_EQ(n.Answered, std::count(pattern.begin(), pattern.end(), 'R'));
        EXPECT_EQ(n.Heard, 200);
        return pattern;
    };
    const std::string a = run(42);
    EXPECT_EQ(run(42), a);
    EXPECT_NE(run(43), a);
    const auto missing = std::count(a.begin(), a.end(), '-');
    EXPECT_GT(missing, 30);
    EXPECT_LT(missing, 90);
}

TEST(SimLine, AControllersOwnFaultsLeaveTheOthersAlone) {
    Rig rig;
    Controller& bad = rig.line.Add(Family::KVM, 1, kAscii);
    Controller& good = rig.line.Add(Family::KVN, 2, kAscii);
    rig.line.Faults(bad)->Rule(FaultKind::NoReply).Count = 2;
    int replies1 = 0, replies2 = 0;
    for (int i = 0; i < 3; ++i) {
        replies1 += !rig.Request(kAscii, 1, link::fn::ControllerRead, 0x0012, 3).empty();
        replies2 += !rig.Request(kAscii, 2, link::fn::ControllerRead, 0x0012, 3).empty();
    }
    EXPECT_EQ(replies1, 1);
    EXPECT_EQ(replies2, 3);
    EXPECT_EQ(rig.line.CountersOf(bad).InjectedOf(FaultKind::NoReply), 2);
    EXPECT_EQ(rig.line.CountersOf(bad).Answered, 1);
    EXPECT_EQ(rig.line.CountersOf(good).InjectedOf(FaultKind::NoReply), 0);
    EXPECT_EQ(rig.line.CountersOf(good).Answered, 3);
}

TEST(SimLine, LiveValuesMoveWithTheClockWhileTheClockCanRunToIdle) {
    Rig rig;
    Controller& kvm = rig.line.Add(Family::KVM, 1, kAscii);
    kvm.SetProcessValue(20.0);
    kvm.Poke(0x4701, 1000);  // an SV well away from the PV
    const auto pv0 = rig.Request(kAscii, 1, link::fn::ReadRegisters, 0x4700, 1);
    EXPECT_TRUE(rig.clock.Idle()) << "nothing of the line stays scheduled";
    rig.clock.AdvanceBy(5 * 60 * 1000);
    EXPECT_TRUE(rig.clock.Idle());
    const auto pv1 = rig.Request(kAscii, 1, link::fn::ReadRegisters, 0x4700, 1);
    ASSERT_FALSE(pv0.empty());
    EXPECT_NE(pv0, pv1) << "the process went on for five minutes";
}

}  // namespace
}  // namespace korvex::sim
