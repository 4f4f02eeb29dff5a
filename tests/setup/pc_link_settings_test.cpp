/*
 * Checks how the PC's link settings are packed into one integer word, and how the settings dialog
 * loads, edits and saves that word. The first test converts between word and radio positions
 * without a dialog. The others share a fixture that gives each test its own folder, program state
 * and simulated port, and they follow the dialog's order: set the word, call FormShow to load it,
 * click choices, then press OK or Cancel. Results are read back from the file's exact text, the
 * word in memory and the owner of the port.
 */
#include "setup/pc_link_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "link/catalogue.h"
#include "sim/sim_port.h"

namespace korvex::setup {
namespace {

// The word is COM * 256 + framing * 128 + baud * 16 + parity * 4 + data bits * 2 + stop bits, and
// the positions list baud, parity, data bits, stop bits, framing. For example 930 = 3 * 256 + 128
// + 2 * 16 + 2 gives {2, 0, 1, 0, 1}.
TEST(PcLinkSettingsWord, PositionsAreTheFieldsOfTheWord) {
    struct Case {
        int word;
        RadioPositions positions;
    };
    const Case cases[] = {
        {548, {2, 1, 0, 0, 0}},            // COM2 9600 7E1 ASCII
        {930, {2, 0, 1, 0, 1}},            // COM3 9600 8N1 RTU
        {12 * 256 + 75, {4, 2, 1, 1, 0}},  // COM12 38400 8O2 ASCII
        {256, {0, 0, 0, 0, 0}},            // COM1 2400 7N1 ASCII
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PositionsFromWord(c.word), c.positions) << c.word;
        // The COM number is not among the positions, so the way back takes it from the word's high
        // part.
        EXPECT_EQ(WordFromPositions(c.word >> 8, c.positions), c.word) << c.word;
    }
    // Baud indexes 5 to 7 and parity code 3 are never written: no item is chosen.
    EXPECT_EQ(PositionsFromWord(256 + 0x50).Baudrate, -1);
    EXPECT_EQ(PositionsFromWord(256 + 12).Parity, -1);
}

// Members are built in declaration order: the port needs the clock, and the router needs the state
// and the port, so these must stay in this sequence.
struct DialogFixture : ::testing::Test {
    std::filesystem::path folder;
    link::ManualClock clock;
    link::ProgramState state;
    sim::SimPort port{clock};
    link::MainPortRouter router{state, port};

