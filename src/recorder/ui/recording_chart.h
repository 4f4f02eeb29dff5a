// The recorder's chart RecdIme as a model: the store (a ring of C columns per slot, one column
// per sample, with the slot's maximum and minimum, and the time ring), the automatic or fixed
// scale, the frame with its grid, one column per new sample with its time mark and value
// labels, the full redraw and the display options. It draws on a chart::Canvas and reads and
// writes the recorder's slot table (address, shown, dropped) through a function, so the live
// recording and the replay share one chart. Plain C++.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "chart/canvas.h"
#include "recorder/record_file.h"
#include "recorder/recording_engine.h"

namespace korvex::recorder {

// A tall screen would give more columns than the ring holds: the plot is cut there.
inline constexpr int kChartColumnLimit = 1800;
inline constexpr int kTimeMarkEvery = 60;
inline constexpr int kTimeLabelCount = kChartColumnLimit / kTimeMarkEvery;

// Pixels of the paint box by the window's height (design height 600) and, where given, the
// width inside the window (design width 800), which the box's width and columns then follow.
struct ChartGeometry {
    int W = 795;   // the area cleared on redraw
    int Hc = 365;  // its height
    int X0 = 35;   // the plot's left edge
    int X1 = 755;  // its right edge (X0 + C)
    int Y0 = 5;    // its top
    int Yb = 345;  // its bottom line
    int C = 720;   // columns, one per sample

    static ChartGeometry ForHeight(int windowHeight, int width = 0);
};

// DisplayMd: "自动刻度" (0) and "固定刻度" (1).
enum class ScaleMode { Automatic = 0, Fixed = 1 };

struct ChartScale {
    int Top = -32767;
    int Bottom = 32767;
    int Factor = 1;
    bool UnitsPerPixel = true;  // else pixels per unit
    int Base = 0;               // the value at the bottom line
};

// The BGColor box's items: the 16 standard colours; white (the last) by default.
inline constexpr int kWhiteItem = 15;

// "h:m:s" with plain numbers, as the status label shows a sample's time.
std::string SampleTimeText(const RecordTime& time);

class RecordingChart {
  public:
    using SlotTable = std::function<RecorderSlot&(int slot)>;
    explicit RecordingChart(SlotTable slots, int windowHeight = 600);

    void SetWindowHeight(int windowHeight, int width = 0);
    const ChartGeometry& Geometry() const { return m_geometry; }
    // Null: the store is kept, nothing is drawn.
    void SetCanvas(chart::Canvas* canvas) { m_canvas = canvas; }

    // --- the store ------------------------------------------------------------------------
    // A live value of sample n (the recording engine's current sample).
    void StoreTrendValue(int slot, std::int64_t n, int value);
    // A value of record n in replay: the no-value mark sets the slot's failed-at.
    void StoreReplayValue(int slot, std::int64_t n, int value);
    void StoreSampleTime(std::int64_t n, const RecordTime& time);
    // A seek fills the ring again: extremes from nothing, then each value taken in (the
    // no-value mark stored, not counted).
    void ResetExtremes();
    void TakeValue(int slot, std::int64_t n, int value);
    // The newest sample (-1: none yet), as RedrawChart and DrawChartFrame take it.
    void SetNewest(std::int64_t n) { m_newest = n; }
    // A new run, replay or seek: the slot table's addresses are taken afresh, so no slot's
    // line is waiting for values after a mark any more.
    void ForgetMarks() { m_markedAddress.fill(0); }
    std::int64_t Newest() const { return m_newest; }

    // --- drawing --------------------------------------------------------------------------
    void ClearChart();
    void DrawChartFrame();
    void DrawSampleColumn(std::int64_t n);
    void RedrawChart();
    // At every cycle end and replay step: n becomes the newest sample.
    void DrawNewSample(std::int64_t n);
    bool GrowAutoScale();
    void ComputeScaleFactor(int high, int low);
    int ValueToY(int value) const;

    // --- display options ------------------------------------------------------------------
    void DisplayMdChange(ScaleMode mode);
    // `item` 0..15 of the BGColor box.
    void BGColorChange(int item);
    ScaleMode Mode() const { return m_mode; }
    std::string MaxScale = "100";
    std::string MinScale = "0";
    int BGColorItem() const { return m_bgItem; }
    chart::Rgb Background() const { return m_background; }
    chart::Rgb Foreground() const { return m_foreground; }
    bool AnySlotShown() const;

    // --- what the window shows ------------------------------------------------------------
    // PV0..PV9 and the status label's time text, after each drawn column.
    std::array<std::string, kSlotCount> PV;
    std::string StatusText;
    // Controls changed (PV boxes, status text, the scale fields or DisplayMd).
    std::function<void()> Changed;
    // The picture changed.
    std::function<void()> Drawn;

    // --- state, for the replay and the tests -----------------------------------------------
    int Column() const { return m_column; }
    const ChartScale& Scale() const { return m_scale; }
    int RingValue(int slot, std::int64_t n) const;
    int Maximum(int slot) const { return m_max.at(Index(slot)); }
    int Minimum(int slot) const { return m_min.at(Index(slot)); }
    int LastY(int slot) const { return m_lastY.at(Index(slot)); }
    const std::string& TimeLabel(int i) const {
        return m_timeLabels.at(static_cast<std::size_t>(i));
    }
    int Position(std::int64_t n) const { return static_cast<int>(n % m_geometry.C); }

  private:
    static std::size_t Index(int slot) { return static_cast<std::size_t>(slot); }
    bool Drawable(int slot) const;
    int HeldY(int value) const;
    void Notify();
    void NotifyDrawn();

    SlotTable m_slots;
    ChartGeometry m_geometry;
    chart::Canvas* m_canvas = nullptr;
    std::array<std::array<int, kChartColumnLimit>, kSlotCount> m_ring{};
    std::array<RecordTime, kChartColumnLimit> m_times{};
    std::array<std::string, kTimeLabelCount> m_timeLabels;
    std::array<int, kSlotCount> m_max{};
    std::array<int, kSlotCount> m_min{};
    std::array<int, kSlotCount> m_lastY{};
    // The address of a slot whose line stopped at a no-value mark; it is drawn again when
    // values follow (the device came back).
    std::array<int, kSlotCount> m_markedAddress{};
    std::int64_t m_newest = -1;
    int m_column = 0;
    ChartScale m_scale;
    ScaleMode m_mode = ScaleMode::Automatic;
    int m_bgItem = kWhiteItem;
    chart::Rgb m_background = chart::colours::White;
    chart::Rgb m_foreground = chart::colours::Black;
};

}  // namespace korvex::recorder
