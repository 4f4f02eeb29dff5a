// korvex-cli against device servers that misbehave, played by the test on loopback: one that
// takes every connection and drops it, one that floods the Telnet negotiation, one that never
// answers it. Each verb comes to an end with status 1 and a message that says why, and Ctrl+C
// ends a wait for the server at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "cli_fixture.h"
#include "loopback_peer.h"

namespace {

using korvex::testing::CliFixture;
using korvex::testing::CliRun;
using korvex::testing::KillUnlessEnded;
using korvex::testing::LoopbackPeer;
using korvex::testing::Pty;

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

using HostileServerTest = CliFixture;

TEST_F(HostileServerTest, AServerThatDropsEveryConnectionEndsTheMonitorAsASilentLine) {
    LoopbackPeer server([](int, const std::atomic<bool>&) {});
    const std::string address = server.Address("tcp");
    const CliRun r = Run({"monitor", "--port", address, "--station", "1", "--count", "2"},
                         [](const Pty&, pid_t cli) { KillUnlessEnded(cli, 60'000); });
    EXPECT_EQ(r.Exit, 1) << r.Err;
    EXPECT_NE(r.Err.find("no station answers on " + address), std::string::npos) << r.Err;
    // No device lost and back twice a second: the requests timed out, as on a silent line.
    EXPECT_EQ(Count(r.Err, "设备已断线"), 0u) << r.Err;
    EXPECT_EQ(Count(r.Err, "已重新连接"), 0u) << r.Err;
    EXPECT_EQ(r.Out.find("cycle 1 "), std::string::npos) << r.Out;
}

TEST_F(HostileServerTest, AFloodingRfc2217ServerIsAClearFailure) {
    // An option offered and withdrawn without end, never reading the answers.
    LoopbackPeer server([](int fd, const std::atomic<bool>& stopping) {
        LoopbackPeer::Flood(fd, stopping, {255, 251, 1, 255, 252, 1});
    });
    const std::string address = server.Address("rfc2217");
    const std::vector<std::vector<std::string>> verbs = {
        {"send", "--station", "01", "--function", "03", "--register", "4701", "--count", "1"},
        {"monitor", "--station", "1"}};
    for (const auto& verb : verbs) {
        SCOPED_TRACE(verb[0]);
        std::vector<std::string> args = verb;
        args.insert(args.end(), {"--port", address});
        const CliRun r = Run(args, [](const Pty&, pid_t cli) { KillUnlessEnded(cli, 60'000); });
        EXPECT_EQ(r.Exit, 1) << r.Err;
        EXPECT_NE(
            r.Err.find(address +
                       " 无法连线到串口服务器: 串口服务器送来大量资料却不完成 RFC 2217 的协商"),
            std::string::npos)
            << r.Err;
    }
}

TEST_F(HostileServerTest, CtrlCEndsTheWaitForAServerThatNeverNegotiates) {
    std::atomic<bool> connected{false};
    LoopbackPeer server([&connected](int, const std::atomic<bool>& stopping) {
        connected = true;
        while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });
    const std::string address = server.Address("rfc2217");
    const CliRun r =
        Run({"monitor", "--port", address, "--station", "1"}, [&](const Pty&, pid_t cli) {
            while (!connected) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ::kill(cli, SIGINT);
            KillUnlessEnded(cli, 60'000);
        });
    EXPECT_EQ(r.Exit, 1) << r.Err;
    // Not the negotiation's time running out: the interruption.
    EXPECT_NE(r.Err.find(address + " 无法连线到串口服务器: 已中断"), std::string::npos) << r.Err;
}

}  // namespace
