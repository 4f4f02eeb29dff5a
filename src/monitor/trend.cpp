/*
 * Keeps a ring of samples per slot and draws the selected slot's ring as a curve. Each timer tick
 * runs in a fixed order: it stores the new values at the write positions, draws from what was just
 * stored, then moves the positions and tick counters on. A full drawing clears the picture,
 * chooses the scale and replays the ring; a step adds one segment with the scale and last point
 * that drawing left behind. Setting m_lastDrawn to kTrendRedraw is how the other methods ask for a
 * full drawing at the next tick.
 */
#include "monitor/trend.h"

#include <algorithm>
#include <string>

#include "chart/chart_painter.h"

namespace korvex::monitor {

namespace {

using chart::colours::Black;
using chart::colours::Silver;
using chart::colours::White;

// Both intervals divide the drop from kTrendTickWrap to kTrendTickRestart (11880 = 198 * 60 = 99 *
// 120), so marks keep their spacing when the tick counter restarts.
constexpr int kTimeMarkEvery = 60;
constexpr int kExtremesEvery = 120;
// A range that shrank by more than this many pixels is drawn again at a new scale.
constexpr int kShrinkPixels = 50;

}  // namespace

// Integer scaling from the design height: 329 gives Width 392, X0 17, X1 377 and so 360 samples. A
// negative height counts as 0.
TrendGeometry TrendGeometry::ForHeight(int windowHeight, int maxWidth, int labelWidth) {
    const int h = std::max(windowHeight, 0);
    auto scaled = [h](int design) { return design * h / 658; };
    TrendGeometry g;
    g.Width = scaled(785);
    g.Height = scaled(250);
    g.X0 = scaled(35);
    g.X1 = scaled(755);
    g.Y0 = scaled(225);
    if (maxWidth > 0 && g.Width > maxWidth) {
        g.X1 -= g.Width - maxWidth;
        g.Width = maxWidth;
    }
    g.GridLabelLeft = scaled(32);
    // The value axis stands right of the widest grid label, with a gap, in the text the
    // window draws them in.
    if (labelWidth > 0) {
        // With a label 40 wide at the design height, GridLabelLeft becomes 43, X0 moves from 35 to
        // 45 and the curve loses 10 samples.
        g.GridLabelLeft = std::max(g.GridLabelLeft, labelWidth + std::max(3, scaled(3)));
        g.X0 = std::max(g.X0, g.GridLabelLeft + 2);
    }
    // SampleSlot writes entries 0 to TrendWidth inclusive, so the limit is one below the ring
    // size. X1 is derived again below, because the limit or a moved X0 changes where the curve
    // ends.
    g.TrendWidth = std::clamp(g.X1 - g.X0, 1, kTrendRingSize - 1);
    // A grid label starts inside the frame on a small window.
    g.GridLabelLeft = std::clamp(g.GridLabelLeft, 0, std::max(0, g.X0 - 2));
    g.GridLabelRise = scaled(4);
    g.ValueLabelLeft = scaled(33);
    g.ValueLabelDrop = scaled(3);
    g.X1 = g.X0 + g.TrendWidth;
    return g;
}

// Base lies at row Y0 + 1 and rows fall as values grow: with Y0 225, Base 100 and Multiply by 4,
// the value 110 gives 225 - 40 + 1 = 186. The difference is taken in 64 bits so that it cannot
// overflow.
int TrendScale::Y(int value) const {
    const long long d = static_cast<long long>(value) - Base;
    const long long pixels = Mode == TrendScaleMode::Divide ? d / Factor : d * Factor;
    return static_cast<int>(Y0 - pixels + 1);
}

int TrendScale::Pixels(int difference) const {
    return Mode == TrendScaleMode::Divide ? difference / Factor : difference * Factor;
}

Trend::Trend(int windowHeight) : m_geometry(TrendGeometry::ForHeight(windowHeight)) {
    m_scale.Y0 = m_geometry.Y0;
}

void Trend::SetWindowHeight(int windowHeight, int maxWidth, int labelWidth) {
    const TrendGeometry g = TrendGeometry::ForHeight(windowHeight, maxWidth, labelWidth);
    const bool widthChanged = g.TrendWidth != m_geometry.TrendWidth;
    m_geometry = g;
    m_scale.Y0 = g.Y0;
    // The rings wrap at TrendWidth, so entries stored under another width would be replayed in the
    // wrong order.
    if (widthChanged)
        for (int slot = 0; slot < kSlotCount; ++slot) RestartSlot(slot);
    m_lastDrawn = kTrendRedraw;
}

void Trend::RestartSlot(int slot) {
    if (!ValidSlot(slot)) return;
    TrendSlot& s = m_slots[Index(slot)];
    s.WriteIndex = 0;
    s.Tick = 0;
    s.Wrapped = false;
    s.Newest = -1;
    s.NewestTick = 0;
    // The picture of this slot's old history is not continued by a step.
    if (slot == m_lastDrawn) m_lastDrawn = kTrendRedraw;
}

// A first sample alone, in entry 0, does not count: the curve starts at entry 1.
bool Trend::HasSamples(int slot) const {
    const TrendSlot& s = m_slots[Index(slot)];
    return s.Newest >= 0 && (s.WriteIndex > 0 || s.Wrapped);
}

void Trend::SampleSlot(TrendSlot& s, int value, bool selected) {
    const int width = m_geometry.TrendWidth;
    s.Ring[static_cast<std::size_t>(s.WriteIndex)] = value;
    // The samples at entries 0 and 1 of a new history both reset the extremes, so the undrawn
    // entry 0 has no say in the scale.
    if (s.WriteIndex > 1 || s.Wrapped) {
        s.Maximum = std::max(s.Maximum, value);
        s.Minimum = std::min(s.Minimum, value);
    } else {
        s.Maximum = value;
        s.Minimum = value;
    }
    s.Newest = s.WriteIndex;
    s.NewestTick = s.Tick;
    // The sample at the wrap is stored twice, in entry TrendWidth and in entry 0, and the caller
    // then moves on to entry 1. With width 720, tick 720 fills entries 720 and 0 and tick 721
    // fills entry 1, so entries 0 to 719 hold the last 720 samples.
    if (s.WriteIndex >= width) {
        s.WriteIndex = 0;
        s.Wrapped = true;
        s.Ring[0] = value;
        s.Newest = 0;
    }
    // Until the wrap the running extremes are exact. Afterwards an overwritten sample may have
    // held one, so they are searched again every 120 ticks.
    if (!s.Wrapped || s.Tick % kExtremesEvery != 0) return;
    const auto first = s.Ring.begin();
    const auto [lo, hi] = std::minmax_element(first, first + width);
    if (*hi == s.Maximum && *lo == s.Minimum) return;
    s.Maximum = *hi;
    s.Minimum = *lo;
    // At 4 pixels per unit, a range that fell from 60 to 40 has shrunk by 80 pixels and asks for a
    // redraw. A range that grew gives a negative number here; DrawTrendStep handles growth when
    // the curve leaves the plot.
    if (selected && m_scale.Pixels(m_drawnRange - (s.Maximum - s.Minimum)) > kShrinkPixels)
        m_lastDrawn = kTrendRedraw;
}

bool Trend::Timer1Timer(const std::array<std::optional<std::uint16_t>, kSlotCount>& pv,
                        int selectedSlot) {
    bool anyRunning = false;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!pv[Index(slot)]) continue;
        anyRunning = true;
        // The PV word is signed: 0xFFF6 is stored as -10.
        SampleSlot(m_slots[Index(slot)], static_cast<std::int16_t>(*pv[Index(slot)]),
                   slot == selectedSlot);
    }
    if (!anyRunning) return false;
    if (m_shown && ValidSlot(selectedSlot) && pv[Index(selectedSlot)] && HasSamples(selectedSlot)) {
        if (selectedSlot != m_lastDrawn)
            DrawTrendFull(selectedSlot);
        else
            DrawTrendStep(selectedSlot);
    }
    // Moved on only after drawing, since HasSamples tests the position just written. A slot
    // without a value stays where it is, so a pause leaves no gap in its ring.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!pv[Index(slot)]) continue;
        TrendSlot& s = m_slots[Index(slot)];
        ++s.WriteIndex;
        s.Tick = s.Tick + 1 >= kTrendTickWrap ? kTrendTickRestart : s.Tick + 1;
    }
    return true;
}

