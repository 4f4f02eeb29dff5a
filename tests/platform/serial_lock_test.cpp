// The lock file of a serial device left by a program that is gone (killed while it opened the
// port, before it wrote its process id; or killed later) does not keep the device from the
// next program, while the lock of a program that runs still does.
#include "platform/serial_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "link/com_port_table.h"
#include "platform/qt_serial_port.h"
#include "test_support.h"

namespace korvex::platform {
namespace {

// A process that has ended and been reaped: its id names nobody.
pid_t GonePid() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

TEST(SerialLockTest, ALockWhoseOwnerIsGoneIsTakenOverAndALiveOneIsNot) {
    support::Pty pty;
    ASSERT_TRUE(pty.Ok());
    const link::ComPortTable table;
    link::PortSettings settings;
    settings.DevicePath = pty.SlavePath();
    const std::vector<std::string> places = SerialLockFilePaths(pty.SlavePath());
    ASSERT_FALSE(places.empty());
    const std::string lock = places.front();
    {
        // The program's own lock is where the test plants the others.
        QtSerialPort holder(table);
        ASSERT_TRUE(holder.Configure(settings));
        ASSERT_TRUE(holder.Open(nullptr));
        ASSERT_TRUE(std::filesystem::exists(lock)) << lock;
    }
    ASSERT_FALSE(std::filesystem::exists(lock));

    const pid_t live = ::fork();
    if (live == 0) {
        ::pause();
        ::_exit(0);
    }
    struct Case {
        const char* What;
        std::string Content;
        bool Opens;
    };
    const Case cases[] = {
        {"empty: killed before it wrote its owner", "", true},
        {"the id of a process that is gone", std::to_string(GonePid()) + "\nkorvex-cli\nhost\n",
         true},
        {"an old-style lock of a process that is gone", "  " + std::to_string(GonePid()) + "\n",
         true},
        {"no process id at all", "korvex-cli\n", true},
        {"the id of a process that runs", std::to_string(live) + "\nkorvex-cli\nhost\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::ofstream(lock, std::ios::binary | std::ios::trunc) << c.Content;
        QtSerialPort port(table);
        ASSERT_TRUE(port.Configure(settings));
        link::PortError error;
        EXPECT_EQ(port.Open(&error), c.Opens) << error.Message;
        if (!c.Opens) {
            EXPECT_EQ(error.Kind, link::PortErrorKind::Busy);
        }
        port.Close();
        std::filesystem::remove(lock);
    }
    ::kill(live, SIGKILL);
    ::waitpid(live, nullptr, 0);
}

}  // namespace
}  // namespace korvex::platform
