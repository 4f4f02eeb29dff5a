/*
 * Keeps the last C samples of each slot in a ring and draws them as lines. Values are stored first
 * and drawn afterwards: DrawNewSample adds a single column, or redraws everything when a value has
 * left the automatic scale. DrawChartFrame settles the scale and the starting heights, and
 * DrawSampleColumn carries the lines on from there through m_column and m_lastY, so the columns
 * must follow in sample order. Without a canvas the same calls keep scale, texts and state up to
 * date and draw nothing.
 */
#include "recorder/ui/recording_chart.h"

#include <algorithm>
#include <limits>

#include "chart/chart_painter.h"

namespace korvex::recorder {

namespace {

constexpr int kLowestTop = -32767;
constexpr int kHighestBottom = 32767;
// The standard colours after the eighth are light: the lines and texts go black on them.
constexpr int kLastDarkItem = 7;

chart::Rgb SlotColour(int slot) {
    const Rgb c = kSlotColours.at(static_cast<std::size_t>(slot));
    return {c.R, c.G, c.B};
}

int ClampToInt(long long v) {
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// At height 1200 without a width everything doubles: X0 = 70, C = 1510 - 70 = 1440 and X1 = 1510.
// C stays at 1 or more because Position() takes a remainder by it.
ChartGeometry ChartGeometry::ForHeight(int windowHeight, int width) {
    const int h = std::max(windowHeight, 0);
    auto scaled = [h](int design) { return design * h / 600; };
    // Across a screen wider than 4:3 the box follows the width (design width 800).
    auto across = [&](int design) { return width > 0 ? design * width / 800 : scaled(design); };
    ChartGeometry g;
    g.W = across(795);
    g.Hc = scaled(365);
    g.X0 = scaled(35);
    g.Y0 = scaled(5);
    g.Yb = scaled(345);
    g.C = std::clamp(across(755) - g.X0, 1, kChartColumnLimit);
    g.X1 = g.X0 + g.C;
    return g;
}

std::string SampleTimeText(const RecordTime& t) {
    return std::to_string(t.Hour) + ":" + std::to_string(t.Minute) + ":" + std::to_string(t.Second);
}

RecordingChart::RecordingChart(SlotTable slots, int windowHeight)
    : m_slots(std::move(slots)), m_geometry(ChartGeometry::ForHeight(windowHeight)) {}

void RecordingChart::SetWindowHeight(int windowHeight, int width) {
    m_geometry = ChartGeometry::ForHeight(windowHeight, width);
    // A narrower plot pulls the drawing column back inside, or the next sample would land past the
    // right edge.
    m_column = std::min(m_column, m_geometry.C - 1);
}

int RecordingChart::RingValue(int slot, std::int64_t n) const {
    return m_ring.at(Index(slot)).at(static_cast<std::size_t>(Position(n)));
}

bool RecordingChart::AnySlotShown() const {
    for (int i = 0; i < kSlotCount; ++i)
        if (m_slots(i).Shown) return true;
    return false;
}

// DrawSampleColumn sets the address to 0 at a no-value mark, so this test also holds a slot's line
// back until values return.
bool RecordingChart::Drawable(int slot) const {
    const RecorderSlot& s = m_slots(slot);
    return s.Shown && s.Address != 0;
}

// --- the store ----------------------------------------------------------------------------

void RecordingChart::StoreTrendValue(int slot, std::int64_t n, int value) {
    if (slot < 0 || slot >= kSlotCount || n < 0) return;
    const std::size_t i = Index(slot);
    // Sample n takes the place of sample n - C: with C = 720, sample 725 lands at position 5.
    m_ring[i][static_cast<std::size_t>(Position(n))] = value;
    // Once the ring has wrapped, every 60th sample rebuilds the extremes of all slots from it. In
    // between they only widen, so a peak that has left the ring can count for up to 59 samples
    // more. The test stands before the no-value return, so a mark starts the scan too.
    if (n >= m_geometry.C && n % kTimeMarkEvery == 0) {
        // Values that left the ring no longer hold the extremes up.
        for (std::size_t k = 0; k < m_ring.size(); ++k) {
            const auto first = m_ring[k].begin();
            int hi = kLowestTop;
            int lo = kHighestBottom;
            for (auto it = first; it != first + m_geometry.C; ++it) {
                if (*it == kNoValue) continue;
                hi = std::max(hi, *it);
                lo = std::min(lo, *it);
            }
            // Still crossed means the slot's ring holds nothing but marks; its former extremes
            // stay.
            if (hi < lo) continue;
            m_max[k] = hi;
            m_min[k] = lo;
        }
        return;
    }
    if (value == kNoValue) return;
    // The first sample replaces the extremes an earlier run left behind.
    if (n == 0) {
        m_max[i] = value;
        m_min[i] = value;
        return;
    }
    m_max[i] = std::max(m_max[i], value);
    m_min[i] = std::min(m_min[i], value);
}

void RecordingChart::StoreReplayValue(int slot, std::int64_t n, int value) {
    if (slot < 0 || slot >= kSlotCount || n < 0) return;
    RecorderSlot& s = m_slots(slot);
    if (value == kNoValue) {
        // FailedAt keeps the first mark of an unbroken row, and -1 means the slot delivers values.
        // GrowAutoScale leaves the slot out while it is set.
        if (s.FailedAt == -1) s.FailedAt = static_cast<int>(std::min<std::int64_t>(n, INT32_MAX));
        m_ring[Index(slot)][static_cast<std::size_t>(Position(n))] = value;
        return;
    }
    // Values after marks: the device came back, the slot counts for the scale again.
    s.FailedAt = -1;
    if (n == 0) {
        m_max[Index(slot)] = value;
        m_min[Index(slot)] = value;
    }
    // Replay does not rescan the ring as StoreTrendValue does: the extremes only widen until a
    // seek resets them.
    TakeValue(slot, n, value);
}

void RecordingChart::ResetExtremes() {
    m_max.fill(kLowestTop);
    m_min.fill(kHighestBottom);
}

void RecordingChart::TakeValue(int slot, std::int64_t n, int value) {
    if (slot < 0 || slot >= kSlotCount || n < 0) return;
    const std::size_t i = Index(slot);
    m_ring[i][static_cast<std::size_t>(Position(n))] = value;
    if (value == kNoValue) return;
    m_max[i] = std::max(m_max[i], value);
    m_min[i] = std::min(m_min[i], value);
}

void RecordingChart::StoreSampleTime(std::int64_t n, const RecordTime& time) {
    // Times use the same positions as the values, so one index finds both when a column is drawn.
    if (n >= 0) m_times[static_cast<std::size_t>(Position(n))] = time;
}

// --- scale --------------------------------------------------------------------------------

bool RecordingChart::GrowAutoScale() {
    // A fixed scale reports no growth, so DrawNewSample then adds just a column. An automatic one
    // only widens here; it can narrow again when DrawChartFrame starts it afresh.
    if (m_mode != ScaleMode::Automatic) return false;
    int hi = kLowestTop;
    int lo = kHighestBottom + 1;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const RecorderSlot& s = m_slots(slot);
        if (!s.Shown || s.Address == 0 || s.FailedAt != -1) continue;
        hi = std::max(hi, m_max[Index(slot)]);
        lo = std::min(lo, m_min[Index(slot)]);
    }
    bool moved = false;
    if (hi > m_scale.Top) {
        m_scale.Top = hi;
        moved = true;
    }
    if (lo < m_scale.Bottom) {
        m_scale.Bottom = lo;
        moved = true;
    }
    return moved;
}

// Finds a whole-number factor that fits the range into the plot less 10 pixels. With Yb = 345 in
// automatic mode, h is 335: a range of 100 gives 3 pixels per unit, as 4 would need 400, and a
// range of 1000 gives 1000 / 336 + 1 = 3 units per pixel.
void RecordingChart::ComputeScaleFactor(int high, int low) {
    const long long r = static_cast<long long>(high) - low;
    // At least one pixel on a tiny window: the loop ends and nothing divides by zero.
    const long long h = std::max(1, m_geometry.Yb - 10);
    const bool automatic = m_mode == ScaleMode::Automatic;
    if (r < h) {
        m_scale.UnitsPerPixel = false;
        if (automatic) {
            int f = 10;
            while (f > 1 && r * f > h) --f;
            m_scale.Factor = f;
        } else {
            // The fixed scale has no upper limit of 10: a range of 20 gives 335 / 20 = 16 pixels
            // per unit.
            m_scale.Factor = ClampToInt(std::max(1LL, h / std::max(1LL, r)));
        }
    } else {
        m_scale.UnitsPerPixel = true;
        // The smallest f with r / f <= h.
        m_scale.Factor = automatic ? ClampToInt(std::max(1LL, r / (h + 1) + 1))
                                   : ClampToInt(std::max(1LL, r / h));
    }
}

// Y grows downwards and Base lies on Yb: with Base 100, Yb 345 and 3 pixels per unit, the value
// 110 gives 345 - 30 = 315. The wide type keeps the difference and the product from overflowing.
int RecordingChart::ValueToY(int value) const {
    const long long d = static_cast<long long>(value) - m_scale.Base;
    const long long pixels = m_scale.UnitsPerPixel ? d / m_scale.Factor : d * m_scale.Factor;
    return ClampToInt(m_geometry.Yb - pixels);
}

// A value off the scale runs along the plot's top or bottom edge instead of across the labels.
int RecordingChart::HeldY(int value) const {
    return std::clamp(ValueToY(value), m_geometry.Y0, m_geometry.Yb);
}

// --- drawing ------------------------------------------------------------------------------

void RecordingChart::ClearChart() {
    if (!m_canvas) return;
    const ChartGeometry& g = m_geometry;
    chart::ChartPainter p(*m_canvas);
    p.Clear({0, 0, g.W, g.Hc}, m_background);
    p.Axis({g.X0 - 20, g.Yb + 1}, {g.X1 + 25, g.Yb + 1}, m_foreground);
    p.Axis({g.X0 - 1, g.Y0 + 2}, {g.X0 - 1, g.Hc - 5}, m_foreground);
    NotifyDrawn();
}

void RecordingChart::DrawChartFrame() {
    const ChartGeometry& g = m_geometry;
    ClearChart();
    const std::int64_t n = std::max<std::int64_t>(m_newest, 0);
    // The position of the oldest sample still held. With C = 720 and n = 725 the newest is at
    // position 5, and position 6 holds sample 6.
    const int oldest = n < g.C ? 0 : (Position(n) + 1) % g.C;

    m_scale.Top = kLowestTop;
    m_scale.Bottom = kHighestBottom;
    if (m_mode == ScaleMode::Fixed) {
        auto parse = [](const std::string& text, int* out) {
            std::size_t used = 0;
            try {
                const long v = std::stol(text, &used);
                // std::stol stops at the first character that does not fit, so `used` shows
                // whether the whole text was a number. It throws on an empty or far too large
                // text, which counts as a failure as well.
                if (used != text.size() || v < -99999 || v > 999999) return false;
                *out = static_cast<int>(v);
                return true;
            } catch (...) {
                return false;
            }
        };
        int top = 0;
        int bottom = 0;
        if (parse(MaxScale, &top) && parse(MinScale, &bottom) && bottom < top) {
            m_scale.Top = top;
            m_scale.Bottom = bottom;
        } else {
            // Unusable limits switch the mode itself, so GrowAutoScale below takes over and the
            // window learns of it through Notify.
            m_mode = ScaleMode::Automatic;
        }
    }
    GrowAutoScale();
    // One unit of room on either side keeps the range above zero when all values are equal: 50
    // alone gives 51 - 49 = 2.
    ComputeScaleFactor(m_scale.Top + 1, m_scale.Bottom - 1);

    const int mid = static_cast<int>((static_cast<long long>(m_scale.Top) + m_scale.Bottom) / 2);
    const int f = m_scale.Factor;
    // The middle of the range goes to half the plot's height, and both ends are set out from
    // there. Limits 40 and 60 with Yb = 345 and factor 10 give mid = 50, Base = 50 - 17 = 33 and
    // Top = 67.
    m_scale.Base = m_scale.UnitsPerPixel ? ClampToInt(mid - static_cast<long long>(g.Yb / 2) * f)
                                         : mid - (g.Yb / 2) / f;
    m_scale.Top = ClampToInt(2LL * mid - m_scale.Base);
    m_scale.Bottom = m_scale.Base;
    // The fields follow an automatic scale; in fixed mode they are the input and stay as typed.
    if (m_mode == ScaleMode::Automatic) {
        MaxScale = chart::TenthsText(m_scale.Top);
        MinScale = chart::TenthsText(m_scale.Bottom);
    }

    if (m_canvas) {
        chart::ChartPainter p(*m_canvas);
        // The steps keep the rows 40 to 70 pixels apart for factors up to 10: factor 3 takes 20
        // units, which is 60 pixels.
        const int step = m_scale.UnitsPerPixel ? ClampToInt(50LL * f)
                         : f < 2               ? 50
                         : f < 4               ? 20
                         : f < 8               ? 10
                                               : 5;
        // Rows fall on multiples of the step: Base 33 with step 5 starts at 30. The loop ends when
        // a row reaches the top of the box.
        for (long long v = m_scale.Base - chart::FloorMod(m_scale.Base, step);; v += step) {
            const int y = ValueToY(ClampToInt(v));
            if (y <= 0) break;
            const bool labelled = y > g.Y0 + 6 && y < g.Yb - 10;
            p.GridRow(y, g.X0, g.X1 + 20, m_foreground,
                      labelled ? chart::TenthsText(ClampToInt(v)) : std::string(),
                      {g.X0 - 30, y - 6}, m_foreground);
        }
    }
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (Drawable(slot))
            m_lastY[Index(slot)] = HeldY(m_ring[Index(slot)][static_cast<std::size_t>(oldest)]);
    m_column = 0;
    Notify();
}

void RecordingChart::DrawSampleColumn(std::int64_t n) {
    if (n < 0) return;
    const ChartGeometry& g = m_geometry;
    const std::size_t pos = static_cast<std::size_t>(Position(n));
    StatusText = SampleTimeText(m_times[pos]);
    // The place comes from m_column and not from n, and each segment begins where the last call
    // left m_lastY.
    const int x = g.X0 + m_column;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const std::size_t i = Index(slot);
        RecorderSlot& s = m_slots(slot);
        const int v = m_ring[i][pos];
        if (v == kNoValue) {
            PV[i] = "Err";
            // The address is put aside before it is cleared. A second mark in a row finds 0 and
            // must not overwrite the one kept.
            if (s.Address != 0) m_markedAddress[i] = s.Address;
            s.Address = 0;
            continue;
        }
        PV[i] = chart::TenthsText(v);
        if (s.Address == 0 && m_markedAddress[i] != 0) {
            // Values follow the marks: the line starts again here.
            s.Address = static_cast<std::uint8_t>(m_markedAddress[i]);
            m_markedAddress[i] = 0;
            // Without this the line would slant across the gap from its height before the marks.
            m_lastY[i] = HeldY(v);
        }
        if (!Drawable(slot)) continue;
        const int y = HeldY(v);
        if (m_canvas) m_canvas->Line({x, m_lastY[i]}, {x + 1, y}, {SlotColour(slot), 2, false});
        m_lastY[i] = y;
    }
    if (n % kTimeMarkEvery == 0) {
        // Labels go by ring position: with C = 720, sample 780 replaces the label of sample 60.
        m_timeLabels[pos / kTimeMarkEvery] = StatusText;
        if (m_canvas) {
            chart::ChartPainter p(*m_canvas);
            p.TimeMark(x, g.Y0, g.Yb, m_foreground);
            // The text starts 35 pixels left of its mark, so the first columns have no room for
            // it.
            if (m_column > 30) p.Label({x - 35, g.Yb + 4}, StatusText, m_foreground);
            for (int slot = 0; slot < kSlotCount; ++slot) {
                const int y = m_lastY[Index(slot)];
                if (!Drawable(slot) || m_column <= 20 || y <= g.Y0 + 2 || y >= g.Yb - 16) continue;
                p.ValueLabel({x - 20, y + 2}, m_ring[Index(slot)][pos], SlotColour(slot));
            }
        }
    }
    ++m_column;
    // In a full plot the picture moves instead of the column: every later sample is drawn at the
    // right edge, and the scroll afterwards makes room for the next.
    if (m_column >= g.C) {
        if (m_canvas) chart::ChartPainter(*m_canvas).ScrollLeft({g.X0 + 1, g.Y0, g.X1 + 16, g.Hc});
        m_column = g.C - 1;
    }
    Notify();
    NotifyDrawn();
}

// Draws the stored samples again on a new frame. With C = 720 and newest 725 these are samples 6
// to 725, just what the ring holds. With no sample yet, newest is -1 and only the frame appears.
void RecordingChart::RedrawChart() {
    const std::int64_t last = m_newest;
    const std::int64_t first = last < m_geometry.C ? 0 : last - m_geometry.C;
    DrawChartFrame();
    for (std::int64_t n = first + 1; n <= last; ++n) DrawSampleColumn(n);
}

// The sample must be in the store before this call. Sample 0 gives only the frame, since a line
// needs two points. When the scale grows, the columns already drawn no longer match it, hence the
// full redraw. m_newest moves on even with no slot shown, so a later redraw covers the samples in
// between.
void RecordingChart::DrawNewSample(std::int64_t n) {
    m_newest = n;
    if (!AnySlotShown()) return;
    if (n == 0)
        DrawChartFrame();
    else if (GrowAutoScale())
        RedrawChart();
    else
        DrawSampleColumn(n);
}

// --- display options ----------------------------------------------------------------------

void RecordingChart::DisplayMdChange(ScaleMode mode) {
    // The picture keeps its scale until the next DrawChartFrame, which reads the two limit fields
    // in fixed mode.
    m_mode = mode;
    Notify();
}

void RecordingChart::BGColorChange(int item) {
    m_bgItem = std::clamp(item, 0, 15);
    m_background = chart::kStandardColours[m_bgItem];
    // The frame and its texts are part of the picture, so a new contrast colour needs the redraw
    // below.
    m_foreground = m_bgItem > kLastDarkItem ? chart::colours::Black : chart::colours::White;
    if (AnySlotShown())
        RedrawChart();
    else
        ClearChart();
}

void RecordingChart::Notify() {
    if (Changed) Changed();
}

void RecordingChart::NotifyDrawn() {
    if (Drawn) Drawn();
}

}  // namespace korvex::recorder
