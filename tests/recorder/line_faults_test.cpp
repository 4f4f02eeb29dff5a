// The recorder over hostile lines: an adapter that echoes every request, and a device server
// that sends each reply twice, the copy right behind it (in RTU it would make one frame that
// fails its CRC; in ASCII it arrives as the next station is asked).
#include <gtest/gtest.h>

#include <string>

#include "recorder_rig.h"

namespace korvex::recorder {
namespace {

using testing::RecorderRig;

int Word(const RecordBytes& r, int slot) {
    return static_cast<std::int16_t>(r[2 * static_cast<std::size_t>(slot)] << 8 |
                                     r[2 * static_cast<std::size_t>(slot) + 1]);
}

TEST(RecorderOnHostileLines, EveryStationIsRecordedAndNoneDropped) {
    struct Case {
        const char* what;
        bool rtu;
        sim::FaultKind fault;
    };
    const Case cases[] = {
        {"an adapter that echoes every request, ASCII", false, sim::FaultKind::Echo},
        {"an adapter that echoes every request, RTU", true, sim::FaultKind::Echo},
        {"each reply followed at once by its copy, RTU", true, sim::FaultKind::Duplicate},
        {"each reply followed at once by its copy, ASCII", false, sim::FaultKind::Duplicate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecorderRig rig(c.rtu);
        sim::LineTiming timing;
        timing.WireTime = true;
        timing.TurnaroundMs = 5;
        rig.line.SetTiming(timing);
        for (std::uint8_t station : {1, 2, 3}) rig.Add(station).SetProcessValue(20 + station);
        rig.line.LineFaults().Rule(c.fault) = {1.0, 0};
        rig.line.LineFaults().DuplicateByMs = 0;
        std::vector<std::string> failures;
        rig.engine.ReplyFailed = [&](int, int, const std::string& text, bool) {
            failures.push_back(text);
        };
        rig.Addresses({1, 2, 3});
        rig.engine.StartBtClick();
        ASSERT_TRUE(rig.RunCycles(3));
        EXPECT_GE(rig.line.Counters().InjectedOf(c.fault), 9);
        EXPECT_TRUE(failures.empty()) << failures.front();
        for (const CycleReport& r : rig.Cycles)
            for (int slot = 0; slot < 3; ++slot)
                EXPECT_NE(static_cast<std::uint16_t>(Word(r.Record, slot)), kNoValueWord)
                    << "sample " << r.Sample << " slot " << slot;
        for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(rig.engine.Slot(slot).FailedAt, -1);
    }
}

}  // namespace
}  // namespace korvex::recorder
