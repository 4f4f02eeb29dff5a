/*
 * Checks a menu table that is reached through two registers, one to select an item or set its hide
 * attribute and one for its level. A write names its item in the word itself, while a read answers
 * for the item selected last, so the tests select before they read. They compare the register path
 * with the table's direct lookups, and check that neither an attribute write nor a refused write
 * disturbs the selection or other items.
 */
#include "sim/menu_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace korvex::sim {
namespace {

// The top hex digit of a word written here decides what it does: 0 or 1 sets that hide attribute,
// 2 selects. So 0x2131 selects item 305 and 0x1131 sets its hide attribute to 1.
constexpr std::uint16_t kSelectHide = 0x112A;
// A level write has the same layout, with 0 to 2 in the top digit: 0x2065 gives item 101 level 2.
constexpr std::uint16_t kLevel = 0x112B;

std::uint16_t Word(int v) { return static_cast<std::uint16_t>(v); }

// The item numbers in table order, as the menu window walks them.
std::vector<int> AllItems() {
    // The numbers have gaps but the indices do not: 26 + 35 + 32 = 93 items, so 201 has index 26
    // and 301 has index 61.
    std::vector<int> items;
    for (int i = 101; i <= 126; ++i) items.push_back(i);
    for (int i = 201; i <= 235; ++i) items.push_back(i);
    for (int i = 301; i <= 332; ++i) items.push_back(i);
    return items;
}

// A field still at -1 was not read; a value that was read is masked to one byte and cannot be
// negative.
struct Attributes {
    int Level = -1;
    int Hide = -1;
};

// Select, then read the level and the hide attribute, as a read of one item does.
Attributes ReadItem(MenuTable& menu, int item) {
    Attributes a;
    std::uint16_t v = 0;
    // The selection stays on this item afterwards, so a caller that needs another one selected
    // must select it again.
    if (menu.Write(kSelectHide, Word(item | 0x2000)) != AccessResult::Ok) return a;
    if (menu.Read(kLevel, v) == AccessResult::Ok) a.Level = v & 0xFF;
    if (menu.Read(kSelectHide, v) == AccessResult::Ok) a.Hide = v & 0xFF;
    return a;
}

TEST(MenuTable, WriteAllThenReadAllGivesBackEveryItemsAttributes) {
    const std::vector<int> items = AllItems();
    ASSERT_EQ(items.size(), static_cast<std::size_t>(kMenuItemCount));
    MenuTable menu;
    // Levels and hide attributes that differ from the factory ones and from item to item.
    const auto level = [](int i) { return (i * 2 + 1) % 3; };
    // Levels run 1, 0, 2 and repeat, while hide changes every three items, so any six items in a
    // row carry all six combinations of the two.
    const auto hide = [](int i) { return (i / 3) % 2; };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int n = static_cast<int>(i);
        ASSERT_EQ(menu.Write(kSelectHide, Word((hide(n) << 12) | items[i])), AccessResult::Ok)
            << items[i];
        ASSERT_EQ(menu.Write(kLevel, Word((level(n) << 12) | items[i])), AccessResult::Ok)
            << items[i];
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int n = static_cast<int>(i);
        const Attributes a = ReadItem(menu, items[i]);
        EXPECT_EQ(a.Level, level(n)) << items[i];
        EXPECT_EQ(a.Hide, hide(n)) << items[i];
        EXPECT_EQ(menu.Selected(), items[i]);
        EXPECT_EQ(menu.Level(items[i]), level(n)) << items[i];
        EXPECT_EQ(menu.Hide(items[i]), hide(n)) << items[i];
        EXPECT_EQ(MenuTable::IndexOf(items[i]), n) << items[i];
        EXPECT_EQ(MenuTable::ItemAt(n), items[i]) << n;
    }
}

// The selected item, the written item and the neighbour are three different ones (215, 202 and
// 203), so a write landing on the wrong one shows up.
TEST(MenuTable, SettingAnAttributeChangesOnlyThatItemAndKeepsTheSelection) {
    MenuTable menu;
    const Attributes selectedBefore = ReadItem(menu, 215);
    const Attributes neighbourBefore = ReadItem(menu, 203);
    // Reading item 203 has moved the selection, so 215 is selected anew.
    ASSERT_EQ(menu.Write(kSelectHide, Word(215 | 0x2000)), AccessResult::Ok);
    // Both new values differ from those of item 203, so a write that spilled into it would change
    // it; a neighbour level of 2 gives a new level of 0.
    const int newHide = 1 - neighbourBefore.Hide;
    const int newLevel = (neighbourBefore.Level + 1) % 3;
    ASSERT_EQ(menu.Write(kSelectHide, Word((newHide << 12) | 202)), AccessResult::Ok);
    ASSERT_EQ(menu.Write(kLevel, Word((newLevel << 12) | 202)), AccessResult::Ok);

    // The reads still answer for the item selected before the writes.
    std::uint16_t v = 0;
    EXPECT_EQ(menu.Selected(), 215);
    ASSERT_EQ(menu.Read(kLevel, v), AccessResult::Ok);
    // The whole word is compared here, so the upper byte must read as zero.
    EXPECT_EQ(v, selectedBefore.Level);
    ASSERT_EQ(menu.Read(kSelectHide, v), AccessResult::Ok);
    EXPECT_EQ(v, selectedBefore.Hide);

    const Attributes changed = ReadItem(menu, 202);
    EXPECT_EQ(changed.Hide, newHide);
    EXPECT_EQ(changed.Level, newLevel);
    const Attributes neighbour = ReadItem(menu, 203);
    EXPECT_EQ(neighbour.Hide, neighbourBefore.Hide);
    EXPECT_EQ(neighbour.Level, neighbourBefore.Level);
}

