/*
 * Reads the interface language from the settings file and rewrites that one setting within the
 * file's text. LanguageSetting() reads through ConfigFile, while SaveLanguage() loads the raw
 * bytes, passes them through WithLanguage() and writes the whole result back. WithLanguage()
 * touches no file: it splits the text into lines with their endings and builds a new text from
 * them. The line helpers return views into the caller's text, which must outlive them.
 */
#include "shell/language_setting.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

#include "link/config_file.h"
#include "link/tr.h"
#include "link/whole_file.h"

namespace korvex::shell {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The character goes in as unsigned char because std::tolower is undefined for negative
    // values, which bytes of non-ASCII text can be.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Returns a view into `s`, not a copy.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// One line of the file without its ending, and the ending ("\n", "\r\n" or none at the end).
struct Line {
    std::string_view Text;
    std::string_view Ending;
};

// Text and ending of all lines joined together give the input back exactly. "a\r\nb" becomes "a"
// with "\r\n" and "b" with no ending; a newline at the end of the text adds no empty line after
// it.
std::vector<Line> Lines(std::string_view text) {
    std::vector<Line> lines;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        std::string_view ending = nl == std::string_view::npos ? "" : "\n";
        // A '\r' belongs to the ending only right before '\n'; anywhere else it stays in the
        // line's text.
        if (!line.empty() && line.back() == '\r' && !ending.empty()) {
            line.remove_suffix(1);
            ending = "\r\n";
        }
        lines.push_back({line, ending});
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    }
    return lines;
}

// The section a header line opens ("ui" for "[ UI ]"), or nullopt for any other line.
std::optional<std::string> SectionOf(std::string_view line) {
    const std::string_view t = Trim(line);
    // The shortest header has one character between its brackets, so "[]" is not one. Text after
    // the closing bracket also makes it an ordinary line.
    if (t.size() < 3 || t.front() != '[' || t.back() != ']') return std::nullopt;
    return Lower(Trim(t.substr(1, t.size() - 2)));
}

// Compares the whole key before the first '=', ignoring case and outer blanks: "LANGUAGE=en"
// matches, "Language2=en" does not. A setting that is commented out does not count, so it is left
// as it is.
bool SetsLanguage(std::string_view line) {
    const std::string_view t = Trim(line);
    if (t.empty() || t.front() == '#' || t.front() == ';') return false;
    const std::size_t eq = t.find('=');
    return eq != std::string_view::npos && Lower(Trim(t.substr(0, eq))) == "language";
}

// A line of the section's own: a setting or a comment, not a blank line between sections.
bool HasText(std::string_view line) { return !Trim(line).empty(); }

}  // namespace

std::string LanguageSetting(const std::filesystem::path& configFile) {
    const link::ConfigFile config = link::ConfigFile::Load(configFile);
    // Case and outer blanks do not matter: " EN " is read as "en". Lower() makes its copy within
    // this expression, so the trimmed view does not outlive the text it points into.
    const std::string value = Lower(Trim(config.Value("ui", "Language").value_or("")));
    return value == "zh" || value == "en" ? value : "auto";
}

// `code` is written as given, without a check that it names a known language.
std::string WithLanguage(std::string_view text, std::string_view code) {
    const std::string setting = "Language = " + std::string(code);
    const std::vector<Line> lines = Lines(text);
    // The file's own line ending for a line that is added.
    std::string_view newline = "\n";
    // The first line that has an ending decides; a text without one gets "\n".
    for (const Line& l : lines)
        if (!l.Ending.empty()) {
            newline = l.Ending;
            break;
        }

    std::string out;
    // Replacement covers every [ui] section, but insertion only the first, so the two are tracked
    // apart.
    bool replaced = false;
    // Where the first [ui] section's last line of text ends in `out`: the new line goes there.
    std::optional<std::size_t> insertAt;
    bool inUi = false;
    bool firstUi = true;
    for (const Line& l : lines) {
        if (const auto section = SectionOf(l.Text)) {
            // The next header of any name ends the first [ui] section, and a later [ui] no longer
            // moves the insertion point.
            if (inUi) firstUi = false;
            inUi = *section == "ui";
            out.append(l.Text).append(l.Ending);
            if (inUi && firstUi && !insertAt) insertAt = out.size();
            continue;
        }
        if (inUi && SetsLanguage(l.Text)) {
            // The whole line is replaced, including anything written after the old value, but its
            // own line ending is kept even where the file mixes them.
            out.append(setting).append(l.Ending.empty() ? std::string_view() : l.Ending);
            replaced = true;
        } else {
            out.append(l.Text).append(l.Ending);
        }
        // Blank lines do not move the insertion point, so the new line stays with its section.
        // With "[ui]", "A=1", a blank line and "[x]", it lands right after "A=1", before the blank
        // line.
        if (inUi && firstUi && HasText(l.Text)) {
            if (l.Ending.empty()) out.append(newline);  // the file's last line, unended
            insertAt = out.size();
        }
    }
    // Once a line has been replaced, the insertion point is ignored; using both would set the
    // language twice.
    if (replaced) return out;
    if (insertAt) {
        out.insert(*insertAt, setting + std::string(newline));
        return out;
    }
    // An unended last line is closed first, or the header would be joined to it. An empty text
    // becomes just the header and the setting.
    if (!out.empty() && out.back() != '\n') out.append(newline);
    out.append("[ui]").append(newline).append(setting).append(newline);
    return out;
}

std::string SaveLanguage(const std::filesystem::path& configFile, std::string_view code) {
    const std::string path = configFile.string();
    std::vector<std::uint8_t> bytes;
    std::error_code ec;
    if (std::filesystem::exists(configFile, ec)) {
        // Anything but a regular file that is read in full stops here with nothing written: a
        // rewrite from partial text would lose the operator's other settings.
        if (!std::filesystem::is_regular_file(configFile, ec) ||
            link::ReadWholeFile(path, link::kMaxConfigFileBytes, bytes) !=
                link::WholeFileRead::Good)
            return text::TrArg(KX_TR("无法读取设定档 %1, 语言设定未储存"), {path});
    } else {
        // For a missing file the folder is made first; one that is already there is no error.
        // `bytes` stays empty, so the new file holds only the [ui] section.
        std::filesystem::create_directories(configFile.parent_path(), ec);
        if (ec)
            return text::TrArg(KX_TR("无法写入设定档 %1, 语言设定未储存: %2"),
                               {path, ec.message()});
    }
    const std::string text = WithLanguage(std::string(bytes.begin(), bytes.end()), code);
    std::string error;
    // The span only points into `text`, which therefore has to live until the write returns.
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    if (!link::WriteWholeFile(path, std::span(data, text.size()), ".korvex-conf", &error))
        return text::TrArg(KX_TR("无法写入设定档 %1, 语言设定未储存: %2"), {path, error});
    return {};
}

std::string LanguageSavedNotice(std::string_view code) {
    // Written in both languages whatever the windows speak now: the operator who chose
    // English reads it before the program speaks English.
    const std::string_view chinese = code == "zh"   ? KX_NOTR("中文")
                                     : code == "en" ? KX_NOTR("英文")
                                                    : KX_NOTR("跟随系统设定");
    // Both choices take any code other than zh and en as the system's language, so "auto" needs no
    // case of its own.
    const std::string_view english = code == "zh"   ? "Chinese"
                                     : code == "en" ? "English"
                                                    : "the system's language";
    return text::Arg(KX_NOTR("界面语言已设为%1, 下次启动程序时生效。\n"
                             "The interface language is set to %2: it takes effect the next "
                             "time the program starts."),
                     {chinese, english});
}

}  // namespace korvex::shell
