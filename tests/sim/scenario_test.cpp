// Scenario files: what they set on a line, and the messages for what they get wrong.
#include "sim/scenario.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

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
duplicate = 100%
duplicate-by = 15
echo = count 3
babble = on
babble-every = 7
babble-bytes = 3A 0D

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
    // A FaultRule pairs a probability with a count. A percentage fills the first, so 5% becomes
    // 0.05 with a count of 0; "count N" fills the second and leaves the probability at 0.
    EXPECT_EQ(s->LineFaults.Rules[static_cast<std::size_t>(FaultKind::NoReply)],
              (FaultRule{0.05, 0}));
    EXPECT_EQ(s->LineFaults.Rules[static_cast<std::size_t>(FaultKind::LateReply)],
              (FaultRule{0.0, 2}));
    EXPECT_EQ(s->LineFaults.LateByMs, 800);
    // Spaces and commas both separate bytes, and the hex digits are read in either case.
    EXPECT_EQ(s->LineFaults.StrayBytes, (Bytes{0x00, 0xFF, 0x3A}));
    EXPECT_EQ(s->LineFaults.Rules[static_cast<std::size_t>(FaultKind::Duplicate)],
              (FaultRule{1.0, 0}));
    EXPECT_EQ(s->LineFaults.DuplicateByMs, 15);
    EXPECT_EQ(s->LineFaults.Rules[static_cast<std::size_t>(FaultKind::Echo)],
              (FaultRule{0.0, 3}));
    EXPECT_EQ(s->Babble, true);
    EXPECT_EQ(s->BabbleEveryMs, 7);
    EXPECT_EQ(s->BabbleBytes, (Bytes{0x3A, 0x0D}));
    // An ASSERT, because at(2) below would throw if the "[Station 2]" heading had not been
    // recorded under its number.
    ASSERT_EQ(s->Stations.count(2), 1u);
    const StationScenario& two = s->Stations.at(2);
    // The heading's own line in kExample. It is kept so that a fault in the whole section, such as
    // a station missing from the line, can be reported against it when the scenario is applied.
    EXPECT_EQ(two.Line, 17);
    EXPECT_EQ(two.PvError, std::optional<std::uint8_t>(3));
    // Both forms may stand in one rule, in either order: "count 1, 10%" gives probability 0.10 and
    // count 1 together.
    EXPECT_EQ(two.Faults.Rules[static_cast<std::size_t>(FaultKind::CorruptCheck)],
              (FaultRule{0.10, 1}));
    EXPECT_EQ(two.Faults.SplitChunks, 4);
    // The station's 9 is stored beside the line's 4, not over it; parsing keeps the two sections
    // apart.
    EXPECT_EQ(two.TurnaroundMs, 9);
    // Register keys are hexadecimal with or without 0x, and the pairs keep the order of the file.
    // A negative value is stored as its 16-bit two's complement, so -1 becomes 0xFFFF.
    const std::vector<std::pair<std::uint16_t, std::uint16_t>> regs = {{0x4701, 0x03E8},
                                                                       {0x4702, 0xFFFF}};
    EXPECT_EQ(two.Registers, regs);
}

