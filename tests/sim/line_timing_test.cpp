// Time on the simulated line: wire time, the busy time of a reply, and the microseconds the
// simulator's own loop keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <type_traits>
#include <vector>

#include "line_rig.h"
#include "sim/boot_loader.h"
#include "sim/line.h"
#include "sim/micro_scheduler.h"
#include "sim/realtime_loop.h"

namespace korvex::sim {
namespace {

using namespace rig;

// A scheduler whose clock moves on `StepUs` every time it is read, as a loaded machine's does
// between two looks at it; tasks run in the order they fall due.
class MovingClock : public MicroScheduler {
  public:
    explicit MovingClock(std::int64_t stepUs) : m_stepUs(stepUs) {}

    std::int64_t NowUs() const override { return m_us += m_stepUs; }
    std::int64_t NowMs() const override { return NowUs() / 1000; }
    link::WallTime Wall() const override { return {}; }
    TaskId Schedule(std::int64_t delayMs, std::function<void()> task) override {
        return ScheduleAtUs(NowMs() * 1000 + std::max<std::int64_t>(delayMs, 0) * 1000,
                            std::move(task));
    }
    TaskId ScheduleAtUs(std::int64_t dueUs, std::function<void()> task) override {
        const TaskId id = m_next++;
        m_tasks.emplace(std::pair{dueUs, id}, std::move(task));
        return id;
    }
    void Cancel(TaskId id) override {
        std::erase_if(m_tasks, [id](const auto& t) { return t.first.second == id; });
    }
    // Runs every task, moving the clock to each one's due time.
    void RunAll() {
        while (!m_tasks.empty()) {
            auto it = m_tasks.begin();
            m_us = std::max(m_us, it->first.first);
            auto task = std::move(it->second);
            m_tasks.erase(it);
            task();
        }
    }

  private:
    std::int64_t m_stepUs;
    mutable std::int64_t m_us = 0;
    TaskId m_next = 1;
    std::map<std::pair<std::int64_t, TaskId>, std::function<void()>> m_tasks;
};

// The same clock seen as a plain link::Scheduler: milliseconds only.
class MovingMsClock final : public link::Scheduler {
  public:
    explicit MovingMsClock(std::int64_t stepUs) : m_clock(stepUs) {}
    std::int64_t NowMs() const override { return m_clock.NowMs(); }
    link::WallTime Wall() const override { return {}; }
    TaskId Schedule(std::int64_t delayMs, std::function<void()> task) override {
        return m_clock.Schedule(delayMs, std::move(task));
    }
    void Cancel(TaskId id) override { m_clock.Cancel(id); }
    void RunAll() { m_clock.RunAll(); }

