#include "sim/controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "link/frame_codec.h"
#include "link/register_map.h"
#include "sim/boot_loader.h"

namespace korvex::sim {
namespace {

namespace reg = link::reg;
namespace kvl = link::reg::kvl;
namespace shared = link::reg::shared;
namespace kvn = link::reg::kvn;
namespace kv7 = link::reg::kv7;

using Pdu = std::vector<std::uint8_t>;

constexpr std::uint8_t kRead = link::fn::ReadRegisters;
constexpr std::uint8_t kWrite = link::fn::WriteRegister;

Pdu Request(std::uint8_t function, std::uint16_t a, std::uint16_t b) {
    return {function, static_cast<std::uint8_t>(a >> 8), static_cast<std::uint8_t>(a & 0xFF),
            static_cast<std::uint8_t>(b >> 8), static_cast<std::uint8_t>(b & 0xFF)};
}

Pdu Exception(std::uint8_t function, std::uint8_t code) {
    return {static_cast<std::uint8_t>(function | 0x80), code};
}

const link::ControllerWords kWords = link::DefaultControllerWords();

// A controller on station 1 and the requests a master sends it, as PDUs.
struct Station {
    explicit Station(Family family, std::uint32_t seed = 1)
        : Unit(family, 1, LineFormat::ProgramDefault(), kWords, seed), Model(ModelLetter(family)) {}

    Pdu Ask(const Pdu& request) {
        const auto reply = Unit.HandleModbus(request, false);
        EXPECT_TRUE(reply.has_value()) << "no reply";
        return reply.value_or(Pdu{});
    }
    Pdu Write(std::uint16_t reg, std::uint16_t value) { return Ask(Request(kWrite, reg, value)); }
    // The words of a good read; empty (and a failure) for anything else.
    std::vector<std::uint16_t> Read(std::uint16_t reg, std::uint16_t count = 1) {
        const Pdu reply = Ask(Request(kRead, reg, count));
        if (reply.size() != 2u + 2u * count || reply[0] != kRead || reply[1] != 2 * count) {
            ADD_FAILURE() << "read of " << reg << " x" << count << " answered " << Text(reply);
            return {};
        }
        std::vector<std::uint16_t> words;
        for (std::size_t i = 0; i < count; ++i)
            words.push_back(static_cast<std::uint16_t>((reply[2 + 2 * i] << 8) | reply[3 + 2 * i]));
        return words;
    }
    std::uint16_t Word(std::uint16_t reg) {
        const auto words = Read(reg);
        return words.empty() ? 0xDEAD : words[0];
    }
    bool Unlock() {
        const std::uint16_t guard = link::GuardRegister(Model);
        return Write(guard, kWords.UnlockWord) == Request(kWrite, guard, kWords.UnlockWord);
    }
    static std::string Text(const Pdu& pdu) {
        std::string s;
        for (std::uint8_t b : pdu) s += link::ByteToHex(b) + " ";
        return s;
    }