    // The process id and test name keep parallel runs apart; a folder left by an earlier run with
    // the same id is emptied first.
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("korvex-setup-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path File() const { return folder / link::kSettingsFileName; }
    // Reads in binary so that a trailing line end shows up in comparisons; a file that cannot be
    // opened gives an empty string.
    std::string FileText() const {
        std::ifstream in(File(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Marks ports as present without touching hardware. Device numbers start at zero, so COM3
    // becomes /dev/ttyS2.
    void Present(std::initializer_list<int> coms) {
        for (int n : coms) {
            state.ComPorts.Ports[static_cast<std::size_t>(n)].Present = true;
            state.ComPorts.Ports[static_cast<std::size_t>(n)].DevicePath =
                "/dev/ttyS" + std::to_string(n - 1);
        }
    }
};

// Only the COM part of the word is replaced: 5 * 256 + 36 is saved as 1 * 256 + 36 = 292.
TEST_F(DialogFixture, AWordNamingAnAbsentPortOpensOnTheFirstPresentOneAndSavesIt) {
    Present({1, 3});
    state.LinkSettings.Word = 5 * 256 + 36;
    PcLinkSettings dialog(state, router, File());
    dialog.FormShow();
    EXPECT_EQ(dialog.ComChecked(), 1);
    EXPECT_TRUE(dialog.Message.empty());
    for (int n = 1; n <= link::kMaxComNumber; ++n)
        EXPECT_EQ(dialog.ComEnabled[static_cast<std::size_t>(n)], n == 1 || n == 3) << n;
    EXPECT_EQ(dialog.ComLabel(3), "COM3 (/dev/ttyS2)");

    dialog.COM1Click(5);  // an absent port cannot be chosen
    EXPECT_EQ(dialog.ComChecked(), 1);
    const link::SaveOutcome out = dialog.OKBtClick();
    EXPECT_TRUE(out.Written);
    EXPECT_EQ(FileText(), std::to_string(1 * 256 + 36));
    EXPECT_EQ(state.LinkSettings.Word, 292);
}

TEST_F(DialogFixture, ChoicesMakeTheWord) {
    Present({1, 3});
    state.LinkSettings.Word = 1 * 256 + 36;
    PcLinkSettings dialog(state, router, File());
    dialog.FormShow();
    dialog.COM1Click(3);
    dialog.BaudrateClick(4);
    dialog.ParityClick(2);
    dialog.StopBitClick(1);
    dialog.DataLenClick(1);
    dialog.OKBtClick();
    // 768 + 64 + 8 + 2 + 1 = 843: every field differs from the starting word, so a click that
    // failed to register would show.
    EXPECT_EQ(FileText(), std::to_string(3 * 256 + 4 * 16 + 2 * 4 + 2 + 1));
}

// With no port to choose, the COM part becomes 0 and the remaining settings, 36, are kept.
TEST_F(DialogFixture, WithoutAnyPortTheDialogSaysSoAndSavesPortZero) {
    state.LinkSettings.Word = 13 * 256 + 36;
    PcLinkSettings dialog(state, router, File());
    dialog.FormShow();
    EXPECT_EQ(dialog.ComChecked(), 0);
    EXPECT_EQ(dialog.Message, link::msg::ComPortDoesNotExist);
    dialog.OKBtClick();
    EXPECT_EQ(FileText(), "36");
}

TEST_F(DialogFixture, RtuForcesEightDataBits) {
    Present({1});
    state.LinkSettings.Word = 256 + 36;  // 7 data bits
    PcLinkSettings dialog(state, router, File());
    dialog.FormShow();
    EXPECT_TRUE(dialog.DataLenEnabled);
    dialog.FormatClick(kFormatRtu);
    EXPECT_EQ(dialog.Positions.DataLen, kDataLen8Bits);
    EXPECT_FALSE(dialog.DataLenEnabled);
    dialog.DataLenClick(0);  // the group is disabled
    EXPECT_EQ(dialog.Positions.DataLen, kDataLen8Bits);
    dialog.FormatClick(kFormatAscii);
    EXPECT_TRUE(dialog.DataLenEnabled);
    dialog.FormatClick(kFormatRtu);
    dialog.OKBtClick();
    // The saved word is 422: the 2 is the data bit that RTU forced on, though the loaded word had
    // it clear.
    EXPECT_EQ(FileText(), std::to_string(256 + 36 + 2 + 128));

    // A word with RTU opens with the data bits as RTU leaves them.
    state.LinkSettings.Word = 256 + 36 + 128;
    dialog.FormShow();
    EXPECT_EQ(dialog.Positions.DataLen, kDataLen8Bits);
    EXPECT_FALSE(dialog.DataLenEnabled);
}

// OK skips the write only when the word is unchanged and was loaded from the file; clearing Loaded
// alone is enough to make it write.
TEST_F(DialogFixture, SavingUnchangedLoadedSettingsLeavesTheFileAlone) {
    Present({2});
    // The program never writes a line end: a file that still has one was not rewritten.
    std::ofstream(File()) << "548\n";
    ASSERT_TRUE(link::LoadLinkSettings(state.LinkSettings, File()));
    PcLinkSettings dialog(state, router, File());
    dialog.FormShow();
    EXPECT_FALSE(dialog.OKBtClick().Written);
    EXPECT_EQ(FileText(), "548\n");

    // Not loaded at the last activation: the same word is written.
    state.LinkSettings.Loaded = false;
    EXPECT_TRUE(dialog.OKBtClick().Written);
    EXPECT_EQ(FileText(), "548");
}

TEST_F(DialogFixture, ASaveThatFailsKeepsTheWordInMemoryAndSaysWhy) {
    Present({2});
    std::filesystem::create_directories(File());  // a folder where the file should be
    PcLinkSettings dialog(state, router, File());
    state.LinkSettings.Word = 548;
    dialog.FormShow();
    dialog.BaudrateClick(3);
    const link::SaveOutcome out = dialog.OKBtClick();
    EXPECT_TRUE(out.Failed);
    EXPECT_EQ(out.Message, link::msg::SettingsCannotBeSaved);
    // One baud step is worth 16, so index 2 to 3 turns 548 into 564, kept although the save
    // failed.
    EXPECT_EQ(state.LinkSettings.Word, 548 + 16);
}

// The port is opened under the dialog's own owner name, so Cancel has both a port to close and an
// ownership to release, and it writes no file.
TEST_F(DialogFixture, CancelClosesAPortLeftOpenAndFreesIt) {
    Present({1});
    state.LinkSettings.Word = 256 + 36;
    PcLinkSettings dialog(state, router, File());
    dialog.FormShow();
    link::PortError error;
    ASSERT_TRUE(router.OpenFor(link::owner::LinkSetup, &error));
    dialog.CancelBtClick();
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(state.PortOwner, link::owner::None);
    EXPECT_FALSE(std::filesystem::exists(File()));
}

}  // namespace
}  // namespace korvex::setup
