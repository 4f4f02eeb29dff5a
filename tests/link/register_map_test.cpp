#include "link/register_map.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvex::link {
namespace {

// --- identification -------------------------------------------------------------------------

struct IdentCase {
    const char* Name;
    std::uint8_t Function;
    std::vector<std::uint16_t> Words;
    std::uint8_t Expected;
};

TEST(IdentifyModel, TakesTheLetterFromTheIndexOrRefusesTheReply) {
    const std::vector<IdentCase> cases = {
        {"index 0 is a KVL", 0x67, {2, 0x0000, 0}, 'A'},
        {"index 1 is a KVM", 0x67, {2, 0x0001, 0}, 'B'},
        {"index 2 is a KVN", 0x67, {2, 0x0002, 0x1234}, 'C'},
        {"index 6 is a KV7", 0x67, {2, 0x0006, 0}, 'G'},
        {"the high byte of the second word is not the index", 0x67, {2, 0x7F06, 0}, 'G'},
        {"index 3 names no family", 0x67, {2, 0x0003, 0}, 0xFF},
        {"index 0xFF names no family", 0x67, {2, 0x00FF, 0}, 0xFF},
        {"first word must be 2", 0x67, {1, 0x0001, 0}, 0xFF},
        {"three words are needed", 0x67, {2, 0x0001}, 0xFF},
        {"no words", 0x67, {}, 0xFF},
        {"more words than asked still identify", 0x67, {2, 0x0002, 0, 9}, 'C'},
        {"a KVL answers 0x77", 0x77, {}, 'A'},
        {"a KVL answers 0xE7", 0xE7, {2, 0x0006, 0}, 'A'},
        {"a plain read reply is no identification", 0x03, {2, 0x0001, 0}, 0xFF},
        {"an exception to another read is none either", 0x83, {}, 0xFF},
    };
    for (const auto& c : cases) EXPECT_EQ(IdentifyModel(c.Function, c.Words), c.Expected) << c.Name;
}

TEST(ModelName, NamesEveryFamilyAndParsesItBack) {
    const std::vector<std::pair<std::uint8_t, std::string>> families = {
        {'A', "KVL"}, {'B', "KVM"}, {'C', "KVN"}, {'G', "KV7"}};
    for (const auto& [letter, name] : families) {
        EXPECT_EQ(ModelName(letter), name);
        EXPECT_EQ(ParseModelName(name), letter) << name;
        EXPECT_TRUE(IsKnownModel(letter)) << name;
    }
    for (std::uint8_t other : {std::uint8_t{0xFF}, std::uint8_t{'D'}, std::uint8_t{0}}) {
        EXPECT_EQ(ModelName(other), "?") << int(other);
        EXPECT_FALSE(IsKnownModel(other)) << int(other);
    }
    EXPECT_EQ(ParseModelName("kv7"), std::optional<std::uint8_t>('G'));
    for (const char* bad : {"?", "", "KVX", "KV", "KVLL", "A"})
        EXPECT_EQ(ParseModelName(bad), std::nullopt) << bad;
}

// --- family-dependent addresses -------------------------------------------------------------

struct LayoutCase {
    const char* Name;
    std::uint16_t (*Lookup)(std::uint8_t);
    std::uint16_t Kvl;
    std::uint16_t Others;
};

TEST(LayoutLookups, PickTheKvlAddressOnlyForAKvl) {
    const std::vector<LayoutCase> cases = {
        {"guard", GuardRegister, 0x471B, 0x472A},
        {"firmware version", FirmwareVersionRegister, 0x471B, 0x472A},
        {"factory command", FactoryCommandRegister, 0x4724, 0x474E},
        {"clear adjustments", ClearAdjustCommandRegister, 0x4725, 0x474F},
        {"communication write", CommWritePermissionRegister, 0x471A, 0x4726},
        {"run/stop", RunStopRegister, 0x4719, 0x4723},
        {"status lamps", StatusLampRegister, 0x471C, 0x4728},
        {"second status", SecondStatusRegister, 0x471D, 0x4729},
        {"input unit", InputUnitRegister, 0x4717, 0x4724},
        {"input type", InputTypeRegister, 0x4710, 0x4718},
        {"control mode", ControlModeRegister, 0x4711, 0x4719},
        {"output mode", OutputModeRegister, 0x4718, 0x471A},
        {"auto-tuning", AutoTuningRegister, 0x4729, 0x4727},
        {"key lock", KeyLockRegister, 0x4731, 0x471E},
        {"PV offset", PvOffsetRegister, 0x4714, 0x471D},
        {"PV error", PvErrorRegister, 0x472B, 0x4700},
        {"cold junction", ColdJunctionTemperatureRegister, 0x471F, 0x472E},
        {"input voltage", InputVoltageRegister, 0x4728, 0x472F},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.Lookup(kModelKvl), c.Kvl) << c.Name;
        // A station not identified yet is addressed like the other families.
        for (std::uint8_t model : {kModelKvm, kModelKvn, kModelKv7, kModelUnknown})
            EXPECT_EQ(c.Lookup(model), c.Others) << c.Name << " for " << ModelName(model);
    }
}

