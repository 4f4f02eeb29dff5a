// The ports of a simulated controller that hand out or take a table rather than one value:
// the parameter image port (KVL 0x472F, KVM and KVN 0x474C), the ramp/soak step image port and
// program registers (ProgramStore), and the KV7's menu item ports 0x112A and 0x112B
// (MenuTable).

#include "sim/controller_impl.h"

namespace korvex::sim {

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

}  // namespace korvex::sim
