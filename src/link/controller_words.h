// The controller words in effect for a run: the defaults, or what korvex.conf sets in its
// [controller] section, for installations whose controllers expect other values:
//
//   [controller]
//   UnlockWord = 0x5A5A
//   FactoryCommandWord = 0x5A5A
//   ClearAdjustCommandWord = 0x5A5A
//   BootLoaderEntryWord = 0xA5A5
//   OptionBytes = 0xAA,0x55
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "link/config_file.h"
#include "link/controller_word_defaults.h"

namespace korvex::link {

inline constexpr std::string_view kControllerSection = "controller";

struct ControllerWords {
    std::uint16_t UnlockWord = kDefaultUnlockWord;
    std::uint16_t FactoryCommandWord = kDefaultFactoryCommandWord;
    std::uint16_t ClearAdjustCommandWord = kDefaultClearAdjustCommandWord;
    std::uint16_t BootLoaderEntryWord = kDefaultBootLoaderEntryWord;
    std::array<std::uint8_t, 2> OptionBytes = kDefaultOptionBytes;

    bool operator==(const ControllerWords&) const = default;
};

ControllerWords DefaultControllerWords();

// The words with the overrides of `config`. A word key takes 0..0xFFFF ("0x5A5A", "5A5AH" or
// decimal); OptionBytes takes two bytes separated by a comma or blanks. A command word that
// is not set, and whose default is the unlock word, follows the UnlockWord in effect: the
// controllers use one word for both. A value that cannot be read keeps its default and adds a
// warning naming the key and the value (`warnings` may be null).
ControllerWords LoadControllerWords(const ConfigFile& config, std::vector<std::string>* warnings);

}  // namespace korvex::link
