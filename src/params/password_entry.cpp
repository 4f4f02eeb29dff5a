#include "params/password_entry.h"

namespace korvex::params {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::optional<std::uint16_t> ParsePassword(std::string_view text) {
    if (text.size() != kPasswordDigits) return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        const int d = HexDigit(c);
        if (d < 0) return std::nullopt;
        value = value * 16 + static_cast<unsigned>(d);
    }
    return static_cast<std::uint16_t>(value);
}

const std::string& PasswordEntry::Change(std::string_view text) {
    std::string upper;
    for (char c : text) {
        if (HexDigit(c) < 0) {
            m_text.clear();
            return m_text;
        }
        upper += (c >= 'a' && c <= 'f') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    if (upper.size() > kPasswordDigits) upper.resize(kPasswordDigits);
    m_text = std::move(upper);
    return m_text;
}

std::optional<std::uint16_t> PasswordEntry::Close() {
    const std::optional<std::uint16_t> value = ParsePassword(m_text);
    m_text.clear();
    return value;
}

}  // namespace korvex::params
