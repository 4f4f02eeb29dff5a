// The trend's paint box DrawIme: the picture the trend draws on, kept in an image, so that a
// step of the chart costs one scroll and one segment and the box shows the same picture again
// whenever it is exposed.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "chart/ui/image_canvas.h"
#include "monitor/trend.h"

namespace korvex::monitor {

class TrendChart final : public QWidget {
  public:
    // `selectedSlot` tells which slot a repaint draws.
    TrendChart(Trend& trend, std::function<int()> selectedSlot, QWidget* parent = nullptr);
    ~TrendChart() override;

    // The box and its picture for the window's height and at most `maxWidth` pixels wide
    // (0: the design width); the trend's geometry follows it, its labels in the box's font.
    void SetWindowHeight(int windowHeight, int maxWidth = 0);
    // The picture as drawn so far.
    const QImage& Picture();
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void Resize();

    Trend& m_trend;
    std::function<int()> m_selectedSlot;
    QImage m_image;
    chart::ImageCanvas m_canvas;
    // The next paint shows what a drawing of the trend has just made.
    bool m_drawnByTrend = false;
    bool m_painting = false;
};

}  // namespace korvex::monitor
