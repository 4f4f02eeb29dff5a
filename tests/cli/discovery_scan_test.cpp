// korvex-cli scan against the simulator that korvex-cli itself serves on a pseudo-terminal. A
// pseudo-terminal carries no parity or data bits, so the simulated controllers answer under
// every parity and data-bits choice of their baud and stop bits.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "simulator_child.h"

namespace {

using korvex::testing::CliFixture;
using korvex::testing::CliRun;

// Runs the scan verb against a simulator child that plays stations 1 and 5 on its default settings
// and station 9 as RTU at 9600 8N1. Set-up starts the child on a link inside m_config, and Scan
// puts the verb and that link in front of the options a test passes. The tests compare standard
// output in full and look for progress and diagnostics on standard error. The exit status
// separates controllers found (0), none found (1) and a refused command line (2).
class ScanTest : public CliFixture {
  protected:
    void SetUp() override {
        CliFixture::SetUp();
        m_link = (m_config / "line").string();
        ASSERT_TRUE(m_sim.Start(m_link, {"1:KVM", "5:KVN", "9:KV7:rtu:9600:8N1"}))
            << "the simulator published no link";
    }
    void TearDown() override {
        m_sim.Stop();
        CliFixture::TearDown();
    }
    CliRun Scan(std::vector<std::string> more) {
        std::vector<std::string> a = {"scan", "--port", m_link};
        a.insert(a.end(), more.begin(), more.end());
        return Run(a);
    }
    std::string m_link;
    korvex::testing::SimulatorChild m_sim;
};

TEST_F(ScanTest, EachStationOncePerCombinationItAnswers) {
    // Data bits are the outer loop of the expected list: 7E1 yields stations 1 and 5, 8E1 yields
    // 1, 5 and 9, so 2 + 3 gives the 5 results in the closing message. Station 9 is missing at 7
    // bits because RTU needs 8.
    const CliRun r = Scan({"--stations", "1-10", "--baud", "9600", "--parity", "even",
                           "--data-bits", "7,8", "--stop-bits", "1"});
    ASSERT_EQ(r.Exit, 0) << r.Err;
    EXPECT_EQ(r.Out,
              "station 1  9600 7E1 ASCII  KVM\n"
              "station 5  9600 7E1 ASCII  KVN\n"
              "station 1  9600 8E1 ASCII  KVM\n"
              "station 5  9600 8E1 ASCII  KVN\n"
              "station 9  9600 8E1 RTU  KV7\n");
    EXPECT_NE(r.Err.find("预估完成剩余时间:"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("搜寻完毕,发现 5 笔资料"), std::string::npos) << r.Err;
}

TEST_F(ScanTest, QuickScanAsCsvAndJson) {
    const CliRun csv = Scan({"--stations", "1-6", "--quick", "--csv"});
    ASSERT_EQ(csv.Exit, 0) << csv.Err;
    EXPECT_EQ(csv.Out,
              "address,baud,parity,data bits,stop bits,framing,model\n"
              "1,9600,even,7,1,ASCII,KVM\n"
              "5,9600,even,7,1,ASCII,KVN\n");
    const CliRun json = Scan({"--stations", "5", "--quick", "--json"});
    ASSERT_EQ(json.Exit, 0) << json.Err;
    EXPECT_EQ(json.Out,
              "{\"station\":5,\"baud\":9600,\"format\":\"7E1\",\"framing\":\"ASCII\","
              "\"model\":\"KVN\"}\n");
}

// --fast over a pseudo-terminal: the window's allowance from korvex.conf, generous enough for
// a loaded machine, finds what the normal search finds; an allowance that cannot be read is
// named and the default used (here where nobody answers).
TEST_F(ScanTest, FastScanFindsTheSameControllers) {
    // The unnamed stream is destroyed at the end of this statement, so the settings are on disk
    // before the next run starts.
    std::ofstream(m_config / "korvex.conf") << "[discovery]\nFastReplyMs = 400\n";
    const std::vector<std::string> choice = {"--stations",  "1-10", "--baud",      "9600",
                                             "--parity",    "even", "--data-bits", "8",
                                             "--stop-bits", "1"};
    const CliRun normal = Scan(choice);
    ASSERT_EQ(normal.Exit, 0) << normal.Err;
    std::vector<std::string> fastChoice = choice;
    fastChoice.push_back("--fast");
    const CliRun fast = Scan(fastChoice);
    ASSERT_EQ(fast.Exit, 0) << fast.Err;
    EXPECT_EQ(fast.Out, normal.Out);
    // Equality with the normal scan alone would also hold if both lists were empty, so the
    // expected stations are spelled out too.
    EXPECT_EQ(fast.Out,
              "station 1  9600 8E1 ASCII  KVM\n"
              "station 5  9600 8E1 ASCII  KVN\n"
              "station 9  9600 8E1 RTU  KV7\n");
    // Opening the file again truncates it, so "soon" replaces the 400 instead of following it.
    std::ofstream(m_config / "korvex.conf") << "[discovery]\nFastReplyMs = soon\n";
    const CliRun unread = Scan({"--stations", "20", "--quick", "--fast"});
    // Station 20 is not simulated, so status 1 here means nothing was found; an unreadable
    // allowance is not a usage error, which would be 2.
    EXPECT_EQ(unread.Exit, 1) << unread.Err;
    EXPECT_NE(
        unread.Err.find("[discovery] FastReplyMs = \"soon\" 不是 0 至 10000 的毫秒数, 使用 20"),
        std::string::npos)
        << unread.Err;
}

TEST_F(ScanTest, NothingFoundIsExitOne) {
    const CliRun r = Scan({"--stations", "20-22", "--quick"});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Out, "");
    EXPECT_NE(r.Err.find("搜寻完毕,发现 0 笔资料"), std::string::npos) << r.Err;
}

TEST_F(ScanTest, BadChoicesAreUsageErrors) {
    // The station ranges fail in different ways: one starts at 0, one runs backwards, one ends at
    // 300. In "7,9" the 7 is valid by itself, so one bad member is enough to refuse the list.
    const std::vector<std::vector<std::string>> cases = {
        {"--baud", "1200"},    {"--parity", "mark"},    {"--stations", "0-5"},
        {"--stations", "9-3"}, {"--stations", "1-300"}, {"--framing", ""},
        {"--csv", "--json"},   {"--data-bits", "7,9"}};
    for (const auto& c : cases) {
        const CliRun r = Scan(c);
        EXPECT_EQ(r.Exit, 2) << c[0] << " " << c.back() << ": " << r.Err;
        EXPECT_EQ(r.Out, "") << c[0];
    }
}

}  // namespace
