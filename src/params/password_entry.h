// What the password dialog TKVNPassword holds, without its widgets: the typed text (upper
// case, 0-9 and A-F only, at most four characters), whether OK may be pressed, and the word
// the dialog gives when it closes. The dialog window renders it; the CLI uses it for the
// password read from standard input.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvex::params {

inline constexpr std::size_t kPasswordDigits = 4;

// The 16-bit password of exactly four hex digits (either case): the first two digits are the
// high byte. nullopt for anything else (fewer or more digits, other characters).
std::optional<std::uint16_t> ParsePassword(std::string_view text);

class PasswordEntry {
  public:
    // PassEdit1Change: the edit's new text. Lower case is taken as upper case; a text with any
    // character other than 0-9 and A-F empties the edit; more than four characters keep the
    // first four (the edit's maximum length). Returns the text the edit shows now.
    const std::string& Change(std::string_view text);
    const std::string& Text() const { return m_text; }
    // "OK" is enabled exactly when four digits are there.
    bool OkEnabled() const { return m_text.size() == kPasswordDigits; }
    // Cancel empties the edit.
    void Cancel() { m_text.clear(); }
    // FormClose: the password when the edit holds four digits, else nothing. However the
    // dialog was closed (OK, Enter, Cancel, the window's close button), the edit is emptied,
    // so that the next opening never shows the last password.
    std::optional<std::uint16_t> Close();

  private:
    std::string m_text;
};

}  // namespace korvex::params
