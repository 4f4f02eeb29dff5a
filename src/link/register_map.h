// The controllers' registers: addresses, the model letter that decides how a station's main
// block is laid out, identification, and the encodings that several windows decode the same
// way (image ports, menu attribute words, the PV error word, the protection word).
//
// A KVL lays out its main block 0x4700..0x4738 on its own; KVM, KVN and KV7 share another
// layout there, with a few rows that mean something else per family. Every read and write is
// therefore interpreted with the station's model letter: the lookups below pick the address of
// a quantity for a model, and reg::kvl / reg::shared / reg::kvm / reg::kvn / reg::kv7 name the
// rows as each family means them (one address may carry several names).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace korvex::link {

// --- families -----------------------------------------------------------------------------

inline constexpr std::uint8_t kModelKvl = 'A';
inline constexpr std::uint8_t kModelKvm = 'B';
inline constexpr std::uint8_t kModelKvn = 'C';
inline constexpr std::uint8_t kModelKv7 = 'G';
inline constexpr std::uint8_t kModelUnknown = 0xFF;

// The index a controller reports in its identification reply; the letter is 'A' + index.
inline constexpr std::uint8_t kIdentIndexKvl = 0;
inline constexpr std::uint8_t kIdentIndexKvm = 1;
inline constexpr std::uint8_t kIdentIndexKvn = 2;
inline constexpr std::uint8_t kIdentIndexKv7 = 6;

constexpr bool IsKnownModel(std::uint8_t model) {
    return model == kModelKvl || model == kModelKvm || model == kModelKvn || model == kModelKv7;
}

// "KVL", "KVM", "KVN", "KV7"; "?" for a station not (or not yet) identified.
std::string_view ModelName(std::uint8_t model);
// The family of a name as ModelName writes it, in any letter case; nullopt for anything else.
std::optional<std::uint8_t> ParseModelName(std::string_view name);

// The model letter of an identification index; kModelUnknown for an index no family reports.
std::uint8_t ModelFromIdentIndex(std::uint8_t index);

// The model letter from the reply to the identification request (reg::IdentFunction at
// reg::IdentAddress, reg::IdentCount words): `functionByte` is the reply's function byte and
// `words` its data words. A KVL may answer with its own reply function instead of the words.
std::uint8_t IdentifyModel(std::uint8_t functionByte, std::span<const std::uint16_t> words);

// --- register words -------------------------------------------------------------------------

// Register words are two's complement unless the register says otherwise.
constexpr int ToSigned16(std::uint16_t word) {
    return word >= 0x8000 ? static_cast<int>(word) - 0x10000 : static_cast<int>(word);
}

struct RegisterBlock {
    std::uint16_t Start = 0;
    std::uint16_t Count = 0;
};

