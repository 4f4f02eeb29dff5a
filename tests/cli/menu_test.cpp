// korvex-cli menu read, write and show against the simulator that korvex-cli serves on a
// pseudo-terminal; the files it writes are read here by their layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "simulator_child.h"

namespace {

using korvex::testing::CliFixture;
using korvex::testing::CliRun;

// Station 1 is a KV7 whose P234 is in the setting level and hidden and whose P332 is in the
// adjustment level; station 2 a factory KV7; station 3 a KVN.
constexpr const char* kScenario = R"([station 1]
menu 234 = level 2, hide 0
menu 332 = level 1, hide 1
)";

// A file that cannot be opened reads as an empty vector, not as an error, so a missing file shows
// up in the caller's size or content check.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// bytes are there for the next command to read.
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

class MenuCliTest : public CliFixture {
  protected:
    void SetUp() override {
        CliFixture::SetUp();
        m_link = (m_config / "line").string();
        const std::string scenario = (m_config / "scenario").string();
        // The stream must be closed before the simulator starts and reads the scenario; as a
        // temporary it closes at the semicolon.
        std::ofstream(scenario) << kScenario;
        // A fatal failure here makes googletest skip the test body, but TearDown still runs.
        ASSERT_TRUE(m_sim.Start(m_link, {"--scenario", scenario, "1:KV7:ascii:38400",
                                         "2:KV7:ascii:38400", "3:KVN:ascii:38400"}));
    }
    void TearDown() override {
        // The simulator goes first, because its link and scenario lie in the fixture's m_config
        // directory.
        m_sim.Stop();
        CliFixture::TearDown();
    }
    // The verb's own arguments stay directly behind "menu" and the line options follow at the end.
    // The baud rate has to match the 38400 the stations are started with. Pass false for a verb
    // that works on a file alone, such as show.
    CliRun Menu(std::vector<std::string> args, bool line = true) {
        args.insert(args.begin(), "menu");
        if (line)
            for (const char* a : {"--port", m_link.c_str(), "--baud", "38400"}) args.push_back(a);
        return Run(args);
    }
    std::string File(const std::string& name) const { return (m_config / name).string(); }

    std::string m_link;
    korvex::testing::SimulatorChild m_sim;
};

TEST_F(MenuCliTest, ReadWriteAndShowCarryTheTableFromOneKv7ToAnother) {
    const std::string one = File("one.m$s");
    const CliRun read = Menu({"read", "--station", "1", "-o", one});
    ASSERT_EQ(read.Exit, 0) << read.Err;
    const std::vector<std::uint8_t> bytes = ReadBytes(one);
    // 93 items of two bytes make 186, and the four closing bytes checked next make 190.
    ASSERT_EQ(bytes.size(), 190u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 186, bytes.end()),
              (std::vector<std::uint8_t>{0x55, 0xAA, 0x12, 0x34}));
    // P101 at index 0, P234 at 59, P332 at 92: level, then hide.
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 1);
    // Each item takes two bytes, so P234 at index 59 has its level at byte 118 and its hide flag
    // at 119.
    EXPECT_EQ(bytes[2 * 59], 2);
    EXPECT_EQ(bytes[2 * 59 + 1], 0);
    // Index 92 is the last item: bytes 184 and 185, right before the closing four.
    EXPECT_EQ(bytes[2 * 92], 1);

    const CliRun show = Menu({"show", one}, false);
    EXPECT_EQ(show.Exit, 0) << show.Err;
    // The hide byte reads the other way round from its name: 0 is listed as hidden, 1 as shown.
    EXPECT_NE(show.Out.find("P234\tEVT2\t设定阶层\t隐藏\n"), std::string::npos) << show.Out;
    EXPECT_NE(show.Out.find("P332\tPRTY\t调整阶层\t显示\n"), std::string::npos) << show.Out;

    const CliRun write = Menu({"write", one, "--station", "2"});
    EXPECT_EQ(write.Exit, 0) << write.Err << write.Out;
    EXPECT_NE(write.Out.find("all 93 menu items read back equal"), std::string::npos);
    // A second read into a new file checks station 2 independently of what write says about its
    // own read-back.
    const std::string two = File("two.m$s");
    ASSERT_EQ(Menu({"read", "--station", "2", "-o", two}).Exit, 0);
    EXPECT_EQ(ReadBytes(two), bytes);
}

