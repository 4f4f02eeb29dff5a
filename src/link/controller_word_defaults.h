// The fixed words the controllers expect before they act on a guarded write, a command or a
// boot-loader start, and the option bytes their boot loader reports. They belong to the
// controllers, not to the program.
//
// Every value below is our own default, not a value known from a controller: nobody has read
// them off a real KVL, KVM, KVN or KV7. The program and the simulator both take them from here
// when korvex.conf does not set them ([controller] section, see controller_words.h), so the two
// always agree with each other, which says nothing about a real station. Against real
// controllers set the values they expect in korvex.conf; a controller that refuses the unlock
// write, or a guarded write right after it, is most likely waiting for another UnlockWord.
#pragma once

#include <array>
#include <cstdint>

namespace korvex::link {

// Written to the guard register before every guarded write; on a KVN also the first step of a
// firmware update. Our default.
inline constexpr std::uint16_t kDefaultUnlockWord = 0x5A5A;
// Our defaults: the command words follow the unlock word unless the configuration sets them
// apart.
inline constexpr std::uint16_t kDefaultFactoryCommandWord = kDefaultUnlockWord;
inline constexpr std::uint16_t kDefaultClearAdjustCommandWord = kDefaultUnlockWord;
// Starts a KVN's boot loader. Our default, kept different from the unlock word, so that a
// station cannot drop into its boot loader from a mistaken command write.
inline constexpr std::uint16_t kDefaultBootLoaderEntryWord = 0xA5A5;
// What the boot loader of a KVM or KVN answers to the option byte read: our default too; the
// firmware update refuses a loader that answers anything else.
inline constexpr std::array<std::uint8_t, 2> kDefaultOptionBytes = {0xAA, 0x55};

}  // namespace korvex::link
