// What the value charts draw with: filled rectangles, solid and dotted lines, texts and the
// copy of a block of the picture (the one-pixel scroll). A Canvas is given pixel coordinates
// of its paint box; ImageCanvas paints on an image, DrawingLog keeps the operations as data
// so that what a chart draws can be read back without looking at pixels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace korvex::chart {

struct Rgb {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    bool operator==(const Rgb&) const = default;
};

// The 16 standard colours in the order of a colour box.
namespace colours {
inline constexpr Rgb Black{0, 0, 0};
inline constexpr Rgb Maroon{128, 0, 0};
inline constexpr Rgb Green{0, 128, 0};
inline constexpr Rgb Olive{128, 128, 0};
inline constexpr Rgb Navy{0, 0, 128};
inline constexpr Rgb Purple{128, 0, 128};
inline constexpr Rgb Teal{0, 128, 128};
inline constexpr Rgb Gray{128, 128, 128};
inline constexpr Rgb Silver{192, 192, 192};
inline constexpr Rgb Red{255, 0, 0};
inline constexpr Rgb Lime{0, 255, 0};
inline constexpr Rgb Yellow{255, 255, 0};
inline constexpr Rgb Blue{0, 0, 255};
inline constexpr Rgb Fuchsia{255, 0, 255};
inline constexpr Rgb Aqua{0, 255, 255};
inline constexpr Rgb White{255, 255, 255};
}  // namespace colours
inline constexpr Rgb kStandardColours[16] = {
    colours::Black,  colours::Maroon,  colours::Green, colours::Olive,
    colours::Navy,   colours::Purple,  colours::Teal,  colours::Gray,
    colours::Silver, colours::Red,     colours::Lime,  colours::Yellow,
    colours::Blue,   colours::Fuchsia, colours::Aqua,  colours::White,
};

struct Point {
    int X = 0;
    int Y = 0;
    bool operator==(const Point&) const = default;
};

// Left and top included, right and bottom excluded.
struct Rect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const Rect&) const = default;
};

struct Pen {
    Rgb Colour;
    int Width = 1;
    bool Dotted = false;
    // A wide line's ends reach half its width past its points (the program preview's curve);
    // the charts' lines end flat at them, so that a sample's line never overlaps the next one.
    bool SquareEnds = false;
    bool operator==(const Pen&) const = default;
};

class Canvas {
  public:
    virtual ~Canvas() = default;
    virtual void Fill(const Rect& area, Rgb colour) = 0;
    // The outline of `area` (its last row and column included, as the fill's are not).
    virtual void Frame(const Rect& area, Rgb colour) = 0;
    virtual void Line(Point from, Point to, const Pen& pen) = 0;
    // `at` is the top left corner of the text.
    virtual void Text(Point at, std::string_view text, Rgb colour) = 0;
    // Copies the block `source` so that its top left corner lands on `to`.
    virtual void Copy(const Rect& source, Point to) = 0;
};

// The operations as drawn, in order.
struct FillOp {
    Rect Area;
    Rgb Colour;
};
struct FrameOp {
    Rect Area;
    Rgb Colour;
};
struct LineOp {
    Point From;
    Point To;
    Pen Style;
};
struct TextOp {
    Point At;
    std::string Text;
    Rgb Colour;
};
struct CopyOp {
    Rect Source;
    Point To;
};
using DrawOp = std::variant<FillOp, FrameOp, LineOp, TextOp, CopyOp>;

class DrawingLog final : public Canvas {
  public:
    void Fill(const Rect& area, Rgb colour) override { Ops.push_back(FillOp{area, colour}); }
    void Frame(const Rect& area, Rgb colour) override { Ops.push_back(FrameOp{area, colour}); }
    void Line(Point from, Point to, const Pen& pen) override {
        Ops.push_back(LineOp{from, to, pen});
    }
    void Text(Point at, std::string_view text, Rgb colour) override {
        Ops.push_back(TextOp{at, std::string(text), colour});
    }
    void Copy(const Rect& source, Point to) override { Ops.push_back(CopyOp{source, to}); }

    // The operations of one kind, in order.
    template <typename Op>
    std::vector<Op> All() const {
        std::vector<Op> out;
        for (const DrawOp& op : Ops)
            if (const Op* o = std::get_if<Op>(&op)) out.push_back(*o);
        return out;
    }
    std::vector<LineOp> Lines(const Pen& pen) const;
    std::vector<std::string> Texts() const;
    void Clear() { Ops.clear(); }

    std::vector<DrawOp> Ops;
};

}  // namespace korvex::chart
