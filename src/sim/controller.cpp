#include "sim/controller.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "link/frame_codec.h"
#include "link/register_map.h"
#include "sim/boot_loader.h"
#include "sim/menu_table.h"
#include "sim/parameter_image.h"
#include "sim/process_model.h"
#include "sim/program_store.h"

// How the simulated controllers decide what the register map leaves open:
//
// - Exception codes. 01 an unknown function; 02 a register the family does not have (also a
//   read of a write-only register, a write of a read-only one, a block that runs off the
//   family's registers, and on a KVN at protection level 2 or 3 every register outside its
//   reduced set); 03 a count of 0 or above 8, a value outside the register's choices, a guard
//   or command register written with a word it does not know, a bad 0x470B format byte; 04 a
//   write that is not allowed now: a guarded register without the unlock, any write while the
//   communication write permission is off, a write the KVN protection level forbids, a wrong
//   KVN password. A request shorter than its function needs gets 0x0C, a longer one 0x0D, and
//   a 0x10 write whose byte count does not match its count 0x0B, as the controllers' ASCII
//   firmware reports them.
// - The unlock opens exactly the next write request, whatever register it goes to, and that
//   write uses it up even when it fails; reads in between leave it open. This is how the
//   program uses it (unlock, then the one guarded write) and it keeps a stray unlock from
//   opening a later unrelated write.
// - The command registers (factory settings, clear adjustments, KVN boot-loader entry) are
//   guarded too: the program always sends its unlock before them.
// - Communication write permission: KVL 0x471A, KVM and KV7 0x4726 (reported again as bit 0
//   of 0x4717). While it is off the permission register itself is the only register that
//   takes a write. A KVN has no such permission: its protection level decides; its 0x4726 is
//   a plain stored flag that the program reads as its option word.
// - KVN protection. Level 0 takes every write; level 1 the set value and auto-tuning; level 2
//   the set value; level 3 nothing. At every level the password entries, the unlock and the
//   boot-loader entry (a firmware update must stay possible) are taken. Levels 2 and 3 answer
//   reads only of PV, SV, the lamp byte, the firmware version, the protection word and the
//   program status; everything else there is 02. Entering level n (0x106B + n) needs the
//   enabled password of level n + 1; 0x106B with anything but that password enters level 3,
//   provided some password is enabled (otherwise nobody could ever leave it). A password
//   enable register (0x106E + n) enables a disabled password with the word written as the new
//   password, and disables an enabled one only when written with it; it is taken at level 0
//   only, so a protected controller cannot be opened by setting a new password.
// - A broadcast acts at once where a station would wait for its echo to be out (0x470B,
//   boot-loader entry): nothing is sent, so nothing is waited for.
// - Factory settings restore the parameters, programs and menu attributes; the station, link
//   format, firmware version, protection level and passwords stay.
// - Clearing the input adjustments sets every offset and gain of the adjustment block to 0
//   (no correction); the output types stay.
// - Reads inside the blocks the monitor polls or uploads always answer: a KVL's command
//   registers read 0, its manual output 1 (0x472A) and a KV7's slope time unit (0x1124) read
//   back the last word written, a KV7's download-end word (0x1129) reads 0.
// - Peek answers what a read would (without the KVN's reduced set and without moving an image
//   port); it has nothing for write-only registers and the image ports.
// - Time: Advance steps the process in 100 ms, at most a day per call; program and tuning
//   clocks count whole milliseconds.

