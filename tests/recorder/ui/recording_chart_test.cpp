// The recorder's chart as data: its geometry, store, scale, grid, columns, time marks and the
// scroll, read back as drawing operations.
#include "recorder/ui/recording_chart.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "chart/canvas.h"
#include "chart/chart_painter.h"

namespace korvex::recorder {
namespace {

using chart::DrawingLog;
using chart::LineOp;

// The chart asks for a slot through the callback, so a test can change an address in slots and the
// chart sees it. Only slot 0 is in use at the start.
struct ChartFixture : ::testing::Test {
    explicit ChartFixture(int height = 600)
        : chart([this](int slot) -> RecorderSlot& { return slots.at(slot); }, height) {
        chart.SetCanvas(&log);
        slots[0].Address = 1;
        for (int i = 1; i < kSlotCount; ++i) slots[i].Address = 0;
    }
    // One live cycle: slot 0's value, the time, the column.
    void Sample(std::int64_t n, int value) {
        // Value and time go into the store first, because DrawNewSample draws column n from what
        // is stored. Tests call this with n rising from 0; sample 75 gets the time 8:01:15.
        chart.StoreTrendValue(0, n, value);
        chart.StoreSampleTime(
            n, {8, static_cast<std::uint8_t>(n / 60 % 60), static_cast<std::uint8_t>(n % 60), 0});
        chart.DrawNewSample(n);
    }
    std::vector<LineOp> SlotLines(int slot) const {
        const Rgb c = kSlotColours[static_cast<std::size_t>(slot)];
        // A slot's line is recognised by its pen alone: the slot's colour, 2 pixels wide, not
        // dotted. Other lines in the log are 1 pixel wide or have another colour.
        return log.Lines({{c.R, c.G, c.B}, 2, false});
    }
    std::vector<int> GridRows() const {
        std::vector<int> ys;
        // Grid rows are the level foreground lines that start at the plot's left edge; level lines
        // that start elsewhere are left out.
        for (const LineOp& l : log.Lines({chart.Foreground(), 1, false}))
            if (l.From.Y == l.To.Y && l.From.X == chart.Geometry().X0) ys.push_back(l.From.Y);
        return ys;
    }

