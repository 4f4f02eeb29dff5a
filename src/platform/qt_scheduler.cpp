#include "platform/qt_scheduler.h"

#include <QTime>
#include <algorithm>

#include "platform/timer_host.h"

namespace korvex::platform {

QtScheduler::QtScheduler()
    : m_host(std::make_unique<TimerHost>([this](int timerId) { RunTask(timerId); })) {
    m_elapsed.start();
}

QtScheduler::~QtScheduler() {
    *m_alive = false;
    for (const auto& [timerId, task] : m_byTimer) m_host->Stop(timerId);
    // Destroyed from inside one of its own tasks: the host is still handing out that
    // firing, so it goes once control is back in the event loop.
    if (m_running > 0) m_host.release()->deleteLater();
}

std::int64_t QtScheduler::NowMs() const { return m_elapsed.elapsed(); }

link::WallTime QtScheduler::Wall() const {
    const QTime now = QTime::currentTime();
    return {now.hour(), now.minute(), now.second(), now.msec()};
}

link::Scheduler::TaskId QtScheduler::Schedule(std::int64_t delayMs, std::function<void()> task) {
    const int timerId = m_host->StartOneShot(std::max<std::int64_t>(delayMs, 0));
    if (timerId == 0) return kNoTask;
    const TaskId id = m_nextId++;
    m_tasks.emplace(id, Task{timerId, std::move(task)});
    m_byTimer.emplace(timerId, id);
    return id;
}

void QtScheduler::Cancel(TaskId id) {
    const auto it = m_tasks.find(id);
    if (it == m_tasks.end()) return;
    m_host->Stop(it->second.TimerId);
    m_byTimer.erase(it->second.TimerId);
    m_tasks.erase(it);
}

void QtScheduler::RunTask(int timerId) {
    const auto byTimer = m_byTimer.find(timerId);
    if (byTimer == m_byTimer.end()) return;
    const auto it = m_tasks.find(byTimer->second);
    m_byTimer.erase(byTimer);
    if (it == m_tasks.end()) return;
    // Out of the table before it runs: the task may cancel itself or schedule more.
    std::function<void()> work = std::move(it->second.Work);
    m_tasks.erase(it);
    if (!work) return;
    const std::shared_ptr<bool> alive = m_alive;
    ++m_running;
    work();
    if (*alive) --m_running;
}

}  // namespace korvex::platform
