// The program preview painted on the charts' canvas: the operations as data, and the picture
// the window and korvex-cli program plot make of them.
#include "programs/preview_painter.h"

#include <gtest/gtest.h>

#include <QImage>

#include "chart/image_canvas.h"

namespace korvex::programs {
namespace {

using chart::colours::Black;
using chart::colours::Green;
using chart::colours::Navy;
using chart::colours::White;

Preview TwoLines() {
    Preview p;
    p.Width = 60;
    p.Height = 20;
    p.Lines = {{10, 10, 30, 10, PreviewColour::Green}, {30, 10, 30, 4, PreviewColour::Navy}};
    return p;
}

TEST(PreviewPainter, TheStripItsFrameAndTheLinesAreCanvasOperations) {
    chart::DrawingLog log;
    PaintProgramPreview(TwoLines(), log);
    const chart::Rect strip{0, 0, 60, 20};
    const chart::Pen green{Green, 2, false, true};
    const chart::Pen navy{Navy, 2, false, true};
    ASSERT_EQ(log.Ops.size(), 4u);
    ASSERT_EQ(log.All<chart::FillOp>().size(), 1u);
    EXPECT_EQ(log.All<chart::FillOp>()[0].Area, strip);
    EXPECT_EQ(log.All<chart::FillOp>()[0].Colour, White);
    ASSERT_EQ(log.All<chart::FrameOp>().size(), 1u);
    EXPECT_EQ(log.All<chart::FrameOp>()[0].Area, strip);
    EXPECT_EQ(log.All<chart::FrameOp>()[0].Colour, Black);
    EXPECT_EQ(log.Lines(green).size(), 1u);
    EXPECT_EQ(log.Lines(navy).size(), 1u);
}

TEST(PreviewPainter, TheLinesEndsReachPastTheirPoints) {
    const Preview preview = TwoLines();
    const QImage image = chart::PaintImage(
        preview.Width, preview.Height, [&](chart::Canvas& c) { PaintProgramPreview(preview, c); });
    const auto at = [&](int x, int y) { return image.pixel(x, y); };
    EXPECT_EQ(at(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(at(59, 19), qRgb(0, 0, 0));
    EXPECT_EQ(at(5, 5), qRgb(255, 255, 255));
    // Width 2: rows 9 and 10; the green line's start reaches one pixel left of x 10, the navy
    // line's end one pixel above y 4.
    EXPECT_EQ(at(9, 10), qRgb(0, 128, 0));
    EXPECT_EQ(at(9, 9), qRgb(0, 128, 0));
    EXPECT_EQ(at(8, 10), qRgb(255, 255, 255));
    EXPECT_EQ(at(30, 3), qRgb(0, 0, 128));
    EXPECT_EQ(at(30, 2), qRgb(255, 255, 255));
    EXPECT_EQ(at(20, 10), qRgb(0, 128, 0));
}

}  // namespace
}  // namespace korvex::programs
