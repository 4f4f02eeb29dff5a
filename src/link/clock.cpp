#include "link/clock.h"

namespace korvex::link {

ManualClock::ManualClock(std::int64_t startMs, WallTime wallAtStart)
    : m_now(startMs),
      m_wallStartMs(((static_cast<std::int64_t>(wallAtStart.Hour) * 60 + wallAtStart.Minute) * 60 +
                     wallAtStart.Second) *
                        1000 +
                    wallAtStart.Millisecond - startMs) {}

WallTime ManualClock::Wall() const {
    constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;
    std::int64_t ms = (m_wallStartMs + m_now) % kDayMs;
    if (ms < 0) ms += kDayMs;
    WallTime t;
    t.Millisecond = static_cast<int>(ms % 1000);
    ms /= 1000;
    t.Second = static_cast<int>(ms % 60);
    ms /= 60;
    t.Minute = static_cast<int>(ms % 60);
    t.Hour = static_cast<int>(ms / 60);
    return t;
}

Scheduler::TaskId ManualClock::Schedule(std::int64_t delayMs, std::function<void()> task) {
    const TaskId id = m_nextId++;
    m_tasks.emplace(std::make_pair(m_now + (delayMs < 0 ? 0 : delayMs), id), std::move(task));
    return id;
}

void ManualClock::Cancel(TaskId id) {
    for (auto it = m_tasks.begin(); it != m_tasks.end(); ++it) {
        if (it->first.second == id) {
            m_tasks.erase(it);
            return;
        }
    }
}

void ManualClock::AdvanceTo(std::int64_t ms) {
    while (!m_tasks.empty() && m_tasks.begin()->first.first <= ms) {
        auto node = m_tasks.extract(m_tasks.begin());
        if (node.key().first > m_now) m_now = node.key().first;
        node.mapped()();
    }
    if (ms > m_now) m_now = ms;
}

void ManualClock::AdvanceBy(std::int64_t ms) { AdvanceTo(m_now + ms); }

bool ManualClock::RunNext() {
    if (m_tasks.empty()) return false;
    auto node = m_tasks.extract(m_tasks.begin());
    if (node.key().first > m_now) m_now = node.key().first;
    node.mapped()();
    return true;
}

bool ManualClock::RunUntil(const std::function<bool()>& done, std::int64_t limitMs) {
    const std::int64_t end = m_now + limitMs;
    while (!done()) {
        if (m_tasks.empty() || m_tasks.begin()->first.first > end) {
            AdvanceTo(end);
            return done();
        }
        RunNext();
    }
    return true;
}

}  // namespace korvex::link
