// Ctrl+C before a verb has produced any of its results is no success: the verbs that read a
// line until they are interrupted (monitor, record) or until they have their answer (params
// show) end with status 1 and say that they were interrupted, and print no result.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli_fixture.h"

namespace {

using korvex::testing::CliFixture;
using korvex::testing::CliRun;
using korvex::testing::KillUnlessEnded;
using korvex::testing::Pty;

using InterruptTest = CliFixture;

TEST_F(InterruptTest, CtrlCBeforeTheFirstResultIsAFailureWithNothingPrinted) {
    const std::string record = (m_config / "run.rec").string();
    struct Case {
        std::vector<std::string> Args;
        std::string Told;
    };
    const Case cases[] = {
        {{"monitor", "--station", "1"}, "interrupted before the first poll cycle ended"},
        {{"monitor", "--station", "1", "--json"}, "interrupted before the first poll cycle ended"},
        {{"record", "--station", "1", "-o", record},
         "interrupted before the first sample cycle ended: nothing recorded"},
        {{"params", "show", "--station", "1"}, "interrupted before the parameter panel was read"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.Args;
        args.insert(args.end(), {"--port", m_pty.Path()});
        SCOPED_TRACE(args[0] + " " + args[1]);
        // What an earlier run left on the line must not pass for this run's request.
        m_pty.ReadUntil([](const std::string&) { return false; }, 100);
        const CliRun r = Run(args, [](const Pty& pty, pid_t cli) {
            // The first request is on the line and nobody answers it.
            pty.ReadUntil([](const std::string& s) { return s.find('\n') != std::string::npos; });
            ::kill(cli, SIGINT);
            KillUnlessEnded(cli, 20'000);
        });
        EXPECT_EQ(r.Exit, 1) << r.Err;
        EXPECT_NE(r.Err.find(c.Told), std::string::npos) << r.Err;
        EXPECT_EQ(r.Out.find("cycle"), std::string::npos) << r.Out;
        EXPECT_EQ(r.Out.find("station 1"), std::string::npos) << r.Out;
        EXPECT_EQ(r.Err.find("no station answers"), std::string::npos) << r.Err;
    }
}

}  // namespace
