#include "platform/timer_host.h"

#include <QTimerEvent>
#include <algorithm>
#include <chrono>
#include <limits>

namespace korvex::platform {

TimerHost::TimerHost(std::function<void(int)> fired) : m_fired(std::move(fired)) {}

int TimerHost::StartOneShot(std::int64_t delayMs) {
    // Qt keeps intervals in an int of milliseconds; 24 days is far beyond any reply timer.
    const std::int64_t ms = std::clamp<std::int64_t>(delayMs, 0, std::numeric_limits<int>::max());
    return startTimer(std::chrono::milliseconds(ms), Qt::PreciseTimer);
}

void TimerHost::Stop(int timerId) {
    if (timerId != 0) killTimer(timerId);
}

void TimerHost::timerEvent(QTimerEvent* event) {
    const int id = event->timerId();
    // Qt timers repeat; ours are one-shot, so the first firing ends the timer.
    killTimer(id);
    if (m_fired) m_fired(id);
}

}  // namespace korvex::platform