TEST(MenuTable, ReadsBeforeAnySelectionAnswerForTheFirstItem) {
    MenuTable menu;
    // The start value is no valid attribute, so a read that reports Ok without storing anything
    // fails below.
    std::uint16_t level = 0xFFFF;
    std::uint16_t hide = 0xFFFF;
    EXPECT_EQ(menu.Read(kLevel, level), AccessResult::Ok);
    EXPECT_EQ(menu.Read(kSelectHide, hide), AccessResult::Ok);
    EXPECT_EQ(level, menu.Level(101));
    EXPECT_EQ(hide, menu.Hide(101));
}

struct RefusedCase {
    const char* Name;
    std::uint16_t Reg;
    std::uint16_t Value;
    AccessResult Expected;
};

TEST(MenuTable, RefusesItemsOutsideTheTableAndAttributesOutsideTheirRange) {
    const std::vector<RefusedCase> cases = {
        {"select item 100", kSelectHide, 0x2000 | 100, AccessResult::IllegalValue},
        {"select item 127", kSelectHide, 0x2000 | 127, AccessResult::IllegalValue},
        {"select item 200", kSelectHide, 0x2000 | 200, AccessResult::IllegalValue},
        {"select item 236", kSelectHide, 0x2000 | 236, AccessResult::IllegalValue},
        {"select item 333", kSelectHide, 0x2000 | 333, AccessResult::IllegalValue},
        {"select item 0", kSelectHide, 0x2000, AccessResult::IllegalValue},
        {"hide item 300", kSelectHide, 0x1000 | 300, AccessResult::IllegalValue},
        {"hide attribute 3", kSelectHide, 0x3000 | 101, AccessResult::IllegalValue},
        {"hide attribute 15", kSelectHide, 0xF000 | 332, AccessResult::IllegalValue},
        {"level 3", kLevel, 0x3000 | 101, AccessResult::IllegalValue},
        {"level 2 of item 999", kLevel, 0x2000 | 999, AccessResult::IllegalValue},
        {"level of item 126 + 1", kLevel, 127, AccessResult::IllegalValue},
        {"not a menu register", 0x1129, 0x2000 | 101, AccessResult::NotHere},
        {"not a menu register either", 0x112C, 0, AccessResult::NotHere},
    };
    const std::vector<int> items = AllItems();
    for (const RefusedCase& c : cases) {
        MenuTable menu;
        // Item 305 is not the one a new table starts with, so a refused write that reset or moved
        // the selection is noticed.
        ASSERT_EQ(menu.Write(kSelectHide, Word(0x2000 | 305)), AccessResult::Ok);
        std::vector<int> before;
        // Level and hide share one number: level 2 with hide 1 becomes 33.
        for (int item : items) before.push_back(menu.Level(item) * 16 + menu.Hide(item));
        EXPECT_EQ(menu.Write(c.Reg, c.Value), c.Expected) << c.Name;
        EXPECT_EQ(menu.Selected(), 305) << c.Name;
        std::vector<int> after;
        for (int item : items) after.push_back(menu.Level(item) * 16 + menu.Hide(item));
        EXPECT_EQ(after, before) << c.Name;
        if (c.Expected == AccessResult::NotHere) {
            std::uint16_t v = 0;
            EXPECT_EQ(menu.Read(c.Reg, v), AccessResult::NotHere) << c.Name;
        }
    }
    MenuTable menu;
    // The direct lookups have their own answers outside the table: 0xFF for an attribute, no index
    // for an unknown number, and 0 for index 93, one past the last.
    EXPECT_EQ(menu.Level(127), 0xFF);
    EXPECT_EQ(menu.Hide(0), 0xFF);
    EXPECT_EQ(MenuTable::IndexOf(236), std::nullopt);
    EXPECT_EQ(MenuTable::ItemAt(93), 0);
}

}  // namespace
}  // namespace korvex::sim
