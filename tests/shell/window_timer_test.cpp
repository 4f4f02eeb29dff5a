/*
 * Drives WindowTimer from a hand-advanced clock, so ticks fall at exact milliseconds and the tests
 * do not wait in real time.
 */
#include "shell/window_timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace korvex::shell {
namespace {

TEST(WindowTimer, FiresEveryIntervalWhileEnabled) {
    link::ManualClock clock;
    WindowTimer timer(clock);
    std::vector<std::int64_t> at;
    timer.OnTimer = [&] { at.push_back(clock.NowMs()); };
    timer.SetInterval(1500);
    clock.AdvanceBy(5000);
    EXPECT_TRUE(at.empty());  // disabled at start

    timer.SetEnabled(true);
    // Enabled at 5000, it first fires one full interval later, at 6500; this span ends at 9600,
    // before the tick due at 11000.
    clock.AdvanceBy(4600);
    EXPECT_EQ(at, (std::vector<std::int64_t>{6500, 8000, 9500}));
    timer.SetEnabled(false);
    clock.AdvanceBy(10000);
    EXPECT_EQ(at.size(), 3u);
    EXPECT_TRUE(clock.Idle());
}

TEST(WindowTimer, AHandlerMayStopOrDestroyItsTimer) {
    link::ManualClock clock;
    auto timer = std::make_unique<WindowTimer>(clock);
    int fired = 0;
    timer->OnTimer = [&] {
        if (++fired == 2) timer->SetEnabled(false);
    };
    timer->SetEnabled(true);
    clock.AdvanceBy(10000);
    EXPECT_EQ(fired, 2);

    timer->OnTimer = [&] {
        ++fired;
        // This destroys the timer, and OnTimer with it, during its own call, so WindowTimer must
        // not touch its members once the handler returns.
        timer.reset();
    };
    timer->SetEnabled(true);
    clock.AdvanceBy(10000);
    EXPECT_EQ(fired, 3);
    EXPECT_TRUE(clock.Idle());
}

}  // namespace
}  // namespace korvex::shell
