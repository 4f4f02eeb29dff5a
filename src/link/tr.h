// The program's texts in the operator's language.
//
// Chinese is the language the texts are written in: every text is its own key in the
// translation catalogue (translations/korvex_*.ts). A text is marked where it is written, with
// KX_TR("..."), so the catalogue tools find it; it is translated where it is shown, or, for a
// sentence that carries values, where it is composed: Tr() of the whole pattern, then Arg() puts
// the values in place of %1..%9. Sentences are never glued from translated pieces.
//
// The engines stay without Qt: the program installs the lookup once at start-up (the windows
// and korvex-cli alike). Without one every text stays as written.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Marks a text for the translation catalogue; the text itself is unchanged.
#define KX_TR(text) text
// Marks a Chinese text that is never translated: what a controller or a file holds or expects
// (scripts/check-texts finds every Chinese text that carries neither mark).
#define KX_NOTR(text) text

namespace korvex::text {

// Gives the text's translation; *found is false when the catalogue has none.
using Lookup = std::string (*)(const std::string& source, bool* found);

void SetLookup(Lookup lookup);
bool Translating();

// The text in the operator's language: its translation when the catalogue has one, else the
// text as it is (numbers, names, values read from a controller pass unchanged).
std::string Tr(std::string_view source);

// Puts the values in place of %1..%9 of a pattern (each may appear more than once, in any
// order); "%%" is a percent sign. A value is never searched for placeholders itself.
std::string Arg(std::string_view pattern, std::initializer_list<std::string_view> values);

// Tr() of the pattern, then Arg().
std::string TrArg(std::string_view pattern, std::initializer_list<std::string_view> values);

// The language to use, as a catalogue code ("zh", "en", ...): the command line's --lang wins,
// then the settings file's [ui] Language (zh, en, another code, or auto), then the locale the
// way Linux programs read it (LC_ALL, then LC_MESSAGES, then LANG; the first that is set):
// Chinese for zh_* and for the C/POSIX locale, a catalogue's language when one is shipped for
// it, English for any other. `available` lists the shipped codes besides Chinese.
struct LanguageChoice {
    std::string Code;     // "zh" when nothing else applies
    std::string Problem;  // a --lang or [ui] Language value that is no language we have
};
LanguageChoice ChooseLanguage(std::string_view flag, std::string_view setting,
                              std::string_view lcAll, std::string_view lcMessages,
                              std::string_view lang, const std::vector<std::string>& available);

}  // namespace korvex::text
