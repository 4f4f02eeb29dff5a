// The link settings word and the settings file SETKV.$$$: the first four bytes of the input
// are a word to decode and save, the rest is a settings file's content to read.
//
// What must hold: a decoded word gives settings a port can take (a baud of the five, 7 or 8
// data bits, 1 or 2 stop bits, a parity code, the COM number of the word's high bits), and
// the same word again from its fields when its baud index is one of the five; the port is
// configured with exactly them; a saved word of the dialog's fields reads back the same; and a
// file either gives the number it starts with ("%d": blanks, a sign, digits that fit an int)
// or is refused with a reason and nothing changed (a plain word of the dialog's fields is
// always read).

#include "link/link_settings.h"

#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "../fuzz_support.h"
#include "link/clock.h"
#include "sim/sim_port.h"

namespace {

using korvex::fuzz::FuzzInput;
namespace link = korvex::link;

// A folder of this process's own for the settings files, removed when the process ends.
class ScratchFolder {
  public:
    ScratchFolder() {
        const char* tmp = std::getenv("TMPDIR");
        m_path = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") /
                 ("korvex-fuzz-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& Path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

const std::filesystem::path& Folder() {
    static const ScratchFolder folder;
    return folder.Path();
}

// What "%d" reads from the start of the text, independently of the reader under test.
std::optional<int> LeadingNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    long long v = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        v = v * 10 + (text[i] - '0');
        if (v > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    if (negative) v = -v;
    if (v < INT_MIN || v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
}

void CheckWord(int word) {
    link::LinkSettings s;
    s.Baud = 9600;  // as left by an earlier good word
    s.Word = word;
    link::DecodeLinkSettings(s);
    const std::string w = std::to_string(word);
    KORVEX_FUZZ_CHECK(link::BaudIndex(s.Baud) >= 0, w + ": baud " + std::to_string(s.Baud));
    KORVEX_FUZZ_CHECK(s.DataBits == 7 || s.DataBits == 8, w);
    KORVEX_FUZZ_CHECK(s.StopBits == 1 || s.StopBits == 2, w);
    KORVEX_FUZZ_CHECK(s.ParityCode >= 0 && s.ParityCode <= 3, w);
    KORVEX_FUZZ_CHECK(s.ComNumber == word / 256 - (word % 256 < 0 ? 1 : 0), w);
    if (((word >> 4) & 7) < static_cast<int>(link::kBaudRates.size())) {
        const int again =
            link::MakeLinkSettingsWord(s.ComNumber, link::BaudIndex(s.Baud), s.ParityCode,
                                       s.DataBits - 7, s.StopBits - 1, s.Rtu ? 1 : 0);
        KORVEX_FUZZ_CHECK(again == word, w + " gives " + std::to_string(again));
    }
    KORVEX_FUZZ_CHECK(!link::FormatText(s).empty(), w);

    link::ManualClock clock;
    korvex::sim::SimPort port(clock);
    link::ApplyLinkSettings(s, port);
    const auto& p = port.Settings();
    KORVEX_FUZZ_CHECK(p.ComNumber == s.ComNumber && p.Baud == s.Baud && p.DataBits == s.DataBits &&
                          p.StopBits == s.StopBits,
                      w);

    // A saved word of the dialog's fields reads back the same.
    if (word < 0 || word >= 13 * 256 || ((word >> 4) & 7) >= 5) return;
    const auto file = Folder() / link::kSettingsFileName;
    link::LinkSettings saved;
    const auto outcome = link::SaveLinkSettings(saved, word, file);
    KORVEX_FUZZ_CHECK(outcome.Written && !outcome.Failed, w + ": " + outcome.Detail);
    link::LinkSettings read;
    std::string problem;
    KORVEX_FUZZ_CHECK(link::LoadLinkSettings(read, file, &problem), w + ": " + problem);
    KORVEX_FUZZ_CHECK(read.Word == word && read.Loaded, w + " reads " + std::to_string(read.Word));
}

void CheckFile(const std::vector<std::uint8_t>& content) {
    const auto file = Folder() / "SETKV-read.$$$";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(content.data()),
                  static_cast<std::streamsize>(content.size()));
    }
    std::string text(content.begin(), content.end());
    text = text.substr(0, text.find('\0'));
    const auto expected = LeadingNumber(text);

    link::LinkSettings s;
    s.Word = 0x1234;
    std::string problem;
    const bool loaded = link::LoadLinkSettings(s, file, &problem);
    if (loaded) {
        KORVEX_FUZZ_CHECK(expected && s.Loaded && s.Word == *expected,
                          "\"" + text + "\" read as " + std::to_string(s.Word));
    } else {
        KORVEX_FUZZ_CHECK(!problem.empty() && s.Word == 0x1234 && !s.Loaded,
                          "\"" + text + "\" refused without a reason");
    }
    // A plain word of the settings dialog's fields is always read.
    if (expected && *expected >= 0 && *expected < 13 * 256 && ((*expected >> 4) & 7) < 5)
        KORVEX_FUZZ_CHECK(loaded, "\"" + text + "\": " + problem);

    // Without a word from the file the default comes in, and says so.
    link::ComPortTable ports;
    ports.Ports[3].Present = true;
    link::LinkSettings d;
    const bool fromFile = link::LoadLinkSettingsOrDefault(d, file, ports, &problem);
    KORVEX_FUZZ_CHECK(fromFile == loaded && d.Loaded == loaded, text);
    if (!loaded) KORVEX_FUZZ_CHECK(d.Word == link::DefaultLinkSettingsWord(ports), text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::uint32_t hi = input.Word();
    const std::uint32_t word = hi << 16 | input.Word();
    CheckWord(static_cast<int>(word));
    CheckFile(input.Rest());
    return 0;
}
