/*
 * Remembers the settings of a port that lost its device and opens the port with them again. Lost
 * stores them and marks the device gone; Reopen, called directly or from the callback given to
 * RetryEvery, clears that state through End once the port is open. Each retry is its own scheduler
 * task, queued after the previous attempt has returned.
 */
#include "link/device_return.h"

#include <algorithm>
#include <utility>

namespace korvex::link {

DeviceReturn::DeviceReturn(Scheduler& scheduler) : m_scheduler(scheduler) {}

DeviceReturn::~DeviceReturn() {
    *m_alive = false;
    CancelAttempt();
}

void DeviceReturn::Lost(const SerialPort& port, const PortError& error) {
    m_settings = port.Settings();
    if (!error.Device.empty()) m_settings.DevicePath = error.Device;
    m_gone = true;
}

bool DeviceReturn::Reopen(SerialPort& port, PortError* error) {
    if (!m_gone) return port.IsOpen();
    if (!port.IsOpen()) {
        // Settings the port refuses are reported by the Open that follows.
        if (!(port.Settings() == m_settings)) port.Configure(m_settings);
        if (!port.Open(error)) return false;
    }
    End();
    return true;
}

void DeviceReturn::RetryEvery(int intervalMs, std::function<void()> attempt) {
    CancelAttempt();
    if (!m_gone) return;
    m_intervalMs = std::max(intervalMs, 1);
    m_attempt = std::move(attempt);
    ScheduleAttempt();
}

void DeviceReturn::End() {
    m_gone = false;
    m_attempt = nullptr;
    CancelAttempt();
}

void DeviceReturn::ScheduleAttempt() {
    std::weak_ptr<bool> alive = m_alive;
    m_task = m_scheduler.Schedule(m_intervalMs, [this, alive] {
        // The flag is tested before any member is read, because the helper may be destroyed by
        // now.
        if (alive.expired() || !*alive.lock()) return;
        m_task = Scheduler::kNoTask;
        if (!m_gone || !m_attempt) return;
        // The attempt may end the wait, or the session that owns this helper.
        const std::function<void()> attempt = m_attempt;
        attempt();
        if (alive.expired() || !*alive.lock()) return;
        // An attempt that called RetryEvery has already queued a task; the m_task test prevents a
        // second one.
        if (m_gone && m_attempt && m_task == Scheduler::kNoTask) ScheduleAttempt();
    });
}

void DeviceReturn::CancelAttempt() {
    m_scheduler.Cancel(m_task);
    m_task = Scheduler::kNoTask;
}

}  // namespace korvex::link
