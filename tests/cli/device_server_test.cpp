// korvex-cli against the simulator served as a raw serial device server on localhost: the
// same verbs give the same results as over the simulator's pseudo-terminal.
#include <gtest/gtest.h>
#include <signal.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "simulator_child.h"

namespace {

using korvex::testing::CliFixture;
using korvex::testing::CliRun;

const std::vector<std::string> kControllers = {"1:KVM", "5:KVL"};

// The output without the lines that name the port, which differ by design.
std::string WithoutPort(const std::string& text, const std::string& port) {
    std::istringstream in(text);
    std::string line, kept;
    while (std::getline(in, line))
        if (line.find(port) == std::string::npos) kept += line + "\n";
    return kept;
}

class DeviceServerTest : public CliFixture {
  protected:
    void SetUp() override {
        CliFixture::SetUp();
        m_link = (m_config / "line").string();
        ASSERT_TRUE(m_pty.Start(m_link, kControllers)) << "the simulator published no link";
        m_address = m_tcp.StartTcp(KORVEX_CLI_PATH, true, 0, kControllers);
        ASSERT_FALSE(m_address.empty()) << "the simulator serves no TCP port";
    }
    void TearDown() override {
        m_pty.Stop();
        m_tcp.Stop();
        CliFixture::TearDown();
    }
    std::string m_link;
    std::string m_address;
    korvex::testing::SimulatorChild m_pty;
    korvex::testing::SimulatorChild m_tcp;
};

TEST_F(DeviceServerTest, SendGivesWhatThePseudoTerminalGives) {
    const std::vector<std::vector<std::string>> requests = {
        {"--station", "01", "--function", "03", "--register", "4701", "--count", "1"},
        {"--station", "05", "--function", "03", "--register", "4701", "--count", "1"},
        // A register the controller does not have: its exception comes back either way.
        {"--station", "01", "--function", "03", "--register", "FFF0", "--count", "1"},
        // Nobody answers at station 3: the same time-out.
        {"--station", "03", "--function", "03", "--register", "4701", "--count", "1"},
    };
    for (const auto& fields : requests) {
        std::vector<std::string> viaPty = {"send", "--port", m_link};
        std::vector<std::string> viaTcp = {"send", "--port", m_address};
        viaPty.insert(viaPty.end(), fields.begin(), fields.end());
        viaTcp.insert(viaTcp.end(), fields.begin(), fields.end());
        const CliRun a = Run(viaPty);
        const CliRun b = Run(viaTcp);
        SCOPED_TRACE(fields[1] + " " + fields[3] + " " + fields[5]);
        EXPECT_EQ(a.Exit, b.Exit) << b.Err;
        EXPECT_FALSE(WithoutPort(a.Out, m_link).empty());
        EXPECT_EQ(WithoutPort(a.Out, m_link), WithoutPort(b.Out, m_address));
    }
}

TEST_F(DeviceServerTest, MonitorReadsTheSameControllers) {
    const auto monitor = [&](const std::string& port) {
        return Run({"monitor", "--port", port, "--station", "1", "--station", "5", "--count", "2",
                    "--json"});
    };
    const CliRun a = monitor(m_link);
    const CliRun b = monitor(m_address);
    ASSERT_EQ(a.Exit, 0) << a.Err;
    ASSERT_EQ(b.Exit, 0) << b.Err;
    for (const std::string piece :
         {"\"model\":\"KVM\"", "\"model\":\"KVL\"", "\"cycle\":2", "\"sv\":\""}) {
        EXPECT_NE(a.Out.find(piece), std::string::npos) << a.Out;
        EXPECT_NE(b.Out.find(piece), std::string::npos) << b.Out;
    }
    EXPECT_EQ(b.Out.find("\"error\":\""), std::string::npos) << b.Out;
}

TEST_F(DeviceServerTest, AServerThatIsNotThereIsACleanFailure) {
    m_tcp.Stop();
    const CliRun r = Run({"send", "--port", m_address, "--station", "01", "--function", "03",
                          "--register", "4701", "--count", "1"});
    EXPECT_NE(r.Exit, 0);
    EXPECT_NE(r.Err.find("无法连线到串口服务器"), std::string::npos) << r.Err;
}

TEST_F(DeviceServerTest, TheServerGoingAwayMidMonitorIsReportedOnceAndTheLineComesBack) {
    const int port = std::stoi(m_address.substr(m_address.rfind(':') + 1));
    const CliRun r =
        Run({"monitor", "--port", m_address, "--station", "1", "--count", "4"},
            [&](const korvex::testing::Pty&, pid_t) {
                // Let the monitor get going, take the server away, bring it back
                // on the same port.
                ::usleep(600 * 1000);
                m_tcp.Stop();
                ::usleep(600 * 1000);
                EXPECT_EQ(m_tcp.StartTcp(KORVEX_CLI_PATH, true, port, kControllers), m_address);
            });
    EXPECT_EQ(r.Exit, 0) << r.Err;
    std::size_t reports = 0;
    for (std::size_t at = r.Err.find("设备已断线"); at != std::string::npos;
         at = r.Err.find("设备已断线", at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u) << r.Err;
    EXPECT_NE(r.Out.find("cycle 4 "), std::string::npos) << r.Out;
}

}  // namespace