    Controller Unit;
    std::uint8_t Model;
};

const std::vector<Family> kFamilies = {Family::KVL, Family::KVM, Family::KVN, Family::KV7};

// --- identification ---------------------------------------------------------------------------

TEST(ControllerIdentification, AnswersMarkerFamilyIndexAndFirmware) {
    for (Family family : kFamilies) {
        Station s(family);
        s.Unit.SetFirmwareVersion(0x0123);
        const Pdu reply = s.Ask(Request(reg::IdentFunction, reg::IdentAddress, reg::IdentCount));
        ASSERT_EQ(reply.size(), 8u) << FamilyName(family);
        const std::vector<std::uint16_t> words = {
            static_cast<std::uint16_t>(reply[2] << 8 | reply[3]),
            static_cast<std::uint16_t>(reply[4] << 8 | reply[5]),
            static_cast<std::uint16_t>(reply[6] << 8 | reply[7])};
        EXPECT_EQ(reply[0], reg::IdentFunction);
        EXPECT_EQ(words[2], 0x0123) << FamilyName(family);
        // The program's own decoder must take the family from the reply.
        EXPECT_EQ(link::IdentifyModel(reply[0], words), ModelLetter(family)) << FamilyName(family);
    }
}

TEST(ControllerIdentification, KvlAnswersWithItsOwnFunctionBytesWhenSetSo) {
    struct Case {
        std::uint8_t Setting;
        Pdu Expected;
    };
    const std::uint16_t fw = Station(Family::KVL).Unit.FirmwareVersion();
    const std::vector<Case> cases = {
        {reg::KvlIdentReply,
         {reg::KvlIdentReply, 6, 0, 2, 0, link::kIdentIndexKvl, static_cast<std::uint8_t>(fw >> 8),
          static_cast<std::uint8_t>(fw & 0xFF)}},
        {reg::KvlIdentException, {reg::KvlIdentException, 0x01}},
    };
    for (const auto& c : cases) {
        Station s(Family::KVL);
        s.Unit.SetKvlIdentificationFunction(c.Setting);
        const Pdu reply = s.Ask(Request(reg::IdentFunction, reg::IdentAddress, reg::IdentCount));
        EXPECT_EQ(reply, c.Expected) << int(c.Setting);
        EXPECT_EQ(link::IdentifyModel(reply[0], {}), link::kModelKvl);
        // Other reads keep their normal function byte.
        EXPECT_EQ(s.Ask(Request(reg::IdentFunction, kvl::Sv, 1))[0], reg::IdentFunction);
    }
}

// --- what the monitor reads ---------------------------------------------------------------------

struct Block {
    std::uint16_t Start;
    std::uint16_t Count;
};

// The capability step, the status steps 2..10 and the parameter block of each family.
std::vector<Block> PolledBlocks(Family family) {
    switch (family) {
        case Family::KVL:
            return {{kvl::OptionWord, 2},
                    {kvl::InputVoltage, 4},
                    {kvl::Pv, 2},
                    {kvl::OutputMode, 8},
                    {kvl::StatusLamps, 3},
                    {kvl::UnusedStatus, 1},
                    {kvl::Pv, 1},
                    {kvl::KeyLock, 1},
                    {kvl::InputType, 8},
                    {kvl::OutputMode, 8},
                    {kvl::ProportionalBand, 8},
                    {kvl::Sv, 7},
                    {kvl::AdjustBlock.Start, kvl::AdjustBlock.Count}};
        case Family::KVM:
        case Family::KVN:
        case Family::KV7:
            break;
    }
    std::vector<Block> blocks = {{shared::Pv, 4},
                                 {shared::StatusLamps, 8},
                                 {shared::ProgramStatus.Start, 6},
                                 {shared::Pv, 2},
                                 {shared::Pv, 1},
                                 {shared::Alarm1Mode, 8},
                                 {shared::PdOffset, 8},
                                 {shared::InputType, 8},
                                 {shared::Alarm2Upper, 8},
                                 {shared::Sv, 7},
                                 {shared::AdjustBlock.Start, shared::AdjustBlock.Count},
                                 {shared::AdjustBlock2.Start, shared::AdjustBlock2.Count}};
    if (family == Family::KVN) {
        blocks.push_back({shared::ProtectionWord, 1});
        blocks.push_back({shared::OutputMode, 6});
        blocks.push_back({shared::RunStop, 6});
        return blocks;
    }
    blocks.push_back({shared::InputUnit, 2});
    blocks.push_back({shared::FunctionBits, 4});
    blocks.push_back({shared::RunStop, 7});
    if (family == Family::KVM) {
        blocks.push_back({shared::ProtectionWord, 1});
        return blocks;
    }
    const std::vector<Block> kv7Blocks = {{kv7::PeakBlock.Start, kv7::PeakBlock.Count},
                                          {kv7::CtEventBlock.Start, kv7::CtEventBlock.Count},
                                          {kv7::RemoteInputValue, 1},
                                          {kv7::Alarm1Options, 6},
                                          {kv7::Output1UpperAdjust, 6},
                                          {kv7::SvMode, 8},
                                          {kv7::PvGain, 8},
                                          {kv7::PidGroup, 1},
                                          {kv7::FuzzyDeadBand, 8},
                                          {kv7::StartStep, 8},
                                          {kv7::HardwareOptions, 1},
                                          {kv7::Event1Function, 3},
                                          {kv7::Control1OutputUpper, 7},
                                          {kv7::PidSv, 1}};
    blocks.insert(blocks.end(), kv7Blocks.begin(), kv7Blocks.end());
    return blocks;
}

TEST(ControllerReads, EveryBlockTheMonitorPollsAnswers) {
    for (Family family : kFamilies) {
        Station s(family);
        for (const Block& b : PolledBlocks(family)) {
            const Pdu reply = s.Ask(Request(kRead, b.Start, b.Count));
            EXPECT_EQ(reply.size(), 2u + 2u * b.Count)
                << FamilyName(family) << " " << link::ByteToHex(b.Start >> 8)
                << link::ByteToHex(b.Start) << " x" << b.Count << ": " << Station::Text(reply);
        }
    }
}

TEST(ControllerReads, ParameterUploadReadsAnswerEveryWord) {
    // KVL, KVM, KVN: 256 reads of the image port hand out each index once, in order.
    for (Family family : {Family::KVL, Family::KVM, Family::KVN}) {
        Station s(family);
        const std::uint16_t port = *link::ParameterImagePort(s.Model);
        if (family == Family::KVL) {
            ASSERT_TRUE(s.Unlock());
        }
        for (int i = 0; i < 256; ++i) ASSERT_EQ(s.Word(port) >> 8, i) << FamilyName(family);
    }
    // KV7: its image is 108 plain registers, read one at a time.
    Station s(Family::KV7);
    for (const auto& block : {kv7::ImageBlock, kv7::ImageBlock2})
        for (std::uint16_t r = block.Start; r < block.Start + block.Count; ++r)
            EXPECT_EQ(s.Read(r).size(), 1u) << link::ByteToHex(r >> 8) << link::ByteToHex(r);
}

// --- exceptions
// -----------------------------------------------------------------------------------

TEST(ControllerExceptions, RefusesWhatItCannotDoWithTheRightCode) {
    struct Case {
        const char* Name;
        Family Unit;
        Pdu Request;
        Pdu Expected;
    };
    const std::vector<Case> cases = {
        {"unknown function", Family::KVM, {0x04, 0x47, 0x00, 0x00, 0x01}, Exception(0x04, 0x01)},
        {"read bits is not offered", Family::KVN, Request(link::fn::ReadBits, 0, 1),
         Exception(0x02, 0x01)},
        {"a register no family has", Family::KVM, Request(kRead, 0x4800, 1),
         Exception(kRead, 0x02)},
        {"the KVL has no upper block", Family::KVL, Request(kRead, shared::ParameterImagePort, 1),
         Exception(kRead, 0x02)},
        {"a KV7 has no protection word", Family::KV7, Request(kRead, shared::ProtectionWord, 1),
         Exception(kRead, 0x02)},
        {"a block that runs off the main block", Family::KVM,
         Request(kRead, shared::AnalogOffset, 4), Exception(kRead, 0x02)},
        {"a password register is write-only", Family::KVN, Request(kRead, kvn::PasswordLevel1, 1),
         Exception(kRead, 0x02)},
        {"the PV is read-only", Family::KV7, Request(kWrite, shared::Pv, 5),
         Exception(kWrite, 0x02)},
        {"count 0", Family::KVL, Request(kRead, kvl::Pv, 0), Exception(kRead, 0x03)},
        {"count 9", Family::KVM, Request(kRead, shared::Pv, 9), Exception(kRead, 0x03)},
        {"identification asked for four words", Family::KVN,
         Request(reg::IdentFunction, reg::IdentAddress, 4), Exception(reg::IdentFunction, 0x02)},
        {"identification is no holding register", Family::KVN, Request(kRead, reg::IdentAddress, 3),
         Exception(kRead, 0x02)},
        {"an input type beyond the list", Family::KVM, Request(kWrite, shared::InputType, 18),
         Exception(kWrite, 0x03)},
        {"a KV7 input type list is longer", Family::KV7, Request(kWrite, shared::InputType, 20),
         Exception(kWrite, 0x03)},
        {"run/stop 4", Family::KVL, Request(kWrite, kvl::RunStop, 4), Exception(kWrite, 0x03)},
        {"SV above the input range", Family::KVN, Request(kWrite, shared::Sv, 0x7FFF),
         Exception(kWrite, 0x03)},
        {"key lock only-SV is 11 here", Family::KVM, Request(kWrite, shared::KeyLock, 2),
         Exception(kWrite, 0x03)},
        {"the guard takes only the unlock word", Family::KVM,
         Request(kWrite, shared::Guard, static_cast<std::uint16_t>(kWords.UnlockWord ^ 1)),
         Exception(kWrite, 0x03)},
        {"the own write fails with E8", Family::KVN,
         Request(link::fn::ControllerWrite, shared::PvOffset, 1),
         Exception(link::fn::ControllerWrite, 0x04)},
        {"a short request", Family::KVM, {kRead, 0x47, 0x00, 0x00}, Exception(kRead, 0x0C)},
        {"a long request",
         Family::KVM,
         {kWrite, 0x47, 0x01, 0x00, 0x01, 0x00},
         Exception(kWrite, 0x0D)},
        {"a multiple write whose byte count is off",
         Family::KV7,
         {link::fn::WriteRegisters, 0x47, 0x01, 0x00, 0x01, 0x03, 0x00, 0x01, 0x00},
         Exception(0x10, 0x0B)},
    };
    for (const auto& c : cases) {
        Station s(c.Unit);
        EXPECT_EQ(s.Ask(c.Request), c.Expected) << c.Name;
    }
}

TEST(ControllerExceptions, ARefusedWriteChangesNothing) {
    Station s(Family::KVM);
    const auto before = s.Read(shared::Alarm1Mode, 8);
    EXPECT_EQ(s.Write(shared::Alarm1Mode, 19), Exception(kWrite, 0x03));
    EXPECT_EQ(s.Read(shared::Alarm1Mode, 8), before);
    EXPECT_EQ(s.Unit.Counters().Exceptions, 1u);
    EXPECT_EQ(s.Unit.Counters().Writes, 0u);
}

// --- writes
// ----------------------------------------------------------------------------------------

TEST(ControllerWrites, EchoesTheRequestAndKeepsTheValue) {
    for (Family family : kFamilies) {
        for (std::uint8_t function : {link::fn::WriteRegister, link::fn::ControllerWrite}) {
            Station s(family);
            const Pdu request = Request(function, shared::Sv, 1234);
            EXPECT_EQ(s.Ask(request), request) << FamilyName(family);
            EXPECT_EQ(s.Word(shared::Sv), 1234) << FamilyName(family);
        }
    }
}

TEST(ControllerWrites, MultipleWriteStoresEveryRegister) {
    Station s(Family::KV7);
    const Pdu request = {
        link::fn::WriteRegisters, 0x47, 0x06, 0x00, 0x02, 0x04, 0x01, 0xF4, 0x00, 0x64};
    EXPECT_EQ(s.Ask(request), Pdu({link::fn::WriteRegisters, 0x47, 0x06, 0x00, 0x02}));
    EXPECT_EQ(s.Read(shared::Alarm1Upper, 2), std::vector<std::uint16_t>({500, 100}));
}

TEST(ControllerWrites, BroadcastWriteActsAndAnswersNothing) {
    for (Family family : kFamilies) {
        Station s(family);
        EXPECT_EQ(s.Unit.HandleModbus(Request(kWrite, shared::Sv, 777), true), std::nullopt);
        EXPECT_EQ(s.Word(shared::Sv), 777) << FamilyName(family);
        // A refused broadcast is not answered either.
        EXPECT_EQ(s.Unit.HandleModbus(Request(kWrite, shared::Pv, 1), true), std::nullopt);
    }
}

TEST(ControllerWrites, BroadcastReadDoesNotMoveTheImagePort) {
    Station s(Family::KVM);
    EXPECT_EQ(s.Unit.HandleModbus(Request(kRead, shared::ParameterImagePort, 1), true),
              std::nullopt);
    EXPECT_EQ(s.Word(shared::ParameterImagePort) >> 8, 0);
    EXPECT_EQ(s.Word(shared::ParameterImagePort) >> 8, 1);
}

// --- guarded writes ------------------------------------------------------------------------------

struct Guarded {
    Family Unit;
    std::uint16_t Reg;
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
        const std::uint16_t before = s.Word(g.Reg);
        EXPECT_EQ(s.Write(g.Reg, g.Value), Exception(kWrite, 0x04)) << name;
        EXPECT_EQ(s.Word(g.Reg), before) << name;

