// korvex-cli monitor against the simulator that korvex-cli itself serves on a pseudo-terminal.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli_fixture.h"
#include "simulator_child.h"

namespace {

using korvex::testing::CliFixture;
using korvex::testing::CliRun;
using korvex::testing::KillUnlessEnded;

class MonitorTest : public CliFixture {
  protected:
    void SetUp() override {
        CliFixture::SetUp();
        m_link = (m_config / "line").string();
        ASSERT_TRUE(m_sim.Start(m_link, {"1:KVM", "5:KVL", "9:KV7:rtu:19200:8N1"}))
            << "the simulator published no link";
    }
    void TearDown() override {
        m_sim.Stop();
        CliFixture::TearDown();
    }
    std::string m_link;
    korvex::testing::SimulatorChild m_sim;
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

TEST_F(MonitorTest, EachCycleAfterTheFirstReportsItsTimeAndTheRtuGapIsChecked) {
    const CliRun r =
        Run({"monitor", "--port", m_link, "--framing", "rtu", "--baud", "19200", "--data-bits", "8",
             "--parity", "none", "--station", "9", "--count", "3", "--rtu-gap", "5"});
    ASSERT_EQ(r.Exit, 0) << r.Err;
    std::vector<std::string> lines;
    std::istringstream out(r.Out);
    for (std::string line; std::getline(out, line);)
        if (line.rfind("cycle ", 0) == 0) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u) << r.Out;
    EXPECT_EQ(lines[0].find("cycle-time"), std::string::npos) << lines[0];
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_NE(lines[i].find("  cycle-time "), std::string::npos) << lines[i];

    for (const char* bad : {"-1", "abc", "60001", ""}) {
        const CliRun b = Run({"monitor", "--port", m_link, "--station", "9", "--rtu-gap", bad});
        EXPECT_EQ(b.Exit, 2) << bad;
        EXPECT_NE(b.Err.find("--rtu-gap"), std::string::npos) << b.Err;
    }
    // A gap in korvex.conf that cannot be read is reported and the default kept.
    {
        std::ofstream conf(m_config / "korvex.conf");
        conf << "[link]\nRtuGapMs = fast\n";
    }
    const CliRun c = Run({"monitor", "--port", m_link, "--station", "1", "--count", "1"});
    EXPECT_EQ(c.Exit, 0) << c.Err;
    EXPECT_NE(c.Err.find("RtuGapMs = \"fast\""), std::string::npos) << c.Err;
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

namespace {

using korvex::testing::Pty;

// A KVM on the far side of a pseudo-terminal, answering ASCII requests as a controller at
// 9600 baud would: each reply no sooner than the request and the reply could cross the wire.
// The `duplicate`-th reply is sent twice, the `late`-th comes after its time-out. (Replies 14
// and 24 answer step 2 of the second and third cycle, 0x4717 x4, which has the shape of the
// PV and SV read of step 3 that follows.)
class LinePeer {
  public:
    LinePeer(const Pty& pty, pid_t cli, int duplicate = 0, int late = 0)
        : m_pty(pty), m_cli(cli), m_duplicate(duplicate), m_late(late) {}

    // Every reply with a wrong LRC.
    bool BadChecks = false;
    // From the first request on, characters without end and never a line feed.
    bool Babble = false;
    // Answers this many requests, then returns at the next one, unanswered (0: no limit).
    int AnswerAtMost = 0;
    // Every request heard, in order.
    std::vector<std::string> Heard;

