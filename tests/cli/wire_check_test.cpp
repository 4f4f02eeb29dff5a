// The wire check (drop a reply complete before the request could have left the wire) on lines
// without a wire and behind raw device servers: a slave that answers at once on a
// pseudo-terminal is heard unless the check is asked for, an early reply is reported as such,
// and a raw server's search lists a controller only under the settings its line runs at.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "simulator_child.h"

namespace {

using korvex::testing::CliFixture;
using korvex::testing::CliRun;

constexpr const char* kEarly = "回应早于请求送完, 已丢弃";

// korvex-cli's simulator without wire time and without a turnaround: its replies are on the
// pseudo-terminal as soon as a request is read, as a software slave's are. 2400 baud: the
// request's own characters take 70 ms, far longer than the simulator takes to answer.
class InstantSlaveTest : public CliFixture {
  protected:
    void SetUp() override {
        CliFixture::SetUp();
        m_link = (m_config / "line").string();
        ASSERT_TRUE(m_sim.Start(m_link, {"--wire-time", "off", "--turnaround", "0",
                                         "1:KVM:ascii:2400", "2:KVN:ascii:2400"}))
            << "the simulator published no link";
    }
    void TearDown() override {
        m_sim.Stop();
        CliFixture::TearDown();
    }
    CliRun Verb(std::vector<std::string> args, const std::vector<std::string>& more = {}) {
        args.insert(args.begin() + (args[0] == "params" ? 2 : 1),
                    {"--port", m_link, "--baud", "2400"});
        args.insert(args.end(), more.begin(), more.end());
        return Run(args);
    }
    void Configure(const std::string& text) { std::ofstream(m_config / "korvex.conf") << text; }