TEST(LayoutLookups, OneAddressMeansDifferentThingsOnAKvlAndOnTheOthers) {
    EXPECT_EQ(FactoryCommandRegister(kModelKvl), InputUnitRegister(kModelKvm));
    EXPECT_EQ(RunStopRegister(kModelKvl), ControlModeRegister(kModelKv7));
    EXPECT_EQ(CommWritePermissionRegister(kModelKvl), OutputModeRegister(kModelKvn));
    EXPECT_EQ(InputVoltageRegister(kModelKvl), StatusLampRegister(kModelKv7));
    EXPECT_EQ(AutoTuningRegister(kModelKvl), SecondStatusRegister(kModelKvm));
    // Hence reading the "same" quantity must never use one address for both layouts.
    EXPECT_NE(RunStopRegister(kModelKvl), RunStopRegister(kModelKvm));
    EXPECT_NE(StatusLampRegister(kModelKvl), StatusLampRegister(kModelKvm));
}

TEST(LayoutLookups, RegistersOnlySomeFamiliesHave) {
    struct Case {
        std::uint8_t Model;
        std::optional<std::uint16_t> ParameterPort, StepPort, DecimalPoint;
    };
    const std::vector<Case> cases = {
        {kModelKvl, 0x472F, std::nullopt, std::nullopt},
        {kModelKvm, 0x474C, 0x474D, 0x4725},
        {kModelKvn, 0x474C, 0x474D, 0x4725},
        {kModelKv7, std::nullopt, std::nullopt, 0x4725},
        {kModelUnknown, std::nullopt, std::nullopt, 0x4725},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParameterImagePort(c.Model), c.ParameterPort) << ModelName(c.Model);
        EXPECT_EQ(StepImagePort(c.Model), c.StepPort) << ModelName(c.Model);
        EXPECT_EQ(DecimalPointRegister(c.Model), c.DecimalPoint) << ModelName(c.Model);
    }
}

TEST(LayoutLookups, AdjustmentBlockIsOneReadOnAKvlAndTwoElsewhere) {
    auto blocks = [](std::uint8_t model) {
        std::vector<std::pair<int, int>> out;
        for (const RegisterBlock& b : AdjustBlocks(model)) out.emplace_back(b.Start, b.Count);
        return out;
    };
    const std::vector<std::pair<int, int>> kvl = {{0x4720, 8}};
    const std::vector<std::pair<int, int>> others = {{0x4730, 7}, {0x4737, 2}};
    EXPECT_EQ(blocks(kModelKvl), kvl);
    for (std::uint8_t model : {kModelKvm, kModelKvn, kModelKv7})
        EXPECT_EQ(blocks(model), others) << ModelName(model);
}

// --- ramp/soak and password addresses -----------------------------------------------------

TEST(RampSoakRegisters, KvmKvnDownloadWritesEachRegisterFrom0x4767To0x47FFOnce) {
    std::vector<std::optional<std::uint16_t>> order = {reg::shared::StartProgram};
    for (int p = 0; p < 8; ++p) order.push_back(reg::shared::ProgramLastStep(p));
    for (int p = 0; p < 8; ++p) order.push_back(reg::shared::ProgramCycles(p));
    for (int p = 0; p < 8; ++p) order.push_back(reg::shared::ProgramNext(p));
    for (int k = 0; k < 64; ++k) {
        order.push_back(reg::shared::StepSetPoint(k));
        order.push_back(reg::shared::StepTime(k));
    }
    ASSERT_EQ(order.size(), 153u);
    for (std::size_t a = 0; a < order.size(); ++a)
        EXPECT_EQ(order[a], std::optional<std::uint16_t>(0x4767 + a)) << "write " << a;
}