namespace reg {

// Identification: the controllers' own read (0x67) of three words at 0x0012.
inline constexpr std::uint8_t IdentFunction = 0x67;
inline constexpr std::uint16_t IdentAddress = 0x0012;
inline constexpr std::uint16_t IdentCount = 3;
inline constexpr std::uint16_t IdentMarker = 2;  // first word of a genuine identification reply
// A KVL does not know the 0x67 read and answers with one of these function bytes; either one
// identifies it. 0xE7 is the exception form of 0x67.
inline constexpr std::uint8_t KvlIdentReply = 0x77;
inline constexpr std::uint8_t KvlIdentException = 0xE7;

// An image port hands out a 256-byte table, one byte per read.
inline constexpr std::size_t ImagePortBytes = 256;

// --- KVL main block, 0x4700..0x4738 ---------------------------------------------------------
namespace kvl {
inline constexpr std::uint16_t Pv = 0x4700;  // DP; the KVL reports errors in PvError instead
inline constexpr std::uint16_t Sv = 0x4701;  // DP, written in tenths
inline constexpr std::uint16_t Alarm1Upper = 0x4702;
inline constexpr std::uint16_t Alarm1Lower = 0x4703;
inline constexpr std::uint16_t Alarm2Upper = 0x4704;
inline constexpr std::uint16_t Alarm2Lower = 0x4705;
inline constexpr std::uint16_t RangeUpper = 0x4706;
inline constexpr std::uint16_t RangeLower = 0x4707;
inline constexpr std::uint16_t ProportionalBand = 0x4708;  // tenths
inline constexpr std::uint16_t IntegralTime = 0x4709;      // whole seconds
inline constexpr std::uint16_t DerivativeTime = 0x470A;
inline constexpr std::uint16_t Hysteresis1 = 0x470B;
inline constexpr std::uint16_t OutputUpperLimit = 0x470C;
inline constexpr std::uint16_t OutputLowerLimit = 0x470D;
inline constexpr std::uint16_t IntegralDefault = 0x470E;  // whole percent
// Bit 2: the initial output mode. The parameter download writes this word.
inline constexpr std::uint16_t OptionWord = 0x470F;
inline constexpr std::uint16_t OptionBitOutputMode = 0x0004;
inline constexpr std::uint16_t InputType = 0x4710;  // 0..18; also fixes the decimal point
inline constexpr std::uint16_t ControlMode = 0x4711;
inline constexpr std::uint16_t ControlPeriod1 = 0x4712;  // whole seconds
inline constexpr std::uint16_t PdOffset = 0x4713;
inline constexpr std::uint16_t PvOffset = 0x4714;  // guarded
inline constexpr std::uint16_t Alarm1Mode = 0x4715;
inline constexpr std::uint16_t Alarm2Mode = 0x4716;
inline constexpr std::uint16_t InputUnit = 0x4717;   // 0 °F, 1 °C, 2 linear
inline constexpr std::uint16_t OutputMode = 0x4718;  // bit 0 set: output 1 cools
inline constexpr std::uint16_t RunStop = 0x4719;
inline constexpr std::uint16_t CommWritePermission = 0x471A;
// One address, two roles: reading gives the firmware version, writing the unlock word opens
// the next guarded write.
inline constexpr std::uint16_t FirmwareVersion = 0x471B;
inline constexpr std::uint16_t Guard = 0x471B;
inline constexpr std::uint16_t StatusLamps = 0x471C;   // low byte, KVL bit order
inline constexpr std::uint16_t SecondStatus = 0x471D;  // bit 0 clear: re-read parameters
inline constexpr std::uint16_t Output1Level = 0x471E;  // whole percent
inline constexpr std::uint16_t ColdJunctionTemperature = 0x471F;
// Adjustment block: its settings are guarded writes; the two command registers in it act on
// the command words instead of storing a value.
inline constexpr std::uint16_t Output1Type = 0x4720;
inline constexpr std::uint16_t RtdOffset = 0x4721;
inline constexpr std::uint16_t RtdGain = 0x4722;
inline constexpr std::uint16_t ColdJunctionOffset = 0x4723;
inline constexpr std::uint16_t FactoryCommand = 0x4724;
inline constexpr std::uint16_t ClearAdjustCommand = 0x4725;
inline constexpr std::uint16_t TcGain = 0x4726;
inline constexpr std::uint16_t TcOffset = 0x4727;
inline constexpr std::uint16_t InputVoltage = 0x4728;
// Read: a change tells the monitor to re-read the parameters. Write: auto-tuning on or off.
inline constexpr std::uint16_t ChangeWord = 0x4729;
inline constexpr std::uint16_t AutoTuning = 0x4729;
inline constexpr std::uint16_t ManualOutput1 = 0x472A;       // write only, percent x10
inline constexpr std::uint16_t PvError = 0x472B;             // 0x80xx while the PV is in error
inline constexpr std::uint16_t ParameterImagePort = 0x472F;  // read only
inline constexpr std::uint16_t KeyLock = 0x4731;
inline constexpr std::uint16_t UnusedStatus = 0x4733;  // polled, value ignored

inline constexpr RegisterBlock AdjustBlock{0x4720, 8};
}  // namespace kvl

// --- main block shared by KVM, KVN and KV7, 0x4700..0x4738, and the upper block ------------
// Where a row means something else on one family, that family's namespace below names it too.
namespace shared {
inline constexpr std::uint16_t Pv = 0x4700;  // DP; error word when the high byte is 0x80
// DP, written in tenths, except on a KV7 with a linear input (written with its own digits).
// Also the register the discovery scan probes.
inline constexpr std::uint16_t Sv = 0x4701;
inline constexpr std::uint16_t Output1Level = 0x4702;  // percent x10; KVM/KVN manual output 1
inline constexpr std::uint16_t Output2Level = 0x4703;
inline constexpr std::uint16_t RangeUpper = 0x4704;
inline constexpr std::uint16_t RangeLower = 0x4705;
inline constexpr std::uint16_t Alarm1Upper = 0x4706;
inline constexpr std::uint16_t Alarm1Lower = 0x4707;
inline constexpr std::uint16_t Alarm2Upper = 0x4708;
inline constexpr std::uint16_t Alarm2Lower = 0x4709;
inline constexpr std::uint16_t Alarm3Upper = 0x470A;
inline constexpr std::uint16_t Alarm3Lower = 0x470B;
inline constexpr std::uint16_t ProportionalBand = 0x470C;  // tenths
// 0 selects the integral default entry, anything else the PD offset entry.
inline constexpr std::uint16_t IntegralTime = 0x470D;
inline constexpr std::uint16_t DerivativeTime = 0x470E;
inline constexpr std::uint16_t IntegralDefault = 0x470F;  // tenths
inline constexpr std::uint16_t PdOffset = 0x4710;         // tenths
inline constexpr std::uint16_t PCoefficient = 0x4711;     // hundredths
inline constexpr std::uint16_t DeadBand = 0x4712;         // tenths
inline constexpr std::uint16_t Hysteresis1 = 0x4713;
inline constexpr std::uint16_t Hysteresis2 = 0x4714;
inline constexpr std::uint16_t OutputUpperLimit = 0x4715;  // KVM, KVN (KV7: kv7::Output1Level)
inline constexpr std::uint16_t OutputLowerLimit = 0x4716;  // KVM, KVN (KV7: kv7::Output2Level)
// Bit word, written whole with one bit changed. On KVM and KV7 bit 0 is the communication
// write permission as the controller reports it (it is switched through CommWritePermission).
inline constexpr std::uint16_t FunctionBits = 0x4717;
inline constexpr std::uint16_t FunctionBitCommWrite = 0x0001;
inline constexpr std::uint16_t FunctionBitProgramRunning = 0x0020;
inline constexpr std::uint16_t InputType = 0x4718;
inline constexpr std::uint16_t ControlMode = 0x4719;     // KV7: 3 is fuzzy
inline constexpr std::uint16_t OutputMode = 0x471A;      // KVM, KV7 (KVN: kvn::Output1Function)
inline constexpr std::uint16_t ControlPeriod1 = 0x471B;  // KV7 tenths of a second, else seconds
inline constexpr std::uint16_t ControlPeriod2 = 0x471C;
inline constexpr std::uint16_t PvOffset = 0x471D;  // guarded
inline constexpr std::uint16_t KeyLock = 0x471E;
inline constexpr std::uint16_t Alarm1Mode = 0x4720;
inline constexpr std::uint16_t Alarm2Mode = 0x4721;
inline constexpr std::uint16_t Alarm3Mode = 0x4722;  // KVM, KV7 (KVN: kvn::AutoSync)
inline constexpr std::uint16_t RunStop = 0x4723;
inline constexpr std::uint16_t InputUnit = 0x4724;     // 0 °F, 1 °C, 2 linear
inline constexpr std::uint16_t DecimalPoint = 0x4725;  // a KVN's is never written
inline constexpr std::uint16_t CommWritePermission = 0x4726;
inline constexpr std::uint16_t AutoTuning = 0x4727;
inline constexpr std::uint16_t StatusLamps = 0x4728;   // low byte
inline constexpr std::uint16_t SecondStatus = 0x4729;  // KVM bit 0, KV7 bit 7 clear: re-read
// Reading gives the firmware version; writing the unlock word opens the next guarded write
// (and, on a KVN, is the first step of a firmware update).
inline constexpr std::uint16_t FirmwareVersion = 0x472A;
inline constexpr std::uint16_t Guard = 0x472A;
inline constexpr std::uint16_t ProgramRunning = 0x472B;  // nonzero while a program runs
inline constexpr std::uint16_t ProgramDisplayValue = 0x472C;
inline constexpr std::uint16_t ColdJunctionTemperature = 0x472E;  // tenths
inline constexpr std::uint16_t InputVoltage = 0x472F;
// Adjustment block (all guarded).
inline constexpr std::uint16_t Output1Type = 0x4730;
inline constexpr std::uint16_t Output2Type = 0x4731;
inline constexpr std::uint16_t RtdOffset = 0x4732;
inline constexpr std::uint16_t RtdGain = 0x4733;
inline constexpr std::uint16_t TcOffset = 0x4734;
inline constexpr std::uint16_t TcGain = 0x4735;
inline constexpr std::uint16_t ColdJunctionOffset = 0x4736;
inline constexpr std::uint16_t AnalogOffset = 0x4737;
inline constexpr std::uint16_t AnalogGain = 0x4738;

inline constexpr RegisterBlock AdjustBlock{0x4730, 7};
inline constexpr RegisterBlock AdjustBlock2{0x4737, 2};

// Upper block.
inline constexpr std::uint16_t ParameterImagePort = 0x474C;  // KVM, KVN; written after the guard
inline constexpr std::uint16_t StepImagePort = 0x474D;       // KVM, KVN; read only
inline constexpr std::uint16_t FactoryCommand = 0x474E;
inline constexpr std::uint16_t ClearAdjustCommand = 0x474F;
inline constexpr std::uint16_t ProtectionWord = 0x4751;  // KVN; a KVM is read here too

// Program status, read while a program runs; its word 0 is also written to change what the
// station's display shows.
inline constexpr RegisterBlock ProgramStatus{0x4762, 6};
inline constexpr std::size_t ProgramStatusSelector = 0;
inline constexpr std::size_t ProgramStatusSeconds = 1;
inline constexpr std::size_t ProgramStatusMinutes = 2;  // hours = minutes / 60
inline constexpr std::size_t ProgramStatusStep = 3;
inline constexpr std::size_t ProgramStatusPattern = 4;
inline constexpr std::size_t ProgramStatusStartProgram = 5;  // the word of StartProgram
inline constexpr std::uint16_t SelectorPatternStep = 0;
inline constexpr std::uint16_t SelectorSetValue = 1;
inline constexpr std::uint16_t SelectorRemainingTime = 2;
// 0..15 on a KV7, 0..7 on KVM and KVN.
inline constexpr std::uint16_t StartProgram = 0x4767;

// KVM and KVN ramp/soak: 8 programs of 8 steps, step k = program x 8 + step. Write only.
// nullopt for a program or step outside those ranges.
inline constexpr int ProgramCount = 8;
inline constexpr int StepsPerProgram = 8;
inline constexpr int EndOfPrograms = 8;  // the "next program" value that ends the run
std::optional<std::uint16_t> ProgramLastStep(int program);  // 0x4768 + p, value 0..7
std::optional<std::uint16_t> ProgramCycles(int program);    // 0x4770 + p
std::optional<std::uint16_t> ProgramNext(int program);      // 0x4778 + p, 0..7 or 8 = end
std::optional<std::uint16_t> StepSetPoint(int k);           // 0x4780 + 2k, signed tenths
std::optional<std::uint16_t> StepTime(int k);               // 0x4781 + 2k, minutes
std::optional<std::uint16_t> StepSetPoint(int program, int step);
std::optional<std::uint16_t> StepTime(int program, int step);
}  // namespace shared

// --- KVM only -------------------------------------------------------------------------------
namespace kvm {
inline constexpr std::uint16_t SystemFaultAlarm = 0x471F;  // 0 none, 1..3 alarm 1..3
// Extended parameters, written only by the parameter download.
inline constexpr RegisterBlock ExtendedBlock{0x1017, 8};
}  // namespace kvm

// --- KVN only -------------------------------------------------------------------------------
namespace kvn {
// The link re-configuration writes the new station address (high byte) and the controller
// format byte (low byte) here.
inline constexpr std::uint16_t LinkConfig = 0x470B;
inline constexpr std::uint16_t Output1Function = 0x471A;  // 0 heat, 1 cool, 2 alarm, 3 prop.
inline constexpr std::uint16_t Output2Function = 0x471F;  // 0 heat, 1 cool, 2 alarm
inline constexpr std::uint16_t AutoSync = 0x4722;         // 1 on, 0 off
// The boot-loader entry word written here starts the boot loader.
inline constexpr std::uint16_t BootLoaderEntry = 0x474F;

// Password registers, written with the password's four hex digits as one word.
inline constexpr std::uint16_t PasswordLevel0 = 0x106B;  // also "enter level 3" (any value)
inline constexpr std::uint16_t PasswordLevel1 = 0x106C;
inline constexpr std::uint16_t PasswordLevel2 = 0x106D;
inline constexpr std::uint16_t Password1Enable = 0x106E;
inline constexpr std::uint16_t Password2Enable = 0x106F;
inline constexpr std::uint16_t Password3Enable = 0x1070;
// Entering protection level 0..2; nullopt for any other level.
std::optional<std::uint16_t> PasswordEntry(int level);
// Enabling or disabling the password of level 1..3; nullopt for any other level.
std::optional<std::uint16_t> PasswordEnable(int level);
}  // namespace kvn

// --- KV7 only -------------------------------------------------------------------------------
namespace kv7 {
// Main-block rows a KV7 uses differently.
inline constexpr std::uint16_t Output1Level = 0x4715;  // percent x10
inline constexpr std::uint16_t Output2Level = 0x4716;
// More bits of shared::FunctionBits.
inline constexpr std::uint16_t FunctionBitRetransmissionInverse = 0x0100;
inline constexpr std::uint16_t FunctionBitProgramTimeSeconds = 0x0200;
inline constexpr std::uint16_t FunctionBitRemoteInverse = 0x0400;
inline constexpr std::uint16_t FunctionBitFixedColdJunction = 0x0800;
inline constexpr std::uint16_t FunctionBitProgramHold = 0x1000;
// Which parameters the station's output hardware offers.
inline constexpr std::uint16_t OutputConfig = 0x471F;
inline constexpr std::uint16_t OutputConfigHideOutput1Limits = 0x0001;
inline constexpr std::uint16_t OutputConfigHideOutput2Limits = 0x0002;  // with bit 10
inline constexpr std::uint16_t OutputConfigOutput1Gauge = 0x0004;
inline constexpr std::uint16_t OutputConfigHeatCoolOnly = 0x0008;
inline constexpr std::uint16_t OutputConfigDeadBand = 0x0010;
inline constexpr std::uint16_t OutputConfigPeriod1 = 0x0100;
inline constexpr std::uint16_t OutputConfigPeriod2 = 0x0200;
inline constexpr std::uint16_t OutputConfigAlarm3 = 0x0400;  // also hides output 2 limits
// Alarm 3 exists only from this firmware version on, whatever OutputConfig says.
inline constexpr std::uint16_t Alarm3FirmwareVersion = 0x0170;

// Upper block.
inline constexpr std::uint16_t PidGroup = 0x4756;   // 0..5, 6 automatic
inline constexpr std::uint16_t PidSv = 0x475F;      // DP
inline constexpr std::uint16_t StartStep = 0x4760;  // 0..15

// Parameter image: 60 words from 0x1001 and 48 from 0x1100, moved word for word.
inline constexpr RegisterBlock ImageBlock{0x1001, 60};
inline constexpr RegisterBlock ImageBlock2{0x1100, 48};
inline constexpr std::size_t ImageWordCount = 108;

// 0x1100 block.
inline constexpr std::uint16_t PvGain = 0x1100;         // thousandths
inline constexpr std::uint16_t PvFilterRange = 0x1101;  // hundredths
inline constexpr std::uint16_t PvFilterFactor = 0x1102;
// Bit 0 output 1, bit 1 output 2; the download keeps these two bits only.
inline constexpr std::uint16_t OutputInverse = 0x1103;
inline constexpr std::uint16_t SvSlope = 0x1104;          // DP shown, written in tenths
inline constexpr std::uint16_t RemoteInputType = 0x1105;  // 0..1 mA ranges, 2..4 volts
inline constexpr std::uint16_t TuningMode = 0x1106;       // 0 auto-tuning, 1 self-tuning
inline constexpr std::uint16_t Alarm1Options = 0x1108;
inline constexpr std::uint16_t Alarm2Options = 0x1109;
inline constexpr std::uint16_t Alarm3Options = 0x110A;
inline constexpr std::uint16_t AlarmOptionStandby = 0x0001;
inline constexpr std::uint16_t AlarmOptionInverse = 0x0002;
inline constexpr std::uint16_t AlarmOptionHold = 0x0004;
inline constexpr std::uint16_t AlarmOptionPeak = 0x0008;
inline constexpr std::uint16_t Alarm1Delay = 0x110B;
inline constexpr std::uint16_t Alarm2Delay = 0x110C;
inline constexpr std::uint16_t Alarm3Delay = 0x110D;
inline constexpr std::uint16_t Control1OutputUpper = 0x110E;  // tenths
inline constexpr std::uint16_t Control1OutputLower = 0x110F;
inline constexpr std::uint16_t Control2OutputUpper = 0x1110;
inline constexpr std::uint16_t Control2OutputLower = 0x1111;
inline constexpr std::uint16_t ProgramWaitTemperature = 0x1112;  // DP shown, written whole
inline constexpr std::uint16_t ProgramWaitTime = 0x1113;
inline constexpr std::uint16_t ProgramStartSlope = 0x1114;  // DP shown, written in tenths
inline constexpr std::uint16_t Output1UpperAdjust = 0x1116;
inline constexpr std::uint16_t Output1LowerAdjust = 0x1117;
inline constexpr std::uint16_t Output2UpperAdjust = 0x1118;
inline constexpr std::uint16_t Output2LowerAdjust = 0x1119;
inline constexpr std::uint16_t RetransmissionUpperAdjust = 0x111A;
inline constexpr std::uint16_t RetransmissionLowerAdjust = 0x111B;
inline constexpr std::uint16_t Event1Function = 0x111C;  // 0 none .. 4 program pause
inline constexpr std::uint16_t Event2Function = 0x111D;
inline constexpr std::uint16_t Event3Function = 0x111E;
inline constexpr std::uint16_t SvMode = 0x1120;         // 0 fixed, 1 slope, 2 program, 3 remote
inline constexpr std::uint16_t RemoteOffset = 0x1121;   // guarded
inline constexpr std::uint16_t RemoteGain = 0x1122;     // guarded
inline constexpr std::uint16_t SlopeTimeUnit = 0x1124;  // write only: 0 minute, 1 second
inline constexpr std::uint16_t FuzzyGain = 0x1127;
inline constexpr std::uint16_t FuzzyDeadBand = 0x1128;       // DP shown, written whole
inline constexpr std::uint16_t ProgramDownloadEnd = 0x1129;  // written with 1, last of all
inline constexpr std::uint16_t MenuSelectHide = 0x112A;
inline constexpr std::uint16_t MenuLevel = 0x112B;
inline constexpr std::uint16_t Ct1Range = 0x112C;  // 0 30 A, anything else 100 A
inline constexpr std::uint16_t Ct2Range = 0x112D;
inline constexpr std::uint16_t RemoteUpper = 0x112E;  // DP
inline constexpr std::uint16_t RemoteLower = 0x112F;
inline constexpr std::uint16_t HardwareOptions = 0x1180;
inline constexpr std::uint16_t HardwareCt1 = 0x0001;
inline constexpr std::uint16_t HardwareRemoteInput = 0x0002;
inline constexpr std::uint16_t HardwareEvent1 = 0x0004;
inline constexpr std::uint16_t HardwareCt2 = 0x0008;  // only with an output mode below 4
inline constexpr std::uint16_t HardwareRetransmission = 0x0010;
inline constexpr std::uint16_t HardwareEvent2 = 0x0020;
inline constexpr std::uint16_t HardwareEvent3 = 0x0100;
inline constexpr RegisterBlock CtEventBlock{0x1182, 8};
inline constexpr std::uint16_t Ct1Current = 0x1182;  // tenths of an ampere
inline constexpr std::uint16_t Ct2Current = 0x1183;
inline constexpr std::uint16_t EventInputs = 0x1189;       // low byte bits 0..2
inline constexpr std::uint16_t RemoteInputValue = 0x118B;  // thousandths of mA or V
// Peak high and low of alarms 1..3 (tenths), then the cold-junction voltage.
inline constexpr RegisterBlock PeakBlock{0x11B0, 7};
inline constexpr std::uint16_t Alarm1PeakHigh = 0x11B0;
inline constexpr std::uint16_t Alarm1PeakLow = 0x11B1;
inline constexpr std::uint16_t Alarm2PeakHigh = 0x11B2;
inline constexpr std::uint16_t Alarm2PeakLow = 0x11B3;
inline constexpr std::uint16_t Alarm3PeakHigh = 0x11B4;
inline constexpr std::uint16_t Alarm3PeakLow = 0x11B5;
inline constexpr std::uint16_t ColdJunctionVoltage = 0x11B6;

// Ramp/soak, 0x1200..0x142F: 16 programs of 16 steps, step k = program x 16 + step (0..255).
// nullopt for a program, step or k outside those ranges.
inline constexpr int ProgramCount = 16;
inline constexpr int StepsPerProgram = 16;
inline constexpr int EndOfPrograms = 16;         // next-program value: end
inline constexpr int EndOfProgramsAndStop = 17;  // next-program value: end and stop
inline constexpr RegisterBlock RampSoakBlock{0x1200, 0x230};
std::optional<std::uint16_t> StepSetPoint(int k);  // 0x1200 + 2k, signed tenths
std::optional<std::uint16_t> StepTime(int k);      // 0x1201 + 2k, minutes
std::optional<std::uint16_t> StepSetPoint(int program, int step);
std::optional<std::uint16_t> StepTime(int program, int step);
std::optional<std::uint16_t> ProgramLastStep(int program);  // 0x1400 + p, low byte 0..15
std::optional<std::uint16_t> ProgramCycles(int program);    // 0x1410 + p
std::optional<std::uint16_t> ProgramNext(int program);      // 0x1420 + p
}  // namespace kv7

}  // namespace reg

