// What the port tells the engines about its line: whether replies take wire time (the table's
// WireCheck; by itself, none on a pseudo-terminal however it is named), whether the line
// keeps its own settings (a raw device server) and what each time-out waits on top.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "link/com_port_table.h"
#include "platform/qt_serial_port.h"
#include "test_support.h"

namespace korvex::platform {
namespace {

TEST(QtSerialPortWireTest, APseudoTerminalHasNoWireUnlessTheCheckIsOn) {
    support::Pty pty;
    ASSERT_TRUE(pty.Ok());
    // A link of another name reaches the same pseudo-terminal: its device number tells.
    const std::filesystem::path link =
        std::filesystem::temp_directory_path() / ("korvex-wire-" + std::to_string(::getpid()));
    std::filesystem::remove(link);
    std::filesystem::create_symlink(pty.SlavePath(), link);
    struct Case {
        link::WireCheck check;
        bool viaLink;
        bool wire;
    };
    const std::vector<Case> cases = {
        {link::WireCheck::Auto, false, false}, {link::WireCheck::Auto, true, false},
        {link::WireCheck::On, false, true},    {link::WireCheck::On, true, true},
        {link::WireCheck::Off, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.check)) + (c.viaLink ? " link" : ""));
        link::ComPortTable table;
        table.WireCheck = c.check;
        QtSerialPort port(table);
        link::PortSettings s;
        s.DevicePath = c.viaLink ? link.string() : pty.SlavePath();
        ASSERT_TRUE(port.Configure(s));
        link::PortError error;
        ASSERT_TRUE(port.Open(&error)) << error.Message;
        EXPECT_EQ(port.TakesWireTime(), c.wire);
        EXPECT_FALSE(port.KeepsLineSettings());
        EXPECT_EQ(port.ReplyAllowanceMs(), 0);
        port.Close();
    }
    std::filesystem::remove(link);
}

TEST(QtSerialPortWireTest, ADeviceServerHasAWireAndARawOneKeepsItsLine) {
    struct Case {
        std::string path;
        bool keeps;
    };
    const std::vector<Case> cases = {
        {"tcp://127.0.0.1:4001", true},
        {"tcp://[::1]:4001", true},
        {"rfc2217://127.0.0.1:4001", false},
    };
    link::ComPortTable table;
    table.NetworkReplyMs = 250;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        QtSerialPort port(table);
        link::PortSettings s;
        s.DevicePath = c.path;
        ASSERT_TRUE(port.Configure(s));
        EXPECT_TRUE(port.TakesWireTime());
        EXPECT_EQ(port.KeepsLineSettings(), c.keeps);
        EXPECT_EQ(port.ReplyAllowanceMs(), 250);
    }
}

}  // namespace
}  // namespace korvex::platform