TEST(RampSoakRegisters, Kv7UploadReadsEachRegisterFrom0x1200To0x142FOnce) {
    std::vector<std::optional<std::uint16_t>> order;
    for (int k = 0; k < 256; ++k) {
        order.push_back(reg::kv7::StepSetPoint(k));
        order.push_back(reg::kv7::StepTime(k));
    }
    for (int p = 0; p < 16; ++p) order.push_back(reg::kv7::ProgramLastStep(p));
    for (int p = 0; p < 16; ++p) order.push_back(reg::kv7::ProgramCycles(p));
    for (int p = 0; p < 16; ++p) order.push_back(reg::kv7::ProgramNext(p));
    ASSERT_EQ(order.size(), std::size_t{reg::kv7::RampSoakBlock.Count});
    for (std::size_t n = 0; n < order.size(); ++n)
        EXPECT_EQ(order[n], std::optional<std::uint16_t>(reg::kv7::RampSoakBlock.Start + n))
            << "read " << n;
}

TEST(RampSoakRegisters, ProgramAndStepAddressTheSameStepAsItsNumber) {
    EXPECT_EQ(reg::shared::StepSetPoint(3, 5), reg::shared::StepSetPoint(3 * 8 + 5));
    EXPECT_EQ(reg::shared::StepTime(7, 7), std::optional<std::uint16_t>(0x47FF));
    EXPECT_EQ(reg::kv7::StepSetPoint(3, 5), reg::kv7::StepSetPoint(3 * 16 + 5));
    EXPECT_EQ(reg::kv7::StepTime(15, 15), std::optional<std::uint16_t>(0x13FF));
}

TEST(RampSoakRegisters, RefuseProgramsAndStepsTheFamilyDoesNotHave) {
    using Fn1 = std::optional<std::uint16_t> (*)(int);
    using Fn2 = std::optional<std::uint16_t> (*)(int, int);
    struct Family {
        const char* Name;
        int Programs, Steps;
        std::vector<Fn1> PerProgram, PerStep;
        std::vector<Fn2> PerProgramStep;
    };
    const std::vector<Family> families = {
        {"KVM/KVN",
         8,
         8,
         {reg::shared::ProgramLastStep, reg::shared::ProgramCycles, reg::shared::ProgramNext},
         {reg::shared::StepSetPoint, reg::shared::StepTime},
         {reg::shared::StepSetPoint, reg::shared::StepTime}},
        {"KV7",
         16,
         16,
         {reg::kv7::ProgramLastStep, reg::kv7::ProgramCycles, reg::kv7::ProgramNext},
         {reg::kv7::StepSetPoint, reg::kv7::StepTime},
         {reg::kv7::StepSetPoint, reg::kv7::StepTime}},
    };
    for (const auto& f : families) {
        for (Fn1 fn : f.PerProgram) {
            EXPECT_TRUE(fn(f.Programs - 1)) << f.Name;
            EXPECT_FALSE(fn(f.Programs)) << f.Name;
            EXPECT_FALSE(fn(-1)) << f.Name;
        }
        for (Fn1 fn : f.PerStep) {
            EXPECT_TRUE(fn(f.Programs * f.Steps - 1)) << f.Name;
            EXPECT_FALSE(fn(f.Programs * f.Steps)) << f.Name;
            EXPECT_FALSE(fn(-1)) << f.Name;
        }
        for (Fn2 fn : f.PerProgramStep) {
            EXPECT_TRUE(fn(f.Programs - 1, f.Steps - 1)) << f.Name;
            EXPECT_FALSE(fn(0, f.Steps)) << f.Name;  // not the next program's step 0
            EXPECT_FALSE(fn(f.Programs, 0)) << f.Name;
            EXPECT_FALSE(fn(0, -1)) << f.Name;
        }
    }
}

TEST(KvnPasswordRegisters, FollowTheProtectionLevels) {
    const std::vector<std::pair<int, std::optional<std::uint16_t>>> entry = {
        {0, 0x106B}, {1, 0x106C}, {2, 0x106D}, {3, std::nullopt}, {-1, std::nullopt}};
    for (const auto& [level, address] : entry)
        EXPECT_EQ(reg::kvn::PasswordEntry(level), address) << level;
    const std::vector<std::pair<int, std::optional<std::uint16_t>>> enable = {
        {0, std::nullopt}, {1, 0x106E}, {2, 0x106F}, {3, 0x1070}, {4, std::nullopt}};
    for (const auto& [level, address] : enable)
        EXPECT_EQ(reg::kvn::PasswordEnable(level), address) << level;
}

