// The trend's samples, scale and drawings, read back as drawing operations (points, grid rows,
// labels) rather than pixels.
#include "monitor/trend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "chart/canvas.h"
#include "chart/chart_painter.h"

namespace korvex::monitor {
namespace {

using chart::DrawingLog;
using chart::LineOp;
using chart::Pen;
namespace colours = chart::colours;

// The pens pick operations out of the drawing log. The curve and the time marks share colour and
// width, so the last field alone tells them apart.
const Pen kCurve{colours::White, 1, false};
const Pen kGrid{colours::Silver, 1, false};
const Pen kTimeMark{colours::White, 1, true};

struct TrendFixture : ::testing::Test {
    // The canvas is set in the constructor's body, when both members exist, although log is
    // declared after trend. At the default height of 658 the plot has X0 35, Y0 225 and 720
    // columns.
    explicit TrendFixture(int height = 658) : trend(height) { trend.SetCanvas(&log); }

    // One timer tick with slot 0 running at `pv` (and selected).
    void Tick(std::uint16_t pv) { ASSERT_TRUE(trend.Timer1Timer({pv, {}, {}, {}}, 0)); }
    // A failed assertion in Tick returns from Tick alone; this loop still runs on.
    void Ticks(std::uint16_t pv, int n) {
        for (int i = 0; i < n; ++i) Tick(pv);
    }
    // The curve's segments (white, solid) that are not the frame's axes.
    std::vector<LineOp> Curve() const {
        // A segment that starts at X0 itself is left out with the axes, so the one from entry 0 to
        // entry 1 is never in the result.
        std::vector<LineOp> out;
        for (const LineOp& l : log.Lines(kCurve))
            if (l.From.X > trend.Geometry().X0) out.push_back(l);
        return out;
    }
    std::vector<int> MarkColumns() const {
        std::vector<int> xs;
        for (const LineOp& l : log.Lines(kTimeMark)) xs.push_back(l.From.X);
        return xs;
    }

    Trend trend;
    DrawingLog log;
};

TEST(TrendGeometry, ScalesWithTheHeightAndKeepsTheCurveWithinTheRing) {
    struct Case {
        int height, x0, y0, width;
    } const cases[] = {
        {658, 35, 225, 720},
        {1316, 70, 450, 1440},
        // 2 * 658 * 1.52: x1 - x0 would be 2188 columns, more than the ring holds.
        {2000, 106, 683, kTrendRingSize - 1},
        {0, 0, 0, 1},
    };
    // Sizes follow the height in proportion and are cut to whole pixels: 2000 * 225 / 658 is 683.9
    // and gives 683. X1 must follow the limited width, not the proportional one, and a height of 0
    // still leaves one column.
    for (const auto& c : cases) {
        const TrendGeometry g = TrendGeometry::ForHeight(c.height);
        EXPECT_EQ(g.X0, c.x0) << c.height;
        EXPECT_EQ(g.Y0, c.y0) << c.height;
        EXPECT_EQ(g.TrendWidth, c.width) << c.height;
        EXPECT_EQ(g.X1 - g.X0, g.TrendWidth) << c.height;
    }
}

TEST_F(TrendFixture, SamplesEverySlotThatRunsWhetherShownOrNotAndStopsWithNone) {
    // An empty entry is a slot that does not run. 0xFFFB is 65531 as an unsigned word and -5 once
    // read as signed. Slot 2 is sampled although slot 0 is selected, and nothing is drawn before
    // ShowChart.
    EXPECT_TRUE(trend.Timer1Timer({0xFFFB, {}, 300, {}}, 0));
    EXPECT_TRUE(trend.Timer1Timer({0xFFFB, {}, 310, {}}, 0));
    EXPECT_EQ(trend.Slot(0).Ring[1], -5);
    EXPECT_EQ(trend.Slot(2).Ring[1], 310);
    EXPECT_EQ(trend.Slot(2).WriteIndex, 2);
    EXPECT_EQ(trend.Slot(1).WriteIndex, 0);
    EXPECT_TRUE(log.Ops.empty());
    // With no running slot the return value is false, which tells the caller that there is nothing
    // left to sample.
    EXPECT_FALSE(trend.Timer1Timer({}, 0));
    trend.RestartSlot(2);
    EXPECT_EQ(trend.Slot(2).WriteIndex, 0);
    EXPECT_EQ(trend.Slot(2).Tick, 0);
}

TEST_F(TrendFixture, AConstantValueIsAFlatLineAtMidHeight) {
    // The samples come before ShowChart, so the whole curve is drawn at once from the ring.
    Ticks(250, 100);
    trend.ShowChart(0);
    EXPECT_EQ(trend.Scale().Mode, TrendScaleMode::Multiply);
    EXPECT_EQ(trend.Scale().Factor, 10);
    const std::vector<LineOp> curve = Curve();
    // Entries 1 to 99 are 99 points, joined by 98 segments.
    ASSERT_EQ(curve.size(), 98u);  // entries 1 .. 99
    const int y0 = trend.Geometry().Y0;
    for (const LineOp& l : curve) {
        EXPECT_EQ(l.From.Y, l.To.Y);
        // Half of 225 is row 112. One unit is 10 pixels high here, so the line may miss the middle
        // by up to one unit.
        EXPECT_LE(std::abs(l.To.Y - y0 / 2), trend.Scale().Factor);
    }
    // The grid rows are multiples of 10 at 10 pixels each, labelled in whole units.
    const std::vector<LineOp> rows = log.Lines(kGrid);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0].From.Y - rows[1].From.Y, 100);
    const std::vector<std::string> texts = log.Texts();
    EXPECT_NE(std::ranges::find(texts, "25.0"), texts.end());
}

