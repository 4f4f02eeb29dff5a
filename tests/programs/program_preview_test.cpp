#include "programs/program_preview.h"

#include <gtest/gtest.h>

namespace korvex::programs {
namespace {

using C = PreviewColour;

// Program p: one step per entry (set point, minutes), last step set to match.
void Give(ProgramSet& set, int p, std::vector<std::pair<int, int>> steps, int cycles, int link) {
    for (std::size_t s = 0; s < steps.size(); ++s) {
        const auto k = static_cast<std::size_t>(set.StepIndex(p, static_cast<int>(s)));
        set.SetPoint[k] = steps[s].first;
        set.Time[k] = steps[s].second;
    }
    set.LastStep[static_cast<std::size_t>(p)] = static_cast<int>(steps.size()) - 1;
    set.Cycles[static_cast<std::size_t>(p)] = cycles;
    set.Link[static_cast<std::size_t>(p)] = link;
}

std::vector<C> Colours(const Preview& p) {
    std::vector<C> out;
    for (const PreviewLine& l : p.Lines) out.push_back(l.Colour);
    return out;
}

TEST(ProgramPreview, AChainThatEndsIsScaledToTheStripAndRunsOnInOlive) {
    ProgramSet set = ProgramSet::Empty(Family::Kvm);
    // 0 -> 1 -> end; program 0 runs twice (cycles 1).
    Give(set, 0, {{0, 10}, {900, 20}}, 1, 1);
    Give(set, 1, {{450, 30}}, 0, 8);
    const Preview p = DrawProgramPreview(set, kKvmPreviewWidth);
    // total 2 x 30 + 30 = 90 minutes on 530 pixels: 5 pixels a minute; 900 units on 87 rows
    // below the top margin of 4: 11 a pixel (rounded up), so 900 lies at 4 and 0 at 4 + 81.
    const std::vector<PreviewLine> expected = {
        {0, 85, 50, 85, C::Green},  {50, 85, 150, 4, C::Green},  {150, 4, 200, 85, C::Navy},
        {200, 85, 300, 4, C::Navy}, {300, 4, 450, 44, C::Green}, {450, 44, 558, 44, C::Olive},
    };
    EXPECT_EQ(p.Lines, expected);
    EXPECT_TRUE(p.Ends);
    EXPECT_EQ(p.Drawn, (std::vector<int>{0, 1}));
}

TEST(ProgramPreview, ALoopIsFollowedInGreyToTheRightEdgeWithoutOlive) {
    ProgramSet set = ProgramSet::Empty(Family::Kvm);
    // 101 minutes at 5 pixels a minute: the loop goes on in the strip's last 53 pixels.
    Give(set, 0, {{100, 1}}, 0, 1);
    Give(set, 1, {{200, 100}}, 0, 0);
    const Preview p = DrawProgramPreview(set, kKvmPreviewWidth);
    EXPECT_EQ(p.Drawn, (std::vector<int>{0, 1, 0, 1}));
    const std::vector<C> colours = Colours(p);
    EXPECT_EQ(std::vector<C>(colours.begin(), colours.begin() + 3),
              (std::vector<C>{C::Green, C::Green, C::Green}));
    ASSERT_EQ(colours.size(), 4u);
    EXPECT_EQ(colours[3], C::Grey);
    EXPECT_FALSE(p.Ends);
    EXPECT_EQ(p.Lines.back().X1, kKvmPreviewWidth - 2);
}

TEST(ProgramPreview, ALoopThatAddsNoTimeEnds) {
    ProgramSet set = ProgramSet::Empty(Family::Kv7);
    Give(set, 0, {{100, 10}}, 0, 1);
    Give(set, 1, {{200, 0}}, 3, 2);
    Give(set, 2, {{300, 0}}, 0, 1);
    const Preview p = DrawProgramPreview(set, kKv7PreviewWidth);
    EXPECT_EQ(p.Lines.size(), 1u);
    EXPECT_FALSE(p.Ends);
}

TEST(ProgramPreview, NothingIsDrawnWithoutTimeAndOutOfRangeBytesAreBounded) {
    ProgramSet set = ProgramSet::Empty(Family::Kvm);
    EXPECT_TRUE(DrawProgramPreview(set, kKvmPreviewWidth).Lines.empty());
    set.StartProgram = 200;  // taken as program 0
    set.LastStep[0] = 200;   // steps 0..7
    set.Link[0] = 99;        // end
    set.Time[7] = 5;
    const Preview p = DrawProgramPreview(set, kKvmPreviewWidth);
    EXPECT_TRUE(p.Ends);
    EXPECT_EQ(p.Drawn, std::vector<int>{0});
    EXPECT_EQ(p.Lines.size(), 2u);
}

// A minute a round after a chain of months would take millions of rounds to reach the edge.
TEST(ProgramPreview, ALongChainBeforeAShortLoopStaysBounded) {
    ProgramSet set = ProgramSet::Empty(Family::Kv7);
    std::vector<std::pair<int, int>> longSteps(16, {500, 65535});
    Give(set, 0, longSteps, 255, 1);
    Give(set, 1, {{100, 1}}, 0, 1);
    const Preview p = DrawProgramPreview(set, kKv7PreviewWidth);
    EXPECT_LE(p.Lines.size(), 9u * kKv7PreviewWidth);
    EXPECT_FALSE(p.Ends);
}

}  // namespace
}  // namespace korvex::programs