    void Run() {
        std::string pending;
        while (!Exited()) {
            if (Babble && m_replies > 0) {
                m_pty.Write(std::string(64, 'A'));
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            pending += m_pty.ReadUntil(
                [&](const std::string& s) { return s.find('\n') != std::string::npos; }, 200);
            for (std::size_t lf; (lf = pending.find('\n')) != std::string::npos;) {
                const std::string frame = pending.substr(0, lf + 1);
                pending.erase(0, lf + 1);
                Heard.push_back(frame);
                if (AnswerAtMost > 0 && m_replies >= AnswerAtMost) return;
                Answer(frame);
            }
        }
    }

  private:
    // Without reaping it: the fixture collects the exit status.
    bool Exited() const {
        siginfo_t info{};
        return ::waitid(P_PID, static_cast<id_t>(m_cli), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == m_cli;
    }
    static std::string Hex(std::uint8_t b) {
        static const char digits[] = "0123456789ABCDEF";
        return {digits[b >> 4], digits[b & 15]};
    }
    static std::string AsciiFrame(const std::vector<std::uint8_t>& body) {
        std::string text = ":";
        std::uint8_t sum = 0;
        for (std::uint8_t b : body) {
            text += Hex(b);
            sum = static_cast<std::uint8_t>(sum + b);
        }
        return text + Hex(static_cast<std::uint8_t>(-sum)) + "\r\n";
    }
    std::uint16_t Register(std::uint16_t reg) const {
        switch (reg) {
            case 0x4724:
                return 1;  // °C
            case 0x4725:
                return 1;  // one decimal
            case 0x4729:
                return 0x01;  // nothing changing on the front panel
            case 0x4700:
                return 500;  // PV 50.0
            case 0x4701:
                return 1000;  // SV 100.0
            default:
                return 0;
        }
    }
    void Answer(const std::string& frame) {
        const std::size_t start = frame.find(':');
        if (start == std::string::npos || frame.size() - start < 17) return;
        std::vector<std::uint8_t> b;
        for (std::size_t i = start + 1; i + 1 < start + 13; i += 2)
            b.push_back(static_cast<std::uint8_t>(std::stoi(frame.substr(i, 2), nullptr, 16)));
        const std::uint8_t function = b[1];
        const std::uint16_t reg = static_cast<std::uint16_t>(b[2] << 8 | b[3]);
        const std::uint16_t count = static_cast<std::uint16_t>(b[4] << 8 | b[5]);
        if (b[0] != 1 || (function != 0x03 && function != 0x67) || count == 0 || count > 8) return;
        std::vector<std::uint8_t> body{1, function, static_cast<std::uint8_t>(2 * count)};
        for (std::uint16_t i = 0; i < count; ++i) {
            const std::uint16_t w = function == 0x67
                                        ? (i == 0   ? 2
                                           : i == 1 ? 1
                                                    : 0)
                                        : Register(static_cast<std::uint16_t>(reg + i));
            body.push_back(static_cast<std::uint8_t>(w >> 8));
            body.push_back(static_cast<std::uint8_t>(w));
        }
        std::string reply = AsciiFrame(body);
        if (BadChecks) reply[reply.size() - 3] = reply[reply.size() - 3] == '0' ? '1' : '0';
        // The request's 17 characters and the reply's at about 1 ms each, and a turnaround.
        const int n = ++m_replies;
        if (Babble) return;
        int waitMs = 17 + static_cast<int>(reply.size()) + 5;
        if (n == m_late) waitMs += 18 * 55 + 20;  // past the 18-tick time-out
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        m_pty.Write(reply);
        if (n == m_duplicate) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            m_pty.Write(reply);
        }
    }

    const Pty& m_pty;
    pid_t m_cli;
    int m_duplicate, m_late;
    int m_replies = 0;
};

class MonitorPeerTest : public CliFixture {};

TEST_F(MonitorPeerTest, ADuplicatedAndALateReplyLeaveThePrintedValuesRight) {
    // The peer stands for a real line behind the pseudo-terminal: the wire check is on.
    const CliRun r = Run(
        {"monitor", "--port", m_pty.Path(), "--wire-check", "on", "--station", "1", "--count", "5"},
        [](const Pty& pty, pid_t cli) { LinePeer(pty, cli, 14, 24).Run(); });
    // The late reply cost one time-out, reported as it happened; the duplicate cost nothing.
    EXPECT_EQ(r.Exit, 0) << r.Err;
    std::size_t timeOuts = 0;
    for (std::size_t at = r.Err.find("接收资料愈时"); at != std::string::npos;
         at = r.Err.find("接收资料愈时", at + 1))
        ++timeOuts;
    EXPECT_EQ(timeOuts, 1u) << r.Err;
    EXPECT_NE(r.Err.find("slot 1 station 1: "), std::string::npos) << r.Err;
    std::vector<std::string> lines;
    std::istringstream out(r.Out);
    for (std::string line; std::getline(out, line);) {
        if (line.rfind("cycle ", 0) != 0) continue;
        lines.push_back(line);
        EXPECT_NE(line.find(" slot 1 station 1 KVM  PV 50.0  SV 100.0 "), std::string::npos)
            << line;
    }
    ASSERT_EQ(lines.size(), 5u) << r.Out;
    EXPECT_NE(lines.back().find("errors 1"), std::string::npos) << lines.back();
}

TEST_F(MonitorPeerTest, AStationAnsweringOnlyBadChecksIsReportedAtEachExchangeAndEndsTheCount) {
    const CliRun r = Run({"monitor", "--port", m_pty.Path(), "--station", "1", "--count", "1"},
                         [](const Pty& pty, pid_t cli) {
                             LinePeer peer(pty, cli);
                             peer.BadChecks = true;
                             peer.Run();
                         });
    EXPECT_EQ(r.Exit, 1);
    const std::string failure = "slot 1 station 1: 接收资料中检查码错误 !!!";
    std::size_t reported = 0;
    for (std::size_t at = r.Err.find(failure); at != std::string::npos;
         at = r.Err.find(failure, at + 1))
        ++reported;
    EXPECT_EQ(reported, 4u) << r.Err;
    EXPECT_NE(r.Err.find("slot 1 station 1: no usable reply, dropped"), std::string::npos) << r.Err;
}

// The adapter goes away (its pseudo-terminal hangs up, its /dev/serial/by-id style link goes)
// and comes back as another device under the same link: the slot is kept, and polling goes on
// with the request that was lost.
TEST_F(MonitorPeerTest, TheDeviceGoesAwayAndComesBackUnderTheSameLink) {
    const std::string link = (m_config / "by-id").string();
    ASSERT_EQ(::symlink(m_pty.Path().c_str(), link.c_str()), 0);
    Pty returned;
    std::vector<std::string> before, after;
    const CliRun r = Run({"monitor", "--port", link, "--station", "1", "--count", "2"},
                         [&](const Pty& pty, pid_t cli) {
                             // A monitor that never goes on is ended, and the test fails.
                             std::thread guard([cli] { KillUnlessEnded(cli, 30'000); });
                             // Identification, capability and one status read: no cycle yet.
                             LinePeer first(pty, cli);
                             first.AnswerAtMost = 3;
                             first.Run();
                             before = first.Heard;
                             const_cast<Pty&>(pty).CloseMaster();
                             ::unlink(link.c_str());
                             // Away for longer than one retry.
                             std::this_thread::sleep_for(std::chrono::milliseconds(1200));
                             EXPECT_EQ(::symlink(returned.Path().c_str(), link.c_str()), 0);
                             LinePeer second(returned, cli);
                             second.Run();
                             after = second.Heard;
                             guard.join();
                         });
    ASSERT_EQ(r.Exit, 0) << r.Err;
    EXPECT_NE(r.Err.find(link + " 设备已断线"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find(link + " 已重新连接"), std::string::npos) << r.Err;
    EXPECT_EQ(r.Err.find("dropped"), std::string::npos) << r.Err;
    ASSERT_EQ(before.size(), 4u);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front(), before.back());
    std::size_t cycles = 0;
    std::istringstream out(r.Out);
    for (std::string line; std::getline(out, line);) {
        if (line.rfind("cycle ", 0) != 0) continue;
        ++cycles;
        EXPECT_NE(line.find("station 1 KVM  PV 50.0"), std::string::npos) << line;
    }
    EXPECT_EQ(cycles, 2u) << r.Out;
}

// A verb that asks once does not wait for the device: it fails with the port's message.
TEST_F(MonitorPeerTest, AParamsVerbEndsWhenTheDeviceGoes) {
    const CliRun r = Run({"params", "show", "--port", m_pty.Path(), "--station", "1"},
                         [](const Pty& pty, pid_t cli) {
                             LinePeer peer(pty, cli);
                             peer.AnswerAtMost = 3;
                             peer.Run();
                             const_cast<Pty&>(pty).CloseMaster();
                             // A verb left waiting is ended, and the test fails.
                             KillUnlessEnded(cli, 10'000);
                         });
    EXPECT_EQ(r.Exit, 1) << r.Err;
    EXPECT_NE(r.Err.find(m_pty.Path() + " 设备已断线"), std::string::npos) << r.Err;
}

TEST_F(MonitorPeerTest, CtrlCEndsTheMonitorOnABabblingLine) {
    const CliRun r =
        Run({"monitor", "--port", m_pty.Path(), "--station", "1"}, [](const Pty& pty, pid_t cli) {
            std::thread interrupt([cli] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                ::kill(cli, SIGINT);
                // A monitor that ignores it is ended, and the test fails.
                KillUnlessEnded(cli, 5000);
            });
            LinePeer peer(pty, cli);
            peer.Babble = true;
            peer.Run();
            interrupt.join();
        });
    // Interrupted before any cycle (1, and said so), before the babble could have the
    // station dropped.
    EXPECT_EQ(r.Exit, 1) << r.Err;
    EXPECT_NE(r.Err.find("interrupted before the first poll cycle ended"), std::string::npos)
        << r.Err;
    EXPECT_EQ(r.Err.find("no station answers"), std::string::npos) << r.Err;
}

}  // namespace
