// A simulated controller's guard, write permission, command words, link re-configuration
// and KVN protection.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "controller_fixture.h"
#include "sim/boot_loader.h"
#include "sim/controller.h"

namespace korvex::sim {
namespace {

using namespace fixture;

// --- guarded writes ------------------------------------------------------------------------------

struct Guarded {
    Family Unit;
    std::uint16_t Reg;
    // Should differ from what a fresh unit holds, or the check that a refused write changed
    // nothing would prove nothing.
    std::uint16_t Value;
};

const std::vector<Guarded> kGuarded = {
    {Family::KVL, kvl::PvOffset, 15},      {Family::KVL, kvl::RtdOffset, 3},
    {Family::KVL, kvl::Output1Type, 2},    {Family::KVM, shared::PvOffset, 15},
    {Family::KVN, shared::RtdOffset, 7},   {Family::KVM, shared::AnalogGain, 9},
    {Family::KV7, shared::Output1Type, 2}, {Family::KV7, kv7::RemoteOffset, 12},
    {Family::KV7, kv7::RemoteGain, 13},
};

TEST(ControllerGuard, GuardedWriteNeedsTheUnlockRightBeforeIt) {
    for (const auto& g : kGuarded) {
        Station s(g.Unit);
        const std::string name =
            std::string(FamilyName(g.Unit)) + " " + link::ByteToHex(g.Reg & 0xFF);
        // If the unit had no such register, Peek would give an empty optional, which does not
        // equal 0xDEAD further down, so a wrong row fails instead of passing.
        const std::uint16_t before = s.Unit.Peek(g.Reg).value_or(0xDEAD);
        EXPECT_EQ(s.Write(g.Reg, g.Value), Exception(kWrite, 0x04)) << name;
        EXPECT_EQ(s.Unit.Peek(g.Reg), before) << name;

        ASSERT_TRUE(s.Unlock()) << name;
        s.Read(shared::Pv);  // reads between the unlock and the write leave it open
        EXPECT_EQ(s.Write(g.Reg, g.Value), Request(kWrite, g.Reg, g.Value)) << name;
        EXPECT_EQ(s.Word(g.Reg), g.Value) << name;

        // One write per unlock.
        EXPECT_EQ(s.Write(g.Reg, before), Exception(kWrite, 0x04)) << name;
    }
}

// An unlock is spent by the next accepted write, even one that needs no unlock, so a master must
// unlock directly before the guarded write.
TEST(ControllerGuard, AnUnrelatedWriteUsesTheUnlockUp) {
    Station s(Family::KVM);
    ASSERT_TRUE(s.Unlock());
    EXPECT_TRUE(s.Unit.Unlocked());
    EXPECT_EQ(s.Write(shared::Sv, 500), Request(kWrite, shared::Sv, 500));
    EXPECT_FALSE(s.Unit.Unlocked());
    EXPECT_EQ(s.Write(shared::PvOffset, 5), Exception(kWrite, 0x04));
}

TEST(ControllerGuard, ImagePortWriteIsGuardedAndStoresTheByte) {
    for (Family family : {Family::KVM, Family::KVN}) {
        Station s(family);
        const std::uint16_t word = link::ImagePortWriteWord(0x80, 0x5C);
        EXPECT_EQ(s.Write(shared::ParameterImagePort, word), Exception(kWrite, 0x04));
        ASSERT_TRUE(s.Unlock());  // also restarts the port
        EXPECT_EQ(s.Write(shared::ParameterImagePort, word),
                  Request(kWrite, shared::ParameterImagePort, word));
        std::uint16_t got = 0;
        // Reads after the restart walk the image from address 0, one address per read, so the loop
        // makes 129 of them and the last lands on 0x80. The write in between must leave that
        // position alone. The port returns the same word that was written.
        for (int i = 0; i <= 0x80; ++i) got = s.Word(shared::ParameterImagePort);
        EXPECT_EQ(got, word) << FamilyName(family);
    }
    // Modbus exception 0x02 is an illegal data address: the KVL refuses this write for its
    // address, where the other two answered 0x04 for the lock.
    Station kvlStation(Family::KVL);
    EXPECT_EQ(kvlStation.Write(kvl::ParameterImagePort, 0x0001), Exception(kWrite, 0x02));
}

// An unlock has two separate effects: it permits one guarded write and it opens the adjustment
// block for reading. The first write spends the former, yet the block must stay readable, which is
// why the loop writes Sv between its reads.
TEST(ControllerGuard, TheAdjustmentBlockReadsOnlyOnceUnlockedAndThenStaysOpen) {
    struct Case {
        Family Unit;
        std::vector<Block> Blocks;  // what poll steps 25 and 26 read
        // False for the KV7, which has the same blocks as the KVM and KVN but reads them without
        // an unlock.
        bool NeedsUnlock;
    };
    const std::vector<Block> shared = {{shared::AdjustBlock.Start, shared::AdjustBlock.Count},
                                       {shared::AdjustBlock2.Start, shared::AdjustBlock2.Count}};
    const Case cases[] = {
        {Family::KVL, {{kvl::AdjustBlock.Start, kvl::AdjustBlock.Count}}, true},
        {Family::KVM, shared, true},
        {Family::KVN, shared, true},
        {Family::KV7, shared, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(FamilyName(c.Unit)));
        Station s(c.Unit);
        for (const Block& b : c.Blocks) {
            const Pdu reply = s.Ask(Request(kRead, b.Start, b.Count));
            if (c.NeedsUnlock)
                EXPECT_EQ(reply, Exception(kRead, 0x04)) << b.Start;
            else
                EXPECT_EQ(reply.size(), 2u + 2u * b.Count) << b.Start;
        }
        // A read that only touches the block is refused too, and so is one word of it.
        const Block first = c.Blocks.front();
        if (c.NeedsUnlock) {
            // Starts two registers early and asks for four, so it runs into the block: touching a
            // locked register refuses the whole request. The next request asks for the block's
            // last register alone.
            EXPECT_EQ(s.Ask(Request(kRead, first.Start - 2, 4)), Exception(kRead, 0x04));
            EXPECT_EQ(s.Ask(Request(kRead, first.Start + first.Count - 1, 1)),
                      Exception(kRead, 0x04));
        }
        ASSERT_TRUE(s.Unlock());
        // Once unlocked it reads cycle after cycle, other writes and reads in between.
        for (int cycle = 0; cycle < 3; ++cycle) {
            for (const Block& b : c.Blocks)
                EXPECT_EQ(s.Read(b.Start, b.Count).size(), b.Count) << cycle;
            const std::uint16_t sv = c.Unit == Family::KVL ? kvl::Sv : shared::Sv;
            EXPECT_EQ(s.Write(sv, 500), Request(kWrite, sv, 500));
        }
        // Outside the line nothing is refused.
        EXPECT_TRUE(Station(c.Unit).Unit.Peek(first.Start).has_value());
    }
}

// --- communication write permission
// ---------------------------------------------------------------

TEST(ControllerPermission, WhileOffOnlyTheSwitchOnIsTaken) {
    // The KVN is left out because it keeps taking writes whatever this register holds.
    for (Family family : {Family::KVL, Family::KVM, Family::KV7}) {
        Station s(family);
        const std::uint16_t permission = link::CommWritePermissionRegister(s.Model);
        const std::string name(FamilyName(family));
        ASSERT_EQ(s.Write(permission, 0), Request(kWrite, permission, 0)) << name;
        if (family != Family::KVL) {
            EXPECT_EQ(s.Word(shared::FunctionBits) & shared::FunctionBitCommWrite, 0) << name;
        }

        EXPECT_EQ(s.Write(shared::Sv, 500), Exception(kWrite, 0x04)) << name;
        // Even the unlock is refused, so guarded registers cannot be opened while permission is
        // off.
        EXPECT_EQ(s.Write(link::GuardRegister(s.Model), kWords.UnlockWord), Exception(kWrite, 0x04))
            << name;
        EXPECT_NE(s.Word(shared::Sv), 500) << name;  // reads still answer

        // This register has to stay writable while the others are closed, or permission could not
        // be given back over the line.
        EXPECT_EQ(s.Write(permission, 1), Request(kWrite, permission, 1)) << name;
        if (family != Family::KVL) {
            EXPECT_NE(s.Word(shared::FunctionBits) & shared::FunctionBitCommWrite, 0) << name;
        }
        EXPECT_EQ(s.Write(shared::Sv, 500), Request(kWrite, shared::Sv, 500)) << name;
    }
}

TEST(ControllerPermission, FunctionBitZeroSwitchesItToo) {
    Station s(Family::KV7);
    const std::uint16_t bits = s.Word(shared::FunctionBits);
    // Clears the write permission and sets the program hold bit in the same word. The second bit
    // shows that the unit stores the whole word and does not just pick out the permission.
    const auto off = static_cast<std::uint16_t>((bits & ~shared::FunctionBitCommWrite) |
                                                kv7::FunctionBitProgramHold);
    EXPECT_EQ(s.Write(shared::FunctionBits, off), Request(kWrite, shared::FunctionBits, off));
    // Permission is one state seen through two registers, so clearing the bit must read back as 0
    // here too.
    EXPECT_EQ(s.Word(shared::CommWritePermission), 0);
    EXPECT_EQ(s.Word(shared::FunctionBits), off);
    EXPECT_EQ(s.Write(shared::Sv, 500), Exception(kWrite, 0x04));
}

TEST(ControllerPermission, KvnWritesWhateverItsOptionWordSays) {
    Station s(Family::KVN);
    EXPECT_EQ(s.Write(shared::CommWritePermission, 0),
              Request(kWrite, shared::CommWritePermission, 0));
    EXPECT_EQ(s.Write(shared::Sv, 500), Request(kWrite, shared::Sv, 500));
}

// --- command words
// ------------------------------------------------------------------------------------

TEST(ControllerCommands, FactoryCommandRestoresTheFactoryValues) {
    for (Family family : kFamilies) {
        Station s(family);
        const std::string name(FamilyName(family));
        const std::uint16_t command = link::FactoryCommandRegister(s.Model);
        const std::uint16_t pBand =
            family == Family::KVL ? kvl::ProportionalBand : shared::ProportionalBand;
        const auto factorySv = s.Word(shared::Sv);
        const auto factoryP = s.Word(pBand);
        ASSERT_EQ(s.Write(shared::Sv, 432), Request(kWrite, shared::Sv, 432)) << name;
        ASSERT_EQ(s.Write(pBand, 77), Request(kWrite, pBand, 77)) << name;

        // The attempts separate two refusals: 0x04 while locked, and 0x03, illegal data value, for
        // a wrong word once unlocked. Sv still reading 432 after both shows that neither reset
        // anything; the right word after an unlock then does.
        EXPECT_EQ(s.Write(command, kWords.FactoryCommandWord), Exception(kWrite, 0x04)) << name;
        ASSERT_TRUE(s.Unlock());
        EXPECT_EQ(s.Write(command, static_cast<std::uint16_t>(kWords.FactoryCommandWord + 1)),
                  Exception(kWrite, 0x03))
            << name;
        EXPECT_EQ(s.Word(shared::Sv), 432) << name;

        ASSERT_TRUE(s.Unlock());
        EXPECT_EQ(s.Write(command, kWords.FactoryCommandWord),
                  Request(kWrite, command, kWords.FactoryCommandWord))
            << name;
        EXPECT_EQ(s.Word(shared::Sv), factorySv) << name;
        EXPECT_EQ(s.Word(pBand), factoryP) << name;
        EXPECT_EQ(s.Unit.Station(), 1) << name;
    }
}

TEST(ControllerCommands, ClearAdjustCommandZeroesTheInputAdjustments) {
    for (Family family : {Family::KVL, Family::KVM, Family::KV7}) {
        Station s(family);
        const std::uint16_t rtdOffset = family == Family::KVL ? kvl::RtdOffset : shared::RtdOffset;
        const std::uint16_t command = link::ClearAdjustCommandRegister(s.Model);
        ASSERT_TRUE(s.Unlock());
        ASSERT_EQ(s.Write(rtdOffset, 25), Request(kWrite, rtdOffset, 25));
        // Writing 25 spent the first unlock, so the command needs one of its own. The 25 is there
        // to make the cleared 0 a visible change.
        ASSERT_TRUE(s.Unlock());
        EXPECT_EQ(s.Write(command, kWords.ClearAdjustCommandWord),
                  Request(kWrite, command, kWords.ClearAdjustCommandWord));
        EXPECT_EQ(s.Word(rtdOffset), 0) << FamilyName(family);
        EXPECT_FALSE(s.Unit.InBootLoader());
    }
}

TEST(ControllerCommands, KvnEntersItsBootLoaderOnceTheEchoIsOut) {
    Station s(Family::KVN);
    EXPECT_EQ(s.Write(kvn::BootLoaderEntry, kWords.BootLoaderEntryWord), Exception(kWrite, 0x04));
    ASSERT_TRUE(s.Unlock());
    EXPECT_EQ(s.Write(kvn::BootLoaderEntry, kWords.BootLoaderEntryWord),
              Request(kWrite, kvn::BootLoaderEntry, kWords.BootLoaderEntryWord));
    // The entry is only pending at this point: the echo still has to go out in the old line
    // format, where the master is listening for it.
    EXPECT_TRUE(s.Unit.BootLoaderPending());
    EXPECT_FALSE(s.Unit.InBootLoader());
    EXPECT_EQ(s.Unit.ListeningFormat(), LineFormat::ProgramDefault());

    // Stands for the moment the reply has left the line; the pending switch of both mode and line
    // format happens here.
    s.Unit.AfterReply();
    EXPECT_TRUE(s.Unit.InBootLoader());
    EXPECT_EQ(s.Unit.ListeningFormat(), LineFormat::BootLoader());
    EXPECT_EQ(s.Unit.HandleModbus(Request(kRead, shared::Pv, 1), false), std::nullopt);
    // The option byte request, with 0x06 as the sum of the bytes before it. The reply's data
    // begins at index 3, after start, command and length.
    const auto reply = s.Unit.HandleBootFrame(Pdu{0x01, 0x05, 0x00, 0x06});
    ASSERT_TRUE(reply.has_value());
    ASSERT_GE(reply->size(), 5u);
    EXPECT_EQ((*reply)[3], kWords.OptionBytes[0]);
    EXPECT_EQ((*reply)[4], kWords.OptionBytes[1]);
}

// The closing byte is the low byte of the sum over everything before it: command 0x03 with data
// 0x01 gives 01 03 01 01 06.
Pdu BootFrame(std::uint8_t command, std::vector<std::uint8_t> data) {
    Pdu frame = {0x01, command, static_cast<std::uint8_t>(data.size())};
    for (std::uint8_t b : data) frame.push_back(b);
    unsigned sum = 0;
    for (std::uint8_t b : frame) sum += b;
    frame.push_back(static_cast<std::uint8_t>(sum));
    return frame;
}

TEST(ControllerCommands, OnlyAKvnStartsItsNewFirmwareByItselfAfterTheVerify) {
    for (Family family : {Family::KVN, Family::KVM}) {
        Station s(family);
        s.Unit.EnterBootLoader();
        // Length 3, header 0x0010, then the data. The verify sum takes the data alone, 0x11 + 0x22
        // + 0x33 = 0x66, and goes out low byte first as 66 00.
        const std::vector<std::uint8_t> record = {3, 0x00, 0x10, 0x11, 0x22, 0x33};
        const std::uint16_t sum = 0x11 + 0x22 + 0x33;
        for (const Pdu& frame :
             {BootFrame(0x03, {0x01}), BootFrame(0x07, {}), BootFrame(0x01, record),
              BootFrame(0x06, {static_cast<std::uint8_t>(sum & 0xFF),
                               static_cast<std::uint8_t>(sum >> 8)})}) {
            ASSERT_TRUE(s.Unit.HandleBootFrame(frame).has_value()) << FamilyName(family);
            EXPECT_TRUE(s.Unit.InBootLoader())
                << FamilyName(family);  // not before the reply is out
            // Called after every frame, as on a real line. The call after the good verify is the
            // one that makes the KVN leave; the KVM stays in.
            s.Unit.AfterReply();
        }
        ASSERT_TRUE(s.Unit.Loader()->Verified());
        EXPECT_EQ(s.Unit.InBootLoader(), family == Family::KVM) << FamilyName(family);
    }
}

TEST(ControllerCommands, KvmIsPutIntoItsBootLoaderAndLeavesOnPowerCycle) {
    Station s(Family::KVM);
    ASSERT_TRUE(s.Unlock());
    // On the KVM the entry word is refused as a bad value although the unit is unlocked, so the
    // test goes in through EnterBootLoader instead.
    EXPECT_EQ(s.Write(shared::ClearAdjustCommand, kWords.BootLoaderEntryWord),
              Exception(kWrite, 0x03));
    s.Unit.EnterBootLoader();
    EXPECT_TRUE(s.Unit.InBootLoader());
    EXPECT_EQ(s.Unit.HandleModbus(Request(kRead, shared::Pv, 1), false), std::nullopt);
    s.Unit.LeaveBootLoader();
    EXPECT_EQ(s.Read(shared::Pv).size(), 1u);
}

// --- KVN link re-configuration
// --------------------------------------------------------------------

TEST(ControllerLinkConfig, NewStationAndFormatTakeEffectAfterTheEcho) {
    Station s(Family::KVN);
    // Station 5, 9600 7E1 ASCII.
    const auto word = static_cast<std::uint16_t>(5 << 8 | 0xA5);
    EXPECT_EQ(s.Write(kvn::LinkConfig, word), Request(kWrite, kvn::LinkConfig, word));
    // The echo has to go out under the old station and format, or the master that sent the request
    // would miss it. The new ones wait in PendingLinkChange until AfterReply.
    EXPECT_EQ(s.Unit.Station(), 1);
    const LineFormat expected{9600, 7, link::Parity::Even, 1, false};
    EXPECT_EQ(s.Unit.PendingLinkChange(), (LinkChange{5, expected}));

    s.Unit.AfterReply();
    EXPECT_EQ(s.Unit.Station(), 5);
    EXPECT_EQ(s.Unit.Format(), expected);
    EXPECT_EQ(s.Unit.PendingLinkChange(), std::nullopt);
    EXPECT_EQ(s.Word(kvn::LinkConfig), word);

    // 38400 8N2 RTU to station 247.
    const auto rtu = static_cast<std::uint16_t>(247 << 8 | 0x42);
    // The test hands over bare PDUs, so the station and the ASCII format set just before do not
    // change how it reaches the unit.
    EXPECT_EQ(s.Write(kvn::LinkConfig, rtu), Request(kWrite, kvn::LinkConfig, rtu));
    s.Unit.AfterReply();
    EXPECT_EQ(s.Unit.Format(), (LineFormat{38400, 8, link::Parity::None, 2, true}));
}

TEST(ControllerLinkConfig, RefusesFormatBytesNoControllerKnows) {
    struct Case {
        const char* Name;
        std::uint16_t Word;
    };
    // With the baud index in bits 4 to 6 and the parity in bits 2 and 3, 0x51 has index 5, 0x71
    // index 7 and 0x2D parity 3. Stations run from 1 to 247, so 0 and 248 are the first values
    // outside.
    const std::vector<Case> cases = {
        {"baud index 5", 5 << 8 | 0x51}, {"baud index 7", 5 << 8 | 0x71},
        {"parity 3", 5 << 8 | 0x2D},     {"RTU with 7 data bits", 5 << 8 | 0xA3},
        {"station 0", 0 << 8 | 0x25},    {"station 248", 248 << 8 | 0x25},
    };
    for (const auto& c : cases) {
        Station s(Family::KVN);
        EXPECT_EQ(s.Write(kvn::LinkConfig, c.Word), Exception(kWrite, 0x03)) << c.Name;
        EXPECT_EQ(s.Unit.PendingLinkChange(), std::nullopt) << c.Name;
        s.Unit.AfterReply();
        EXPECT_EQ(s.Unit.Station(), 1) << c.Name;
        EXPECT_EQ(s.Unit.Format(), LineFormat::ProgramDefault()) << c.Name;
    }
}

TEST(ControllerLinkConfig, AutoSyncFlagIsZeroOrOne) {
    Station s(Family::KVN);
    EXPECT_EQ(s.Write(kvn::AutoSync, 1), Request(kWrite, kvn::AutoSync, 1));
    EXPECT_EQ(s.Write(kvn::AutoSync, 2), Exception(kWrite, 0x03));
    EXPECT_EQ(s.Word(kvn::AutoSync), 1);
}

// --- KVN protection
// -------------------------------------------------------------------------------

TEST(ControllerProtection, PasswordsChangeTheLevelOnlyWhenRight) {
    struct Case {
        const char* Name;
        int Level;
        // Bit n - 1 tells whether password n is enabled, so 0b101 means passwords 1 and 3.
        std::uint8_t Bits;
        std::uint16_t Reg;
        std::uint16_t Value;  // 0: the password of the level the register needs
        bool Accepted;
        int LevelAfter;
        std::uint8_t BitsAfter;
    };
    const std::uint16_t wrong = 0x0BAD;
    // A wrong value at PasswordLevel0 acts as a lock request and is echoed as accepted, provided
    // password 1 is enabled; a wrong one at PasswordLevel2 is refused. An enable register works
    // both ways: at level 0 with its bit clear it takes the value sent and sets the bit, and with
    // the bit set it wants the current password to clear it.
    const std::vector<Case> cases = {
        {"password 1 opens level 0", 2, 0b101, kvn::PasswordLevel0, 0, true, 0, 0b101},
        {"password 2 enters level 1", 3, 0b010, kvn::PasswordLevel1, 0, true, 1, 0b010},
        {"password 3 enters level 2", 0, 0b100, kvn::PasswordLevel2, 0, true, 2, 0b100},
        {"anything else at 0x106B locks to level 3", 0, 0b001, kvn::PasswordLevel0, wrong, true, 3,
         0b001},
        {"no password, no lock", 0, 0b000, kvn::PasswordLevel0, wrong, false, 0, 0b000},
        {"a wrong password 3 changes nothing", 3, 0b100, kvn::PasswordLevel2, wrong, false, 3,
         0b100},
        {"a disabled password opens nothing", 3, 0b001, kvn::PasswordLevel1, 0, false, 3, 0b001},
        {"enabling password 2 sets it", 0, 0b000, kvn::Password2Enable, wrong, true, 0, 0b010},
        {"disabling needs the password", 0, 0b010, kvn::Password2Enable, wrong, false, 0, 0b010},
        {"disabling with it", 0, 0b010, kvn::Password2Enable, 0, true, 0, 0b000},
        {"no enabling while protected", 1, 0b001, kvn::Password1Enable, wrong, false, 1, 0b001},
    };
    for (const auto& c : cases) {
        Station s(Family::KVN);
        // Gives the passwords distinct values, 0x1A2B, 0x3456 and 0x4E81, none equal to the wrong
        // one, so a mix-up between them shows.
        for (int level = 1; level <= 3; ++level)
            s.Unit.SetPassword(level, static_cast<std::uint16_t>(0x1A2B * level));
        ASSERT_TRUE(s.Unit.SetProtection(c.Level, c.Bits));
        // Turns the register into a password number by its distance from the first of its group:
        // PasswordLevel2 gives 3, Password2Enable gives 2. This relies on consecutive registers
        // within each group and on the enable registers lying above PasswordLevel2.
        const int needs = c.Reg <= kvn::PasswordLevel2 ? c.Reg - kvn::PasswordLevel0 + 1
                                                       : c.Reg - kvn::Password1Enable + 1;
        const std::uint16_t value = c.Value ? c.Value : s.Unit.Password(needs);
        const Pdu expected = c.Accepted ? Request(kWrite, c.Reg, value) : Exception(kWrite, 0x04);
        EXPECT_EQ(s.Write(c.Reg, value), expected) << c.Name;
        EXPECT_EQ(s.Unit.ProtectionLevel(), c.LevelAfter) << c.Name;
        // The state is also read back over the line, which works at level 3 because the protection
        // word stays readable there.
        const auto state = link::DecodeProtectionWord(s.Word(shared::ProtectionWord));
        EXPECT_EQ(state.Code, *link::ProtectionCodeOfLevel(c.LevelAfter)) << c.Name;
        EXPECT_EQ(state.PasswordBits, c.BitsAfter) << c.Name;
    }
}

TEST(ControllerProtection, LevelDecidesWhichWritesAreTaken) {
    struct Case {
        int Level;
        std::uint16_t Reg;
        std::uint16_t Value;
        bool Accepted;
    };
    // Of the writes tried, level 0 takes the proportional band, level 1 takes Sv and AutoTuning
    // but not the band, level 2 takes Sv but not AutoTuning, and level 3 takes none.
    const std::vector<Case> cases = {
        {1, shared::Sv, 500, true},
        {1, shared::AutoTuning, 1, true},
        {1, shared::ProportionalBand, 50, false},
        {2, shared::Sv, 500, true},
        {2, shared::AutoTuning, 1, false},
        {3, shared::Sv, 500, false},
        {3, shared::Alarm1Mode, 1, false},
        {0, shared::ProportionalBand, 50, true},
    };
    for (const auto& c : cases) {
        Station s(Family::KVN);
        ASSERT_TRUE(s.Unit.SetProtection(c.Level, 0b001));
        const Pdu expected = c.Accepted ? Request(kWrite, c.Reg, c.Value) : Exception(kWrite, 0x04);
        EXPECT_EQ(s.Write(c.Reg, c.Value), expected) << "level " << c.Level << " reg " << c.Reg;
    }
}

TEST(ControllerProtection, LevelsTwoAndThreeAnswerOnlyTheReducedSet) {
    for (int level : {2, 3}) {
        Station s(Family::KVN);
        ASSERT_TRUE(s.Unit.SetProtection(level, 0b111));
        // What the monitor polls from such a station.
        for (const Block& b : std::vector<Block>{{shared::ProtectionWord, 1},
                                                 {shared::StatusLamps, 1},
                                                 {shared::Pv, 2},
                                                 {shared::ProgramStatus.Start, 6}})
            EXPECT_EQ(s.Read(b.Start, b.Count).size(), b.Count) << level;
        EXPECT_EQ(s.Ask(Request(kRead, shared::Alarm1Mode, 8)), Exception(kRead, 0x02)) << level;
        // Two registers from Pv were answered above; four run past the reduced set, so the whole
        // request is refused as an illegal address.
        EXPECT_EQ(s.Ask(Request(kRead, shared::Pv, 4)), Exception(kRead, 0x02)) << level;
    }
    Station open(Family::KVN);
    ASSERT_TRUE(open.Unit.SetProtection(1, 0b001));
    EXPECT_EQ(open.Read(shared::Alarm1Mode, 8).size(), 8u);
    // The KVM has no such protection levels, which SetProtection reports by returning false.
    EXPECT_FALSE(Station(Family::KVM).Unit.SetProtection(1, 0));
}

}  // namespace
}  // namespace korvex::sim
