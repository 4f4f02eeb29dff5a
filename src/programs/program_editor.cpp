/*
 * Maps the cells of a program grid to entries of a program set and carries edits from the editor's
 * controls back into the set. A click selects a cell, fills the editor if needed and shows the
 * controls for that kind of cell. Changes of the controls are first kept in the view; applying
 * reads them back, checks them and writes one entry, after which the callbacks report the change.
 * The remembered row and column link these steps, so they have to be reset whenever the family,
 * and with it the grid's shape, changes.
 */
#include "programs/program_editor.h"

#include <vector>

#include "programs/program_texts.h"

namespace korvex::programs {

namespace {

constexpr int kHours = 15;  // the hour list "0".."15"

// `last` is included: Numbers(15) gives 16 items. Starting at 0 makes an item's index equal to its
// value, which is why list indexes are stored in the set directly.
std::vector<std::string> Numbers(int last) {
    std::vector<std::string> items;
    for (int i = 0; i <= last; ++i) items.push_back(std::to_string(i));
    return items;
}

// A list's item for a held value; -1 (no item) for a value the list does not have.
int ListIndex(int value, int count) { return value >= 0 && value < count ? value : -1; }

// Has to agree with the number of items FamilyChanged puts into the link list: the programs, the
// end and, for Kv7, one more. A link is accepted by this count.
int LinkItemCount(Family family) { return EndLink(family) + (family == Family::Kv7 ? 2 : 1); }

}  // namespace

// Four rows stand outside the steps: titles, last step, cycles and link. With 16 steps that makes
// 4 + 32 = 36.
int GridRows(Family family) { return 4 + 2 * StepsPerProgram(family); }
int GridColumns(Family family) { return 1 + ProgramCount(family); }

// From row 2 on, each step takes an even row for its set point and the odd row below for its time.
// With 16 steps, rows 2 and 3 are step 0, rows 32 and 33 step 15, row 34 the cycles and row 35 the
// link. Rows outside the grid count as titles, which have no editor.
CellKind RowKind(Family family, int row) {
    const int steps = StepsPerProgram(family);
    if (row <= 0 || row >= GridRows(family)) return CellKind::Title;
    if (row == 1) return CellKind::LastStep;
    if (row < 2 + 2 * steps) return row % 2 == 0 ? CellKind::SetPoint : CellKind::Time;
    return row == 2 + 2 * steps ? CellKind::Cycles : CellKind::Link;
}

int RowStep(Family family, int row) {
    const CellKind kind = RowKind(family, row);
    // Row 7 is a time row, and (7 - 2) / 2 gives step 2; rows without a step give -1.
    return kind == CellKind::SetPoint || kind == CellKind::Time ? (row - 2) / 2 : -1;
}

std::string CellText(const ProgramSet& set, int row, int column) {
    const Family f = set.Kind;
    if (row == 0) return column == 0 ? std::string() : ProgramTitle(column - 1);
    const CellKind kind = RowKind(f, row);
    const int step = RowStep(f, row);
    if (column == 0) {
        switch (kind) {
            case CellKind::LastStep:
                return std::string(text::ValidSteps);
            case CellKind::SetPoint:
                return korvex::text::TrArg(text::TargetSettingOfStep, {std::to_string(step)});
            case CellKind::Time:
                return korvex::text::TrArg(text::SetTimeOfStep, {std::to_string(step)});
            case CellKind::Cycles:
                return std::string(text::Cycles);
            case CellKind::Link:
                return std::string(text::LinkProgram);
            default:
                return {};
        }
    }
    const int p = column - 1;
    // Columns outside the set give an empty text, and this has to come before the arrays are
    // indexed by program.
    if (p < 0 || p >= set.Programs()) return {};
    const auto pi = static_cast<std::size_t>(p);
    // For rows without a step this is computed from -1, so `k` has a meaning only in the set point
    // and time cases.
    const int k = set.StepIndex(p, step);
    switch (kind) {
        case CellKind::LastStep:
            return std::to_string(set.LastStep[pi]);
        case CellKind::SetPoint:
            return SetPointText(set.SetPoint[static_cast<std::size_t>(k)]);
        case CellKind::Time:
            return TimeText(set.Time[static_cast<std::size_t>(k)]);
        case CellKind::Cycles:
            return std::to_string(set.Cycles[pi]);
        case CellKind::Link:
            return LinkText(f, set.Link[pi]);
        default:
            return {};
    }
}

// Both the set and the view are held by reference and must outlive the editor. The hour list is
// the same for every family and is filled once here; the lists that depend on the family are left
// to FamilyChanged.
ProgramEditor::ProgramEditor(ProgramSet& set, monitor::DisplayData& view)
    : m_set(set), m_view(view) {
    m_view.SetVisible(control::EditGroup, false);
    m_view.SetItems(control::TimeHour, Numbers(kHours));
    m_view.SetText(control::TimeMinuteLabel, text::Minute);
    FamilyChanged();
}

// Must be called after the set's Kind changes. The remembered cell is checked against the grid
// only when it is selected, so one kept from a larger grid could index outside the new set.
void ProgramEditor::FamilyChanged() {
    const Family f = m_set.Kind;
    m_view.SetItems(control::MaxStep, Numbers(StepsPerProgram(f) - 1));
    std::vector<std::string> links;
    for (int p = 0; p < ProgramCount(f); ++p) links.push_back(ProgramTitle(p));
    links.emplace_back(text::End);
    if (f == Family::Kv7) links.push_back(korvex::text::TrArg(text::EndAndStop, {"&"}));
    m_view.SetItems(control::StepLink, links);
    // A cell of the other family's grid means nothing now, nor does its editor: editing
    // starts again from the new set.
    m_column = m_row = -1;
    m_editing = false;
    m_view.SetVisible(control::EditGroup, false);
}

void ProgramEditor::EditPBtClick(int column, int row) {
    m_editing = true;
    m_view.SetVisible(control::EditGroup, true);
    // Forgotten before the selection, since a click on a title cell selects nothing: an earlier
    // cell would otherwise stay the target of the next edit.
    m_column = m_row = -1;
    SelectProgramCell(column, row, true);
    if (SetChanged) SetChanged();
}

void ProgramEditor::ProgTableClick(int column, int row) { SelectProgramCell(column, row, false); }

void ProgramEditor::SelectProgramCell(int column, int row, bool refill) {
    const Family f = m_set.Kind;
    // Title cells and cells outside the grid are ignored, and the remembered cell stays. What
    // passes here can later index the set without another check.
    if (column < 1 || column >= GridColumns(f) || row < 1 || row >= GridRows(f)) return;
    const CellKind kind = RowKind(f, row);
    // Moving between cells of one kind keeps what the editor holds, so that "输入" writes the
    // same value into each of them.
    if (refill || m_row < 0 || RowKind(f, m_row) != kind) Fill(kind, column, row);
    ShowEditorOf(kind);
    // Stored last, because the test above compares the new kind with that of the cell selected
    // before.
    m_column = column;
    m_row = row;
}

void ProgramEditor::Fill(CellKind kind, int column, int row) {
    const int p = column - 1;
    const auto pi = static_cast<std::size_t>(p);
    switch (kind) {
        case CellKind::LastStep:
            // A held value outside the list selects no item (-1) instead of a wrong one.
            m_view.SetValue(control::MaxStep, ListIndex(m_set.LastStep[pi], m_set.Steps()));
            m_view.SetText(control::EditTitle, text::StepCount);
            break;
        case CellKind::SetPoint:
            m_view.SetText(control::SetPointEdit, CellText(m_set, row, column));
            m_view.SetText(control::EditTitle, text::TargetSetting);
            break;
        case CellKind::Time: {
            const int minutes =
                m_set.Time[static_cast<std::size_t>(m_set.StepIndex(p, RowStep(m_set.Kind, row)))];
            // 125 minutes show as hour 2 and minute 5. 900 minutes are hour 15, the last item,
            // where the minute is locked.
            m_view.SetValue(control::TimeHour, ListIndex(minutes / 60, kHours + 1));
            m_view.SetValue(control::TimeMinute, minutes % 60);
            m_view.SetEnabled(control::TimeMinute, minutes / 60 != kHours);
            m_view.SetText(control::EditTitle, text::Hour);
            break;
        }
        case CellKind::Cycles:
            // Cycles share the text field with the set points; the remembered row's kind decides
            // later how the text is parsed.
            m_view.SetText(control::SetPointEdit, CellText(m_set, row, column));
            m_view.SetText(control::EditTitle, text::Cycles);
            break;
        case CellKind::Link:
            m_view.SetValue(control::StepLink,
                            ListIndex(m_set.Link[pi], LinkItemCount(m_set.Kind)));
            m_view.SetText(control::EditTitle, text::LinkProgram);
            break;
        default:
            break;
    }
}

// Sets each control both ways, so those of the previous kind disappear. The title is not touched
// here: it changes in Fill, and between cells of one kind it is already right.
void ProgramEditor::ShowEditorOf(CellKind kind) {
    const bool time = kind == CellKind::Time;
    m_view.SetVisible(control::MaxStep, kind == CellKind::LastStep);
    m_view.SetVisible(control::SetPointEdit,
                      kind == CellKind::SetPoint || kind == CellKind::Cycles);
    m_view.SetVisible(control::TimeHour, time);
    m_view.SetVisible(control::TimeMinute, time);
    m_view.SetVisible(control::TimeHourLabel, time);
    m_view.SetVisible(control::TimeMinuteLabel, time);
    m_view.SetVisible(control::StepLink, kind == CellKind::Link);
}

std::string ProgramEditor::ViewText(const char* name) const {
    return m_view.At(name).Text.value_or("");
}

// A control without a value reads as -1, which the range checks in ApplyProgramEdit refuse.
int ProgramEditor::ViewValue(const char* name) const { return m_view.At(name).Value.value_or(-1); }

void ProgramEditor::SetSetPointText(const std::string& text) {
    m_view.SetText(control::SetPointEdit, text);
}

// Only the view changes here; the set follows when the edit is applied. The hour and minute
// differ: they are written at once while a time cell is selected.
void ProgramEditor::MaxStepChange(int index) { m_view.SetValue(control::MaxStep, index); }

void ProgramEditor::StepLinkChange(int index) { m_view.SetValue(control::StepLink, index); }

void ProgramEditor::TimeHourChange(int hour) {
    m_view.SetValue(control::TimeHour, hour);
    // The longest step is 15:00.
    if (hour == kHours) m_view.SetValue(control::TimeMinute, 0);
    // The minute is set to 0 before this point, so the view already agrees with what is written
    // below.
    m_view.SetEnabled(control::TimeMinute, hour != kHours);
    if (m_row >= 0 && RowKind(m_set.Kind, m_row) == CellKind::Time) ApplyProgramEdit();
}

void ProgramEditor::TimeMinChange(int minute) {
    m_view.SetValue(control::TimeMinute, minute);
    if (m_row >= 0 && RowKind(m_set.Kind, m_row) == CellKind::Time) ApplyProgramEdit();
}

// Writes the editor's value into the remembered cell. Each refused value returns before Changed,
// so the callbacks run only after the set was written, even if the new value equals the old one.
void ProgramEditor::ApplyProgramEdit() {
    if (m_row < 0 || m_column < 1) return;
    const int p = m_column - 1;
    const auto pi = static_cast<std::size_t>(p);
    switch (RowKind(m_set.Kind, m_row)) {
        case CellKind::LastStep: {
            const int index = ViewValue(control::MaxStep);
            if (index < 0 || index >= m_set.Steps()) return;
            m_set.LastStep[pi] = index;
            break;
        }
        case CellKind::Cycles: {
            // Text that does not parse leaves the set alone and stays in the field as typed.
            const std::optional<int> cycles = ParseCycles(ViewText(control::SetPointEdit));
            if (!cycles) return;
            m_set.Cycles[pi] = *cycles;
            break;
        }
        case CellKind::Link: {
            const int index = ViewValue(control::StepLink);
            if (index < 0 || index >= LinkItemCount(m_set.Kind)) return;
            m_set.Link[pi] = index;
            break;
        }
        case CellKind::Time: {
            const int hour = ViewValue(control::TimeHour);
            if (hour < 0 || hour > kHours) return;
            // At hour 15 the minute in the view is ignored, so the largest time written is 15 * 60
            // = 900. Below that, hour 2 and minute 5 give 125.
            const int minute = hour == kHours ? 0 : ViewValue(control::TimeMinute);
            if (minute < 0 || minute > 59) return;
            const int k = m_set.StepIndex(p, RowStep(m_set.Kind, m_row));
            m_set.Time[static_cast<std::size_t>(k)] = hour * 60 + minute;
            break;
        }
        case CellKind::SetPoint: {
            const std::optional<int> value = ParseSetPoint(ViewText(control::SetPointEdit));
            if (!value) {
                // The old value goes back into the editor.
                m_view.SetText(control::SetPointEdit, CellText(m_set, m_row, m_column));
                return;
            }
            const int k = m_set.StepIndex(p, RowStep(m_set.Kind, m_row));
            m_set.SetPoint[static_cast<std::size_t>(k)] = *value;
            break;
        }
        default:
            return;
    }
    Changed(m_row, m_column);
}

// Takes the row first, unlike the click methods, which take the column first. Both callbacks are
// optional and are tested because calling an empty std::function throws.
void ProgramEditor::Changed(int row, int column) {
    if (CellChanged) CellChanged(row, column);
    if (SetChanged) SetChanged();
}

}  // namespace korvex::programs
