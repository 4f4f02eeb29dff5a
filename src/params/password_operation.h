// One password operation on the selected KVN from start to read-back, as korvex-cli runs it:
// change the protection level, or enable or disable the password of a level. It goes through
// the panel's own logic (KvnProtection): the level is picked in SLevel and acted on at step 7,
// a password list is opened and switched; the dialog is answered with the given password. The
// outcome is judged on the protection state the station reports after the write's answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "monitor/monitor_engine.h"
#include "params/protection.h"

namespace korvex::params {

enum class PasswordAction { Level, Enable, Disable };

struct PasswordRequest {
    PasswordAction Action = PasswordAction::Level;
    int Value = 0;  // the level 0..3, or the password's level 1..3
};

enum class PasswordOutcome {
    Running,
    Done,         // the station reports what was asked for
    Unchanged,    // it held that state already; nothing was written
    Refused,      // the write went out and the station's state did not change to it
    NotPossible,  // not a KVN, or the level's password is not enabled: nothing was written
};

// Whether the protection state `code`/`bits` is what `request` asks for.
bool PasswordRequestHolds(const PasswordRequest& request, std::uint8_t code, std::uint8_t bits);
// Whether the request needs a password (entering level 3 does not).
bool PasswordRequestNeedsPassword(const PasswordRequest& request);

class PasswordOperation {
  public:
    // Answers `protection`'s dialog requests with `password` (nothing: the dialog is
    // cancelled).
    PasswordOperation(monitor::MonitorEngine& engine, KvnProtection& protection,
                      PasswordRequest request, std::optional<std::uint16_t> password);

    // Call at each completed poll cycle: the first one starts the operation from the state
    // read, a later one after the write's answer judges it.
    void CycleCompleted();

    PasswordOutcome Outcome() const { return m_outcome; }
    // Why it could not be done, for NotPossible, in the operator's language.
    const std::string& Reason() const { return m_reason; }
    // Whether a password write went out.
    bool WriteSent() const { return m_writeSent; }

  private:
    void Begin();
    void Judge();
    void Finish(PasswordOutcome outcome, std::string reason = {});

    monitor::MonitorEngine& m_engine;
    KvnProtection& m_protection;
    PasswordRequest m_request;
    std::optional<std::uint16_t> m_password;
    PasswordOutcome m_outcome = PasswordOutcome::Running;
    std::string m_reason;
    bool m_begun = false;
    bool m_writeSent = false;
    // Cycles waited for the level change at step 7 to take effect.
    int m_waitedCycles = 0;
};

}  // namespace korvex::params
