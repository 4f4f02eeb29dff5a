/*
 * Reads a DrawingLog back through All, in drawing order: the lines whose pen matches in every
 * field, or the texts' strings.
 */
#include "chart/canvas.h"

namespace korvex::chart {

std::vector<LineOp> DrawingLog::Lines(const Pen& pen) const {
    std::vector<LineOp> out;
    for (const LineOp& line : All<LineOp>())
        if (line.Style == pen) out.push_back(line);
    return out;
}

std::vector<std::string> DrawingLog::Texts() const {
    std::vector<std::string> out;
    for (const TextOp& text : All<TextOp>()) out.push_back(text.Text);
    return out;
}

}  // namespace korvex::chart
