/*
 * Plays both ends of a serial port inside one process, with the scheduler as its only clock. What
 * the program writes is recorded and passed to a callback at once. Bytes for the program take two
 * steps: a delayed task adds them to an input buffer, and a zero-delay flush hands the buffer
 * over. Timers and deliveries are scheduler tasks that check a shared flag first, so that none
 * touches a destroyed port.
 */
#include "sim/sim_port.h"

#include <algorithm>
#include <memory>

#include "link/tr.h"

namespace korvex::sim {

SimPort::SimPort(link::Scheduler& scheduler, std::string deviceName)
    : m_scheduler(scheduler), m_deviceName(std::move(deviceName)) {}

// The flag is cleared first, so a task that still runs returns before it uses the port; the known
// tasks are then cancelled as well.
SimPort::~SimPort() {
    *m_alive = false;
    for (auto& t : m_timers) m_scheduler.Cancel(t.Task);
    for (auto id : m_deliveries) m_scheduler.Cancel(id);
    m_scheduler.Cancel(m_flushTask);
}

bool SimPort::Open(link::PortError* error) {
    // Opening an open port succeeds without counting again, and a set failure matters only while
    // the port is closed.
    if (m_open) return true;
    if (m_openFailure != link::PortErrorKind::None) {
        if (error) {
            error->Kind = m_openFailure;
            error->Device = m_deviceName;
            error->Message = m_deviceName + ": " + link::PortErrorKindName(m_openFailure);
        }
        return false;
    }
    m_open = true;
    ++OpenCount;
    m_input.clear();
    return true;
}

bool SimPort::Configure(const link::PortSettings& settings) {
    if (RefuseSettings && RefuseSettings(settings)) return false;
    return SerialPort::Configure(settings);
}

void SimPort::Close() {
    if (!m_open) return;
    m_open = false;
    TapClosed();
    // The timer entries stay, so handles remain valid after a reopen. Deliveries under way are not
    // cancelled: they are dropped if the port is closed when they fall due.
    for (auto& t : m_timers) {
        m_scheduler.Cancel(t.Task);
        t.Task = link::Scheduler::kNoTask;
    }
    m_scheduler.Cancel(m_flushTask);
    m_flushTask = link::Scheduler::kNoTask;
    m_input.clear();
}

void SimPort::Write(std::span<const std::uint8_t> bytes) {
    if (!m_open) return;
    // Recorded before the callback runs, so a listener that looks at Writes already finds this
    // one.
    Writes.push_back({m_scheduler.NowMs(), {bytes.begin(), bytes.end()}, m_settings});
    if (OnProgramWrite) OnProgramWrite(bytes, m_settings);
}

void SimPort::DiscardInput() {
    m_input.clear();
    m_scheduler.Cancel(m_flushTask);
    m_flushTask = link::Scheduler::kNoTask;
}

// A handle is an index into the vector, and entries are never removed, so it stays valid for the
// port's life.
link::SerialPort::TimerHandle SimPort::AddTimer() {
    m_timers.push_back({});
    return static_cast<TimerHandle>(m_timers.size() - 1);
}

// Arming again replaces the pending task and starts the full time over.
void SimPort::ArmTimer(TimerHandle timer, int ticks) {
    if (timer < 0 || static_cast<std::size_t>(timer) >= m_timers.size() || !m_open) return;
    Timer& t = m_timers[static_cast<std::size_t>(timer)];
    m_scheduler.Cancel(t.Task);
    std::weak_ptr<bool> alive = m_alive;
    t.Task = m_scheduler.Schedule(
        static_cast<std::int64_t>(ticks) * link::kTickMs, [this, timer, alive] {
            if (alive.expired() || !*alive.lock()) return;
            // Cleared before the callback, which may arm the same timer again. The entry is looked
            // up by index because AddTimer can move the vector's storage.
            m_timers[static_cast<std::size_t>(timer)].Task = link::Scheduler::kNoTask;
            if (m_open && OnTimerFired) OnTimerFired(timer);
        });
}

void SimPort::DisarmTimer(TimerHandle timer) {
    if (timer < 0 || static_cast<std::size_t>(timer) >= m_timers.size()) return;
    Timer& t = m_timers[static_cast<std::size_t>(timer)];
    m_scheduler.Cancel(t.Task);
    t.Task = link::Scheduler::kNoTask;
}

bool SimPort::TimerArmed(TimerHandle timer) const {
    if (timer < 0 || static_cast<std::size_t>(timer) >= m_timers.size()) return false;
    return m_timers[static_cast<std::size_t>(timer)].Task != link::Scheduler::kNoTask;
}

void SimPort::DeliverToProgram(std::vector<std::uint8_t> bytes, std::int64_t delayMs) {
    std::weak_ptr<bool> alive = m_alive;
    // The id is known only after Schedule returns, so the task shares a pointer to it and can then
    // remove itself from the pending list.
    auto id = std::make_shared<link::Scheduler::TaskId>(link::Scheduler::kNoTask);
    *id = m_scheduler.Schedule(delayMs, [this, alive, id, bytes = std::move(bytes)] {
        if (alive.expired() || !*alive.lock()) return;
        m_deliveries.erase(std::remove(m_deliveries.begin(), m_deliveries.end(), *id),
                           m_deliveries.end());
        if (!m_open) return;
        m_input.insert(m_input.end(), bytes.begin(), bytes.end());
        // Only one flush is pending at a time. Two chunks due at the same moment both land in the
        // buffer before it runs, and the program gets them in one call.
        if (m_flushTask == link::Scheduler::kNoTask)
            m_flushTask = m_scheduler.Schedule(0, [this, alive] {
                if (alive.expired() || !*alive.lock()) return;
                Flush();
            });
    });
    m_deliveries.push_back(*id);
}

void SimPort::DeliverToProgram(std::string_view text, std::int64_t delayMs) {
    DeliverToProgram(std::vector<std::uint8_t>(text.begin(), text.end()), delayMs);
}

void SimPort::Flush() {
    m_flushTask = link::Scheduler::kNoTask;
    if (!m_open || m_input.empty()) return;
    std::vector<std::uint8_t> bytes;
    // Emptied before the handler runs, so a handler that closes the port or discards input does
    // not disturb the bytes it was given.
    bytes.swap(m_input);
    RaiseCharactersWaiting(bytes);
}

void SimPort::FailOpenWith(link::PortErrorKind kind) { m_openFailure = kind; }

void SimPort::Disconnect() {
    if (!m_open) return;
    // Closed before the error is raised, so the handler sees a closed port and may open it again.
    Close();
    link::PortError e;
    e.Kind = link::PortErrorKind::DeviceLost;
    e.Device = m_deviceName;
    e.Message = text::TrArg(KX_TR("%1 设备已断线"), {m_deviceName});
    RaiseError(e);
}

}  // namespace korvex::sim
