// Scenario files: what they set on a line, and the messages for what they get wrong.
#include "sim/scenario.h"

#include <gtest/gtest.h>

#include <string>

#include "link/frame_codec.h"
#include "sim/line.h"
#include "sim/sim_port.h"

namespace korvex::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr const char* kExample = R"(# a bad line
[line]
seed = 7
wire-time = on
turnaround = 4
no-reply = 5%
late-reply = count 2  # the next two
late-by = 800
stray = 00 ff,3A

[Station 2]
; a broken sensor, and a station that garbles now and then
pv-error = 3
corrupt-check = count 1, 10%
split-chunks = 4 ; in pieces
register 4701 = 0x03E8
register 0x4702 = -1
turnaround = 9
)";

TEST(Scenario, AFileSetsTheLineAndItsStations) {
    std::string error;
    const auto s = ParseScenario(kExample, "bad.ini", &error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->Seed, 7u);
    EXPECT_EQ(s->WireTime, true);
    EXPECT_EQ(s->TurnaroundMs, 4);
    EXPECT_EQ(s->LineFaults.Rules[static_cast<std::size_t>(FaultKind::NoReply)],
              (FaultRule{0.05, 0}));
    EXPECT_EQ(s->LineFaults.Rules[static_cast<std::size_t>(FaultKind::LateReply)],
              (FaultRule{0.0, 2}));
    EXPECT_EQ(s->LineFaults.LateByMs, 800);
    EXPECT_EQ(s->LineFaults.StrayBytes, (Bytes{0x00, 0xFF, 0x3A}));
    ASSERT_EQ(s->Stations.count(2), 1u);
    const StationScenario& two = s->Stations.at(2);
    EXPECT_EQ(two.Line, 11);
    EXPECT_EQ(two.PvError, std::optional<std::uint8_t>(3));
    EXPECT_EQ(two.Faults.Rules[static_cast<std::size_t>(FaultKind::CorruptCheck)],
              (FaultRule{0.10, 1}));
    EXPECT_EQ(two.Faults.SplitChunks, 4);
    EXPECT_EQ(two.TurnaroundMs, 9);
    const std::vector<std::pair<std::uint16_t, std::uint16_t>> regs = {{0x4701, 0x03E8},
                                                                       {0x4702, 0xFFFF}};
    EXPECT_EQ(two.Registers, regs);
}

TEST(Scenario, ABadLineIsNamedByFileAndLineNumber) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"no-reply = 5%", "f.ini:1: 'no-reply' comes before any [line] or [station N]"},
        {"[line]\nno-reply = 5", "f.ini:2: bad value '5' for no-reply"},
        {"[line]\nno-reply = 101%", "f.ini:2: bad value '101%'"},
        {"[line]\nsplit = count", "f.ini:2: bad value 'count'"},
        {"[line]\ncolour = blue", "f.ini:2: unknown key 'colour' in [line]"},
        {"[line]\npv = 20", "f.ini:2: unknown key 'pv' in [line]"},
        {"[station 3]\nseed = 1", "f.ini:2: unknown key 'seed' in [station 3]"},
        {"[station 0]", "f.ini:1: a station section is [station N] with N from 1 to 247"},
        {"[stations]", "f.ini:1: unknown section [stations]"},
        {"[line", "f.ini:1: a section name ends with ']'"},
        {"[line]\n\n# note\nturnaround", "f.ini:4: expected KEY = VALUE"},
        {"[line]\nwire-time = maybe", "f.ini:2: bad value 'maybe' for wire-time (on or off)"},
        {"[station 1]\npv-error = 9", "f.ini:2: bad value '9' for pv-error"},
        {"[station 1]\nkvl-ident = 0x68", "f.ini:2: bad value '0x68' for kvl-ident"},
        {"[station 1]\nregister 47G1 = 1", "f.ini:2: a register key is 'register HHHH'"},
        {"[station 1]\nregister 4701 = 70000", "f.ini:2: bad value '70000' for register 4701"},
        {"[station 1]\nstray = 100", "f.ini:2: bad value '100' for stray"},
        {"[station 1]\nwrong-address = 248", "f.ini:2: bad value '248' for wrong-address"},
        {"[station 1]\npv =", "f.ini:2: 'pv' has no value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(ParseScenario(c.text, "f.ini", &error));
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

TEST(Scenario, ApplyingRefusesStationsTheLineDoesNotHaveAndChangesNothingThen) {
    link::ManualClock clock;
    SimLine line(clock);
    line.Add(Family::KVM, 1);
    line.Add(Family::KV7, 2);
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"[line]\nno-reply = count 1\n[station 3]\npv = 1",
         "f.ini:3: station 3 is not on the line"},
        {"[line]\nno-reply = count 1\n[station 1]\nkvl-ident = 0xE7",
         "f.ini:3: kvl-ident: station 1 is a KVM, not a KVL"},
        {"[line]\nno-reply = count 1\n[station 2]\nboot-loader = yes",
         "f.ini:3: boot-loader: station 2 is a KV7; only a KVM or KVN has a boot loader"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto s = ParseScenario(c.text, "f.ini", &error);
        ASSERT_TRUE(s) << error;
        EXPECT_FALSE(ApplyScenario(*s, line, &error));
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(line.LineFaults(), FaultConfig{});
    }
}

TEST(Scenario, WhatItSetsShowsOnTheWire) {
    link::ManualClock clock;
    SimLine line(clock);
    SimPort port(clock);
    Attach(port, line);
    Bytes got;
    port.OnCharactersWaiting = [&](std::span<const std::uint8_t> b) {
        got.assign(b.begin(), b.end());
    };
    port.Open(nullptr);
    link::PortSettings s;
    s.DataBits = 7;
    s.Parity = link::Parity::Even;
    port.Configure(s);
    Controller& one = line.Add(Family::KVM, 1);
    Controller& two = line.Add(Family::KVN, 2);
    line.Add(Family::KVM, 3);
    std::string error;
    const auto scenario = ParseScenario(
        "[station 1]\npv-error = 3\nsv = 123.4\n[station 2]\nno-reply = count 1\nregister 4701 = "
        "1234\n"
        "[station 3]\nboot-loader = yes\n",
        "f.ini", &error);
    ASSERT_TRUE(scenario) << error;
    ASSERT_TRUE(ApplyScenario(*scenario, line, &error)) << error;

    auto read = [&](std::uint8_t station, std::uint16_t reg) {
        got.clear();
        port.Write(link::EncodeFrame(false, link::MakeRequestBody(station, 0x03, reg, 1)));
        clock.AdvanceBy(1000);
        const auto check =
            link::CheckReply(false, got, link::MakeRequestBody(station, 0x03, reg, 1));
        return check.Result == link::ExchangeResult::Good && check.Bytes.size() >= 5
                   ? std::optional<int>((check.Bytes[3] << 8) | check.Bytes[4])
                   : std::nullopt;
    };
    EXPECT_EQ(read(1, 0x4700), 0x8003) << "sensor not connected";
    EXPECT_EQ(read(1, 0x4701), 1234) << "123.4 in tenths";
    EXPECT_EQ(read(2, 0x4701), std::nullopt) << "the first reply is withheld";
    EXPECT_EQ(read(2, 0x4701), 1234);
    EXPECT_EQ(line.CountersOf(two).InjectedOf(FaultKind::NoReply), 1);
    EXPECT_EQ(read(3, 0x4701), std::nullopt) << "in its boot loader";
    EXPECT_TRUE(line.Find(3)->InBootLoader());
    EXPECT_EQ(line.CountersOf(one).Answered, 2);
}

}  // namespace
}  // namespace korvex::sim
