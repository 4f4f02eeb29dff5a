// The image canvas's block copy (the charts' one-pixel scroll) moves the image's own pixels
// and stays inside the image whatever block it is given.
#include "chart/ui/image_canvas.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <cmath>
#include <vector>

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

// The charts' 2-pixel station lines are filled by the canvas itself. Lines along the rows or
// the columns cover exactly the two rows or columns around them, from their start up to their
// end.
TEST(ImageCanvas, WideLevelAndUprightSegmentsCoverTheirTwoRowsOrColumns) {
    struct Case {
        Point From;
        Point To;
        Rect Covered;
    };
    const Case cases[] = {
        {{0, 10}, {40, 10}, {0, 9, 40, 11}},  {{40, 10}, {0, 10}, {0, 9, 40, 11}},
        {{10, 0}, {10, 20}, {9, 0, 11, 20}},  {{10, 20}, {10, 0}, {9, 0, 11, 20}},
        {{5, 3}, {6, 3}, {5, 2, 6, 4}},       {{-5, 0}, {70, 0}, {0, 0, 50, 1}},
        {{49, 5}, {49, 30}, {48, 5, 50, 30}}, {{7, 7}, {7, 7}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        QImage image(50, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            ImageCanvas canvas(image, QFont());
            canvas.Line(c.From, c.To, {colours::Navy, 2, false});
        }
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 50; ++x) {
                const bool in = x >= c.Covered.Left && x < c.Covered.Right && y >= c.Covered.Top &&
                                y < c.Covered.Bottom;
                EXPECT_EQ(image.pixel(x, y) == qRgb(0, 0, 128), in)
                    << c.From.X << "," << c.From.Y << " to " << c.To.X << "," << c.To.Y << ": " << x
                    << "," << y;
            }
    }
}

// Steps and slopes as a chart draws them, both directions, and lines reaching past the image:
// what QPainter's own pen (2 pixels, flat ends) covers, but for a few pixels, each at the
// outline (beside a pixel both cover): four, and one more for every 8 pixels of length.
TEST(ImageCanvas, WideSlopedSegmentsCoverWhatQPaintersPenCovers) {
    struct Case {
        Point From;
        Point To;
    };
    std::vector<Case> cases;
    for (int dy = -40; dy <= 40; ++dy) cases.push_back({{20, 50}, {21, 50 + dy}});
    for (int dx = -30; dx <= 30; dx += 3)
        for (int dy = -30; dy <= 30; dy += 7) cases.push_back({{60, 50}, {60 + dx, 50 + dy}});
    cases.push_back({{-5, 3}, {200, 8}});
    cases.push_back({{10, -4}, {11, 3}});
    cases.push_back({{95, 97}, {130, 120}});
    for (const Case& c : cases) {
        QImage ours(100, 100, QImage::Format_RGB32);
        ours.fill(Qt::white);
        QImage qts = ours.copy();
        {
            ImageCanvas canvas(ours, QFont());
            canvas.Line(c.From, c.To, {colours::Navy, 2, false});
        }
        {
            QPainter p(&qts);
            QPen pen(QColor(0, 0, 128), 2);
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            p.drawLine(c.From.X, c.From.Y, c.To.X, c.To.Y);
        }
        const auto both = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < 100 && y < 100 && ours.pixel(x, y) == qRgb(0, 0, 128) &&
                   qts.pixel(x, y) == qRgb(0, 0, 128);
        };
        int differ = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                if (ours.pixel(x, y) == qts.pixel(x, y)) continue;
                ++differ;
                EXPECT_TRUE(both(x - 1, y) || both(x + 1, y) || both(x, y - 1) || both(x, y + 1))
                    << c.From.X << "," << c.From.Y << " to " << c.To.X << "," << c.To.Y << ": " << x
                    << "," << y << " away from the line";
            }
        const double length = std::hypot(c.To.X - c.From.X, c.To.Y - c.From.Y);
        EXPECT_LE(differ, 4 + length / 8)
            << c.From.X << "," << c.From.Y << " to " << c.To.X << "," << c.To.Y;
    }
}

// What is drawn keeps its order: a text drawn after a line lies over it, a line drawn after
// a fill over the fill.
TEST(ImageCanvas, WideSegmentsKeepTheirPlaceAmongTheOtherOperations) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    ImageCanvas canvas(image, QFont());
    canvas.Line({0, 10}, {40, 10}, {colours::Red, 2, false});
    canvas.Fill({0, 0, 20, 20}, colours::Lime);
    canvas.Line({0, 15}, {40, 15}, {colours::Navy, 2, false});
    canvas.End();
    EXPECT_EQ(image.pixel(5, 10), qRgb(0, 255, 0)) << "the fill over the first line";
    EXPECT_EQ(image.pixel(30, 10), qRgb(255, 0, 0)) << "the first line beside the fill";
    EXPECT_EQ(image.pixel(5, 15), qRgb(0, 0, 128)) << "the second line over the fill";
}

}  // namespace
}  // namespace korvex::chart
