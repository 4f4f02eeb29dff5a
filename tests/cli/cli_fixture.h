// Runs the real korvex-cli as a child process, with its own configuration folder and a
// pseudo-terminal the test can play the far side of.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pseudo_terminal.h"

namespace korvex::testing {

struct CliRun {
    int Exit = -1;
    std::string Out;
    std::string Err;
};

inline std::string ReadAll(int fd) {
    std::string s;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<std::size_t>(n));
    return s;
}

// Ends a verb that is still running after `ms` (without reaping it, so that Run still gets its
// status): a verb that should have ended fails its test instead of hanging it.
inline void KillUnlessEnded(pid_t cli, int ms) {
    for (int waited = 0; waited < ms; waited += 50) {
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(cli), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == cli)
            return;
        ::usleep(50 * 1000);
    }
    ::kill(cli, SIGKILL);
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
