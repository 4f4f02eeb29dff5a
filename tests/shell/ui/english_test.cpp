// The main window in English, and the language menu that chooses the language of the next
// start.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "english_texts.h"
#include "link/config_file.h"
#include "main_form_fixture.h"
#include "platform/translation.h"
#include "shell/tester_frame.h"
#include "shell/ui/about_box.h"
#include "shell/ui/tester_panel.h"

namespace korvex::testing {
namespace {

QStringList Texts(const QList<QAction*>& actions) {
    QStringList l;
    for (const QAction* a : actions)
        if (!a->isSeparator()) l << a->text();
    return l;
}

TEST_F(MainFormFixture, InEnglishTheMainWindowItsMenusToolBarAndTesterAreEnglish) {
    EnglishInstalled english;
    MakeForm();
    form->TESTPL().show();
    form->show();
    EXPECT_EQ(form->windowTitle(), "Korvex Controller Communication 1.0017");
    EXPECT_EQ(Texts(form->menuBar()->actions()),
              (QStringList{"Communication", "Programs", "Language", "Exit", "About"}));
    EXPECT_EQ(Texts(form->findChild<QMenu*>("N1")->actions()),
              (QStringList{"PC link settings", "KVN link settings", "Traffic log"}));
    EXPECT_EQ(Texts(form->findChild<QMenu*>("N2")->actions()),
              (QStringList{"Monitor", "Recorder", "Frame tester", "Firmware update"}));
    EXPECT_EQ(Texts(form->findChild<QMenu*>("N3")->actions()),
              (QStringList{"Chinese", "English", "System language"}));
    QStringList tips;
    for (const QAction* a : form->findChild<QToolBar*>("ToolBar1")->actions())
        if (!a->isSeparator()) tips << a->toolTip();
    EXPECT_EQ(tips, (QStringList{"PC link settings", "KVN link settings", "Monitor", "Recorder",
                                 "Frame tester", "Firmware update", "Close the program",
                                 "About Korvex"}));
    // Every text the window shows, the tester panel's included.
    EXPECT_EQ(ChineseLeft(*form), std::vector<std::string>{});
}

TEST(AboutBox, InEnglishItsTextsAreEnglish) {
    EnglishInstalled english;
    shell::TABOUT about;
    EXPECT_EQ(about.windowTitle(), "About Korvex");
    EXPECT_EQ(about.findChild<QLabel*>("Label3")->text(), "Software version 1.0.0.17");
    EXPECT_EQ(ChineseLeft(about), std::vector<std::string>{});
}

// The choice of the language menu goes into korvex.conf, the rest of the file as it was; the
// program started next speaks it.
struct LanguageMenuFixture : MainFormFixture {
    QByteArray oldConfigDir = qgetenv("KORVEX_CONFIG_DIR");
    std::filesystem::path ConfigFile() const { return link::ConfigFilePath(); }
    void SetUp() override { qputenv("KORVEX_CONFIG_DIR", folder.path().toUtf8()); }
    void TearDown() override {
        MainFormFixture::TearDown();
        if (oldConfigDir.isEmpty())
            qunsetenv("KORVEX_CONFIG_DIR");
        else
            qputenv("KORVEX_CONFIG_DIR", oldConfigDir);
    }
    std::string ConfigText() const {
        std::ifstream in(ConfigFile(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    QAction* Item(const char* name) { return form->findChild<QAction*>(name); }
};

TEST_F(LanguageMenuFixture, TheChoiceIsSavedForTheNextStartAndTheRestOfTheFileKept) {
    const std::string before = "# COM ports of the test bench\n[ports]\nCOM3 = /dev/ttyUSB1\n";
    std::ofstream(ConfigFile()) << before;
    MakeForm();
    EXPECT_TRUE(Item("LANGAUTO1")->isChecked());
    Item("LANGEN1")->trigger();
    EXPECT_EQ(ConfigText(), before + "[ui]\nLanguage = en\n");
    EXPECT_TRUE(Item("LANGEN1")->isChecked());
    ASSERT_EQ(messages.Texts.size(), 1u);
    EXPECT_NE(messages.Texts[0].find("下次启动程序时生效"), std::string::npos);
    EXPECT_NE(messages.Texts[0].find("the next time the program starts"), std::string::npos);
    // The windows keep their language until then.
    EXPECT_EQ(form->findChild<QMenu*>("N3")->title(), "语言");

    // The next start reads it (with no --lang, in a Chinese locale).
    const platform::LanguageSetup next = platform::InstallLanguage(
        *QApplication::instance(), "", link::ConfigFile::Load(ConfigFile()));
    EXPECT_EQ(next.Code, "en");
    platform::InstallLanguageCode(*QApplication::instance(), "zh");

    Item("LANGZH1")->trigger();
    EXPECT_EQ(ConfigText(), before + "[ui]\nLanguage = zh\n");
    // A window opened afterwards shows the saved choice.
    monitor.reset();
    form.reset();
    MakeForm();
    EXPECT_TRUE(Item("LANGZH1")->isChecked());
}

TEST_F(LanguageMenuFixture, AFileThatCannotBeWrittenIsSaidAndTheCheckStays) {
    // korvex.conf is a folder: nothing can be read from it or written in its place.
    std::filesystem::create_directory(ConfigFile());
    MakeForm();
    Item("LANGEN1")->trigger();
    ASSERT_EQ(messages.Texts.size(), 1u);
    EXPECT_EQ(messages.Texts[0], "无法读取设定档 " + ConfigFile().string() + ", 语言设定未储存");
    EXPECT_TRUE(Item("LANGAUTO1")->isChecked());
    EXPECT_FALSE(Item("LANGEN1")->isChecked());
    EXPECT_TRUE(std::filesystem::is_directory(ConfigFile()));
}

// The tester's word for a count that is no number: one sentence with the typed text in it.
TEST(TesterFrame, ACountThatIsNoNumberIsSaidInEitherLanguage) {
    shell::TesterFields fields;
    fields.Station = "01";
    fields.Command = shell::TesterCommand::WriteRegisters;
    fields.Register = "1001";
    fields.DataLen = "2x";
    fields.DataWords[0] = "0001";
    EXPECT_EQ(shell::BuildTesterFrame(fields, false).ConversionError, "'2x' 不是有效的十进制数量");
    EnglishInstalled english;
    EXPECT_EQ(shell::BuildTesterFrame(fields, false).ConversionError,
              "'2x' is not a valid decimal count");
}

}  // namespace
}  // namespace korvex::testing