  private:
    MovingClock m_clock;
};

// A master that sends its next request the moment a whole reply is in, `exchanges` times.
template <class Clock>
LineCounters BackToBack(Clock& clock, SimLine& line, int exchanges, bool useTransmitAt) {
    const LineFormat format{38400, 8, link::Parity::None, 1, true};
    line.Add(Family::KVM, 1, format);
    line.SetTiming({.WireTime = true});
    const Bytes request = Frame(true, link::MakeRequestBody(1, link::fn::ReadRegisters, 0x4700, 4));
    int replies = 0;
    std::size_t got = 0;
    auto arrived = [&, format](const Bytes& bytes) {
        got += bytes.size();
        if (got < 13) return;  // 4 words: 13 bytes
        got = 0;
        if (++replies < exchanges) line.Receive(request, SettingsOf(format));
    };
    if (useTransmitAt)
        line.TransmitAt = [&](Bytes bytes, std::int64_t atUs) {
            if constexpr (std::is_base_of_v<MicroScheduler, Clock>)
                clock.ScheduleAtUs(atUs, [&, bytes] { arrived(bytes); });
        };
    else
        line.Transmit = [&](Bytes bytes, std::int64_t delayMs) {
            clock.Schedule(delayMs, [&, bytes] { arrived(bytes); });
        };
    line.Receive(request, SettingsOf(format));
    clock.RunAll();
    EXPECT_EQ(replies, exchanges);
    return line.Counters();
}

TEST(SimLineTiming, AMasterThatAnswersTheMomentAReplyIsInIsNeverTakenForBusy) {
    // The clock moves on while the line works out a reply: the moment the reply goes and the
    // end of the busy time must come from one reading.
    for (const std::int64_t step : {300, 700}) {
        SCOPED_TRACE(step);
        MovingMsClock ms(step);
        SimLine msLine(ms);
        const LineCounters a = BackToBack(ms, msLine, 500, false);
        EXPECT_EQ(a.Busy, 0);
        EXPECT_EQ(a.Answered, 500);

        MovingClock us(step);
        SimLine usLine(us);
        const LineCounters b = BackToBack(us, usLine, 500, true);
        EXPECT_EQ(b.Busy, 0);
        EXPECT_EQ(b.Answered, 500);
    }
}

TEST(SimLineTiming, WithWireTimeAReplyTakesAsLongAsItsCharactersAtTheBaud) {
    struct Case {
        LineFormat format;
        int turnaroundMs;
        int bitsPerCharacter;  // 1 start + data + parity + stop
    };
    const Case cases[] = {
        {kAscii, 0, 10},
        {LineFormat{2400, 8, link::Parity::Odd, 2, true}, 0, 12},
        {LineFormat{19200, 8, link::Parity::None, 1, true}, 7, 10},
        {LineFormat{38400, 7, link::Parity::None, 2, false}, 3, 10},
        // Here whole milliseconds per frame would add a fifth to the exchange.
        {LineFormat{38400, 8, link::Parity::None, 1, true}, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format.Text());
        Rig rig;
        Controller& kvm = rig.line.Add(Family::KVM, 1, c.format);
        rig.line.SetTiming({.WireTime = true});
        rig.line.SetTurnaround(kvm, c.turnaroundMs);
        rig.Use(c.format);
        const Bytes request = Frame(c.format.Rtu, kIdentBody);
        const Bytes reply = rig.Exchange(request);
        ASSERT_FALSE(reply.empty());
        ASSERT_EQ(rig.arrivals.size(), 1u);
        const double exact =
            (request.size() + reply.size()) * c.bitsPerCharacter * 1000.0 / c.format.Baud +
            c.turnaroundMs;
        // On a millisecond clock the whole exchange is rounded up once.
        EXPECT_GE(static_cast<double>(rig.arrivals[0].AtMs), exact);
        EXPECT_LT(static_cast<double>(rig.arrivals[0].AtMs), exact + 1.0);
    }
}

TEST(SimLineTiming, OnAMicrosecondClockTheReplyIsDueToTheMicrosecond) {
    MovingClock clock(0);
    SimLine line(clock);
    const LineFormat format{38400, 8, link::Parity::None, 1, true};
    line.Add(Family::KVM, 1, format);
    line.SetTiming({.WireTime = true, .TurnaroundMs = 1});
    std::vector<std::int64_t> due;
    line.TransmitAt = [&](Bytes, std::int64_t atUs) { due.push_back(atUs); };
    clock.ScheduleAtUs(1234, [&] { line.Receive(Frame(true, kIdentBody), SettingsOf(format)); });
    clock.RunAll();
    ASSERT_EQ(due.size(), 1u);
    // 8 request and 11 reply bytes of 10 bits at 38400 baud: 4947.9 µs, plus the turnaround.
    EXPECT_EQ(due[0], 1234 + 4948 + 1000);
    EXPECT_EQ(line.NowUs(), 1234);
}

TEST(SimLineTiming, ARequestThatEndsWhileAReplyIsOnTheWireIsIgnored) {
    Rig rig;
    rig.line.Add(Family::KVM, 1, kAscii);
    rig.line.SetTiming({.WireTime = true});
    const Bytes request = Frame(false, kIdentBody);
    rig.port.Write(request);
    rig.clock.AdvanceBy(20);  // the request's 17 characters are in; the reply is on its way
    rig.port.Write(request);
    rig.clock.AdvanceBy(2000);
    EXPECT_EQ(rig.arrivals.size(), 1u);
    EXPECT_EQ(rig.line.Counters().Busy, 1);
    EXPECT_EQ(rig.line.Counters().Ignored, 1);
    EXPECT_FALSE(rig.Exchange(request).empty()) << "free again once the reply is out";
}

// Writes `request` and says when its reply came, in ms from the write; -1 for none in `waitMs`.
std::int64_t ReplyAfter(Rig& rig, const Bytes& request, std::int64_t waitMs = 60'000) {
    rig.arrivals.clear();
    const std::int64_t start = rig.clock.NowMs();
    rig.port.Write(request);
    rig.clock.AdvanceBy(waitMs);
    return rig.arrivals.empty() ? -1 : rig.arrivals.front().AtMs - start;
}

TEST(SimLineTiming, LongOperationsAnswerAsLateAsTheirTimesSay) {
    struct Case {
        const char* Name;
        Family Unit;
        bool BootLoader;
        Bytes Request;
        int OperationTimes::*Time;
    };
    const Bytes programEnd =
        Frame(false, link::MakeRequestBody(1, link::fn::WriteRegister, 0x1129, 1));
    const std::vector<std::uint8_t> eraseAll = {kBootEraseAll};
    const Case cases[] = {
        {"end of a KV7 program download", Family::KV7, false, programEnd,
         &OperationTimes::ProgramEndMs},
        {"boot-loader erase", Family::KVN, true, BootLoader::MakeFrame(kBootErase, eraseAll),
         &OperationTimes::EraseMs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const std::optional<int> own : {std::optional<int>{}, std::optional<int>{37}}) {
            Rig rig;
            Controller& unit = rig.line.Add(c.Unit, 1, kAscii);
            OperationTimes times;
            if (own) {
                times.*c.Time = *own;
                unit.SetOperationTimes(times);
            }
            if (c.BootLoader) {
                unit.EnterBootLoader();
                rig.Use(LineFormat::BootLoader());
            }
            // An ordinary request first: answered at once.
            const Bytes plain = c.BootLoader ? BootLoader::MakeFrame(kBootReadOptionBytes, {})
                                             : Frame(false, kIdentBody);
            EXPECT_EQ(ReplyAfter(rig, plain), 0);
            EXPECT_EQ(ReplyAfter(rig, c.Request), times.*c.Time);
        }
    }
    EXPECT_GT(OperationTimes{}.EraseMs, 180 * 55) << "longer than a record write's reply timer";
    EXPECT_GT(OperationTimes{}.ProgramEndMs, 3 * 55) << "longer than the ordinary RTU timers";
    EXPECT_LT(OperationTimes{}.ProgramEndMs, 10 * 55) << "inside the long-write timer";
}

TEST(SimLineTiming, AReconfiguredKvnHearsNothingWhileItSettles) {
    for (const int settle : {200, 80}) {
        SCOPED_TRACE(settle);
        Rig rig;
        Controller& kvn = rig.line.Add(Family::KVN, 1, kAscii);
        OperationTimes times;
        times.SettleMs = settle;
        kvn.SetOperationTimes(times);
        // Station 1 stays, 9600 7E1 ASCII stays: only the settling is new.
        const std::uint16_t word = (1 << 8) | 0x80 | (1 << 2) | (2 << 4) | 0x01;
        const Bytes reconfigure =
            Frame(false, link::MakeRequestBody(1, link::fn::WriteRegister, 0x470B, word));
        EXPECT_EQ(ReplyAfter(rig, reconfigure, 0), 0) << "the echo comes at once";
        rig.clock.AdvanceBy(settle - 10);
        EXPECT_EQ(ReplyAfter(rig, Frame(false, kIdentBody), 5), -1);
        EXPECT_EQ(rig.line.Counters().Settling, 1);
        rig.clock.AdvanceBy(10);
        EXPECT_EQ(ReplyAfter(rig, Frame(false, kIdentBody)), 0) << "settled";
        EXPECT_EQ(rig.line.Counters().Settling, 1);
    }
}

TEST(RealtimeLoop, RunsTasksInTheOrderOfTheirMicrosecondDueTimes) {
    RealtimeLoop loop;
    std::vector<int> order;
    // Both fall into one millisecond: only their microseconds tell them apart.
    const std::int64_t ms = (loop.NowUs() / 1000 + 2) * 1000;
    loop.ScheduleAtUs(ms + 700, [&] { order.push_back(2); });
    loop.ScheduleAtUs(ms + 200, [&] { order.push_back(1); });
    loop.ScheduleAtUs(ms + 900, [&] { loop.Stop(); });
    ASSERT_TRUE(loop.Run(nullptr));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_GE(loop.NowUs(), ms + 900);
}

}  // namespace
}  // namespace korvex::sim
