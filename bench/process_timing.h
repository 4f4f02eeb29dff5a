// Child processes timed from outside, for the benchmarks that measure what a user waits for:
// start a program, wait for it (or for a moment of its own), read its memory, end it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace korvex::bench {

using Clock = std::chrono::steady_clock;

inline double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Starts `argv` with `extraEnv` ("NAME=value") added to this process's environment; standard
// output and error go to /dev/null unless `quiet` is false. -1 when it cannot start.
inline pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                   bool quiet = true) {
    std::vector<std::string> env = extraEnv;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        if (std::none_of(extraEnv.begin(), extraEnv.end(),
                         [&](const std::string& x) { return x.substr(0, x.find('=')) == name; }))
            env.push_back(entry);
    }
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// The resident memory of a running process, in MB (VmRSS); 0 when it cannot be read.
inline double RssMb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Runs `argv` to its end: the wall time in ms, or -1 when it failed to start or exit 0.
inline double TimeToExit(const std::vector<std::string>& argv,
                         const std::vector<std::string>& extraEnv = {}) {
    const auto start = Clock::now();
    const pid_t pid = Spawn(argv, extraEnv);
    if (pid < 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double ms = MsSince(start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

inline void EndProcess(pid_t pid) {
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

// Median of `runs` timings of `argv` to its end; -1 when any run failed.
inline double MedianTimeToExit(const std::vector<std::string>& argv, int runs,
                               const std::vector<std::string>& extraEnv = {}) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const double t = TimeToExit(argv, extraEnv);
        if (t < 0) return -1;
        ms.push_back(t);
    }
    return Median(ms);
}

// "  name  figure  floor  ratio  goal": one line of a side-by-side table.
inline bool PrintRatio(const char* what, double figure, double floor, double goal,
                       const char* unit) {
    const double ratio = floor > 0 ? figure / floor : 0;
    const bool met = figure >= 0 && floor > 0 && ratio <= goal;
    std::printf("%-44s %10.2f %-3s floor %10.2f %-3s  ratio %5.2f  goal <= %.1f  %s\n", what,
                figure, unit, floor, unit, ratio, goal, met ? "met" : "NOT MET");
    return met;
}

}  // namespace korvex::bench
