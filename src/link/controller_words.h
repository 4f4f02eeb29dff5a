// The controller words in effect for a run: the defaults, or what korvex.conf sets in its
// [controller] section, for installations whose controllers expect other values:
//
//   [controller]
//   UnlockWord = 0x5A5A
//   FactoryCommandWord = 0x5A5A
//   ClearAdjustCommandWord = 0x5A5A
//   BootLoaderEntryWord = 0xA5A5
//   OptionBytes = 0xAA,0x55
//
// and the texts of the monitor's hidden command field (compared exactly, case-sensitive):
//
//   [monitor]
//   AdjustAccessCode = QXV
//   CountersOnCommand = trace up
//   CountersOffCommand = trace out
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
inline constexpr std::string_view kMonitorSection = "monitor";

// What the hidden command field behind the firmware-version panel compares its text with.
struct HiddenCommandTexts {
    std::string AdjustAccessCode = "QXV";        // input adjustment reading on
    std::string CountersOnCommand = "trace up";  // link counters panel shown
    std::string CountersOffCommand = "trace out";
    bool operator==(const HiddenCommandTexts&) const = default;
};

struct ControllerWords {
    std::uint16_t UnlockWord = kDefaultUnlockWord;
    std::uint16_t FactoryCommandWord = kDefaultFactoryCommandWord;
    std::uint16_t ClearAdjustCommandWord = kDefaultClearAdjustCommandWord;
    std::uint16_t BootLoaderEntryWord = kDefaultBootLoaderEntryWord;
    std::array<std::uint8_t, 2> OptionBytes = kDefaultOptionBytes;
    HiddenCommandTexts HiddenCommands;

    bool operator==(const ControllerWords&) const = default;
};

ControllerWords DefaultControllerWords();

// The words with the overrides of `config`. A word key takes 0..0xFFFF ("0x5A5A", "5A5AH" or
// decimal); OptionBytes takes two bytes separated by a comma or blanks. A command word that
// is not set, and whose default is the unlock word, follows the UnlockWord in effect: the
// controllers use one word for both. A value that cannot be read keeps its default and adds a
// warning naming the key and the value (`warnings` may be null). The [monitor] texts are taken
// as written, blanks around them trimmed; an empty text keeps its default (an empty command
// would be typed by pressing Enter alone), and the warning does not repeat the text.
ControllerWords LoadControllerWords(const ConfigFile& config, std::vector<std::string>* warnings);

}  // namespace korvex::link
