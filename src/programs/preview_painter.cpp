/*
 * Draws a program preview onto a canvas in a fixed order: white ground, black frame, then the
 * lines in the order the preview holds them. Later strokes cover earlier ones, so a line that
 * touches the border lies over the frame.
 */
#include "programs/preview_painter.h"

#include <algorithm>

namespace korvex::programs {

namespace {

chart::Rgb ColourOf(PreviewColour colour) {
    switch (colour) {
        case PreviewColour::Green:
            return chart::colours::Green;
        case PreviewColour::Navy:
            return chart::colours::Navy;
        case PreviewColour::Grey:
            return chart::colours::Gray;
        case PreviewColour::Olive:
            return chart::colours::Olive;
    }
    // Reached only by a value outside the enumeration.
    return chart::colours::Black;
}

}  // namespace

void PaintProgramPreview(const Preview& preview, chart::Canvas& canvas) {
    // An empty preview still gets a strip of 1 x 1, never a zero or negative size.
    const chart::Rect strip{0, 0, std::max(1, preview.Width), std::max(1, preview.Height)};
    canvas.Fill(strip, chart::colours::White);
    canvas.Frame(strip, chart::colours::Black);
    for (const PreviewLine& l : preview.Lines)
        canvas.Line({l.X0, l.Y0}, {l.X1, l.Y1},
                    chart::Pen{ColourOf(l.Colour), 2, false, /*SquareEnds=*/true});
}

}  // namespace korvex::programs