    // Declared before the chart, whose callback refers to it.
    std::array<RecorderSlot, kSlotCount> slots{};
    RecordingChart chart;
    DrawingLog log;
};

TEST(ChartGeometry, ScalesWithTheWindowHeightAndCapsTheColumns) {
    // Sizes grow with height / 600 and are cut to whole pixels: at 1500 the factor is 2.5, so 795
    // becomes 1987 and 35 becomes 87. The columns reach 1800 there, and at 3000, where 720 x 5
    // would be 3600, they stay at 1800. X1 is X0 plus the columns.
    struct Case {
        int height, w, hc, x0, x1, y0, yb, c;
    } const cases[] = {
        {600, 795, 365, 35, 755, 5, 345, 720},
        {1080, 1431, 657, 63, 1359, 9, 621, 1296},
        // 2 x 1500 / 600 x 720 would be 2160 columns: the ring holds 1800.
        {1500, 1987, 912, 87, 1887, 12, 862, 1800},
        {3000, 3975, 1825, 175, 1975, 25, 1725, 1800},
    };
    for (const auto& c : cases) {
        const ChartGeometry g = ChartGeometry::ForHeight(c.height);
        EXPECT_EQ((std::array{g.W, g.Hc, g.X0, g.X1, g.Y0, g.Yb, g.C}),
                  (std::array{c.w, c.hc, c.x0, c.x1, c.y0, c.yb, c.c}))
            << c.height;
    }
}

TEST_F(ChartFixture, TheAutomaticScaleGrowsWithANewMaximumAndRedrawsTheWholeChart) {
    for (int n = 0; n < 10; ++n) Sample(n, 250);
    // Sample 0 has set the scale and the equal values after it left it alone. The copy keeps the
    // old bounds for the step below.
    const ChartScale before = chart.Scale();
    EXPECT_EQ(log.All<chart::FillOp>().size(), 1u) << "the frame of sample 0 only";
    EXPECT_LE(before.Bottom, 250);
    EXPECT_GE(before.Top, 250);
    log.Clear();
    // The upper bound belongs to the scale, so a value equal to Top must not cause a redraw.
    Sample(10, before.Top);  // on the top line: no growth
    EXPECT_TRUE(log.All<chart::FillOp>().empty());
    log.Clear();
    // Above the top, so the frame is filled once and the stored columns are drawn again. Column 0
    // has no point before it to join to, hence 11 segments for 12 samples.
    Sample(11, 5000);
    EXPECT_EQ(log.All<chart::FillOp>().size(), 1u);
    EXPECT_GE(chart.Scale().Top, 5000);
    EXPECT_EQ(SlotLines(0).size(), 11u) << "columns 1 .. 11 drawn again";
    // In automatic mode the bound's text is written by the chart, in tenths.
    EXPECT_EQ(chart.MaxScale, chart::TenthsText(chart.Scale().Top));
    EXPECT_NE(GridRows(), std::vector<int>{});
    // The new point lies inside the plot.
    EXPECT_GE(chart.LastY(0), chart.Geometry().Y0);
    EXPECT_LE(chart.LastY(0), chart.Geometry().Yb);
}

TEST_F(ChartFixture, AfterTheChartsWidthEachSampleScrollsThePlotOnePixel) {
    const ChartGeometry& g = chart.Geometry();
    // Samples 0 to C - 1 fill the columns from left to right without a scroll; sample C is the
    // first that has to make room.
    for (int n = 0; n < g.C; ++n) Sample(n, 250);
    EXPECT_TRUE(log.All<chart::CopyOp>().empty());
    EXPECT_EQ(chart.Column(), g.C - 1);
    Sample(g.C, 250);
    Sample(g.C + 1, 250);
    const auto copies = log.All<chart::CopyOp>();
    ASSERT_EQ(copies.size(), 2u);
    // The block starts one pixel right of where it lands, which is the shift. It reaches down to
    // Hc, below the plot's bottom Yb, and 16 pixels past X1, so what is drawn there moves along
    // with the curves.
    EXPECT_EQ(copies[0].Source, (chart::Rect{g.X0 + 1, g.Y0, g.X1 + 16, g.Hc}));
    EXPECT_EQ(copies[0].To, (chart::Point{g.X0, g.Y0}));
    const LineOp last = SlotLines(0).back();
    // The new segment starts on the last pixel before X1 (754 at height 600, where X1 is 755), and
    // the column number stays at C - 1 from now on.
    EXPECT_EQ(last.From.X, g.X0 + g.C - 1);
    EXPECT_EQ(chart.Column(), g.C - 1);
}

TEST_F(ChartFixture, TimeMarksEverySixtySamplesWithTheirLabelsAwayFromTheLeftEdge) {
    for (int n = 0; n < 130; ++n) {
        chart.StoreTrendValue(0, n, 250 + n % 7);
        // Seconds repeat every 60 samples, so samples 0, 60 and 120 share the time 9:0:0 and the
        // labels can be counted by one text.
        chart.StoreSampleTime(n, {9, 0, static_cast<std::uint8_t>(n % 60), 0});
    }
    // The samples were only stored, so the chart must be told which is the newest before the frame
    // and columns are drawn from the store.
    chart.SetNewest(129);
    chart.DrawChartFrame();
    for (int n = 0; n < 130; ++n) chart.DrawSampleColumn(n);
    const int x0 = chart.Geometry().X0;
    std::vector<int> marks;
    // The dotted pen (true) tells time marks from the grid lines, which have the same colour and
    // width.
    for (const LineOp& l : log.Lines({chart.Foreground(), 1, true})) marks.push_back(l.From.X);
    EXPECT_EQ(marks, (std::vector<int>{x0, x0 + 60, x0 + 120}));
    const std::vector<std::string> texts = log.Texts();
    // The time text of sample 0 (x = 0) is left out; 60 and 120 (9:0:0) carry theirs.
    EXPECT_EQ(std::ranges::count(texts, "9:0:0"), 2);
    EXPECT_EQ(chart.TimeLabel(0), "9:0:0");
    // The argument counts marks, not samples: mark 2 is sample 120, at 9:0:0, while sample 2 would
    // be 9:0:2.
    EXPECT_EQ(chart.TimeLabel(2), "9:0:0");
    EXPECT_EQ(chart.StatusText, "9:0:9");
    // 129 % 7 is 3, so the newest value is 253, shown as 25.3.
    EXPECT_EQ(chart.PV[0], chart::TenthsText(250 + 129 % 7));
}

TEST_F(ChartFixture, TheOldestPositionOfAFullRingIsItsFirstEntry) {
    // The largest ring: the oldest position of sample 2C - 1 is (C - 1 + 1) mod C = 0.
    RecordingChart tall([this](int slot) -> RecorderSlot& { return slots.at(slot); }, 1500);
    const int c = tall.Geometry().C;
    ASSERT_EQ(c, kChartColumnLimit);
    slots[1].Address = 2;
    // Two full rounds of the ring: samples 0 to 1799 are overwritten by 1800 to 3599. Only sample
    // 1800, at position 0, holds 900, so a start from any other position would give the height of
    // 100.
    for (int n = 0; n < 2 * c; ++n) {
        tall.StoreTrendValue(0, n, n == c ? 900 : 100);
        tall.StoreTrendValue(1, n, -500);
    }
    tall.SetNewest(2 * c - 1);
    tall.DrawChartFrame();
    // The frame leaves each slot's last height at its oldest value, kept inside the plot, as the
    // starting point for the columns that follow.
    EXPECT_EQ(tall.LastY(0),
              std::clamp(tall.ValueToY(900), tall.Geometry().Y0, tall.Geometry().Yb));
    // Slot 1 lies at -500 throughout, which keeps the two heights apart on the scale.
    EXPECT_NE(tall.LastY(0), tall.LastY(1));
}

TEST(TinyChart, TheScaleOfAWindowOnlyAFewPixelsHighStillEndsAndDividesByAtLeastOne) {
    std::array<RecorderSlot, kSlotCount> table{};
    table[0].Address = 1;
    for (ScaleMode mode : {ScaleMode::Automatic, ScaleMode::Fixed}) {
        RecordingChart tiny([&](int slot) -> RecorderSlot& { return table.at(slot); }, 10);
        // At height 10 the plot's bottom is 345 x 10 / 600 = 5, so the usual height Yb - 10 would
        // be negative. The scale must not divide by it.
        ASSERT_LE(tiny.Geometry().Yb - 10, 0);
        tiny.DisplayMdChange(mode);
        tiny.MaxScale = "30000";
        tiny.MinScale = "-30000";
        // The stored extremes equal the typed bounds, so both modes face the same range: automatic
        // takes it from the values, fixed from the texts.
        tiny.StoreTrendValue(0, 0, -30000);
        tiny.StoreTrendValue(0, 1, 30000);
        tiny.SetNewest(1);
        tiny.DrawChartFrame();
        EXPECT_TRUE(tiny.Scale().UnitsPerPixel);
        // 60002 units over one pixel of height.
        EXPECT_GE(tiny.Scale().Factor, 30001) << static_cast<int>(mode);
        EXPECT_GE(tiny.ValueToY(30000), 0);
        EXPECT_LE(tiny.ValueToY(30000), tiny.Geometry().Yb);
    }
}

TEST_F(ChartFixture, AFixedScaleTakesTheTypedBoundsAndABadOneReturnsToAutomatic) {
    struct Case {
        const char *max, *min;
        ScaleMode mode;
    } const cases[] = {
        {"1000", "0", ScaleMode::Fixed},  {"12.5", "0", ScaleMode::Automatic},
        {"0", "0", ScaleMode::Automatic}, {"-10", "10", ScaleMode::Automatic},
        {"", "0", ScaleMode::Automatic},
    };
    for (const auto& c : cases) {
        // Chosen again for each row, since a rejected pair has switched the chart back to
        // automatic.
        chart.DisplayMdChange(ScaleMode::Fixed);
        chart.MaxScale = c.max;
        chart.MinScale = c.min;
        // Sample 0 draws the frame, and the typed bounds are checked then. The bad rows are a
        // fraction, an empty range, bounds the wrong way round and an empty text.
        Sample(0, 250);
        EXPECT_EQ(chart.Mode(), c.mode) << c.max << " / " << c.min;
    }
    // The fixed 0 .. 1000 keeps 100 tenths a row of 50 pixels: 1002 over 335 rows.
    chart.DisplayMdChange(ScaleMode::Fixed);
    chart.MaxScale = "1000";
    chart.MinScale = "0";
    Sample(0, 250);
    EXPECT_TRUE(chart.Scale().UnitsPerPixel);
    // The rows are Yb - 10 = 335, and 1002 / 335 is cut down to 2.
    EXPECT_EQ(chart.Scale().Factor, 2);
    EXPECT_EQ(chart.MaxScale, "1000") << "the typed text stays";
}

TEST_F(ChartFixture, TheBackgroundColourSetsTheForegroundAndRedraws) {
    struct Case {
        int item;
        chart::Rgb foreground;
    } const cases[] = {
        {0, chart::colours::White},
        {7, chart::colours::White},
        {8, chart::colours::Black},
        {15, chart::colours::Black},
    };
    // The items index the standard colours; 7 and 8 are the two sides of the change from white to
    // black foreground.
    for (const auto& c : cases) {
        log.Clear();
        chart.BGColorChange(c.item);
        EXPECT_EQ(chart.Foreground(), c.foreground) << c.item;
        const auto fills = log.All<chart::FillOp>();
        // One fill for each change: the background is redrawn once, in the new colour.
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].Colour, chart::kStandardColours[c.item]);
    }
}

TEST_F(ChartFixture, ANoValueMarkShowsErrStopsTheLineAndValuesAfterItDrawItAgain) {
    const int values[] = {250, 251, kNoValue, kNoValue, 253, 254};
    for (int n = 0; n < 6; ++n) {
        chart.StoreTrendValue(0, n, values[n]);
        chart.DrawNewSample(n);
        if (values[n] == kNoValue) {
            EXPECT_EQ(chart.PV[0], "Err") << n;
        }
    }
    // Columns 1, 4 (a fresh start at its own value) and 5.
    const std::vector<LineOp> lines = SlotLines(0);
    // Column 1 joins 250 to 251; columns 2 and 3 draw nothing; column 4 must not join 253 to the
    // value before the gap, so it is a level segment at its own height. Three is asserted first
    // because lines[1] is read next.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].From.X, chart.Geometry().X0 + 3);
    EXPECT_EQ(lines[1].From.Y, lines[1].To.Y);
    // The chart marks the gap without taking the slot out of use.
    EXPECT_EQ(slots[0].Address, 1);
    EXPECT_EQ(chart.PV[0], "25.4");
    EXPECT_EQ(chart.Maximum(0), 254) << "the mark is no value for the scale";
}

}  // namespace
}  // namespace korvex::recorder
