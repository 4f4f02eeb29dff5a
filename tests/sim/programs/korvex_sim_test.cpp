// korvex-sim and korvex-cli sim as programs: started as child processes, talked to by the real
// korvex-cli send through the pseudo-terminal they publish.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A child process with its standard output and error on pipes.
class Child {
  public:
    // Connects the child's standard output and error to two pipes and points KORVEX_CONFIG_DIR at
    // the test's folder. The parent must close its copies of the write ends, or the reads in Wait
    // would not see end of file. If execv fails, the child leaves through _exit with 127 and so
    // skips the exit handlers it inherited from the test program.
    Child(const std::string& program, std::vector<std::string> args, const fs::path& config) {
        int out[2], err[2];
        if (::pipe(out) != 0 || ::pipe(err) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(out[1], 1);
            ::dup2(err[1], 2);
            ::close(out[0]);
            ::close(err[0]);
            ::setenv("KORVEX_CONFIG_DIR", config.c_str(), 1);
            // The pointers refer into p and args, so neither may change before execv. The list has
            // to end with a null pointer.
            std::vector<char*> argv;
            std::string p = program;
            argv.push_back(p.data());
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(p.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        m_out = out[0];
        m_err = err[0];
    }
    // Ends a child that was not waited for, for instance after a failed ASSERT, so that no
    // simulator outlives its test. After Wait the pid is left untouched, since the system may have
    // given it to another process.
    ~Child() {
        if (m_pid > 0 && !m_reaped) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0) ::close(m_out);
        if (m_err >= 0) ::close(m_err);
    }

    // One line of standard output without its LF; empty after `ms` without one.
    std::string ReadLine(int ms = 5000) {
        // The deadline is fixed once, so output that arrives in pieces cannot stretch the wait
        // beyond `ms`.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            // The buffer is searched before polling, because one read may bring several lines. The
            // rest stays for the next call, which would otherwise wait for output that has already
            // arrived.
            if (const auto nl = m_outBuffer.find('\n'); nl != std::string::npos) {
                std::string line = m_outBuffer.substr(0, nl);
                m_outBuffer.erase(0, nl + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  end - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0) return {};
            pollfd p{m_out, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) return {};
            char buf[256];
            const ssize_t n = ::read(m_out, buf, sizeof buf);
            // End of file and read errors also give an empty line; an unfinished line stays in the
            // buffer, where Out can show it.
            if (n <= 0) return {};
            m_outBuffer.append(buf, static_cast<std::size_t>(n));
        }
    }
    // Waits for the end; the exit status, or 128 + the signal.
    int Wait() {
        std::string rest;
        char buf[4096];
        ssize_t n;
        // Reads until the child closes its standard output, so for a running simulator this blocks
        // until the process ends. Send the signal first.
        while ((n = ::read(m_out, buf, sizeof buf)) > 0)
            m_outBuffer.append(buf, static_cast<std::size_t>(n));
        while ((n = ::read(m_err, buf, sizeof buf)) > 0)
            m_errText.append(buf, static_cast<std::size_t>(n));
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_reaped = true;
        // A child killed by SIGKILL gives 128 + 9 = 137, which keeps a crash apart from the exit
        // statuses 0, 1 and 2 that the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    void Signal(int signal) const { ::kill(m_pid, signal); }
    // Holds what ReadLine has not taken yet; it is complete once Wait has returned.
    const std::string& Out() const { return m_outBuffer; }
    // Filled by Wait alone, so it is empty until then.
    const std::string& Err() const { return m_errText; }

  private:
    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
    bool m_reaped = false;
    std::string m_outBuffer;
    std::string m_errText;
};

// Gives a test its own temporary folder, which serves as the configuration folder of the child
// processes and holds the link to the pseudo-terminal.
class KorvexSimTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/korvex-sim-test-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        m_link = m_dir / "line";
    }
    // The Child objects of a test body are gone by now, so no process still uses the folder. The
    // error_code overload keeps a failed removal from throwing.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    struct Run {
        int Exit;
        std::string Out;
        std::string Err;
    };
    // Runs korvex-cli to its end. Wait has to come before Out and Err, because it collects their
    // text.
    Run Cli(std::vector<std::string> args) {
        Child c(KORVEX_CLI_PATH, std::move(args), m_dir);
        Run r;
        r.Exit = c.Wait();
        r.Out = c.Out();
        r.Err = c.Err();
        return r;
    }
    // Uses the link as the port, so a simulator must already be serving it; reading its first
    // output line makes sure of that.
    Run Send(std::vector<std::string> more) {
        std::vector<std::string> args = {"send", "--port", m_link.string()};
        args.insert(args.end(), more.begin(), more.end());
        return Cli(args);
    }

    fs::path m_dir;
    fs::path m_link;
};

