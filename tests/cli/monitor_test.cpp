// korvex-cli monitor against the simulator that korvex-cli itself serves on a pseudo-terminal.
#include <gtest/gtest.h>

#include <thread>

#include "cli_fixture.h"

namespace {

using korvex::testing::CliFixture;
using korvex::testing::CliRun;

class MonitorTest : public CliFixture {
  protected:
    void SetUp() override {
        CliFixture::SetUp();
        m_link = (m_config / "line").string();
        m_sim = ::fork();
        if (m_sim == 0) {
            const int devnull = ::open("/dev/null", O_WRONLY);
            ::dup2(devnull, 1);
            ::dup2(devnull, 2);
            ::execl(KORVEX_CLI_PATH, KORVEX_CLI_PATH, "sim", "--link", m_link.c_str(), "1:KVM",
                    "5:KVL", "9:KV7:rtu:19200:8N1", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        for (int i = 0; i < 200 && !std::filesystem::exists(m_link); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        ASSERT_TRUE(std::filesystem::exists(m_link)) << "the simulator published no link";
    }
    void TearDown() override {
        if (m_sim > 0) {
            ::kill(m_sim, SIGTERM);
            int status = 0;
            ::waitpid(m_sim, &status, 0);
        }
        CliFixture::TearDown();
    }
    std::string m_link;
    pid_t m_sim = -1;
};

TEST_F(MonitorTest, PrintsEverySlotEveryCycleAndWritesWhatItIsTold) {
    const CliRun r = Run({"monitor", "--port", m_link, "--station", "1", "--station", "5",
                          "--count", "2", "--json", "--write", "4701=0384"});
    ASSERT_EQ(r.Exit, 0) << r.Err;
    // Two cycles of two slots, one JSON object each, and one for the write.
    std::size_t slotLines = 0;
    for (std::size_t at = r.Out.find("\"cycle\":"); at != std::string::npos;
         at = r.Out.find("\"cycle\":", at + 1))
        ++slotLines;
    EXPECT_EQ(slotLines, 4u) << r.Out;
    EXPECT_NE(r.Out.find("{\"echoed\":true,\"write\":\"4701=0384\"}"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("\"model\":\"KVM\""), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("\"model\":\"KVL\""), std::string::npos) << r.Out;
    // The SV write (90.0) is echoed and re-read before the second cycle ends.
    EXPECT_NE(r.Out.find("\"sv\":\"90.0\""), std::string::npos) << r.Out;
    EXPECT_EQ(r.Out.find("\"error\":\""), std::string::npos) << r.Out;
}

TEST_F(MonitorTest, RtuStationAndAStationThatNeverAnswers) {
    const CliRun rtu =
        Run({"monitor", "--port", m_link, "--framing", "rtu", "--baud", "19200", "--data-bits", "8",
             "--parity", "none", "--station", "9", "--count", "1"});
    EXPECT_EQ(rtu.Exit, 0) << rtu.Err;
    EXPECT_NE(rtu.Out.find("KV7"), std::string::npos) << rtu.Out;

    const CliRun silent = Run({"monitor", "--port", m_link, "--station", "3", "--count", "1"});
    EXPECT_EQ(silent.Exit, 1);
    EXPECT_NE(silent.Err.find("station 3"), std::string::npos) << silent.Err;

    EXPECT_EQ(Run({"monitor", "--port", m_link}).Exit, 2);
    EXPECT_EQ(Run({"monitor", "--port", m_link, "--station", "248"}).Exit, 2);
}

}  // namespace
