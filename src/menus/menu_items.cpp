/*
 * Converts between item numbers, table indexes and cells by searching kMenuGroups, so the group
 * bounds live in that one table. Names and texts come from arrays subscripted by the index or the
 * attribute value, which is checked before use. Input that names no item gives an empty or zero
 * result, not an error.
 */
#include "menus/menu_items.h"

#include "link/tr.h"

namespace korvex::menus {

namespace {

// A name's position is its item's index, so the order matters: entry 26, "AT", is item 201.
// Leaving one out would shift the names after it and leave the last entry empty.
constexpr std::array<std::string_view, kMenuItemCount> kNames{
    // P1
    "PVSV", "R-S", "PTRN", "STEP", "SP", "LOCK", "AL1H", "AL1L", "AL2H", "AL2L", "AL3H", "AL3L",
    "A1HP", "A1LP", "A2HP", "A2LP", "A3HP", "A3LP", "OUT1", "OUT2", "O1MA", "O1MI", "O2MA", "O2MI",
    "CT1", "CT2",
    // P2
    "AT", "ST", "PID", "SVx", "Px", "Ix", "Dx", "Iofx", "PDOF", "FZ-R", "FZDB", "O1-S", "O2-S",
    "O1-H/C", "O2-H/C", "COEF", "DEAD", "PV-F", "PV-R", "PVOF", "PVGA", "SVSL", "A1MA", "A1MI",
    "A2MA", "A2MI", "RTMA", "RTMI", "RM-G", "RM-F", "RM-L", "RM-H", "EVT1", "EVT2", "EVT3",
    // P3: alarm 2's three items sit between alarm 1's and alarm 3's, named like theirs.
    "INPT", "TPUN", "TP-H", "TP-L", "CTRL", "CTRS", "WTSV", "W-TM", "SLOP", "PATN", "TUNE", "S-HC",
    "ALA1", "AL1O", "AL1D", "ALA2", "AL2O", "AL2D", "ALA3", "AL3O", "AL3D", "PVC", "OTIN", "RMTP",
    "EXEC", "COSH", "C-SL", "C-NO", "BPS", "LEN", "STOP", "PRTY"};

constexpr std::array<std::string_view, kLevelCount> kLevelChoices{
    KX_TR("运转阶层"), KX_TR("调整阶层"), KX_TR("设定阶层")};
constexpr std::array<std::string_view, kLevelCount> kLevelCells{KX_TR("运转"), KX_TR("调整"),
                                                                KX_TR("设定")};
constexpr std::array<std::string_view, kHideCount> kHideTexts{KX_TR("隐藏"), KX_TR("显示")};

// The last row of each group that a click may select. P3's 32 items end at row 32.
constexpr std::array<int, 3> kLastClickRow{26, kTableRows - 1, 32};

}  // namespace

// Index 30 is in the second group: 201 + (30 - 26) = 205.
int ItemNumberAt(int index) {
    for (const MenuGroup& g : kMenuGroups)
        if (index >= g.FirstIndex && index < g.FirstIndex + g.Count)
            return g.FirstItem + (index - g.FirstIndex);
    return 0;
}

// Numbers between the groups belong to none: 205 gives 26 + 4 = 30, but 127 gives nullopt.
std::optional<int> IndexOfItem(int item) {
    for (const MenuGroup& g : kMenuGroups)
        if (item >= g.FirstItem && item < g.FirstItem + g.Count)
            return g.FirstIndex + (item - g.FirstItem);
    return std::nullopt;
}

std::string_view ItemName(int index) {
    if (index < 0 || index >= kMenuItemCount) return {};
    return kNames[static_cast<std::size_t>(index)];
}

std::string_view LevelChoiceText(int level) {
    return ValidLevel(level) ? kLevelChoices[static_cast<std::size_t>(level)] : std::string_view{};
}

std::string_view HideChoiceText(int hide) {
    return ValidHide(hide) ? kHideTexts[static_cast<std::size_t>(hide)] : std::string_view{};
}

std::optional<std::string_view> LevelCellText(int level) {
    if (!ValidLevel(level)) return std::nullopt;
    return kLevelCells[static_cast<std::size_t>(level)];
}

std::optional<std::string_view> HideCellText(int hide) {
    if (!ValidHide(hide)) return std::nullopt;
    return kHideTexts[static_cast<std::size_t>(hide)];
}

// Index 60 gives column 5, row 35, which is beyond the rows shown but within kCellRows. An index
// outside the table gives column 0, row 0.
Cell LevelCellOf(int index) {
    for (const MenuGroup& g : kMenuGroups)
        if (index >= g.FirstIndex && index < g.FirstIndex + g.Count)
            return {g.NameColumn + 1, index - g.FirstIndex + 1};
    return {};
}

TableClick TableClickAt(int column, int row) {
    TableClick click;
    if (column < 1 || column >= kTableColumns || row < 1 || row >= kTableRows) return click;
    click.Counts = true;
    // Columns 1 to 3 give group 0, 4 to 6 group 1 and 7 to 9 group 2; the bounds tested above keep
    // it inside kMenuGroups.
    const std::size_t group = static_cast<std::size_t>((column - 1) / 3);
    // The click counts but Index stays empty, as for row 27 under P1.
    if (row > kLastClickRow[group]) return click;
    // Column 5, row 3 gives 26 + 3 - 1 = 28, item 203.
    click.Index = kMenuGroups[group].FirstIndex + row - 1;
    return click;
}

std::optional<int> MenuNumberFromText(std::string_view text) {
    // Three digits keep the value at 999 or less, so it cannot overflow. Signs and blanks fail the
    // digit test below.
    if (text.empty() || text.size() > 3) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (!IndexOfItem(value)) return std::nullopt;
    return value;
}

}  // namespace korvex::menus