        ASSERT_TRUE(s.Unlock()) << name;
        s.Read(shared::Pv);  // reads between the unlock and the write leave it open
        EXPECT_EQ(s.Write(g.Reg, g.Value), Request(kWrite, g.Reg, g.Value)) << name;
        EXPECT_EQ(s.Word(g.Reg), g.Value) << name;

        // One write per unlock.
        EXPECT_EQ(s.Write(g.Reg, before), Exception(kWrite, 0x04)) << name;
    }
}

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
        for (int i = 0; i <= 0x80; ++i) got = s.Word(shared::ParameterImagePort);
        EXPECT_EQ(got, word) << FamilyName(family);
    }
    Station kvlStation(Family::KVL);
    EXPECT_EQ(kvlStation.Write(kvl::ParameterImagePort, 0x0001), Exception(kWrite, 0x02));
}

// --- communication write permission
// ---------------------------------------------------------------

TEST(ControllerPermission, WhileOffOnlyTheSwitchOnIsTaken) {
    for (Family family : {Family::KVL, Family::KVM, Family::KV7}) {
        Station s(family);
        const std::uint16_t permission = link::CommWritePermissionRegister(s.Model);
        const std::string name(FamilyName(family));
        ASSERT_EQ(s.Write(permission, 0), Request(kWrite, permission, 0)) << name;
        if (family != Family::KVL) {
            EXPECT_EQ(s.Word(shared::FunctionBits) & shared::FunctionBitCommWrite, 0) << name;
        }

        EXPECT_EQ(s.Write(shared::Sv, 500), Exception(kWrite, 0x04)) << name;
        EXPECT_EQ(s.Write(link::GuardRegister(s.Model), kWords.UnlockWord), Exception(kWrite, 0x04))
            << name;
        EXPECT_NE(s.Word(shared::Sv), 500) << name;  // reads still answer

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
    const auto off = static_cast<std::uint16_t>((bits & ~shared::FunctionBitCommWrite) |
                                                kv7::FunctionBitProgramHold);
    EXPECT_EQ(s.Write(shared::FunctionBits, off), Request(kWrite, shared::FunctionBits, off));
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
    EXPECT_TRUE(s.Unit.BootLoaderPending());
    EXPECT_FALSE(s.Unit.InBootLoader());
    EXPECT_EQ(s.Unit.ListeningFormat(), LineFormat::ProgramDefault());

    s.Unit.AfterReply();
    EXPECT_TRUE(s.Unit.InBootLoader());
    EXPECT_EQ(s.Unit.ListeningFormat(), LineFormat::BootLoader());
    EXPECT_EQ(s.Unit.HandleModbus(Request(kRead, shared::Pv, 1), false), std::nullopt);
    const auto reply = s.Unit.HandleBootFrame(Pdu{0x01, 0x05, 0x00, 0x06});
    ASSERT_TRUE(reply.has_value());
    ASSERT_GE(reply->size(), 5u);
    EXPECT_EQ((*reply)[3], kWords.OptionBytes[0]);
    EXPECT_EQ((*reply)[4], kWords.OptionBytes[1]);
}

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
        const std::vector<std::uint8_t> record = {3, 0x00, 0x10, 0x11, 0x22, 0x33};
        const std::uint16_t sum = 0x11 + 0x22 + 0x33;
        for (const Pdu& frame :
             {BootFrame(0x03, {0x01}), BootFrame(0x07, {}), BootFrame(0x01, record),
              BootFrame(0x06, {static_cast<std::uint8_t>(sum & 0xFF),
                               static_cast<std::uint8_t>(sum >> 8)})}) {
            ASSERT_TRUE(s.Unit.HandleBootFrame(frame).has_value()) << FamilyName(family);
            EXPECT_TRUE(s.Unit.InBootLoader())
                << FamilyName(family);  // not before the reply is out
            s.Unit.AfterReply();
        }
        ASSERT_TRUE(s.Unit.Loader()->Verified());
        EXPECT_EQ(s.Unit.InBootLoader(), family == Family::KVM) << FamilyName(family);
    }
}

