// The recorder's paint box RecdIme: the chart's picture kept in an image, so a new sample
// costs one column (and at most a one-pixel scroll) and an exposed box shows the chart again.
#pragma once

#include <QImage>
#include <QWidget>

#include "chart/ui/image_canvas.h"
#include "recorder/ui/recording_chart.h"

namespace korvex::recorder {

class RecdIme final : public QWidget {
  public:
    explicit RecdIme(RecordingChart& chart, QWidget* parent = nullptr);
    ~RecdIme() override;

    // The box and its picture for the window's height.
    void SetWindowHeight(int windowHeight, int width = 0);
    // The picture as drawn so far.
    const QImage& Picture();

  protected:
    // RecdImePaint: an exposed box is drawn again in full.
    void paintEvent(QPaintEvent* event) override;

  private:
    void Resize();

    RecordingChart& m_chart;
    QImage m_image;
    chart::ImageCanvas m_canvas;
    bool m_drawnByChart = false;
    bool m_painting = false;
};

}  // namespace korvex::recorder