TEST_F(TrendFixture, ANegativeWordIsSampledSignedAndLabelledInTenths) {
    // Showing the chart first makes each tick draw its own piece, so the last text in the log is
    // the label of tick 60.
    trend.ShowChart(0);
    Ticks(0xFFFB, 61);  // the sample of tick 60 gets its time mark and label
    EXPECT_EQ(trend.Slot(0).Ring[60], -5);
    EXPECT_EQ(MarkColumns(), std::vector<int>{trend.Geometry().X0 + 60});
    EXPECT_EQ(log.Texts().back(), "-0.5");
}

// Divide packs several units into a pixel, Multiply gives a unit several pixels. For 0 to 300 over
// 194 rows, factor 1 needs 300 rows and 2 needs 150, so 2 is taken. For 0 to 60 over 195 rows, 3
// gives 180 rows and fits while 4 gives 240 and does not. A range of 0 ends at factor 10.
TEST(TrendScaleRules, RangeGivesModeFactorAndGridStep) {
    struct Case {
        int height, low, high;
        TrendScaleMode mode;
        int factor, step;
    } const cases[] = {
        {656, 0, 300, TrendScaleMode::Divide, 2, 100},  // y0 224, h 194
        {658, 100, 100, TrendScaleMode::Multiply, 10, 10},
        {658, 0, 60, TrendScaleMode::Multiply, 3, 50},
        {658, -2000, 2000, TrendScaleMode::Divide, 21, 1000},
        // A tiny window: the loop still ends, at one pixel of height.
        {20, -30000, 30000, TrendScaleMode::Divide, 30001, 2000},
    };
    for (const auto& c : cases) {
        Trend trend(c.height);
        DrawingLog log;
        trend.SetCanvas(&log);
        // Low and high alternate, so both extremes are in the ring before the scale is chosen. The
        // cast turns a negative value into the word that the trend reads back as signed.
        for (int i = 0; i < 6; ++i)
            trend.Timer1Timer({static_cast<std::uint16_t>(i % 2 ? c.high : c.low), {}, {}, {}}, 0);
        trend.DrawTrendFull(0);
        EXPECT_EQ(trend.Scale().Mode, c.mode) << c.low << ".." << c.high;
        EXPECT_EQ(trend.Scale().Factor, c.factor) << c.low << ".." << c.high;
        EXPECT_EQ(trend.Scale().GridStep, c.step) << c.low << ".." << c.high;
    }
}

TEST_F(TrendFixture, AJumpOutOfThePlotRedrawsAtANewScale) {
    trend.ShowChart(0);
    // At a constant 250 a unit is 10 pixels high, so 251 moves the curve by 10 rows and stays
    // inside. 900 would lie 6500 rows higher, far outside the 225 available.
    Ticks(250, 10);
    log.Clear();
    Tick(251);
    EXPECT_TRUE(log.All<chart::FillOp>().empty()) << "a step inside the plot";
    Tick(900);
    // A single fill stands for a single full redraw; the step to 251 caused none.
    EXPECT_EQ(log.All<chart::FillOp>().size(), 1u);
    EXPECT_EQ(trend.Scale().Mode, TrendScaleMode::Divide);
    EXPECT_GT(trend.LastPoint().Y, 5);
    EXPECT_LE(trend.LastPoint().Y, trend.Geometry().Y0);
}

