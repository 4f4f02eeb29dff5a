// Drawing cost of the two value charts on a 1920 x 1080 screen, painted with QPainter on
// their images: one new sample (the recorder's column of ten table and the trend's step,
// both with the one-pixel scroll of a full chart) against a full redraw of the whole chart.
// The ratio printed by the counters is what the incremental drawing saves per second. At the
// end, the recorder's full redraw beside a floor of plain QPainter drawing, in the same run.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "chart/ui/image_canvas.h"
#include "monitor/trend.h"
#include "recorder/ui/recording_chart.h"

namespace {

using namespace korvex;

constexpr int kScreenHeight = 1080;

int Wave(std::int64_t n, int slot) {
    return static_cast<int>(250 + 40 * slot + 60 * std::sin(static_cast<double>(n) / 90 + slot));
}

struct RecorderChartRig {
    RecorderChartRig()
        : chart([this](int s) -> recorder::RecorderSlot& { return table.at(s); }, kScreenHeight) {
        for (int s = 0; s < recorder::kSlotCount; ++s) table[s].Address = s + 1;
        const recorder::ChartGeometry& g = chart.Geometry();
        image = QImage(g.W, g.Hc, QImage::Format_RGB32);
        canvas = std::make_unique<chart::ImageCanvas>(image, QFont());
        chart.SetCanvas(canvas.get());
        // A full chart: every column holds a sample, the next one scrolls.
        for (n = 0; n < 2 * g.C; ++n) Store(n);
        chart.SetNewest(n - 1);
        chart.RedrawChart();
    }
    void Store(std::int64_t sample) {
        for (int s = 0; s < recorder::kSlotCount; ++s)
            chart.StoreTrendValue(s, sample, Wave(sample, s));
        chart.StoreSampleTime(sample, {8, static_cast<std::uint8_t>(sample / 60 % 60),
                                       static_cast<std::uint8_t>(sample % 60), 0});
    }
    std::array<recorder::RecorderSlot, recorder::kSlotCount> table{};
    recorder::RecordingChart chart;
    QImage image;
    std::unique_ptr<chart::ImageCanvas> canvas;
    std::int64_t n = 0;
};

void BM_RecorderNewSample(benchmark::State& state) {
    RecorderChartRig rig;
    for (auto _ : state) {
        rig.Store(rig.n);
        rig.chart.DrawNewSample(rig.n++);
        rig.canvas->End();
    }
    state.counters["columns"] = rig.chart.Geometry().C;
}
BENCHMARK(BM_RecorderNewSample)->Unit(benchmark::kMicrosecond);

void BM_RecorderFullRedraw(benchmark::State& state) {
    RecorderChartRig rig;
    for (auto _ : state) {
        rig.chart.RedrawChart();
        rig.canvas->End();
    }
    state.counters["columns"] = rig.chart.Geometry().C;
}
BENCHMARK(BM_RecorderFullRedraw)->Unit(benchmark::kMicrosecond);

struct TrendRig {
    TrendRig() : trend(kScreenHeight) {
        const monitor::TrendGeometry& g = trend.Geometry();
        image = QImage(g.Width, g.Height, QImage::Format_RGB32);
        canvas = std::make_unique<chart::ImageCanvas>(image, QFont());
        trend.SetCanvas(canvas.get());
        trend.ShowChart(0);
        for (int i = 0; i < 2 * g.TrendWidth; ++i) Tick();
    }
    void Tick() { trend.Timer1Timer({static_cast<std::uint16_t>(Wave(t++, 0)), {}, {}, {}}, 0); }
    monitor::Trend trend;
    QImage image;
    std::unique_ptr<chart::ImageCanvas> canvas;
    std::int64_t t = 0;
};

void BM_TrendStep(benchmark::State& state) {
    TrendRig rig;
    for (auto _ : state) {
        rig.Tick();
        rig.canvas->End();
    }
    state.counters["columns"] = rig.trend.Geometry().TrendWidth;
}
BENCHMARK(BM_TrendStep)->Unit(benchmark::kMicrosecond);

void BM_TrendFull(benchmark::State& state) {
    TrendRig rig;
    for (auto _ : state) {
        rig.trend.DrawTrendFull(0);
        rig.canvas->End();
    }
    state.counters["columns"] = rig.trend.Geometry().TrendWidth;
}
BENCHMARK(BM_TrendFull)->Unit(benchmark::kMicrosecond);

// The floor of a full redraw: QPainter alone on an image of the recorder chart's size, with
// what the chart holds: the background, two axes, a grid row every 50 pixels with its value
// text, a dotted time mark with its time text every 60 columns, and ten polylines of a sample
// a column, in QPainter's quickest pen (1 pixel; the chart's lines are 2 pixels wide).
void PaintFloor(QImage& image, const recorder::ChartGeometry& g,
                const std::array<QPolygon, recorder::kSlotCount>& lines) {
    QPainter p(&image);
    p.fillRect(image.rect(), Qt::white);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(g.X0 - 20, g.Yb + 1, g.X1 + 25, g.Yb + 1);
    p.drawLine(g.X0 - 1, g.Y0 + 2, g.X0 - 1, g.Hc - 5);
    const QFontMetrics metrics(p.font());
    for (int y = g.Yb; y > 0; y -= 50) {
        p.drawLine(g.X0, y, g.X1 + 20, y);
        p.drawText(g.X0 - 30, y - 6 + metrics.ascent(), QString::number(y / 10.0, 'f', 1));
    }
    QPen dotted(Qt::black, 1);
    dotted.setStyle(Qt::DotLine);
    for (int x = g.X0; x < g.X0 + g.C; x += recorder::kTimeMarkEvery) {
        p.setPen(dotted);
        p.drawLine(x, g.Y0, x, g.Yb);
        p.setPen(Qt::black);
        p.drawText(x - 35, g.Yb + 4 + metrics.ascent(), QStringLiteral("08:15:30"));
    }
    for (int s = 0; s < recorder::kSlotCount; ++s) {
        const chart::Rgb c = chart::kStandardColours[static_cast<std::size_t>(s + 1)];
        QPen pen(QColor(c.R, c.G, c.B), 1);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawPolyline(lines[static_cast<std::size_t>(s)]);
    }
}

double MedianMs(int runs, const std::function<void()>& what) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        what();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// The recorder chart's full redraw beside its floor, in the same run.
bool SideBySide() {
    RecorderChartRig rig;
    const recorder::ChartGeometry& g = rig.chart.Geometry();
    std::array<QPolygon, recorder::kSlotCount> lines;
    for (int s = 0; s < recorder::kSlotCount; ++s)
        for (int x = 0; x < g.C; ++x)
            lines[static_cast<std::size_t>(s)] << QPoint(g.X0 + x, g.Yb - Wave(x, s) / 2);
    QImage floorImage(g.W, g.Hc, QImage::Format_RGB32);
    constexpr int kRuns = 101;
    const double chart = MedianMs(kRuns, [&] {
        rig.chart.RedrawChart();
        rig.canvas->End();
    });
    const double floor = MedianMs(kRuns, [&] { PaintFloor(floorImage, g, lines); });
    const double ratio = chart / floor;
    std::printf("recorder chart full redraw %dx%d (%d columns, 10 slots), median of %d:\n", g.W,
                g.Hc, g.C, kRuns);
    std::printf(
        "  %.3f ms, floor (QPainter: 10 polylines, grid, labels) %.3f ms, ratio %.2f, "
        "goal <= 2.0: %s\n",
        chart, floor, ratio, ratio <= 2.0 ? "met" : "NOT MET");
    return ratio <= 2.0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return SideBySide() ? 0 : 1;
}
