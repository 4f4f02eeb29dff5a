// The menu items, their cells in MenuTable, what a click selects and what MenuNumber accepts.
#include "menus/menu_items.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace korvex::menus {
namespace {

// Pins down how item numbers, indexes, table cells and typed text map onto each other, using
// tables of cases that sit mostly at the edges of the three groups 101 to 126, 201 to 235 and 301
// to 332. Typed text must be exactly the three digits of an item, so "0101" and " 101" are refused
// although both contain 101.
TEST(MenuNumber, TheReadButtonTakesOnlyTheNumberOfAnItem) {
    const struct {
        const char* Text;
        std::optional<int> Item;
    } cases[] = {
        {"126", 126},           {"127", std::nullopt},  {"0x1", std::nullopt},
        {"12G", std::nullopt},  {"12A", std::nullopt},  {"99", std::nullopt},
        {"101", 101},           {"235", 235},           {"236", std::nullopt},
        {"332", 332},           {"333", std::nullopt},  {"", std::nullopt},
        {"0101", std::nullopt}, {" 101", std::nullopt}, {"-101", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(MenuNumberFromText(c.Text), c.Item) << c.Text;
}

// The level column is 2, 5 or 8 by group and the row is the item's last two digits, so 316 is at
// column 8, row 16.
TEST(MenuTable, EachItemHasItsCellsAndItsName) {
    // Item number, level cell (column, row), name.
    const struct {
        int Item;
        int Column;
        int Row;
        const char* Name;
    } cases[] = {
        {101, 2, 1, "PVSV"},  {126, 2, 26, "CT2"},  {201, 5, 1, "AT"},   {233, 5, 33, "EVT1"},
        {234, 5, 34, "EVT2"}, {235, 5, 35, "EVT3"}, {301, 8, 1, "INPT"}, {316, 8, 16, "ALA2"},
        {319, 8, 19, "ALA3"}, {332, 8, 32, "PRTY"},
    };
    for (const auto& c : cases) {
        const std::optional<int> index = IndexOfItem(c.Item);
        ASSERT_TRUE(index) << c.Item;
        EXPECT_EQ(ItemNumberAt(*index), c.Item);
        const Cell cell = LevelCellOf(*index);
        EXPECT_EQ(cell.Column, c.Column) << c.Item;
        EXPECT_EQ(cell.Row, c.Row) << c.Item;
        EXPECT_EQ(ItemName(*index), c.Name) << c.Item;
    }
    // 0x2065 is 101 with 0x2000 added, so a number that carries that bit is not taken for the
    // item.
    for (int notAnItem : {100, 127, 200, 236, 300, 333, 0x2065})
        EXPECT_FALSE(IndexOfItem(notAnItem)) << notAnItem;
    // The last index is 92; one past it gives 0, which is no item number.
    EXPECT_EQ(ItemNumberAt(93), 0);
}

// Counts and Index are separate results: column 2, row 27 is a valid click below the end of its
// group, so it counts but selects nothing.
TEST(MenuTable, AClickSelectsTheItemOfItsGroupUpToTheGroupsLastRow) {
    // Column, row, whether it counts, the index selected.
    const struct {
        int Column;
        int Row;
        bool Counts;
        std::optional<int> Index;
    } cases[] = {
        {0, 5, false, std::nullopt},
        {4, 0, false, std::nullopt},
        {1, 1, true, 0},
        {3, 26, true, 25},
        {2, 27, true, std::nullopt},
        {4, 1, true, 26},
        {6, 33, true, 58},
        {7, 1, true, 61},
        {8, 32, true, 92},  // P332
        {9, 32, true, 92},
        {8, 33, true, std::nullopt},
        {10, 1, false, std::nullopt},
        {5, 34, false, std::nullopt},
    };
    for (const auto& c : cases) {
        // Column 6, row 33 lies in the second group, which starts at index 26, so it selects 26 +
        // 33 - 1 = 58.
        const TableClick click = TableClickAt(c.Column, c.Row);
        EXPECT_EQ(click.Counts, c.Counts) << c.Column << "," << c.Row;
        EXPECT_EQ(click.Index, c.Index) << c.Column << "," << c.Row;
    }
}

// Levels end at 2 and hide at 1; the next value up has no text instead of a default one.
TEST(MenuTable, OnlyTheControllersValuesHaveTexts) {
    EXPECT_EQ(LevelCellText(0), "运转");
    EXPECT_EQ(LevelCellText(2), "设定");
    EXPECT_FALSE(LevelCellText(3));
    EXPECT_EQ(HideCellText(1), "显示");
    EXPECT_FALSE(HideCellText(2));
    EXPECT_EQ(LevelChoiceText(1), "调整阶层");
    EXPECT_EQ(HideChoiceText(0), "隐藏");
}

}  // namespace
}  // namespace korvex::menus
