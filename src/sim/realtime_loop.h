// The simulator's own event loop for korvex-sim: ppoll() on file descriptors, one-shot tasks on
// the monotonic clock in microseconds (a link::Scheduler, so the line runs on it as it runs on a
// ManualClock in the tests, and a MicroScheduler, so wire time is not rounded to milliseconds),
// and SIGINT/SIGTERM turned into an orderly stop through a self-pipe.
#pragma once

#include <poll.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sim/micro_scheduler.h"

namespace korvex::sim {

class RealtimeLoop final : public MicroScheduler {
  public:
    RealtimeLoop();
    ~RealtimeLoop() override;
    RealtimeLoop(const RealtimeLoop&) = delete;
    RealtimeLoop& operator=(const RealtimeLoop&) = delete;

    // Milliseconds and microseconds since the loop was made, from the monotonic clock.
    std::int64_t NowMs() const override;
    std::int64_t NowUs() const override;
    link::WallTime Wall() const override;
    // A negative delay counts as 0.
    TaskId Schedule(std::int64_t delayMs, std::function<void()> task) override;
    TaskId ScheduleAtUs(std::int64_t dueUs, std::function<void()> task) override;
    void Cancel(TaskId id) override;

    // Calls `handler` with poll's revents whenever `fd` is ready for `events` (POLLIN,
    // POLLOUT); watching a descriptor again replaces its events and handler.
    void Watch(int fd, short events, std::function<void(short revents)> handler);
    void SetEvents(int fd, short events);
    void Unwatch(int fd);

    // From now until the loop is destroyed SIGINT and SIGTERM stop Run instead of ending the
    // process; the handlers that were there before come back afterwards. One loop at a time.
    bool StopOnSignals(std::string* error);
    // The signal that stopped Run, or 0.
    int StopSignal() const { return m_stopSignal; }

    // Runs tasks and descriptor handlers until Stop or a stop signal. False when poll fails.
    bool Run(std::string* error);
    void Stop() { m_stopping = true; }

  private:
    void RunDue();

    std::chrono::steady_clock::time_point m_start;
    TaskId m_nextId = 1;
    // key: (due time in µs, id)
    std::map<std::pair<std::int64_t, TaskId>, std::function<void()>> m_tasks;
    std::map<TaskId, std::int64_t> m_due;
    struct Watcher {
        short Events = 0;
        std::function<void(short)> Handler;
    };
    std::map<int, Watcher> m_watchers;
    bool m_stopping = false;
    int m_stopSignal = 0;
    bool m_catchingSignals = false;
};

}  // namespace korvex::sim