void Trend::ShowChart(int selectedSlot) {
    if (m_shown) return;
    m_shown = true;
    m_lastDrawn = selectedSlot;
    DrawTrendFull(selectedSlot);
}

void Trend::Paint(int selectedSlot) {
    if (m_shown) DrawTrendFull(selectedSlot);
}

void Trend::DrawTrendFrame() {
    if (!m_canvas) return;
    const TrendGeometry& g = m_geometry;
    chart::ChartPainter p(*m_canvas);
    const chart::Rect whole{0, 0, g.Width, g.Height};
    p.Clear(whole, Black);
    p.Outline(whole, White);
    p.Axis({g.X0 - 15, g.Y0}, {g.X1 + 10, g.Y0}, White);
    p.Axis({g.X0, 0}, {g.X0, g.Y0 + 15}, White);
}

// Sets m_scale even without a canvas, then draws the grid rows if there is one.
void Trend::ScaleTrend(int selectedSlot) {
    const TrendGeometry& g = m_geometry;
    const TrendSlot& s = m_slots[Index(selectedSlot)];
    // At least one pixel on a tiny window, so that the divide loop ends.
    const int h = std::max(1, g.Y0 - 30);
    const int range = s.Maximum - s.Minimum;
    TrendScale& sc = m_scale;
    sc.Y0 = g.Y0;
    // The largest factor whose range still fits: with h 195 and a range of 60, 10 falls to 3 (180
    // pixels). Base then puts the middle of the range near half of Y0: Minimum + 30 - 112 / 3 =
    // Minimum - 7.
    if (range < h) {
        sc.Mode = TrendScaleMode::Multiply;
        sc.Factor = 10;
        while (sc.Factor > 1 && h < range * sc.Factor) --sc.Factor;
        sc.Base = s.Minimum + range / 2 - (g.Y0 / 2) / sc.Factor;
        sc.GridStep = sc.Factor > 4 ? 10 : 50;
    } else {
        // The smallest divisor that fits: a range of 1000 with h 195 gives 6 (166 pixels) and a
        // grid step of 500.
        sc.Mode = TrendScaleMode::Divide;
        sc.Factor = 1;
        while (h < range / sc.Factor) ++sc.Factor;
        sc.Base = s.Minimum + range / 2 - (g.Y0 / 2) * sc.Factor;
        sc.GridStep = sc.Factor <= 5 ? 100 : sc.Factor <= 20 ? 500 : sc.Factor <= 40 ? 1000 : 2000;
    }
    if (!m_canvas) return;
    chart::ChartPainter p(*m_canvas);
    const int step = sc.GridStep;
    // Starts at the first multiple of the step above Base, for example 100 for Base 93 and step
    // 50, and ends at the top edge. Every step is a multiple of 10, so the label's division by 10
    // loses nothing: 150 reads "15.0".
    for (int grid = chart::FloorDiv(sc.Base, step) * step + step;; grid += step) {
        const int y = sc.Y(grid);
        if (y < 1) break;
        p.GridRow(y, g.X0, g.X1 + 5, Silver, std::to_string(grid / 10) + ".0",
                  {g.X0 - g.GridLabelLeft, y - g.GridLabelRise}, White);
    }
}