TEST_F(KorvexSimTest, ItAnswersKorvexCliSendInAsciiAndInRtuThroughItsLink) {
    // Station 1 gives no line settings and must come up with the defaults 9600 7E1 ASCII; station
    // 2 spells out its own.
    Child sim(KORVEX_SIM_PATH, {"--link", m_link.string(), "1:KVM", "2:KVN:rtu:19200:8N1"}, m_dir);
    const std::string path = sim.ReadLine();
    // rfind with position 0 matches at the start of the string only, so this is a prefix test. An
    // empty line after a timeout fails it too.
    ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;
    EXPECT_EQ(fs::read_symlink(m_link).string(), path);
    EXPECT_EQ(sim.ReadLine(), "station 1: KVM 9600 7E1 ASCII");
    EXPECT_EQ(sim.ReadLine(), "station 2: KVN 19200 8N1 RTU");

    // The identification read, as the tester sends a user-defined function.
    const auto ascii =
        Send({"--station", "01", "--function", "67", "--register", "0012", "--data", "0003"});
    EXPECT_EQ(ascii.Exit, 0) << ascii.Out << ascii.Err;
    // Searching for a part of the output leaves the rest of the tester's text, and whatever
    // follows these digits, open.
    EXPECT_NE(ascii.Out.find("reply: :01670600020001"), std::string::npos) << ascii.Out;

    const std::vector<std::string> rtu19200 = {"--framing",   "rtu",  "--baud",      "19200",
                                               "--parity",    "none", "--data-bits", "8",
                                               "--stop-bits", "1"};
    auto args = rtu19200;
    args.insert(args.end(),
                {"--station", "02", "--function", "67", "--register", "0012", "--data", "0003"});
    const auto rtu = Send(args);
    EXPECT_EQ(rtu.Exit, 0) << rtu.Out << rtu.Err;
    EXPECT_NE(rtu.Out.find("reply: 02670600020002"), std::string::npos) << rtu.Out;

    // At another baud rate station 2 does not hear: the tester times out.
    args = rtu19200;
    // Index 3 is the value after "--baud". The copy is changed, while rtu19200 keeps the settings
    // that station 2 listens with.
    args[3] = "9600";
    args.insert(args.end(),
                {"--station", "02", "--function", "03", "--register", "4701", "--count", "1"});
    const auto deaf = Send(args);
    EXPECT_EQ(deaf.Exit, 1) << deaf.Out << deaf.Err;

    sim.Signal(SIGTERM);
    // Status 0 shows that SIGTERM was handled; an unhandled one would give 128 + 15 = 143.
    EXPECT_EQ(sim.Wait(), 0) << sim.Err();
    // symlink_status looks at the link itself. A plain exists would follow it and report false for
    // a leftover link whose terminal is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(m_link))) << "the link is removed";
}

TEST_F(KorvexSimTest, KorvexCliSimServesTheSameLine) {
    Child sim(KORVEX_CLI_PATH, {"sim", "--link", m_link.string(), "7:KV7"}, m_dir);
    ASSERT_EQ(sim.ReadLine().rfind("/dev/pts/", 0), 0u) << sim.Err();
    const auto r =
        Send({"--station", "07", "--function", "67", "--register", "0012", "--data", "0003"});
    EXPECT_EQ(r.Exit, 0) << r.Out << r.Err;
    EXPECT_NE(r.Out.find("reply: :07670600020006"), std::string::npos) << r.Out;
    sim.Signal(SIGINT);
    EXPECT_EQ(sim.Wait(), 0) << sim.Err();
    EXPECT_FALSE(fs::exists(fs::symlink_status(m_link)));
}

