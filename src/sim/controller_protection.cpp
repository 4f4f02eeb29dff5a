// A KVN's protection: level 0 (none) to 3 and the passwords of levels 1 to 3.
//
// - Level 0 takes every write; level 1 the set value and auto-tuning; level 2 the set value;
//   level 3 nothing. At every level the password entries, the unlock and the boot-loader entry
//   (a firmware update must stay possible) are taken; anything else is refused (exception 04).
// - Levels 2 and 3 answer reads only of PV, SV, the lamp byte, the firmware version, the
//   protection word and the program status; everything else there is 02.
// - Entering level n (0x106B + n) needs the enabled password of level n + 1; 0x106B with
//   anything but that password enters level 3, provided some password is enabled (otherwise
//   nobody could ever leave it). A wrong password is refused (04).
// - A password enable register (0x106E + n) enables a disabled password with the word written
//   as the new password, and disables an enabled one only when written with it; it is taken at
//   level 0 only, so a protected controller cannot be opened by setting a new password.

#include "sim/controller_impl.h"

namespace korvex::sim {

bool Controller::Impl::ReadAllowed(std::uint16_t reg) const {
    if (m_family != Family::KVN || m_protectionLevel < 2) return true;
    return reg == shared::Pv || reg == shared::Sv || reg == shared::StatusLamps ||
           reg == shared::FirmwareVersion || reg == shared::ProtectionWord ||
           (reg >= shared::ProgramStatus.Start && reg <= Last(shared::ProgramStatus));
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

std::uint16_t Controller::Impl::ProtectionWord() const {
    if (m_family != Family::KVN) return static_cast<std::uint16_t>(8 << 3);
    const std::uint8_t code = link::ProtectionCodeOfLevel(m_protectionLevel).value_or(8);
    return static_cast<std::uint16_t>((code << 3) | (m_passwordBits & 7));
}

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

std::uint8_t Controller::PasswordBits() const { return m_impl->m_passwordBits; }

}  // namespace korvex::sim
