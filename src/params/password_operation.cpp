/*
 * Carries one password request through completed poll cycles. The first cycle without a pending
 * write runs Begin, which checks the request against the selected station and either finishes at
 * once or passes it to KvnProtection; later cycles run Judge. The constructor puts its own
 * handlers into KvnProtection's two callbacks, and these set m_writeSent, on which Begin and Judge
 * base their decisions. The handlers hold `this`, so the operation must stay alive as long as they
 * can be called.
 */
#include "params/password_operation.h"

#include "link/register_map.h"
#include "link/tr.h"

namespace korvex::params {

// The password of level n sits in bit n - 1. With bits 0b101, Enable 2 looks at bit 1, finds 0 and
// does not hold, while Disable 2 does. For these two actions Value must be at least 1, or the
// shift count is negative.
bool PasswordRequestHolds(const PasswordRequest& r, std::uint8_t code, std::uint8_t bits) {
    switch (r.Action) {
        case PasswordAction::Level:
            return link::ProtectionCodeOfLevel(r.Value) == code;
        case PasswordAction::Enable:
            return (bits >> (r.Value - 1)) & 1;
        case PasswordAction::Disable:
            return !((bits >> (r.Value - 1)) & 1);
    }
    return false;
}

// KvnProtection enters level 3 with a word of its own and opens no dialog, so there is nothing to
// ask the operator.
bool PasswordRequestNeedsPassword(const PasswordRequest& r) {
    return !(r.Action == PasswordAction::Level && r.Value == 3);
}

PasswordOperation::PasswordOperation(monitor::MonitorEngine& engine, KvnProtection& protection,
                                     PasswordRequest request, std::optional<std::uint16_t> password)
    : m_engine(engine), m_protection(protection), m_request(request), m_password(password) {
    // The answer is given inside the call that opens the dialog, so m_writeSent is already settled
    // when Pass1CloseUp returns to Begin.
    m_protection.ShowPasswordDialog = [this] { m_protection.PasswordDialogClosed(m_password); };
    m_protection.PasswordWriteRequested = [this](std::uint16_t) { m_writeSent = true; };
}

void PasswordOperation::Finish(PasswordOutcome outcome, std::string reason) {
    m_outcome = outcome;
    m_reason = text::Tr(reason);
}

void PasswordOperation::CycleCompleted() {
    // A settled outcome stays as it is, so the caller may go on reporting cycles.
    if (m_outcome != PasswordOutcome::Running) return;
    // The password write is on its way: its answer comes first.
    if (m_engine.State().PasswordWrite) return;
    // A write flag that was already set before the start holds back Begin too, not only Judge.
    if (!m_begun) {
        Begin();
        return;
    }
    Judge();
}

void PasswordOperation::Begin() {
    m_begun = true;
    const std::uint8_t slot = m_engine.State().SelectedSlot;
    // The slot's range is tested first because it guards the index into the stations.
    if (slot >= monitor::kSlotCount || !m_engine.Station(slot).Running)
        return Finish(PasswordOutcome::NotPossible, KX_TR("没有联机中的温控器"));
    const monitor::StationStatus& s = m_engine.Station(slot).Status;
    if (s.Model != link::kModelKvn)
        return Finish(PasswordOutcome::NotPossible, KX_TR("只有 KVN 温控器有密码功能"));
    const int v = m_request.Value;
    const bool levelValid =
        m_request.Action == PasswordAction::Level ? v >= 0 && v <= 3 : v >= 1 && v <= 3;
    // Must come before PasswordRequestHolds, which shifts by Value - 1.
    if (!levelValid) return Finish(PasswordOutcome::NotPossible, KX_TR("没有这个等级"));
    if (PasswordRequestHolds(m_request, s.ProtectionCode, s.PasswordBits))
        return Finish(PasswordOutcome::Unchanged);
    const std::uint8_t bits = s.PasswordBits & 7;
    switch (m_request.Action) {
        case PasswordAction::Level:
            // The same condition as in KvnProtection::ChangeLevel, which would pass over the pick
            // without a word. Example: level 1 with bits 0b101 gives (5 >> 1) & 1 = 0, and the
            // reason names level 1 and password 2.
            if (v < 3 && !((bits >> v) & 1))
                return Finish(PasswordOutcome::NotPossible,
                              text::TrArg(KX_TR("等级 %1 需要%2阶密码致能"),
                                          {std::to_string(v), std::to_string(v + 1)}));
            if (v == 3 && bits == 0)
                return Finish(PasswordOutcome::NotPossible,
                              KX_TR("没有致能的密码, 不能进入等级 3"));
            // Acted on at the next step 7.
            m_protection.SLevelClick(v);
            break;
        case PasswordAction::Enable:
        case PasswordAction::Disable:
            // Opening and closing go in pairs as on the panel: the first sets the engine's write
            // flag, the second clears it or leads to the write.
            m_protection.Pass1DropDown(v - 1);
            m_protection.Pass1CloseUp(v - 1, m_request.Action == PasswordAction::Enable ? 1 : 0);
            if (!m_writeSent) return Finish(PasswordOutcome::Refused, KX_TR("没有输入密码"));
            break;
    }
}

void PasswordOperation::Judge() {
    // The first cycle without a write counts to 1 and returns, the second counts to 2 and gives
    // up.
    if (!m_writeSent) {
        // The level is acted on at step 7 of the cycle after the pick; a cycle more is the most
        // it may take before the write shows up.
        if (++m_waitedCycles < 2) return;
        return Finish(PasswordOutcome::NotPossible, KX_TR("温控器未接受等级变更"));
    }
    const std::uint8_t slot = m_engine.State().SelectedSlot;
    if (slot >= monitor::kSlotCount) return Finish(PasswordOutcome::Refused);
    const monitor::StationStatus& s = m_engine.Station(slot).Status;
    // CycleCompleted does not get here while the write is unanswered, so this compares the state
    // held after the answer.
    Finish(PasswordRequestHolds(m_request, s.ProtectionCode, s.PasswordBits)
               ? PasswordOutcome::Done
               : PasswordOutcome::Refused);
}

}  // namespace korvex::params
