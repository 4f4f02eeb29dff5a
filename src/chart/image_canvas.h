// The Canvas on a QImage, painted with QPainter. The painter stays open between operations
// (a chart draws many short lines per sample) and is closed by End(), before the image is
// shown or copied, and by the block copy, which moves the image's own pixels.
//
// A station's line in the charts is one short segment of 2 pixels per sample: ten stations over
// a screen's width are some 20000 of them for a full redraw, which QPainter would stroke one by
// one as outlines. Such plain wide segments are filled here straight into the image's rows (the
// pixels whose centres lie in the segment's rectangle, what QPainter's pen covers but for a
// pixel along the outline); they are gathered and filled when anything else is drawn or at
// End(), so what is drawn keeps its order.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "chart/canvas.h"

namespace korvex::chart {

class ImageCanvas final : public Canvas {
  public:
    // Paints on `image` (kept by the caller, RGB32); the texts in `font`.
    ImageCanvas(QImage& image, const QFont& font);
    ~ImageCanvas() override;
    ImageCanvas(const ImageCanvas&) = delete;
    ImageCanvas& operator=(const ImageCanvas&) = delete;

    void Fill(const Rect& area, Rgb colour) override;
    void Frame(const Rect& area, Rgb colour) override;
    void Line(Point from, Point to, const Pen& pen) override;
    void Text(Point at, std::string_view text, Rgb colour) override;
    void Copy(const Rect& source, Point to) override;

    void SetFont(const QFont& font);
    // Closes the painter: the image holds everything drawn so far.
    void End();

    // The pixels of a wide segment's shape on one row, from its start: columns First to End
    // (excluded) of row Row.
    struct Run {
        int Row = 0;
        int First = 0;
        int End = 0;
    };

  private:
    QPainter& Painter();
    void SetPen(const Pen& pen);
    // Fills the gathered wide segments, in the order they came, with the painter closed.
    void Flush();
    // The runs of a segment that goes `delta` from its start, `width` wide.
    const std::vector<Run>& RunsOf(Point delta, int width);

    struct Segment {
        Point From;
        Point To;
        int Width = 2;
        std::uint32_t Pixel = 0;
    };

    QImage& m_image;
    QFont m_font;
    std::optional<int> m_ascent;
    std::unique_ptr<QPainter> m_painter;
    // The pen the painter holds, so that it is set only when it changes.
    std::optional<Pen> m_pen;
    std::vector<Segment> m_segments;
    // The runs of the shapes met so far (a chart's few), and of the last one outside them.
    std::vector<std::optional<std::vector<Run>>> m_shapes;
    std::vector<Run> m_oddShape;
};

// An RGB32 image of `width` x `height` (at least 1 x 1), white, with what `paint` draws on it.
QImage PaintImage(int width, int height, const std::function<void(Canvas&)>& paint,
                  const QFont& font = QFont());

}  // namespace korvex::chart
