// The .m$s file: what is accepted and refused, and what the program writes, read by the
// layout written out here.
#include "menus/menu_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "menu_rig.h"

namespace korvex::menus {
namespace {

using testing::MenuFileBytes;
using testing::ReadBytes;
using testing::ScratchFolder;
using testing::SimTable;
using testing::WriteBytes;

// Checks reading and writing of the menu file against bytes laid out independently of the program.
// A table with varied values goes through a read and a write and must come back identical; then
// one good file is damaged in one place at a time, and each refusal must leave the caller's
// attributes as they were. Each test works in its own scratch folder, so what a save leaves behind
// can be counted.
SimTable SomeTable() {
    SimTable t;
    for (std::size_t i = 0; i < 93; ++i) {
        // The two patterns run through all six pairs of level and hide; index 4, for example, gets
        // level 1 and hide 1.
        t.Level[i] = static_cast<int>(i % 3);
        t.Hide[i] = static_cast<int>((i / 3) % 2);
    }
    // Items 234 and 235, which the table never shows.
    t.Level[59] = 2;
    // The pattern gives hide 1 at index 59 and 0 at 60; both are turned round, so values made up
    // by rule would not match.
    t.Hide[59] = 0;
    t.Level[60] = 0;
    t.Hide[60] = 1;
    return t;
}

TEST(MenuFile, AFileOfTheLayoutIsReadAndWrittenByteForByte) {
    ScratchFolder folder;
    const std::vector<std::uint8_t> bytes = MenuFileBytes(SomeTable());
    WriteBytes(folder.File("in.m$s"), bytes);
    MenuAttributes a;
    ASSERT_EQ(ReadMenuFile(folder.File("in.m$s"), a).Result, MenuFileResult::Good);
    EXPECT_EQ(testing::FromAttributes(a), SomeTable());
    ASSERT_TRUE(WriteMenuFile(folder.File("out.m$s"), a));
    EXPECT_EQ(ReadBytes(folder.File("out.m$s")), bytes);
    // Only the file itself is left in the folder.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.path)) (void)e, ++entries;
    // The two are in.m$s and out.m$s; a temporary file left over from the save would make three.
    EXPECT_EQ(entries, 2);
}

TEST(MenuFile, AWrongLengthTrailerOrValueIsRefusedAndChangesNothing) {
    std::vector<std::uint8_t> good = MenuFileBytes(SomeTable());
    // Copies the good bytes each time, so the cases do not add up.
    auto with = [&good](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> b = good;
        b[at] = value;
        return b;
    };
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    std::vector<std::uint8_t> shorter(good.begin(), good.end() - 1);
    const struct {
        const char* What;
        std::vector<std::uint8_t> Bytes;
        MenuFileResult Result;
        std::optional<int> BadIndex;
    } cases[] = {
        {"191 bytes", longer, MenuFileResult::WrongContent, std::nullopt},
        {"189 bytes", shorter, MenuFileResult::WrongContent, std::nullopt},
        {"empty", {}, MenuFileResult::WrongContent, std::nullopt},
        {"ends 55 AA 12 35", with(189, 0x35), MenuFileResult::WrongContent, std::nullopt},
        {"starts the trailer with 56", with(186, 0x56), MenuFileResult::WrongContent, std::nullopt},
        {"hide 2 at P203", with(2 * 28 + 1, 2), MenuFileResult::BadAttribute, 28},
        {"level 3 at P332", with(2 * 92, 3), MenuFileResult::BadAttribute, 92},
    };
    ScratchFolder folder;
    for (const auto& c : cases) {
        WriteBytes(folder.File("f.m$s"), c.Bytes);
        MenuAttributes a;
        // No valid file holds level 7, so even a partly applied read would show in the comparison
        // below.
        a.Level.fill(7);
        const MenuAttributes before = a;
        const MenuFileRead read = ReadMenuFile(folder.File("f.m$s"), a);
        EXPECT_EQ(read.Result, c.Result) << c.What;
        EXPECT_EQ(read.BadIndex, c.BadIndex) << c.What;
        EXPECT_EQ(a, before) << c.What;
    }
    MenuAttributes a;
    EXPECT_EQ(ReadMenuFile(folder.File("missing.m$s"), a).Result, MenuFileResult::CannotOpen);
    // A folder given as the path counts as a file that cannot be opened.
    EXPECT_EQ(ReadMenuFile(folder.path.string(), a).Result, MenuFileResult::CannotOpen);
}

TEST(MenuFile, AFailedSaveLeavesNoFileAndSaysWhy) {
    ScratchFolder folder;
    std::string why;
    // The parent folder does not exist; the save has to fail with a reason and must not create it.
    EXPECT_FALSE(WriteMenuFile(folder.File("no-such-folder/x.m$s"), MenuAttributes{}, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(std::filesystem::exists(folder.File("no-such-folder")));
}

}  // namespace
}  // namespace korvex::menus
