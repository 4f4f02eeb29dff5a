#include "link/config_file.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "link/tr.h"
#include "link/whole_file.h"

namespace korvex::link {

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

}  // namespace

std::filesystem::path ConfigFolder() {
    if (const char* dir = std::getenv("KORVEX_CONFIG_DIR"); dir && *dir) return dir;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "korvex";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config" / "korvex";
    return std::filesystem::current_path();
}

namespace {

// Chosen once at start-up, before anything reads the settings.
std::filesystem::path& ChosenConfigFile() {
    static std::filesystem::path chosen;
    return chosen;
}

}  // namespace

std::filesystem::path ConfigFilePath() {
    if (!ChosenConfigFile().empty()) return ChosenConfigFile();
    return ConfigFolder() / "korvex.conf";
}

void UseConfigFile(std::filesystem::path path) { ChosenConfigFile() = std::move(path); }

ConfigFile ConfigFile::Load(const std::filesystem::path& path) {
    // A FIFO of that name would wait for a writer for ever: only a regular file is read.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        ConfigFile cfg;
        cfg.Warnings.push_back(text::TrArg(KX_TR("%1: 不是一般档案, 不读取"), {path.string()}));
        return cfg;
    }
    std::vector<std::uint8_t> bytes;
    switch (ReadWholeFile(path.string(), kMaxConfigFileBytes, bytes)) {
        case WholeFileRead::Good:
            break;
        case WholeFileRead::TooLong: {
            // A few lines of settings: a file this large was named by mistake or has run away,
            // and reading it would hold up every start of the program.
            ConfigFile cfg;
            cfg.Warnings.push_back(
                text::TrArg(KX_TR("%1: 档案超过 %2 MB, 不读取; 使用预设设定"),
                            {path.string(), std::to_string(kMaxConfigFileBytes / (1024 * 1024))}));
            return cfg;
        }
        case WholeFileRead::CannotOpen:
        case WholeFileRead::CannotRead:
            return ConfigFile{};
    }
    return Parse(std::string(bytes.begin(), bytes.end()), path.string());
}

ConfigFile ConfigFile::Parse(const std::string& text, const std::string& origin) {
    ConfigFile cfg;
    std::istringstream in(text);
    std::string line;
    std::string section;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string t = Trim(line);
        if (t.empty() || t[0] == '#' || t[0] == ';') continue;
        if (t.front() == '[') {
            if (t.back() != ']' || t.size() < 3) {
                cfg.Warnings.push_back(text::TrArg(KX_TR("%1:%2: 段落标题应写成 [名称], 此行略过"),
                                                   {origin, std::to_string(number)}));
                continue;
            }
            section = Lower(Trim(t.substr(1, t.size() - 2)));
            continue;
        }
        const std::size_t eq = t.find('=');
        if (eq == std::string::npos || Trim(t.substr(0, eq)).empty()) {
            cfg.Warnings.push_back(text::TrArg(KX_TR("%1:%2: 应写成 %3名称 = 值%3, 此行略过"),
                                               {origin, std::to_string(number), "\""}));
            continue;
        }
        cfg.m_sections[section][Lower(Trim(t.substr(0, eq)))] = Trim(t.substr(eq + 1));
    }
    return cfg;
}

std::optional<std::string> ConfigFile::Value(const std::string& section,
                                             const std::string& key) const {
    const auto* s = Section(section);
    if (!s) return std::nullopt;
    auto it = s->find(Lower(key));
    if (it == s->end()) return std::nullopt;
    return it->second;
}

const std::map<std::string, std::string>* ConfigFile::Section(const std::string& section) const {
    auto it = m_sections.find(Lower(section));
    return it == m_sections.end() ? nullptr : &it->second;
}

std::optional<unsigned> ParseConfigNumber(const std::string& text, unsigned max) {
    std::string t = Trim(text);
    int base = 10;
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        t = t.substr(2);
        base = 16;
    } else if (t.size() > 1 && (t.back() == 'h' || t.back() == 'H')) {
        t.pop_back();
        base = 16;
    }
    if (t.empty() || t.size() > 10) return std::nullopt;
    unsigned long long v = 0;
    for (char c : t) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        v = v * base + d;
    }
    if (v > max) return std::nullopt;
    return static_cast<unsigned>(v);
}

}  // namespace korvex::link
