// The parameter image of the selected station, as the panel's block decoder last filled it;
// the editing and the parameter file read it. Words are as the controller holds them (signed
// 16-bit unless said).
#pragma once

#include <array>
#include <cstdint>

namespace korvex::params {

inline constexpr int kPidGroups = 7;  // groups 0 to 5 and AUTO

struct ParameterImage {
    int InputType = 0;
    int Unit = 0;
    int DecimalPointSetting = 0;
    int ControlMode = 0;
    int SvMode = 0;
    int PidGroup = 0;
    int ControlPeriod1 = 0;
    int ControlPeriod2 = 0;
    int PvOffset = 0;
    int KeyLockIndex = 0;  // -1 when the word names no choice
    int SystemFaultAlarm = 0;
    std::uint16_t OutputConfig = 0;  // KV7
    std::uint16_t OutputConfigLast = 8;
    std::uint32_t FunctionBits = 0;  // KV7
    std::array<int, 3> AlarmMode{};
    std::array<int, 3> AlarmUpper{};
    std::array<int, 3> AlarmLower{};
    std::array<int, 3> AlarmDelay{};
    std::array<std::uint8_t, 3> AlarmOptions{};
    bool Alarm3Shown = false;
    int RangeUpper = 0;
    int RangeLower = 0;
    int P = 0;
    int I = 0;
    int D = 0;
    int IntegralDefault = 0;
    int PdOffset = 0;
    int PCoefficient = 0;
    int DeadBand = 0;
    int Hysteresis1 = 0;
    int Hysteresis2 = 0;
    int OutputUpperLimit = 0;
    int OutputLowerLimit = 0;
    std::array<int, 6> AdjustLimits{};  // output 1, output 2, retransmission: upper, lower
    int PvGain = 0;
    int PvFilter = 0;
    int PvFilterRange = 0;
    std::uint16_t OutputInverse = 0;
    int SvSlope = 0;
    int RemoteType = 0;
    int RemoteOffset = 0;
    int RemoteGain = 0;
    int RemoteUpper = 0;
    int RemoteLower = 0;
    int TuningMode = 0;
    int StartPattern = 0;
    int StartStep = 0;
    int WaitTemperature = 0;
    int WaitTime = 0;
    int ProgramStartSlope = 0;
    int FuzzyGain = 0;
    int FuzzyDeadBand = 0;
    bool Ct1Range100 = false;
    bool Ct2Range100 = false;
    int Output1Type = 0;  // KV7 copy of the adjustment block's word
    std::array<int, kPidGroups> PidSv{};
};

// Words of one slot that only the parameter block reads (KV7).
struct SlotParameterWords {
    std::uint16_t HardwareOptions = 0;
    std::array<std::uint16_t, 3> EventFunctions{};
    std::array<std::uint16_t, 4> OutputLimits{};  // output 1 upper, lower, output 2 upper, lower
};

}  // namespace korvex::params
