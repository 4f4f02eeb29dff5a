// A scheduler that also keeps time in microseconds. A character at 38400 baud takes 260 µs, so
// a line that counted whole milliseconds per frame would stretch an RTU exchange by a fifth;
// the simulator's own loop (RealtimeLoop) runs on this. A line on a plain link::Scheduler (the
// tests' ManualClock) works in the milliseconds it has.
#pragma once

#include <cstdint>
#include <functional>

#include "link/clock.h"

namespace korvex::sim {

class MicroScheduler : public link::Scheduler {
  public:
    // Microseconds on the same clock as NowMs (NowMs is NowUs / 1000, rounded down).
    virtual std::int64_t NowUs() const = 0;
    // Runs `task` once when the clock reaches `dueUs` (at once when that has passed).
    virtual TaskId ScheduleAtUs(std::int64_t dueUs, std::function<void()> task) = 0;
};

}  // namespace korvex::sim
