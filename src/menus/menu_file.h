// The menu attributes of a KV7 and the .m$s file that keeps them: exactly 190 bytes, the 93
// pairs in index order (byte 2i the level of index i, byte 2i + 1 its hide attribute), then
// the trailer 0x55 0xAA 0x12 0x34.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "menus/menu_items.h"

namespace korvex::menus {

inline constexpr std::size_t kMenuFileBytes = 190;
inline constexpr std::size_t kTrailerOffset = 2 * kMenuItemCount;
inline constexpr std::array<std::uint8_t, 4> kMenuFileTrailer{0x55, 0xAA, 0x12, 0x34};

struct MenuAttributes {
    std::array<std::uint8_t, kMenuItemCount> Level{};
    std::array<std::uint8_t, kMenuItemCount> Hide{};
    bool operator==(const MenuAttributes&) const = default;
};

// The first index whose level is above 2 or whose hide value is above 1. A hide value of 2
// written to a controller makes the word that selects the item instead of setting it, so such a
// table is neither written nor kept in a file.
std::optional<int> FirstInvalidIndex(const MenuAttributes& attributes);

std::array<std::uint8_t, kMenuFileBytes> EncodeMenuFile(const MenuAttributes& attributes);

enum class MenuFileResult {
    Good,
    CannotOpen,    // not opened, not a regular file, or not read
    WrongContent,  // not 190 bytes, or not ending in the trailer
    BadAttribute,  // a level above 2 or a hide value above 1 (BadIndex says where)
};

struct MenuFileRead {
    MenuFileResult Result = MenuFileResult::Good;
    std::optional<int> BadIndex;
};

// `attributes` changes only when the result is Good.
MenuFileRead DecodeMenuFile(std::span<const std::uint8_t> bytes, MenuAttributes& attributes);
MenuFileRead ReadMenuFile(const std::string& path, MenuAttributes& attributes);
// Replaces the file whole or leaves it as it was; false with the system's reason in `error`.
bool WriteMenuFile(const std::string& path, const MenuAttributes& attributes,
                   std::string* error = nullptr);

}  // namespace korvex::menus
