#include "link/controller_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvex::link {
namespace {

ControllerWords Load(const std::string& text, std::vector<std::string>* warnings) {
    return LoadControllerWords(ConfigFile::Parse(text), warnings);
}

TEST(ControllerWords, WithoutAConfigurationTheDefaultsApply) {
    std::vector<std::string> warnings;
    const ControllerWords words = Load("", &warnings);
    EXPECT_EQ(words, DefaultControllerWords());
    EXPECT_TRUE(warnings.empty());
    // The factory buttons send the word the guarded write uses.
    EXPECT_EQ(words.FactoryCommandWord, words.UnlockWord);
    EXPECT_EQ(words.ClearAdjustCommandWord, words.UnlockWord);
    // A command write must not be able to start a KVN's boot loader.
    EXPECT_NE(words.BootLoaderEntryWord, words.UnlockWord);
}

struct OverrideCase {
    const char* Name;
    const char* Text;
    ControllerWords Expected;
};

TEST(ControllerWords, ConfigurationOverridesEachWord) {
    const ControllerWords d = DefaultControllerWords();
    auto with = [&](auto change) {
        ControllerWords w = d;
        change(w);
        return w;
    };
    const std::vector<OverrideCase> cases = {
        {"unlock word, and the command words follow it", "[controller]\nUnlockWord = 0x1234\n",
         with([](ControllerWords& w) {
             w.UnlockWord = w.FactoryCommandWord = w.ClearAdjustCommandWord = 0x1234;
         })},
        {"a command word set on its own stays apart",
         "[Controller]\nunlockword = 4660\nFactoryCommandWord = BEEFH\n",
         with([](ControllerWords& w) {
             w.UnlockWord = w.ClearAdjustCommandWord = 4660;
             w.FactoryCommandWord = 0xBEEF;
         })},
        {"clear-adjust word", "[controller]\nClearAdjustCommandWord = 0xFFFF\n",
         with([](ControllerWords& w) { w.ClearAdjustCommandWord = 0xFFFF; })},
        {"boot-loader entry word", "[controller]\nBootLoaderEntryWord = 0\n",
         with([](ControllerWords& w) { w.BootLoaderEntryWord = 0; })},
        {"option bytes with a comma", "[controller]\nOptionBytes = 0x12,0x34\n",
         with([](ControllerWords& w) {
             w.OptionBytes = {0x12, 0x34};
         })},
        {"option bytes with a comma and blanks", "[controller]\nOptionBytes = 0x12 , 34H\n",
         with([](ControllerWords& w) {
             w.OptionBytes = {0x12, 0x34};
         })},
        {"option bytes as two decimal numbers", "[controller]\nOptionBytes = 18 52\n",
         with([](ControllerWords& w) {
             w.OptionBytes = {0x12, 0x34};
         })},
        {"other sections are not read", "[ports]\nUnlockWord = 0x1234\n", d},
    };
    for (const auto& c : cases) {
        std::vector<std::string> warnings;
        EXPECT_EQ(Load(c.Text, &warnings), c.Expected) << c.Name;
        EXPECT_TRUE(warnings.empty()) << c.Name;
    }
}

struct BadCase {
    const char* Key;
    const char* Value;
};

TEST(ControllerWords, BadValuesKeepTheDefaultAndAreReported) {
    const std::vector<BadCase> cases = {
        {"UnlockWord", "0x10000"},         {"UnlockWord", "zz"},
        {"FactoryCommandWord", "-1"},      {"ClearAdjustCommandWord", "12.5"},
        {"BootLoaderEntryWord", ""},       {"OptionBytes", "0xAA"},
        {"OptionBytes", "0xAA,0x55,0x00"}, {"OptionBytes", "0x100,0x55"},
        {"OptionBytes", "0xAA;0x55"},      {"OptionBytes", "1 2 3"},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("[controller]\n") + c.Key + " = " + c.Value + "\n";
        std::vector<std::string> warnings;
        EXPECT_EQ(Load(text, &warnings), DefaultControllerWords()) << c.Key << " = " << c.Value;
        ASSERT_EQ(warnings.size(), 1u) << c.Key << " = " << c.Value;
        EXPECT_NE(warnings[0].find(c.Key), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(std::string("\"") + c.Value + "\""), std::string::npos)
            << warnings[0];
    }
}

TEST(ControllerWords, ABadValueDoesNotStopTheOthers) {
    std::vector<std::string> warnings;
    const ControllerWords words =
        Load("[controller]\nUnlockWord = 0x5A5G\nBootLoaderEntryWord = 0x0102\nOptionBytes = 1,2\n",
             &warnings);
    ControllerWords expected = DefaultControllerWords();
    expected.BootLoaderEntryWord = 0x0102;
    expected.OptionBytes = {1, 2};
    EXPECT_EQ(words, expected);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("UnlockWord"), std::string::npos) << warnings[0];
}

TEST(ControllerWords, WarningsMayBeIgnored) {
    const ControllerWords words = Load("[controller]\nUnlockWord = nonsense\n", nullptr);
    EXPECT_EQ(words, DefaultControllerWords());
}

}  // namespace
}  // namespace korvex::link