// --- addresses that move between the two layouts -------------------------------------------
// A station that is not identified is addressed with the shared layout, as the monitor does
// for its guarded write to "the other models"; only 'A' selects the KVL layout.

constexpr bool UsesKvlLayout(std::uint8_t model) { return model == kModelKvl; }

constexpr std::uint16_t ByLayout(std::uint8_t model, std::uint16_t kvl, std::uint16_t shared) {
    return UsesKvlLayout(model) ? kvl : shared;
}

constexpr std::uint16_t GuardRegister(std::uint8_t model) {
    return ByLayout(model, reg::kvl::Guard, reg::shared::Guard);
}
constexpr std::uint16_t FirmwareVersionRegister(std::uint8_t model) {
    return ByLayout(model, reg::kvl::FirmwareVersion, reg::shared::FirmwareVersion);
}
constexpr std::uint16_t FactoryCommandRegister(std::uint8_t model) {
    return ByLayout(model, reg::kvl::FactoryCommand, reg::shared::FactoryCommand);
}
constexpr std::uint16_t ClearAdjustCommandRegister(std::uint8_t model) {
    return ByLayout(model, reg::kvl::ClearAdjustCommand, reg::shared::ClearAdjustCommand);
}
// The register the permission is switched through. KVM and KV7 also report it as bit 0 of
// reg::shared::FunctionBits.
constexpr std::uint16_t CommWritePermissionRegister(std::uint8_t model) {
    return ByLayout(model, reg::kvl::CommWritePermission, reg::shared::CommWritePermission);
}
constexpr std::uint16_t RunStopRegister(std::uint8_t model) {
    return ByLayout(model, reg::kvl::RunStop, reg::shared::RunStop);
}
constexpr std::uint16_t StatusLampRegister(std::uint8_t model) {
    return ByLayout(model, reg::kvl::StatusLamps, reg::shared::StatusLamps);
}
constexpr std::uint16_t SecondStatusRegister(std::uint8_t model) {
    return ByLayout(model, reg::kvl::SecondStatus, reg::shared::SecondStatus);
}
constexpr std::uint16_t InputUnitRegister(std::uint8_t model) {
    return ByLayout(model, reg::kvl::InputUnit, reg::shared::InputUnit);
}
constexpr std::uint16_t InputTypeRegister(std::uint8_t model) {
    return ByLayout(model, reg::kvl::InputType, reg::shared::InputType);
}
constexpr std::uint16_t ControlModeRegister(std::uint8_t model) {
    return ByLayout(model, reg::kvl::ControlMode, reg::shared::ControlMode);
}
// KVM/KV7 output mode; on a KVN the same address is its output 1 function.
constexpr std::uint16_t OutputModeRegister(std::uint8_t model) {
    return ByLayout(model, reg::kvl::OutputMode, reg::shared::OutputMode);
}
// Written to start or stop auto-tuning.
constexpr std::uint16_t AutoTuningRegister(std::uint8_t model) {
    return ByLayout(model, reg::kvl::AutoTuning, reg::shared::AutoTuning);
}
constexpr std::uint16_t KeyLockRegister(std::uint8_t model) {
    return ByLayout(model, reg::kvl::KeyLock, reg::shared::KeyLock);
}
constexpr std::uint16_t PvOffsetRegister(std::uint8_t model) {
    return ByLayout(model, reg::kvl::PvOffset, reg::shared::PvOffset);
}
// Where a PV error shows: the other families put the error word in the PV itself.
constexpr std::uint16_t PvErrorRegister(std::uint8_t model) {
    return ByLayout(model, reg::kvl::PvError, reg::shared::Pv);
}
constexpr std::uint16_t ColdJunctionTemperatureRegister(std::uint8_t model) {
    return ByLayout(model, reg::kvl::ColdJunctionTemperature, reg::shared::ColdJunctionTemperature);
}
constexpr std::uint16_t InputVoltageRegister(std::uint8_t model) {
    return ByLayout(model, reg::kvl::InputVoltage, reg::shared::InputVoltage);
}
// A KVL has no decimal-point register (its input type fixes the point): nullopt.
constexpr std::optional<std::uint16_t> DecimalPointRegister(std::uint8_t model) {
    if (UsesKvlLayout(model)) return std::nullopt;
    return reg::shared::DecimalPoint;
}

