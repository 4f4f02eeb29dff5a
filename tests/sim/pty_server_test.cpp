// The line on a real pseudo-terminal, in-process: the test opens the slave side as a program
// would, sets its termios and talks to the server running on its real-time loop.
#include "sim/pty_server.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "link/frame_codec.h"
#include "sim/line.h"
#include "sim/realtime_loop.h"

namespace korvex::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The program's side of the pseudo-terminal.
class Program {
  public:
    explicit Program(const std::string& path) : m_fd(::open(path.c_str(), O_RDWR | O_NOCTTY)) {}
    ~Program() {
        if (m_fd >= 0) ::close(m_fd);
    }
    bool Opened() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }
    // Raw, with the baud rate and character format a serial program would set. glibc reports
    // EINVAL when only parity or data bits were asked to change (the pty driver ignored them)
    // and nothing else did, so success is judged by what the terminal now holds.
    bool Set(speed_t speed, tcflag_t size, tcflag_t parity, bool twoStopBits) {
        termios t{};
        if (::tcgetattr(m_fd, &t) != 0) return false;
        cfmakeraw(&t);
        cfsetispeed(&t, speed);
        cfsetospeed(&t, speed);
        t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB);
        t.c_cflag |= size | parity | CLOCAL | CREAD | (twoStopBits ? CSTOPB : 0);
        ::tcsetattr(m_fd, TCSANOW, &t);
        termios now{};
        return ::tcgetattr(m_fd, &now) == 0 && cfgetospeed(&now) == speed &&
               ((now.c_cflag & CSTOPB) != 0) == twoStopBits;
    }
    void Write(const Bytes& b) const {
        ASSERT_EQ(::write(m_fd, b.data(), b.size()), static_cast<ssize_t>(b.size()));
    }

  private:
    int m_fd;
};

struct Served {
    RealtimeLoop loop;
    SimLine line{loop};
    PtyServer server{loop, line};
    Bytes got;

    // Runs the loop until what came back to `program` is `done`, or `limitMs` passed.
    void RunUntil(const Program& program, const std::function<bool(const Bytes&)>& done,
                  int limitMs) {
        loop.Watch(program.Fd(), POLLIN, [&](short) {
            std::uint8_t buf[256];
            const ssize_t n = ::read(program.Fd(), buf, sizeof buf);
            if (n > 0) got.insert(got.end(), buf, buf + n);
            if (done(got)) loop.Stop();
        });
        const auto limit = loop.Schedule(limitMs, [&] { loop.Stop(); });
        std::string error;
        ASSERT_TRUE(loop.Run(&error)) << error;
        loop.Cancel(limit);
        loop.Unwatch(program.Fd());
    }
};

TEST(PtyServer, TheMasterSeesBaudAndStopBitsButNeitherParityNorDataBits) {
    Served s;
    std::string error;
    ASSERT_TRUE(s.server.Open(&error)) << error;
    Program program(s.server.SlavePath());
    ASSERT_TRUE(program.Opened());
    struct Case {
        speed_t speed;
        tcflag_t size;
        tcflag_t parity;
        bool twoStop;
        int baud;
    };
    const Case cases[] = {
        {B19200, CS7, PARENB | PARODD, true, 19200},
        {B2400, CS8, PARENB, false, 2400},
        {B38400, CS8, 0, false, 38400},
        {B9600, CS7, PARENB, true, 9600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.baud);
        ASSERT_TRUE(program.Set(c.speed, c.size, c.parity, c.twoStop));
        const link::PortSettings seen = PtyServer::ReadSettings(s.server.MasterFd());
        EXPECT_EQ(seen.Baud, c.baud);
        EXPECT_EQ(seen.StopBits, c.twoStop ? 2 : 1);
        // What Linux does to a pty: CS8, no parity, whatever was asked for.
        EXPECT_EQ(seen.DataBits, 8);
        EXPECT_EQ(seen.Parity, link::Parity::None);
    }
}

TEST(PtyServer, AControllerAnswersAProgramOnTheSlaveWithTheSettingsItListensWith) {
    Served s;
    s.line.Add(Family::KVM, 1, LineFormat::ProgramDefault());
    s.line.Add(Family::KVN, 2, LineFormat{19200, 8, link::Parity::None, 2, true});
    std::string error;
    ASSERT_TRUE(s.server.Open(&error)) << error;
    EXPECT_FALSE(s.line.SeesCharacterFormat);
    Program program(s.server.SlavePath());
    ASSERT_TRUE(program.Opened());

    const Bytes ascii = link::EncodeFrame(false, link::MakeRequestBody(1, 0x67, 0x0012, 3));
    ASSERT_TRUE(program.Set(B9600, CS7, PARENB, false));
    program.Write(ascii);
    s.RunUntil(
        program, [](const Bytes& b) { return !b.empty() && b.back() == '\n'; }, 3000);
    auto check = link::CheckReply(false, s.got, link::MakeRequestBody(1, 0x67, 0x0012, 3));
    EXPECT_EQ(check.Result, link::ExchangeResult::Good) << check.Message;

    // The program changes its settings between requests: station 2 listens at 19200 8N2 RTU.
    const Bytes rtuBody = link::MakeRequestBody(2, 0x67, 0x0012, 3);
    s.got.clear();
    ASSERT_TRUE(program.Set(B19200, CS8, 0, true));
    program.Write(link::EncodeFrame(true, rtuBody));
    s.RunUntil(
        program, [](const Bytes& b) { return b.size() >= 11; }, 3000);
    check = link::CheckReply(true, s.got, rtuBody);
    EXPECT_EQ(check.Result, link::ExchangeResult::Good) << check.Message;

    // Stop bits are seen: one stop bit is not station 2's format.
    s.got.clear();
    ASSERT_TRUE(program.Set(B19200, CS8, 0, false));
    program.Write(link::EncodeFrame(true, rtuBody));
    s.RunUntil(
        program, [](const Bytes& b) { return !b.empty(); }, 300);
    EXPECT_TRUE(s.got.empty());
    EXPECT_EQ(s.line.Counters().Answered, 2);
}

}  // namespace
}  // namespace korvex::sim
