#include "programs/program_preview.h"

#include <algorithm>
#include <array>

namespace korvex::programs {

namespace {

// The width-2 lines cover the row above their y: two white rows keep the highest and the
// lowest set point clear of the strip's frame (rows 0 and 94).
constexpr int kTop = 4;
constexpr int kScaleHeight = 87;
// The strip keeps this many pixels on the right free of the chain's own time.
constexpr int kRightMargin = 30;
constexpr int kMaxLinesPerPixel = 8;

int CyclesOf(const ProgramSet& set, int program) {
    return std::clamp(set.Cycles[static_cast<std::size_t>(program)], 0, kMaxCycles);
}

int ProgramTime(const ProgramSet& set, int program) {
    int sum = 0;
    for (int s = 0; s <= set.EffectiveLastStep(program); ++s)
        sum += set.Time[static_cast<std::size_t>(set.StepIndex(program, s))];
    return sum;
}

// One of the two scales: a count of units to pixels, either many units a pixel (rounded up)
// or a whole number of pixels a unit.
struct Scale {
    int UnitsPerPixel = 1;
    int PixelsPerUnit = 1;
    static Scale Of(long long units, int pixels) {
        Scale s;
        if (pixels < units)
            s.UnitsPerPixel = static_cast<int>((units + pixels - 1) / pixels);
        else
            s.PixelsPerUnit = static_cast<int>(pixels / units);
        return s;
    }
    long long Apply(long long v) const { return v * PixelsPerUnit / UnitsPerPixel; }
};

class Painter {
  public:
    Painter(const ProgramSet& set, int width, Preview& out) : m_set(set), m_out(out) {
        m_right = width - 2;
    }
    void Scales(int largest, long long total, int width) {
        m_largest = largest;
        m_v = Scale::Of(std::max(1, largest - m_smallest), kScaleHeight);
        m_h = Scale::Of(total, std::max(1, width - kRightMargin));
    }
    void SetSmallest(int v) { m_smallest = v; }
    void Begin(int setPoint) {
        m_x = 0;
        m_y = Y(setPoint);
        m_lastSetPoint = setPoint;
    }
    // One pass of a program; false when the right edge was reached.
    bool Pass(int program, PreviewColour colour) {
        for (int s = 0; s <= m_set.EffectiveLastStep(program); ++s) {
            const auto k = static_cast<std::size_t>(m_set.StepIndex(program, s));
            if (m_set.Time[k] == 0) continue;
            m_time += m_set.Time[k];
            if (!LineTo(static_cast<int>(std::min<long long>(m_h.Apply(m_time), 1 << 20)),
                        Y(m_set.SetPoint[k]), colour))
                return false;
            m_lastSetPoint = m_set.SetPoint[k];
        }
        return true;
    }
    long long Time() const { return m_time; }
    void Olive() { m_out.Lines.push_back({m_x, m_y, m_right, m_y, PreviewColour::Olive}); }

  private:
    int Y(int v) const { return kTop + static_cast<int>(m_v.Apply(m_largest - v)); }
    bool LineTo(int x, int y, PreviewColour colour) {
        if (x > m_right) {
            // The last line is cut at the right edge.
            const int cutY = m_y + static_cast<int>(static_cast<long long>(y - m_y) *
                                                    (m_right - m_x) / std::max(1, x - m_x));
            m_out.Lines.push_back({m_x, m_y, m_right, cutY, colour});
            return false;
        }
        m_out.Lines.push_back({m_x, m_y, x, y, colour});
        m_x = x;
        m_y = y;
        return true;
    }

    const ProgramSet& m_set;
    Preview& m_out;
    Scale m_v, m_h;
    int m_largest = 0, m_smallest = 0, m_right = 0;
    int m_x = 0, m_y = 0, m_lastSetPoint = 0;
    long long m_time = 0;
};

}  // namespace

Chain FollowChain(const ProgramSet& set) {
    Chain chain;
    std::array<bool, kMaxPrograms> seen{};
    std::optional<int> p = set.EffectiveStartProgram();
    while (p) {
        if (seen[static_cast<std::size_t>(*p)]) {
            chain.LoopsTo = p;
            break;
        }
        seen[static_cast<std::size_t>(*p)] = true;
        chain.Programs.push_back(*p);
        p = set.NextProgram(*p);
    }
    return chain;
}

Preview DrawProgramPreview(const ProgramSet& set, int width) {
    Preview out;
    out.Width = width;
    const Chain chain = FollowChain(set);
    const int start = chain.Programs.front();
    const int first = set.SetPoint[static_cast<std::size_t>(set.StepIndex(start, 0))];
    int largest = first;
    int smallest = first;
    long long total = 0;
    for (int p : chain.Programs) {
        for (int s = 0; s <= set.EffectiveLastStep(p); ++s) {
            const int v = set.SetPoint[static_cast<std::size_t>(set.StepIndex(p, s))];
            largest = std::max(largest, v);
            smallest = std::min(smallest, v);
        }
        total += static_cast<long long>(CyclesOf(set, p) + 1) * ProgramTime(set, p);
    }
    if (total == 0) return out;

    Painter paint(set, width, out);
    paint.SetSmallest(smallest);
    paint.Scales(largest, total, width);
    paint.Begin(first);
    auto run = [&](int p, bool grey) {
        out.Drawn.push_back(p);
        for (int pass = 0; pass <= CyclesOf(set, p); ++pass) {
            const PreviewColour colour = grey        ? PreviewColour::Grey
                                         : pass == 0 ? PreviewColour::Green
                                                     : PreviewColour::Navy;
            if (!paint.Pass(p, colour)) return false;
        }
        return true;
    };
    for (int p : chain.Programs)
        if (!run(p, false)) return out;
    if (!chain.LoopsTo) {
        out.Ends = true;
        paint.Olive();
        return out;
    }
    // The program looped back to is drawn once more in colour; from then on the loop is grey.
    if (!run(*chain.LoopsTo, false)) return out;
    const auto loopStart = std::find(chain.Programs.begin(), chain.Programs.end(), *chain.LoopsTo);
    std::vector<int> loop(loopStart, chain.Programs.end());
    std::rotate(loop.begin(), loop.begin() + 1, loop.end());
    for (;;) {
        const long long before = paint.Time();
        for (int p : loop)
            if (!run(p, true)) return out;
        // A loop that adds no time would never reach the edge, and one that adds a minute
        // after a chain of months would take millions of rounds to: past a few lines a pixel
        // nothing more can be seen.
        if (paint.Time() == before) return out;
        if (out.Lines.size() > static_cast<std::size_t>(kMaxLinesPerPixel) * width) return out;
    }
}

}  // namespace korvex::programs