// The 256-byte parameter image port: KVL 0x472F, KVM and KVN 0x474C. A KV7 moves its image
// as plain registers (reg::kv7::ImageBlock, ImageBlock2) and has no port: nullopt, as for a
// station that is not identified.
std::optional<std::uint16_t> ParameterImagePort(std::uint8_t model);
// The ramp/soak step image port of KVM and KVN; nullopt for the others.
std::optional<std::uint16_t> StepImagePort(std::uint8_t model);
// The adjustment block as the monitor reads it: one block on a KVL, two on the others.
std::span<const RegisterBlock> AdjustBlocks(std::uint8_t model);

// --- image ports ----------------------------------------------------------------------------
// Each read of a port returns one byte of the table together with its position, so the table
// fills correctly even when the controller's own counter is not where the program expects.

struct ImageByte {
    std::uint8_t Index = 0;
    std::uint8_t Value = 0;
};

constexpr ImageByte DecodeImagePortWord(std::uint16_t word) {
    return {static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word & 0xFF)};
}
// The word that stores one byte through a writable port (KVM and KVN parameter image).
constexpr std::uint16_t ImagePortWriteWord(std::uint8_t index, std::uint8_t value) {
    return static_cast<std::uint16_t>((index << 8) | value);
}
// Puts the byte a port reply carries at its place in the image and returns it.
ImageByte StoreImagePortWord(std::span<std::uint8_t, reg::ImagePortBytes> image,
                             std::uint16_t word);

