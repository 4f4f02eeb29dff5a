// The program grid ProgTable and its editor group EditBox: which cell shows what, and how an
// edit of one cell reaches the program set. The grid has the row titles in column 0 and one
// column per program; its rows are the last step, each step's set point and time, the cycles
// and the link. The editor's controls are kept in the view by control name.
#pragma once

#include <functional>
#include <string>

#include "monitor/display_data.h"
#include "programs/program_set.h"

namespace korvex::programs {

enum class CellKind { Title, LastStep, SetPoint, Time, Cycles, Link };

int GridRows(Family family);     // 36, 20
int GridColumns(Family family);  // 17, 9
// The kind of a grid row, and for set point and time rows their step.
CellKind RowKind(Family family, int row);
int RowStep(Family family, int row);
// What a cell shows; row 0 the program titles, column 0 the row titles.
std::string CellText(const ProgramSet& set, int row, int column);

namespace control {
inline constexpr const char* EditGroup = "EditBox";
inline constexpr const char* MaxStep = "MaxStep";
inline constexpr const char* SetPointEdit = "SPEdit";
inline constexpr const char* TimeHour = "TimeHour";
inline constexpr const char* TimeMinute = "TimeMin";
inline constexpr const char* TimeHourLabel = "TimeHourLB";
inline constexpr const char* TimeMinuteLabel = "TimeMinLb";
inline constexpr const char* StepLink = "StepLink";
inline constexpr const char* EditTitle = "StepLinkLb";
}  // namespace control

class ProgramEditor {
  public:
    ProgramEditor(ProgramSet& set, monitor::DisplayData& view);

    // The set's family changed (an upload, a file): the lists of the editor follow it.
    void FamilyChanged();
    // "开始编辑": the edit group shows, the remembered cell is forgotten, the editor is filled
    // for the current cell.
    void EditPBtClick(int column, int row);
    // A click in the grid.
    void ProgTableClick(int column, int row);
    // "输入", and Enter in SPEdit.
    void POKBtClick() { ApplyProgramEdit(); }
    void SPEditKeyPress() { ApplyProgramEdit(); }
    // The editor's controls as the operator changed them.
    void SetSetPointText(const std::string& text);
    void MaxStepChange(int index);
    void StepLinkChange(int index);
    void TimeHourChange(int hour);
    void TimeMinChange(int minute);

    // The cell remembered (-1 when none).
    int Column() const { return m_column; }
    int Row() const { return m_row; }
    bool Editing() const { return m_editing; }

    // A cell changed: its row and column.
    std::function<void(int row, int column)> CellChanged;
    // The set changed: the preview is drawn again.
    std::function<void()> SetChanged;

  private:
    void SelectProgramCell(int column, int row, bool refill);
    void Fill(CellKind kind, int column, int row);
    void ApplyProgramEdit();
    void ShowEditorOf(CellKind kind);
    void Changed(int row, int column);
    std::string ViewText(const char* name) const;
    int ViewValue(const char* name) const;

    ProgramSet& m_set;
    monitor::DisplayData& m_view;
    bool m_editing = false;
    int m_column = -1;
    int m_row = -1;
};

}  // namespace korvex::programs