TEST_F(TrendFixture, AfterTheChartWidthEachSampleScrollsThePlotOnePixel) {
    trend.ShowChart(0);
    const TrendGeometry& g = trend.Geometry();
    // 720 samples fill the plot without any copying. From then on each tick moves the picture left
    // and draws one segment, from X1 - 1 to X1.
    Ticks(250, g.TrendWidth);
    EXPECT_TRUE(log.All<chart::CopyOp>().empty());
    log.Clear();
    Tick(251);
    Tick(252);
    const auto copies = log.All<chart::CopyOp>();
    ASSERT_EQ(copies.size(), 2u);
    // The copy goes from X0 + 2 to X0 + 1, one pixel left, and does not touch the value axis at
    // X0.
    EXPECT_EQ(copies[0].Source, (chart::Rect{g.X0 + 2, 0, g.X1 + 5, g.Y0}));
    EXPECT_EQ(copies[0].To, (chart::Point{g.X0 + 1, 0}));
    const std::vector<LineOp> curve = Curve();
    ASSERT_EQ(curve.size(), 2u);
    EXPECT_EQ(curve[1].From.X, g.X1 - 1);
    EXPECT_EQ(curve[1].To.X, g.X1);
    // A full drawing now shows the newest sample at the right end.
    log.Clear();
    trend.Paint(0);
    EXPECT_EQ(Curve().size(), static_cast<std::size_t>(g.TrendWidth - 1));
    EXPECT_EQ(Curve().back().To, trend.LastPoint());
    EXPECT_EQ(trend.LastPoint().X, g.X1);
}

TEST_F(TrendFixture, TheTickCounterRunsOnFrom120AndTheTimeMarksStayEverySixtySamples) {
    // Ticks count from 0, so this many samples end at 11998 and the next one is the last before
    // the counter restarts.
    Ticks(250, kTrendTickWrap - 1);
    trend.ShowChart(0);
    ASSERT_EQ(trend.Slot(0).NewestTick, 11998);
    Tick(250);
    ASSERT_EQ(trend.Slot(0).NewestTick, 11999);
    log.Clear();
    trend.Paint(0);
    // With tick 11999 at X1, the mark of tick 11940 stands at X1 - 59. One sample later it is at
    // X1 - 60 and the new mark at X1, still sixty apart. That works because 120, like the 12000 it
    // replaces, is a multiple of 60.
    const std::vector<int> before = MarkColumns();
    ASSERT_FALSE(before.empty());
    Tick(250);
    ASSERT_EQ(trend.Slot(0).NewestTick, kTrendTickRestart);
    log.Clear();
    trend.Paint(0);
    // Every mark moved one pixel to the left, and the new sample (tick 120) has one.
    std::set<int> expected;
    // A mark that would reach the value axis drops out of the plot.
    for (int x : before)
        if (x - 1 > trend.Geometry().X0) expected.insert(x - 1);
    expected.insert(trend.Geometry().X1);
    const std::vector<int> after = MarkColumns();
    EXPECT_EQ(std::set<int>(after.begin(), after.end()), expected);
}

TEST_F(TrendFixture, ARangeThatShrinksByMoreThanFiftyPixelsIsDrawnAgainInFull) {
    trend.ShowChart(0);
    const int width = trend.Geometry().TrendWidth;
    // These three samples span 0 to 1000. Twice the plot's width of samples at 500 then pushes
    // them well out of view.
    Ticks(0, 2);
    Tick(1000);  // divide mode, 1000 over 195 rows
    Ticks(500, 2 * width);
    // The extremes are taken again every 120 ticks once the ring wrapped: the range is 0 now.
    EXPECT_EQ(trend.Slot(0).Maximum, 500);
    EXPECT_EQ(trend.Slot(0).Minimum, 500);
    // 500 fits a plot scaled for 0 to 1000, so no jump out of it can have changed the mode; the
    // shrunken range did.
    EXPECT_EQ(trend.Scale().Mode, TrendScaleMode::Multiply);
}

// -5 is the case to watch: -5 / 10 is 0 in whole numbers and loses the sign, which must therefore
// be written separately. -32768 is the lowest signed word, and its magnitude does not fit into
// one.
TEST(TenthsText, SignWholeUnitsAndTheTenth) {
    struct Case {
        int value;
        const char* text;
    } const cases[] = {{253, "25.3"}, {-5, "-0.5"}, {-15, "-1.5"}, {0, "0.0"}, {-32768, "-3276.8"}};
    for (const auto& c : cases) EXPECT_EQ(chart::TenthsText(c.value), c.text);
}

}  // namespace
}  // namespace korvex::monitor
