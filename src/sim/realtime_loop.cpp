/*
 * Runs one-shot tasks and descriptor handlers in turn on the thread that calls Run. Each round
 * runs the tasks that are due, sleeps in ppoll until the next due time or an event, then calls the
 * handlers of the ready descriptors. Stop signals only write a byte to a pipe that the same ppoll
 * watches, so they end Run between handlers. Tasks and handlers should return quickly, since
 * nothing else runs meanwhile.
 */
#include "sim/realtime_loop.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

namespace korvex::sim {

namespace {

// A signal handler can reach only what is static; the loop that catches signals owns these.
int g_signalPipe[2] = {-1, -1};
struct sigaction g_previousInt {};
struct sigaction g_previousTerm {};

void OnStopSignal(int signal) {
    // write may change errno, and the interrupted code may be about to test it.
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const auto n = ::write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

RealtimeLoop::RealtimeLoop() : m_start(std::chrono::steady_clock::now()) {}

RealtimeLoop::~RealtimeLoop() {
    if (!m_catchingSignals) return;
    // The old handlers come back before the pipe closes; otherwise a signal in between would write
    // to a closed descriptor.
    sigaction(SIGINT, &g_previousInt, nullptr);
    sigaction(SIGTERM, &g_previousTerm, nullptr);
    ::close(g_signalPipe[0]);
    ::close(g_signalPipe[1]);
    g_signalPipe[0] = g_signalPipe[1] = -1;
}

std::int64_t RealtimeLoop::NowMs() const { return NowUs() / 1000; }

std::int64_t RealtimeLoop::NowUs() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 m_start)
        .count();
}

link::WallTime RealtimeLoop::Wall() const {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms)};
}

link::Scheduler::TaskId RealtimeLoop::Schedule(std::int64_t delayMs, std::function<void()> task) {
    // At NowUs() 2,000 a delay of 5 ms is due at 7,000.
    return ScheduleAtUs(NowUs() + (delayMs < 0 ? 0 : delayMs) * 1000, std::move(task));
}

link::Scheduler::TaskId RealtimeLoop::ScheduleAtUs(std::int64_t dueUs, std::function<void()> task) {
    const TaskId id = m_nextId++;
    // The key sorts by time, then by id, so tasks due at the same microsecond run in the order
    // they were scheduled.
    m_tasks.emplace(std::make_pair(dueUs, id), std::move(task));
    m_due.emplace(id, dueUs);
    return id;
}

void RealtimeLoop::Cancel(TaskId id) {
    auto it = m_due.find(id);
    // A task that has run or was cancelled is no longer in m_due, so cancelling it again does
    // nothing.
    if (it == m_due.end()) return;
    m_tasks.erase({it->second, id});
    m_due.erase(it);
}

void RealtimeLoop::Watch(int fd, short events, std::function<void(short)> handler) {
    m_watchers[fd] = {events, std::move(handler)};
}

void RealtimeLoop::SetEvents(int fd, short events) {
    auto it = m_watchers.find(fd);
    // Takes effect at the next ppoll, because Run rebuilds its list each round.
    if (it != m_watchers.end()) it->second.Events = events;
}

void RealtimeLoop::Unwatch(int fd) { m_watchers.erase(fd); }

bool RealtimeLoop::StopOnSignals(std::string* error) {
    if (m_catchingSignals) return true;
    // An open pipe means another loop owns the static state.
    if (g_signalPipe[0] >= 0) {
        if (error) *error = "another loop catches the stop signals already";
        return false;
    }
    // Non-blocking at both ends: the handler must not hang on a full pipe, and the draining read
    // in Run must end when it is empty.
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        if (error) *error = std::string("cannot make the signal pipe: ") + std::strerror(errno);
        return false;
    }
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, &g_previousInt);
    sigaction(SIGTERM, &sa, &g_previousTerm);
    m_catchingSignals = true;
    return true;
}

void RealtimeLoop::RunDue() {
    while (!m_tasks.empty() && !m_stopping) {
        auto it = m_tasks.begin();
        if (it->first.first > NowUs()) break;
        // The task is moved out and its entries erased before the call, so it may schedule or
        // cancel freely, even its own id.
        auto task = std::move(it->second);
        m_due.erase(it->first.second);
        m_tasks.erase(it);
        task();
    }
}

bool RealtimeLoop::Run(std::string* error) {
    // Lets a stopped loop run again; a Stop made before Run is therefore forgotten.
    m_stopping = false;
    std::vector<pollfd> fds;
    std::vector<int> order;
    while (!m_stopping) {
        RunDue();
        if (m_stopping) break;
        timespec timeout{};
        // With no task pending the null pointer lets ppoll wait for events without a limit.
        timespec* wait = nullptr;
        if (!m_tasks.empty()) {
            const std::int64_t us =
                std::clamp<std::int64_t>(m_tasks.begin()->first.first - NowUs(), 0, 60'000'000);
            timeout.tv_sec = static_cast<time_t>(us / 1'000'000);
            // 2,500,000 µs become 2 s and 500,000,000 ns. Waits are cut at 60 s; a later task just
            // takes another round.
            timeout.tv_nsec = static_cast<long>(us % 1'000'000) * 1000;
            wait = &timeout;
        }
        fds.clear();
        order.clear();
        // The signal pipe, when there is one, is always entry 0, so watcher k sits at fds[k + 1].
        if (m_catchingSignals) fds.push_back({g_signalPipe[0], POLLIN, 0});
        for (const auto& [fd, w] : m_watchers) {
            fds.push_back({fd, w.Events, 0});
            order.push_back(fd);
        }
        const int n = ::ppoll(fds.data(), fds.size(), wait, nullptr);
        if (n < 0) {
            // A caught signal interrupts ppoll despite SA_RESTART; the next round finds its byte
            // in the pipe.
            if (errno == EINTR) continue;
            if (error) *error = std::string("ppoll failed: ") + std::strerror(errno);
            return false;
        }
        if (n == 0) continue;
        std::size_t i = 0;
        if (m_catchingSignals) {
            if (fds[0].revents & POLLIN) {
                unsigned char buf[16];
                ssize_t got;
                // Empties the pipe; the last signal read is the one StopSignal reports.
                while ((got = ::read(g_signalPipe[0], buf, sizeof buf)) > 0)
                    m_stopSignal = buf[got - 1];
                m_stopping = true;
                break;
            }
            i = 1;
        }
        for (std::size_t k = 0; i < fds.size(); ++i, ++k) {
            if (!fds[i].revents || m_stopping) continue;
            // A handler may unwatch any descriptor, its own included.
            auto it = m_watchers.find(order[k]);
            if (it == m_watchers.end()) continue;
            // Called through a copy, because unwatching itself would destroy the stored function
            // while it runs.
            auto handler = it->second.Handler;
            handler(fds[i].revents);
        }
    }
    return true;
}

}  // namespace korvex::sim
