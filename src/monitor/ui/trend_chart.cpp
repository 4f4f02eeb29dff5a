#include "monitor/ui/trend_chart.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace korvex::monitor {

TrendChart::TrendChart(Trend& trend, std::function<int()> selectedSlot, QWidget* parent)
    : QWidget(parent),
      m_trend(trend),
      m_selectedSlot(std::move(selectedSlot)),
      m_canvas(m_image, font()) {
    setObjectName("DrawIme");
    setAttribute(Qt::WA_OpaquePaintEvent);
    Resize();
    m_trend.SetCanvas(&m_canvas);
    m_trend.Drawn = [this] {
        if (m_painting) return;
        m_drawnByTrend = true;
        update();
    };
}

TrendChart::~TrendChart() {
    m_trend.Drawn = nullptr;
    m_trend.SetCanvas(nullptr);
}

void TrendChart::SetWindowHeight(int windowHeight, int maxWidth) {
    // The monitor's own text size, scaled with the window; the widest grid label a
    // controller's range gives (a furnace's 1300.0) keeps clear of the value axis.
    m_trend.SetWindowHeight(windowHeight, maxWidth,
                            QFontMetrics(font()).horizontalAdvance(QStringLiteral("8888.0")));
    m_canvas.SetFont(font());
    Resize();
}

void TrendChart::Resize() {
    const TrendGeometry& g = m_trend.Geometry();
    const QSize size(std::max(1, g.Width), std::max(1, g.Height));
    // The box asks for the chart's size but takes less on a narrow screen (the picture is then
    // shown smaller), so the monitor still fits the screen.
    setMinimumSize(size.boundedTo(QSize(160, 60)));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(size.height());
    updateGeometry();
    if (m_image.size() == size) return;
    m_canvas.End();
    m_image = QImage(size, QImage::Format_RGB32);
    m_image.fill(Qt::black);
}

const QImage& TrendChart::Picture() {
    m_canvas.End();
    return m_image;
}

void TrendChart::paintEvent(QPaintEvent*) {
    // Exposed (shown, uncovered): drawn in full; after a drawing: shown as it is.
    if (!m_drawnByTrend && m_trend.Shown() && m_selectedSlot) {
        m_painting = true;
        m_trend.Paint(m_selectedSlot());
        m_painting = false;
    }
    m_drawnByTrend = false;
    m_canvas.End();
    QPainter p(this);
    if (width() >= m_image.width()) {
        p.drawImage(0, 0, m_image);
        return;
    }
    p.fillRect(rect(), Qt::black);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize shown = m_image.size().scaled(size(), Qt::KeepAspectRatio);
    p.drawImage(QRect(QPoint(0, 0), shown), m_image);
}

QSize TrendChart::sizeHint() const {
    const TrendGeometry& g = m_trend.Geometry();
    return {std::max(1, g.Width), std::max(1, g.Height)};
}

}  // namespace korvex::monitor
