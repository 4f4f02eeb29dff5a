// What a simulated controller takes as a write: the unlock of guarded registers, the
// communication write permission, the command registers and the writes that make it act.
//
// - The unlock opens exactly the next write request, whatever register it goes to, and that
//   write uses it up even when it fails; reads in between leave it open. This is how the
//   program uses it (unlock, then the one guarded write) and it keeps a stray unlock from
//   opening a later unrelated write.
// - The unlock also opens the reading of the adjustment block (KVL 0x4720..0x4727, KVM and
//   KVN 0x4730..0x4738): before it a read that touches the block is refused (04); after it the
//   block reads in every later cycle, whatever is written in between, until the controller
//   restarts (its boot loader). A KV7 reads its adjustment block with its parameters, no unlock.
// - The command registers (factory settings, clear adjustments, KVN boot-loader entry) are
//   guarded too: the program always sends its unlock before them.
// - Communication write permission: KVL 0x471A, KVM and KV7 0x4726 (reported again as bit 0
//   of 0x4717). While it is off the permission register itself is the only register that
//   takes a write. A KVN has no such permission: its protection level decides; its 0x4726 is
//   a plain stored flag that the program reads as its option word.
// - A broadcast acts at once where a station would wait for its echo to be out (0x470B,
//   boot-loader entry): nothing is sent, so nothing is waited for.
// - Factory settings restore the parameters, programs and menu attributes; the station, link
//   format, firmware version, protection level and passwords stay.
// - Clearing the input adjustments sets every offset and gain of the adjustment block to 0
//   (no correction); the output types stay.

#include <utility>

#include "link/frame_codec.h"
#include "sim/controller_impl.h"

namespace korvex::sim {

bool Controller::Impl::PermissionOn() const {
    if (m_family == Family::KVN) return true;
    return Stored(link::CommWritePermissionRegister(m_model)) != 0;
}

AccessResult Controller::Impl::WriteRegister(std::uint16_t reg, std::uint16_t value, bool unlocked,
                                             bool broadcast) {
    if (const auto target = Kv7ImageTarget(reg)) {
        if (!PermissionOn()) return AccessResult::Refused;
        if (*target == kReservedImageWord)
            return value == 0 ? AccessResult::Ok : AccessResult::IllegalValue;
        reg = *target;
    }
    const Row* row = FindRow(reg);
    if (!row || row->Acc == Access::Read) return AccessResult::IllegalAddress;
    if (!PermissionOn() && reg != link::CommWritePermissionRegister(m_model))
        return AccessResult::Refused;
    if (!ProtectionAllows(reg, value)) return AccessResult::Refused;
    if (reg == link::GuardRegister(m_model)) {
        if (value != m_words.UnlockWord) return AccessResult::IllegalValue;
        m_unlocked = true;
        m_adjustmentOpen = true;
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
    if (const auto port = WritePort(*row, reg, value)) {
        // The KV7 takes its time to file a downloaded program away.
        if (*port == AccessResult::Ok && m_family == Family::KV7 && reg == kv7::ProgramDownloadEnd)
            m_actingMs = m_times.ProgramEndMs;
        return *port;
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
    handled = false;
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

bool Controller::Impl::AdjustmentReadable(std::uint16_t reg) const {
    if (m_family == Family::KV7 || m_adjustmentOpen) return true;
    for (const link::RegisterBlock& block : link::AdjustBlocks(m_model))
        if (reg >= block.Start && reg < block.Start + block.Count) return false;
    return true;
}

}  // namespace korvex::sim