TEST_F(MenuCliTest, RefusedFilesAndStationsEndInFailure) {
    const std::string one = File("one.m$s");
    ASSERT_EQ(Menu({"read", "--station", "1", "-o", one}).Exit, 0);
    std::vector<std::uint8_t> hideTwo = ReadBytes(one);
    // Byte 11 is the hide flag of index 5, which is P106 counting from P101 at 0. The tables here
    // otherwise use 0 and 1, and the refusal has to name the item.
    hideTwo[2 * 5 + 1] = 2;
    WriteBytes(File("hide2.m$s"), hideTwo);
    std::vector<std::uint8_t> longer = ReadBytes(one);
    // One byte too many, 191, with the table itself left intact, so only the length can be at
    // fault.
    longer.push_back(0);
    WriteBytes(File("long.m$s"), longer);
    // Exit 1 stands for a refused file or station, 2 for a command line that lacks a required
    // option.
    const struct {
        std::vector<std::string> Args;
        bool Line;
        int Exit;
        const char* Says;
    } cases[] = {
        {{"write", File("hide2.m$s"), "--station", "2"}, true, 1, "P106"},
        {{"show", File("long.m$s")}, false, 1, "资料内容或档案长度错误"},
        {{"write", one, "--station", "3"}, true, 1, "only a KV7"},
        {{"read", "--station", "3", "-o", File("kvn.m$s")}, true, 1, "only a KV7"},
        {{"read", "--station", "1"}, true, 2, "-o FILE"},
    };
    for (const auto& c : cases) {
        const CliRun r = Menu(c.Args, c.Line);
        EXPECT_EQ(r.Exit, c.Exit) << c.Args[0] << " " << c.Args[1] << r.Err;
        EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
    }
    // A refused read must not leave an output file behind, not even an empty one.
    EXPECT_FALSE(std::ifstream(File("kvn.m$s")).good());
}

// Through a device server that sends every reply twice, the KV7's menu table (attribute
// replies of one shape) reads as on a clean line, byte for byte, or the read fails with exit 1
// and the old file stays.
TEST_F(MenuCliTest, ThroughCopiedRepliesTheTableIsTheCleanOneOrTheOldFileStays) {
    const std::string clean = File("clean.m$s");
    ASSERT_EQ(Menu({"read", "--station", "1", "-o", clean}).Exit, 0);
    const std::string link = (m_config / "bad-line").string();
    const std::string scenario = File("bad.scenario");
    // The same station settings as the fixture's simulator, so both tables can be compared; only
    // the line behaves differently.
    std::ofstream(scenario) << std::string(kScenario)
                            << "[line]\nduplicate = 100%\nduplicate-by = 40\n";
    korvex::testing::SimulatorChild bad;
    ASSERT_TRUE(bad.Start(link, {"--scenario", scenario, "1:KV7:ascii:38400"}));
    const std::string out = File("bad.m$s");
    const std::vector<std::uint8_t> old = {'o', 'l', 'd'};
    // Known content beforehand shows whether a failed read touched the file.
    WriteBytes(out, old);
    // Run is called directly because Menu would add the fixture's own link as the port.
    const CliRun r =
        Run({"menu", "read", "--station", "1", "-o", out, "--port", link, "--baud", "38400"});
    if (r.Exit == 0) {
        EXPECT_EQ(ReadBytes(out), ReadBytes(clean));
    } else {
        EXPECT_EQ(r.Exit, 1) << r.Err;
        EXPECT_EQ(ReadBytes(out), old);
    }
}

}  // namespace
