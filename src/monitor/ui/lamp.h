// A lamp of the monitor: a filled circle, optionally on a navy square (the run lamps).
#pragma once

#include <QColor>
#include <QWidget>

namespace korvex::monitor {

class Lamp final : public QWidget {
  public:
    enum class Style { Circle, CircleOnNavy };
    Lamp(const QString& name, Style style, int diameter, QWidget* parent);

    void SetColour(const QColor& colour);
    // The diameter of the design times `k` (the window's height / 658).
    void SetScale(double k);
    QColor Colour() const { return m_colour; }
    QSize sizeHint() const override { return size(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Style m_style;
    int m_diameter;
    QColor m_colour;
};

}  // namespace korvex::monitor
