/*
 * Chooses the operator's language and turns the program's Chinese texts into it through a lookup
 * function installed at run time. Tr asks the lookup for a whole text and falls back to the
 * source, and Arg fills the numbered places. TrArg runs them in that order, so the catalogue is
 * asked for the pattern and not for the filled sentence. The lookup pointer is the only shared
 * state.
 */
#include "link/tr.h"

#include <algorithm>
#include <atomic>
#include <cctype>

namespace korvex::text {

namespace {

std::atomic<Lookup> g_lookup{nullptr};

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool IsOffered(std::string_view code, const std::vector<std::string>& available) {
    if (code == "zh") return true;
    return std::find(available.begin(), available.end(), code) != available.end();
}

// "de_DE.UTF-8" -> "de"; "C", "POSIX", "C.UTF-8" -> "zh" (the program's own language).
std::string FromLocale(std::string_view locale, const std::vector<std::string>& available) {
    std::string l = Lower(locale);
    const std::size_t cut = l.find_first_of("_.@");
    // Without a separator cut is npos and the whole string is taken, so "de" and "de_AT" both give
    // "de".
    const std::string language = l.substr(0, cut);
    if (language == "c" || language == "posix" || language == "zh") return "zh";
    if (IsOffered(language, available)) return language;
    return "en";
}

}  // namespace

void SetLookup(Lookup lookup) { g_lookup.store(lookup); }

bool Translating() { return g_lookup.load() != nullptr; }

std::string Tr(std::string_view source) {
    // Loaded once, so the null test and the call use the same pointer even if SetLookup runs in
    // between.
    const Lookup lookup = g_lookup.load();
    std::string text(source);
    if (!lookup || text.empty()) return text;
    // Only a text with something besides ASCII can be one of ours: values pass at no cost.
    if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x80; }))
        return text;
    bool found = false;
    std::string translated = lookup(text, &found);
    return found ? translated : text;
}

std::string Arg(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size()) {
            const char n = pattern[i + 1];
            if (n == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (n >= '1' && n <= '9') {
                const std::size_t k = static_cast<std::size_t>(n - '1');
                // A number with no value stays as written: "%3" with two values comes out as "%3".
                if (k < values.size()) {
                    out += *(values.begin() + k);
                    ++i;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

std::string TrArg(std::string_view pattern, std::initializer_list<std::string_view> values) {
    return Arg(Tr(pattern), values);
}

LanguageChoice ChooseLanguage(std::string_view flag, std::string_view setting,
                              std::string_view lcAll, std::string_view lcMessages,
                              std::string_view lang, const std::vector<std::string>& available) {
    LanguageChoice choice;
    // An unknown code does not end the search: flag "xx" with setting "zh" gives Code "zh" and
    // Problem "xx".
    for (std::string_view given : {flag, setting}) {
        const std::string code = Lower(given);
        if (code.empty() || code == "auto") continue;
        if (IsOffered(code, available)) {
            choice.Code = code;
            return choice;
        }
        if (choice.Problem.empty()) choice.Problem = std::string(given);
    }
    for (std::string_view locale : {lcAll, lcMessages, lang}) {
        // The first locale that is set decides, even when it has no catalogue.
        if (locale.empty()) continue;
        choice.Code = FromLocale(locale, available);
        return choice;
    }
    choice.Code = "zh";  // no locale at all is the C locale
    return choice;
}

}  // namespace korvex::text
