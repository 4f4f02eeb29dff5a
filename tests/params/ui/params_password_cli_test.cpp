// korvex-cli params password against korvex-cli's own simulator on a pseudo-terminal: the verb
// runs in this process on the Qt event loop, the password on its standard input; the
// simulator is a child process that the test stops again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QStringList>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "cli/verb_params_password.h"
#include "simulator_child.h"

namespace {

// Exit starts at -1, a value the tests never expect (they look for 0, 1 or 2), so a Run that could
// not even make its pipe fails the comparison instead of passing for a result of the verb.
struct VerbRun {
    int Exit = -1;
    std::string Out;
};

// Each test gets its own folder, scenario file and simulator process, so a protection level or
// password changed in one test cannot reach the next. The folder also serves as the configuration
// folder, which keeps the user's own settings out of the run.
class ParamsPasswordCli : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char folder[] = "/tmp/korvex-password-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        m_folder = folder;
        ::setenv("KORVEX_CONFIG_DIR", m_folder.c_str(), 1);
        const std::string scenario = (m_folder / "line.ini").string();
        // The temporary stream is closed at the end of this statement, so the whole scenario is on
        // disk before the simulator is started with it.
        std::ofstream(scenario) << "[station 2]\nprotection = 2\npasswords-enabled = 1, 3\n"
                                   "password1 = 1A2B\n";
        m_link = (m_folder / "line").string();
        ASSERT_TRUE(m_sim.Start(m_link, {"--scenario", scenario, "2:KVN", "5:KVM"}))
            << "the simulator published no link";
    }
    void TearDown() override {
        // The simulator's link lies inside the folder, so the process is stopped before the folder
        // goes. TearDown also runs after a failed assertion in SetUp.
        m_sim.Stop();
        ::unsetenv("KORVEX_CONFIG_DIR");
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // TearDown.
        std::filesystem::remove_all(m_folder, ec);
    }

    // Runs the verb with `input` on standard input; its standard output is caught.
    VerbRun Run(QStringList options, const std::string& input) {
        int in[2];
        // The whole input is written before anything reads it, which works because these few bytes
        // fit in the pipe's buffer; a much larger input would block here. Closing the write end
        // then gives the verb end of file after the input.
        if (::pipe(in) != 0) return {};
        (void)!::write(in[1], input.data(), input.size());
        ::close(in[1]);
        // Output goes to a file and not to a second pipe: the verb runs in this same process, so
        // nobody could drain a pipe while it prints.
        const std::string outPath = (m_folder / "out.txt").string();
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Text that the test runner has already buffered must leave through the real standard
        // output before descriptor 1 is redirected, or it would land in out.txt.
        std::fflush(stdout);
        const int savedIn = ::dup(0);
        const int savedOut = ::dup(1);
        ::dup2(in[0], 0);
        ::dup2(out, 1);
        ::close(in[0]);
        ::close(out);
        // End of file is sticky in both stdin and std::cin. Without clearing them, the end reached
        // in one Run would make the next one see no input.
        std::clearerr(stdin);
        std::cin.clear();
        QStringList arguments{"korvex-cli", "params", "password", "--port",
                              QString::fromStdString(m_link)};
        arguments += options;
        VerbRun r;
        r.Exit = korvex::cli::RunParamsPassword(arguments);
        // The flush must come while descriptor 1 still points to the file; after the restore the
        // verb's last output would go to the terminal and be lacking in r.Out.
        std::fflush(stdout);
        ::dup2(savedIn, 0);
        ::dup2(savedOut, 1);
        ::close(savedIn);
        ::close(savedOut);
        std::clearerr(stdin);
        std::cin.clear();
        std::ifstream file(outPath);
        r.Out.assign(std::istreambuf_iterator<char>(file), {});
        return r;
    }

    std::filesystem::path m_folder;
    std::string m_link;
    korvex::testing::SimulatorChild m_sim;
};

TEST_F(ParamsPasswordCli, ChangesTheProtectionAndPrintsWhatTheStationReports) {
    // The steps share one running simulator, so their order matters. It starts at level 2 with
    // password 1 set to 1A2B; the second step gives that in lower case and reaches level 0. The
    // third turns password 2 on as BEEF, so BEEE in the fourth is refused and password 2 is still
    // reported as on.
    struct Step {
        QStringList options;
        std::string input;
        int exit;
        std::string printed;
    } steps[] = {
        // Level 1 needs the level-2 password, which is off: nothing is written.
        {{"--station", "2", "--level", "1"}, "1A2B\n", 1, "level 2 \"PV,SV可擦写\""},
        {{"--station", "2", "--level", "0"}, "1a2b\n", 0, "level 0 \"无防护等级\""},
        {{"--station", "2", "--enable", "2"}, "BEEF\n", 0, "password 2 致能"},
        {{"--station", "2", "--disable", "2"},
         "BEEE\n",
         1,
         "password 2 致能  password 3 致能  refused"},
        {{"--station", "2", "--level", "3"}, "", 0, "level 3 \"PV,SV可读\""},
        {{"--station", "5", "--level", "3"}, "", 1, "not possible"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.options.join(' ').toStdString());
        const VerbRun r = Run(s.options, s.input);
        EXPECT_EQ(r.Exit, s.exit) << r.Out;
        EXPECT_NE(r.Out.find(s.printed), std::string::npos) << r.Out;
        // The password is never printed.
        EXPECT_EQ(r.Out.find("BEE"), std::string::npos) << r.Out;
        // The search for "BEE" above covers both BEEF and BEEE with one prefix.
        EXPECT_EQ(r.Out.find("1A2B"), std::string::npos) << r.Out;
    }
}

TEST_F(ParamsPasswordCli, RefusesAPasswordOnTheCommandLineOrOfTheWrongShape) {
    // Exit code 2 marks a command or password that is malformed, as opposed to 1 for a change that
    // was not carried out. In turn: a password given as an argument, three digits, a G that is no
    // hex digit, no password at all, a level above 3, two actions at once, and no station.
    struct Case {
        QStringList options;
        std::string input;
    } cases[] = {
        {{"--station", "2", "--level", "0", "1A2B"}, ""},
        {{"--station", "2", "--level", "0"}, "1A2\n"},
        {{"--station", "2", "--level", "0"}, "1A2G\n"},
        {{"--station", "2", "--level", "0"}, ""},
        {{"--station", "2", "--level", "4"}, "1A2B\n"},
        {{"--station", "2", "--level", "0", "--enable", "1"}, "1A2B\n"},
        {{"--level", "0"}, "1A2B\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        EXPECT_EQ(Run(c.options, c.input).Exit, 2);
    }
}

}  // namespace
