// The user's configuration: where the program keeps its files, and korvex.conf, a small
// INI file of settings that need no rebuilding (COM port mapping, controller words).
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korvex::link {

// $KORVEX_CONFIG_DIR when set (tests, demo mode), else $XDG_CONFIG_HOME/korvex, else
// $HOME/.config/korvex.
std::filesystem::path ConfigFolder();
// korvex.conf in the configuration folder, or the settings file named by UseConfigFile.
std::filesystem::path ConfigFilePath();
// For the rest of the run, the settings are read from `path` instead (korvex-cli --config: a
// service keeps one file per line, e.g. /etc/korvex/line1.conf).
void UseConfigFile(std::filesystem::path path);

// korvex.conf holds a few lines; a larger file is not read.
inline constexpr std::size_t kMaxConfigFileBytes = 1024 * 1024;

class ConfigFile {
  public:
    // A missing file is an empty configuration; lines that cannot be read are skipped and
    // described in Warnings, with their line numbers. A file that is not a regular file or is
    // longer than kMaxConfigFileBytes is not read: an empty configuration with its warning.
    static ConfigFile Load(const std::filesystem::path& path);
    static ConfigFile Parse(const std::string& text, const std::string& origin = "korvex.conf");

    // Keys are matched case-insensitively; sections too.
    std::optional<std::string> Value(const std::string& section, const std::string& key) const;
    const std::map<std::string, std::string>* Section(const std::string& section) const;

    std::vector<std::string> Warnings;

  private:
    std::map<std::string, std::map<std::string, std::string>> m_sections;  // lower-case names
};

// Reads "0x5A5A", "5A5AH", "23130" (decimal) into 0..max; nullopt when not such a number.
std::optional<unsigned> ParseConfigNumber(const std::string& text, unsigned max);

}  // namespace korvex::link
