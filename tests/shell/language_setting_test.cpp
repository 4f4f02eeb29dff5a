// The interface language chosen in the main window's menu, as korvex.conf keeps it.
#include "shell/language_setting.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "link/config_file.h"

namespace korvex::shell {
namespace {

struct Case {
    const char* name;
    const char* before;
    const char* code;
    const char* after;
};

// The file as the operator wrote it, and as it is once the language is set.
const Case kCases[] = {
    {"no file yet", "", "en", "[ui]\nLanguage = en\n"},
    {"other sections only", "# ports\n[ports]\nCOM1 = /dev/ttyUSB0\n", "zh",
     "# ports\n[ports]\nCOM1 = /dev/ttyUSB0\n[ui]\nLanguage = zh\n"},
    {"after the section's last line, before the blank one",
     "[ui]\nScale = 1\n\n[ports]\nCOM1 = x\n", "en",
     "[ui]\nScale = 1\nLanguage = en\n\n[ports]\nCOM1 = x\n"},
    {"a comment of the section stays above it", "[ui]\n; Language = zh\n", "en",
     "[ui]\n; Language = zh\nLanguage = en\n"},
    {"the setting replaced, any letter case and blanks", "[UI]\n  language=zh  \n# end\n", "auto",
     "[UI]\nLanguage = auto\n# end\n"},
    {"every setting of it replaced", "[ui]\nLanguage = zh\n[ui]\nLanguage = en\n", "auto",
     "[ui]\nLanguage = auto\n[ui]\nLanguage = auto\n"},
    {"another section's key of that name is not it", "[ports]\nLanguage = x\n", "en",
     "[ports]\nLanguage = x\n[ui]\nLanguage = en\n"},
    {"the file's line endings", "[ports]\r\nCOM1 = x\r\n", "en",
     "[ports]\r\nCOM1 = x\r\n[ui]\r\nLanguage = en\r\n"},
    {"a last line without its ending", "[ui]\nScale = 1", "zh", "[ui]\nScale = 1\nLanguage = zh\n"},
    {"a last line without its ending elsewhere", "[ports]\nCOM1 = x", "zh",
     "[ports]\nCOM1 = x\n[ui]\nLanguage = zh\n"},
};

TEST(LanguageSetting, GoesIntoTheUiSectionAndLeavesEveryOtherLineAsItWas) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string after = WithLanguage(c.before, c.code);
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(link::ConfigFile::Parse(after).Value("ui", "Language"), c.code);
    }
}

struct ConfigFolder : ::testing::Test {
    std::filesystem::path folder;
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "korvex-lang-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(ConfigFolder, TheSavedChoiceIsReadBackAndTheRestOfTheFileKept) {
    const auto path = folder / "korvex.conf";
    std::ofstream(path) << "# my ports\n[ports]\nCOM3 = /dev/ttyUSB1\n";
    EXPECT_EQ(LanguageSetting(path), "auto");
    EXPECT_EQ(SaveLanguage(path, "en"), "");
    EXPECT_EQ(Read(path), "# my ports\n[ports]\nCOM3 = /dev/ttyUSB1\n[ui]\nLanguage = en\n");
    EXPECT_EQ(LanguageSetting(path), "en");
    EXPECT_EQ(SaveLanguage(path, "zh"), "");
    EXPECT_EQ(LanguageSetting(path), "zh");
    EXPECT_EQ(Read(path), "# my ports\n[ports]\nCOM3 = /dev/ttyUSB1\n[ui]\nLanguage = zh\n");
    // Only the file is left in the folder: no temporary file stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

TEST_F(ConfigFolder, AFolderNotThereYetIsMade) {
    const auto path = folder / "korvex" / "korvex.conf";
    EXPECT_EQ(SaveLanguage(path, "en"), "");
    EXPECT_EQ(Read(path), "[ui]\nLanguage = en\n");
}

TEST_F(ConfigFolder, AFileThatCannotBeWrittenOrReadIsNamedAndNothingChanges) {
    // The configuration folder is a file: nothing can be made in it.
    const auto blocker = folder / "korvex";
    std::ofstream(blocker) << "not a folder\n";
    const std::string problem = SaveLanguage(blocker / "korvex.conf", "en");
    EXPECT_NE(problem.find("无法写入设定档 " + (blocker / "korvex.conf").string()),
              std::string::npos)
        << problem;
    EXPECT_NE(problem.find("语言设定未储存"), std::string::npos) << problem;
    EXPECT_EQ(Read(blocker), "not a folder\n");
    // korvex.conf is a folder: it is not read, and it stays.
    std::filesystem::create_directory(folder / "korvex.conf");
    EXPECT_EQ(SaveLanguage(folder / "korvex.conf", "en"),
              "无法读取设定档 " + (folder / "korvex.conf").string() + ", 语言设定未储存");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "korvex.conf"));
}

TEST(LanguageSetting, TheNoticeSaysInBothLanguagesThatTheNextStartTakesIt) {
    EXPECT_EQ(LanguageSavedNotice("en"),
              "界面语言已设为英文, 下次启动程序时生效。\nThe interface language is set to English: "
              "it takes effect the next time the program starts.");
    EXPECT_NE(LanguageSavedNotice("zh").find("中文"), std::string::npos);
    EXPECT_NE(LanguageSavedNotice("zh").find("Chinese"), std::string::npos);
    EXPECT_NE(LanguageSavedNotice("auto").find("跟随系统设定"), std::string::npos);
}

}  // namespace
}  // namespace korvex::shell
