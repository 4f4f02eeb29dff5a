// korvex-cli against the simulator served as a serial device server on localhost, raw
// (tcp://) and with Telnet COM-port control (rfc2217://): the same verbs give the same results
// as over the simulator's pseudo-terminal; over rfc2217 the simulator also sees the parity
// and data bits of the program, which a pseudo-terminal cannot carry, and follows the
// firmware update's switch of an open port. pyserial's rfc2217 client, an independent peer,
// opens the simulator's server as it would any device server.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "firmware/image_builder.h"
#include "simulator_child.h"

namespace {

using korvex::testing::CliFixture;
using korvex::testing::CliRun;

const std::vector<std::string> kControllers = {"1:KVM", "5:KVL"};
const std::vector<std::string> kServers = {"tcp", "rfc2217"};

// The output without the lines that name the port or the file, which differ by design, and
// with the live values, clock times and cycle times masked: the three simulators run apart,
// and their processes have warmed for different times.
std::string Comparable(const std::string& text, const std::string& port) {
    std::istringstream in(text);
    std::string line, kept;
    while (std::getline(in, line))
        if (line.find(port) == std::string::npos) kept += line + "\n";
    kept = std::regex_replace(kept, std::regex(R"(\d\d:\d\d:\d\d)"), "HH:MM:SS");
    kept = std::regex_replace(kept, std::regex(R"(-?\d+\.\d+)"), "#");
    return std::regex_replace(kept, std::regex(R"(cycle-time \d+ ms)"), "cycle-time # ms");
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The reply of the server's line to `request`, sent as line bytes over a connection that sets
// nothing: the line is at the settings the last program left it at. Empty when no reply line
// comes.
std::string AskServersLine(const std::string& address, const std::string& request) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port =
        htons(static_cast<std::uint16_t>(std::stoi(address.substr(address.rfind(':') + 1))));
    std::string got;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0 &&
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(request.size())) {
        // The server's Telnet offers come first; the reply is what follows the ':'. The poll's
        // bound is far beyond any reply time: it only ends the wait for one that never comes.
        pollfd ready{fd, POLLIN, 0};
        char buf[256];
        while (got.find('\n') == std::string::npos && ::poll(&ready, 1, 10'000) == 1) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    const auto start = got.find(':');
    const auto end = got.find('\n', start == std::string::npos ? 0 : start);
    if (start == std::string::npos || end == std::string::npos) return {};
    return got.substr(start, end + 1 - start);
}

// Another program (found on PATH), its output and messages together.
CliRun RunProgram(std::vector<std::string> args) {
    int out[2];
    if (::pipe(out) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::close(out[0]);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    CliRun r;
    r.Out = korvex::testing::ReadAll(out[0]);
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

// Debian's interpreter, where python3-serial installs (a python3 of the user's may come first
// on PATH).
std::string Python3() {
    return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

// Opens the rfc2217 address of argv[1] at 9600 7E1, sends the identification request to
// station 1 and prints the reply line. pyserial's open waits for the server's answer to each
// command it sends (line settings, flow control, DTR, RTS, purges) and fails without it.
constexpr const char* kPyserialIdentify = R"(
import sys
import serial
port = serial.serial_for_url(sys.argv[1], baudrate=9600, bytesize=7, parity="E", stopbits=1,
                             timeout=10)
body = bytes([0x01, 0x67, 0x00, 0x12, 0x00, 0x03])
lrc = (-sum(body)) & 0xFF
port.write((":" + body.hex().upper() + "%02X" % lrc + "\r\n").encode())
sys.stdout.write(port.read_until(b"\n").decode("ascii", "replace"))
port.close()
)";

class DeviceServerTest : public CliFixture {
  protected:
    void SetUp() override {
        CliFixture::SetUp();
        m_ports.push_back((m_config / "line").string());
        ASSERT_TRUE(m_pty.Start(m_ports[0], kControllers)) << "the simulator published no link";
        for (std::size_t i = 0; i < kServers.size(); ++i) {
            m_ports.push_back(
                m_servers[i].StartTcp(KORVEX_CLI_PATH, true, 0, kControllers, kServers[i]));
            ASSERT_FALSE(m_ports.back().empty())
                << "the simulator serves no " << kServers[i] << " port";
        }
    }
    void TearDown() override {
        m_pty.Stop();
        for (auto& server : m_servers) server.Stop();
        CliFixture::TearDown();
    }
    // The verb with `--port PORT` in front of `fields`, over the pseudo-terminal and each
    // server: every run must match the first in exit status, output and messages.
    void ExpectSameEverywhere(const std::vector<std::string>& verb,
                              const std::vector<std::string>& fields,
                              const std::function<std::string(std::size_t)>& file = {}) {
        std::vector<CliRun> runs;
        for (std::size_t i = 0; i < m_ports.size(); ++i) {
            std::vector<std::string> args = verb;
            args.insert(args.end(), {"--port", m_ports[i]});
            args.insert(args.end(), fields.begin(), fields.end());
            if (file) args.insert(args.end(), {"-o", file(i)});
            runs.push_back(Run(args));
        }
        EXPECT_FALSE(Comparable(runs[0].Out, m_ports[0]).empty());
        for (std::size_t i = 1; i < runs.size(); ++i) {
            SCOPED_TRACE(m_ports[i]);
            EXPECT_EQ(runs[i].Exit, runs[0].Exit) << runs[i].Err;
            EXPECT_EQ(Comparable(runs[i].Out, m_ports[i]), Comparable(runs[0].Out, m_ports[0]));
            EXPECT_EQ(runs[i].Err, runs[0].Err);
        }
    }
    std::vector<std::string> m_ports;  // the link, then the address of each server
    korvex::testing::SimulatorChild m_pty;
    korvex::testing::SimulatorChild m_servers[2];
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
        SCOPED_TRACE(fields[1] + " " + fields[3] + " " + fields[5]);
        ExpectSameEverywhere({"send"}, fields);
    }
}

TEST_F(DeviceServerTest, MonitorReadsTheSameControllers) {
    ExpectSameEverywhere({"monitor"}, {"--station", "1", "--station", "5", "--count", "2"});
}

TEST_F(DeviceServerTest, RecordWritesTheSameRecords) {
    // Station 3 is not on the line: its time-outs are the same messages everywhere.
    const auto file = [&](std::size_t i) {
        return (m_config / ("run" + std::to_string(i))).string();
    };
    ExpectSameEverywhere(
        {"record"},
        {"--station", "1", "--station", "5", "--station", "3", "--interval", "0.5", "--count", "3"},
        file);
    const std::string first = FileText(file(0) + ".rec");
    ASSERT_EQ(first.size(), 12u + 3 * 25);
    for (std::size_t i = 1; i < m_ports.size(); ++i) {
        const std::string other = FileText(file(i) + ".rec");
        EXPECT_EQ(other.size(), first.size()) << m_ports[i];
        EXPECT_EQ(other.substr(0, 12), first.substr(0, 12)) << m_ports[i];
    }
}

TEST_F(DeviceServerTest, AServerThatIsNotThereIsACleanFailure) {
    for (auto& server : m_servers) server.Stop();
    for (std::size_t i = 1; i < m_ports.size(); ++i) {
        const CliRun r = Run({"send", "--port", m_ports[i], "--station", "01", "--function", "03",
                              "--register", "4701", "--count", "1"});
        EXPECT_NE(r.Exit, 0);
        EXPECT_NE(r.Err.find("无法连线到串口服务器"), std::string::npos) << r.Err;
    }
}

TEST_F(DeviceServerTest, ARawServerNamedAsRfc2217IsAClearFailure) {
    // The raw server passes the offers to the line as noise and never answers them.
    const std::string raw = m_ports[1];
    const std::string misnamed = "rfc2217://" + raw.substr(raw.find("://") + 3);
    const CliRun r = Run({"send", "--port", misnamed, "--station", "01", "--function", "03",
                          "--register", "4701", "--count", "1"});
    EXPECT_NE(r.Exit, 0);
    EXPECT_NE(r.Err.find("无法连线到串口服务器: 没有回应 RFC 2217 串口控制的协商"),
              std::string::npos)
        << r.Err;
}

TEST_F(DeviceServerTest, TheServerGoingAwayMidMonitorIsReportedOnceAndTheLineComesBack) {
    for (std::size_t i = 0; i < kServers.size(); ++i) {
        const std::string address = m_ports[i + 1];
        SCOPED_TRACE(address);
        const int port = std::stoi(address.substr(address.rfind(':') + 1));
        const CliRun r = Run({"monitor", "--port", address, "--station", "1", "--count", "4"},
                             [&](const korvex::testing::Pty&, pid_t) {
                                 // Let the monitor get going, take the server away, bring it
                                 // back on the same port.
                                 ::usleep(600 * 1000);
                                 m_servers[i].Stop();
                                 ::usleep(600 * 1000);
                                 EXPECT_EQ(m_servers[i].StartTcp(KORVEX_CLI_PATH, true, port,
                                                                 kControllers, kServers[i]),
                                           address);
                             });
        EXPECT_EQ(r.Exit, 0) << r.Err;
        EXPECT_EQ(Count(r.Err, "设备已断线"), 1u) << r.Err;
        EXPECT_NE(r.Out.find("cycle 4 "), std::string::npos) << r.Out;
    }
}

using Rfc2217LineTest = CliFixture;

// A pseudo-terminal shows the simulator no parity or data bits, so a 7E1 controller answers
// under all of them there; over rfc2217 the program's settings reach the line in full.
TEST_F(Rfc2217LineTest, AControllerIsFoundOnlyWithItsOwnFormat) {
    korvex::testing::SimulatorChild server;
    const std::string address =
        server.StartTcp(KORVEX_CLI_PATH, true, 0, {"1:KVM", "2:KV7:rtu:9600:8N1"}, "rfc2217");
    ASSERT_FALSE(address.empty());
    const std::vector<std::string> narrow = {"--stations",  "1-2",       "--baud",      "9600",
                                             "--parity",    "none,even", "--data-bits", "7,8",
                                             "--stop-bits", "1"};
    std::vector<std::string> args = {"scan", "--port", address};
    args.insert(args.end(), narrow.begin(), narrow.end());
    const CliRun scan = Run(args);
    ASSERT_EQ(scan.Exit, 0) << scan.Err;
    EXPECT_EQ(scan.Out,
              "station 1  9600 7E1 ASCII  KVM\n"
              "station 2  9600 8N1 RTU  KV7\n");

    const auto send = [&](const std::string& dataBits, const std::string& parity) {
        return Run({"send", "--port", address, "--data-bits", dataBits, "--parity", parity,
                    "--station", "01", "--function", "03", "--register", "4701", "--count", "1"});
    };
    EXPECT_EQ(send("7", "even").Exit, 0);
    const CliRun at8N1 = send("8", "none");
    EXPECT_NE(at8N1.Exit, 0);
    EXPECT_NE((at8N1.Out + at8N1.Err).find("接收资料愈时"), std::string::npos) << at8N1.Out;
}

TEST_F(Rfc2217LineTest, ByteFFCrossesBothWays) {
    // Register FFFF puts two bytes 0xFF into the request; station 52's exception reply ends in
    // a CRC of D0 FF.
    korvex::testing::SimulatorChild server;
    const std::string address =
        server.StartTcp(KORVEX_CLI_PATH, true, 0, {"52:KV7:rtu:9600:8N1"}, "rfc2217");
    ASSERT_FALSE(address.empty());
    const CliRun r =
        Run({"send", "--port", address, "--framing", "rtu", "--data-bits", "8", "--parity", "none",
             "--station", "34", "--function", "03", "--register", "FFFF", "--count", "1"});
    EXPECT_NE(r.Out.find("sent: 3403FFFF0001"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("reply: 348302D0FF\n"), std::string::npos) << r.Out << r.Err;
}

// The firmware update switches its open port to the boot loader's 38400 8N1 and back: over
// rfc2217 the server's line follows, so the KVN's boot loader hears every record, and the
// line is back at 9600 7E1 for the KVM beside it once the update has ended.
TEST_F(Rfc2217LineTest, AFirmwareUpdateSwitchesTheServersLine) {
    const std::string scenario = (m_config / "scenario").string();
    const std::string dump = (m_config / "dump.bin").string();
    std::ofstream(scenario) << "[line]\nerase-time = 200\n";
    korvex::testing::SimulatorChild server;
    const std::string address = server.StartTcp(
        KORVEX_CLI_PATH, true, 0,
        {"--scenario", scenario, "--firmware-dump", dump, "4:KVN", "1:KVM"}, "rfc2217");
    ASSERT_FALSE(address.empty());
    korvex::firmware::testing::ImageBuilder image;
    image.ModelCode = 12;
    image.Records = korvex::firmware::testing::CountingRecords(5, 25);
    const std::string file = (m_config / "image.kvc").string();
    image.WriteTo(file);
    const CliRun r = Run({"firmware", "update", file, "--port", address, "--station", "4"});
    ASSERT_EQ(r.Exit, 0) << r.Err;
    EXPECT_NE(r.Err.find("软件成功更新"), std::string::npos) << r.Err;
    std::vector<std::uint8_t> data;
    for (const auto& record : image.Records)
        data.insert(data.end(), record.Data.begin(), record.Data.end());
    const std::string stored = FileText(dump);
    EXPECT_EQ(std::vector<std::uint8_t>(stored.begin(), stored.end()), data);
    // The KVM's identification: three words, 2, its index 1, one not read.
    EXPECT_TRUE(std::regex_match(AskServersLine(address, ":01670012000383\r\n"),
                                 std::regex(":01670600020001[0-9A-F]{6}\r\n")));
}

TEST_F(Rfc2217LineTest, PyserialOpensTheServerAndIdentifiesAController) {
    if (RunProgram({Python3(), "-c", "import serial"}).Exit != 0)
        GTEST_SKIP() << "python3-serial is not importable (scripts/install-deps installs it)";
    korvex::testing::SimulatorChild server;
    const std::string address = server.StartTcp(KORVEX_CLI_PATH, true, 0, {"1:KVM"}, "rfc2217");
    ASSERT_FALSE(address.empty());
    const CliRun r = RunProgram({Python3(), "-c", kPyserialIdentify, address});
    ASSERT_EQ(r.Exit, 0) << r.Out;
    // Three words: 2, then the KVM's identification index 1, then one not read.
    EXPECT_TRUE(std::regex_match(r.Out, std::regex(":01670600020001[0-9A-F]{6}\r\n"))) << r.Out;
}

using SimServerArgumentsTest = CliFixture;

TEST_F(SimServerArgumentsTest, OneKindOfLineAtATime) {
    struct Case {
        std::vector<std::string> Args;
        std::string Message;
    };
    const Case cases[] = {
        {{"sim", "--tcp", "0", "--rfc2217", "0", "1:KVM"}, "--tcp and --rfc2217"},
        {{"sim", "--rfc2217", "0", "--link", "/tmp/x", "1:KVM"}, "does not go with --rfc2217"},
        {{"sim", "--rfc2217", "65536", "1:KVM"}, "--rfc2217 needs a TCP port"},
    };
    for (const Case& c : cases) {
        const CliRun r = Run(c.Args);
        EXPECT_EQ(r.Exit, 2) << c.Message;
        EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
    }
}

}  // namespace
