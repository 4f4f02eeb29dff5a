// Runs the real korvex-cli as a child process, with its own configuration folder and a
// pseudo-terminal the test can play the far side of.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace korvex::testing {

struct CliRun {
    int Exit = -1;
    std::string Out;
    std::string Err;
};

class Pty {
  public:
    Pty() {
        char name[256] = {};
        struct termios raw {};
        cfmakeraw(&raw);
        if (openpty(&m_master, &m_slave, name, &raw, nullptr) == 0) m_path = name;
        // korvex-cli runs as a child: it must not inherit our side, or closing the master
        // would not hang its device up.
        ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
        ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    }
    ~Pty() {
        if (m_master >= 0) ::close(m_master);
        if (m_slave >= 0) ::close(m_slave);
    }
    const std::string& Path() const { return m_path; }
    int Master() const { return m_master; }
    // The far side goes away: the program's device hangs up, as a pulled USB adapter does.
    void CloseMaster() {
        if (m_master >= 0) ::close(m_master);
        m_master = -1;
    }

    // Reads until `done` holds for what was read, or `ms` pass.
    std::string ReadUntil(const std::function<bool(const std::string&)>& done,
                          int ms = 5000) const {
        std::string got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done(got) && std::chrono::steady_clock::now() < end) {
            pollfd p{m_master, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0 && (p.revents & POLLIN)) {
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

inline std::string ReadAll(int fd) {
    std::string s;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<std::size_t>(n));
    return s;
}

class CliFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/korvex-cli-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_config = tmpl;
        ASSERT_FALSE(m_pty.Path().empty());
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(m_config, ec);
    }

    // Runs korvex-cli with `args`; `peer` plays the far side while it runs.
    CliRun Run(std::vector<std::string> args,
               const std::function<void(const Pty&, pid_t)>& peer = {}) {
        int out[2], err[2];
        if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(out[1], 1);
            ::dup2(err[1], 2);
            ::close(out[0]);
            ::close(err[0]);
            ::setenv("KORVEX_CONFIG_DIR", m_config.c_str(), 1);
            std::vector<char*> argv;
            static std::string program = KORVEX_CLI_PATH;
            argv.push_back(program.data());
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        if (peer) peer(m_pty, pid);
        CliRun r;
        r.Out = ReadAll(out[0]);
        r.Err = ReadAll(err[0]);
        ::close(out[0]);
        ::close(err[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        r.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return r;
    }

    std::filesystem::path m_config;
    Pty m_pty;
};

}  // namespace korvex::testing