// These are faults the parser can find from the text alone, before there is any line to hold it
// against.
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
        {"[line]\nbabble-every = 0", "f.ini:2: bad value '0' for babble-every"},
        {"[station 1]\nbabble = on", "f.ini:2: unknown key 'babble' in [station 1]"},
        {"[line]\nduplicate-by = -1", "f.ini:2: bad value '-1' for duplicate-by"},
        {"[station 1]\npv-error = 9", "f.ini:2: bad value '9' for pv-error"},
        {"[station 1]\nkvl-ident = 0x68", "f.ini:2: bad value '0x68' for kvl-ident"},
        {"[station 1]\nregister 47G1 = 1", "f.ini:2: a register key is 'register HHHH'"},
        {"[station 1]\nregister 4701 = 70000", "f.ini:2: bad value '70000' for register 4701"},
        {"[station 1]\nstray = 100", "f.ini:2: bad value '100' for stray"},
        {"[station 1]\nwrong-address = 248", "f.ini:2: bad value '248' for wrong-address"},
        {"[station 1]\npv =", "f.ini:2: 'pv' has no value"},
        {"[station 1]\npv = nan", "f.ini:2: bad value 'nan' for pv (a finite number"},
        {"[station 1]\nsv = inf", "f.ini:2: bad value 'inf' for sv (a finite number"},
        {"[station 1]\npv = -infinity", "f.ini:2: bad value '-infinity' for pv"},
        {"[station 1]\npv-noise = -1", "f.ini:2: bad value '-1' for pv-noise"},
        {"[station 1]\npv-noise = nan", "f.ini:2: bad value 'nan' for pv-noise"},
        {"[station 1]\nprotection = 4", "f.ini:2: bad value '4' for protection"},
        {"[station 1]\npasswords-enabled = 1, 4", "f.ini:2: bad value '1, 4' for passwords"},
        {"[station 1]\npassword1 = 12G4", "f.ini:2: bad value '12G4' for password1"},
        {"[station 1]\npassword3 = 12345", "f.ini:2: bad value '12345' for password3"},
        {"[station 1]\nprogram 2 = last 256", "f.ini:2: bad value 'last 256' for program 2"},
        {"[station 1]\nprogram 2 = steps 3", "f.ini:2: bad value 'steps 3' for program 2"},
        {"[station 1]\nprogram 2 = last 1, last 2", "f.ini:2: bad value"},
        {"[station 1]\nprogram x = last 1", "f.ini:2: a program key is 'program N'"},
        {"[station 1]\nmenu 100 = level 1", "f.ini:2: a menu key is 'menu ITEM'"},
        {"[station 1]\nmenu 101 = level 1, hide 300", "f.ini:2: bad value"},
        {"[station 1]\nstart-program = 256", "f.ini:2: bad value '256' for start-program"},
        {"[line]\nexception-code = 0", "f.ini:2: bad value '0' for exception-code"},
        {"[line]\nexception = sometimes", "f.ini:2: bad value 'sometimes' for exception"},
        {"[line]\nsettle-time = -5", "f.ini:2: bad value '-5' for settle-time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Declared inside the loop so that a message left by one case cannot satisfy the next.
        std::string error;
        EXPECT_FALSE(ParseScenario(c.text, "f.ini", &error));
        // rfind with position 0 matches only at the start, so a case may give just the beginning
        // of its message and leave the tail free.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

// Here the text parses and the refusal comes from ApplyScenario, which knows the families,
// registers and ranges of the stations present. It has to check everything before it changes
// anything.
TEST(Scenario, ApplyingRefusesStationsTheLineDoesNotHaveAndChangesNothingThen) {
    link::ManualClock clock;
    // One line serves all the cases, so a setting leaked by a refused scenario would also be there
    // for the cases after it.
    SimLine line(clock);
    line.Add(Family::KVM, 1);
    line.Add(Family::KV7, 2);
    struct Case {
        std::string text;
        std::string message;
    };
    // Many cases put a valid setting before the bad one, so applying in file order without
    // checking first would leave a trace. A missing station is reported at its heading, other
    // faults at the key's own line. The PV limits are words in tenths: 3276.7 is 0x7FFF and
    // -3251.2 is 0x8100. Program "008" is read as decimal 8.
    const Case cases[] = {
        {"[line]\nno-reply = count 1\n[station 3]\npv = 1",
         "f.ini:3: station 3 is not on the line"},
        {"[line]\nno-reply = count 1\n[station 1]\nkvl-ident = 0xE7",
         "f.ini:4: kvl-ident: station 1 is a KVM, not a KVL"},
        {"[line]\nno-reply = count 1\n[station 2]\nboot-loader = yes",
         "f.ini:4: boot-loader: station 2 is a KV7; only a KVM or KVN has a boot loader"},
        {"[line]\nno-reply = count 1\n[station 1]\nfirmware = 1\npv = 1e308",
         "f.ini:5: pv: PV 1e+308 is beyond what station 1's PV word holds (-3251.2 to 3276.7)"},
        {"[station 1]\nsv = 400.1",
         "f.ini:2: sv: SV 400.1 is outside station 1's input range (0 to 400)"},
        {"[station 2]\nregister 4725 = 2\nsv = 130.01",
         "f.ini:3: sv: SV 130.01 is outside station 2's input range (-20 to 130)"},
        {"[station 1]\nprotection = 2",
         "f.ini:2: protection: station 1 is a KVM; only a KVN has protection levels and passwords"},
        {"[station 1]\npassword2 = 1A2B", "f.ini:2: password2: station 1 is a KVM; only a KVN"},
        {"[station 1]\nmenu 101 = level 1",
         "f.ini:2: menu 101: station 1 is a KVM; only a KV7 has menu item attributes"},
        {"[station 1]\nprogram 8 = last 1",
         "f.ini:2: program 8: station 1 is a KVM, whose programs are 0 to 7"},
        {"[station 1]\nfirmware = 1\nprogram 008 = last 1", "f.ini:3: program 8: station 1"},
        {"[station 2]\nregister 1400 = 20",
         "f.ini:2: register 1400: station 2 cannot hold 20 there"},
        {"[station 1]\nregister 4700 = 0x8003", "f.ini:2: register 4700: station 1 cannot hold"},
        {"[station 1]\nregister 474F = 1",
         "f.ini:2: register 474F: station 1 has no such register"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto s = ParseScenario(c.text, "f.ini", &error);
        // Parsing must succeed here; otherwise the refusal below would be tested on an empty
        // optional.
        ASSERT_TRUE(s) << error;
        EXPECT_FALSE(ApplyScenario(*s, line, &error));
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
        // A default FaultConfig shows that the "no-reply = count 1" of the [line] section was not
        // taken over, although it is valid by itself.
        EXPECT_EQ(line.LineFaults(), FaultConfig{});
        EXPECT_EQ(line.Find(2)->Peek(0x4725), 1) << "the decimal point stays";
    }
    // The input range the scenario itself sets is the one its SV is held against.
    std::string error;
    // Register 4704 is the upper limit in tenths, so 5000 raises it from 400 to 500. An SV of 500
    // would be refused against the range the station had before.
    const auto raised =
        ParseScenario("[station 1]\nregister 4704 = 5000\nsv = 500", "f.ini", &error);
    ASSERT_TRUE(raised) << error;
    EXPECT_TRUE(ApplyScenario(*raised, line, &error)) << error;
    // The SV word is in tenths as well: 500 is held as 5000.
    EXPECT_EQ(line.Find(1)->Peek(0x4701), 5000);
}

// Follows one scenario through parsing and applying to the controllers' own state, with a
// different family behind each section because passwords, menu items and programs belong to
// different ones.
TEST(Scenario, ItSetsProtectionNoiseTimesAndRawBytes) {
    link::ManualClock clock;
    SimLine line(clock);
    // These references are used after further calls to Add, so adding a station must not move the
    // ones already there.
    Controller& kvn = line.Add(Family::KVN, 1);
    Controller& kv7 = line.Add(Family::KV7, 2);
    Controller& kvm = line.Add(Family::KVM, 3);
    std::string error;
    // The times under [line] are defaults for all three stations; a station section replaces only
    // those it names.
    const auto s = ParseScenario(R"([line]
settle-time = 50
erase-time = 3000
[station 1]
protection = 2
passwords-enabled = 1, 3
password1 = 1a2b
password3 = FFFF
pv-noise = off
pv = 42.5
settle-time = 20
[station 2]
program 3 = last 200, cycles 0, next 99
menu 101 = level 9, hide 7
program-end-time = 25
[station 3]
start-program = 250
pv-noise = 2.5
)",
                                 "f.ini", &error);
    ASSERT_TRUE(s) << error;
    ASSERT_TRUE(ApplyScenario(*s, line, &error)) << error;

    EXPECT_EQ(kvn.ProtectionLevel(), 2);
    // Password N has bit N-1: enabling 1 and 3 sets bits 0 and 2, which is 0b101.
    EXPECT_EQ(kvn.PasswordBits(), 0b101);
    // Password digits are hexadecimal in either case, so "1a2b" is 0x1A2B.
    EXPECT_EQ(kvn.Password(1), 0x1A2B);
    EXPECT_EQ(kvn.Password(3), 0xFFFF);
    EXPECT_EQ(kvn.Password(2), 0x2222) << "the one not named stays";
    // "off" is the same as a noise of zero, and differs from leaving the key out, which keeps the
    // controller's own noise.
    EXPECT_EQ(kvn.Noise(), 0.0);
    EXPECT_EQ(kvm.Noise(), 2.5);
    // The order is program end, erase, settle. Station 1 takes 3000 from [line], its own 20 in
    // place of the line's 50, and keeps the built-in 400 that neither section names.
    EXPECT_EQ(kvn.Times(), (OperationTimes{400, 3000, 20}));
    EXPECT_EQ(kv7.Times(), (OperationTimes{25, 3000, 50}));
    EXPECT_EQ(kvm.Times(), (OperationTimes{400, 3000, 50}));
    // What the controllers now hand out: the bytes as set, out of range as they are.
    EXPECT_EQ(kv7.Peek(0x1403), 200);
    // The program number is the last hex digit of the address: for program 3 the last step is at
    // 0x1403, the cycles at 0x1413 and the next program at 0x1423.
    EXPECT_EQ(kv7.Peek(0x1413), 0);
    EXPECT_EQ(kv7.Peek(0x1423), 99);
    // Only the low byte is compared. Peek gives an optional, and the fallback of 0 cannot pass for
    // the expected 9.
    EXPECT_EQ(kv7.Peek(0x112B).value_or(0) & 0xFF, 9) << "item 101 is the one selected";
    EXPECT_EQ(kv7.Peek(0x112A).value_or(0) & 0xFF, 7);
    EXPECT_EQ(kvm.Peek(0x4767), 250);
}

TEST(Scenario, ANoiseFreePvFollowsTheProcessAloneWhateverTheSeed) {
    // Runs a fresh controller for 20 steps of 500 ms and collects the PV word after each. Without
    // a noise value SetNoise is not called, so the built-in noise stays.
    auto pvs = [](std::uint32_t seed, std::optional<double> noise) {
        Controller c(Family::KVM, 1, LineFormat::ProgramDefault(), {}, seed);
        if (noise) c.SetNoise(*noise);
        c.SetProcessValue(30.0);
        std::vector<std::optional<std::uint16_t>> words;
        for (int i = 0; i < 20; ++i) {
            c.Advance(500);
            words.push_back(c.Peek(0x4700));
        }
        return words;
    };
    // Shows first that the seed matters by default; without that, the equality below would prove
    // nothing about switching the noise off.
    EXPECT_NE(pvs(1, std::nullopt), pvs(2, std::nullopt)) << "the seeds' noise differs";
    EXPECT_EQ(pvs(1, 0.0), pvs(2, 0.0));
}

TEST(Scenario, AnExceptionFaultRefusesWithItsCodeAndTheStationActsOnNothing) {
    link::ManualClock clock;
    SimLine line(clock);
    SimPort port(clock);
    Attach(port, line);
    Bytes got;
    // Appends, so a reply delivered in several pieces is still compared whole; ask clears the
    // buffer before each request.
    port.OnCharactersWaiting = [&](std::span<const std::uint8_t> b) {
        got.insert(got.end(), b.begin(), b.end());
    };
    port.Open(nullptr);
    link::PortSettings settings;
    settings.Parity = link::Parity::None;
    port.Configure(settings);
    // The format has to agree with the port settings above, no parity included, and its last field
    // with the true passed to EncodeFrame.
    Controller& kvm = line.Add(Family::KVM, 1, {9600, 8, link::Parity::None, 1, true});
    std::string error;
    const auto s =
        ParseScenario("[station 1]\nexception = count 2\nexception-code = 2\n", "f.ini", &error);
    ASSERT_TRUE(s) << error;
    ASSERT_TRUE(ApplyScenario(*s, line, &error)) << error;
    // Sends one request and moves the manual clock on by a second, which is what lets the reply
    // arrive; no real time passes.
    auto ask = [&](std::uint8_t function, std::uint16_t reg, std::uint16_t value) {
        got.clear();
        port.Write(link::EncodeFrame(true, link::MakeRequestBody(1, function, reg, value)));
        clock.AdvanceBy(1000);
        return got;
    };
    // A refusal is the station, the function code with 0x80 added and the exception code: 0x03
    // becomes 0x83, and 0x06 becomes 0x86.
    const Bytes readRefused = link::EncodeFrame(true, Bytes{0x01, 0x83, 0x02});
    const Bytes writeRefused = link::EncodeFrame(true, Bytes{0x01, 0x86, 0x02});
    EXPECT_EQ(ask(0x03, 0x4700, 1), readRefused) << "the recorder's 0x83";
    EXPECT_EQ(ask(0x06, 0x4701, 500), writeRefused);
    // 1000 is the SV the station started with, so the refused 500 has not reached the register.
    EXPECT_EQ(kvm.Peek(0x4701), 1000) << "a refused write is not acted on";
    // An accepted write is answered with eight bytes: station, function, two each for register and
    // value, and a two-byte check. A refusal would have five.
    EXPECT_EQ(ask(0x06, 0x4701, 500).size(), 8u) << "the count is used up";
    EXPECT_EQ(kvm.Peek(0x4701), 500);
    // The read and the write used up the count of 2 between them; the third request went through
    // and is not counted.
    EXPECT_EQ(line.CountersOf(kvm).InjectedOf(FaultKind::Exception), 2);
}

TEST(Scenario, OnlyARegularFileIsReadAsAScenario) {
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("korvex-scenario-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto fifo = dir / "fifo.ini";
    // Opening a FIFO for reading blocks until a writer comes, and none does here. The file type
    // must therefore be checked before the file is opened, or this test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The temporary stream is closed at the end of the statement, so the text is on disk before it
    // is loaded.
    std::ofstream(dir / "good.ini") << "[line]\nseed = 3\n";
    struct Case {
        std::filesystem::path path;
        std::string message;
    };
    const Case cases[] = {
        {dir, dir.string() + ": is a folder, not a scenario file"},
        {fifo, fifo.string() + ": is not a regular file"},
        {dir / "none.ini", (dir / "none.ini").string() + ": cannot read the scenario file"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(LoadScenario(c.path.string(), &error));
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
    std::string error;
    // The same folder holds a proper file, which shows that the refusals above depend on the kind
    // of file and not on the place.
    const auto good = LoadScenario((dir / "good.ini").string(), &error);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ(good->Seed, 3u);
    std::filesystem::remove_all(dir);
}

// The whole path at once: scenario text, parsed and applied, then seen only through request and
// reply frames as a master would see it.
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
    // Seven data bits and even parity go with the stations added below without a format of their
    // own, and with the false given to EncodeFrame and CheckReply.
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

    // Reads one register and gives its value, or nothing when no good reply came. After station,
    // function and byte count, the word is in bytes 3 and 4, high byte first: 0x04 and 0xD2 give
    // 1234. The size test guards those two indexes.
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
    // The error number is added to 0x8000, so pv-error 3 reads as 0x8003 in place of a
    // temperature.
    EXPECT_EQ(read(1, 0x4700), 0x8003) << "sensor not connected";
    EXPECT_EQ(read(1, 0x4701), 1234) << "123.4 in tenths";
    EXPECT_EQ(read(2, 0x4701), std::nullopt) << "the first reply is withheld";
    // The count of 1 was spent on the read before, so the same request is now answered, with the
    // raw word the scenario put in the register.
    EXPECT_EQ(read(2, 0x4701), 1234);
    EXPECT_EQ(line.CountersOf(two).InjectedOf(FaultKind::NoReply), 1);
    EXPECT_EQ(read(3, 0x4701), std::nullopt) << "in its boot loader";
    EXPECT_TRUE(line.Find(3)->InBootLoader());
    // Only the two reads sent to station 1 count; traffic for the other stations leaves its
    // counters alone.
    EXPECT_EQ(line.CountersOf(one).Answered, 2);
}

}  // namespace
}  // namespace korvex::sim
