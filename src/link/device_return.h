// A device that went away while a session had it open (a USB adapter pulled, the far end of a
// pseudo-terminal closed): the session keeps going and opens the same device path again, with
// the settings it had, until the device is back. The recorder tries at the ticks of its sample
// clock; the monitor, which has none, lets this helper try about once a second.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "link/clock.h"
#include "link/serial_port.h"

namespace korvex::link {

// How often the monitor opens a device that went away again.
inline constexpr int kDeviceRetryMs = 1000;

class DeviceReturn {
  public:
    explicit DeviceReturn(Scheduler& scheduler);
    ~DeviceReturn();
    DeviceReturn(const DeviceReturn&) = delete;
    DeviceReturn& operator=(const DeviceReturn&) = delete;

    bool Gone() const { return m_gone; }
    bool Retrying() const { return m_task != Scheduler::kNoTask; }

    // `port` lost its device and has closed itself; `error` names the device. From now on the
    // device is gone, and Reopen opens that same path (a /dev/serial/by-id link stays the link,
    // whatever a COM number would map to by then) with the settings the port had.
    void Lost(const SerialPort& port, const PortError& error);
    // One try: true when the device is back (the port open again, Gone over, the retries
    // ended). False while it is still away; `error` (when given) says why.
    bool Reopen(SerialPort& port, PortError* error = nullptr);
    // While the device is gone, runs `attempt` every `intervalMs` through the scheduler until
    // an attempt brings it back (Reopen) or the wait ends.
    void RetryEvery(int intervalMs, std::function<void()> attempt);
    // The session stopped: the device is no longer waited for and no retry is left behind.
    void End();

  private:
    void ScheduleAttempt();
    void CancelAttempt();

    Scheduler& m_scheduler;
    bool m_gone = false;
    PortSettings m_settings;
    int m_intervalMs = kDeviceRetryMs;
    std::function<void()> m_attempt;
    Scheduler::TaskId m_task = Scheduler::kNoTask;
    // Guards a scheduled attempt that outlives the helper.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace korvex::link
