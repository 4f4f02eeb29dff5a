// korvex.conf: the INI reader, the controller words of its [controller] section, the COM
// overrides of its [ports] section and the number reader behind them, fed the input as the
// file's text.
//
// What must hold: every warning names the file and a line that exists; a controller word key
// that reads as a number 0..0xFFFF takes that value and one that does not keeps its default
// with a warning naming the key; the option bytes are two bytes or the default; a number read
// is never above its maximum and reads back the same from its decimal and hexadecimal texts;
// the COM table built from the overrides maps every COM number they name to its path.

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "../fuzz_support.h"
#include "link/com_port_table.h"
#include "link/config_file.h"
#include "link/controller_words.h"

namespace {

namespace link = korvex::link;

constexpr const char* kOrigin = "korvex.conf";

void CheckNumber(const std::string& text, unsigned max) {
    const auto v = link::ParseConfigNumber(text, max);
    if (!v) return;
    KORVEX_FUZZ_CHECK(*v <= max, text + " gives " + std::to_string(*v));
    KORVEX_FUZZ_CHECK(link::ParseConfigNumber(std::to_string(*v), max) == v, text);
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%X", *v);
    KORVEX_FUZZ_CHECK(link::ParseConfigNumber(hex, max) == v, text + " / " + hex);
    std::snprintf(hex, sizeof hex, "%Xh", *v);
    KORVEX_FUZZ_CHECK(link::ParseConfigNumber(hex, max) == v, text + " / " + hex);
}

std::size_t LineCount(const std::string& text) {
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n';
    return lines + 1;
}

// A warning about `key` itself ("[controller] KEY = ..."), not one that quotes it in a value.
bool Warned(const std::vector<std::string>& warnings, const std::string& key) {
    const std::string about = "[controller] " + key + " = \"";
    for (const auto& w : warnings)
        if (w.rfind(about, 0) == 0) return true;
    return false;
}

void CheckWord(const link::ConfigFile& config, const std::vector<std::string>& warnings,
               const char* key, std::uint16_t word) {
    const auto text = config.Value("controller", key);
    if (!text) return;
    if (const auto v = link::ParseConfigNumber(*text, 0xFFFF)) {
        KORVEX_FUZZ_CHECK(word == *v, std::string(key) + " = " + *text);
    } else {
        KORVEX_FUZZ_CHECK(Warned(warnings, key), std::string(key) + " = " + *text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto config = link::ConfigFile::Parse(text, kOrigin);
    const std::size_t lines = LineCount(text);
    for (const auto& w : config.Warnings) {
        const std::string prefix = std::string(kOrigin) + ":";
        KORVEX_FUZZ_CHECK(w.rfind(prefix, 0) == 0, w);
        const std::size_t number = std::strtoul(w.c_str() + prefix.size(), nullptr, 10);
        KORVEX_FUZZ_CHECK(number >= 1 && number <= lines, w);
    }

    std::vector<std::string> warnings;
    const auto words = link::LoadControllerWords(config, &warnings);
    CheckWord(config, warnings, "UnlockWord", words.UnlockWord);
    CheckWord(config, warnings, "FactoryCommandWord", words.FactoryCommandWord);
    CheckWord(config, warnings, "ClearAdjustCommandWord", words.ClearAdjustCommandWord);
    CheckWord(config, warnings, "BootLoaderEntryWord", words.BootLoaderEntryWord);
    // Option bytes other than the default were read, so they were not refused.
    if (words.OptionBytes != link::kDefaultOptionBytes)
        KORVEX_FUZZ_CHECK(
            config.Value("controller", "OptionBytes") && !Warned(warnings, "OptionBytes"), text);
    // Without warnings a second reading gives the same words.
    if (warnings.empty())
        KORVEX_FUZZ_CHECK(link::LoadControllerWords(config, nullptr) == words, text);

    std::map<int, std::string> overrides;
    if (const auto* ports = config.Section("ports")) {
        for (const auto& [key, value] : *ports) {
            const int com = link::ParseComName(key);
            KORVEX_FUZZ_CHECK(com >= 0 && com <= link::kMaxComNumber, key);
            // As the program lists its ports: an entry without a path is ignored, the first
            // entry of a COM number wins.
            if (com > 0 && !value.empty()) overrides.emplace(com, value);
            CheckNumber(value, 0xFFFF);
        }
    }
    const std::vector<link::DetectedPort> detected = {{"/dev/ttyS0", ""},
                                                      {"/dev/ttyUSB0", "FT232R"}};
    const auto table = link::BuildComPortTable(
        detected, overrides, [](const std::string& path) { return path.size() % 2 == 0; });
    for (const auto& [com, path] : overrides) {
        KORVEX_FUZZ_CHECK(table.DevicePath(com) == path, "COM" + std::to_string(com) + " " + path);
        KORVEX_FUZZ_CHECK(!table.Label(com).empty(), path);
    }
    if (const auto* controller = config.Section("controller"))
        for (const auto& [key, value] : *controller) {
            CheckNumber(value, 0xFFFF);
            CheckNumber(value, 0xFF);
            CheckNumber(key, 0xFFFFFFFFu);
        }
    CheckNumber(text, 0xFFFFFFFFu);
    return 0;
}
