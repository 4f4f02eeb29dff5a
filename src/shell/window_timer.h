// A window timer (the main window's Timer1): fires every interval while enabled, on the
// scheduler's thread. On a ManualClock it fires only as a test moves time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "link/clock.h"

namespace korvex::shell {

class WindowTimer {
  public:
    explicit WindowTimer(link::Scheduler& scheduler) : m_scheduler(scheduler) {}
    ~WindowTimer();
    WindowTimer(const WindowTimer&) = delete;
    WindowTimer& operator=(const WindowTimer&) = delete;

    // Enabling an enabled timer with a new interval restarts the count, as a window timer does.
    void SetEnabled(bool enabled);
    void SetInterval(int intervalMs);
    bool Enabled() const { return m_enabled; }
    int Interval() const { return m_intervalMs; }

    std::function<void()> OnTimer;

  private:
    void Arm();

    link::Scheduler& m_scheduler;
    bool m_enabled = false;
    int m_intervalMs = 1000;
    link::Scheduler::TaskId m_task = link::Scheduler::kNoTask;
    // A handler may destroy the timer; its pending task must then do nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace korvex::shell
