// QtSerialPort on an rfc2217:// port, against a device server the test scripts over a real
// loopback socket: what the port says at opening and on a change of settings, byte for byte,
// and what it makes of the server's Telnet among the line bytes.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link/com_port_table.h"
#include "link/rfc2217.h"
#include "platform/qt_serial_port.h"
#include "test_support.h"

namespace korvex::platform {
namespace {

using namespace korvex::link;  // the Telnet COM-port codec

using Bytes = std::vector<std::uint8_t>;

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// How many sub-negotiations the program has ended (IAC SE); none of the values and line bytes
// these tests send holds a byte 0xF0.
std::size_t Ends(const Bytes& received) {
    return static_cast<std::size_t>(std::count(received.begin(), received.end(), kTelnetSe));
}

link::PortSettings Line(int baud, int dataBits, link::Parity parity, int stopBits) {
    link::PortSettings s;
    s.Baud = baud;
    s.DataBits = dataBits;
    s.Parity = parity;
    s.StopBits = stopBits;
    return s;
}

// One connection on the loopback interface, served on a thread of its own: each step waits
// until what the program sent satisfies its condition, then sends its bytes.
class ScriptedServer {
  public:
    struct Step {
        std::function<bool(const Bytes&)> When;
        Bytes Send;
    };
    explicit ScriptedServer(std::vector<Step> script) {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_listen, 1) != 0)
            return;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this, script = std::move(script)] { Serve(script); });
    }
    ~ScriptedServer() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        ::close(m_listen);
    }
    std::string Path() const { return "rfc2217://127.0.0.1:" + std::to_string(m_port); }
    Bytes Received() const {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_received;
    }

  private:
    // Reads for a while; false once the program has closed its end.
    bool ReadSome(int fd) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) return true;
        std::uint8_t buf[512];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_received.insert(m_received.end(), buf, buf + n);
        return true;
    }
    void Serve(const std::vector<Step>& script) {
        pollfd p{m_listen, POLLIN, 0};
        while (!m_stop && ::poll(&p, 1, 50) == 0) {
        }
        if (m_stop) return;
        const int fd = ::accept(m_listen, nullptr, nullptr);
        bool open = true;
        for (const Step& step : script) {
            while (open && !m_stop && !step.When(Received())) open = ReadSome(fd);
            if (!open || m_stop) break;
            ::send(fd, step.Send.data(), step.Send.size(), MSG_NOSIGNAL);
        }
        while (open && !m_stop) open = ReadSome(fd);
        ::close(fd);
    }

    int m_listen = -1;
    int m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    Bytes m_received;
};

bool Always(const Bytes&) { return true; }

// What the port sends first: the offers of COM-port control, binary and no go-ahead.
const Bytes kOffers = {255, 251, 44, 255, 251, 0, 255, 253, 0, 255, 251, 3, 255, 253, 3};

TEST(Rfc2217PortTest, SettingsGoToTheServerAndItsTelnetNeverReachesTheProgram) {
    const link::PortSettings first = Line(19200, 8, link::Parity::Odd, 1);
    const link::PortSettings second = Line(38400, 8, link::Parity::None, 1);
    const Bytes written = {0x3A, 0xFF};
    ScriptedServer server({
        {Always, Join({TelnetNegotiation(kTelnetDo, kOptionComPort),
                       TelnetNegotiation(kTelnetDo, kOptionBinary),
                       TelnetNegotiation(kTelnetWill, kOptionBinary)})},
        {[](const Bytes& r) { return Ends(r) >= 4; }, EncodeLineSettings(first, true)},
        // A reply with a doubled 0xFF, a modem-state notice and a no-operation among its bytes.
        {[](const Bytes& r) {
             return r.size() >= 3 && r[r.size() - 1] == 0xFF && r[r.size() - 3] == 0x3A;
         },
         {0x01, 255, 255, 255, 250, 44, 107, 0x30, 255, 240, 0x02, 255, 241, 0x03}},
        {[](const Bytes& r) { return Ends(r) >= 8; }, EncodeLineSettings(second, true)},
    });
    link::ComPortTable table;
    QtSerialPort port(table);
    link::PortSettings settings = first;
    settings.DevicePath = server.Path();
    ASSERT_TRUE(port.Configure(settings));
    link::PortError error;
    ASSERT_TRUE(port.Open(&error)) << error.Message;
    EXPECT_EQ(server.Received(), Join({kOffers, EncodeLineSettings(first)}));

    Bytes got;
    port.OnCharactersWaiting = [&](std::span<const std::uint8_t> bytes) {
        got.insert(got.end(), bytes.begin(), bytes.end());
    };
    port.Write(written);
    EXPECT_TRUE(support::RunEventsUntil([&] { return got.size() >= 4; }));
    EXPECT_EQ(got, (Bytes{0x01, 0xFF, 0x02, 0x03}));

    // The firmware update's switch of an open port: the new settings go out and are confirmed.
    settings = second;
    settings.DevicePath = server.Path();
    EXPECT_TRUE(port.Configure(settings));
    EXPECT_EQ(
        server.Received(),
        Join({kOffers, EncodeLineSettings(first), {0x3A, 0xFF, 0xFF}, EncodeLineSettings(second)}));
    EXPECT_TRUE(port.IsOpen());
}

TEST(Rfc2217PortTest, AServerThatRefusesControlOrTheSettingsLeavesThePortClosed) {
    struct Case {
        const char* What;
        std::vector<ScriptedServer::Step> Script;
        link::PortErrorKind Kind;
        std::string Message;  // a piece of it
    };
    const link::PortSettings asked = Line(19200, 7, link::Parity::Even, 1);
    const std::vector<Case> cases = {
        {"COM-PORT-OPTION refused",
         {{Always, Join({TelnetNegotiation(kTelnetWill, kOptionBinary),
                         TelnetNegotiation(kTelnetDont, kOptionComPort)})}},
         link::PortErrorKind::Other,
         "拒绝 RFC 2217 串口控制 (COM-PORT-OPTION), 无法设定通讯参数; "
         "不接受参数的原始串口服务器请用 "
         "tcp://127.0.0.1:"},
        {"the server keeps another baud rate",
         {{Always, TelnetNegotiation(kTelnetDo, kOptionComPort)},
          {[](const Bytes& r) { return Ends(r) >= 4; },
           EncodeLineSettings(Line(9600, 7, link::Parity::Even, 1), true)}},
         link::PortErrorKind::BadSettings,
         "19200 bps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ScriptedServer server(c.Script);
        link::ComPortTable table;
        QtSerialPort port(table);
        link::PortSettings settings = asked;
        settings.DevicePath = server.Path();
        ASSERT_TRUE(port.Configure(settings));
        link::PortError error;
        EXPECT_FALSE(port.Open(&error));
        EXPECT_FALSE(port.IsOpen());
        EXPECT_EQ(error.Kind, c.Kind);
        EXPECT_NE(error.Message.find(server.Path()), std::string::npos) << error.Message;
        EXPECT_NE(error.Message.find(c.Message), std::string::npos) << error.Message;
    }
}

}  // namespace
}  // namespace korvex::platform
