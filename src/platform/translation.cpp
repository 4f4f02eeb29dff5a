#include "platform/translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdlib>
#include <memory>

#include "link/config_file.h"
#include "link/tr.h"
#include "translations.h"

namespace korvex::platform {

namespace {

std::unique_ptr<QTranslator>& Ours() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}
std::unique_ptr<QTranslator>& Qts() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

std::string LookUp(const std::string& source, bool* found) {
    const QTranslator* translator = Ours().get();
    const QString translated =
        translator ? translator->translate(nullptr, source.c_str()) : QString();
    *found = !translated.isEmpty();
    return *found ? translated.toStdString() : std::string();
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::vector<std::string> ShippedLanguages() {
    std::vector<std::string> codes;
    const QStringList files =
        QDir(translations::CatalogueFolder()).entryList({"korvex_*.qm"}, QDir::Files, QDir::Name);
    for (const QString& file : files) codes.push_back(file.mid(7, file.size() - 10).toStdString());
    return codes;
}

bool InstallLanguageCode(QCoreApplication& app, const std::string& code, QtTexts qtTexts) {
    for (auto* slot : {&Ours(), &Qts()}) {
        if (*slot) app.removeTranslator(slot->get());
        slot->reset();
    }
    text::SetLookup(nullptr);
    // Qt's own texts: English is built in; Chinese and the others come from Debian's catalogue.
    if (code != "en" && qtTexts == QtTexts::Installed) {
        auto qt = std::make_unique<QTranslator>();
        const QString qtCode =
            code == "zh" ? QStringLiteral("zh_CN") : QString::fromStdString(code);
        if (qt->load("qtbase_" + qtCode, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            app.installTranslator(qt.get());
            Qts() = std::move(qt);
        }
    }
    if (code == "zh") return true;  // the texts' own language
    auto ours = std::make_unique<QTranslator>();
    if (!ours->load(QString::fromStdString("korvex_" + code), translations::CatalogueFolder()))
        return false;
    app.installTranslator(ours.get());
    Ours() = std::move(ours);
    text::SetLookup(&LookUp);
    return true;
}

LanguageSetup InstallLanguage(QCoreApplication& app, const std::string& flag,
                              const link::ConfigFile& config, QtTexts qtTexts) {
    const std::string setting = config.Value("ui", "Language").value_or("");
    const text::LanguageChoice choice = text::ChooseLanguage(
        flag, setting, Env("LC_ALL"), Env("LC_MESSAGES"), Env("LANG"), ShippedLanguages());
    LanguageSetup setup{choice.Code, choice.Problem};
    InstallLanguageCode(app, setup.Code, qtTexts);
    return setup;
}

}  // namespace korvex::platform
