// The Canvas on a QImage, painted with QPainter. The painter stays open between operations
// (a chart draws many short lines per sample) and is closed by End(), before the image is
// shown or copied, and by the block copy, which moves the image's own pixels.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <functional>
#include <memory>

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

  private:
    QPainter& Painter();

    QImage& m_image;
    QFont m_font;
    std::unique_ptr<QPainter> m_painter;
};

// An RGB32 image of `width` x `height` (at least 1 x 1), white, with what `paint` draws on it.
QImage PaintImage(int width, int height, const std::function<void(Canvas&)>& paint,
                  const QFont& font = QFont());

}  // namespace korvex::chart
