// The operator's choice of the interface language, kept in korvex.conf as `[ui] Language`
// (zh, en or auto). The choice takes effect when the program next starts: the windows are
// built in one language.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace korvex::shell {

// The language as the settings file holds it: "zh", "en" or "auto" (no setting, or one that
// names no language of the menu, is "auto").
std::string LanguageSetting(const std::filesystem::path& configFile);

// The settings file's text with `Language = code` in its [ui] section: the line that sets the
// language now is replaced (each one, if the file has several), else the line is added after
// the section's last setting or comment, else a [ui] section is added at the end. Every other
// line, comment and line ending stays as it was.
std::string WithLanguage(std::string_view text, std::string_view code);

// Writes the choice into the settings file, through a temporary file and a rename, so that a
// write that fails leaves the old file whole. Returns the message for the operator when the
// file cannot be read or written, empty when the choice is saved.
std::string SaveLanguage(const std::filesystem::path& configFile, std::string_view code);

// What the operator is told once the choice is saved: in Chinese and in English both, since the
// windows speak the old language until the next start.
std::string LanguageSavedNotice(std::string_view code);

}  // namespace korvex::shell
