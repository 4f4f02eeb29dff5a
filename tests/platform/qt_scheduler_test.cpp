/*
 * Runs a QtScheduler on the live Qt event loop and checks when its tasks run, how they are
 * cancelled, what its destruction does to them, and that its clocks keep time. Each test makes its
 * own scheduler and queues lambdas that write to local variables; they run once RunEventsFor or
 * RunEventsUntil turns the loop. To show that a dropped task stays dropped, the loop is turned
 * past the time it was due before the results are counted.
 */
#include "platform/qt_scheduler.h"

#include <gtest/gtest.h>

#include <QTime>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "test_support.h"

namespace korvex::platform {
namespace {

using support::RunEventsFor;
using support::RunEventsUntil;

// The difference of two whole-millisecond readings can come out up to a millisecond short of the
// real time, so exact bounds would fail now and then.
constexpr std::int64_t kSlackMs = 2;

struct Ran {
    std::string Name;
    std::int64_t AtMs;
};

TEST(QtSchedulerTest, TasksRunInTimeOrderAndNotBeforeTheirDelay) {
    QtScheduler scheduler;
    const std::vector<std::pair<std::string, std::int64_t>> plan = {
        {"poll", 60}, {"gap", 20}, {"timeout", 110}, {"now", 0}, {"retry", 40}};
    std::vector<Ran> ran;
    const std::int64_t start = scheduler.NowMs();
    // The plan is deliberately out of order, so running tasks in the order they were scheduled
    // would fail. Each task owns a copy of its name.
    for (const auto& [name, delay] : plan)
        scheduler.Schedule(delay, [&, name = name] {
            ran.push_back({name, scheduler.NowMs() - start});
        });
    EXPECT_TRUE(ran.empty()) << "nothing runs inside Schedule";
    EXPECT_EQ(scheduler.PendingTasks(), plan.size());

    ASSERT_TRUE(RunEventsUntil([&] { return ran.size() == plan.size(); }));
    const std::vector<std::string> order = {"now", "gap", "retry", "poll", "timeout"};
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(order[i]);
        EXPECT_EQ(ran[i].Name, order[i]);
        // Looks up the delay by name, because ran is in time order and plan is not: ran[1] is
        // "gap", which is checked against 20.
        for (const auto& [name, delay] : plan) {
            if (name == ran[i].Name) {
                EXPECT_GE(ran[i].AtMs, delay - kSlackMs);
            }
        }
    }
    EXPECT_EQ(scheduler.PendingTasks(), 0u);
}

TEST(QtSchedulerTest, CancelledTasksNeverRunAndStaleCancelsDoNothing) {
    QtScheduler scheduler;
    std::vector<std::string> ran;
    const auto early = scheduler.Schedule(0, [&] { ran.push_back("early"); });
    const auto dropped = scheduler.Schedule(20, [&] { ran.push_back("dropped"); });
    const auto droppedByTask = scheduler.Schedule(60, [&] { ran.push_back("dropped by task"); });
    scheduler.Schedule(10, [&] {
        ran.push_back("canceller");
        scheduler.Cancel(droppedByTask);
    });
    scheduler.Schedule(80, [&] { ran.push_back("last"); });
    scheduler.Cancel(dropped);
    // Five were scheduled and one cancelled. The task due at 60 still counts, as its canceller has
    // not run yet.
    EXPECT_EQ(scheduler.PendingTasks(), 4u);

    // "last" is due at 80, after both cancelled tasks, so either of them would already be in the
    // list by then.
    ASSERT_TRUE(RunEventsUntil([&] { return !ran.empty() && ran.back() == "last"; }));
    EXPECT_EQ(ran, (std::vector<std::string>{"early", "canceller", "last"}));

    // A task that ran, one cancelled twice, one that never existed.
    const auto later = scheduler.Schedule(30, [&] { ran.push_back("later"); });
    // None of these ids names a waiting task, and "later" must survive all four calls.
    scheduler.Cancel(early);
    scheduler.Cancel(dropped);
    scheduler.Cancel(link::Scheduler::kNoTask);
    scheduler.Cancel(later + 1000);
    ASSERT_TRUE(RunEventsUntil([&] { return ran.back() == "later"; }));
    EXPECT_EQ(ran.size(), 4u);
}

TEST(QtSchedulerTest, TasksScheduleAndCancelThemselves) {
    QtScheduler scheduler;
    int runs = 0;
    link::Scheduler::TaskId self = link::Scheduler::kNoTask;
    // A std::function, so that the body can schedule itself by name. Runs 1 and 2 schedule a
    // successor and run 3 does not.
    std::function<void()> poll = [&] {
        ++runs;
        scheduler.Cancel(self);  // already out of the table: no effect
        if (runs < 3) self = scheduler.Schedule(5, poll);
    };
    self = scheduler.Schedule(5, poll);
    ASSERT_TRUE(RunEventsUntil([&] { return runs == 3; }));
    // Ten times the 5 ms period, enough for an unwanted fourth run to show.
    RunEventsFor(50);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(scheduler.PendingTasks(), 0u);
}

TEST(QtSchedulerTest, NegativeDelayRunsAsSoonAsPossible) {
    QtScheduler scheduler;
    bool ran = false;
    EXPECT_NE(scheduler.Schedule(-500, [&] { ran = true; }), link::Scheduler::kNoTask);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(RunEventsUntil([&] { return ran; }, 1000));
}

TEST(QtSchedulerTest, DestroyedSchedulerRunsNothingMore) {
    int ran = 0;
    {
        QtScheduler scheduler;
        scheduler.Schedule(0, [&] { ++ran; });
        scheduler.Schedule(10, [&] { ++ran; });
    }
    RunEventsFor(60);
    EXPECT_EQ(ran, 0);

    // Also from inside one of its own tasks.
    auto owned = std::make_unique<QtScheduler>();
    // The task destroys the scheduler that is running it, so it counts first and touches nothing
    // of the scheduler afterwards. The task due at 30 goes with it, which leaves the count at 1.
    owned->Schedule(5, [&] {
        ++ran;
        owned.reset();
    });
    owned->Schedule(30, [&] { ++ran; });
    ASSERT_TRUE(RunEventsUntil([&] { return !owned; }));
    RunEventsFor(60);
    EXPECT_EQ(ran, 1);
}

TEST(QtSchedulerTest, ClockIsMonotonicAndWallIsTheTimeOfDay) {
    QtScheduler scheduler;
    using std::chrono::steady_clock;
    const std::int64_t before = scheduler.NowMs();
    const auto steadyBefore = steady_clock::now();
    std::int64_t last = before;
    // The condition doubles as the sampler: each time it is evaluated it compares the clock with
    // the previous reading, until 80 ms have passed.
    RunEventsUntil([&] {
        const std::int64_t now = scheduler.NowMs();
        EXPECT_GE(now, last);
        last = now;
        return steady_clock::now() - steadyBefore >= std::chrono::milliseconds(80);
    });
    const std::int64_t steadyMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now() - steadyBefore)
            .count();
    EXPECT_NEAR(scheduler.NowMs() - before, steadyMs, kSlackMs);

    const link::WallTime wall = scheduler.Wall();
    const int wallMs =
        ((wall.Hour * 60 + wall.Minute) * 60 + wall.Second) * 1000 + wall.Millisecond;
    const int nowMs = QTime::currentTime().msecsSinceStartOfDay();
    const int dayMs = 24 * 3600 * 1000;
    const int apart = std::abs(nowMs - wallMs);
    // The two readings may fall on either side of midnight. With 86399900 and 100 they are
    // 86399800 apart, but the other way round the day it is 200, which passes.
    EXPECT_LE(std::min(apart, dayMs - apart), 1000);
    EXPECT_GE(wall.Millisecond, 0);
    EXPECT_LT(wall.Millisecond, 1000);
}

}  // namespace
}  // namespace korvex::platform
