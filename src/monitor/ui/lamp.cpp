/*
 * Paints a round lamp in its current colour and resizes it from its design diameter.
 */
#include "monitor/ui/lamp.h"

#include <QPainter>

#include "platform/widgets/scaling.h"

namespace korvex::monitor {

Lamp::Lamp(const QString& name, Style style, int diameter, QWidget* parent)
    : QWidget(parent), m_style(style), m_diameter(diameter), m_colour(Qt::gray) {
    setObjectName(name);
    setFixedSize(diameter, diameter);
}

void Lamp::SetScale(double k) {
    // Starts from the unchanged design diameter, so repeated calls do not compound.
    const int d = platform::Scaled(m_diameter, k);
    setFixedSize(d, d);
}

void Lamp::SetColour(const QColor& colour) {
    if (m_colour == colour) return;
    m_colour = colour;
    update();
}

void Lamp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF r = rect();
    if (m_style == Style::CircleOnNavy) {
        p.fillRect(r, QColor(0, 0, 128));
        r.adjust(2, 2, -2, -2);
    }
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(m_colour);
    // The half-pixel inset keeps the outline, 1 wide, inside the widget.
    p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace korvex::monitor
