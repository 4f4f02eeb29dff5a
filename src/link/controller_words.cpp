#include "link/controller_words.h"

#include <optional>
#include <sstream>

#include "link/tr.h"

namespace korvex::link {

namespace {

std::string Hex(unsigned value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        text += kDigits[(value >> shift) & 0xF];
    return text;
}

class WordReader {
  public:
    WordReader(const ConfigFile& config, std::vector<std::string>* warnings)
        : m_config(config), m_warnings(warnings) {}

    // True when the key is present and readable; `word` is then set.
    bool Read(const char* key, std::uint16_t& word) {
        const auto text = m_config.Value(std::string(kControllerSection), key);
        if (!text) return false;
        if (const auto v = ParseConfigNumber(*text, 0xFFFF)) {
            word = static_cast<std::uint16_t>(*v);
            return true;
        }
        Warn(KX_TR("[%1] %2 = %3 不是0 到 0xFFFF 的数字, 使用 %4"), key, *text, Hex(word, 4));
        return false;
    }

    void ReadOptionBytes(std::array<std::uint8_t, 2>& bytes) {
        static constexpr const char* kKey = "OptionBytes";
        const auto text = m_config.Value(std::string(kControllerSection), kKey);
        if (!text) return;
        if (const auto parsed = ParseBytePair(*text)) {
            bytes = *parsed;
            return;
        }
        Warn(KX_TR("[%1] %2 = %3 不是两个字节 (例如 0xAA,0x55), 使用 %4"), kKey, *text,
             Hex(bytes[0], 2) + "," + Hex(bytes[1], 2));
    }

  private:
    // "0xAA,0x55", "0xAA, 0x55" or "170 85".
    static std::optional<std::array<std::uint8_t, 2>> ParseBytePair(const std::string& text) {
        std::string first, second;
        if (const auto comma = text.find(','); comma != std::string::npos) {
            first = text.substr(0, comma);
            second = text.substr(comma + 1);
        } else {
            std::istringstream in(text);
            std::string extra;
            if (!(in >> first >> second) || (in >> extra)) return std::nullopt;
        }
        const auto a = ParseConfigNumber(first, 0xFF);
        const auto b = ParseConfigNumber(second, 0xFF);
        if (!a || !b) return std::nullopt;
        return std::array<std::uint8_t, 2>{static_cast<std::uint8_t>(*a),
                                           static_cast<std::uint8_t>(*b)};
    }

    // `pattern`: section, key, the value read (in quotes) and the value kept.
    void Warn(std::string_view pattern, const char* key, const std::string& value,
              const std::string& kept) {
        if (!m_warnings) return;
        m_warnings->push_back(
            text::TrArg(pattern, {kControllerSection, key, "\"" + value + "\"", kept}));
    }

  public:
    // A hidden command text; never echoed into a warning (it opens the adjustment reading).
    void ReadText(const char* key, std::string& text) {
        const auto value = m_config.Value(std::string(kMonitorSection), key);
        if (!value) return;
        if (!value->empty()) {
            text = *value;
            return;
        }
        if (m_warnings)
            m_warnings->push_back(
                text::TrArg(KX_TR("[%1] %2 为空, 使用默认值"), {kMonitorSection, key}));
    }

  private:
    const ConfigFile& m_config;
    std::vector<std::string>* m_warnings;
};

}  // namespace

ControllerWords DefaultControllerWords() { return ControllerWords{}; }

ControllerWords LoadControllerWords(const ConfigFile& config, std::vector<std::string>* warnings) {
    ControllerWords words;
    WordReader reader(config, warnings);
    reader.Read("UnlockWord", words.UnlockWord);
    // A command word whose default is the unlock word is that same controller word, so it
    // follows a configured unlock word unless it is configured itself.
    if constexpr (kDefaultFactoryCommandWord == kDefaultUnlockWord)
        words.FactoryCommandWord = words.UnlockWord;
    if constexpr (kDefaultClearAdjustCommandWord == kDefaultUnlockWord)
        words.ClearAdjustCommandWord = words.UnlockWord;
    reader.Read("FactoryCommandWord", words.FactoryCommandWord);
    reader.Read("ClearAdjustCommandWord", words.ClearAdjustCommandWord);
    reader.Read("BootLoaderEntryWord", words.BootLoaderEntryWord);
    reader.ReadOptionBytes(words.OptionBytes);
    reader.ReadText("AdjustAccessCode", words.HiddenCommands.AdjustAccessCode);
    reader.ReadText("CountersOnCommand", words.HiddenCommands.CountersOnCommand);
    reader.ReadText("CountersOffCommand", words.HiddenCommands.CountersOffCommand);
    return words;
}

}  // namespace korvex::link
