// The engines' clock and deferred work on the Qt event loop: a monotonic millisecond count
// that never jumps with the wall clock, the local time of day for record time stamps, and
// one-shot tasks run by the thread that runs the event loop.
#pragma once

#include <QElapsedTimer>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "link/clock.h"

namespace korvex::platform {

class TimerHost;

class QtScheduler final : public link::Scheduler {
  public:
    QtScheduler();
    ~QtScheduler() override;
    QtScheduler(const QtScheduler&) = delete;
    QtScheduler& operator=(const QtScheduler&) = delete;

    std::int64_t NowMs() const override;
    link::WallTime Wall() const override;
    // A negative delay counts as 0. Returns kNoTask when Qt cannot start a timer (no event
    // loop on this thread); the task then never runs.
    TaskId Schedule(std::int64_t delayMs, std::function<void()> task) override;
    void Cancel(TaskId id) override;

    // Tasks scheduled that have neither run nor been cancelled.
    std::size_t PendingTasks() const { return m_tasks.size(); }

  private:
    struct Task {
        int TimerId = 0;
        std::function<void()> Work;
    };
    void RunTask(int timerId);

    QElapsedTimer m_elapsed;
    std::unique_ptr<TimerHost> m_host;
    std::map<TaskId, Task> m_tasks;
    std::map<int, TaskId> m_byTimer;
    TaskId m_nextId = 1;
    // A task may destroy the scheduler; these keep the timer host alive until it returns.
    int m_running = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace korvex::platform