// --- step image -------------------------------------------------------------------------------
// The byte form of a ramp/soak step table: per step the set point word and the time word, each
// high byte first. KVM and KVN hand it out through their step image port (64 steps, 256
// bytes); a KV7's step registers, read in order, give the same layout for 256 steps.

inline constexpr std::size_t kStepImageBytesPerStep = 4;
inline constexpr std::size_t kStepImageSteps = 64;
inline constexpr std::size_t kKv7StepImageSteps = 256;

struct StepImageEntry {
    int SetPoint = 0;  // signed, tenths
    int Minutes = 0;   // 0..65535
};

// One entry per whole 4 bytes of `image`; an incomplete step at the end is ignored.
std::vector<StepImageEntry> DecodeStepImage(std::span<const std::uint8_t> image);
// Set point and minutes as their low 16 bits, the form the controller stores.
std::vector<std::uint8_t> EncodeStepImage(std::span<const StepImageEntry> steps);

// --- KV7 menu attributes ------------------------------------------------------------------
// One register pair serves all 93 menu items: the item number rides in the low 12 bits of the
// written word and the top 4 bits say what the write does, so a write is refused (nullopt)
// when the item or the attribute would not fit its bits.

inline constexpr std::uint16_t kMenuSelectFlag = 0x2000;
inline constexpr int kMenuItemLimit = 0x1000;   // item numbers below this
inline constexpr int kMenuAttributeLimit = 16;  // level and hide values below this

