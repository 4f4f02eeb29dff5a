// The trend in the monitor window offscreen: the "检视" menu's two views, the samples of a
// simulated station drawn in DrawIme, and the history that starts again with a new address.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFontInfo>
#include <QGroupBox>
#include <QScrollArea>
#include <QSpinBox>
#include <algorithm>
#include <utility>
#include <vector>

#include "monitor/control_names.h"
#include "monitor/ui/tp_monitor.h"
#include "monitor/ui/trend_chart.h"
#include "platform/translation.h"
#include "sim/line.h"
#include "sim/sim_port.h"
#include "test_support.h"

namespace korvex::monitor {
namespace {

struct TrendRig {
    TrendRig() : state(testing::TestProgramState(false)) {
        sim::Attach(port, line);
        // Characters take their time on the line: a second holds some twenty exchanges.
        sim::LineTiming timing;
        timing.WireTime = true;
        timing.TurnaroundMs = 5;
        line.SetTiming(timing);
        window.show();
    }
    sim::Controller& Add(std::uint8_t address, double pv) {
        sim::Controller& c = line.Add(sim::Family::KVM, address, testing::FormatOf(state));
        c.SetNoise(0);
        c.SetSetValue(pv);
        c.SetProcessValue(pv);
        return c;
    }
    // Seconds of polling, each ended by the trend timer.
    void Seconds(int n) {
        for (int i = 0; i < n; ++i) {
            clock.AdvanceBy(1000);
            window.Timer1Timer();
        }
    }
    QAction* Item(const char* name) { return window.findChild<QAction*>(name); }
    // Pixels of the curve's colour right of the value axis.
    int CurvePixels() {
        const QImage& p = window.DrawIme().Picture();
        const TrendGeometry& g = window.TrendModel().Geometry();
        int n = 0;
        for (int y = 1; y < g.Y0; ++y)
            for (int x = g.X0 + 1; x < g.X1; ++x) n += p.pixel(x, y) == qRgb(255, 255, 255);
        return n;
    }