namespace korvex::sim {

namespace {

namespace reg = link::reg;
namespace kvl = link::reg::kvl;
namespace shared = link::reg::shared;
namespace kvm = link::reg::kvm;
namespace kvn = link::reg::kvn;
namespace kv7 = link::reg::kv7;

// The controllers answer at most 8 words a read (the longest reply their buffers hold).
constexpr std::size_t kMaxWords = 8;

constexpr std::uint8_t kIllegalFunction = 0x01;
constexpr std::uint8_t kIllegalAddress = 0x02;
constexpr std::uint8_t kIllegalValue = 0x03;
constexpr std::uint8_t kIllegalCommand = 0x04;
constexpr std::uint8_t kIllegalPacket = 0x0B;
constexpr std::uint8_t kTooLittleData = 0x0C;
constexpr std::uint8_t kTooMuchData = 0x0D;

constexpr std::int64_t kStepMs = 100;
// One Advance covers at most a day of process time.
constexpr std::int64_t kMaxAdvanceMs = 24LL * 3600 * 1000;
constexpr std::int64_t kAutoTuneMs = 120 * 1000;
// Guards against programs whose steps all take no time and chain into each other.
constexpr int kMaxStepChanges = 1024;
constexpr double kNoiseAmplitude = 0.1;        // engineering units, either way
constexpr double kColdJunction = 25.0;         // °C at the terminals
constexpr double kMicrovoltsPerDegree = 41.0;  // a type K thermocouple near room temperature

// A PV word with 0x80 in its high byte is an error word, so a value never goes that low.
constexpr int kLowestPvWord = -32512;

constexpr std::array<std::uint16_t, 3> kDefaultPasswords = {0x1111, 0x2222, 0x3333};
constexpr std::array<int, 5> kBaudTable = {2400, 4800, 9600, 19200, 38400};

enum class Access : std::uint8_t { Read, Write, ReadWrite };

enum RowFlag : std::uint8_t {
    kGuarded = 1,  // written only right after the unlock
    kProgram = 2,  // kept by the ProgramStore
    kMenu = 4,     // kept by the MenuTable
};

struct Row {
    std::uint16_t First = 0;
    std::uint16_t Last = 0;
    Access Acc = Access::ReadWrite;
    std::uint8_t Flags = 0;
    int Min = 0;  // value range of an index register; Min > Max: any word
    int Max = -1;
};

constexpr Row Rd(std::uint16_t first, std::uint16_t last = 0) {
    return {first, last ? last : first, Access::Read, 0, 0, -1};
}
constexpr Row Wr(std::uint16_t first, std::uint16_t last, std::uint8_t flags = 0) {
    return {first, last ? last : first, Access::Write, flags, 0, -1};
}
constexpr Row Rw(std::uint16_t first, std::uint16_t last = 0, std::uint8_t flags = 0, int min = 0,
                 int max = -1) {
    return {first, last ? last : first, Access::ReadWrite, flags, min, max};
}
constexpr Row Choice(std::uint16_t first, std::uint16_t last, int max, std::uint8_t flags = 0) {
    return {first, last ? last : first, Access::ReadWrite, flags, 0, max};
}

constexpr std::uint16_t Last(link::RegisterBlock block) {
    return static_cast<std::uint16_t>(block.Start + block.Count - 1);
}

std::vector<Row> KvlRows() {
    return {
        Rd(kvl::Pv),
        Rw(kvl::Sv),
        Rw(kvl::Alarm1Upper, kvl::Hysteresis1),
        Choice(kvl::OutputUpperLimit, kvl::OutputLowerLimit, 100),
        Rw(kvl::IntegralDefault, kvl::OptionWord),
        Choice(kvl::InputType, 0, 18),
        Choice(kvl::ControlMode, 0, 3),
        Rw(kvl::ControlPeriod1, kvl::PdOffset),
        Rw(kvl::PvOffset, 0, kGuarded),
        Choice(kvl::Alarm1Mode, kvl::Alarm2Mode, 18),
        Choice(kvl::InputUnit, 0, 2),
        Choice(kvl::OutputMode, 0, 3),
        Choice(kvl::RunStop, 0, 3),
        Choice(kvl::CommWritePermission, 0, 1),
        Rw(kvl::Guard),
        Rd(kvl::StatusLamps, kvl::ColdJunctionTemperature),
        Choice(kvl::Output1Type, 0, 5, kGuarded),
        Rw(kvl::RtdOffset, kvl::ColdJunctionOffset, kGuarded),
        Rw(kvl::FactoryCommand, kvl::ClearAdjustCommand, kGuarded),
        Rw(kvl::TcGain, kvl::TcOffset, kGuarded),
        Rd(kvl::InputVoltage),
        Choice(kvl::AutoTuning, 0, 1),
        Choice(kvl::ManualOutput1, 0, 1000),
        Rd(kvl::PvError),
        Rd(kvl::ParameterImagePort),
        Rw(kvl::KeyLock),
        Rw(kvl::UnusedStatus),
    };
}

std::vector<Row> SharedMainRows(Family family) {
    const bool isKv7 = family == Family::KV7;
    const bool isKvn = family == Family::KVN;
    const int alarmModes = isKv7 ? 19 : 18;
    std::vector<Row> rows = {
        Rd(shared::Pv),
        Rw(shared::Sv),
        Choice(shared::Output1Level, shared::Output2Level, 1000),
        Rw(shared::RangeUpper, shared::Alarm3Lower),
        Rw(shared::ProportionalBand, shared::Hysteresis2),
        // KVM, KVN: output limits in whole percent; KV7: its output levels, percent x10.
        Choice(shared::OutputUpperLimit, shared::OutputLowerLimit, isKv7 ? 1000 : 100),
        Rw(shared::FunctionBits),
        Choice(shared::InputType, 0, isKv7 ? 19 : 17),
        Choice(shared::ControlMode, 0, 3),
        Choice(shared::OutputMode, 0, isKv7 ? 7 : 3),
        Rw(shared::ControlPeriod1, shared::ControlPeriod2),
        Rw(shared::PvOffset, 0, kGuarded),
        Rw(shared::KeyLock),
        // KVM system-fault alarm, KVN output 2 function, KV7 output configuration bits.
        family == Family::KVM ? Choice(kvm::SystemFaultAlarm, 0, 3)
        : isKvn               ? Choice(kvn::Output2Function, 0, 2)
                              : Rw(kv7::OutputConfig),
        Choice(shared::Alarm1Mode, shared::Alarm2Mode, alarmModes),
        isKvn ? Choice(kvn::AutoSync, 0, 1) : Choice(shared::Alarm3Mode, 0, alarmModes),
        Choice(shared::RunStop, 0, 3),
        Choice(shared::InputUnit, 0, 2),
        // A KVN's decimal point is fixed at one digit.
        isKvn ? Rd(shared::DecimalPoint) : Choice(shared::DecimalPoint, 0, 3),
        Choice(shared::CommWritePermission, 0, 1),
        Choice(shared::AutoTuning, 0, 1),
        Rd(shared::StatusLamps, shared::SecondStatus),
        Rw(shared::Guard),
        Rd(shared::ProgramRunning, shared::InputVoltage),
        Choice(shared::Output1Type, 0, 5, kGuarded),
        Choice(shared::Output2Type, 0, 2, kGuarded),
        Rw(shared::RtdOffset, shared::AnalogGain, kGuarded),
        Wr(shared::FactoryCommand, shared::ClearAdjustCommand, kGuarded),
        Choice(shared::ProgramStatus.Start, 0, 2),
        Rd(shared::ProgramStatus.Start + 1, shared::ProgramStatus.Start + 4),
        Rw(shared::StartProgram, 0, kProgram),
    };
    return rows;
}

std::vector<Row> KvmKvnUpperRows() {
    const int lastStep = shared::ProgramCount * shared::StepsPerProgram - 1;
    return {
        Rw(shared::ParameterImagePort, 0, kGuarded),
        {shared::StepImagePort, shared::StepImagePort, Access::Read, kProgram, 0, -1},
        Rd(shared::ProtectionWord),
        Rw(static_cast<std::uint16_t>(shared::StartProgram + 1),
           shared::StepTime(lastStep).value_or(shared::StartProgram + 1), kProgram),
    };
}

std::vector<Row> Kv7Rows() {
    return {
        Choice(kv7::PidGroup, 0, 6),
        Rw(kv7::PidSv),
        Choice(kv7::StartStep, 0, 15, kProgram),
        Rd(kv7::StartStep + 1),  // between the start step and the program status: reserved
        Rw(kv7::ImageBlock.Start, Last(kv7::ImageBlock)),
        Rw(kv7::PvGain, kv7::PvFilterFactor),
        Choice(kv7::OutputInverse, 0, 3),
        Rw(kv7::SvSlope),
        Choice(kv7::RemoteInputType, 0, 4),
        Choice(kv7::TuningMode, 0, 1),
        Rw(kv7::TuningMode + 1),  // reserved words of the image block answer too
        Choice(kv7::Alarm1Options, kv7::Alarm3Options, 15),
        Rw(kv7::Alarm1Delay, kv7::RetransmissionLowerAdjust),
        Choice(kv7::Event1Function, kv7::Event3Function, 4),
        Rw(kv7::Event3Function + 1),
        Choice(kv7::SvMode, 0, 3),
        Rw(kv7::RemoteOffset, kv7::RemoteGain, kGuarded),
        Rw(kv7::RemoteGain + 1),
        Choice(kv7::SlopeTimeUnit, 0, 1),
        Rw(kv7::SlopeTimeUnit + 1, kv7::FuzzyDeadBand),
        Rw(kv7::ProgramDownloadEnd, 0, kProgram),
        Rw(kv7::MenuSelectHide, kv7::MenuLevel, kMenu),
        Rw(kv7::Ct1Range, kv7::RemoteLower),
        Rd(kv7::HardwareOptions),
        Rd(kv7::CtEventBlock.Start, Last(kv7::CtEventBlock)),
        Rd(kv7::RemoteInputValue),
        Rd(kv7::PeakBlock.Start, Last(kv7::PeakBlock)),
        Rw(kv7::RampSoakBlock.Start, Last(kv7::RampSoakBlock), kProgram),
    };
}

std::vector<Row> RowsOf(Family family) {
    if (family == Family::KVL) return KvlRows();
    std::vector<Row> rows = SharedMainRows(family);
    if (family == Family::KV7) {
        const auto more = Kv7Rows();
        rows.insert(rows.end(), more.begin(), more.end());
        return rows;
    }
    const auto upper = KvmKvnUpperRows();
    rows.insert(rows.end(), upper.begin(), upper.end());
    if (family == Family::KVM)
        rows.push_back(Rw(kvm::ExtendedBlock.Start, Last(kvm::ExtendedBlock)));
    if (family == Family::KVN) rows.push_back(Wr(kvn::PasswordLevel0, kvn::Password3Enable));
    return rows;
}

std::uint16_t Word(int value) { return static_cast<std::uint16_t>(value & 0xFFFF); }

// Plausible settings of a controller fresh from the factory: a type K input in °C with one
// decimal, SV 100.0, PID control running, alarm 1 above and alarm 2 below the SV by 10.0.
std::map<std::uint16_t, std::uint16_t> FactoryWords(Family family, const std::vector<Row>& rows) {
    std::map<std::uint16_t, std::uint16_t> w;
    for (const Row& row : rows)
        if (!(row.Flags & (kProgram | kMenu)))
            for (unsigned r = row.First; r <= row.Last; ++r) w[static_cast<std::uint16_t>(r)] = 0;

    if (family == Family::KVL) {
        w[kvl::Sv] = 1000;
        w[kvl::Alarm1Upper] = 100;
        w[kvl::Alarm1Lower] = 100;
        w[kvl::Alarm2Upper] = 100;
        w[kvl::Alarm2Lower] = 100;
        w[kvl::RangeUpper] = 13000;
        w[kvl::RangeLower] = Word(-2000);
        w[kvl::ProportionalBand] = 200;
        w[kvl::IntegralTime] = 240;
        w[kvl::DerivativeTime] = 60;
        w[kvl::Hysteresis1] = 10;
        w[kvl::OutputUpperLimit] = 100;
        w[kvl::OptionWord] = 0x0001;
        w[kvl::ControlPeriod1] = 20;
        w[kvl::Alarm1Mode] = 2;
        w[kvl::Alarm2Mode] = 3;
        w[kvl::InputUnit] = 1;
        w[kvl::RunStop] = 1;
        w[kvl::CommWritePermission] = 1;
        return w;
    }

    w[shared::Sv] = 1000;
    w[shared::RangeUpper] = 13000;
    w[shared::RangeLower] = Word(-2000);
    for (std::uint16_t r = shared::Alarm1Upper; r <= shared::Alarm3Lower; ++r) w[r] = 100;
    w[shared::ProportionalBand] = 200;
    w[shared::IntegralTime] = 240;
    w[shared::DerivativeTime] = 60;
    w[shared::PCoefficient] = 100;
    w[shared::Hysteresis1] = 10;
    w[shared::Hysteresis2] = 10;
    w[shared::Alarm1Mode] = 2;
    w[shared::Alarm2Mode] = 3;
    w[shared::RunStop] = 1;
    w[shared::InputUnit] = 1;
    w[shared::DecimalPoint] = 1;
    w[shared::CommWritePermission] = 1;
    w[shared::FunctionBits] = shared::FunctionBitCommWrite;

    switch (family) {
        case Family::KVM:
        case Family::KVN:
            w[shared::OutputUpperLimit] = 100;
            w[shared::ControlPeriod1] = 20;
            w[shared::ControlPeriod2] = 20;
            if (family == Family::KVN) w[kvn::Output2Function] = 2;  // output 2 as an alarm
            break;
        case Family::KV7:
            w[shared::OutputMode] = 6;  // heating on output 1 only
            w[shared::ControlPeriod1] = 200;
            w[shared::ControlPeriod2] = 200;
            w[kv7::OutputConfig] =
                kv7::OutputConfigOutput1Gauge | kv7::OutputConfigPeriod1 | kv7::OutputConfigAlarm3;
            w[kv7::PidSv] = 1000;
            // The image's first words: set value, input range, input type (the download's order
            // and its checks of word 0 against words 1 and 2 read them so).
            w[kv7::ImageBlock.Start] = 1000;
            w[kv7::ImageBlock.Start + 1] = 13000;
            w[kv7::ImageBlock.Start + 2] = Word(-2000);
            w[kv7::PvGain] = 1000;
            w[kv7::PvFilterRange] = 10;
            w[kv7::PvFilterFactor] = 8;
            w[kv7::RemoteInputType] = 1;
            w[kv7::Control1OutputUpper] = 1000;
            w[kv7::Control2OutputUpper] = 1000;
            w[kv7::FuzzyGain] = 10;
            w[kv7::RemoteUpper] = 1000;
            w[kv7::HardwareOptions] = kv7::HardwareCt1 | kv7::HardwareRemoteInput |
                                      kv7::HardwareEvent1 | kv7::HardwareEvent2;
            w[kv7::RemoteInputValue] = 4000;  // 4 mA: the bottom of a 4..20 mA loop
            w[kv7::ColdJunctionVoltage] = 10;
            break;
        case Family::KVL:
            break;
    }
    return w;
}

std::uint16_t DefaultFirmware(Family family) {
    switch (family) {
        case Family::KVL:
            return 0x0320;  // the version from which the key lock is downloaded
        case Family::KVM:
            return 0x0112;
        case Family::KVN:
            return 0x0105;
        case Family::KV7:
            return 0x0172;  // alarm 3 exists from 0x0170
    }
    return 0;
}

std::uint8_t IdentIndex(Family family) {
    switch (family) {
        case Family::KVL:
            return link::kIdentIndexKvl;
        case Family::KVM:
            return link::kIdentIndexKvm;
        case Family::KVN:
            return link::kIdentIndexKvn;
        case Family::KV7:
            return link::kIdentIndexKv7;
    }
    return 0xFF;
}

std::uint8_t ExceptionCode(AccessResult result) {
    switch (result) {
        case AccessResult::IllegalValue:
            return kIllegalValue;
        case AccessResult::Refused:
            return kIllegalCommand;
        default:
            return kIllegalAddress;
    }
}

std::vector<std::uint8_t> ExceptionPdu(std::uint8_t function, std::uint8_t code) {
    return {static_cast<std::uint8_t>(function | 0x80), code};
}

std::uint16_t Be16(std::span<const std::uint8_t> pdu, std::size_t at) {
    return static_cast<std::uint16_t>((pdu[at] << 8) | pdu[at + 1]);
}

void PutBe16(std::vector<std::uint8_t>& out, std::uint16_t word) {
    out.push_back(static_cast<std::uint8_t>(word >> 8));
    out.push_back(static_cast<std::uint8_t>(word & 0xFF));
}

std::uint8_t FormatByte(const LineFormat& f) {
    std::uint8_t b = 0;
    if (f.StopBits == 1) b |= 0x01;
    if (f.Rtu) b |= 0x02;
    if (f.Parity == link::Parity::Even) b |= 1 << 2;
    if (f.Parity == link::Parity::Odd) b |= 2 << 2;
    int index = 2;  // a baud rate outside the table reports as 9600
    for (std::size_t i = 0; i < kBaudTable.size(); ++i)
        if (kBaudTable[i] == f.Baud) index = static_cast<int>(i);
    b |= static_cast<std::uint8_t>(index << 4);
    if (f.DataBits == 7) b |= 0x80;
    return b;
}

std::optional<LinkChange> DecodeLinkWord(std::uint16_t word) {
    const std::uint8_t station = static_cast<std::uint8_t>(word >> 8);
    const std::uint8_t b = static_cast<std::uint8_t>(word & 0xFF);
    const int parity = (b >> 2) & 3;
    const int baud = (b >> 4) & 7;
    LinkChange change;
    change.Station = station;
    change.Format.StopBits = (b & 0x01) ? 1 : 2;
    change.Format.Rtu = (b & 0x02) != 0;
    change.Format.DataBits = (b & 0x80) ? 7 : 8;
    if (station == 0 || station > 247) return std::nullopt;
    if (parity == 3 || baud >= static_cast<int>(kBaudTable.size())) return std::nullopt;
    if (change.Format.Rtu && change.Format.DataBits == 7) return std::nullopt;
    change.Format.Parity = parity == 0   ? link::Parity::None
                           : parity == 1 ? link::Parity::Even
                                         : link::Parity::Odd;
    change.Format.Baud = kBaudTable[static_cast<std::size_t>(baud)];
    return change;
}

}  // namespace

// --- the controller's state -----------------------------------------------------------------

class Controller::Impl {
  public:
    Impl(Controller& owner, link::ControllerWords words, std::uint32_t seed);