    std::string m_link;
    korvex::testing::SimulatorChild m_sim;
};

TEST_F(InstantSlaveTest, EveryVerbIsAnsweredOnAPseudoTerminal) {
    const std::string file = (m_config / "kvn.par").string();
    struct Case {
        std::vector<std::string> args;
        std::string shows;  // in the standard output
    };
    const std::vector<Case> cases = {
        {{"send", "--station", "01", "--function", "03", "--register", "4701", "--count", "1"},
         ":010302"},
        {{"monitor", "--station", "1", "--station", "2", "--count", "2"}, "cycle 2 "},
        {{"params", "upload", "--station", "2", "-o", file}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const CliRun r = Verb(c.args);
        EXPECT_EQ(r.Exit, 0) << r.Err << r.Out;
        if (!c.shows.empty()) EXPECT_NE(r.Out.find(c.shows), std::string::npos) << r.Out;
        EXPECT_EQ(r.Err.find("接收资料愈时"), std::string::npos) << r.Err;
        EXPECT_EQ(r.Err.find(kEarly), std::string::npos) << r.Err;
    }
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    EXPECT_EQ(static_cast<long>(in.tellg()), 260L);
}

// With the check on (a pseudo-terminal bridged to a real line), the instant replies are
// dropped, and the messages say so rather than that nothing came; once the station is dropped
// for them, the message says what to change. The option outweighs korvex.conf.
TEST_F(InstantSlaveTest, WithTheCheckOnAnEarlyReplyIsReportedAsEarly) {
    struct Case {
        std::string conf;
        std::vector<std::string> option;
        bool heard;
    };
    const std::vector<Case> cases = {
        {"", {"--wire-check", "on"}, false},
        {"[link]\nWireCheck = On\n", {}, false},
        {"[link]\nWireCheck = on\n", {"--wire-check", "auto"}, true},
        {"[link]\nWireCheck = on\n", {"--wire-check", "off"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conf + (c.option.empty() ? "" : c.option[1]));
        Configure(c.conf);
        const std::string trace = (m_config / "trace.txt").string();
        std::vector<std::string> more = c.option;
        more.insert(more.end(), {"--trace", trace});
        const CliRun r = Verb({"monitor", "--station", "1", "--count", "1"}, more);
        if (c.heard) {
            EXPECT_EQ(r.Exit, 0) << r.Err;
            EXPECT_NE(r.Out.find("cycle 1 "), std::string::npos) << r.Out;
            continue;
        }
        EXPECT_EQ(r.Exit, 1) << r.Err;
        EXPECT_NE(r.Err.find(std::string("slot 1 station 1: ") + kEarly), std::string::npos)
            << r.Err;
        EXPECT_EQ(r.Err.find("接收资料愈时"), std::string::npos) << r.Err;
        // The trace shows each time-out's reply as it came, and why it was not taken.
        std::ifstream in(trace);
        const std::string traced{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
        EXPECT_NE(traced.find(std::string("detail=\"") + kEarly), std::string::npos) << traced;
        // The failure that drops the station names the setting.
        const auto dropped = r.Err.find("no usable reply, dropped");
        const auto hint = r.Err.find("WireCheck 设为 off");
        ASSERT_NE(hint, std::string::npos) << r.Err;
        EXPECT_LT(hint, dropped) << r.Err;
    }
    // In English the early reply and what to change about it are one sentence.
    Configure("[link]\nWireCheck = on\n");
    const CliRun en = Verb({"monitor", "--station", "1", "--count", "1", "--lang", "en"}, {});
    EXPECT_EQ(en.Exit, 1) << en.Err;
    EXPECT_NE(en.Err.find("A reply came before the request was sent: dropped. If the far end "
                          "answers at once without a real line (a pseudo-terminal), set "
                          "korvex.conf [link] WireCheck to off"),
              std::string::npos)
        << en.Err;
    EXPECT_EQ(en.Err.find("WireCheck 设为"), std::string::npos) << en.Err;
}

// The recorder says it the same way: its failed samples name the early reply, not a time-out.
TEST_F(InstantSlaveTest, TheRecordersFailedSamplesSayTheReplyCameEarly) {
    Configure("");
    const std::string file = (m_config / "early.rec").string();
    const CliRun r =
        Verb({"record", "--station", "1", "--interval", "1", "--count", "2", "-o", file},
             {"--wire-check", "on"});
    EXPECT_EQ(r.Exit, 1) << r.Err;
    EXPECT_NE(r.Err.find(kEarly), std::string::npos) << r.Err;
    EXPECT_EQ(r.Err.find("接收资料愈时"), std::string::npos) << r.Err;
}

TEST_F(InstantSlaveTest, AValueThatIsNotAModeIsRefusedOrReported) {
    const CliRun bad = Verb({"monitor", "--station", "1", "--count", "1"}, {"--wire-check", "yes"});
    EXPECT_EQ(bad.Exit, 2);
    EXPECT_NE(bad.Err.find("--wire-check: 'yes' is not auto, on or off"), std::string::npos)
        << bad.Err;
    Configure("[link]\nWireCheck = sometimes\n");
    const CliRun warned =
        Verb({"send", "--station", "01", "--function", "03", "--register", "4701", "--count", "1"});
    EXPECT_EQ(warned.Exit, 0) << warned.Err;
    EXPECT_NE(warned.Err.find("[link] WireCheck = \"sometimes\" 不是 auto, on 或 off, 使用 auto"),
              std::string::npos)
        << warned.Err;
}

// A raw tcp:// server keeps its line at its own set-up (the simulator's: the first
// controller's, 9600 7E1, which the PC's default settings match): a search over other values
// of one setting probes the one the line runs at and passes over the rest, saying so.
TEST_F(CliFixture, ARawServersSearchListsAControllerOnlyUnderItsLinesSettings) {
    korvex::testing::SimulatorChild server;
    const std::string address = server.StartTcp(KORVEX_CLI_PATH, true, 0, {"1:KVM"});
    ASSERT_FALSE(address.empty());
    struct Case {
        std::string option, values, passedOver;
    };
    const std::vector<Case> cases = {
        {"--baud", "9600,19200", "19200 7E1 ASCII"},
        {"--parity", "even,odd", "9600 7O1 ASCII"},
        {"--data-bits", "7,8", "9600 8E1 ASCII"},
        {"--stop-bits", "1,2", "9600 7E2 ASCII"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        std::vector<std::string> args = {
            "scan", "--port",      address, "--stations",  "1", "--baud",    "9600", "--parity",
            "even", "--data-bits", "7",     "--stop-bits", "1", "--framing", "ascii"};
        const auto at = std::find(args.begin(), args.end(), c.option);
        *(at + 1) = c.values;
        const CliRun r = Run(args);
        EXPECT_EQ(r.Exit, 0) << r.Err;
        EXPECT_EQ(r.Out, "station 1  9600 7E1 ASCII  KVM\n");
        EXPECT_NE(r.Err.find("通讯埠无法设定, 未搜寻: " + c.passedOver), std::string::npos)
            << r.Err;
    }
}

// Behind a device server every probe waits NetworkReplyMs beyond its window, and the estimate
// of the time left counts it: after the first of two probes nobody answers, one probe of
// 3 s and some is left.
TEST_F(CliFixture, TheSearchEstimateOnANetworkPortCountsTheReplyAllowance) {
    korvex::testing::SimulatorChild server;
    const std::string address = server.StartTcp(KORVEX_CLI_PATH, true, 0, {"9:KVM"});
    ASSERT_FALSE(address.empty());
    std::ofstream(m_config / "korvex.conf") << "[ports]\nNetworkReplyMs = 3000\n";
    const CliRun r =
        Run({"scan", "--port", address, "--stations", "1-2", "--baud", "9600", "--parity", "even",
             "--data-bits", "7", "--stop-bits", "1", "--framing", "ascii"});
    EXPECT_EQ(r.Exit, 1) << r.Err;
    EXPECT_NE(r.Err.find("1/2 probes, 预估完成剩余时间:3 秒"), std::string::npos) << r.Err;
}

}  // namespace
