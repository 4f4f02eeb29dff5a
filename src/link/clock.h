// Time for the engines: a monotonic millisecond count, the wall clock of the record time
// stamps, and a scheduler for deferred work. ManualClock moves only when a test moves it,
// so long exchanges with many time-outs run in microseconds and always the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace korvex::link {

struct WallTime {
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::int64_t NowMs() const = 0;
    virtual WallTime Wall() const = 0;
};

class Scheduler : public Clock {
  public:
    using TaskId = std::uint64_t;
    static constexpr TaskId kNoTask = 0;
    // Runs `task` once, `delayMs` from now (0 = as soon as the current work is done).
    virtual TaskId Schedule(std::int64_t delayMs, std::function<void()> task) = 0;
    // Cancelling a task that ran or was cancelled does nothing.
    virtual void Cancel(TaskId id) = 0;
};

class ManualClock : public Scheduler {
  public:
    explicit ManualClock(std::int64_t startMs = 0, WallTime wallAtStart = {8, 0, 0, 0});

    std::int64_t NowMs() const override { return m_now; }
    WallTime Wall() const override;
    TaskId Schedule(std::int64_t delayMs, std::function<void()> task) override;
    void Cancel(TaskId id) override;

    // Moves time forward by `ms`, running every task that falls due on the way, in time
    // order (tasks due at the same moment in the order they were scheduled).
    void AdvanceBy(std::int64_t ms);
    void AdvanceTo(std::int64_t ms);
    // Runs the tasks due now without moving time.
    void RunDue() { AdvanceTo(m_now); }
    // Jumps to the next task and runs that one task only; false when nothing is scheduled.
    bool RunNext();
    // Runs tasks until `done` holds or `limitMs` of clock time have passed; returns `done()`.
    bool RunUntil(const std::function<bool()>& done, std::int64_t limitMs);
    bool Idle() const { return m_tasks.empty(); }
    std::size_t PendingTasks() const { return m_tasks.size(); }

  private:
    std::int64_t m_now;
    std::int64_t m_wallStartMs;
    TaskId m_nextId = 1;
    // key: (due time, id) keeps equal-time tasks in scheduling order
    std::map<std::pair<std::int64_t, TaskId>, std::function<void()>> m_tasks;
};

}  // namespace korvex::link
