/*
 * Checks that program files are read and written without loss, and that a failed read or save
 * leaves things as they were. Most tests describe a file in FileContents, turn it into bytes with
 * LayOut, write it into a Scratch folder and read it into a ProgramSet made for a family. The
 * bytes do not have to make sense to be kept: the set holds them raw, and its Effective functions
 * and NextProgram bound them on use.
 */
#include "programs/program_file.h"

#include <gtest/gtest.h>

#include "program_files.h"

namespace korvex::programs {
namespace {

using testing::FileContents;
using testing::LayOut;
using testing::ReadBytes;
using testing::Scratch;
using testing::WriteBytes;

TEST(ProgramFile, KvnFileOfTheLayoutLoadsAndSavesByteForByte) {
    FileContents contents;
    contents.Steps = {{250, 30}, {-15, 900}};
    // The steps of all programs lie in one row, eight to a program here. Filling up to nine
    // entries with zeros puts index 8 at program 1, step 0.
    contents.Steps.resize(9, {0, 0});
    contents.Steps[8] = {1234, 90};  // program 1, step 0
    contents.LastStep = {1, 0, 7};
    contents.Cycles = {2, 255};
    contents.Link = {1, 8, 3};
    contents.StartProgram = 3;
    Scratch dir;
    WriteBytes(dir.File("a.r$s"), LayOut(contents));

    ProgramSet set = ProgramSet::Empty(Family::Kvm);
    ASSERT_EQ(ReadProgramFile(dir.File("a.r$s"), Family::Kvm, set), ProgramFileResult::Good);
    EXPECT_EQ(set.StartProgram, 3);
    EXPECT_EQ(set.SetPoint[0], 250);
    EXPECT_EQ(set.Time[0], 30);
    EXPECT_EQ(set.SetPoint[1], -15);
    EXPECT_EQ(set.Time[1], 900);
    EXPECT_EQ(set.SetPoint[8], 1234);
    EXPECT_EQ(set.LastStep[2], 7);
    EXPECT_EQ(set.Cycles[1], 255);
    EXPECT_EQ(set.Link[0], 1);
    ASSERT_TRUE(WriteProgramFile(dir.File("b.r$s"), set));
    // Comparing whole files also catches a byte that loading lost but no check above names.
    EXPECT_EQ(ReadBytes(dir.File("b.r$s")), LayOut(contents));
}

TEST(ProgramFile, Kv7FileKeepsTheStartStepAt1073) {
    FileContents contents;
    contents.Kv7 = true;
    // 16 programs of 16 steps make 256 entries; the last, 15 * 16 + 15 = 255, shows that the far
    // end of the table is reached.
    contents.Steps.resize(256, {0, 0});
    // The lowest signed and the highest unsigned 16-bit value: set points carry a sign, times do
    // not. Both lie beyond what the editor accepts, yet a file may hold them.
    contents.Steps[255] = {-32768, 65535};
    contents.LastStep.assign(16, 15);
    contents.Link.assign(16, 17);
    contents.StartProgram = 15;
    contents.StartStep = 9;
    Scratch dir;
    WriteBytes(dir.File("k.r$s"), LayOut(contents));
    ProgramSet set = ProgramSet::Empty(Family::Kv7);
    ASSERT_EQ(ReadProgramFile(dir.File("k.r$s"), Family::Kv7, set), ProgramFileResult::Good);
    EXPECT_EQ(set.StartStep, 9);
    EXPECT_EQ(set.SetPoint[255], -32768);
    EXPECT_EQ(set.Time[255], 65535);
    // Differs from the 9 in the file, so the byte checked below must come from the set.
    set.StartStep = 4;
    const std::vector<std::uint8_t> bytes = EncodeProgramFile(set);
    // 256 steps of 4 bytes are 1024, and three tables of 16 bytes bring it to 1072. There follow
    // the start program at 1072, the start step at 1073 and the end mark from 1074 to 1077.
    ASSERT_EQ(bytes.size(), 1078u);
    EXPECT_EQ(bytes[1073], 4);
    EXPECT_EQ(bytes[1072], 15);
}

TEST(ProgramFile, WrongLengthsAndEndMarksAreRefusedAndChangeNothing) {
    struct Case {
        Family family;
        bool kv7Layout;
        int sizeChange;       // bytes added (cut when negative)
        std::size_t breakAt;  // a byte of the end mark changed; 0: none
    };
    // The last two rows are intact files of the other family: the family asked for decides the
    // layout, and it is not guessed from the file.
    const Case cases[] = {
        {Family::Kvm, false, -1, 0},  {Family::Kvm, false, 1, 0}, {Family::Kvm, false, 0, 284},
        {Family::Kvm, false, 0, 281}, {Family::Kv7, true, -1, 0}, {Family::Kv7, true, 1, 0},
        {Family::Kv7, true, 0, 1074}, {Family::Kvm, true, 0, 0},  {Family::Kv7, false, 0, 0},
    };
    Scratch dir;
    for (const Case& c : cases) {
        FileContents contents;
        contents.Kv7 = c.kv7Layout;
        std::vector<std::uint8_t> bytes = LayOut(contents);
        if (c.sizeChange < 0) bytes.pop_back();
        if (c.sizeChange > 0) bytes.push_back(0);
        // Flipping all bits is sure to change the byte, whatever the mark holds there.
        if (c.breakAt) bytes[c.breakAt] ^= 0xFF;
        WriteBytes(dir.File("x.r$s"), bytes);
        ProgramSet set = ProgramSet::Empty(c.family);
        // A value that an empty set would not have, so that a reader which clears or half fills
        // the set before refusing is caught.
        set.SetPoint[3] = 77;
        const ProgramSet before = set;
        EXPECT_EQ(ReadProgramFile(dir.File("x.r$s"), c.family, set), ProgramFileResult::BadContent)
            << bytes.size() << " bytes, mark byte " << c.breakAt;
        EXPECT_EQ(set, before);
    }
    ProgramSet set = ProgramSet::Empty(Family::Kvm);
    EXPECT_EQ(ReadProgramFile(dir.File("none.r$s"), Family::Kvm, set),
              ProgramFileResult::CannotOpen);
    // On Linux a folder can be opened for reading and fails only when read, so it is a case of its
    // own; it must count as CannotOpen, not as BadContent.
    EXPECT_EQ(ReadProgramFile(dir.path.string(), Family::Kvm, set), ProgramFileResult::CannotOpen);
}

// Bytes a controller or another program may have left: kept as they are, bounded where used.
TEST(ProgramFile, OutOfRangeBytesLoadSafelyAndComeBackUnchanged) {
    FileContents contents;
    contents.LastStep = {200};
    contents.Link = {99, 250};
    contents.StartProgram = 200;
    Scratch dir;
    WriteBytes(dir.File("odd.r$s"), LayOut(contents));
    ProgramSet set = ProgramSet::Empty(Family::Kvm);
    ASSERT_EQ(ReadProgramFile(dir.File("odd.r$s"), Family::Kvm, set), ProgramFileResult::Good);
    EXPECT_EQ(set.LastStep[0], 200);
    // 200 is cut to the last step there is, 7, while an impossible start program falls back to 0
    // and an impossible link leads to no next program.
    EXPECT_EQ(set.EffectiveLastStep(0), 7);
    EXPECT_EQ(set.NextProgram(0), std::nullopt);
    EXPECT_EQ(set.EffectiveStartProgram(), 0);
    EXPECT_EQ(LinkText(Family::Kvm, 99), "结束");
    ASSERT_TRUE(WriteProgramFile(dir.File("back.r$s"), set));
    EXPECT_EQ(ReadBytes(dir.File("back.r$s")), LayOut(contents));
}

// A save that cannot be renamed over its target (a folder of that name) or cannot even start
// (no such folder) leaves what was there and no temporary file.
TEST(ProgramFile, AFailedSaveLeavesTheOldFileAndNoTemporaryFile) {
    Scratch dir;
    const std::string folder = dir.File("taken.r$s");
    std::filesystem::create_directories(folder);
    // Shows afterwards that the failed save did not clear the folder to make room for the file.
    WriteBytes(folder + "/inside", {1, 2, 3});
    for (const std::string& path : {folder, dir.File("missing/a.r$s")}) {
        std::string error;
        EXPECT_FALSE(WriteProgramFile(path, ProgramSet::Empty(Family::Kvm), &error)) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
    EXPECT_EQ(ReadBytes(folder + "/inside"), (std::vector<std::uint8_t>{1, 2, 3}));
    std::vector<std::string> entries;
    for (const auto& e : std::filesystem::directory_iterator(dir.path))
        entries.push_back(e.path().filename().string());
    // Comparing the whole listing finds a leftover temporary file under any name, and also shows
    // that the absent folder was not created.
    EXPECT_EQ(entries, std::vector<std::string>{"taken.r$s"});
}

}  // namespace
}  // namespace korvex::programs