// --- image ports and step images ----------------------------------------------------------

TEST(ImagePort, ReplyWordCarriesIndexHighAndValueLow) {
    struct Case {
        std::uint16_t Word;
        int Index, Value;
    };
    const std::vector<Case> cases = {
        {0x1F07, 31, 7}, {0xE703, 231, 3}, {0x00FF, 0, 255}, {0xFF00, 255, 0}};
    for (const auto& c : cases) {
        const ImageByte b = DecodeImagePortWord(c.Word);
        EXPECT_EQ(b.Index, c.Index) << std::hex << c.Word;
        EXPECT_EQ(b.Value, c.Value) << std::hex << c.Word;
        EXPECT_EQ(ImagePortWriteWord(b.Index, b.Value), c.Word);
    }
}

TEST(ImagePort, StoringAReplyWritesOnlyItsIndex) {
    std::array<std::uint8_t, 256> image{};
    image.fill(0xAA);
    const ImageByte stored = StoreImagePortWord(image, (31 << 8) | 7);
    EXPECT_EQ(stored.Index, 31);
    EXPECT_EQ(image[31], 7);
    for (std::size_t i = 0; i < image.size(); ++i) {
        if (i != 31) {
            EXPECT_EQ(image[i], 0xAA) << i;
        }
    }
    StoreImagePortWord(image, 0xFF12);
    EXPECT_EQ(image[255], 0x12);
}

TEST(StepImage, DecodesSignedSetPointsAndMinutesHighByteFirst) {
    const std::vector<std::uint8_t> bytes = {0xFF, 0x9C, 0x00, 0x5A,  // -10.0, 90 min
                                             0x03, 0xE8, 0x03, 0x84,  // 100.0, 900 min
                                             0x80, 0x00, 0xFF, 0xFF,  // most negative, max
                                             0x01, 0x02, 0x03};       // an incomplete step
    const auto steps = DecodeStepImage(bytes);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].SetPoint, -100);
    EXPECT_EQ(steps[0].Minutes, 90);
    EXPECT_EQ(steps[1].SetPoint, 1000);
    EXPECT_EQ(steps[1].Minutes, 900);
    EXPECT_EQ(steps[2].SetPoint, -32768);
    EXPECT_EQ(steps[2].Minutes, 65535);
}

TEST(StepImage, A256ByteImageIs64StepsAndEncodesBackUnchanged) {
    std::vector<std::uint8_t> image(256);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 37);
    const auto steps = DecodeStepImage(image);
    ASSERT_EQ(steps.size(), kStepImageSteps);
    EXPECT_EQ(steps[63].SetPoint, ToSigned16((image[252] << 8) | image[253]));
    EXPECT_EQ(EncodeStepImage(steps), image);
}

// --- menu attribute words -------------------------------------------------------------------

TEST(MenuWords, EncodeTheItemWithTheirCommandBits) {
    EXPECT_EQ(MenuSelectWord(101), std::optional<std::uint16_t>(0x2065));
    EXPECT_EQ(MenuSelectWord(332), std::optional<std::uint16_t>(0x214C));
    EXPECT_EQ(MenuHideWriteWord(0, 201), std::optional<std::uint16_t>(0x00C9));
    EXPECT_EQ(MenuHideWriteWord(1, 332), std::optional<std::uint16_t>(0x114C));
    EXPECT_EQ(MenuLevelWriteWord(2, 126), std::optional<std::uint16_t>(0x207E));
    EXPECT_EQ(MenuLevelWriteWord(15, 0xFFF), std::optional<std::uint16_t>(0xFFFF));
    EXPECT_EQ(MenuAttributeFromReply(0x1202), 2);
    EXPECT_EQ(MenuAttributeFromReply(0xFF01), 1);
}

TEST(MenuWords, RefuseItemsAndAttributesThatDoNotFitTheirBits) {
    for (int item : {-1, 0x1000, 0x2065}) {
        EXPECT_EQ(MenuSelectWord(item), std::nullopt) << item;
        EXPECT_EQ(MenuHideWriteWord(1, item), std::nullopt) << item;
        EXPECT_EQ(MenuLevelWriteWord(1, item), std::nullopt) << item;
    }
    for (int attribute : {-1, 16, 255}) {
        EXPECT_EQ(MenuHideWriteWord(attribute, 101), std::nullopt) << attribute;
        EXPECT_EQ(MenuLevelWriteWord(attribute, 101), std::nullopt) << attribute;
    }
}