void Trend::DrawTrendFull(int selectedSlot) {
    // Without a canvas this returns before m_lastDrawn is set, so a pending redraw stays pending.
    if (!m_canvas || !ValidSlot(selectedSlot) || m_drawing) return;
    m_drawing = true;
    m_lastDrawn = selectedSlot;
    // The frame clears the picture, so it comes first; ScaleTrend must precede the curve, whose
    // rows come from m_scale.
    DrawTrendFrame();
    ScaleTrend(selectedSlot);
    const TrendGeometry& g = m_geometry;
    const TrendSlot& s = m_slots[Index(selectedSlot)];
    m_drawnRange = s.Maximum - s.Minimum;
    const int width = g.TrendWidth;
    // Oldest first, ending with the newest: the whole ring once it wrapped, else entries 1 ..
    // newest (entry 0 is rewritten at every wrap).
    const int count = s.Wrapped ? width : std::max(s.Newest, 0);
    // With width 720 and the newest sample in entry 100, the replay runs from 101 round to 100.
    const int first = s.Wrapped ? (s.Newest + 1) % width : 1;
    chart::ChartPainter p(*m_canvas);
    chart::Point previous{g.X0 + 1, m_scale.Y(s.Ring[static_cast<std::size_t>(first)])};
    for (int i = 1; i <= count; ++i) {
        const int index = (first + i - 1) % (s.Wrapped ? width : kTrendRingSize);
        const int v = s.Ring[static_cast<std::size_t>(index)];
        const chart::Point point{g.X0 + i, m_scale.Y(v)};
        if (i > 1) p.Segment(previous, point, White);
        previous = point;
        // The tick of sample i, counted back from the newest, so a redraw puts the marks at the
        // same samples as the steps did.
        if ((s.NewestTick - count + i) % kTimeMarkEvery != 0) continue;
        p.TimeMark(point.X, 5, g.Y0, White);
        if (i > 40)
            p.ValueLabel({point.X - g.ValueLabelLeft, point.Y + g.ValueLabelDrop}, v, White);
    }
    m_lastPoint = previous;
    m_drawing = false;
    Notify();
}

// Relies on m_scale and m_lastPoint coming from this same slot, which Timer1Timer ensures by
// comparing m_lastDrawn.
void Trend::DrawTrendStep(int selectedSlot) {
    if (!m_canvas || !ValidSlot(selectedSlot) || m_drawing) return;
    const TrendGeometry& g = m_geometry;
    const TrendSlot& s = m_slots[Index(selectedSlot)];
    if (s.Newest < 0) return;
    const int v = s.Ring[static_cast<std::size_t>(s.Newest)];
    const int y = m_scale.Y(v);
    // Out of the plot: a new scale.
    if (y > g.Y0 - 15 || y <= 5) return DrawTrendFull(selectedSlot);
    chart::ChartPainter p(*m_canvas);
    chart::Point previous = m_lastPoint;
    chart::Point point{g.X0 + s.NewestTick, y};
    // Before the wrap the curve grows to the right, one pixel per tick. After it the picture moves
    // left and the new segment always fills the last pixel before X1.
    if (s.Wrapped) {
        p.ScrollLeft({g.X0 + 2, 0, g.X1 + 5, g.Y0});
        previous.X = g.X1 - 1;
        point.X = g.X1;
    }
    p.Segment(previous, point, White);
    if (s.NewestTick % kTimeMarkEvery == 0) {
        p.TimeMark(point.X, 0, g.Y0, White);
        p.ValueLabel({point.X - g.ValueLabelLeft, point.Y + g.ValueLabelDrop}, v, White);
    }
    m_lastPoint = point;
    Notify();
}

void Trend::Notify() {
    if (Drawn) Drawn();
}

}  // namespace korvex::monitor
