// What the monitor's trend and the recorder's chart draw alike, each on its own geometry:
// the cleared area, the axes, grid rows with their value texts, a station's line segment in
// its colour, the dotted time mark, value labels and the one-pixel scroll of the plot.
// Values are raw controller values in tenths of a display unit.
#pragma once

#include <string>
#include <string_view>

#include "chart/canvas.h"

namespace korvex::chart {

// A minus sign when negative, the whole units, a point and the tenth: 253 is "25.3", -5 is
// "-0.5", 0 is "0.0".
std::string TenthsText(int value);

// Integer division that rounds towards minus infinity, and the remainder that goes with it
// (never negative for a positive divisor): grid rows start at a multiple at or below a value.
int FloorDiv(int value, int divisor);
int FloorMod(int value, int divisor);

class ChartPainter {
  public:
    explicit ChartPainter(Canvas& canvas) : m_canvas(canvas) {}

    void Clear(const Rect& area, Rgb background) { m_canvas.Fill(area, background); }
    void Outline(const Rect& area, Rgb colour) { m_canvas.Frame(area, colour); }
    void Axis(Point from, Point to, Rgb colour) { m_canvas.Line(from, to, {colour, 1, false}); }
    // A grid row across the plot at `y`, with its value text at `labelAt` (none when empty).
    void GridRow(int y, int fromX, int toX, Rgb colour, std::string_view label, Point labelAt,
                 Rgb labelColour);
    void Segment(Point from, Point to, Rgb colour, int width = 1) {
        m_canvas.Line(from, to, {colour, width, false});
    }
    // The dotted vertical line of a time mark, from `top` down to `bottom`.
    void TimeMark(int x, int top, int bottom, Rgb colour) {
        m_canvas.Line({x, top}, {x, bottom}, {colour, 1, true});
    }
    void Label(Point at, std::string_view text, Rgb colour) { m_canvas.Text(at, text, colour); }
    void ValueLabel(Point at, int tenths, Rgb colour) { Label(at, TenthsText(tenths), colour); }
    // Moves `block` one pixel to the left; the column it leaves at its right keeps its pixels.
    void ScrollLeft(const Rect& block) { m_canvas.Copy(block, {block.Left - 1, block.Top}); }

  private:
    Canvas& m_canvas;
};

}  // namespace korvex::chart
