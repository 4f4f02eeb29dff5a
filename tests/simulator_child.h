// korvex-cli's own simulator as a child process on a pseudo-terminal published at a link: the
// far side of the tests that run a verb against simulated controllers. Stopped with SIGTERM
// (which removes the link) when the object goes.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace korvex::testing {

class SimulatorChild {
  public:
    SimulatorChild() = default;
    SimulatorChild(const SimulatorChild&) = delete;
    SimulatorChild& operator=(const SimulatorChild&) = delete;
    ~SimulatorChild() { Stop(); }

    // Starts `korvex-cli sim --link LINK ARGS...`; true once the link is there.
    bool Start(const std::string& link, const std::vector<std::string>& args) {
        std::vector<std::string> all = {KORVEX_CLI_PATH, "sim", "--link", link};
        all.insert(all.end(), args.begin(), args.end());
        m_pid = ::fork();
        if (m_pid == 0) {
            const int devnull = ::open("/dev/null", O_WRONLY);
            ::dup2(devnull, 1);
            ::dup2(devnull, 2);
            std::vector<char*> argv;
            for (auto& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(KORVEX_CLI_PATH, argv.data());
            ::_exit(127);
        }
        for (int i = 0; i < 200 && !std::filesystem::exists(link); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        return std::filesystem::exists(link);
    }
    // Starts `PROGRAM [sim] --SCHEME PORT ARGS...` ("sim" when PROGRAM is korvex-cli; SCHEME tcp
    // or rfc2217) and returns the address it serves, "SCHEME://127.0.0.1:N" (PORT 0 takes a
    // free one); empty on failure.
    std::string StartTcp(const std::string& program, bool viaCli, int port,
                         const std::vector<std::string>& args, const std::string& scheme = "tcp") {
        std::vector<std::string> all = {program};
        if (viaCli) all.push_back("sim");
        all.insert(all.end(), {"--" + scheme, std::to_string(port)});
        all.insert(all.end(), args.begin(), args.end());
        int out[2];
        if (::pipe(out) != 0) return {};
        m_pid = ::fork();
        if (m_pid == 0) {
            const int devnull = ::open("/dev/null", O_WRONLY);
            ::dup2(out[1], 1);
            ::dup2(devnull, 2);
            ::close(out[0]);
            std::vector<char*> argv;
            for (auto& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // The first line is the address, printed once the server listens.
        std::string line;
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
        // Kept open while the simulator runs: what it prints after the address must not meet
        // a closed pipe.
        m_out = out[0];
        return line.rfind(scheme + "://", 0) == 0 ? line : std::string();
    }
    void Stop() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        if (m_out >= 0) ::close(m_out);
        m_out = -1;
    }

  private:
    pid_t m_pid = -1;
    int m_out = -1;
};

}  // namespace korvex::testing
