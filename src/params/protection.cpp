/*
 * Shows the selected KVN's protection word in SLevel and the three lists, and turns the operator's
 * changes there into password writes. A list goes from Pass1DropDown over Pass1CloseUp and the
 * dialog to PasswordDialogClosed, which writes; a level is only stored by SLevelClick and used by
 * ChangeLevel at step 7. Both share the engine's PasswordWrite flag: while it is set, the shown
 * items stay as they are and no level change starts. A list path that ends without a write
 * therefore has to clear it.
 */
#include "params/protection.h"

#include "link/register_map.h"
#include "monitor/poll_table.h"

namespace korvex::params {

namespace names = protection_names;
namespace kvn = link::reg::kvn;

KvnProtection::KvnProtection(monitor::MonitorEngine& engine) : m_engine(engine) {
    // The handler holds `this`; the destructor takes it off again, so the engine must outlive this
    // object.
    m_engine.ProtectionRead = [this](int slot, int step) { ProtectionRead(slot, step); };
}

KvnProtection::~KvnProtection() { m_engine.ProtectionRead = nullptr; }

void KvnProtection::SLevelClick(int item) {
    if (item >= 0 && item < kProtectionLevelCount) m_levelItem = item;
}

void KvnProtection::Pass1DropDown(int list) {
    if (list < 0 || list > 2) return;
    m_engine.SetPasswordWrite(true);
}

void KvnProtection::Pass1CloseUp(int list, int item) {
    if (list < 0 || list > 2 || item < 0 || item > 1) {
        m_engine.SetPasswordWrite(false);
        return;
    }
    auto& remembered = m_remembered[static_cast<std::size_t>(list)];
    // The remembered item is the station's bit as last shown, or a choice made since then.
    if (item == remembered) {
        // Closed without a change: nothing is pending, the display may go on.
        m_engine.SetPasswordWrite(false);
        return;
    }
    // Taken before the station has agreed. After a cancelled or refused password the next
    // ShowProtectionState puts the station's bit back.
    remembered = item;
    // Lists count from 0, the enable registers from 1: list 0 takes PasswordEnable(1).
    OpenDialog(*kvn::PasswordEnable(list + 1));
}

void KvnProtection::OpenDialog(std::uint16_t reg) {
    const std::uint8_t slot = m_engine.State().SelectedSlot;
    // Slot and address are kept from the moment of opening, so that a later change of selection
    // can be noticed.
    m_dialog = {true, reg, slot, slot < monitor::kSlotCount ? m_engine.Station(slot).Address : 0};
    if (ShowPasswordDialog) ShowPasswordDialog();
}

bool KvnProtection::DialogForSelected() const {
    const std::uint8_t slot = m_engine.State().SelectedSlot;
    if (slot >= monitor::kSlotCount || m_dialog.Slot != slot) return false;
    const monitor::MonitorStation& station = m_engine.Station(slot);
    // The slot number alone is not enough, since the same slot may by now hold another address or
    // model.
    return station.Running && station.Address == m_dialog.Address &&
           station.Status.Model == link::kModelKvn;
}

void KvnProtection::PasswordDialogClosed(std::optional<std::uint16_t> password) {
    // Read before Open is cleared; a close without an open dialog thus writes nothing.
    const bool forSelected = m_dialog.Open && DialogForSelected();
    m_dialog.Open = false;
    // A password entered for another station (the selection changed meanwhile) goes nowhere.
    if (!password || !forSelected || !RequestPasswordWrite(m_dialog.Register, *password))
        m_engine.SetPasswordWrite(false);
}

bool KvnProtection::RequestPasswordWrite(std::uint16_t reg, std::uint16_t value) {
    // A write the engine does not take leaves the flag to the caller and is not announced.
    if (!m_engine.RequestParameterWrite(reg, value)) return false;
    m_engine.SetPasswordWrite(true);
    if (PasswordWriteRequested) PasswordWriteRequested(reg);
    return true;
}

bool KvnProtection::Pending() const {
    // A dialog still open for another station does not count as pending for this one.
    return m_engine.State().PasswordWrite || (m_dialog.Open && DialogForSelected());
}

void KvnProtection::ProtectionRead(int slot, int step) {
    if (slot < 0 || slot >= monitor::kSlotCount || slot != m_engine.State().SelectedSlot) return;
    const monitor::MonitorStation& station = m_engine.Station(slot);
    if (station.Status.Model != link::kModelKvn) return;
    // The level change comes first, because ShowProtectionState overwrites m_levelItem with the
    // station's own level.
    if (step == 7) ChangeLevel(station);
    ShowProtectionState(slot);
}

// With k = SLevel's item: a level 0..2 whose password is enabled is entered with that
// password; level 3 is entered with any word, as long as some password is enabled.
void KvnProtection::ChangeLevel(const monitor::MonitorStation& station) {
    // Keeps a further step 7 from opening a second dialog or sending a second write.
    if (Pending()) return;
    const int k = m_levelItem;
    const std::uint8_t code = station.Status.ProtectionCode;
    const std::uint8_t bits = station.Status.PasswordBits;
    if (k >= 0 && k <= 2) {
        // Example: k = 1 with bits 0b010 opens the dialog if the station is not at level 1 yet;
        // with bits 0b101 nothing happens.
        if (code != *link::ProtectionCodeOfLevel(k) && ((bits >> k) & 1))
            OpenDialog(*kvn::PasswordEntry(k));
    } else if (k == 3 && code != 1 && (bits & 7) != 0) {
        // No dialog here: the low 16 bits of the station's request count serve as the word.
        RequestPasswordWrite(kvn::PasswordLevel0, static_cast<std::uint16_t>(station.RequestCount));
    }
}

void KvnProtection::ShowProtectionState(int slot) {
    if (slot < 0 || slot >= monitor::kSlotCount) return;
    const monitor::StationStatus& s = m_engine.Station(slot).Status;
    monitor::DisplayData& d = m_engine.Display();
    d.SetEnabled(names::SLevel, (s.PasswordBits & 7) != 0);
    // Only the enabling of SLevel follows the station during a write; refreshing the items would
    // undo the operator's choice under his hands.
    if (m_engine.State().PasswordWrite) return;
    m_levelItem = link::ProtectionLevelOfCode(s.ProtectionCode);
    d.SetValue(names::SLevel, m_levelItem);
    // Bits 0b101 show Pass1 and Pass3 as item 1 and Pass2 as item 0.
    for (int n = 0; n < 3; ++n) {
        const int bit = (s.PasswordBits >> n) & 1;
        m_remembered[static_cast<std::size_t>(n)] = bit;
        d.SetValue(names::PassList(n), bit);
    }
}

}  // namespace korvex::params
