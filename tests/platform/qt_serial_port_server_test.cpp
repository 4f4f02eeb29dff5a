// QtSerialPort against device servers that misbehave, played by the test on loopback: one
// that ends every connection, ones that flood the Telnet negotiation of an rfc2217 port, and
// servers that are not there. Whatever they do, the port ends up in a state the engines know
// (open on a silent line, lost once, or not opened with its reason in the program's language)
// and holds the program for no longer than its deadlines.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "../loopback_peer.h"
#include "link/com_port_table.h"
#include "platform/qt_serial_port.h"
#include "platform/rfc2217.h"
#include "test_support.h"

namespace korvex::platform {
namespace {

using korvex::testing::LoopbackPeer;
using support::RunEventsFor;
using support::RunEventsUntil;
using Bytes = std::vector<std::uint8_t>;

struct Seen {
    std::string Data;
    std::vector<link::PortError> Errors;
    int Firings = 0;
    void Watch(QtSerialPort& port) {
        port.OnCharactersWaiting = [this](std::span<const std::uint8_t> bytes) {
            Data.append(bytes.begin(), bytes.end());
        };
        port.OnError = [this](const link::PortError& e) { Errors.push_back(e); };
        port.OnTimerFired = [this](link::SerialPort::TimerHandle) { ++Firings; };
    }
};

link::PortSettings At(const std::string& path) {
    link::PortSettings s;
    s.DevicePath = path;
    return s;
}

TEST(DeviceServerPortTest, AConnectionEndedBeforeTheLineSaidAWordIsASilentLine) {
    struct Case {
        const char* What;
        LoopbackPeer::Serve Serve;
        bool Lost;  // a device lost, reported once and closed; else a line nobody answers on
    };
    const Case cases[] = {
        {"taken and dropped at once", [](int, const std::atomic<bool>&) {}, false},
        {"one byte of the line, then dropped",
         [](int fd, const std::atomic<bool>&) { ::send(fd, "x", 1, MSG_NOSIGNAL); }, true},
    };
    const link::ComPortTable table;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        LoopbackPeer server(c.Serve);
        QtSerialPort port(table);
        ASSERT_TRUE(port.Configure(At(server.Address("tcp"))));
        link::PortError error;
        ASSERT_TRUE(port.Open(&error)) << error.Message;
        Seen seen;
        seen.Watch(port);
        const auto timer = port.AddTimer();
        port.ArmTimer(timer, 4);
        // A device lost disarms the request's time-out; on a silent line it runs out.
        ASSERT_TRUE(
            RunEventsUntil([&] { return c.Lost ? !seen.Errors.empty() : seen.Firings > 0; }));
        RunEventsFor(50);
        if (c.Lost) {
            EXPECT_EQ(seen.Data, "x");
            ASSERT_EQ(seen.Errors.size(), 1u);
            EXPECT_EQ(seen.Errors[0].Kind, link::PortErrorKind::DeviceLost);
            EXPECT_FALSE(port.IsOpen());
        } else {
            EXPECT_TRUE(seen.Errors.empty()) << seen.Errors[0].Message;
            EXPECT_TRUE(port.IsOpen());
            EXPECT_EQ(seen.Firings, 1) << "the request timed out as on a line nobody answers";
            // A request while the connection is away goes nowhere and fails nothing.
            const Bytes request = {0x3A, 0x30, 0x31};
            port.Write(request);
            port.ArmTimer(timer, 1);
            EXPECT_TRUE(RunEventsUntil([&] { return seen.Firings == 2; }));
            EXPECT_TRUE(seen.Errors.empty());
        }
    }
}

TEST(DeviceServerPortTest, AFloodingRfc2217ServerLeavesThePortClosedWithItsReason) {
    struct Case {
        const char* What;
        Bytes Once;   // sent first
        Bytes Flood;  // then again and again, while the program is connected
        const char* Reason;
    };
    const char* const kFlooded = "串口服务器送来大量资料却不完成 RFC 2217 的协商";
    const Case cases[] = {
        {"an option offered and withdrawn for ever", {}, {255, 251, 1, 255, 252, 1}, kFlooded},
        {"a notice that never ends", {255, 250, 44, 106}, {0x55}, kFlooded},
        {"no-operations", {}, {255, 241}, kFlooded},
        {"line bytes and nothing else", {}, {0x3A, 0x30, 0x31, 0x0D, 0x0A}, kFlooded},
        // Control taken, then the settings are never acknowledged amid the noise.
        {"control taken, then noise",
         TelnetNegotiation(kTelnetDo, kOptionComPort),
         {255, 250, 44, 107, 0, 255, 240},
         kFlooded},
    };
    const link::ComPortTable table;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        LoopbackPeer server([&c](int fd, const std::atomic<bool>& stopping) {
            if (!c.Once.empty()) ::send(fd, c.Once.data(), c.Once.size(), MSG_NOSIGNAL);
            LoopbackPeer::Flood(fd, stopping, c.Flood);
        });
        QtSerialPort port(table);
        const std::string path = server.Address("rfc2217");
        ASSERT_TRUE(port.Configure(At(path)));
        link::PortError error;
        EXPECT_FALSE(port.Open(&error));
        EXPECT_FALSE(port.IsOpen());
        EXPECT_EQ(error.Message, path + " 无法连线到串口服务器: " + c.Reason);
    }
}

TEST(DeviceServerPortTest, AServerThatIsNotThereIsToldInTheProgramsLanguage) {
    // A port nobody listens on: the one a server just left.
    int freePort = 0;
    {
        LoopbackPeer gone([](int, const std::atomic<bool>&) {});
        freePort = gone.Port();
    }
    const link::ComPortTable table;
    for (const std::string scheme : {"tcp", "rfc2217"}) {
        const std::string path = scheme + "://127.0.0.1:" + std::to_string(freePort);
        SCOPED_TRACE(path);
        QtSerialPort port(table);
        ASSERT_TRUE(port.Configure(At(path)));
        link::PortError error;
        EXPECT_FALSE(port.Open(&error));
        EXPECT_EQ(error.Message, path + " 无法连线到串口服务器: 连线被拒绝");
    }
}

}  // namespace
}  // namespace korvex::platform