TEST(ControllerCommands, KvmIsPutIntoItsBootLoaderAndLeavesOnPowerCycle) {
    Station s(Family::KVM);
    ASSERT_TRUE(s.Unlock());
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
    EXPECT_EQ(s.Write(kvn::LinkConfig, rtu), Request(kWrite, kvn::LinkConfig, rtu));
    s.Unit.AfterReply();
    EXPECT_EQ(s.Unit.Format(), (LineFormat{38400, 8, link::Parity::None, 2, true}));
}

TEST(ControllerLinkConfig, RefusesFormatBytesNoControllerKnows) {
    struct Case {
        const char* Name;
        std::uint16_t Word;
    };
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
        std::uint8_t Bits;
        std::uint16_t Reg;
        std::uint16_t Value;  // 0: the password of the level the register needs
        bool Accepted;
        int LevelAfter;
        std::uint8_t BitsAfter;
    };
    const std::uint16_t wrong = 0x0BAD;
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
        for (int level = 1; level <= 3; ++level)
            s.Unit.SetPassword(level, static_cast<std::uint16_t>(0x1A2B * level));
        ASSERT_TRUE(s.Unit.SetProtection(c.Level, c.Bits));
        const int needs = c.Reg <= kvn::PasswordLevel2 ? c.Reg - kvn::PasswordLevel0 + 1
                                                       : c.Reg - kvn::Password1Enable + 1;
        const std::uint16_t value = c.Value ? c.Value : s.Unit.Password(needs);
        const Pdu expected = c.Accepted ? Request(kWrite, c.Reg, value) : Exception(kWrite, 0x04);
        EXPECT_EQ(s.Write(c.Reg, value), expected) << c.Name;
        EXPECT_EQ(s.Unit.ProtectionLevel(), c.LevelAfter) << c.Name;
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
        EXPECT_EQ(s.Ask(Request(kRead, shared::Pv, 4)), Exception(kRead, 0x02)) << level;
    }
    Station open(Family::KVN);
    ASSERT_TRUE(open.Unit.SetProtection(1, 0b001));
    EXPECT_EQ(open.Read(shared::Alarm1Mode, 8).size(), 8u);
    EXPECT_FALSE(Station(Family::KVM).Unit.SetProtection(1, 0));
}

