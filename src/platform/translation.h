// The operator's language for the windows and korvex-cli: the program's catalogue of texts and
// Qt's own texts (its dialogs and buttons) for that language.
#pragma once

#include <string>
#include <vector>

class QCoreApplication;

namespace korvex::link {
class ConfigFile;
}

namespace korvex::platform {

// The languages whose catalogue is compiled in, besides Chinese (the texts' own language).
std::vector<std::string> ShippedLanguages();

struct LanguageSetup {
    std::string Code;     // the language now in use ("zh", "en", ...)
    std::string Problem;  // a --lang or [ui] Language that names no language we have
};

// Chooses the language (--lang, then the settings file's [ui] Language, then the locale) and
// installs its catalogue and Qt's own texts for it. Call once the application object exists and
// before the first text is composed.
LanguageSetup InstallLanguage(QCoreApplication& app, const std::string& flag,
                              const link::ConfigFile& config);

// Installs one language by its code (tests; the choice above calls it).
bool InstallLanguageCode(QCoreApplication& app, const std::string& code);

}  // namespace korvex::platform
