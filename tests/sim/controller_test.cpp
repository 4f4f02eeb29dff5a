// What a simulated controller answers: identification, the blocks the monitor reads,
// exceptions and plain writes.
#include "sim/controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "controller_fixture.h"
#include "sim/boot_loader.h"

namespace korvex::sim {
namespace {

using namespace fixture;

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
        // The monitor unlocks before it reads the adjustment block of steps 25 and 26.
        ASSERT_TRUE(s.Unlock());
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

// --- KV7 image words
// ------------------------------------------------------------------------------

// Image word k of a KV7, register 0x1001 + k.
constexpr std::uint16_t ImageWord(int k) { return static_cast<std::uint16_t>(0x1001 + k); }

TEST(ControllerKv7Image, ImageWordsTakeOnlyWhatTheirLiveRegisterTakes) {
    struct Case {
        const char* Name;
        int Word;
        std::uint16_t Value;
        std::optional<std::uint16_t> Live;  // the register it lands in; none: refused (03)
    };
    const Case cases[] = {
        {"input type beyond the list", 3, 20, std::nullopt},
        {"input type", 3, 5, shared::InputType},
        {"set value above the input range", 0, 14000, std::nullopt},
        {"set value below the input range", 0, 0xF000, std::nullopt},
        {"set value", 0, 777, shared::Sv},
        {"control mode beyond the list", 4, 4, std::nullopt},
        {"a key lock the KV7 does not know", 33, 11, std::nullopt},
        {"key lock: only SV settable", 33, 2, shared::KeyLock},
        {"start step beyond 15", 39, 16, std::nullopt},
        {"decimal point", 57, 2, shared::DecimalPoint},
        {"a reserved word written with anything but 0", 23, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        Station s(Family::KV7);
        const std::uint16_t reg = ImageWord(c.Word);
        if (c.Live) {
            EXPECT_EQ(s.Write(reg, c.Value), Request(kWrite, reg, c.Value)) << c.Name;
            EXPECT_EQ(s.Word(*c.Live), c.Value) << c.Name;
        } else {
            const auto before = s.Read(kv7::ImageBlock.Start, 8);
            EXPECT_EQ(s.Write(reg, c.Value), Exception(kWrite, 0x03)) << c.Name;
            EXPECT_EQ(s.Read(kv7::ImageBlock.Start, 8), before) << c.Name;
        }
    }
    // And they read what the live registers hold; reserved words read 0.
    Station s(Family::KV7);
    ASSERT_EQ(s.Write(shared::RangeUpper, 5000), Request(kWrite, shared::RangeUpper, 5000));
    EXPECT_EQ(s.Word(ImageWord(1)), 5000);
    EXPECT_EQ(s.Word(ImageWord(23)), 0);
    EXPECT_EQ(s.Write(ImageWord(23), 0), Request(kWrite, ImageWord(23), 0));
    // The write permission holds for them as for the registers they mirror.
    ASSERT_EQ(s.Write(shared::CommWritePermission, 0),
              Request(kWrite, shared::CommWritePermission, 0));
    EXPECT_EQ(s.Write(ImageWord(0), 900), Exception(kWrite, 0x04));
}

TEST(ControllerKv7Image, ADownloadOfAnUploadedImageGivesTheStationTheSameSettings) {
    Station from(Family::KV7, 3);
    const std::vector<std::pair<std::uint16_t, std::uint16_t>> settings = {
        {shared::InputType, 16},   {shared::DecimalPoint, 2}, {shared::RangeUpper, 9000},
        {shared::RangeLower, 500}, {shared::Sv, 4200},        {shared::Alarm2Mode, 7},
        {shared::KeyLock, 1},      {kv7::PidGroup, 6},        {shared::IntegralTime, 99},
    };
    for (const auto& [reg, value] : settings)
        ASSERT_EQ(from.Write(reg, value), Request(kWrite, reg, value)) << reg;
    std::vector<std::uint16_t> w;  // the uploaded words W[0..59]
    for (int k = 0; k < 60; ++k) w.push_back(from.Word(ImageWord(k)));

    // The KV7 download's writes of the image words, in its order and with its pass-over rules
    // (SV mode 0 and a PID control mode here, so only the fixed ones apply).
    std::vector<std::pair<std::uint16_t, std::uint16_t>> writes = {
        {0x1004, w[3]}, {0x103A, w[57]}, {0x1002, w[1]}, {0x1003, w[2]}, {0x1001, w[0]}};
    auto passedOver = [](int n) {
        return n == 17 || n == 18 || (n >= 23 && n <= 26) || n == 29 || n == 34 ||
               (n >= 41 && n <= 46) || (n >= 48 && n <= 56);
    };
    for (int n = 5; n <= 57; ++n)
        if (!passedOver(n)) writes.emplace_back(static_cast<std::uint16_t>(0x1000 + n + 1), w[n]);
    writes.emplace_back(0x103C, w[59]);
    if (w[59] != 0) writes.emplace_back(0x103B, w[58]);

    Station to(Family::KV7, 4);
    for (const auto& [reg, value] : writes)
        EXPECT_EQ(to.Write(reg, value), Request(kWrite, reg, value)) << reg;
    for (const auto& [reg, value] : settings) EXPECT_EQ(to.Word(reg), value) << reg;
    for (int k = 0; k < 60; ++k) {
        if (k == 17 || k == 18) continue;  // the output levels follow each station's process
        EXPECT_EQ(to.Word(ImageWord(k)), w[k]) << k;
    }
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
        {"a block that runs off the main block", Family::KV7,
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

}  // namespace
}  // namespace korvex::sim