// Written to reg::kv7::MenuSelectHide to choose the item whose level and hide attribute the
// next reads of MenuLevel and MenuSelectHide return.
std::optional<std::uint16_t> MenuSelectWord(int item);
// Written to reg::kv7::MenuSelectHide. A hide value of 2 makes the same word as
// MenuSelectWord, so the controller takes it as a selection; the controllers' own values are
// 0 and 1.
std::optional<std::uint16_t> MenuHideWriteWord(int hide, int item);
// Written to reg::kv7::MenuLevel.
std::optional<std::uint16_t> MenuLevelWriteWord(int level, int item);
// The attribute a read of MenuLevel or MenuSelectHide returns (its low byte).
constexpr int MenuAttributeFromReply(std::uint16_t word) { return word & 0xFF; }

// --- PV error word ----------------------------------------------------------------------------

enum class PvErrorKind {
    None,                // a value, not an error word
    Waiting,             // codes 1 and 2
    SensorNotConnected,  // 3
    SignalError,         // 4 and 6
    OutOfRange,          // 5
    MemoryFailure,       // 7
    Unknown,             // an error word with any other code: shown as an empty PV
};

// While the PV is in error the controller replaces it by 0x80 in the high byte and a code in
// the low bits; such a word is never a negative number.
constexpr bool IsPvErrorWord(std::uint16_t word) { return (word >> 8) == 0x80; }
// The code of an error word (its low 4 bits).
constexpr int PvErrorCode(std::uint16_t word) { return word & 0x0F; }
PvErrorKind PvErrorKindOf(std::uint16_t word);

// --- KVN protection word (reg::shared::ProtectionWord) ------------------------------------------

struct ProtectionState {
    std::uint8_t Code = 0;          // bits 3..6: 8 none, 4 level 1, 2 level 2, 1 level 3
    std::uint8_t PasswordBits = 0;  // bits 0..2: passwords of levels 1..3 enabled
};

constexpr ProtectionState DecodeProtectionWord(std::uint16_t word) {
    return {static_cast<std::uint8_t>((word >> 3) & 0x0F), static_cast<std::uint8_t>(word & 7)};
}
// A KVN at protection level 2 or 3 (or reporting no code at all) answers only a reduced set of
// registers: no parameter block, no upload, no ramp/soak programming.
constexpr bool ReducedRegisterSet(std::uint8_t code) { return code < 4; }
// The protection level 0..3 of a code, taking its highest level bit; 0 when no bit is set.
int ProtectionLevelOfCode(std::uint8_t code);
// The code of protection level 0..3 (8, 4, 2, 1); nullopt for any other level.
std::optional<std::uint8_t> ProtectionCodeOfLevel(int level);
// Whether the password of level 1..3 is enabled; false for any other level.
bool PasswordEnabled(const ProtectionState& state, int level);

}  // namespace korvex::link
