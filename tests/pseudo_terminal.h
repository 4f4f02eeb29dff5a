// A pseudo-terminal pair whose far side (the master) a test plays: the program under test
// opens Path() as its serial device.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

namespace korvex::testing {

class Pty {
  public:
    Pty() {
        char name[256] = {};
        struct termios raw {};
        cfmakeraw(&raw);
        if (openpty(&m_master, &m_slave, name, &raw, nullptr) == 0) m_path = name;
        // A program under test may run as a child: it must not inherit our side, or closing
        // the master would not hang its device up.
        ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
        ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    }
    ~Pty() {
        if (m_master >= 0) ::close(m_master);
        if (m_slave >= 0) ::close(m_slave);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    const std::string& Path() const { return m_path; }
    int Master() const { return m_master; }
    // The far side goes away: the program's device hangs up, as a pulled USB adapter does.
    void CloseMaster() {
        if (m_master >= 0) ::close(m_master);
        m_master = -1;
    }

    // Reads until `done` holds for what was read, or `ms` pass. `between` (when given) runs
    // before each wait for input: a test of an in-process port runs its event loop there.
    std::string ReadUntil(const std::function<bool(const std::string&)>& done, int ms = 5000,
                          const std::function<void()>& between = {}) const {
        std::string got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done(got) && std::chrono::steady_clock::now() < end) {
            if (between) between();
            pollfd p{m_master, POLLIN, 0};
            if (::poll(&p, 1, between ? 10 : 50) > 0 && (p.revents & POLLIN)) {
                char buf[256];
                const ssize_t n = ::read(m_master, buf, sizeof buf);
                if (n > 0) got.append(buf, static_cast<std::size_t>(n));
            }
        }
        return got;
    }
    std::string ReadLine() const {
        return ReadUntil([](const std::string& s) { return !s.empty() && s.back() == '\n'; });
    }
    std::string ReadBytes(std::size_t n) const {
        return ReadUntil([n](const std::string& s) { return s.size() >= n; });
    }
    void Write(const std::string& bytes) const {
        ASSERT_EQ(::write(m_master, bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
    }

  private:
    int m_master = -1;
    int m_slave = -1;  // held open so that the device stays up between runs
    std::string m_path;
};

}  // namespace korvex::testing
