#include "chart/image_canvas.h"

#include <QFontMetrics>
#include <QPen>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace korvex::chart {

namespace {

QColor ToColor(Rgb c) { return QColor(c.R, c.G, c.B); }

}  // namespace

ImageCanvas::ImageCanvas(QImage& image, const QFont& font) : m_image(image), m_font(font) {}

ImageCanvas::~ImageCanvas() { End(); }

void ImageCanvas::End() {
    Flush();
    if (m_painter) m_painter->end();
    m_painter.reset();
    m_pen.reset();
}

void ImageCanvas::SetFont(const QFont& font) {
    Flush();
    m_font = font;
    m_ascent.reset();
    if (m_painter) m_painter->setFont(m_font);
}

QPainter& ImageCanvas::Painter() {
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_image);
        m_painter->setFont(m_font);
    }
    return *m_painter;
}

void ImageCanvas::SetPen(const Pen& pen) {
    if (m_pen == pen) return;
    QPen qpen(ToColor(pen.Colour), std::max(1, pen.Width));
    if (pen.Dotted) qpen.setStyle(Qt::DotLine);
    qpen.setCapStyle(pen.SquareEnds ? Qt::SquareCap : Qt::FlatCap);
    Painter().setPen(qpen);
    m_pen = pen;
}

namespace {

// Where, on the row y below a segment's start, lo <= k x + m y <= hi holds: an x interval
// whose ends move linearly with y. A band parallel to the rows (k 0) holds on the rows the
// segment's bounding rows give, across the whole row.
struct Band {
    Band(double k, double m, double lo, double hi) {
        if (std::abs(k) < 1e-12) return;
        LowBase = (k > 0 ? lo : hi) / k;
        HighBase = (k > 0 ? hi : lo) / k;
        Slope = -m / k;
    }
    double LowBase = -1e9;
    double HighBase = 1e9;
    double Slope = 0;
};

// The pixels of a segment from (0, 0) to `to`, `width` wide with flat ends, as QPainter's
// aliased pen nearly gives them (a pixel more or less along the outline at most): every pixel
// whose centre lies inside the rectangle around the segment, as runs of pixels on their rows.
// Row by row, the rectangle is where two bands cross: within half the width of the line, and
// between its two ends. The same runs serve every segment of that shape, wherever it starts.
std::vector<ImageCanvas::Run> SegmentRuns(Point to, int width) {
    // A pixel is in when its centre, taken 1/64 pixel towards the bottom right so that it
    // never lies on an outline through whole or half pixels, is inside the rectangle.
    constexpr double kSample = 0.5 + 1.0 / 64;
    std::vector<ImageCanvas::Run> runs;
    const double dx = to.X;
    const double dy = to.Y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0) return runs;
    const double ux = dx / length;
    const double uy = dy / length;
    const double half = width / 2.0;
    // The corners' rows: the ends, each half the width across.
    const double across = std::abs(ux) * half;
    const int firstRow = static_cast<int>(std::ceil(std::min(0.0, dy) - across - kSample));
    const int lastRow = static_cast<int>(std::ceil(std::max(0.0, dy) + across - kSample)) - 1;
    // Across the line: |-uy x + ux y| <= half; along it: 0 <= ux x + uy y <= length.
    const Band band(-uy, ux, -half, half);
    const Band ends(ux, uy, 0, length);
    for (int row = firstRow; row <= lastRow; ++row) {
        const double y = row + kSample;
        const double left = std::max(band.LowBase + band.Slope * y, ends.LowBase + ends.Slope * y);
        const double right =
            std::min(band.HighBase + band.Slope * y, ends.HighBase + ends.Slope * y);
        const int first = static_cast<int>(std::ceil(left - kSample));
        const int end = static_cast<int>(std::ceil(right - kSample));
        if (end > first) runs.push_back({row, first, end});
    }
    return runs;
}

}  // namespace

const std::vector<ImageCanvas::Run>& ImageCanvas::RunsOf(Point delta, int width) {
    // A chart's segments go one column on and some rows up or down: their shapes are few.
    constexpr int kColumns = 2;
    constexpr int kRows = 128;
    if (width == 2 && std::abs(delta.X) <= kColumns && std::abs(delta.Y) <= kRows) {
        constexpr int kSide = 2 * kRows + 1;
        if (m_shapes.empty()) m_shapes.resize((2 * kColumns + 1) * kSide);
        auto& shape =
            m_shapes[static_cast<std::size_t>((delta.X + kColumns) * kSide + delta.Y + kRows)];
        if (!shape) shape = SegmentRuns(delta, width);
        return *shape;
    }
    m_oddShape = SegmentRuns(delta, width);
    return m_oddShape;
}

void ImageCanvas::Flush() {
    if (m_segments.empty()) return;
    // The rows are written directly: the painter is closed first and opens again when needed.
    if (m_painter) m_painter->end();
    m_painter.reset();
    m_pen.reset();
    uchar* const bits = m_image.bits();
    const qsizetype stride = m_image.bytesPerLine();
    const int rows = m_image.height();
    const int columns = m_image.width();
    for (const Segment& s : m_segments) {
        for (const Run& run : RunsOf({s.To.X - s.From.X, s.To.Y - s.From.Y}, s.Width)) {
            const int row = s.From.Y + run.Row;
            if (row < 0 || row >= rows) continue;
            const int first = std::max(0, s.From.X + run.First);
            const int end = std::min(columns, s.From.X + run.End);
            auto* line = reinterpret_cast<std::uint32_t*>(bits + row * stride);
            for (int column = first; column < end; ++column) line[column] = s.Pixel;
        }
    }
    m_segments.clear();
}

void ImageCanvas::Fill(const Rect& a, Rgb colour) {
    if (a.Right <= a.Left || a.Bottom <= a.Top) return;
    Flush();
    Painter().fillRect(QRect(a.Left, a.Top, a.Right - a.Left, a.Bottom - a.Top), ToColor(colour));
}

void ImageCanvas::Frame(const Rect& a, Rgb colour) {
    Flush();
    SetPen({colour, 1, false});
    QPainter& p = Painter();
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(a.Left, a.Top, a.Right - a.Left - 1, a.Bottom - a.Top - 1));
}

void ImageCanvas::Line(Point from, Point to, const Pen& pen) {
    // A dotted or thin line, or one with square ends (the program preview's), is QPainter's.
    const bool filled =
        pen.Width >= 2 && !pen.Dotted && !pen.SquareEnds &&
        (m_image.format() == QImage::Format_RGB32 || m_image.format() == QImage::Format_ARGB32);
    if (filled) {
        m_segments.push_back({from, to, pen.Width, ToColor(pen.Colour).rgb()});
        return;
    }
    Flush();
    SetPen(pen);
    Painter().drawLine(from.X, from.Y, to.X, to.Y);
}

void ImageCanvas::Text(Point at, std::string_view text, Rgb colour) {
    Flush();
    SetPen({colour, 1, false});
    // Measured at the first text: a picture without texts needs no font at all.
    if (!m_ascent) m_ascent = QFontMetrics(m_font).ascent();
    Painter().drawText(at.X, at.Y + *m_ascent,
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
