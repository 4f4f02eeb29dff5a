// A real MQTT broker for the tests: mosquitto on a free loopback port with a configuration of
// the test's own, mosquitto_sub as the independent subscriber, and korvex-cli as a child
// process whose output goes to files the test reads while it runs.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "simulator_child.h"

namespace korvex::testing {

// Generous: the tests run on a loaded two-core machine.
inline constexpr std::chrono::seconds kPatience{60};

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline QJsonObject Json(const std::string& text) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

// True once `done` holds, polled until kPatience has passed.
inline bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
}

// Runs `argv` with standard output and error in files; KORVEX_CONFIG_DIR set when given.
inline pid_t Spawn(const std::vector<std::string>& argv, const std::filesystem::path& out,
                   const std::filesystem::path& err, const std::string& configDir = {}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(o, 1);
        ::dup2(e, 2);
        if (!configDir.empty()) ::setenv("KORVEX_CONFIG_DIR", configDir.c_str(), 1);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    return pid;
}

// The exit status of a child that ends by itself (128 + signal when killed); -1 when it did
// not end within kPatience (it is killed then).
inline int WaitExit(pid_t pid) {
    int status = 0;
    const bool ended = WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; });
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline int FreeLoopbackPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}

inline bool Accepts(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

class Broker {
  public:
    Broker() = default;
    Broker(const Broker&) = delete;
    Broker& operator=(const Broker&) = delete;
    ~Broker() { Stop(); }

    // Starts mosquitto in `dir` with `extra` configuration lines for its listener (the same
    // port again after a Stop); true once it accepts connections.
    bool Start(const std::filesystem::path& dir,
               const std::string& extra = "allow_anonymous true\n") {
        m_dir = dir;
        if (m_port == 0) m_port = FreeLoopbackPort();
        // Started as root, mosquitto would become another user who cannot read the test's folder.
        const std::string user = ::geteuid() == 0 ? "user root\n" : "";
        WriteFile(dir / "mosquitto.conf",
                  user + "persistence false\nlog_dest stderr\nlog_type all\nlistener " +
                      std::to_string(m_port) + " 127.0.0.1\n" + extra);
        m_pid = Spawn({"mosquitto", "-c", (dir / "mosquitto.conf").string()}, dir / "mosquitto.out",
                      dir / "mosquitto.err");
        return WaitFor([&] { return Accepts(m_port); });
    }
    void Stop() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
    }
    int Port() const { return m_port; }
    std::string Log() const { return ReadFile(LogPath()); }
    std::filesystem::path LogPath() const { return m_dir / "mosquitto.err"; }

  private:
    std::filesystem::path m_dir;
    int m_port = 0;
    pid_t m_pid = -1;
};

// "TOPIC PAYLOAD" lines that mosquitto_sub received for `topic` within its wait; `count`
// messages end it early. `extra` are further mosquitto_sub options (TLS, login).
inline std::vector<std::string> Subscribe(int port, const std::string& topic, int count,
                                          const std::filesystem::path& dir, int waitS = 10,
                                          const std::vector<std::string>& extra = {}) {
    std::vector<std::string> argv = {"mosquitto_sub",
                                     "-h",
                                     "127.0.0.1",
                                     "-p",
                                     std::to_string(port),
                                     "-t",
                                     topic,
                                     "-v",
                                     "-C",
                                     std::to_string(count),
                                     "-W",
                                     std::to_string(waitS)};
    argv.insert(argv.end(), extra.begin(), extra.end());
    const pid_t pid = Spawn(argv, dir / "sub.out", dir / "sub.err");
    WaitExit(pid);
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(dir / "sub.out"));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// The retained messages under `topic` as topic -> payload (what a late subscriber is told).
inline std::map<std::string, std::string> Retained(int port, const std::string& topic,
                                                   const std::filesystem::path& dir,
                                                   const std::vector<std::string>& extra = {}) {
    std::vector<std::string> options = {"--retained-only"};
    options.insert(options.end(), extra.begin(), extra.end());
    std::map<std::string, std::string> retained;
    for (const auto& line : Subscribe(port, topic, 1000, dir, 2, options)) {
        const auto space = line.find(' ');
        retained[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
    }
    return retained;
}

// A test folder (the korvex configuration folder too) with the simulator on a link in it.
class MqttFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/korvex-mqtt-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        m_link = (m_dir / "line").string();
    }
    void TearDown() override {
        for (pid_t pid : m_children)
            if (::kill(pid, 0) == 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        m_sim.Stop();
        m_broker.Stop();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    bool StartSimulator(const std::vector<std::string>& stations) {
        return m_sim.Start(m_link, stations);
    }
    // korvex-cli with `args`, its output in NAME.out and NAME.err.
    pid_t StartCli(const std::string& name, std::vector<std::string> args) {
        args.insert(args.begin(), KORVEX_CLI_PATH);
        const pid_t pid =
            Spawn(args, m_dir / (name + ".out"), m_dir / (name + ".err"), m_dir.string());
        m_children.push_back(pid);
        return pid;
    }
    // The exit status of a korvex-cli started by StartCli (see WaitExit).
    int WaitCli(pid_t pid) {
        std::erase(m_children, pid);
        return WaitExit(pid);
    }
    std::string Out(const std::string& name) const { return ReadFile(m_dir / (name + ".out")); }
    std::string Err(const std::string& name) const { return ReadFile(m_dir / (name + ".err")); }
    std::string Url() const {
        return "mqtt://127.0.0.1:" + std::to_string(m_broker.Port()) + "/korvex";
    }

    std::filesystem::path m_dir;
    std::string m_link;
    SimulatorChild m_sim;
    Broker m_broker;
    std::vector<pid_t> m_children;
};

}  // namespace korvex::testing
