#include "sim/menu_table.h"

namespace korvex::sim {
namespace {

constexpr std::uint16_t kSelectHide = 0x112A;
constexpr std::uint16_t kLevel = 0x112B;
constexpr int kSelectCode = 2;  // top four bits of the word that selects an item

struct Group {
    int First;  // item number of the group's first item
    int Count;
    int Index;  // table position of the first item
};

constexpr Group kGroups[] = {{101, 26, 0}, {201, 35, 26}, {301, 32, 61}};

// Items a factory station hides: CT1, CT2; RM-G, RM-F, RM-L, RM-H; EVT2, EVT3; and alarm 3's
// AL3H, AL3L, A3HP, A3LP, ALA3, AL3O, AL3D.
constexpr int kHiddenAtFactory[] = {125, 126, 229, 230, 231, 232, 234, 235,
                                    111, 112, 117, 118, 319, 320, 321};

}  // namespace

std::optional<int> MenuTable::IndexOf(int item) {
    for (const Group& g : kGroups)
        if (item >= g.First && item < g.First + g.Count) return g.Index + (item - g.First);
    return std::nullopt;
}

int MenuTable::ItemAt(int index) {
    for (const Group& g : kGroups)
        if (index >= g.Index && index < g.Index + g.Count) return g.First + (index - g.Index);
    return 0;
}

MenuTable::MenuTable() : m_selected(kGroups[0].First) {
    for (int level = 0; level < kMenuLevelCount; ++level) {
        const Group& g = kGroups[level];
        for (int i = 0; i < g.Count; ++i) {
            m_levels[g.Index + i] = static_cast<std::uint8_t>(level);
            m_hides[g.Index + i] = 1;
        }
    }
    for (int item : kHiddenAtFactory) m_hides[*IndexOf(item)] = 0;
}

std::uint8_t MenuTable::Level(int item) const {
    const std::optional<int> index = IndexOf(item);
    return index ? m_levels[*index] : 0xFF;
}

std::uint8_t MenuTable::Hide(int item) const {
    const std::optional<int> index = IndexOf(item);
    return index ? m_hides[*index] : 0xFF;
}

bool MenuTable::SetRaw(int item, std::optional<std::uint8_t> level,
                       std::optional<std::uint8_t> hide) {
    const std::optional<int> index = IndexOf(item);
    if (!index) return false;
    if (level) m_levels[static_cast<std::size_t>(*index)] = *level;
    if (hide) m_hides[static_cast<std::size_t>(*index)] = *hide;
    return true;
}

AccessResult MenuTable::Read(std::uint16_t reg, std::uint16_t& value) const {
    if (reg != kSelectHide && reg != kLevel) return AccessResult::NotHere;
    value = reg == kLevel ? Level(m_selected) : Hide(m_selected);
    return AccessResult::Ok;
}

AccessResult MenuTable::Write(std::uint16_t reg, std::uint16_t value) {
    if (reg != kSelectHide && reg != kLevel) return AccessResult::NotHere;
    const int code = value >> 12;
    const std::optional<int> index = IndexOf(value & 0x0FFF);
    if (!index) return AccessResult::IllegalValue;
    if (reg == kLevel) {
        if (code >= kMenuLevelCount) return AccessResult::IllegalValue;
        m_levels[*index] = static_cast<std::uint8_t>(code);
    } else if (code == kSelectCode) {
        m_selected = value & 0x0FFF;
    } else {
        if (code >= kMenuHideCount) return AccessResult::IllegalValue;
        m_hides[*index] = static_cast<std::uint8_t>(code);
    }
    return AccessResult::Ok;
}

}  // namespace korvex::sim
