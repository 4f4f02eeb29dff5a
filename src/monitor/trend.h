// The monitor's trend: one sample a second of the process value of every running slot, kept
// in a ring per slot whether the chart is shown or not, and the selected slot's history drawn
// as a scrolling, auto-scaled line in the paint box DrawIme (full drawings and one-pixel
// steps). Plain C++: it draws on a chart::Canvas that the window gives it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "chart/canvas.h"
#include "monitor/station_status.h"

namespace korvex::monitor {

inline constexpr int kTrendRingSize = 2000;
// The tick counter runs on from 120 after 12000: its remainders by 60 and 120 stay the same.
inline constexpr int kTrendTickWrap = 12000;
inline constexpr int kTrendTickRestart = 120;
// Slot last drawn meaning "nothing drawn yet, draw in full".
inline constexpr int kTrendRedraw = 255;

// Pixels of the paint box, by the window's height (design height 658).
struct TrendGeometry {
    int Width = 785;
    int Height = 250;
    int X0 = 35;   // the value axis
    int X1 = 755;  // the right end of the curve
    int Y0 = 225;  // the time axis
    // Samples across the chart, one pixel each; capped so that TrendWidth + 1 entries fit the
    // ring on a tall screen (the chart is then narrower than its box).
    int TrendWidth = 720;
    // Where the labels stand from their row or point, grown with the window like their text.
    int GridLabelLeft = 32;  // a grid label starts this far left of the value axis
    int GridLabelRise = 4;   // and this far above its row
    int ValueLabelLeft = 33;
    int ValueLabelDrop = 3;

    // `maxWidth` (0: none) narrows the chart to the room its box has beside the face; the
    // curve then holds fewer samples, one pixel each as ever. `labelWidth` (0: the design's
    // room) is the widest grid label's width in the text they are drawn in.
    static TrendGeometry ForHeight(int windowHeight, int maxWidth = 0, int labelWidth = 0);
};

struct TrendSlot {
    std::array<std::int32_t, kTrendRingSize> Ring{};
    int WriteIndex = 0;  // 0 .. TrendWidth
    bool Wrapped = false;
    int Tick = 0;  // samples since the slot started, kept below 12000
    int Maximum = 0;
    int Minimum = 0;
    // Where the newest sample went and its tick number (-1: no sample yet).
    int Newest = -1;
    int NewestTick = 0;
};

enum class TrendScaleMode { Multiply, Divide };

struct TrendScale {
    TrendScaleMode Mode = TrendScaleMode::Multiply;
    int Factor = 10;
    int Base = 0;  // the raw value at the time axis
    int GridStep = 10;
    int Y0 = 225;
    // The pixel row of a raw value.
    int Y(int value) const;
    // A difference of raw values in pixels.
    int Pixels(int difference) const;
};

class Trend {
  public:
    explicit Trend(int windowHeight = 658);

    // New geometry for the window's height; histories start again when TrendWidth changes.
    void SetWindowHeight(int windowHeight, int maxWidth = 0, int labelWidth = 0);
    const TrendGeometry& Geometry() const { return m_geometry; }

    // Null: samples are kept, nothing is drawn.
    void SetCanvas(chart::Canvas* canvas) { m_canvas = canvas; }
    // A drawing was made on the canvas (the widget shows its picture again).
    std::function<void()> Drawn;

    // A slot starts, or the selected slot's address changed: its history starts again.
    void RestartSlot(int slot);
    // Timer1Timer: the PV word of every running slot (none for a slot that does not run).
    // False when no slot runs: the timer stops itself.
    bool Timer1Timer(const std::array<std::optional<std::uint16_t>, kSlotCount>& pv,
                     int selectedSlot);
    // RECORD1Click and SETTING1Click: the chart shown or not.
    void ShowChart(int selectedSlot);
    void HideChart() { m_shown = false; }
    bool Shown() const { return m_shown; }
    // DrawImePaint.
    void Paint(int selectedSlot);

    void DrawTrendFrame();
    void ScaleTrend(int selectedSlot);
    void DrawTrendFull(int selectedSlot);
    void DrawTrendStep(int selectedSlot);

    const TrendSlot& Slot(int slot) const { return m_slots.at(Index(slot)); }
    const TrendScale& Scale() const { return m_scale; }
    int LastDrawnSlot() const { return m_lastDrawn; }
    chart::Point LastPoint() const { return m_lastPoint; }

  private:
    static std::size_t Index(int slot) { return static_cast<std::size_t>(slot & 3); }
    static bool ValidSlot(int slot) { return slot >= 0 && slot < kSlotCount; }
    void SampleSlot(TrendSlot& s, int value, bool selected);
    bool HasSamples(int slot) const;
    void Notify();

    TrendGeometry m_geometry;
    std::array<TrendSlot, kSlotCount> m_slots{};
    TrendScale m_scale;
    int m_drawnRange = 0;  // maximum - minimum at the last full drawing
    int m_lastDrawn = kTrendRedraw;
    bool m_shown = false;
    bool m_drawing = false;
    chart::Point m_lastPoint;
    chart::Canvas* m_canvas = nullptr;
};

}  // namespace korvex::monitor
