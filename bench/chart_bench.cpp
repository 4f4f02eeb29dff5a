// Drawing cost of the two value charts on a 1920 x 1080 screen, painted with QPainter on
// their images: one new sample (the recorder's column of ten table and the trend's step,
// both with the one-pixel scroll of a full chart) against a full redraw of the whole chart.
// The ratio printed by the counters is what the incremental drawing saves per second.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <array>
#include <cmath>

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

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
