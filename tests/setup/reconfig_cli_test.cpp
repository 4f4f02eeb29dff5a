// korvex-cli reconfig against the simulator that korvex-cli itself serves on a pseudo-terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "simulator_child.h"

namespace {

using korvex::testing::CliFixture;
using korvex::testing::CliRun;

// Drives korvex-cli reconfig from the outside against two simulated controllers on one link, a KVN
// at station 1 and a KVM at station 2. SetUp needs the base fixture first, because the link path
// lies under m_config, and TearDown stops the simulator before that fixture goes. GoogleTest
// builds a new fixture for each test, so a KVN moved by one test is back at station 1 for the
// next.
class ReconfigCliTest : public CliFixture {
  protected:
    void SetUp() override {
        CliFixture::SetUp();
        m_link = (m_config / "line").string();
        ASSERT_TRUE(m_sim.Start(m_link, {"1:KVN", "2:KVM"})) << "the simulator published no link";
    }
    void TearDown() override {
        m_sim.Stop();
        CliFixture::TearDown();
    }
    std::string m_link;
    korvex::testing::SimulatorChild m_sim;
};

TEST_F(ReconfigCliTest, MovesAKvnAndItIsMonitoredThere) {
    const CliRun r =
        Run({"reconfig", "--port", m_link, "--station", "1", "--to-station", "5", "--to-baud",
             "19200", "--to-data-bits", "8", "--to-parity", "none", "--to-framing", "rtu"});
    ASSERT_EQ(r.Exit, 0) << r.Out << r.Err;
    EXPECT_NE(r.Out.find("check: station 5  19200 8N1 RTU answers"), std::string::npos) << r.Out;

    // A second run with the new settings spelled out shows that the controller itself answers
    // there, beyond what reconfig reported.
    const CliRun there =
        Run({"monitor", "--port", m_link, "--framing", "rtu", "--baud", "19200", "--data-bits", "8",
             "--parity", "none", "--station", "5", "--count", "1"});
    EXPECT_EQ(there.Exit, 0) << there.Err;
    EXPECT_NE(there.Out.find("KVN"), std::string::npos) << there.Out;
}

TEST_F(ReconfigCliTest, RefusesWhatIsNoKvnAndBadOptions) {
    const CliRun kvm = Run({"reconfig", "--port", m_link, "--station", "2", "--to-station", "3"});
    EXPECT_EQ(kvm.Exit, 1);
    EXPECT_NE(kvm.Err.find("KVM"), std::string::npos) << kvm.Err;
    // Still at station 2 with its old settings.
    EXPECT_EQ(Run({"monitor", "--port", m_link, "--station", "2", "--count", "1"}).Exit, 0);

    // Bad options exit with 2, while a controller that is no KVN exits with 1. The first list
    // lacks --station, and 248 is one above the highest station.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--to-station", "3"},
          std::vector<std::string>{"--station", "1", "--to-station", "248"},
          std::vector<std::string>{"--station", "1", "--to-baud", "1200"},
          std::vector<std::string>{"--station", "1", "--to-framing", "binary"}}) {
        std::vector<std::string> args = {"reconfig", "--port", m_link};
        args.insert(args.end(), bad.begin(), bad.end());
        const CliRun r = Run(args);
        EXPECT_EQ(r.Exit, 2) << bad.back() << r.Err;
    }
}

}  // namespace