// --- PV error word and signed words -------------------------------------------------------

TEST(PvErrorWord, HighByte0x80CarriesAnErrorNotANegativeValue) {
    struct Case {
        std::uint16_t Word;
        PvErrorKind Kind;
    };
    const std::vector<Case> cases = {
        {0x8001, PvErrorKind::Waiting},
        {0x8002, PvErrorKind::Waiting},
        {0x8003, PvErrorKind::SensorNotConnected},
        {0x8004, PvErrorKind::SignalError},
        {0x8006, PvErrorKind::SignalError},
        {0x8005, PvErrorKind::OutOfRange},
        {0x8007, PvErrorKind::MemoryFailure},
        {0x8008, PvErrorKind::Unknown},
        {0x8000, PvErrorKind::Unknown},
        {0x8013, PvErrorKind::SensorNotConnected},  // the code is the low 4 bits
        {0xFF9C, PvErrorKind::None},
        {0x8103, PvErrorKind::None},
        {0x7F03, PvErrorKind::None},
        {0x0003, PvErrorKind::None},
        {0x0000, PvErrorKind::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PvErrorKindOf(c.Word), c.Kind) << std::hex << c.Word;
        EXPECT_EQ(IsPvErrorWord(c.Word), c.Kind != PvErrorKind::None) << std::hex << c.Word;
    }
    EXPECT_EQ(PvErrorCode(0x8003), 3);
}

TEST(ToSigned16, ReadsTwosComplement) {
    const std::vector<std::pair<std::uint16_t, int>> cases = {
        {0x0000, 0}, {0x7FFF, 32767}, {0x8000, -32768}, {0xFFCE, -50}, {0xFFFF, -1}};
    for (const auto& [word, value] : cases) EXPECT_EQ(ToSigned16(word), value) << word;
}

// --- protection word ------------------------------------------------------------------------

TEST(ProtectionWord, DecodesCodeLevelAndPasswords) {
    struct Case {
        std::uint16_t Word;
        int Code, Passwords, Level;
        bool Reduced;
    };
    const std::vector<Case> cases = {
        {0x0045, 8, 5, 0, false},  // no protection, passwords 1 and 3 enabled
        {0x0020, 4, 0, 1, false},  // level 1
        {0x0017, 2, 7, 2, true},   // level 2: the reduced register set
        {0x0008, 1, 0, 3, true},   // level 3
        {0x0000, 0, 0, 0, true},   // no code at all is treated as protected
        {0xFFC1, 8, 1, 0, false},  // bits above 6 carry neither
    };
    for (const auto& c : cases) {
        const ProtectionState s = DecodeProtectionWord(c.Word);
        EXPECT_EQ(s.Code, c.Code) << std::hex << c.Word;
        EXPECT_EQ(s.PasswordBits, c.Passwords) << std::hex << c.Word;
        EXPECT_EQ(ProtectionLevelOfCode(s.Code), c.Level) << std::hex << c.Word;
        EXPECT_EQ(ReducedRegisterSet(s.Code), c.Reduced) << std::hex << c.Word;
    }
}

TEST(ProtectionWord, LevelsAndCodesCorrespond) {
    for (int level = 0; level <= 3; ++level) {
        const auto code = ProtectionCodeOfLevel(level);
        ASSERT_TRUE(code) << level;
        EXPECT_EQ(ProtectionLevelOfCode(*code), level);
        EXPECT_EQ(ReducedRegisterSet(*code), level >= 2) << level;
    }
    EXPECT_EQ(ProtectionCodeOfLevel(4), std::nullopt);
    EXPECT_EQ(ProtectionCodeOfLevel(-1), std::nullopt);
}

TEST(ProtectionWord, PasswordBitNEnablesLevelNPlus1) {
    const ProtectionState s = DecodeProtectionWord(0x0045);
    const std::vector<std::pair<int, bool>> cases = {
        {0, false}, {1, true}, {2, false}, {3, true}, {4, false}};
    for (const auto& [level, enabled] : cases)
        EXPECT_EQ(PasswordEnabled(s, level), enabled) << level;
}

}  // namespace
}  // namespace korvex::link
