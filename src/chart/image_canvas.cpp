#include "chart/image_canvas.h"

#include <QFontMetrics>
#include <QPen>
#include <algorithm>
#include <cstring>

namespace korvex::chart {

namespace {

QColor ToColor(Rgb c) { return QColor(c.R, c.G, c.B); }

}  // namespace

ImageCanvas::ImageCanvas(QImage& image, const QFont& font) : m_image(image), m_font(font) {}

ImageCanvas::~ImageCanvas() { End(); }

void ImageCanvas::End() {
    if (m_painter) m_painter->end();
    m_painter.reset();
}

void ImageCanvas::SetFont(const QFont& font) {
    m_font = font;
    if (m_painter) m_painter->setFont(m_font);
}

QPainter& ImageCanvas::Painter() {
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_image);
        m_painter->setFont(m_font);
    }
    return *m_painter;
}

void ImageCanvas::Fill(const Rect& a, Rgb colour) {
    if (a.Right <= a.Left || a.Bottom <= a.Top) return;
    Painter().fillRect(QRect(a.Left, a.Top, a.Right - a.Left, a.Bottom - a.Top), ToColor(colour));
}

void ImageCanvas::Frame(const Rect& a, Rgb colour) {
    QPainter& p = Painter();
    p.setPen(QPen(ToColor(colour), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(a.Left, a.Top, a.Right - a.Left - 1, a.Bottom - a.Top - 1));
}

void ImageCanvas::Line(Point from, Point to, const Pen& pen) {
    QPainter& p = Painter();
    QPen qpen(ToColor(pen.Colour), std::max(1, pen.Width));
    if (pen.Dotted) qpen.setStyle(Qt::DotLine);
    qpen.setCapStyle(pen.SquareEnds ? Qt::SquareCap : Qt::FlatCap);
    p.setPen(qpen);
    p.drawLine(from.X, from.Y, to.X, to.Y);
}

void ImageCanvas::Text(Point at, std::string_view text, Rgb colour) {
    QPainter& p = Painter();
    p.setPen(ToColor(colour));
    const QFontMetrics metrics(m_font);
    p.drawText(at.X, at.Y + metrics.ascent(),
               QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

QImage PaintImage(int width, int height, const std::function<void(Canvas&)>& paint,
                  const QFont& font) {
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    image.fill(Qt::white);
    ImageCanvas canvas(image, font);
    paint(canvas);
    canvas.End();
    return image;
}

void ImageCanvas::Copy(const Rect& source, Point to) {
    End();
    if (m_image.depth() != 32) return;
    // The block clipped to the image, on both sides of the move.
    const int dx = to.X - source.Left;
    const int dy = to.Y - source.Top;
    const int left = std::max({source.Left, 0, -dx});
    const int right = std::min({source.Right, m_image.width(), m_image.width() - dx});
    const int top = std::max({source.Top, 0, -dy});
    const int bottom = std::min({source.Bottom, m_image.height(), m_image.height() - dy});
    if (right <= left || bottom <= top) return;
    const std::size_t bytes = static_cast<std::size_t>(right - left) * 4;
    auto row = [&](int y) {
        const uchar* from = m_image.constScanLine(y) + static_cast<std::ptrdiff_t>(left) * 4;
        uchar* into = m_image.scanLine(y + dy) + static_cast<std::ptrdiff_t>(left + dx) * 4;
        std::memmove(into, from, bytes);
    };
    // Rows in the order that never reads a row already written.
    if (dy <= 0)
        for (int y = top; y < bottom; ++y) row(y);
    else
        for (int y = bottom - 1; y >= top; --y) row(y);
}

}  // namespace korvex::chart
