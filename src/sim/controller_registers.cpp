// The register file of a simulated controller: which registers each family has, how they are
// accessed, the value range of the registers that hold a choice, and the words a controller
// leaves the factory with.
//
// - Registers that no row names are not there: a read or write of one is exception 02, as is a
//   read of a write-only register, a write of a read-only one and a block that runs off the
//   family's registers.
// - Reads inside the blocks the monitor polls or uploads always answer: a KVL's command
//   registers read 0, its manual output 1 (0x472A) and a KV7's slope time unit (0x1124) read
//   back the last word written, a KV7's download-end word (0x1129) reads 0.
// - Peek answers what a read would (without the KVN's reduced set and without moving an image
//   port); it has nothing for write-only registers and the image ports.

#include <algorithm>

#include "sim/controller_impl.h"

namespace korvex::sim {

namespace detail {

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
        // 0x1001..0x103C mirror the registers above (controller_ports.cpp), no row of their own.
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

}  // namespace detail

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

// `fromLine`: a master's read, with its side effects (image ports move on) and the KVN's
// reduced register set; otherwise a side-effect-free look (Peek, the pre-check of a block).
AccessResult Controller::Impl::ReadRegister(std::uint16_t reg, std::uint16_t& value,
                                            bool fromLine) {
    if (const auto target = Kv7ImageTarget(reg)) {
        if (*target == kReservedImageWord) {
            value = 0;
            return AccessResult::Ok;
        }
        reg = *target;
    }
    const Row* row = FindRow(reg);
    if (!row || row->Acc == Access::Write) return AccessResult::IllegalAddress;
    if (const auto port = ReadPort(*row, reg, value, fromLine)) return *port;
    if (const auto live = LiveValue(reg)) {
        value = *live;
        return AccessResult::Ok;
    }
    value = Stored(reg);
    return AccessResult::Ok;
}

std::optional<std::uint16_t> Controller::Impl::Peek(std::uint16_t reg) {
    std::uint16_t value = 0;
    if (ReadRegister(reg, value, false) != AccessResult::Ok) return std::nullopt;
    return value;
}

// Where a scenario's word for `reg` goes: the register itself, or the one a KV7 image word
// mirrors; nullopt when nothing can be set there.
std::optional<std::uint16_t> Controller::Impl::PokeTarget(std::uint16_t reg,
                                                          std::uint16_t value) const {
    if (const auto target = Kv7ImageTarget(reg)) {
        if (*target == kReservedImageWord) return std::nullopt;
        reg = *target;
    }
    const Row* row = FindRow(reg);
    if (!row || row->Acc == Access::Write || IsImagePort(reg) || reg == shared::StepImagePort)
        return std::nullopt;
    if (reg == link::FirmwareVersionRegister(m_model)) return reg;
    if (reg == shared::Pv) {
        if (link::IsPvErrorWord(value)) return std::nullopt;
        return reg;
    }
    // Registers the controller computes (outputs, lamps, status words) cannot be set.
    const bool stored = reg == shared::Sv || reg == shared::FunctionBits;
    if (!stored && LiveValue(reg)) return std::nullopt;
    if (!PortTakes(*row, reg, value)) return std::nullopt;
    return reg;
}

bool Controller::Impl::Poke(std::uint16_t reg, std::uint16_t value) {
    const auto target = PokeTarget(reg, value);
    if (!target) return false;
    reg = *target;
    if (reg == link::FirmwareVersionRegister(m_model)) {
        m_owner.m_firmwareVersion = value;
        return true;
    }
    if (reg == shared::Pv) {
        SetShownPv(link::ToSigned16(value) / Scale());
        return true;
    }
    const auto port = WritePort(*FindRow(reg), reg, value);
    const bool ok = (port ? *port : Store(reg, value)) == AccessResult::Ok;
    UpdateProgramState();
    return ok;
}

}  // namespace korvex::sim
