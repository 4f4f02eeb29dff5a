// The image canvas's block copy (the charts' one-pixel scroll) moves the image's own pixels
// and stays inside the image whatever block it is given.
#include "chart/ui/image_canvas.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>

namespace korvex::chart {
namespace {

TEST(ImageCanvas, TheScrollMovesTheBlockOnePixelLeftAndKeepsTheRest) {
    QImage image(10, 4, QImage::Format_RGB32);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 4; ++y) image.setPixel(x, y, qRgb(x * 20, y * 50, 7));
    ImageCanvas canvas(image, QFont());
    canvas.Line({0, 0}, {0, 3}, {colours::White, 1, false});  // an open painter first
    canvas.Copy({2, 1, 10, 3}, {1, 1});
    for (int x = 1; x < 9; ++x) {
        EXPECT_EQ(image.pixel(x, 1), qRgb((x + 1) * 20, 50, 7)) << x;
        EXPECT_EQ(image.pixel(x, 2), qRgb((x + 1) * 20, 100, 7)) << x;
    }
    EXPECT_EQ(image.pixel(9, 1), qRgb(180, 50, 7)) << "the last column keeps its pixels";
    EXPECT_EQ(image.pixel(5, 0), qRgb(100, 0, 7)) << "rows outside the block";
    EXPECT_EQ(image.pixel(0, 1), qRgb(255, 255, 255)) << "the line drawn before";
    // Blocks reaching past the image are cut to it: the whole picture one left and one down,
    // then a block that lands outside the image, which changes nothing.
    const QImage before = image.copy();
    canvas.Copy({-5, -5, 40, 40}, {-6, -4});
    EXPECT_EQ(image.pixel(0, 1), before.pixel(1, 0));
    EXPECT_EQ(image.pixel(8, 3), before.pixel(9, 2));
    const QImage moved = image.copy();
    canvas.Copy({8, 0, 30, 4}, {20, 0});
    EXPECT_EQ(image, moved);
}

}  // namespace
}  // namespace korvex::chart
