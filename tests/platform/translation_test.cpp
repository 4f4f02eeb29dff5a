// The operator's language: the choice from --lang, korvex.conf and the locale, and the catalogue
// that the windows and korvex-cli read their texts from.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "link/catalogue.h"
#include "link/config_file.h"
#include "link/tr.h"
#include "platform/translation.h"

namespace korvex {
namespace {

struct ChoiceCase {
    const char* Flag;
    const char* Setting;
    const char* LcAll;
    const char* LcMessages;
    const char* Lang;
    const char* Expected;
    bool Problem;
};

TEST(LanguageChoice, FlagThenSettingThenTheLocaleAsLinuxProgramsReadIt) {
    const std::vector<std::string> shipped{"en", "de"};
    const ChoiceCase cases[] = {
        {"en", "zh", "zh_CN.UTF-8", "", "", "en", false},  // the flag wins over all
        {"", "en", "zh_TW.UTF-8", "", "", "en", false},    // then the setting
        {"", "auto", "", "", "de_AT.UTF-8", "de", false},  // auto: the locale, a shipped one
        {"", "", "", "", "fr_FR.UTF-8", "en", false},      // no catalogue: English
        {"", "", "", "", "zh_CN.UTF-8", "zh", false},
        {"", "", "", "", "C", "zh", false},  // the C and POSIX locales are Chinese
        {"", "", "", "", "POSIX", "zh", false},
        {"", "", "C.UTF-8", "", "en_US.UTF-8", "zh", false},  // LC_ALL before LANG
        {"", "", "", "en_GB.UTF-8", "zh_CN.UTF-8", "en", false},  // LC_MESSAGES before LANG
        {"", "", "", "", "", "zh", false},                        // nothing set: C
        {"EN", "", "", "", "", "en", false},                      // codes in any case
        {"xx", "", "", "", "en_US.UTF-8", "en", true},  // an unknown flag: said, then the rest
        {"", "klingon", "", "", "C", "zh", true},
    };
    for (const ChoiceCase& c : cases) {
        const text::LanguageChoice choice =
            text::ChooseLanguage(c.Flag, c.Setting, c.LcAll, c.LcMessages, c.Lang, shipped);
        EXPECT_EQ(choice.Code, c.Expected) << c.Flag << "|" << c.Setting << "|" << c.LcAll << "|"
                                           << c.LcMessages << "|" << c.Lang;
        EXPECT_EQ(!choice.Problem.empty(), c.Problem) << c.Flag << "|" << c.Setting;
    }
}

TEST(TextArg, PutsValuesInPlaceOfNumberedPlaceholdersWithoutReadingTheValues) {
    EXPECT_EQ(text::Arg("监控机台 %1: %2", {"3", "没有回应"}), "监控机台 3: 没有回应");
    EXPECT_EQ(text::Arg("%2 before %1, %1 again", {"a", "b"}), "b before a, a again");
    EXPECT_EQ(text::Arg("100%% of %1", {"%2"}), "100% of %2");  // a value is not read again
    EXPECT_EQ(text::Arg("%3 stays", {"a"}), "%3 stays");       // no such value: as written
}

TEST(Catalogue, EnglishIsCompiledInAndTranslatesWholeTextsOnly) {
    const std::vector<std::string> shipped = platform::ShippedLanguages();
    EXPECT_NE(std::find(shipped.begin(), shipped.end(), "en"), shipped.end());

    auto& app = *QCoreApplication::instance();
    ASSERT_TRUE(platform::InstallLanguageCode(app, "en"));
    EXPECT_TRUE(text::Translating());
    const std::string english = text::Tr(link::msg::PortInUse);
    EXPECT_FALSE(english.empty());
    EXPECT_EQ(english.find("通讯"), std::string::npos) << english;
    // Values and texts the catalogue does not hold pass as they are.
    EXPECT_EQ(text::Tr("123.4"), "123.4");
    EXPECT_EQ(text::Tr("不在目录里的文字"), "不在目录里的文字");

    ASSERT_TRUE(platform::InstallLanguageCode(app, "zh"));
    EXPECT_FALSE(text::Translating());
    EXPECT_EQ(text::Tr(link::msg::PortInUse), link::msg::PortInUse);
    // Qt's own buttons and dialogs speak Chinese with the Chinese interface.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("取消"));
    ASSERT_TRUE(platform::InstallLanguageCode(app, "en"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
    platform::InstallLanguageCode(app, "zh");
}

TEST(Catalogue, TheSettingsFileChoosesWhenNoFlagIsGiven) {
    auto& app = *QCoreApplication::instance();
    const link::ConfigFile english = link::ConfigFile::Parse("[ui]\nLanguage = en\n");
    EXPECT_EQ(platform::InstallLanguage(app, "", english).Code, "en");
    EXPECT_EQ(platform::InstallLanguage(app, "zh", english).Code, "zh");
    EXPECT_FALSE(text::Translating());
}

}  // namespace
}  // namespace korvex
