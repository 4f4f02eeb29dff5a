/*
 * Shows a chart's picture from an image the chart draws on, so a paint is a plain copy where
 * possible. A draw by the chart raises Drawn, which marks the image as current and asks for an
 * update. A paint without that mark redraws the whole chart first, and m_painting keeps that
 * redraw from asking for another paint.
 */
#include "recorder/ui/recd_ime.h"

#include <QPainter>
#include <algorithm>

namespace korvex::recorder {

namespace {

// A height of 600 gives 11 pixels; 1080 would give 19 and is held at 13.
QFont LabelFont(int windowHeight) {
    QFont font;
    // The time labels stand 60 columns apart whatever the scale: the font grows little.
    font.setPixelSize(std::clamp(11 * windowHeight / 600, 6, 13));
    return font;
}

}  // namespace

RecdIme::RecdIme(RecordingChart& chart, QWidget* parent)
    : QWidget(parent), m_chart(chart), m_canvas(m_image, LabelFont(600)) {
    setObjectName("RecdIme");
    setAttribute(Qt::WA_OpaquePaintEvent);
    Resize();
    m_chart.SetCanvas(&m_canvas);
    m_chart.Drawn = [this] {
        if (m_painting) return;
        m_drawnByChart = true;
        update();
    };
}

RecdIme::~RecdIme() {
    // The chart must outlive this box: its callback and canvas pointer lead back here and are
    // taken away before the members go.
    m_chart.Drawn = nullptr;
    m_chart.SetCanvas(nullptr);
}

void RecdIme::SetWindowHeight(int windowHeight, int width) {
    m_chart.SetWindowHeight(windowHeight, width);
    m_canvas.SetFont(LabelFont(windowHeight));
    Resize();
    m_drawnByChart = false;
    update();
}

void RecdIme::Resize() {
    const ChartGeometry& g = m_chart.Geometry();
    const QSize size(std::max(1, g.W), std::max(1, g.Hc));
    setFixedSize(size);
    if (m_image.size() == size) return;
    m_canvas.End();
    m_image = QImage(size, QImage::Format_RGB32);
    const chart::Rgb bg = m_chart.Background();
    m_image.fill(QColor(bg.R, bg.G, bg.B));
}

const QImage& RecdIme::Picture() {
    m_canvas.End();
    return m_image;
}

void RecdIme::paintEvent(QPaintEvent*) {
    if (!m_drawnByChart) {
        m_painting = true;
        if (m_chart.AnySlotShown())
            m_chart.RedrawChart();
        else
            m_chart.ClearChart();
        m_painting = false;
    }
    m_drawnByChart = false;
    m_canvas.End();
    QPainter p(this);
    p.drawImage(0, 0, m_image);
}

}  // namespace korvex::recorder
