// The preview of a program set: the set-point profile from the start program on, along the
// chain of links, as width-2 lines on a white strip 95 pixels high with a black frame. A
// program's first pass is green and its repeats navy; a chain that loops goes on round its
// loop in grey up to the right edge; a chain that ends gets an olive line on to the right edge
// at its last set point. The lines are plain data: the window and korvex-cli paint the same.
#pragma once

#include <vector>

#include "programs/program_set.h"

namespace korvex::programs {

inline constexpr int kPreviewHeight = 95;
inline constexpr int kKvmPreviewWidth = 560;
inline constexpr int kKv7PreviewWidth = 1000;

enum class PreviewColour { Green, Navy, Grey, Olive };

struct PreviewLine {
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    PreviewColour Colour = PreviewColour::Green;
    bool operator==(const PreviewLine&) const = default;
};

struct Preview {
    int Width = 0;
    int Height = kPreviewHeight;
    std::vector<PreviewLine> Lines;
    // The programs in the order they were drawn (grey ones included).
    std::vector<int> Drawn;
    // The chain ended with an end link (the olive line is the last line).
    bool Ends = false;
};

// The chain from the start program: programs in order, each once, and the one it loops back
// to (nullopt when it ends).
struct Chain {
    std::vector<int> Programs;
    std::optional<int> LoopsTo;
};
Chain FollowChain(const ProgramSet& set);

// `width` is the preview's width in pixels (Wp).
Preview DrawProgramPreview(const ProgramSet& set, int width);

}  // namespace korvex::programs
