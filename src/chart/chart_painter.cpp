/*
 * Formats tenths, divides rounding down, and draws grid rows with optional labels.
 */
#include "chart/chart_painter.h"

#include <cstdlib>

namespace korvex::chart {

std::string TenthsText(int value) {
    // Widened first, because the magnitude of the lowest int does not fit an int.
    const long long magnitude = std::llabs(static_cast<long long>(value));
    std::string text = value < 0 ? "-" : "";
    text += std::to_string(magnitude / 10);
    text += '.';
    text += std::to_string(magnitude % 10);
    return text;
}

int FloorDiv(int value, int divisor) {
    const int q = value / divisor;
    // C++ truncates towards zero: -7 / 5 gives -1, remainder -2. The signs differ, so the result
    // is -2, and FloorMod gives 3.
    return (value % divisor != 0 && ((value < 0) != (divisor < 0))) ? q - 1 : q;
}

int FloorMod(int value, int divisor) { return value - FloorDiv(value, divisor) * divisor; }

void ChartPainter::GridRow(int y, int fromX, int toX, Rgb colour, std::string_view label,
                           Point labelAt, Rgb labelColour) {
    m_canvas.Line({fromX, y}, {toX, y}, {colour, 1, false});
    if (!label.empty()) m_canvas.Text(labelAt, label, labelColour);
}

}  // namespace korvex::chart