// --- live process
// --------------------------------------------------------------------------------------

TEST(ControllerProcess, PvApproachesSvOverSimulatedTime) {
    for (Family family : kFamilies) {
        Station s(family);
        const std::string name(FamilyName(family));
        const double sv = link::ToSigned16(s.Word(shared::Sv)) / 10.0;
        double previous = s.Unit.ProcessValue();
        ASSERT_LT(previous, sv - 50) << name;
        for (int second = 0; second < 3600; second += 10) {
            s.Unit.Advance(10'000);
            const double pv = s.Unit.ProcessValue();
            EXPECT_GE(pv, previous - 0.25) << name << " at " << second << " s";
            EXPECT_LE(pv, sv + 0.5) << name << " at " << second << " s";
            previous = pv;
        }
        EXPECT_NEAR(previous, sv, 0.5) << name;
        EXPECT_NEAR(link::ToSigned16(s.Word(shared::Pv)) / 10.0, sv, 0.5) << name;
    }
}

TEST(ControllerProcess, SameSeedSameNoiseOtherSeedOtherNoise) {
    Station a(Family::KVM, 7), b(Family::KVM, 7), c(Family::KVM, 8);
    bool differs = false;
    for (int i = 0; i < 50; ++i) {
        for (Station* s : {&a, &b, &c}) s->Unit.Advance(100);
        EXPECT_EQ(a.Word(shared::Pv), b.Word(shared::Pv)) << i;
        differs = differs || a.Word(shared::Pv) != c.Word(shared::Pv);
    }
    EXPECT_TRUE(differs);
}

TEST(ControllerProcess, OutputFollowsTheDemandAndItsLimits) {
    Station s(Family::KVM);
    s.Unit.Advance(1000);
    EXPECT_EQ(s.Word(shared::Output1Level), 1000);  // far below SV: full heat
    ASSERT_EQ(s.Write(shared::OutputUpperLimit, 60), Request(kWrite, shared::OutputUpperLimit, 60));
    s.Unit.Advance(1000);
    EXPECT_EQ(s.Word(shared::Output1Level), 600);
    ASSERT_EQ(s.Write(shared::RunStop, 0), Request(kWrite, shared::RunStop, 0));
    s.Unit.Advance(1000);
    EXPECT_EQ(s.Word(shared::Output1Level), 0);
}

TEST(ControllerProcess, ManualModeOutputsTheWrittenLevels) {
    struct Case {
        Family Unit;
        std::uint16_t ManualReg;
        std::uint16_t ReadReg;
        std::uint16_t Written;
        std::uint16_t Read;
    };
    const std::vector<Case> cases = {
        {Family::KVM, shared::Output1Level, shared::Output1Level, 250, 250},
        {Family::KVN, shared::Output1Level, shared::Output1Level, 400, 400},
        {Family::KV7, kv7::Output1Level, shared::Output1Level, 330, 330},
        {Family::KVL, kvl::ManualOutput1, kvl::Output1Level, 450, 45},  // whole percent
    };
    for (const auto& c : cases) {
        Station s(c.Unit);
        ASSERT_EQ(s.Write(c.ManualReg, c.Written), Request(kWrite, c.ManualReg, c.Written));
        ASSERT_EQ(s.Write(link::ControlModeRegister(s.Model), 2),
                  Request(kWrite, link::ControlModeRegister(s.Model), 2));
        s.Unit.Advance(200);
        EXPECT_EQ(s.Word(c.ReadReg), c.Read) << FamilyName(c.Unit);
    }
}

TEST(ControllerProcess, PvIsScaledByTheDecimalPoint) {
    struct Case {
        Family Unit;
        int InputUnit;  // 0 °F, 1 °C, 2 linear
        int Dp;
        double Value;
        int Raw;
    };
    const std::vector<Case> cases = {
        {Family::KVM, 2, 2, 12.34, 1234}, {Family::KV7, 2, 3, 1.5, 1500},
        {Family::KV7, 2, 0, 42, 42},      {Family::KVM, 1, 0, 25.3, 253},
        {Family::KVM, 1, 1, 25.3, 253},   {Family::KVL, 1, 0, -5.5, -55},
        {Family::KVN, 1, 1, 99.9, 999},
    };
    for (const auto& c : cases) {
        Station s(c.Unit);
        ASSERT_TRUE(
            s.Unit.Poke(link::InputUnitRegister(s.Model), static_cast<std::uint16_t>(c.InputUnit)));
        if (c.Unit == Family::KVM || c.Unit == Family::KV7) {
            ASSERT_TRUE(s.Unit.Poke(shared::DecimalPoint, static_cast<std::uint16_t>(c.Dp)));
        }
        s.Unit.SetProcessValue(c.Value);
        EXPECT_EQ(link::ToSigned16(s.Word(shared::Pv)), c.Raw)
            << FamilyName(c.Unit) << " " << c.Value;
    }
}

TEST(ControllerProcess, SensorFaultShowsInThePvWordAndStopsTheOutputs) {
    for (Family family : kFamilies) {
        Station s(family);
        s.Unit.SetPvError(3);
        s.Unit.Advance(500);
        const std::uint16_t pv = s.Word(shared::Pv);
        EXPECT_EQ(pv, 0x8003) << FamilyName(family);
        EXPECT_EQ(link::PvErrorKindOf(pv), link::PvErrorKind::SensorNotConnected);
        EXPECT_EQ(s.Unit.Output1Level(), 0) << FamilyName(family);
        if (family == Family::KVL) {
            EXPECT_EQ(s.Word(kvl::PvError), 0x8003);
        }
        s.Unit.SetPvError(std::nullopt);
        EXPECT_FALSE(link::IsPvErrorWord(s.Word(shared::Pv))) << FamilyName(family);
        if (family == Family::KVL) {
            EXPECT_EQ(s.Word(kvl::PvError), 0);
        }
    }
}

// The monitor rearranges a KVL lamp byte into the layout of the other families; done so, the
// KVL must light the same lamps as a KVM in the same state.
std::uint16_t KvlLampsAsShared(std::uint16_t b) {
    const auto bit = [&](int n) { return (b >> n) & 1; };
    std::uint16_t out = b & ~0x1E;
    out |= bit(4) << 1 | bit(5) << 4 | bit(3) << 2 | bit(2) << 3;
    return out;
}

TEST(ControllerLamps, AlarmUnitAndOutputBitsFollowTheProcess) {
    struct Case {
        const char* Name;
        double Pv;
        std::uint16_t Expected;  // shared layout, without output 2 (a KVL has none)
    };
    // Alarm 1 above SV + 10, alarm 2 below SV - 10; °C; output 1 held on.
    constexpr std::uint16_t kAlarm1 = 1 << 4, kAlarm2 = 1 << 1, kCelsius = 1 << 2, kOut1 = 1 << 6;
    const std::vector<Case> cases = {
        {"far below", 50, kAlarm2 | kCelsius | kOut1},
        {"in the band", 101, kCelsius | kOut1},
        {"far above", 150, kAlarm1 | kCelsius | kOut1},
    };
    for (const auto& c : cases) {
        for (Family family : kFamilies) {
            Station s(family);
            const bool isKvl = family == Family::KVL;
            const std::pair<std::uint16_t, std::uint16_t> settings[] = {
                {isKvl ? kvl::Alarm1Mode : shared::Alarm1Mode, 2},
                {isKvl ? kvl::Alarm2Mode : shared::Alarm2Mode, 3},
                {isKvl ? kvl::Alarm1Upper : shared::Alarm1Upper, 100},
                {isKvl ? kvl::Alarm2Lower : shared::Alarm2Lower, 100},
                {shared::Sv, 1000},
            };
            for (const auto& [r, v] : settings) ASSERT_TRUE(s.Unit.Poke(r, v)) << r;
            if (!isKvl) {
                ASSERT_TRUE(s.Unit.Poke(shared::Alarm3Mode, 0));
            }
            s.Unit.SetOutputLevels(500, 0);
            s.Unit.SetProcessValue(c.Pv);
            const std::uint16_t raw = s.Word(link::StatusLampRegister(s.Model));
            const std::uint16_t lamps = isKvl ? KvlLampsAsShared(raw) & ~0x20 : raw;
            EXPECT_EQ(lamps, c.Expected) << c.Name << " " << FamilyName(family);
        }
    }
}

TEST(ControllerLamps, AutoTuningLightsItsLampUntilItEnds) {
    Station s(Family::KV7);
    ASSERT_EQ(s.Write(shared::AutoTuning, 1), Request(kWrite, shared::AutoTuning, 1));
    EXPECT_NE(s.Word(shared::StatusLamps) & 0x80, 0);
    EXPECT_EQ(s.Word(shared::SecondStatus) & 0x80, 0);  // the monitor re-reads while it tunes
    s.Unit.Advance(10 * 60 * 1000);
    EXPECT_EQ(s.Word(shared::AutoTuning), 0);
    EXPECT_EQ(s.Word(shared::StatusLamps) & 0x80, 0);
}

// --- programs
// ------------------------------------------------------------------------------------------

TEST(ControllerPrograms, RunningProgramReportsItsStatusAndCountsDown) {
    struct Case {
        Family Unit;
        std::uint16_t ModeReg;
        std::uint16_t ModeValue;
    };
    const std::vector<Case> cases = {{Family::KVM, shared::ControlMode, 3},
                                     {Family::KVN, shared::ControlMode, 3},
                                     {Family::KV7, kv7::SvMode, 2}};
    for (const auto& c : cases) {
        Station s(c.Unit);
        const std::string name(FamilyName(c.Unit));
        // Program 0, step 0: 30.0 in 10 minutes; step 1: 60.0 in 20 minutes.
        const std::pair<std::uint16_t, std::uint16_t> steps[] = {
            {*link::reg::shared::StepSetPoint(0), 300},
            {*link::reg::shared::StepTime(0), 10},
            {*link::reg::shared::StepSetPoint(1), 600},
            {*link::reg::shared::StepTime(1), 20}};
        const std::pair<std::uint16_t, std::uint16_t> kv7Steps[] = {{*kv7::StepSetPoint(0), 300},
                                                                    {*kv7::StepTime(0), 10},
                                                                    {*kv7::StepSetPoint(1), 600},
                                                                    {*kv7::StepTime(1), 20}};
        for (const auto& [r, v] : c.Unit == Family::KV7 ? std::span(kv7Steps) : std::span(steps))
            ASSERT_EQ(s.Write(r, v), Request(kWrite, r, v)) << name;
        ASSERT_EQ(s.Write(shared::StartProgram, 0), Request(kWrite, shared::StartProgram, 0))
            << name;
        EXPECT_FALSE(s.Unit.ProgramRunning()) << name;

        ASSERT_EQ(s.Write(c.ModeReg, c.ModeValue), Request(kWrite, c.ModeReg, c.ModeValue)) << name;
        EXPECT_TRUE(s.Unit.ProgramRunning()) << name;
        EXPECT_NE(s.Word(shared::ProgramRunning), 0) << name;
        if (c.Unit != Family::KVN) {
            EXPECT_NE(s.Word(shared::FunctionBits) & shared::FunctionBitProgramRunning, 0) << name;
        }

        auto status = s.Read(shared::ProgramStatus.Start, 6);
        ASSERT_EQ(status.size(), 6u);
        EXPECT_EQ(status[shared::ProgramStatusMinutes], 10) << name;
        EXPECT_EQ(status[shared::ProgramStatusStep], 0) << name;
        EXPECT_EQ(status[shared::ProgramStatusPattern], 0) << name;

        s.Unit.Advance(5 * 60 * 1000);
        status = s.Read(shared::ProgramStatus.Start, 6);
        EXPECT_EQ(status[shared::ProgramStatusMinutes], 5) << name;
        EXPECT_EQ(status[shared::ProgramStatusSeconds], 300) << name;

        s.Unit.Advance(6 * 60 * 1000);  // into step 1, a minute in
        status = s.Read(shared::ProgramStatus.Start, 6);
        EXPECT_EQ(status[shared::ProgramStatusStep], 1) << name;
        EXPECT_EQ(status[shared::ProgramStatusMinutes], 19) << name;
        // The SV follows the ramp from 30.0 towards 60.0.
        EXPECT_NEAR(link::ToSigned16(s.Word(shared::Sv)) / 10.0, 31.5, 0.1) << name;

        ASSERT_EQ(s.Write(shared::RunStop, 0), Request(kWrite, shared::RunStop, 0)) << name;
        EXPECT_FALSE(s.Unit.ProgramRunning()) << name;
        EXPECT_EQ(s.Word(shared::ProgramRunning), 0) << name;
    }
}

TEST(ControllerPrograms, PauseHoldsTheClock) {
    Station s(Family::KVM);
    ASSERT_EQ(s.Write(shared::ControlMode, 3), Request(kWrite, shared::ControlMode, 3));
    ASSERT_TRUE(s.Unit.ProgramRunning());
    const auto before = s.Read(shared::ProgramStatus.Start, 6);
    ASSERT_EQ(s.Write(shared::RunStop, 3), Request(kWrite, shared::RunStop, 3));
    s.Unit.Advance(3 * 60 * 1000);
    EXPECT_TRUE(s.Unit.ProgramRunning());
    EXPECT_EQ(s.Read(shared::ProgramStatus.Start, 6), before);
}

// --- direct access
// ------------------------------------------------------------------------------------

TEST(ControllerDirectAccess, PokeSetsStoredWordsButNotComputedOnes) {
    Station s(Family::KV7);
    EXPECT_TRUE(s.Unit.Poke(kv7::HardwareOptions, kv7::HardwareCt2));
    EXPECT_EQ(s.Word(kv7::HardwareOptions), kv7::HardwareCt2);
    EXPECT_TRUE(s.Unit.Poke(kv7::EventInputs, 0x05));
    EXPECT_EQ(s.Read(kv7::CtEventBlock.Start, 8).back(), 0x05);
    EXPECT_FALSE(s.Unit.Poke(shared::StatusLamps, 0xFF));
    EXPECT_FALSE(s.Unit.Poke(0x4800, 1));
    EXPECT_EQ(s.Unit.Peek(0x4800), std::nullopt);
    // No guard, no permission.
    ASSERT_EQ(s.Write(shared::CommWritePermission, 0),
              Request(kWrite, shared::CommWritePermission, 0));
    EXPECT_TRUE(s.Unit.Poke(kv7::RemoteOffset, 44));
    EXPECT_EQ(s.Unit.Peek(kv7::RemoteOffset), 44);
    EXPECT_TRUE(s.Unit.Poke(shared::FirmwareVersion, 0x016F));
    EXPECT_EQ(s.Unit.FirmwareVersion(), 0x016F);
}

}  // namespace
}  // namespace korvex::sim
