// The fixed words the controllers expect before they act on a guarded write, a command or a
// boot-loader start, and the option bytes their boot loader reports. They belong to the
// controllers, not to the program: these are the values used when korvex.conf does not set
// them ([controller] section, see controller_words.h), by the program and the simulator alike.
#pragma once

#include <array>
#include <cstdint>

namespace korvex::link {

// Written to the guard register before every guarded write; on a KVN also the first step of a
// firmware update.
inline constexpr std::uint16_t kDefaultUnlockWord = 0x5A5A;
// The factory buttons send the same word the guarded write uses, so both command words follow
// the unlock word unless the configuration sets them apart.
inline constexpr std::uint16_t kDefaultFactoryCommandWord = kDefaultUnlockWord;
inline constexpr std::uint16_t kDefaultClearAdjustCommandWord = kDefaultUnlockWord;
// Starts a KVN's boot loader. Kept different from the unlock word, so that a station cannot
// drop into its boot loader from a mistaken command write.
inline constexpr std::uint16_t kDefaultBootLoaderEntryWord = 0xA5A5;
// What a boot loader of the families this program updates answers to the option byte read.
inline constexpr std::array<std::uint8_t, 2> kDefaultOptionBytes = {0xAA, 0x55};

}  // namespace korvex::link