TEST_F(KorvexSimTest, BadArgumentsAndBadScenariosExitWithStatus2AndSayWhy) {
    const fs::path scenario = m_dir / "bad.ini";
    std::ofstream(scenario) << "[line]\nno-reply = 5%\n[station 1]\npv = warm\n";
    const fs::path huge = m_dir / "huge.ini";
    std::ofstream(huge) << "[line]\nno-reply = 5%\n[station 1]\npv = 1e308\n";
    // Nothing writes to this FIFO, and a plain blocking open for reading would wait for a writer.
    // The case thus also shows that the program exits instead of hanging.
    const fs::path fifo = m_dir / "fifo.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> args;
        std::string said;
    };
    const Case cases[] = {
        {{}, "at least one controller"},
        {{"1:KVX"}, "unknown family 'KVX'"},
        {{"0:KVM"}, "'0' is not 1 to 247"},
        {{"1:KVM", "1:KVN"}, "station 1 is given twice"},
        {{"1:KVM:rtu:9600:7E1"}, "8 data bits"},
        {{"1:KVM:ascii:1200"}, "baud rate '1200'"},
        {{"1:KVM:ascii:9600:7X1"}, "character format '7X1'"},
        {{"--turnaround", "1:KVM"}, "--turnaround needs milliseconds"},
        {{"--frobnicate", "1:KVM"}, "unknown option '--frobnicate'"},
        {{"--scenario", scenario.string(), "1:KVM"},
         scenario.string() + ":4: bad value 'warm' for pv"},
        {{"--scenario", (m_dir / "none.ini").string(), "1:KVM"}, "cannot read the scenario file"},
        {{"--scenario", m_dir.string(), "1:KVM"}, m_dir.string() + ": is a folder"},
        {{"--scenario", fifo.string(), "1:KVM"}, fifo.string() + ": is not a regular file"},
        {{"--scenario", huge.string(), "1:KVM"}, huge.string() + ":4: pv: PV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        Child sim(KORVEX_SIM_PATH, c.args, m_dir);
        EXPECT_EQ(sim.Wait(), 2);
        EXPECT_NE(sim.Err().find(c.said), std::string::npos) << sim.Err();
        // Nothing may reach standard output, where a caller would expect the path of the terminal.
        EXPECT_TRUE(sim.Out().empty()) << sim.Out();
    }
}

TEST_F(KorvexSimTest, ALinkOfAnEarlierRunIsReplacedButNothingElseIsOverwritten) {
    // Stands for the link of an earlier run: it points at a terminal path, which is what allows
    // the simulator to replace it.
    ASSERT_EQ(::symlink("/dev/pts/999", m_link.c_str()), 0);
    {
        Child sim(KORVEX_SIM_PATH, {"--link", m_link.string(), "1:KVM"}, m_dir);
        const std::string path = sim.ReadLine();
        EXPECT_EQ(fs::read_symlink(m_link).string(), path);
        sim.Signal(SIGTERM);
        EXPECT_EQ(sim.Wait(), 0);
    }
    const fs::path file = m_dir / "notes.txt";
    std::ofstream(file) << "keep me\n";
    const fs::path other = m_dir / "other";
    ASSERT_EQ(::symlink(file.c_str(), other.c_str()), 0);
    // One is a regular file, the other a link that leads to a file and not to a terminal. Both
    // must be refused with status 1, as opposed to 2 for bad arguments.
    for (const fs::path& taken : {file, other}) {
        SCOPED_TRACE(taken.string());
        Child sim(KORVEX_SIM_PATH, {"--link", taken.string(), "1:KVM"}, m_dir);
        EXPECT_EQ(sim.Wait(), 1);
        EXPECT_NE(sim.Err().find("left alone"), std::string::npos) << sim.Err();
    }
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    // Checked through the file itself, since a simulator that wrote through the link would have
    // changed this text.
    EXPECT_EQ(text, "keep me");
    EXPECT_EQ(fs::read_symlink(other), file);
}

}  // namespace
