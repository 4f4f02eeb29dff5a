/*
 * Drives ProgramEditor as the operator's clicks and typing would, without a window. EditorRig
 * gives the editor a ProgramSet to change and a DisplayData to fill; the tests call the handlers
 * and then look at both. A cell is first chosen with EditPBtClick or ProgTableClick, then a value
 * is typed or picked, and POKBtClick enters it. The time handlers differ: they change the set at
 * once. The grid tests check the same cells as text through CellText.
 */
#include "programs/program_editor.h"

#include <gtest/gtest.h>

namespace korvex::programs {
namespace {

namespace c = control;

struct EditorRig {
    explicit EditorRig(Family f = Family::Kvm) : set(ProgramSet::Empty(f)) {
        editor.CellChanged = [this](int row, int column) { cells.push_back({row, column}); };
        editor.SetChanged = [this] { ++previews; };
    }
    std::string Text(const char* name) const { return view.At(name).Text.value_or(""); }
    // -2 stands for a value never set, because -1 already means that no list item is selected.
    int Value(const char* name) const { return view.At(name).Value.value_or(-2); }
    bool Visible(const char* name) const { return view.At(name).Visible.value_or(false); }

    // `set` and `view` must stay declared before `editor`: members are built in order of
    // declaration, and the editor is built from these two.
    ProgramSet set;
    monitor::DisplayData view;
    ProgramEditor editor{set, view};
    std::vector<std::pair<int, int>> cells;
    int previews = 0;
};

TEST(ProgramGrid, RowsAndTitlesFollowTheFamily) {
    ProgramSet kv7 = ProgramSet::Empty(Family::Kv7);
    kv7.Link[0] = 17;
    kv7.SetPoint[kv7.StepIndex(2, 15)] = 1234;
    kv7.Time[kv7.StepIndex(2, 15)] = 90;
    // Two rows come first (titles and last step), then two for each step, then cycles and link: 2
    // + 2*16 + 2 = 36, and 2 + 2*8 + 2 = 20. Step s has its set point in row 2 + 2*s and its time
    // in the next, so step 15 is in rows 32 and 33. Program p is in column p + 1.
    EXPECT_EQ(GridRows(Family::Kv7), 36);
    EXPECT_EQ(GridRows(Family::Kvm), 20);
    EXPECT_EQ(CellText(kv7, 0, 16), "程序 15");
    EXPECT_EQ(CellText(kv7, 1, 0), "有效步骤");
    EXPECT_EQ(CellText(kv7, 32, 0), "目标设定15");
    EXPECT_EQ(CellText(kv7, 32, 3), "123.4");
    EXPECT_EQ(CellText(kv7, 33, 3), "01:30");
    EXPECT_EQ(CellText(kv7, 34, 0), "执行循环");
    EXPECT_EQ(CellText(kv7, 35, 1), "停止");
    EXPECT_EQ(CellText(kv7, 35, 2), "结束");
    ProgramSet kvm = ProgramSet::Empty(Family::Kvm);
    kvm.Link[7] = 2;
    EXPECT_EQ(CellText(kvm, 19, 8), "程序 2");
    EXPECT_EQ(CellText(kvm, 19, 1), "结束");
    EXPECT_EQ(CellText(kvm, 18, 0), "执行循环");
    EXPECT_EQ(SetPointText(-15), "-1.5");
    // Dividing -5 by ten as an integer gives 0, which has no sign; the minus must survive that.
    EXPECT_EQ(SetPointText(-5), "-0.5");
}

TEST(ProgramEditor, SetPointTextsAreReadWithOneDecimalOrRefused) {
    struct Case {
        const char* typed;
        int stored;  // the old value (7) when refused
        const char* shown;
    };
    // Texts are stored in tenths. The accepted range ends at -1000.0 (-10000) and 3276.7 (32767,
    // the largest signed 16-bit value), so 5000 is refused because it would need 50000.
    const Case cases[] = {
        {"12.3", 123, "12.3"},
        {"12", 120, "12.0"},
        {"-1.5", -15, "-1.5"},
        {"1a", 7, "0.7"},
        {"5000", 7, "0.7"},
        {"-1000.1", 7, "0.7"},
        {"-1000.0", -10000, "-1000.0"},
        {"3276.7", 32767, "3276.7"},
        {"", 7, "0.7"},
    };
    for (const Case& k : cases) {
        EditorRig rig;
        rig.set.SetPoint[1] = 7;
        // The click handlers take column, then row, while CellText and CellChanged take row, then
        // column: this cell is (1, 4) here and (4, 1) below.
        rig.editor.EditPBtClick(1, 4);  // program 0, step 1
        rig.editor.SetSetPointText(k.typed);
        rig.editor.POKBtClick();
        EXPECT_EQ(rig.set.SetPoint[1], k.stored) << k.typed;
        EXPECT_EQ(CellText(rig.set, 4, 1), k.shown) << k.typed;
        // A refused text puts the old value back into the editor.
        if (k.stored == 7) {
            EXPECT_EQ(rig.Text(c::SetPointEdit), "0.7") << k.typed;
        }
    }
}

TEST(ProgramEditor, CyclesAboveWhatTheFileKeepsAreRefused) {
    EditorRig rig;
    rig.set.Cycles[2] = 4;
    rig.editor.EditPBtClick(3, 18);
    EXPECT_EQ(rig.Text(c::EditTitle), "执行循环");
    // One above a byte's largest value, one below zero, and no number at all; each leaves the old
    // 4 in place.
    for (const char* typed : {"256", "-1", "x"}) {
        rig.editor.SetSetPointText(typed);
        rig.editor.POKBtClick();
        EXPECT_EQ(rig.set.Cycles[2], 4) << typed;
    }
    rig.editor.SetSetPointText("255");
    rig.editor.POKBtClick();
    EXPECT_EQ(rig.set.Cycles[2], 255);
}

TEST(ProgramEditor, FifteenHoursForcesTheMinutesToZero) {
    EditorRig rig;
    rig.editor.EditPBtClick(1, 3);  // program 0, step 0, time
    EXPECT_TRUE(rig.Visible(c::TimeHour));
    EXPECT_FALSE(rig.Visible(c::SetPointEdit));
    // The time goes into the set at once, with no POKBtClick.
    rig.editor.TimeMinChange(45);
    EXPECT_EQ(rig.set.Time[0], 45);
    rig.editor.TimeHourChange(15);
    // 15 * 60 = 900: the 45 minutes are dropped, not added to make 945.
    EXPECT_EQ(rig.set.Time[0], 900);
    EXPECT_EQ(rig.Value(c::TimeMinute), 0);
    EXPECT_FALSE(rig.view.At(c::TimeMinute).Enabled.value_or(true));
    rig.editor.TimeHourChange(2);
    EXPECT_TRUE(rig.view.At(c::TimeMinute).Enabled.value_or(false));
    // Leaving 15 hours frees the minutes again but does not bring the 45 back: 2 * 60 = 120.
    EXPECT_EQ(rig.set.Time[0], 120);
}

TEST(ProgramEditor, CellsOfOneKindTakeTheSameValueOneAfterAnother) {
    EditorRig rig;
    rig.editor.EditPBtClick(1, 2);
    rig.editor.SetSetPointText("55.5");
    rig.editor.POKBtClick();
    // Column 2, row 6 is program 1, step (6 - 2) / 2 = 2; column 5, row 16 is program 4, step 7.
    for (const auto& [column, row] : {std::pair{2, 6}, {5, 16}}) {
        rig.editor.ProgTableClick(column, row);
        EXPECT_EQ(rig.Text(c::SetPointEdit), "55.5");
        rig.editor.POKBtClick();
    }
    EXPECT_EQ(rig.set.SetPoint[rig.set.StepIndex(0, 0)], 555);
    EXPECT_EQ(rig.set.SetPoint[rig.set.StepIndex(1, 2)], 555);
    EXPECT_EQ(rig.set.SetPoint[rig.set.StepIndex(4, 7)], 555);
    // Another kind fills the editor from the model.
    rig.editor.ProgTableClick(2, 19);
    // Programs are numbered 0 to 7 here, so item 8 is the first that is not a program.
    EXPECT_EQ(rig.Value(c::StepLink), 8);
    EXPECT_EQ(rig.Text(c::EditTitle), "连结程序");
    // Only the three entered values were announced; choosing a cell announces nothing.
    EXPECT_EQ(rig.cells.size(), 3u);
}

// A held byte beyond the list's items selects none, and entering then changes nothing.
TEST(ProgramEditor, OutOfRangeBytesShowNoListItem) {
    EditorRig rig(Family::Kv7);
    rig.set.Link[0] = 99;
    rig.set.LastStep[0] = 200;
    rig.editor.EditPBtClick(1, 35);
    EXPECT_EQ(rig.Value(c::StepLink), -1);
    // Entering with no item selected must not write -1 over the held byte.
    rig.editor.POKBtClick();
    EXPECT_EQ(rig.set.Link[0], 99);
    rig.editor.ProgTableClick(1, 1);
    EXPECT_EQ(rig.Value(c::MaxStep), -1);
    rig.editor.MaxStepChange(15);
    rig.editor.POKBtClick();
    EXPECT_EQ(rig.set.LastStep[0], 15);
    EXPECT_EQ(rig.view.At(c::StepLink).Items->back(), "结束&停止");
}

}  // namespace
}  // namespace korvex::programs