    std::optional<std::vector<std::uint8_t>> HandleModbus(std::span<const std::uint8_t> pdu,
                                                          bool broadcast);
    void AfterReply();
    void EnterBootLoader();
    void LeaveBootLoader();
    void Advance(std::int64_t ms);

    std::optional<std::uint16_t> Peek(std::uint16_t reg);
    bool Poke(std::uint16_t reg, std::uint16_t value);

    void SetShownPv(double value);
    double ShownPv() const;
    void StoreSetValue(double value) { Store(shared::Sv, ToRaw(value)); }
    std::uint16_t Output1() const;
    std::uint16_t Output2() const;

    Controller& m_owner;
    const Family m_family;
    const std::uint8_t m_model;
    const link::ControllerWords m_words;
    const std::vector<Row> m_rows;
    std::map<std::uint16_t, std::uint16_t> m_store;
    std::unique_ptr<ParameterImage> m_image;  // none on a KV7
    ProgramStore m_programs;
    MenuTable m_menu;
    ProcessModel m_process;
    std::mt19937 m_rng;
    double m_noise = 0;
    std::int64_t m_carryMs = 0;

    std::optional<std::uint16_t> m_pvError;
    std::uint8_t m_kvlIdentFunction = reg::IdentFunction;
    bool m_unlocked = false;
    std::optional<LinkChange> m_pendingLink;
    bool m_pendingBootEntry = false;
    bool m_pendingBootLeave = false;
    bool m_inBootLoader = false;
    std::optional<std::pair<std::uint16_t, std::uint16_t>> m_pinned;
    std::int64_t m_autoTuneLeftMs = 0;
    double m_peakHigh = 0;
    double m_peakLow = 0;

    int m_protectionLevel = 0;
    std::uint8_t m_passwordBits = 0;
    std::array<std::uint16_t, 3> m_passwords = kDefaultPasswords;

    struct ProgramRun {
        enum class State { Idle, Running, Finished };
        State Phase = State::Idle;
        int Pattern = 0;
        int Step = 0;
        int Cycle = 0;
        // Whole milliseconds, so that the remaining time counts down without drift.
        std::int64_t ElapsedMs = 0;
        std::int64_t DurationMs = 0;
        double From = 0;  // engineering units at the step's start
        double To = 0;    // the step's target
    };
    ProgramRun m_run;

    ControllerCounters m_counters;

  private:
    // --- register file
    const Row* FindRow(std::uint16_t reg) const;
    std::uint16_t Stored(std::uint16_t reg) const;
    int StoredSigned(std::uint16_t reg) const { return link::ToSigned16(Stored(reg)); }
    AccessResult Store(std::uint16_t reg, std::uint16_t value);
    bool IsImagePort(std::uint16_t reg) const;
    AccessResult ReadRegister(std::uint16_t reg, std::uint16_t& value, bool fromLine);
    std::optional<std::uint16_t> LiveValue(std::uint16_t reg) const;
    bool ReadAllowed(std::uint16_t reg) const;
    AccessResult WriteRegister(std::uint16_t reg, std::uint16_t value, bool unlocked,
                               bool broadcast);
    AccessResult WriteActingRegister(std::uint16_t reg, std::uint16_t value, bool broadcast,
                                     bool& handled);
    AccessResult WritePassword(std::uint16_t reg, std::uint16_t value);
    bool PermissionOn() const;
    bool ProtectionAllows(std::uint16_t reg, std::uint16_t value) const;
    void RestoreFactory();
    void ClearAdjustments();

    // --- Modbus
    std::vector<std::uint8_t> Read(std::uint8_t function, std::span<const std::uint8_t> pdu);
    std::vector<std::uint8_t> Identification(std::uint16_t count);
    std::vector<std::uint8_t> WriteOne(std::uint8_t function, std::span<const std::uint8_t> pdu,
                                       bool broadcast);
    std::vector<std::uint8_t> WriteMany(std::uint8_t function, std::span<const std::uint8_t> pdu,
                                        bool broadcast);

    // --- process
    double Scale() const;
    std::uint16_t ToRaw(double value) const;
    double PvOffset() const { return StoredSigned(link::PvOffsetRegister(m_model)) / 10.0; }
    std::uint16_t PvWord() const;
    double ControlSv() const;
    ControlSettings Settings() const;
    void UpdateAmbient();
    bool AlarmOn(int alarm) const;
    std::uint16_t LampByte() const;
    std::uint16_t SecondStatusByte() const;
    std::uint16_t ProtectionWord() const;
    void Step(std::int64_t ms);

    // --- programs
    bool HasPrograms() const { return m_family != Family::KVL; }
    bool ProgramSelected() const;
    int RunStop() const { return Stored(link::RunStopRegister(m_model)); }
    void UpdateProgramState();
    void StartProgram();
    bool SetUpStep(double from);
    void NextStep();
    void FinishProgram(int next);
    void AdvanceProgram(std::int64_t ms);
    double ProgramSv() const;
    ProgramPhase Phase() const;
    int RemainingSeconds() const;

