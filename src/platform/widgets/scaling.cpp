/*
 * Turns a window's height into a factor and applies it to lengths and fonts. The design font size
 * stays in a property of the widget, so repeated scaling starts from that size and rounding does
 * not add up.
 */
#include "platform/widgets/scaling.h"

#include <QFontInfo>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace korvex::platform {

double ScaleFactor(int height) {
    // A height of 987 gives 1.5; 329 and less give 0.5, 2632 and more give 4.
    return std::clamp(static_cast<double>(height) / kDesignHeight, 0.5, 4.0);
}

int Scaled(int designPixels, double factor) {
    return static_cast<int>(std::lround(designPixels * factor));
}

namespace {
constexpr const char* kDesignPixels = "korvexDesignFontPixels";
}  // namespace

void RecordDesignFont(QWidget& widget) {
    widget.setProperty(kDesignPixels, QFontInfo(widget.font()).pixelSize());
}

void ScaleFont(QWidget& widget, double factor) {
    QVariant design = widget.property(kDesignPixels);
    if (!design.isValid()) {
        design = QFontInfo(widget.font()).pixelSize();
        widget.setProperty(kDesignPixels, design);
    }
    QFont font = widget.font();
    // A design size of 10 at 0.5 would be 5 and is raised to 6.
    font.setPixelSize(std::max(6, Scaled(design.toInt(), factor)));
    widget.setFont(font);
}

}  // namespace korvex::platform