    link::ManualClock clock;
    link::ProgramState state;
    sim::SimPort port{clock};
    sim::SimLine line{clock};
    TPMonitor window{state, port, clock};
};

TEST(TrendWindow, TheChartTakesThePanelsPlaceAndDrawsTheSelectedStation) {
    TrendRig rig;
    rig.Add(1, 25.0);
    rig.window.Engine().RunBt0Click(0);
    rig.Seconds(5);
    EXPECT_EQ(rig.window.TrendModel().Slot(0).WriteIndex, 5) << "sampled while not shown";
    // The main window's height changes while the slot runs: the history is kept.
    rig.window.ScaleTo(1080);
    EXPECT_EQ(rig.window.TrendModel().Slot(0).WriteIndex, 5);
    rig.window.ScaleTo(658);
    rig.Item(names::Record1)->trigger();
    EXPECT_TRUE(rig.window.DrawIme().isVisible());
    EXPECT_FALSE(rig.window.findChild<QScrollArea*>("ParaScroll")->isVisible());
    EXPECT_TRUE(rig.Item(names::Record1)->isChecked());
    rig.Seconds(60);
    EXPECT_GT(rig.CurvePixels(), 50);

    rig.Item(names::Setting1)->trigger();
    EXPECT_FALSE(rig.window.DrawIme().isVisible());
    EXPECT_TRUE(rig.window.findChild<QScrollArea*>("ParaScroll")->isVisible());
    EXPECT_FALSE(rig.window.TrendModel().Shown());

    // A new address for the selected slot: its history starts again.
    rig.Add(2, 30.0);
    rig.window.findChild<QSpinBox*>("ComAddr0")->setValue(2);
    EXPECT_EQ(rig.window.TrendModel().Slot(0).WriteIndex, 0);
    rig.Item(names::Record1)->trigger();
    ASSERT_TRUE(rig.window.DrawIme().isVisible());
    rig.window.Engine().RunBt0Click(0);
    EXPECT_FALSE(rig.window.Timer1().isActive());
    // The view ends with the last slot: the panel's place comes back.
    EXPECT_FALSE(rig.window.DrawIme().isVisible());
    EXPECT_FALSE(rig.window.TrendModel().Shown());
    EXPECT_TRUE(rig.window.findChild<QScrollArea*>("ParaScroll")->isVisible());
    EXPECT_FALSE(rig.window.TrendModel().Timer1Timer({}, 0)) << "no slot runs";
}

// Rows of the chart left of the value axis that hold grid labels, as runs of rows (label
// tops and heights) and the leftmost and rightmost columns any of them reaches.
struct AxisLabels {
    std::vector<std::pair<int, int>> Runs;
    int Leftmost = 1 << 20;
    int Rightmost = -1;
};

AxisLabels LabelsLeftOfTheAxis(const QImage& p, const TrendGeometry& g) {
    AxisLabels labels;
    int runStart = -1;
    // Below the time axis only its own line and the value axis' tail are drawn.
    for (int y = 1; y < g.Y0 - 2; ++y) {
        bool lit = false;
        for (int x = 1; x < g.X0; ++x) {
            if (p.pixel(x, y) == qRgb(0, 0, 0)) continue;
            lit = true;
            labels.Leftmost = std::min(labels.Leftmost, x);
            labels.Rightmost = std::max(labels.Rightmost, x);
        }
        if (lit && runStart < 0) runStart = y;
        if (!lit && runStart >= 0) {
            labels.Runs.emplace_back(runStart, y - runStart);
            runStart = -1;
        }
    }
    return labels;
}

// On every screen the chart is drawn at the size it is shown, its scale readable: several
// grid labels whole inside the picture, in the monitor's own text size, clear of the value
// axis also for a furnace's four-digit temperatures.
TEST(TrendWindow, TheScaleIsReadableAtEveryWindowSize) {
    for (const auto [height, from] :
         {std::pair{600, 25.0}, {768, 25.0}, {1080, 25.0}, {600, 1180.0}, {1080, 1180.0}}) {
        SCOPED_TRACE(::testing::Message() << height << " from " << from);
        TrendRig rig;
        rig.window.ScaleTo(height);
        QCoreApplication::processEvents();
        sim::Controller& c = rig.Add(1, from);
        rig.window.Engine().RunBt0Click(0);
        rig.Item(names::Record1)->trigger();
        for (int minute = 0; minute < 3; ++minute) {
            c.SetSetValue(from + minute * 6.0);
            rig.Seconds(60);
        }
        QCoreApplication::processEvents();
        const TrendChart& box = rig.window.DrawIme();
        const QImage& picture = rig.window.DrawIme().Picture();
        const TrendGeometry& g = rig.window.TrendModel().Geometry();
        // Shown one to one, the whole box used, inside the window.
        EXPECT_LE(picture.width(), box.width());
        EXPECT_EQ(picture.height(), box.height());
        EXPECT_LE(box.mapTo(&rig.window, QPoint(picture.width(), 0)).x(), rig.window.width());
        const AxisLabels labels = LabelsLeftOfTheAxis(picture, g);
        EXPECT_GE(labels.Runs.size(), 3u);
        EXPECT_GE(labels.Leftmost, 2) << "a label reaches the frame";
        EXPECT_LE(labels.Rightmost, g.X0 - 3) << "a label reaches the value axis";
        const int text = QFontInfo(rig.window.findChild<QWidget*>("RunBt0")->font()).pixelSize();
        for (const auto& [top, rows] : labels.Runs) {
            EXPECT_GE(top, 1);
            // The digits' height, a little below the font's pixel size.
            EXPECT_GE(rows, text * 6 / 10) << "at row " << top;
        }
    }
}

// With KORVEX_DOCS_DIR set, a quarter of an hour of one station's trend is saved there as
// trend.png.
TEST(TrendWindow, PictureForTheDocumentation) {
    const QByteArray folder = qgetenv("KORVEX_DOCS_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "KORVEX_DOCS_DIR not set";
    // KORVEX_DOCS_LANG=en takes the English picture.
    const bool english = qgetenv("KORVEX_DOCS_LANG") == "en";
    if (english) platform::InstallLanguageCode(*QCoreApplication::instance(), "en");
    TrendRig rig;
    sim::Controller& c = rig.Add(1, 25.0);
    rig.window.Engine().RunBt0Click(0);
    rig.Item(names::Record1)->trigger();
    for (int minute = 0; minute < 15; ++minute) {
        c.SetSetValue(25.0 + (minute % 5) * 6.0);
        rig.Seconds(60);
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(rig.window.grab().save(
        QDir(folder).filePath(english ? "trend-en.png" : "trend.png"), "PNG"));
    platform::InstallLanguageCode(*QCoreApplication::instance(), "zh");
}

}  // namespace
}  // namespace korvex::monitor
