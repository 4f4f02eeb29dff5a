#include "shell/main_form_rules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "link/catalogue.h"
#include "link/link_settings.h"

namespace korvex::shell {
namespace {

using link::owner::Firmware;
using link::owner::LinkSetup;
using link::owner::Monitor;
using link::owner::None;
using link::owner::Recorder;
using link::owner::Tester;

TEST(MainFormRules, EachEntryOpensOnlyOnAFreePortOrItsOwn) {
    // Rows: PortOwner 0..5; columns: PC link, controller link, monitor, recorder, tester,
    // firmware, about.
    const bool table[6][7] = {
        {true, true, true, true, true, true, true},       // none
        {false, false, false, false, true, false, true},  // tester
        {false, true, false, false, false, false, true},  // link setup
        {false, false, true, false, false, false, true},  // monitor polling
        {false, false, false, true, false, false, true},  // recorder
        {false, false, false, false, false, true, true},  // firmware update
    };
    for (int owner = None; owner <= Firmware; ++owner)
        for (std::size_t e = 0; e < kMainEntries.size(); ++e)
            EXPECT_EQ(EntryAllowed(kMainEntries[e], owner), table[owner][e])
                << "owner " << owner << " entry " << e;
}

struct RulesFixture : ::testing::Test {
    std::filesystem::path folder;
    link::ProgramState state;
    std::vector<setup::LinkSetupMode> runs;
    std::vector<link::MainPortClientKind> clientDuringRun;
    std::vector<std::string> messages;
    std::function<void()> duringRun;

    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("korvex-rules-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        state.ComPorts.Ports[3].Present = true;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path File() const { return folder / link::kSettingsFileName; }

    MainFormRules Rules() {
        MainFormRules r(state, File());
        r.RunLinkSetup = [this](setup::LinkSetupMode mode) {
            runs.push_back(mode);
            clientDuringRun.push_back(state.MainPortClient);
            if (duringRun) duringRun();
        };
        r.ShowMessage = [this](std::string_view t) { messages.emplace_back(t); };
        return r;
    }
};

TEST_F(RulesFixture, WithoutSettingsFileEveryActivationOpensTheDialogUntilSaved) {
    MainFormRules rules = Rules();
    rules.FormActivate();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], setup::LinkSetupMode::Pc);
    EXPECT_EQ(clientDuringRun[0], link::MainPortClientKind::LinkSetup);
    EXPECT_EQ(state.MainPortClient, link::MainPortClientKind::Tester);
    // The default word of the first present port, decoded.
    EXPECT_EQ(state.LinkSettings.Word, 3 * 256 + 36);
    EXPECT_EQ(state.LinkSettings.ComNumber, 3);
    EXPECT_EQ(state.LinkSettings.Baud, 9600);
    EXPECT_FALSE(state.LinkSettings.Loaded);

    rules.FormActivate();  // cancelled: it comes back
    EXPECT_EQ(runs.size(), 2u);

    duringRun = [this] { link::SaveLinkSettings(state.LinkSettings, 3 * 256 + 166, File()); };
    rules.FormActivate();
    EXPECT_EQ(runs.size(), 3u);
    duringRun = nullptr;
    rules.FormActivate();  // saved: no dialog any more, the word is read from the file
    EXPECT_EQ(runs.size(), 3u);
    EXPECT_TRUE(state.LinkSettings.Loaded);
    EXPECT_TRUE(state.LinkSettings.Rtu);
    EXPECT_EQ(state.LinkSettings.DataBits, 8);
}

TEST_F(RulesFixture, AnActivationDuringTheDialogDoesNotOpenItAgain) {
    MainFormRules rules = Rules();
    duringRun = [&rules] { rules.FormActivate(); };
    rules.FormActivate();
    EXPECT_EQ(runs.size(), 1u);
    EXPECT_FALSE(rules.Activating());
}

TEST_F(RulesFixture, AnUnreadableSettingsFileCountsAsMissing) {
    std::ofstream(File()) << "COM1";
    MainFormRules rules = Rules();
    rules.FormActivate();
    EXPECT_EQ(runs.size(), 1u);
    EXPECT_EQ(state.LinkSettings.Word, 3 * 256 + 36);
}

TEST_F(RulesFixture, RefusedEntriesShowThePortInUseMessage) {
    MainFormRules rules = Rules();
    std::ofstream(File()) << 930;
    state.PortOwner = LinkSetup;
    EXPECT_FALSE(rules.Admit(MainEntry::PcLink));
    EXPECT_TRUE(rules.Admit(MainEntry::ControllerLink));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], link::msg::PortInUse);

    state.PortOwner = None;
    rules.OpenLinkSetup(setup::LinkSetupMode::Controller);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], setup::LinkSetupMode::Controller);
    EXPECT_EQ(rules.LinkSetupMode, setup::LinkSetupMode::Controller);
    EXPECT_EQ(state.MainPortClient, link::MainPortClientKind::Tester);
}

TEST_F(RulesFixture, ClosingTheDialogDecodesTheWordItLeft) {
    std::ofstream(File()) << 548;
    MainFormRules rules = Rules();
    rules.FormActivate();
    EXPECT_EQ(state.LinkSettings.ComNumber, 2);
    // Discovery overwrites the framing flag while it probes; the decode after the dialog
    // restores it from the word.
    duringRun = [this] {
        state.LinkSettings.Rtu = true;
        state.LinkSettings.ComNumber = 7;
    };
    rules.OpenLinkSetup(setup::LinkSetupMode::Pc);
    EXPECT_FALSE(state.LinkSettings.Rtu);
    EXPECT_EQ(state.LinkSettings.ComNumber, 2);
}

}  // namespace
}  // namespace korvex::shell
