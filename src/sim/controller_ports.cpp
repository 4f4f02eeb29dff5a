// The ports of a simulated controller that hand out or take a table rather than one value:
// the parameter image port (KVL 0x472F, KVM and KVN 0x474C), the ramp/soak step image port and
// program registers (ProgramStore), and the KV7's menu item ports 0x112A and 0x112B
// (MenuTable).
//
// The KV7 keeps no image of its own: its 60 image words 0x1001..0x103C are a second view of
// live registers, each word with the register's access, range and checks (an input type
// beyond the list, a set value outside the input range, a key lock it does not know are
// refused as there), so what a download writes there is what the station then runs with. The
// download's order (input type, decimal point, input range, set value) and its pass-over rules
// fix the first words and the reserved ones; the rest is this simulator's own layout.

#include "sim/controller_impl.h"

namespace korvex::sim {

namespace {

// Image word k (register 0x1001 + k) and the register it mirrors.
constexpr std::array<std::uint16_t, 60> kKv7ImageWords = {
    shared::Sv,                // 0
    shared::RangeUpper,        // 1
    shared::RangeLower,        // 2
    shared::InputType,         // 3
    shared::ControlMode,       // 4: 2 (manual) makes the download write words 17 and 18
    shared::OutputMode,        // 5
    shared::Alarm1Upper,       // 6
    shared::Alarm1Lower,       // 7
    shared::Alarm2Upper,       // 8
    shared::Alarm2Lower,       // 9
    shared::Alarm3Upper,       // 10
    shared::Alarm3Lower,       // 11
    shared::ProportionalBand,  // 12
    shared::IntegralTime,      // 13
    shared::DerivativeTime,    // 14
    shared::IntegralDefault,   // 15
    shared::PdOffset,          // 16
    kv7::Output1Level,         // 17: the manual output levels
    kv7::Output2Level,         // 18
    shared::PCoefficient,      // 19
    shared::DeadBand,          // 20
    shared::Hysteresis1,       // 21
    shared::Hysteresis2,       // 22
    kReservedImageWord,        // 23..26: never downloaded
    kReservedImageWord,
    kReservedImageWord,
    kReservedImageWord,
    shared::ControlPeriod1,  // 27
    shared::ControlPeriod2,  // 28
    kReservedImageWord,      // 29
    shared::Alarm1Mode,      // 30
    shared::Alarm2Mode,      // 31
    shared::Alarm3Mode,      // 32
    shared::KeyLock,         // 33
    kReservedImageWord,      // 34
    shared::InputUnit,       // 35
    shared::RunStop,         // 36
    kv7::PidGroup,           // 37
    shared::StartProgram,    // 38
    kv7::StartStep,          // 39
    kv7::PidSv,              // 40
    kReservedImageWord,      // 41..46
    kReservedImageWord,
    kReservedImageWord,
    kReservedImageWord,
    kReservedImageWord,
    kReservedImageWord,
    kv7::OutputConfig,   // 47
    kReservedImageWord,  // 48..56
    kReservedImageWord,
    kReservedImageWord,
    kReservedImageWord,
    kReservedImageWord,
    kReservedImageWord,
    kReservedImageWord,
    kReservedImageWord,
    kReservedImageWord,
    shared::DecimalPoint,  // 57: downloaded right after the input type
    kReservedImageWord,    // 58, 59
    kReservedImageWord,
};

}  // namespace

std::optional<std::uint16_t> Controller::Impl::Kv7ImageTarget(std::uint16_t reg) const {
    if (m_family != Family::KV7 || reg < kv7::ImageBlock.Start ||
        reg >= kv7::ImageBlock.Start + kv7::ImageBlock.Count)
        return std::nullopt;
    return kKv7ImageWords[reg - kv7::ImageBlock.Start];
}

bool Controller::Impl::IsImagePort(std::uint16_t reg) const {
    const auto port = link::ParameterImagePort(m_model);
    return m_image && port && *port == reg;
}

// `fromLine` as in ReadRegister: only a master's read moves a port on; a look at a port that
// moves answers NotHere (there is no one value to show).
std::optional<AccessResult> Controller::Impl::ReadPort(const Row& row, std::uint16_t reg,
                                                       std::uint16_t& value, bool fromLine) {
    if (IsImagePort(reg)) {
        if (!fromLine) return AccessResult::NotHere;
        value = m_image->ReadPort();
        return AccessResult::Ok;
    }
    if (row.Flags & kMenu) {
        const AccessResult result = m_menu.Read(reg, value);
        return result == AccessResult::NotHere ? AccessResult::IllegalAddress : result;
    }
    if (row.Flags & kProgram) {
        if (reg == shared::StepImagePort && !fromLine) return AccessResult::NotHere;
        const AccessResult result = m_programs.Read(reg, value);
        // The KV7 upload reads every word of 0x1100..0x112F, its download-end word included.
        if (result == AccessResult::Ok ||
            (result != AccessResult::NotHere && reg != kv7::ProgramDownloadEnd))
            return result;
    }
    return std::nullopt;
}

// What WritePort would say, on copies of the stores: nothing changes.
bool Controller::Impl::PortTakes(const Row& row, std::uint16_t reg, std::uint16_t value) const {
    if (row.Flags & kMenu) {
        MenuTable menu = m_menu;
        return menu.Write(reg, value) == AccessResult::Ok;
    }
    if (row.Flags & kProgram) {
        ProgramStore programs = m_programs;
        programs.StartProgram();                // takes the header from the shared image
        programs.ShareParameterImage(nullptr);  // and leaves the image alone
        const AccessResult result = programs.Write(reg, value);
        return result == AccessResult::Ok || result == AccessResult::NotHere;
    }
    return true;
}

std::optional<AccessResult> Controller::Impl::WritePort(const Row& row, std::uint16_t reg,
                                                        std::uint16_t value) {
    if (IsImagePort(reg)) {
        m_image->WritePort(value);
        return AccessResult::Ok;
    }
    if (row.Flags & kMenu) {
        const AccessResult result = m_menu.Write(reg, value);
        return result == AccessResult::NotHere ? AccessResult::IllegalAddress : result;
    }
    if (row.Flags & kProgram) {
        const AccessResult result = m_programs.Write(reg, value);
        if (result != AccessResult::NotHere) return result;
    }
    return std::nullopt;
}

bool Controller::SetRawProgramHeader(int program, std::optional<std::uint8_t> lastStep,
                                     std::optional<std::uint8_t> cycles,
                                     std::optional<std::uint8_t> next) {
    if (m_family == Family::KVL) return false;
    return m_impl->m_programs.SetRawHeader(program, lastStep, cycles, next);
}

bool Controller::SetRawStartProgram(std::uint8_t program) {
    if (m_family == Family::KVL) return false;
    m_impl->m_programs.SetRawStartProgram(program);
    return true;
}

bool Controller::SetRawMenuAttributes(int item, std::optional<std::uint8_t> level,
                                      std::optional<std::uint8_t> hide) {
    if (m_family != Family::KV7) return false;
    return m_impl->m_menu.SetRaw(item, level, hide);
}

}  // namespace korvex::sim
