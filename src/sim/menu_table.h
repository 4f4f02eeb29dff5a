// The KV7's menu items with their level and hide attributes, reached through 0x112A and 0x112B:
// 0x112A written with (item | 0x2000) selects an item; a read of 0x112B then gives its level
// and a read of 0x112A its hide attribute, each in the low byte. (hide << 12) | item written to
// 0x112A sets the hide attribute, (level << 12) | item written to 0x112B the level.
//
// Items are numbered as on the controller's panel: 101..126 (operation menu), 201..235
// (adjustment menu) and 301..332 (setting menu). A level is 0 operation, 1 adjustment or
// 2 setting; a hide attribute 0 hidden or 1 shown. A word naming another item, or carrying a
// level or hide attribute outside those, is an illegal value and changes nothing. Setting an
// attribute leaves the selection where it was: only the select word moves it. Until the first
// select the controller answers for item 101, so a parameter upload that reads 0x112A and
// 0x112B before any menu work gets an answer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "sim/register_access.h"

namespace korvex::sim {

inline constexpr int kMenuItemCount = 93;
inline constexpr int kMenuLevelCount = 3;  // operation, adjustment, setting
inline constexpr int kMenuHideCount = 2;   // hidden, shown

class MenuTable {
  public:
    // The factory attributes: every item listed in the level of its own menu and shown, except
    // the items of optional hardware (CT inputs, remote input, event inputs 2 and 3, alarm 3),
    // which stay hidden until a station that has them is set up.
    MenuTable();

    // NotHere for registers other than 0x112A and 0x112B.
    AccessResult Read(std::uint16_t reg, std::uint16_t& value) const;
    AccessResult Write(std::uint16_t reg, std::uint16_t value);

    // The attributes of an item number (101..332); 0xFF for a number that is no item.
    std::uint8_t Level(int item) const;
    std::uint8_t Hide(int item) const;
    // Attributes as corrupt memory might hold them, unchecked; false for a number that is no
    // item.
    bool SetRaw(int item, std::optional<std::uint8_t> level, std::optional<std::uint8_t> hide);
    // The item number the next reads answer for.
    int Selected() const { return m_selected; }

    // Table position 0..92 of an item number, nullopt for a number that is no item.
    static std::optional<int> IndexOf(int item);
    // The item number at table position 0..92; 0 outside.
    static int ItemAt(int index);

  private:
    std::array<std::uint8_t, kMenuItemCount> m_levels{};
    std::array<std::uint8_t, kMenuItemCount> m_hides{};
    int m_selected = 0;
};

}  // namespace korvex::sim
