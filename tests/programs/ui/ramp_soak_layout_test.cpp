// The program window's place on the screen and the layout of its editor group, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>

#include "chart/image_canvas.h"
#include "params/transfer_rig.h"
#include "platform/widgets/message_sink.h"
#include "programs/preview_painter.h"
#include "programs/ui/t_ramp_soak.h"

namespace korvex::programs {
namespace {

struct Quiet final : platform::MessageSink {
    void Show(QWidget*, std::string_view) override {}
};

struct LayoutRig : params::testing::TransferRig {
    explicit LayoutRig(sim::Family family) { Add(family, 1); }
    Quiet quiet;
    TRampSoak window{engine, state, panel, quiet, nullptr, nullptr};
};

// A KV7's window is larger than an 800 x 600 screen: it opens inside the available area with
// its frame (the title bar that moves and closes it), maximised; a KVM's fits and opens as it is.
TEST(RampSoakLayout, TheWindowOpensInsideTheScreenWithItsFrame) {
    for (const sim::Family family : {sim::Family::KV7, sim::Family::KVM}) {
        SCOPED_TRACE(static_cast<int>(family));
        LayoutRig rig(family);
        // The window takes the family of the station the monitor watches.
        ASSERT_TRUE(rig.Watch(0, 1));
        rig.window.show();
        QApplication::processEvents();
        const QRect room = rig.window.screen()->availableGeometry();
        EXPECT_TRUE(room.contains(rig.window.frameGeometry()))
            << rig.window.frameGeometry().x() << "," << rig.window.frameGeometry().y() << " "
            << rig.window.frameGeometry().width() << "x" << rig.window.frameGeometry().height();
        const bool fits = family == sim::Family::KVM;
        EXPECT_EQ(rig.window.isMaximized(), !fits);
    }
}

// Each box of the step time has its own unit after it on its row: the hour list "时", the
// minute box "分"; and the editor keeps its width whichever kind of cell is edited, so the
// grid beside it stays where it is.
TEST(RampSoakLayout, TheTimeBoxesCarryTheirUnitsAndTheEditorKeepsItsWidth) {
    LayoutRig rig(sim::Family::KVM);
    rig.window.show();
    auto* table = rig.window.findChild<QTableWidget*>("ProgTable");
    table->setCurrentCell(3, 1);
    rig.window.EditPBtClick();
    QApplication::processEvents();
    auto* hour = rig.window.findChild<QComboBox*>("TimeHour");
    auto* minute = rig.window.findChild<QSpinBox*>("TimeMin");
    ASSERT_TRUE(hour->isVisible());
    struct Unit {
        QWidget* box;
        const char* label;
        const char* text;
    };
    const Unit units[] = {{hour, "TimeHourLB", "时"}, {minute, "TimeMinLb", "分"}};
    for (const Unit& u : units) {
        SCOPED_TRACE(u.text);
        auto* label = rig.window.findChild<QLabel*>(u.label);
        EXPECT_EQ(label->text(), QString(u.text));
        const QRect box(u.box->mapTo(&rig.window, QPoint(0, 0)), u.box->size());
        const QRect unit(label->mapTo(&rig.window, QPoint(0, 0)), label->size());
        EXPECT_GE(unit.left(), box.right()) << "the unit follows its box";
        EXPECT_TRUE(unit.top() <= box.center().y() && box.center().y() <= unit.bottom())
            << "on the box's row";
        // No other box stands between a box and its unit.
        for (const Unit& other : units) {
            if (other.box == u.box) continue;
            const QRect o(other.box->mapTo(&rig.window, QPoint(0, 0)), other.box->size());
            EXPECT_FALSE(o.left() > box.right() && o.right() < unit.left() &&
                         o.top() <= box.center().y() && box.center().y() <= o.bottom());
        }
    }

    auto* group = rig.window.findChild<QGroupBox*>("EditBox");
    const int width = group->width();
    const int tableWidth = table->width();
    // KVM rows: 1 last step, 2 set point, 3 time, 18 cycles, 19 link.
    for (const int row : {1, 2, 18, 19, 3}) {
        SCOPED_TRACE(row);
        table->setCurrentCell(row, 2);
        emit table->cellClicked(row, 2);
        QApplication::processEvents();
        EXPECT_EQ(group->width(), width);
        EXPECT_EQ(table->width(), tableWidth);
    }
}

// The curve's highest and lowest set points keep clear of the frame: the rows just inside it
// stay white, so the frame and the curve are told apart.
TEST(RampSoakLayout, ThePreviewLeavesAMarginInsideItsFrame) {
    ProgramSet set = ProgramSet::Empty(Family::Kvm);
    // Program 0 climbs from 0 to 900 and falls back, then ends.
    for (const auto& [step, setPoint] : {std::pair(0, 0), std::pair(1, 900), std::pair(2, 0)}) {
        set.SetPoint[static_cast<std::size_t>(set.StepIndex(0, step))] = setPoint;
        set.Time[static_cast<std::size_t>(set.StepIndex(0, step))] = 30;
    }
    set.LastStep[0] = 2;
    set.Link[0] = 8;
    const Preview preview = DrawProgramPreview(set, kKvmPreviewWidth);
    const QImage image = chart::PaintImage(
        preview.Width, preview.Height, [&](chart::Canvas& c) { PaintProgramPreview(preview, c); });
    ASSERT_EQ(image.height(), kPreviewHeight);
    const int last = image.height() - 1;
    int curveTop = last, curveBottom = 0;
    for (int y = 1; y < last; ++y)
        for (int x = 1; x < image.width() - 1; ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white)) {
                curveTop = std::min(curveTop, y);
                curveBottom = std::max(curveBottom, y);
            }
    EXPECT_GE(curveTop, 3) << "the highest set point touches the top of the frame";
    EXPECT_LE(curveBottom, last - 3) << "the lowest set point touches the bottom of the frame";
    EXPECT_LT(curveTop, 10);
    EXPECT_GT(curveBottom, last - 10);
}

// In the monitor's scaled text (a tall screen's) the grid grows with it: every row's title
// whole in the first column, every cell's text whole in its column, each row taller than a
// line of text.
TEST(RampSoakLayout, TheGridGrowsWithTheWindowsText) {
    LayoutRig rig(sim::Family::KV7);
    ASSERT_TRUE(rig.Watch(0, 1));
    for (const int pixels : {12, 22}) {
        SCOPED_TRACE(pixels);
        QFont font = rig.window.font();
        font.setPixelSize(pixels);
        rig.window.setFont(font);
        rig.window.show();
        QApplication::processEvents();
        auto* table = rig.window.findChild<QTableWidget*>("ProgTable");
        const QFontMetrics text(table->font());
        ASSERT_GT(table->rowCount(), 30);
        for (int row = 0; row < table->rowCount(); ++row) {
            EXPECT_GT(table->rowHeight(row), text.height()) << row;
            for (int column = 0; column < table->columnCount(); ++column) {
                const QTableWidgetItem* cell = table->item(row, column);
                if (!cell) continue;
                EXPECT_LT(text.horizontalAdvance(cell->text()), table->columnWidth(column))
                    << cell->text().toStdString();
            }
        }
        rig.window.hide();
    }
}

}  // namespace
}  // namespace korvex::programs
