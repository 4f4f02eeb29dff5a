// The live side of a simulated controller: process, lamps, programs, direct access.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "controller_fixture.h"
#include "sim/controller.h"

namespace korvex::sim {
namespace {

using namespace fixture;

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
