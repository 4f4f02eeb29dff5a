#include "link/link_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "link/catalogue.h"
#include "link/clock.h"
#include "link/config_file.h"
#include "sim/sim_port.h"

namespace korvex::link {
namespace {

class SettingsFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/korvex-settings-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        m_file = m_dir / kSettingsFileName;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(m_dir, ec);
    }
    std::string ReadFile() const {
        std::ifstream in(m_file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void WriteFile(const std::string& text) const {
        std::ofstream(m_file, std::ios::binary) << text;
    }

    std::filesystem::path m_dir;
    std::filesystem::path m_file;
};

TEST(LinkSettingsWord, DecodesTheExampleWords) {
    struct Case {
        int word, com, baud, dataBits, stopBits, parity;
        bool rtu;
    };
    const Case cases[] = {
        {548, 2, 9600, 7, 1, 1, false},    // COM2 9600 7E1 ASCII
        {930, 3, 9600, 8, 1, 0, true},     // COM3 9600 8N1 RTU
        {3364, 13, 9600, 7, 1, 1, false},  // the default without a port
        {0x0C4B, 12, 38400, 8, 2, 2, false},
    };
    for (const auto& c : cases) {
        LinkSettings s;
        s.Word = c.word;
        DecodeLinkSettings(s);
        EXPECT_EQ(s.ComNumber, c.com) << c.word;
        EXPECT_EQ(s.Baud, c.baud) << c.word;
        EXPECT_EQ(s.DataBits, c.dataBits) << c.word;
        EXPECT_EQ(s.StopBits, c.stopBits) << c.word;
        EXPECT_EQ(s.ParityCode, c.parity) << c.word;
        EXPECT_EQ(s.Rtu, c.rtu) << c.word;
    }
    EXPECT_EQ(MakeLinkSettingsWord(3, 2, 0, 1, 0, 1), 930);
}

TEST(LinkSettingsWord, BaudIndexFiveToSevenKeepsThePreviousRate) {
    LinkSettings s;
    s.Word = 0x0140;  // COM1, 38400
    DecodeLinkSettings(s);
    ASSERT_EQ(s.Baud, 38400);
    s.Word = 0x0150;  // baud index 5
    DecodeLinkSettings(s);
    EXPECT_EQ(s.Baud, 38400);
}

TEST(LinkSettingsWord, FieldsOutsideTheDialogsChoicesAreNamed) {
    struct Case {
        int word;
        std::vector<std::string> problems;
        int repaired;  // with the default word 0x124 (COM1 9600 7E1 ASCII) as the fallback
    };
    const Case cases[] = {
        {548, {}, 548},
        {3364, {}, 3364},  // COM13: the default when no port is present
        {0x0150, {"波特率索引 5 (应为 0-4)"}, 0x0120},
        {0x0270, {"波特率索引 7 (应为 0-4)"}, 0x0220},
        {0x022C, {"同位码 3 (应为 0-2)"}, 0x0224},
        {-1,
         {"通讯端口号 -1 (应为 0-13)", "波特率索引 7 (应为 0-4)", "同位码 3 (应为 0-2)"},
         0x01A7},
        {0x0E24, {"通讯端口号 14 (应为 0-13)"}, 0x0124},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LinkSettingsWordProblems(c.word), c.problems) << c.word;
        const int repaired = ReplaceUnusableFields(c.word, 0x124);
        EXPECT_EQ(repaired, c.repaired) << c.word;
        EXPECT_TRUE(LinkSettingsWordProblems(repaired).empty()) << c.word;
    }
}

TEST(LinkSettingsWord, DefaultWordTakesTheFirstPresentPort) {
    ComPortTable none;
    EXPECT_EQ(DefaultLinkSettingsWord(none), 3364);
    ComPortTable two;
    two.Ports[3].Present = true;
    two.Ports[7].Present = true;
    EXPECT_EQ(DefaultLinkSettingsWord(two), 3 * 256 + 36);
}

TEST_F(SettingsFolder, LoadReadsOneSignedNumber) {
    LinkSettings s;
    EXPECT_FALSE(LoadLinkSettings(s, m_file));
    EXPECT_FALSE(s.Loaded);

    WriteFile("-548");
    ASSERT_TRUE(LoadLinkSettings(s, m_file));
    EXPECT_EQ(s.Word, -548);
    EXPECT_TRUE(s.Loaded);

    LinkSettings garbled;
    std::string problem;
    WriteFile("COM2");
    EXPECT_FALSE(LoadLinkSettings(garbled, m_file, &problem));
    EXPECT_FALSE(garbled.Loaded);
    EXPECT_NE(problem.find("number"), std::string::npos);
    WriteFile("99999999999");
    EXPECT_FALSE(LoadLinkSettings(garbled, m_file, &problem));
}

TEST_F(SettingsFolder, OnlyARegularFileIsRead) {
    // A FIFO of that name would hold the reader until some writer came.
    ASSERT_EQ(::mkfifo(m_file.c_str(), 0600), 0);
    LinkSettings s;
    std::string problem;
    EXPECT_FALSE(LoadLinkSettingsOrDefault(s, m_file, ComPortTable{}, &problem));
    EXPECT_EQ(s.Word, 3364);
    EXPECT_NE(problem.find(m_file.string()), std::string::npos) << problem;
    EXPECT_NE(problem.find("不是一般档案"), std::string::npos) << problem;

    std::filesystem::remove(m_file);
    std::filesystem::create_directory(m_file);
    EXPECT_FALSE(LoadLinkSettings(s, m_file, &problem));
    EXPECT_NE(problem.find("不是一般档案"), std::string::npos) << problem;
}

TEST_F(SettingsFolder, TheUserConfigurationIsReadOnlyFromARegularFile) {
    // korvex.conf is read by every verb at start-up: a FIFO there must not hold it.
    const std::filesystem::path conf = m_file.parent_path() / "korvex.conf";
    ASSERT_EQ(::mkfifo(conf.c_str(), 0600), 0);
    const ConfigFile cfg = ConfigFile::Load(conf);
    ASSERT_EQ(cfg.Warnings.size(), 1u);
    EXPECT_NE(cfg.Warnings[0].find("不是一般档案"), std::string::npos) << cfg.Warnings[0];
    EXPECT_NE(cfg.Warnings[0].find(conf.string()), std::string::npos) << cfg.Warnings[0];
    std::filesystem::remove(conf);
}

// korvex.conf is a few lines: up to 1 MB it is read, anything longer (here sparse, so the test
// writes next to nothing) is refused with a warning that names it, and its settings are not
// taken.
TEST_F(SettingsFolder, AUserConfigurationOverOneMegabyteIsNotRead) {
    const std::filesystem::path conf = m_file.parent_path() / "korvex.conf";
    const struct {
        const char* Name;
        std::uintmax_t Length;
        bool Read;
    } cases[] = {
        {"1 MB", 1024 * 1024, true},
        {"1 MB and one byte", 1024 * 1024 + 1, false},
        {"2 GB", std::uintmax_t{2} << 30, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::ofstream(conf) << "[link]\nRtuGapMs = 30\n";
        std::filesystem::resize_file(conf, c.Length);
        const ConfigFile cfg = ConfigFile::Load(conf);
        EXPECT_EQ(cfg.Value("link", "RtuGapMs").has_value(), c.Read);
        if (c.Read) continue;
        ASSERT_EQ(cfg.Warnings.size(), 1u);
        EXPECT_NE(cfg.Warnings[0].find(conf.string()), std::string::npos) << cfg.Warnings[0];
        EXPECT_NE(cfg.Warnings[0].find("1 MB"), std::string::npos) << cfg.Warnings[0];
    }
    std::filesystem::remove(conf);
}

TEST_F(SettingsFolder, SavingAnUnchangedLoadedWordDoesNotRewriteTheFile) {
    WriteFile("548");
    LinkSettings s;
    ASSERT_TRUE(LoadLinkSettings(s, m_file));
    // Mark the file so that a rewrite would show.
    WriteFile("548 ");
    auto out = SaveLinkSettings(s, 548, m_file);
    EXPECT_FALSE(out.Written);
    EXPECT_FALSE(out.Failed);
    EXPECT_EQ(ReadFile(), "548 ");

    out = SaveLinkSettings(s, 930, m_file);
    EXPECT_TRUE(out.Written);
    EXPECT_EQ(ReadFile(), "930");
    EXPECT_EQ(s.Word, 930);
}

TEST_F(SettingsFolder, SavingAfterAMissingFileWritesEvenTheSameWord) {
    LinkSettings s;
    ASSERT_FALSE(LoadLinkSettings(s, m_file));
    s.Word = 3364;
    auto out = SaveLinkSettings(s, 3364, m_file);
    EXPECT_TRUE(out.Written);
    EXPECT_EQ(ReadFile(), "3364");
    // Nothing but the number: no line end, no temporary file left behind.
    EXPECT_FALSE(std::filesystem::exists(m_file.string() + ".tmp"));
}

TEST_F(SettingsFolder, AFolderThatCannotBeWrittenKeepsTheWordInMemoryWithTheMessage) {
    if (geteuid() == 0) {
        // root writes anywhere; a path below a regular file fails for everybody.
        WriteFile("1");
        const auto blocked = m_file / "SETKV.$$$";
        LinkSettings s;
        auto out = SaveLinkSettings(s, 548, blocked);
        EXPECT_TRUE(out.Failed);
        EXPECT_EQ(out.Message, msg::SettingsCannotBeSaved);
        EXPECT_EQ(s.Word, 548);
        EXPECT_EQ(ReadFile(), "1");
        return;
    }
    WriteFile("548");
    LinkSettings s;
    ASSERT_TRUE(LoadLinkSettings(s, m_file));
    std::filesystem::permissions(
        m_dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    auto out = SaveLinkSettings(s, 930, m_file);
    EXPECT_TRUE(out.Failed);
    EXPECT_EQ(out.Message, "资料无法储存 !!! 磁盘已满或写保护保护.");
    EXPECT_EQ(s.Word, 930);
    EXPECT_EQ(ReadFile(), "548");
}

TEST(LinkSettingsApply, ConfiguresThePortAndKeepsParityForCodeThree) {
    ManualClock clock;
    sim::SimPort port(clock);
    LinkSettings s;
    s.Word = 548;
    DecodeLinkSettings(s);
    ApplyLinkSettings(s, port);
    EXPECT_EQ(port.Settings().ComNumber, 2);
    EXPECT_EQ(port.Settings().Baud, 9600);
    EXPECT_EQ(port.Settings().DataBits, 7);
    EXPECT_EQ(port.Settings().StopBits, 1);
    EXPECT_EQ(port.Settings().Parity, Parity::Even);

    s.Word = 548 | 0x0C;  // parity code 3
    DecodeLinkSettings(s);
    ApplyLinkSettings(s, port);
    EXPECT_EQ(port.Settings().Parity, Parity::Even);
    EXPECT_EQ(FormatText(s), "9600 7?1 ASCII");
}

TEST(LinkSettingsApply, ASettingThePortCannotUseIsReportedWithTheComNumberAndTheDevice) {
    ManualClock clock;
    sim::SimPort port(clock);
    ComPortTable ports;
    ports.Ports[2] = {true, "/dev/ttyS1", "", ComPortSource::Legacy};
    const PortSettings before = port.Settings();
    LinkSettings s;
    s.Word = 0x0254;  // COM2, baud index 5 at the first decode: no rate is left to keep
    DecodeLinkSettings(s);
    ASSERT_EQ(s.Baud, 0);
    const auto refused = ApplyLinkSettings(s, port, &ports);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Kind, PortErrorKind::BadSettings);
    EXPECT_EQ(refused->Device, "/dev/ttyS1");
    for (const char* part : {"COM2 (/dev/ttyS1)", "波特率 0", "波特率索引 5", "596"})
        EXPECT_NE(refused->Message.find(part), std::string::npos) << refused->Message;
    EXPECT_EQ(port.Settings(), before) << "a refused setting is not half applied";

    s.Word = 548;
    DecodeLinkSettings(s);
    EXPECT_FALSE(ApplyLinkSettings(s, port, &ports));
    EXPECT_EQ(port.Settings().Baud, 9600);
    // A device path given instead of the COM number is the one opened and named.
    s.Baud = 0;
    const auto byPath = ApplyLinkSettings(s, port, &ports, "/dev/pts/9");
    ASSERT_TRUE(byPath);
    EXPECT_EQ(byPath->Device, "/dev/pts/9");
    EXPECT_EQ(byPath->Message.rfind("/dev/pts/9", 0), 0u) << byPath->Message;
}

}  // namespace
}  // namespace korvex::link
