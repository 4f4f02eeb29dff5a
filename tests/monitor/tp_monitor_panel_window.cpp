// The monitor's parameter panel and counters panel as an operator reads them, offscreen.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <vector>

#include "link/clock.h"
#include "monitor/ui/tp_monitor.h"
#include "sim/line.h"
#include "sim/sim_port.h"
#include "test_support.h"

namespace korvex::monitor {
namespace {

struct PanelRig {
    PanelRig() : state(testing::TestProgramState(false)) { sim::Attach(port, line); }
    void Start(int slot, int address) {
        const std::string n = std::to_string(slot);
        window.findChild<QSpinBox*>(("ComAddr" + n).c_str())->setValue(address);
        window.findChild<QPushButton*>(("RunBt" + n).c_str())->click();
    }
    // One station of the family at address 1 in slot 0, its panel read once.
    void ShowOne(sim::Family family) {
        line.Add(family, 1);
        window.show();
        Start(0, 1);
        ReadBlock();
    }
    // Runs until the selected station's parameter block has been read once more.
    void ReadBlock() {
        const std::size_t from = port.Writes.size();
        clock.RunUntil([&] { return port.Writes.size() >= from + 60; }, 120'000);
        QCoreApplication::processEvents();
    }
    link::ManualClock clock;
    link::ProgramState state;
    sim::SimPort port{clock};
    sim::SimLine line{clock};
    TPMonitor window{state, port, clock};
};

// Another station selected shows its panel from the top, wherever the last one was scrolled.
TEST(TPMonitorPanel, ANewlySelectedStationShowsItsPanelFromTheTop) {
    PanelRig rig;
    rig.line.Add(sim::Family::KV7, 1);
    rig.line.Add(sim::Family::KVM, 2);
    rig.window.show();
    rig.window.resize(rig.window.width(), 420);
    rig.Start(0, 1);
    rig.Start(1, 2);
    rig.ReadBlock();
    QScrollBar* bar = rig.window.findChild<QScrollArea*>("ParaScroll")->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the panel must be taller than its area";
    for (const int slot : {1, 0}) {
        SCOPED_TRACE(slot);
        bar->setValue(bar->maximum());
        rig.window.Engine().Adr0LbClick(slot);
        rig.ReadBlock();
        EXPECT_EQ(bar->value(), 0);
    }
    // The same station read again keeps the place the operator scrolled to.
    bar->setValue(bar->maximum() / 2);
    const int kept = bar->value();
    rig.ReadBlock();
    EXPECT_EQ(bar->value(), kept);
}

// Each slot's two counters have a heading above them.
TEST(TPMonitorPanel, TheCountersHaveHeadings) {
    PanelRig rig;
    rig.window.show();
    rig.window.Engine().SetCountersPanelVisible(true);
    QCoreApplication::processEvents();
    auto* panel = rig.window.findChild<QWidget*>("DebugPL");
    const QList<QLabel*> labels = panel->findChildren<QLabel*>();
    for (int slot = 0; slot < 4; ++slot) {
        for (const char* counter : {"ExecCnt", "ErrCnt"}) {
            const QString name = counter + QString::number(slot);
            SCOPED_TRACE(name.toStdString());
            const QWidget* value = panel->findChild<QWidget*>(name);
            ASSERT_NE(value, nullptr);
            const QLabel* heading = nullptr;
            for (const QLabel* l : labels)
                if (!l->text().isEmpty() && l->geometry().bottom() < value->geometry().top() &&
                    l->geometry().left() <= value->geometry().center().x() &&
                    value->geometry().center().x() <= l->geometry().right())
                    heading = l;
            ASSERT_NE(heading, nullptr);
            EXPECT_FALSE(heading->text().front().isDigit()) << heading->text().toStdString();
        }
    }
}

// A station that never answers is dropped after four time-outs in a row, and its slot says
// so where the operator looks; a slot the operator stops says nothing, and a new start
// clears the notice.
TEST(TPMonitorPanel, AStationDroppedForNotAnsweringSaysSo) {
    PanelRig rig;
    rig.line.Add(sim::Family::KVM, 1);
    rig.window.show();
    auto* dropped = rig.window.findChild<QLabel*>("DropLb1");
    ASSERT_NE(dropped, nullptr);
    rig.Start(0, 1);
    rig.Start(1, 9);  // nothing at address 9
    rig.clock.RunUntil([&] { return !rig.window.Engine().Station(1).Running; }, 120'000);
    ASSERT_FALSE(rig.window.Engine().Station(1).Running);
    EXPECT_TRUE(dropped->isVisible());
    EXPECT_TRUE(dropped->text().contains("9")) << dropped->text().toStdString();
    EXPECT_TRUE(dropped->text().contains(QString::fromUtf8("没有回应")));

    rig.Start(1, 1);
    EXPECT_FALSE(dropped->isVisible());
    rig.window.findChild<QPushButton*>("RunBt0")->click();
    rig.clock.RunUntil([&] { return !rig.window.Engine().Station(0).Running; }, 60'000);
    EXPECT_FALSE(rig.window.findChild<QLabel*>("DropLb0")->isVisible());
}

// A KV7's option switches scale with the panel, in the font of the texts beside them, and are
// as wide as their captions need rather than stretched over their column.
TEST(TPMonitorPanel, TheKv7SwitchesScaleWithThePanelAndFitTheirText) {
    PanelRig rig;
    rig.ShowOne(sim::Family::KV7);
    const char* switches[] = {"ALMX1SbyPL", "ALMX1InvPL", "ALMX1HoldPL", "ALMX1PeakPL",
                              "Out1InvPL",  "Out2InvPL",  "Exec11PL"};
    for (const int height : {600, 1080}) {
        SCOPED_TRACE(height);
        rig.window.ScaleTo(height);
        QCoreApplication::processEvents();
        const int text = QFontInfo(rig.window.findChild<QWidget*>("ALMX1MLb")->font()).pixelSize();
        for (const char* name : switches) {
            SCOPED_TRACE(name);
            auto* w = rig.window.findChild<QPushButton*>(name);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(QFontInfo(w->font()).pixelSize(), text);
            const int needed = w->fontMetrics().horizontalAdvance(w->text());
            EXPECT_LE(w->width(), needed + 3 * w->fontMetrics().height()) << w->width();
        }
    }
}

// The KVN's control lists and password lists stand in one column each, as wide as each other,
// with their labels in a column before them, at every window size.
TEST(TPMonitorPanel, TheKvnListsStandInColumnsOfEqualWidth) {
    PanelRig rig;
    rig.ShowOne(sim::Family::KVN);
    auto at = [&rig](const char* name) {
        auto* w = rig.window.findChild<QWidget*>(name);
        EXPECT_TRUE(w && w->isVisible()) << name;
        return w ? QRect(w->mapTo(&rig.window, QPoint(0, 0)), w->size()) : QRect();
    };
    const struct {
        std::vector<const char*> Labels;
        std::vector<const char*> Lists;
    } columns[] = {
        {{"CtrlSetLb", "HeatCoolLb", "LockStatusLb"}, {"CtrlSet", "Out1Sel", "LockStatus"}},
        {{"RunStopLb", "ComWLb", "ATLb"}, {"RunStop", "Out2Sel", "AT"}},
        {{"Pass1Lb", "Pass2Lb", "Pass3Lb"}, {"Pass1", "Pass2", "Pass3"}},
    };
    for (const int height : {600, 768, 1080}) {
        SCOPED_TRACE(height);
        rig.window.ScaleTo(height);
        QCoreApplication::processEvents();
        // The two columns of the control group share its width (within a pixel of rounding).
        EXPECT_NEAR(at("RunStop").width(), at("CtrlSet").width(), 1);
        // The input type list stands in the value column of the temperature group.
        EXPECT_EQ(at("InputB").left(), at("Pointer").left());
        for (const auto& column : columns) {
            SCOPED_TRACE(column.Lists.front());
            for (std::size_t i = 0; i < column.Lists.size(); ++i) {
                SCOPED_TRACE(column.Lists[i]);
                const QRect label = at(column.Labels[i]);
                const QRect list = at(column.Lists[i]);
                EXPECT_EQ(label.left(), at(column.Labels[0]).left());
                EXPECT_EQ(list.left(), at(column.Lists[0]).left());
                EXPECT_EQ(list.width(), at(column.Lists[0]).width());
                // Each label beside its own list, the lists one under the other.
                EXPECT_LT(label.right(), list.left());
                EXPECT_NEAR(label.center().y(), list.center().y(), 2);
                if (i > 0) {
                    EXPECT_GE(list.top(), at(column.Lists[i - 1]).bottom());
                    EXPECT_LE(list.top() - at(column.Lists[i - 1]).bottom(), list.height());
                }
            }
        }
    }
}

// Whatever a family hides, the pairs it shows close up: no label stands in the right half of
// a group's row with nothing on the left of it (the KVL has no decimal point list, so its
// upper input limit moves beside the temperature unit's row, not below it on the right).
TEST(TPMonitorPanel, HiddenPairsLeaveNoHoleInTheirGroup) {
    for (const sim::Family family :
         {sim::Family::KVL, sim::Family::KVM, sim::Family::KVN, sim::Family::KV7}) {
        SCOPED_TRACE(static_cast<int>(family));
        PanelRig rig;
        rig.ShowOne(family);
        auto* para = rig.window.findChild<QWidget*>("ParaPL");
        ASSERT_TRUE(para && para->isVisible());
        for (auto* group : para->findChildren<QGroupBox*>()) {
            if (!group->isVisible()) continue;
            const QList<QWidget*> children =
                group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            const int middle = group->width() / 2;
            for (auto* label : group->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
                if (!label->isVisible() || label->text().isEmpty() || label->x() < middle) continue;
                SCOPED_TRACE(label->text().toStdString());
                const int y = label->geometry().center().y();
                bool leftUsed = false;
                for (auto* w : children)
                    leftUsed = leftUsed || (w->isVisible() && w->x() < middle && w->y() <= y &&
                                            y <= w->geometry().bottom());
                EXPECT_TRUE(leftUsed) << group->title().toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace korvex::monitor
