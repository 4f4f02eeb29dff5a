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
// Qt's own texts are left out where Qt shows nothing of its own to the operator but what our
// texts stand beside (korvex-cli's help: its usage texts are English in either language).
enum class QtTexts { Installed, Left };
LanguageSetup InstallLanguage(QCoreApplication& app, const std::string& flag,
                              const link::ConfigFile& config, QtTexts qtTexts = QtTexts::Installed);

// Installs one language by its code (tests; the choice above calls it).
bool InstallLanguageCode(QCoreApplication& app, const std::string& code,
                         QtTexts qtTexts = QtTexts::Installed);

}  // namespace korvex::platform
