// A CLI test against korvex-cli's own simulator: the stations given, served on a
// pseudo-terminal published at m_link, and files in the test's configuration folder.
#pragma once

#include <string>
#include <vector>

#include "cli_fixture.h"
#include "simulator_child.h"

namespace korvex::testing {

class SimulatedLineFixture : public CliFixture {
  protected:
    // Starts the simulator with korvex-sim's station arguments ("1:KVM:ascii:38400" ...).
    void StartLine(const std::vector<std::string>& stations) {
        m_link = (m_config / "line").string();
        ASSERT_TRUE(m_sim.Start(m_link, stations)) << "the simulator published no link";
    }
    void TearDown() override {
        m_sim.Stop();
        CliFixture::TearDown();
    }
    std::string File(const std::string& name) const { return (m_config / name).string(); }

    std::string m_link;
    SimulatorChild m_sim;
};

}  // namespace korvex::testing
