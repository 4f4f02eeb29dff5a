/*
 * Turns a preview into a new image, drawing the frame first and the lines in list order, so later
 * lines cover earlier ones.
 */
#include "programs/ui/preview_painter.h"

#include <QPainter>
#include <QPen>

namespace korvex::programs {

namespace {

QColor ColourOf(PreviewColour colour) {
    switch (colour) {
        case PreviewColour::Green:
            return QColor(0x00, 0x80, 0x00);
        case PreviewColour::Navy:
            return QColor(0x00, 0x00, 0x80);
        case PreviewColour::Grey:
            return QColor(0x80, 0x80, 0x80);
        case PreviewColour::Olive:
            return QColor(0x80, 0x80, 0x00);
    }
    return Qt::black;
}

}  // namespace

QImage PaintProgramPreview(const Preview& preview) {
    // A QImage with a zero side is null and cannot be painted on, hence at least 1 by 1.
    QImage image(std::max(1, preview.Width), std::max(1, preview.Height), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 1));
    // A one-pixel pen draws one pixel beyond the given size, so 100 wide takes 99.
    painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
    for (const PreviewLine& l : preview.Lines) {
        painter.setPen(QPen(ColourOf(l.Colour), 2));
        painter.drawLine(l.X0, l.Y0, l.X1, l.Y1);
    }
    return image;
}

}  // namespace korvex::programs
