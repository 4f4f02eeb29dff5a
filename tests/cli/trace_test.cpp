// korvex-cli VERB --trace: every frame on the line as a line of text or JSON, passwords hidden.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "link/frame_codec.h"
#include "simulator_child.h"

namespace {

using korvex::testing::CliFixture;
using korvex::testing::CliRun;
using korvex::testing::Pty;

// Reads back what --trace wrote, from a file or from standard error, and checks it line by line
// against the exchanges that took place. Slurp loads a file and Lines splits the text, dropping
// empty lines so that a count of lines is a count of entries. The tests of send answer from a
// callback on the pseudo-terminal, while the monitor, recorder and search talk to a simulator
// child. With the simulator, a station number it was not given supplies the time-outs.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

// A file that cannot be opened gives an empty string, so a missing trace shows up as a failed
// expectation about its content.
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

class TraceTest : public CliFixture {};

TEST_F(TraceTest, ATesterExchangeIsOneLineWithItsFramesSenderAndOutcome) {
    struct Case {
        const char* what;
        std::vector<std::string> options;
        std::vector<std::string> expected;  // in the one line
    };
    const std::string trace = (m_config / "trace.txt").string();
    // Both cases write to the same path and each expects a single line, so the second run must
    // replace the first trace, not append to it. They also cover both spellings of the option. In
    // JSON the backslashes of the shown \r\n are doubled, and register 4701 hex appears as decimal
    // 18177.
    const std::vector<Case> cases = {
        {"text", {"--trace", trace},
         {" tester good TX :010347010001B3\\r\\n RX :01030200FA00\\r\\n", "9600-7E1"}},
        {"json",
         {"--trace=" + trace, "--trace-json"},
         {"\"source\":\"tester\"", "\"outcome\":\"good\"", "\"request\":\":010347010001B3\\\\r\\\\n\"",
          "\"reply\":\":01030200FA00\\\\r\\\\n\"", "\"baud\":9600", "\"register\":18177"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"send",     "--port",     m_pty.Path(), "--station", "01",
                                         "--function", "03",       "--register", "4701",
                                         "--count",  "1"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun r = Run(args, [&](const Pty& pty, pid_t) {
            pty.ReadLine();
            pty.Write(korvex::link::MakeAsciiFrame(":01030200FA"));
        });
        ASSERT_EQ(r.Exit, 0) << r.Err;
        const auto lines = Lines(Slurp(trace));
        ASSERT_EQ(lines.size(), 1u) << Slurp(trace);
        for (const std::string& part : c.expected)
            EXPECT_NE(lines[0].find(part), std::string::npos) << part << "\n" << lines[0];
    }
}

TEST_F(TraceTest, APasswordWriteShowsStarsOnStandardErrorAndATimeOutItsTicks) {
    const CliRun r = Run({"send", "--port", m_pty.Path(), "--station", "01", "--function", "06",
                          "--register", "106B", "--count", "4D2C", "--trace", "-"},
                         [&](const Pty& pty, pid_t) { pty.ReadLine(); });  // never answers
    // Exit 2 would mean that the arguments were refused and nothing was traced, which would make
    // the checks below pointless.
    ASSERT_NE(r.Exit, 2) << r.Err;
    const auto lines = Lines(r.Err);
    // The trace shares standard error with the program's messages, so its line is picked out by
    // the sender name.
    const auto at = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find(" tester ") != std::string::npos;
    });
    ASSERT_NE(at, lines.end()) << r.Err;
    // Six stars cover the four digits of the value and the two of the LRC. A visible LRC would
    // give away the sum of the two hidden bytes.
    EXPECT_NE(at->find("TX :0106106B******\\r\\n"), std::string::npos) << *at;
    EXPECT_NE(at->find(" timeout "), std::string::npos) << *at;
    // The whole stream is searched, because the value must not appear in a message outside the
    // trace line either.
    EXPECT_EQ(r.Err.find("4D2C"), std::string::npos) << r.Err;
}

TEST_F(TraceTest, AFileThatCannotBeWrittenStopsTheVerbBeforeItSendsAnything) {
    const CliRun r = Run({"send", "--port", m_pty.Path(), "--station", "01", "--function", "03",
                          "--register", "4701", "--count", "1", "--trace",
                          (m_config / "no-such-folder" / "t.txt").string()});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_NE(r.Err.find("no-such-folder"), std::string::npos) << r.Err;
    // A --trace with no value is bad usage, exit 2, unlike a well-formed path that cannot be
    // written, which gives exit 1.
    const CliRun usage = Run({"send", "--port", m_pty.Path(), "--trace"});
    EXPECT_EQ(usage.Exit, 2) << usage.Err;
}

TEST_F(TraceTest, TheMonitorsTraceHasEveryExchangeOfItsCycles) {
    const std::string link = (m_config / "line").string();
    korvex::testing::SimulatorChild sim;
    ASSERT_TRUE(sim.Start(link, {"1:KVM"}));
    const std::string trace = (m_config / "monitor.trace").string();
    // Only station 1 is simulated, so each request to station 7 runs into its time-out. The run
    // still exits with 0.
    const CliRun r = Run({"monitor", "--port", link, "--station", "1", "--station", "7",
                          "--count", "2", "--trace", trace});
    sim.Stop();
    ASSERT_EQ(r.Exit, 0) << r.Err;
    std::size_t good = 0;
    std::size_t timeOuts = 0;
    for (const std::string& line : Lines(Slurp(trace))) {
        EXPECT_NE(line.find(" monitor "), std::string::npos) << line;
        const bool isGood = line.find(" good ") != std::string::npos;
        const bool isTimeOut = line.find(" timeout ") != std::string::npos;
        // Other outcomes are left uncounted, though the line must still carry the monitor's name.
        if (!isGood && !isTimeOut) continue;
        // The outcome has to match the address in the frame: good for station 01, a time-out for
        // 07. A reply credited to the wrong station would fail here.
        EXPECT_TRUE(line.find(isGood ? " TX :01" : " TX :07") != std::string::npos) << line;
        good += isGood;
        timeOuts += isTimeOut;
    }
    EXPECT_GE(good, 8u);  // a cycle of status steps for station 1 at least
    // Station 7 never answers: each time-out the monitor reported is one line of the trace.
    std::size_t reported = 0;
    for (const std::string& line : Lines(r.Err))
        if (line.find("station 7: 接收资料愈时") != std::string::npos) ++reported;
    EXPECT_GE(timeOuts, 1u);
    EXPECT_EQ(timeOuts, reported) << r.Err;
}

// The recorder and the search tell the log who they are and how each exchange ended.
TEST_F(TraceTest, TheRecorderAndTheSearchAreSeenWithTheirOutcomes) {
    const std::string link = (m_config / "line").string();
    korvex::testing::SimulatorChild sim;
    ASSERT_TRUE(sim.Start(link, {"1:KVM"}));
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::string> seen;
    };
    // Each verb gets one station that answers and one that does not, 4 for the recorder and 2 for
    // the search, so both outcomes occur in a single run. In :0103 the first two digits are the
    // station and the next two the function.
    const std::vector<Case> cases = {
        {"record",
         {"record", "--port", link, "--station", "1", "--station", "4", "--interval", "0.5",
          "--count", "2", "-o", (m_config / "run.rec").string()},
         {" recorder good TX :0103", " recorder timeout TX :0403"}},
        {"scan",
         {"scan", "--port", link, "--stations", "1-2", "--quick"},
         {" scan good TX :01", " scan timeout TX :02"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The trace is named after the case, so the lines of one verb cannot satisfy the
        // expectations of the other.
        const std::string trace = (m_config / (std::string(c.what) + ".trace")).string();
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--trace", trace});
        const CliRun r = Run(args);
        ASSERT_EQ(r.Exit, 0) << r.Err;
        const std::string frames = Slurp(trace);
        for (const std::string& part : c.seen)
            EXPECT_NE(frames.find(part), std::string::npos) << part << "\n" << frames;
    }
}

}  // namespace
