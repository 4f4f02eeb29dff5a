// The 93 items of a KV7's front-panel menu, in three groups: P1 = 101..126, P2 = 201..235 and
// P3 = 301..332, kept at table positions (indexes) 0..25, 26..60 and 61..92. Each item has a
// level (0 operation, 1 adjustment, 2 setting) and a hide attribute (0 hidden, 1 shown).
//
// The window's table MenuTable has 10 columns and rows 0..33: row 0 holds the headings, column
// 0 the row numbers, and each group three columns (item name, level, attribute) from row 1
// down. P2's rows 34 and 35 (items 234 and 235) have cells of their own beyond the rows shown.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace korvex::menus {

inline constexpr int kMenuItemCount = 93;
inline constexpr int kLevelCount = 3;
inline constexpr int kHideCount = 2;
inline constexpr int kTableColumns = 10;
inline constexpr int kTableRows = 34;  // shown
inline constexpr int kCellRows = 36;   // kept: P2 rows 34 and 35 too

struct MenuGroup {
    int FirstItem;
    int Count;
    int FirstIndex;
    int NameColumn;  // the level follows in the next column, the attribute in the one after
};
inline constexpr std::array<MenuGroup, 3> kMenuGroups{{
    {101, 26, 0, 1},
    {201, 35, 26, 4},
    {301, 32, 61, 7},
}};

// The item number at index 0..92; 0 outside.
int ItemNumberAt(int index);
// The index of an item number; nullopt for a number that is no item.
std::optional<int> IndexOfItem(int item);
// The item's name on the controller's panel ("PVSV", "AT", "INPT").
std::string_view ItemName(int index);

// The choices of the lists and radio buttons: "运转阶层", "调整阶层", "设定阶层"; "隐藏", "显示".
std::string_view LevelChoiceText(int level);
std::string_view HideChoiceText(int hide);
// The table's cells: "运转", "调整", "设定"; "隐藏", "显示". nullopt for any other value (the
// cell keeps what it showed).
std::optional<std::string_view> LevelCellText(int level);
std::optional<std::string_view> HideCellText(int hide);

constexpr bool ValidLevel(int level) { return level >= 0 && level < kLevelCount; }
constexpr bool ValidHide(int hide) { return hide >= 0 && hide < kHideCount; }

struct Cell {
    int Column = 0;
    int Row = 0;
};
// The level cell of an index; its attribute cell is the next column.
Cell LevelCellOf(int index);

// What a click on a cell of MenuTable selects for editing.
struct TableClick {
    bool Counts = false;       // column 0 and row 0 do not count
    std::optional<int> Index;  // nullopt: no item there, the edit group is disabled
};
TableClick TableClickAt(int column, int row);

// MenuNumber's text: the item number it names when the read button may be enabled (one to
// three decimal digits naming an item), else nullopt.
std::optional<int> MenuNumberFromText(std::string_view text);

}  // namespace korvex::menus