    friend class Controller;
};

Controller::Impl::Impl(Controller& owner, link::ControllerWords words, std::uint32_t seed)
    : m_owner(owner),
      m_family(owner.m_family),
      m_model(ModelLetter(owner.m_family)),
      m_words(words),
      m_rows(RowsOf(owner.m_family)),
      m_store(FactoryWords(owner.m_family, m_rows)),
      m_programs(owner.m_family),
      m_process(kColdJunction, 500, 120),
      m_rng(seed) {
    if (m_family != Family::KV7) m_image = std::make_unique<ParameterImage>(m_family);
    m_programs.ShareParameterImage(m_image.get());
    UpdateAmbient();
    m_process.SetValue(m_process.Ambient());
    m_peakHigh = m_peakLow = m_process.Value();
}

// --- register file ------------------------------------------------------------------------------

const Row* Controller::Impl::FindRow(std::uint16_t reg) const {
    for (const Row& row : m_rows)
        if (reg >= row.First && reg <= row.Last) return &row;
    return nullptr;
}

std::uint16_t Controller::Impl::Stored(std::uint16_t reg) const {
    if (m_image) {
        std::uint16_t value = 0;
        if (m_image->Read(reg, value) == AccessResult::Ok) return value;
    }
    const auto it = m_store.find(reg);
    return it == m_store.end() ? 0 : it->second;
}

// The parameter image holds the registers it backs; everything else lives in the word store.
AccessResult Controller::Impl::Store(std::uint16_t reg, std::uint16_t value) {
    if (m_image) {
        const AccessResult result = m_image->Write(reg, value);
        if (result != AccessResult::NotHere) return result;
    }
    m_store[reg] = value;
    return AccessResult::Ok;
}

bool Controller::Impl::IsImagePort(std::uint16_t reg) const {
    const auto port = link::ParameterImagePort(m_model);
    return m_image && port && *port == reg;
}

bool Controller::Impl::ReadAllowed(std::uint16_t reg) const {
    if (m_family != Family::KVN || m_protectionLevel < 2) return true;
    return reg == shared::Pv || reg == shared::Sv || reg == shared::StatusLamps ||
           reg == shared::FirmwareVersion || reg == shared::ProtectionWord ||
           (reg >= shared::ProgramStatus.Start && reg <= Last(shared::ProgramStatus));
}

// `fromLine`: a master's read, with its side effects (image ports move on) and the KVN's
// reduced register set; otherwise a side-effect-free look (Peek, the pre-check of a block).
AccessResult Controller::Impl::ReadRegister(std::uint16_t reg, std::uint16_t& value,
                                            bool fromLine) {
    const Row* row = FindRow(reg);
    if (!row || row->Acc == Access::Write) return AccessResult::IllegalAddress;
    if (IsImagePort(reg)) {
        if (!fromLine) return AccessResult::NotHere;
        value = m_image->ReadPort();
        return AccessResult::Ok;
    }
    if (const auto live = LiveValue(reg)) {
        value = *live;
        return AccessResult::Ok;
    }
    if (row->Flags & kMenu) {
        const AccessResult result = m_menu.Read(reg, value);
        return result == AccessResult::NotHere ? AccessResult::IllegalAddress : result;
    }
    if (row->Flags & kProgram) {
        if (reg == shared::StepImagePort && !fromLine) return AccessResult::NotHere;
        const AccessResult result = m_programs.Read(reg, value);
        // The KV7 upload reads every word of 0x1100..0x112F, its download-end word included.
        if (result == AccessResult::Ok ||
            (result != AccessResult::NotHere && reg != kv7::ProgramDownloadEnd))
            return result;
    }
    value = Stored(reg);
    return AccessResult::Ok;
}

std::optional<std::uint16_t> Controller::Impl::LiveValue(std::uint16_t reg) const {
    const std::uint16_t fw = m_owner.m_firmwareVersion;
    if (m_family == Family::KVL) {
        switch (reg) {
            case kvl::Pv:
                return PvWord();
            case kvl::FirmwareVersion:
                return fw;
            case kvl::StatusLamps:
                return LampByte();
            case kvl::SecondStatus:
                return SecondStatusByte();
            case kvl::Output1Level:
                return static_cast<std::uint16_t>(Output1() / 10);
            case kvl::ColdJunctionTemperature:
                return Word(static_cast<int>(kColdJunction * 10));
            case kvl::InputVoltage:
                return Word(static_cast<int>(
                    std::lround((ShownPv() - kColdJunction) * kMicrovoltsPerDegree)));
            case kvl::PvError:
                return m_pvError.value_or(0);
            default:
                return std::nullopt;
        }
    }
    switch (reg) {
        case shared::Pv:
            return PvWord();
        case shared::Sv:
            if (m_run.Phase == ProgramRun::State::Idle) return std::nullopt;
            return ToRaw(ProgramSv());
        case shared::Output1Level:
            return Output1();
        case shared::Output2Level:
            return Output2();
        case shared::StatusLamps:
            return LampByte();
        case shared::SecondStatus:
            return SecondStatusByte();
        case shared::FirmwareVersion:
            return fw;
        case shared::ProgramRunning:
            return m_run.Phase == ProgramRun::State::Running ? 1 : 0;
        case shared::ProgramDisplayValue:
            return ToRaw(ControlSv());
        case shared::ProgramDisplayValue + 1:
            return 0;
        case shared::ColdJunctionTemperature:
            return Word(static_cast<int>(kColdJunction * 10));
        case shared::InputVoltage:
            return Word(
                static_cast<int>(std::lround((ShownPv() - kColdJunction) * kMicrovoltsPerDegree)));
        default:
            break;
    }
    if (reg > shared::ProgramStatus.Start && reg <= shared::ProgramStatus.Start + 4) {
        switch (reg - shared::ProgramStatus.Start) {
            case shared::ProgramStatusSeconds:
                return static_cast<std::uint16_t>(RemainingSeconds() % 3600);
            case shared::ProgramStatusMinutes:
                return static_cast<std::uint16_t>(std::min(RemainingSeconds() / 60, 0xFFFF));
            case shared::ProgramStatusStep:
                return static_cast<std::uint16_t>(m_run.Step);
            case shared::ProgramStatusPattern:
                return static_cast<std::uint16_t>(m_run.Pattern);
            default:
                return std::nullopt;
        }
    }
    if (m_family == Family::KVM || m_family == Family::KV7) {
        if (reg == shared::FunctionBits) {
            std::uint16_t bits =
                Stored(reg) & ~(shared::FunctionBitCommWrite | shared::FunctionBitProgramRunning);
            if (PermissionOn()) bits |= shared::FunctionBitCommWrite;
            if (m_run.Phase == ProgramRun::State::Running)
                bits |= shared::FunctionBitProgramRunning;
            return bits;
        }
    }
    if (m_family == Family::KVM && reg == shared::ProtectionWord) return ProtectionWord();
    if (m_family == Family::KVN) {
        if (reg == shared::ProtectionWord) return ProtectionWord();
        if (reg == kvn::LinkConfig)
            return static_cast<std::uint16_t>((m_owner.m_station << 8) |
                                              FormatByte(m_owner.m_format));
    }
    if (m_family == Family::KV7) {
        switch (reg) {
            case kv7::Output1Level:
                return Output1();
            case kv7::Output2Level:
                return Output2();
            // A 10 A heater on each output: tenths of an ampere follow the output level.
            case kv7::Ct1Current:
                return static_cast<std::uint16_t>(Output1() / 10);
            case kv7::Ct2Current:
                return static_cast<std::uint16_t>(Output2() / 10);
            default:
                break;
        }
        if (reg >= kv7::Alarm1PeakHigh && reg <= kv7::Alarm3PeakLow) {
            const bool high = (reg - kv7::Alarm1PeakHigh) % 2 == 0;
            return Word(static_cast<int>(std::lround((high ? m_peakHigh : m_peakLow) * 10)));
        }
    }
    return std::nullopt;
}

bool Controller::Impl::PermissionOn() const {
    if (m_family == Family::KVN) return true;
    return Stored(link::CommWritePermissionRegister(m_model)) != 0;
}

bool Controller::Impl::ProtectionAllows(std::uint16_t reg, std::uint16_t value) const {
    if (m_family != Family::KVN || m_protectionLevel == 0) return true;
    if (reg >= kvn::PasswordLevel0 && reg <= kvn::PasswordLevel2) return true;
    if (reg == shared::Guard) return true;
    if (reg == kvn::BootLoaderEntry && value == m_words.BootLoaderEntryWord) return true;
    if (reg == shared::Sv) return m_protectionLevel <= 2;
    if (reg == shared::AutoTuning) return m_protectionLevel == 1;
    return false;
}

AccessResult Controller::Impl::WriteRegister(std::uint16_t reg, std::uint16_t value, bool unlocked,
                                             bool broadcast) {
    const Row* row = FindRow(reg);
    if (!row || row->Acc == Access::Read) return AccessResult::IllegalAddress;
    if (!PermissionOn() && reg != link::CommWritePermissionRegister(m_model))
        return AccessResult::Refused;
    if (!ProtectionAllows(reg, value)) return AccessResult::Refused;
    if (reg == link::GuardRegister(m_model)) {
        if (value != m_words.UnlockWord) return AccessResult::IllegalValue;
        m_unlocked = true;
        // The image ports hand out their tables from the start again after an unlock.
        if (m_image) m_image->RewindPort();
        return AccessResult::Ok;
    }
    if ((row->Flags & kGuarded) && !unlocked) return AccessResult::Refused;
    if (row->Min <= row->Max && (value < row->Min || value > row->Max))
        return AccessResult::IllegalValue;

    bool handled = false;
    const AccessResult acted = WriteActingRegister(reg, value, broadcast, handled);
    if (handled) return acted;
    if (row->Flags & kMenu) {
        const AccessResult result = m_menu.Write(reg, value);
        return result == AccessResult::NotHere ? AccessResult::IllegalAddress : result;
    }
    if (row->Flags & kProgram) {
        const AccessResult result = m_programs.Write(reg, value);
        if (result != AccessResult::NotHere) return result;
    }
    return Store(reg, value);
}

AccessResult Controller::Impl::WriteActingRegister(std::uint16_t reg, std::uint16_t value,
                                                   bool broadcast, bool& handled) {
    handled = true;
    if (reg == link::FactoryCommandRegister(m_model)) {
        if (value != m_words.FactoryCommandWord) return AccessResult::IllegalValue;
        RestoreFactory();
        return AccessResult::Ok;
    }
    if (reg == link::ClearAdjustCommandRegister(m_model)) {
        if (m_family == Family::KVN && value == m_words.BootLoaderEntryWord) {
            if (broadcast)
                EnterBootLoader();
            else
                m_pendingBootEntry = true;
            return AccessResult::Ok;
        }
        if (value != m_words.ClearAdjustCommandWord) return AccessResult::IllegalValue;
        ClearAdjustments();
        return AccessResult::Ok;
    }
    if (m_family == Family::KVN) {
        if (reg == kvn::LinkConfig) {
            const auto change = DecodeLinkWord(value);
            if (!change) return AccessResult::IllegalValue;
            m_pendingLink = change;
            if (broadcast) AfterReply();
            return AccessResult::Ok;
        }
        if (reg >= kvn::PasswordLevel0 && reg <= kvn::Password3Enable)
            return WritePassword(reg, value);
    }
    if (reg == link::KeyLockRegister(m_model)) {
        // Key lock: 0 normal, 1 all keys locked, "only SV settable" is 11 except on a KV7 (2).
        const bool ok = value == 0 || value == 1 || value == (m_family == Family::KV7 ? 2 : 11);
        return ok ? Store(reg, value) : AccessResult::IllegalValue;
    }
    if (reg == (m_family == Family::KVL ? kvl::Sv : shared::Sv)) {
        const auto [upperReg, lowerReg] = m_family == Family::KVL
                                              ? std::pair{kvl::RangeUpper, kvl::RangeLower}
                                              : std::pair{shared::RangeUpper, shared::RangeLower};
        const int sv = link::ToSigned16(value);
        if (sv > StoredSigned(upperReg) || sv < StoredSigned(lowerReg))
            return AccessResult::IllegalValue;
        return Store(reg, value);
    }
    if (reg == link::AutoTuningRegister(m_model)) {
        const AccessResult result = Store(reg, value);
        if (result == AccessResult::Ok) m_autoTuneLeftMs = value ? kAutoTuneMs : 0;
        return result;
    }
    if ((m_family == Family::KVM || m_family == Family::KV7) &&
        (reg == shared::FunctionBits || reg == shared::CommWritePermission)) {
        // One setting in two places: bit 0 of the function bits is the permission.
        const bool on = (value & shared::FunctionBitCommWrite) != 0;
        const std::uint16_t bits =
            reg == shared::FunctionBits
                ? value
                : static_cast<std::uint16_t>(
                      (Stored(shared::FunctionBits) & ~shared::FunctionBitCommWrite) |
                      (on ? shared::FunctionBitCommWrite : 0));
        const AccessResult result = Store(shared::FunctionBits, bits);
        if (result != AccessResult::Ok) return result;
        return Store(shared::CommWritePermission, on ? 1 : 0);
    }
    if (IsImagePort(reg)) {
        m_image->WritePort(value);
        return AccessResult::Ok;
    }
    handled = false;
    return AccessResult::Ok;
}

AccessResult Controller::Impl::WritePassword(std::uint16_t reg, std::uint16_t value) {
    if (reg <= kvn::PasswordLevel2) {
        const int level = reg - kvn::PasswordLevel0;
        const bool enabled = (m_passwordBits >> level) & 1;
        if (enabled && value == m_passwords[static_cast<std::size_t>(level)]) {
            m_protectionLevel = level;
            return AccessResult::Ok;
        }
        if (level == 0 && m_passwordBits != 0) {
            m_protectionLevel = 3;
            return AccessResult::Ok;
        }
        return AccessResult::Refused;
    }
    const int index = reg - kvn::Password1Enable;
    const std::uint8_t bit = static_cast<std::uint8_t>(1 << index);
    auto& password = m_passwords[static_cast<std::size_t>(index)];
    if (m_passwordBits & bit) {
        if (value != password) return AccessResult::Refused;
        m_passwordBits &= static_cast<std::uint8_t>(~bit);
    } else {
        password = value;
        m_passwordBits |= bit;
    }
    return AccessResult::Ok;
}

void Controller::Impl::RestoreFactory() {
    m_store = FactoryWords(m_family, m_rows);
    if (m_image) *m_image = ParameterImage(m_family);
    m_programs = ProgramStore(m_family);
    m_programs.ShareParameterImage(m_image.get());
    m_menu = MenuTable();
    m_autoTuneLeftMs = 0;
    m_run = {};
}

void Controller::Impl::ClearAdjustments() {
    if (m_family == Family::KVL) {
        for (std::uint16_t r :
             {kvl::RtdOffset, kvl::RtdGain, kvl::ColdJunctionOffset, kvl::TcGain, kvl::TcOffset})
            Store(r, 0);
        return;
    }
    for (std::uint16_t r = shared::RtdOffset; r <= shared::AnalogGain; ++r) Store(r, 0);
}

// --- Modbus
// ---------------------------------------------------------------------------------------

std::optional<std::vector<std::uint8_t>> Controller::Impl::HandleModbus(
    std::span<const std::uint8_t> pdu, bool broadcast) {
    if (m_inBootLoader || pdu.empty()) return std::nullopt;
    ++m_counters.Requests;
    if (broadcast) ++m_counters.Broadcasts;
    const std::uint8_t function = pdu[0];
    const bool isRead = function == link::fn::ReadRegisters || function == link::fn::ControllerRead;
    // A broadcast read has nobody to answer to; it changes nothing either (no port moves on).
    if (broadcast && isRead) return std::nullopt;

    std::vector<std::uint8_t> reply;
    switch (function) {
        case link::fn::ReadRegisters:
        case link::fn::ControllerRead:
            reply = Read(function, pdu);
            break;
        case link::fn::WriteRegister:
        case link::fn::ControllerWrite:
            reply = WriteOne(function, pdu, broadcast);
            break;
        case link::fn::WriteRegisters:
            reply = WriteMany(function, pdu, broadcast);
            break;
        default:
            reply = ExceptionPdu(function, kIllegalFunction);
            break;
    }
    if (!reply.empty() && (reply[0] & 0x80)) ++m_counters.Exceptions;
    if (broadcast) return std::nullopt;
    return reply;
}

std::vector<std::uint8_t> Controller::Impl::Identification(std::uint16_t count) {
    const std::array<std::uint16_t, reg::IdentCount> words = {
        reg::IdentMarker, IdentIndex(m_family), m_owner.m_firmwareVersion};
    if (m_family == Family::KVL && m_kvlIdentFunction == reg::KvlIdentException)
        return ExceptionPdu(reg::IdentFunction, kIllegalFunction);
    if (count == 0 || count > kMaxWords) return ExceptionPdu(reg::IdentFunction, kIllegalValue);
    if (count > reg::IdentCount) return ExceptionPdu(reg::IdentFunction, kIllegalAddress);
    const std::uint8_t function =
        m_family == Family::KVL && m_kvlIdentFunction == reg::KvlIdentReply ? reg::KvlIdentReply
                                                                            : reg::IdentFunction;
    std::vector<std::uint8_t> reply = {function, static_cast<std::uint8_t>(count * 2)};
    for (std::size_t i = 0; i < count; ++i) PutBe16(reply, words[i]);
    return reply;
}

std::vector<std::uint8_t> Controller::Impl::Read(std::uint8_t function,
                                                 std::span<const std::uint8_t> pdu) {
    if (pdu.size() < 5) return ExceptionPdu(function, kTooLittleData);
    if (pdu.size() > 5) return ExceptionPdu(function, kTooMuchData);
    const std::uint16_t start = Be16(pdu, 1);
    const std::uint16_t count = Be16(pdu, 3);
    if (function == reg::IdentFunction && start == reg::IdentAddress) return Identification(count);
    if (count == 0 || count > kMaxWords) return ExceptionPdu(function, kIllegalValue);
    if (start + count > 0x10000) return ExceptionPdu(function, kIllegalAddress);

    // Every word of the block must be there before any port moves on.
    for (unsigned r = start; r < start + count; ++r) {
        const auto reg = static_cast<std::uint16_t>(r);
        std::uint16_t value = 0;
        const AccessResult probe = ReadRegister(reg, value, false);
        if (!ReadAllowed(reg)) return ExceptionPdu(function, kIllegalAddress);
        if (probe != AccessResult::Ok && probe != AccessResult::NotHere)
            return ExceptionPdu(function, ExceptionCode(probe));
    }
    std::vector<std::uint8_t> reply = {function, static_cast<std::uint8_t>(count * 2)};
    for (unsigned r = start; r < start + count; ++r) {
        std::uint16_t value = 0;
        const AccessResult result = ReadRegister(static_cast<std::uint16_t>(r), value, true);
        if (result != AccessResult::Ok) return ExceptionPdu(function, ExceptionCode(result));
        PutBe16(reply, value);
    }
    return reply;
}

std::vector<std::uint8_t> Controller::Impl::WriteOne(std::uint8_t function,
                                                     std::span<const std::uint8_t> pdu,
                                                     bool broadcast) {
    if (pdu.size() < 5) return ExceptionPdu(function, kTooLittleData);
    if (pdu.size() > 5) return ExceptionPdu(function, kTooMuchData);
    const bool unlocked = std::exchange(m_unlocked, false);
    const AccessResult result = WriteRegister(Be16(pdu, 1), Be16(pdu, 3), unlocked, broadcast);
    UpdateProgramState();
    if (result != AccessResult::Ok) return ExceptionPdu(function, ExceptionCode(result));
    ++m_counters.Writes;
    return {pdu.begin(), pdu.end()};
}

// Registers are written in order; a refused one ends the write and is answered, the ones
// before it keep their new values, as a controller working through the request would leave them.
std::vector<std::uint8_t> Controller::Impl::WriteMany(std::uint8_t function,
                                                      std::span<const std::uint8_t> pdu,
                                                      bool broadcast) {
    if (pdu.size() < 6) return ExceptionPdu(function, kTooLittleData);
    const std::uint16_t start = Be16(pdu, 1);
    const std::uint16_t count = Be16(pdu, 3);
    const std::size_t bytes = pdu[5];
    if (count == 0 || count > kMaxWords) return ExceptionPdu(function, kIllegalValue);
    if (bytes != count * 2u) return ExceptionPdu(function, kIllegalPacket);
    if (pdu.size() < 6 + bytes) return ExceptionPdu(function, kTooLittleData);
    if (pdu.size() > 6 + bytes) return ExceptionPdu(function, kTooMuchData);
    if (start + count > 0x10000) return ExceptionPdu(function, kIllegalAddress);
    const bool unlocked = std::exchange(m_unlocked, false);
    for (std::size_t i = 0; i < count; ++i) {
        const AccessResult result = WriteRegister(static_cast<std::uint16_t>(start + i),
                                                  Be16(pdu, 6 + 2 * i), unlocked, broadcast);
        UpdateProgramState();
        if (result != AccessResult::Ok) return ExceptionPdu(function, ExceptionCode(result));
        ++m_counters.Writes;
    }
    std::vector<std::uint8_t> reply = {function};
    PutBe16(reply, start);
    PutBe16(reply, count);
    return reply;
}

void Controller::Impl::AfterReply() {
    if (m_pendingLink) {
        m_owner.m_station = m_pendingLink->Station;
        m_owner.m_format = m_pendingLink->Format;
        m_pendingLink.reset();
    }
    if (m_pendingBootEntry) {
        m_pendingBootEntry = false;
        EnterBootLoader();
    }
    if (m_pendingBootLeave) {
        m_pendingBootLeave = false;
        LeaveBootLoader();
    }
}

void Controller::Impl::EnterBootLoader() {
    m_owner.m_bootLoader = std::make_unique<BootLoader>(m_words.OptionBytes);
    m_inBootLoader = true;
    m_unlocked = false;
    m_pendingBootEntry = false;
    m_pendingLink.reset();
}

void Controller::Impl::LeaveBootLoader() {
    m_inBootLoader = false;
    m_pendingBootLeave = false;
}

// --- process
// ----------------------------------------------------------------------------------------

// The number of register counts per engineering unit. A KVL and a KVN always work in tenths;
// KVM and KV7 follow their decimal point, except that a temperature input with no decimal is
// still kept in tenths (and shown rounded).
double Controller::Impl::Scale() const {
    if (m_family == Family::KVL || m_family == Family::KVN) return 10;
    const int dp = std::clamp<int>(Stored(shared::DecimalPoint), 0, 3);
    const int unit = Stored(shared::InputUnit);
    if (dp == 0 && unit < 2) return 10;
    return std::pow(10.0, dp);
}

std::uint16_t Controller::Impl::ToRaw(double value) const {
    const double raw = std::round(value * Scale());
    return Word(static_cast<int>(std::clamp(raw, static_cast<double>(kLowestPvWord), 32767.0)));
}

double Controller::Impl::ShownPv() const { return m_process.Value() + m_noise + PvOffset(); }

void Controller::Impl::SetShownPv(double value) {
    m_noise = 0;
    m_process.SetValue(value - PvOffset());
    m_peakHigh = std::max(m_peakHigh, ShownPv());
    m_peakLow = std::min(m_peakLow, ShownPv());
}

std::uint16_t Controller::Impl::PvWord() const {
    if (m_pvError) return *m_pvError;
    return ToRaw(ShownPv());
}

std::uint16_t Controller::Impl::Output1() const {
    if (m_pinned) return m_pinned->first;
    return static_cast<std::uint16_t>(m_process.Output1());
}

std::uint16_t Controller::Impl::Output2() const {
    if (m_pinned) return m_pinned->second;
    return static_cast<std::uint16_t>(m_process.Output2());
}

double Controller::Impl::ControlSv() const {
    if (m_run.Phase != ProgramRun::State::Idle) return ProgramSv();
    return StoredSigned(shared::Sv) / Scale();
}

ControlSettings Controller::Impl::Settings() const {
    ControlSettings s;
    const int mode = Stored(link::ControlModeRegister(m_model));
    s.Mode = mode == 1 ? ControlMode::OnOff : mode == 2 ? ControlMode::Manual : ControlMode::Pid;
    const int runStop = RunStop();
    s.Running = (runStop == 1 || runStop == 3) && !m_inBootLoader;
    s.SetValue = ControlSv();
    s.InputFault = m_pvError.has_value();
    const bool isKvl = m_family == Family::KVL;
    s.ProportionalBand =
        StoredSigned(isKvl ? kvl::ProportionalBand : shared::ProportionalBand) / 10.0;
    s.IntegralSeconds = Stored(isKvl ? kvl::IntegralTime : shared::IntegralTime);
    s.OffsetPermille = isKvl ? StoredSigned(kvl::PdOffset) * 10.0 : StoredSigned(shared::PdOffset);
    s.Hysteresis = StoredSigned(isKvl ? kvl::Hysteresis1 : shared::Hysteresis1) / Scale();

    using R = OutputRole;
    const int outputMode = Stored(link::OutputModeRegister(m_model));
    switch (m_family) {
        case Family::KVL:
            s.Output1 = (outputMode & 1) ? R::Cool : R::Heat;
            s.Output2 = R::None;
            s.Output1Lower = StoredSigned(kvl::OutputLowerLimit) * 10;
            s.Output1Upper = StoredSigned(kvl::OutputUpperLimit) * 10;
            s.Manual1 = Stored(kvl::ManualOutput1);
            break;
        case Family::KVM: {
            static constexpr std::array<std::pair<R, R>, 4> kRoles = {
                {{R::Heat, R::None}, {R::Cool, R::None}, {R::Heat, R::Cool}, {R::Cool, R::Heat}}};
            std::tie(s.Output1, s.Output2) =
                kRoles[static_cast<std::size_t>(std::clamp(outputMode, 0, 3))];
            break;
        }
        case Family::KVN: {
            const int f1 = outputMode;
            const int f2 = Stored(kvn::Output2Function);
            s.Output1 = f1 == 1 ? R::Cool : f1 == 2 ? R::None : R::Heat;
            s.Output2 = f2 == 0 ? R::Heat : f2 == 1 ? R::Cool : R::None;
            break;
        }
        case Family::KV7: {
            static constexpr std::array<std::pair<R, R>, 8> kRoles = {{{R::Heat, R::Heat},
                                                                       {R::Cool, R::Heat},
                                                                       {R::Heat, R::Cool},
                                                                       {R::Cool, R::Cool},
                                                                       {R::Heat, R::None},
                                                                       {R::Cool, R::None},
                                                                       {R::Heat, R::None},
                                                                       {R::Cool, R::None}}};
            std::tie(s.Output1, s.Output2) =
                kRoles[static_cast<std::size_t>(std::clamp(outputMode, 0, 7))];
            s.Output1Upper = StoredSigned(kv7::Control1OutputUpper);
            s.Output1Lower = StoredSigned(kv7::Control1OutputLower);
            s.Output2Upper = StoredSigned(kv7::Control2OutputUpper);
            s.Output2Lower = StoredSigned(kv7::Control2OutputLower);
            s.Manual1 = Stored(kv7::Output1Level);
            s.Manual2 = Stored(kv7::Output2Level);
            break;
        }
    }
    if (m_family == Family::KVM || m_family == Family::KVN) {
        s.Output1Upper = s.Output2Upper = StoredSigned(shared::OutputUpperLimit) * 10;
        s.Output1Lower = s.Output2Lower = StoredSigned(shared::OutputLowerLimit) * 10;
        s.Manual1 = Stored(shared::Output1Level);
        s.Manual2 = Stored(shared::Output2Level);
    }
    if (m_pinned) {
        s.Mode = ControlMode::Manual;
        s.Running = true;
        s.Manual1 = m_pinned->first;
        s.Manual2 = m_pinned->second;
    }
    return s;
}

// Where the process rests with the outputs off and how far a full output moves it, in the
// unit the controller shows: room temperature in °C or °F, the bottom of the range for a
// linear input.
void Controller::Impl::UpdateAmbient() {
    const int unit = Stored(link::InputUnitRegister(m_model));
    if (unit == 0) {
        m_process.SetAmbient(kColdJunction * 9 / 5 + 32, 900);
    } else if (unit == 1) {
        m_process.SetAmbient(kColdJunction, 500);
    } else {
        const bool isKvl = m_family == Family::KVL;
        const double upper = StoredSigned(isKvl ? kvl::RangeUpper : shared::RangeUpper) / Scale();
        const double lower = StoredSigned(isKvl ? kvl::RangeLower : shared::RangeLower) / Scale();
        m_process.SetAmbient(lower, std::max(1.25 * (upper - lower), 1.0));
    }
}

bool Controller::Impl::AlarmOn(int alarm) const {
    std::uint16_t modeReg = 0, upperReg = 0, lowerReg = 0;
    if (m_family == Family::KVL) {
        if (alarm > 2) return false;
        modeReg = alarm == 1 ? kvl::Alarm1Mode : kvl::Alarm2Mode;
        upperReg = alarm == 1 ? kvl::Alarm1Upper : kvl::Alarm2Upper;
        lowerReg = alarm == 1 ? kvl::Alarm1Lower : kvl::Alarm2Lower;
    } else {
        // A KVN has no alarm 3: its mode register is the automatic synchronisation flag.
        if (m_family == Family::KVN && alarm == 3) return false;
        static constexpr std::array<std::uint16_t, 3> kModes = {
            shared::Alarm1Mode, shared::Alarm2Mode, shared::Alarm3Mode};
        static constexpr std::array<std::uint16_t, 3> kUpper = {
            shared::Alarm1Upper, shared::Alarm2Upper, shared::Alarm3Upper};
        static constexpr std::array<std::uint16_t, 3> kLower = {
            shared::Alarm1Lower, shared::Alarm2Lower, shared::Alarm3Lower};
        const auto i = static_cast<std::size_t>(alarm - 1);
        modeReg = kModes[i];
        upperReg = kUpper[i];
        lowerReg = kLower[i];
    }
    const AlarmKind kind = AlarmKindOf(m_family == Family::KV7, Stored(modeReg));
    AlarmInputs in;
    in.Pv = ShownPv();
    in.Sv = ControlSv();
    in.Upper = StoredSigned(upperReg) / Scale();
    in.Lower = StoredSigned(lowerReg) / Scale();
    in.InputFault = m_pvError.has_value();
    in.Phase = Phase();
    bool on = AlarmActive(kind, in);
    if (m_family == Family::KV7 && kind != AlarmKind::None) {
        const std::uint16_t options =
            Stored(static_cast<std::uint16_t>(kv7::Alarm1Options + alarm - 1));
        if (options & kv7::AlarmOptionInverse) on = !on;
    }
    return on;
}

std::uint16_t Controller::Impl::LampByte() const {
    const int unit = Stored(link::InputUnitRegister(m_model));
    const bool celsius = unit == 1;
    const bool fahrenheit = unit == 0;
    const bool tuning = Stored(link::AutoTuningRegister(m_model)) != 0;
    const bool out1 = Output1() > 0;
    const bool out2 = Output2() > 0;
    auto bit = [](bool on, int n) { return on ? 1 << n : 0; };
    if (m_family == Family::KVL) {
        // The KVL's own order: °F, °C, alarm 2, alarm 1, output 1, auto-tuning from bit 2 up.
        return static_cast<std::uint16_t>(bit(fahrenheit, 2) | bit(celsius, 3) |
                                          bit(AlarmOn(2), 4) | bit(AlarmOn(1), 5) | bit(out1, 6) |
                                          bit(tuning, 7));
    }
    return static_cast<std::uint16_t>(bit(AlarmOn(3), 0) | bit(AlarmOn(2), 1) | bit(celsius, 2) |
                                      bit(fahrenheit, 3) | bit(AlarmOn(1), 4) | bit(out2, 5) |
                                      bit(out1, 6) | bit(tuning, 7));
}

// The bit that tells the monitor its parameters need no re-read (KVL and KVM bit 0, KV7 bit 7)
// is cleared while auto-tuning rewrites the PID values.
std::uint16_t Controller::Impl::SecondStatusByte() const {
    return Stored(link::AutoTuningRegister(m_model)) != 0 ? 0x0000 : 0x0081;
}

std::uint16_t Controller::Impl::ProtectionWord() const {
    if (m_family != Family::KVN) return static_cast<std::uint16_t>(8 << 3);
    const std::uint8_t code = link::ProtectionCodeOfLevel(m_protectionLevel).value_or(8);
    return static_cast<std::uint16_t>((code << 3) | (m_passwordBits & 7));
}

void Controller::Impl::Step(std::int64_t ms) {
    UpdateProgramState();
    AdvanceProgram(ms);
    if (m_autoTuneLeftMs > 0) {
        m_autoTuneLeftMs -= ms;
        if (m_autoTuneLeftMs <= 0) {
            m_autoTuneLeftMs = 0;
            Store(link::AutoTuningRegister(m_model), 0);
        }
    }
    UpdateAmbient();
    m_process.Step(Settings(), static_cast<double>(ms) / 1000.0);
}

void Controller::Impl::Advance(std::int64_t ms) {
    if (ms <= 0) return;
    m_carryMs += std::min(ms, kMaxAdvanceMs);
    while (m_carryMs >= kStepMs) {
        Step(kStepMs);
        m_carryMs -= kStepMs;
    }
    // Measurement noise, drawn from the seeded generator only, so a seed replays exactly.
    const auto draw = static_cast<int>(m_rng() % 2001) - 1000;
    m_noise = kNoiseAmplitude * draw / 1000.0;
    m_peakHigh = std::max(m_peakHigh, ShownPv());
    m_peakLow = std::min(m_peakLow, ShownPv());
}

// --- programs
// ---------------------------------------------------------------------------------------

bool Controller::Impl::ProgramSelected() const {
    if (!HasPrograms()) return false;
    if (m_family == Family::KV7) return Stored(kv7::SvMode) == 2;
    return Stored(shared::ControlMode) == 3;
}

void Controller::Impl::UpdateProgramState() {
    if (!HasPrograms()) return;
    const int runStop = RunStop();
    const bool wanted = ProgramSelected() && (runStop == 1 || runStop == 3) && !m_inBootLoader;
    if (!wanted) {
        m_run = {};
        return;
    }
    if (m_run.Phase == ProgramRun::State::Idle) StartProgram();
}

void Controller::Impl::StartProgram() {
    m_run = {};
    m_run.Phase = ProgramRun::State::Running;
    std::uint16_t start = 0;
    if (ReadRegister(shared::StartProgram, start, false) != AccessResult::Ok) start = 0;
    m_run.Pattern = std::clamp<int>(start, 0, m_programs.ProgramCount() - 1);
    if (m_family == Family::KV7)
        m_run.Step = std::clamp(m_programs.StartStep(), 0, m_programs.StepsPerProgram() - 1);
    if (!SetUpStep(ShownPv())) FinishProgram(-1);
}

// The step ramps from where the last one ended (the PV for the first) to its set point over
// its time: equal set points make a soak.
bool Controller::Impl::SetUpStep(double from) {
    const Program& program = m_programs.ProgramAt(m_run.Pattern);
    if (m_run.Step < 0 || m_run.Step >= static_cast<int>(program.Steps.size())) return false;
    const ProgramStep& step = program.Steps[static_cast<std::size_t>(m_run.Step)];
    const bool perSecond = m_family == Family::KV7 &&
                           (Stored(shared::FunctionBits) & kv7::FunctionBitProgramTimeSeconds);
    m_run.From = from;
    m_run.To = step.SetPoint / 10.0;
    m_run.DurationMs = static_cast<std::int64_t>(step.Minutes) * (perSecond ? 1000 : 60'000);
    m_run.ElapsedMs = 0;
    return true;
}

void Controller::Impl::NextStep() {
    const double from = m_run.To;
    const Program& program = m_programs.ProgramAt(m_run.Pattern);
    ++m_run.Step;
    if (m_run.Step > program.LastStep || m_run.Step >= static_cast<int>(program.Steps.size())) {
        ++m_run.Cycle;
        if (m_run.Cycle < std::max(program.Cycles, 1)) {
            m_run.Step = 0;
        } else {
            if (program.Next < 0 || program.Next >= m_programs.ProgramCount()) {
                FinishProgram(program.Next);
                return;
            }
            m_run.Pattern = program.Next;
            m_run.Step = 0;
            m_run.Cycle = 0;
        }
    }
    if (!SetUpStep(from)) FinishProgram(-1);
}

// At the end the last set point is held; a KV7 told "end and stop" also stops control.
void Controller::Impl::FinishProgram(int next) {
    m_run.Phase = ProgramRun::State::Finished;
    m_run.From = m_run.To = ProgramSv();
    m_run.ElapsedMs = m_run.DurationMs = 0;
    if (m_family == Family::KV7 && next == kv7::EndOfProgramsAndStop) {
        Store(shared::RunStop, 0);
        m_run = {};
    }
}

void Controller::Impl::AdvanceProgram(std::int64_t ms) {
    if (m_run.Phase != ProgramRun::State::Running || RunStop() == 3) return;
    m_run.ElapsedMs += ms;
    for (int changes = 0;
         m_run.Phase == ProgramRun::State::Running && m_run.ElapsedMs >= m_run.DurationMs;) {
        const std::int64_t over = m_run.ElapsedMs - m_run.DurationMs;
        if (++changes > kMaxStepChanges) {
            FinishProgram(-1);
            return;
        }
        NextStep();
        if (m_run.Phase == ProgramRun::State::Running) m_run.ElapsedMs = over;
    }
}

double Controller::Impl::ProgramSv() const {
    if (m_run.DurationMs <= 0) return m_run.To;
    const double f = std::clamp(
        static_cast<double>(m_run.ElapsedMs) / static_cast<double>(m_run.DurationMs), 0.0, 1.0);
    return m_run.From + (m_run.To - m_run.From) * f;
}

int Controller::Impl::RemainingSeconds() const {
    if (m_run.Phase != ProgramRun::State::Running) return 0;
    const std::int64_t left = std::max<std::int64_t>(m_run.DurationMs - m_run.ElapsedMs, 0);
    return static_cast<int>(std::min<std::int64_t>((left + 999) / 1000, 0x7FFFFFFF));
}

ProgramPhase Controller::Impl::Phase() const {
    switch (m_run.Phase) {
        case ProgramRun::State::Finished:
            return ProgramPhase::Finished;
        case ProgramRun::State::Running:
            if (RunStop() == 3) return ProgramPhase::Held;
            if (m_run.To > m_run.From) return ProgramPhase::RampUp;
            if (m_run.To < m_run.From) return ProgramPhase::RampDown;
            return ProgramPhase::Soak;
        case ProgramRun::State::Idle:
            break;
    }
    return ProgramSelected() && RunStop() == 2 ? ProgramPhase::Stopped : ProgramPhase::Idle;
}

// --- direct access
// ----------------------------------------------------------------------------------

std::optional<std::uint16_t> Controller::Impl::Peek(std::uint16_t reg) {
    std::uint16_t value = 0;
    if (ReadRegister(reg, value, false) != AccessResult::Ok) return std::nullopt;
    return value;
}

bool Controller::Impl::Poke(std::uint16_t reg, std::uint16_t value) {
    const Row* row = FindRow(reg);
    if (!row || row->Acc == Access::Write || IsImagePort(reg) || reg == shared::StepImagePort)
        return false;
    if (reg == link::FirmwareVersionRegister(m_model)) {
        m_owner.m_firmwareVersion = value;
        return true;
    }
    if (reg == shared::Pv) {
        if (link::IsPvErrorWord(value)) return false;
        SetShownPv(link::ToSigned16(value) / Scale());
        return true;
    }
    // Registers the controller computes (outputs, lamps, status words) cannot be set.
    const bool stored = reg == shared::Sv || reg == shared::FunctionBits;
    if (!stored && LiveValue(reg)) return false;
    bool ok = false;
    if (row->Flags & kMenu)
        ok = m_menu.Write(reg, value) == AccessResult::Ok;
    else if (row->Flags & kProgram) {
        const AccessResult result = m_programs.Write(reg, value);
        ok = result == AccessResult::NotHere ? Store(reg, value) == AccessResult::Ok
                                             : result == AccessResult::Ok;
    } else {
        ok = Store(reg, value) == AccessResult::Ok;
    }
    UpdateProgramState();
    return ok;
}

// --- Controller
// -------------------------------------------------------------------------------------

Controller::Controller(Family family, std::uint8_t station, LineFormat format,
                       link::ControllerWords words, std::uint32_t seed)
    : m_family(family),
      m_station(station),
      m_format(format),
      m_firmwareVersion(DefaultFirmware(family)),
      m_bootLoader(std::make_unique<BootLoader>(words.OptionBytes)),
      m_impl(std::make_unique<Impl>(*this, words, seed)) {}

Controller::~Controller() = default;

LineFormat Controller::ListeningFormat() const {
    return m_impl->m_inBootLoader ? LineFormat::BootLoader() : m_format;
}

std::optional<std::vector<std::uint8_t>> Controller::HandleModbus(std::span<const std::uint8_t> pdu,
                                                                  bool broadcast) {
    return m_impl->HandleModbus(pdu, broadcast);
}

void Controller::AfterReply() { m_impl->AfterReply(); }

bool Controller::InBootLoader() const { return m_impl->m_inBootLoader; }

void Controller::EnterBootLoader() { m_impl->EnterBootLoader(); }

void Controller::LeaveBootLoader() { m_impl->LeaveBootLoader(); }

bool Controller::BootLoaderPending() const { return m_impl->m_pendingBootEntry; }

std::optional<std::vector<std::uint8_t>> Controller::HandleBootFrame(
    std::span<const std::uint8_t> frame) {
    if (!m_impl->m_inBootLoader) return std::nullopt;
    auto reply = m_bootLoader->Handle(frame);
    // A KVN starts its new firmware by itself once the image is verified.
    if (m_family == Family::KVN && m_bootLoader->Verified()) m_impl->m_pendingBootLeave = true;
    return reply;
}

void Controller::Advance(std::int64_t ms) { m_impl->Advance(ms); }

std::optional<std::uint16_t> Controller::Peek(std::uint16_t reg) const { return m_impl->Peek(reg); }

bool Controller::Poke(std::uint16_t reg, std::uint16_t value) { return m_impl->Poke(reg, value); }

void Controller::SetPvError(std::optional<std::uint8_t> code) {
    if (code)
        m_impl->m_pvError = static_cast<std::uint16_t>(0x8000 | *code);
    else
        m_impl->m_pvError.reset();
}

void Controller::SetKvlIdentificationFunction(std::uint8_t functionByte) {
    if (functionByte == link::reg::IdentFunction || functionByte == link::reg::KvlIdentReply ||
        functionByte == link::reg::KvlIdentException)
        m_impl->m_kvlIdentFunction = functionByte;
}

void Controller::SetFirmwareVersion(std::uint16_t version) { m_firmwareVersion = version; }

void Controller::SetProcessValue(double value) { m_impl->SetShownPv(value); }

double Controller::ProcessValue() const { return m_impl->ShownPv(); }

void Controller::SetSetValue(double value) { m_impl->StoreSetValue(value); }

void Controller::SetOutputLevels(std::uint16_t output1, std::uint16_t output2) {
    m_impl->m_pinned =
        std::pair{std::min<std::uint16_t>(output1, 1000), std::min<std::uint16_t>(output2, 1000)};
}

void Controller::ReleaseOutputLevels() { m_impl->m_pinned.reset(); }

std::uint16_t Controller::Output1Level() const { return m_impl->Output1(); }

std::uint16_t Controller::Output2Level() const { return m_impl->Output2(); }

bool Controller::SetProtection(int level, std::uint8_t passwordBits) {
    if (m_family != Family::KVN || level < 0 || level > 3) return false;
    m_impl->m_protectionLevel = level;
    m_impl->m_passwordBits = passwordBits & 7;
    return true;
}

bool Controller::SetPassword(int level, std::uint16_t password) {
    if (level < 1 || level > 3) return false;
    m_impl->m_passwords[static_cast<std::size_t>(level - 1)] = password;
    return true;
}

std::uint16_t Controller::Password(int level) const {
    if (level < 1 || level > 3) return 0;
    return m_impl->m_passwords[static_cast<std::size_t>(level - 1)];
}

int Controller::ProtectionLevel() const { return m_impl->m_protectionLevel; }

std::optional<LinkChange> Controller::PendingLinkChange() const { return m_impl->m_pendingLink; }

bool Controller::ProgramRunning() const {
    return m_impl->m_run.Phase == Impl::ProgramRun::State::Running;
}

bool Controller::Unlocked() const { return m_impl->m_unlocked; }

const ControllerCounters& Controller::Counters() const { return m_impl->m_counters; }

}  // namespace korvex::sim
