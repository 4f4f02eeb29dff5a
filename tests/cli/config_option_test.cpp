// korvex-cli --config FILE: every verb reads that settings file instead of korvex.conf, and
// the monitor takes its line from the file's [monitor] section where the command line is silent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "simulator_child.h"

namespace {

using korvex::testing::CliFixture;
using korvex::testing::CliRun;

// The stations of the cycle lines of korvex-cli monitor's text output, in order.
std::vector<std::string> StationsReported(const std::string& out) {
    std::vector<std::string> stations;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        const auto at = line.find(" station ");
        if (line.rfind("cycle ", 0) != 0 || at == std::string::npos) continue;
        const auto from = at + 9;
        stations.push_back(line.substr(from, line.find(' ', from) - from));
    }
    return stations;
}

class ConfigOptionTest : public CliFixture {
  protected:
    void SetUp() override {
        CliFixture::SetUp();
        m_link = (m_config / "line").string();
        ASSERT_TRUE(m_sim.Start(m_link, {"1:KVM", "5:KVL:rtu:19200:8N1"}));
        // The default settings file names a station nobody answers at: a run that read it
        // instead of the one named would fail.
        Write("korvex.conf", "[monitor]\nStations = 9\n");
    }
    void TearDown() override {
        m_sim.Stop();
        CliFixture::TearDown();
    }
    std::string Write(const std::string& name, const std::string& text) {
        const auto path = m_config / name;
        std::ofstream(path) << text;
        return path.string();
    }
    std::string m_link;
    korvex::testing::SimulatorChild m_sim;
};

TEST_F(ConfigOptionTest, TheMonitorTakesPortLinkAndStationsFromTheNamedFile) {
    const std::string line1 = Write("line1.conf", "[monitor]\nPort = " + m_link +
                                                      "\nBaud = 19200\nParity = none\n"
                                                      "DataBits = 8\nStopBits = 1\n"
                                                      "Framing = rtu\nStations = 5\n");
    const CliRun r = Run({"--config", line1, "monitor", "--count", "2"});
    ASSERT_EQ(r.Exit, 0) << r.Err;
    EXPECT_EQ(StationsReported(r.Out), (std::vector<std::string>{"5", "5"})) << r.Out;
    EXPECT_NE(r.Out.find("19200 8N1 RTU"), std::string::npos) << r.Out;

    // The command line wins over the file, and --config may follow the verb.
    const CliRun flags =
        Run({"monitor", "--config=" + line1, "--station", "1", "--framing", "ascii", "--baud",
             "9600", "--parity", "even", "--data-bits", "7", "--count", "1"});
    ASSERT_EQ(flags.Exit, 0) << flags.Err;
    EXPECT_EQ(StationsReported(flags.Out), (std::vector<std::string>{"1"})) << flags.Out;

    // Two stations, separated either way; the file's record folder and line name.
    std::filesystem::create_directory(m_config / "records");
    const std::string two = Write(
        "two.conf", "[monitor]\nPort = " + m_link + "\nStations = 1 5\nLine = hall\nRecordDir = " +
                        (m_config / "records").string() + "\n[ports]\nCOM7 = " + m_link + "\n");
    const CliRun both = Run({"--config", two, "monitor", "--station", "1", "--count", "1"});
    ASSERT_EQ(both.Exit, 0) << both.Err;
    EXPECT_EQ(StationsReported(both.Out), (std::vector<std::string>{"1"})) << both.Out;
    bool recorded = false;
    for (const auto& e : std::filesystem::directory_iterator(m_config / "records"))
        recorded = recorded || e.path().filename().string().rfind("hall-", 0) == 0;
    EXPECT_TRUE(recorded);
    // Every verb reads the named file: ports shows its [ports] mapping.
    const CliRun ports = Run({"--config", two, "ports"});
    ASSERT_EQ(ports.Exit, 0) << ports.Err;
    EXPECT_NE(ports.Out.find("COM7  " + m_link), std::string::npos) << ports.Out;
    EXPECT_NE(ports.Out.find("settings: " + two), std::string::npos) << ports.Out;
}

TEST_F(ConfigOptionTest, AFileThatIsNotThereOrNotAFileOrABadSettingIsBadUsage) {
    struct Case {
        std::vector<std::string> Args;
        std::string Told;
    };
    const std::string missing = (m_config / "nope.conf").string();
    const std::string badBaud =
        Write("bad.conf", "[monitor]\nPort = " + m_link + "\nStations = 1\nBaud = 9601\n");
    const std::string badStation = Write("station.conf", "[monitor]\nStations = 1, 300\n");
    const Case cases[] = {
        {{"--config", missing, "monitor", "--count", "1"}, "'" + missing + "' does not exist"},
        {{"--config", m_config.string(), "ports"}, "is not a regular file"},
        {{"ports", "--config"}, "--config needs a settings file"},
        {{"--config", badBaud, "--config", badBaud, "ports"}, "given more than once"},
        {{"--config", badBaud, "monitor", "--count", "1"}, "[monitor] Baud: '9601' is not one of"},
        {{"--config", badStation, "monitor", "--port", m_link, "--count", "1"},
         "[monitor] Stations: '300' is not a station address"},
    };
    for (const Case& c : cases) {
        const CliRun r = Run(c.Args);
        EXPECT_EQ(r.Exit, 2) << c.Told << "\n" << r.Err;
        EXPECT_NE(r.Err.find(c.Told), std::string::npos) << r.Err;
        EXPECT_EQ(r.Out.find("cycle "), std::string::npos) << r.Out;
    }
}

}  // namespace
