#include "shell/window_timer.h"

namespace korvex::shell {

WindowTimer::~WindowTimer() {
    *m_alive = false;
    m_scheduler.Cancel(m_task);
}

void WindowTimer::SetEnabled(bool enabled) {
    m_enabled = enabled;
    m_scheduler.Cancel(m_task);
    m_task = link::Scheduler::kNoTask;
    if (m_enabled) Arm();
}

void WindowTimer::SetInterval(int intervalMs) {
    m_intervalMs = intervalMs > 0 ? intervalMs : 1;
    if (m_enabled) SetEnabled(true);
}

void WindowTimer::Arm() {
    std::weak_ptr<bool> alive = m_alive;
    m_task = m_scheduler.Schedule(m_intervalMs, [this, alive] {
        if (alive.expired() || !*alive.lock()) return;
        m_task = link::Scheduler::kNoTask;
        // Re-armed before the handler runs, so that a handler that stops the timer wins.
        Arm();
        if (OnTimer) OnTimer();
    });
}

}  // namespace korvex::shell
