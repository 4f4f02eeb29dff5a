// korvex-cli record, scan and reconfig against the simulator over hostile lines: a 2-wire
// adapter that hands every request back, and device servers that send each reply twice (right
// behind it, or 60 ms later).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "simulator_child.h"

namespace {

using korvex::testing::CliFixture;
using korvex::testing::CliRun;

// Runs whole verbs over a simulated line that echoes requests or repeats replies, and checks that
// stations are still found, recorded and polled. A test first calls StartLine, which writes the
// fault settings to a scenario file and starts the simulator with the given stations. It then
// passes command lines to Verb, which adds the link and the wire check. StartLine has to come
// first because it sets m_link. A test may start several lines in turn if it stops the simulator
// between them.
class HostileLineTest : public CliFixture {
  protected:
    void StartLine(const std::string& scenario, const std::vector<std::string>& stations) {
        m_link = (m_config / "line").string();
        const std::string file = (m_config / "scenario").string();
        // Each call truncates the scenario file, so no setting of an earlier line carries over.
        // The stream closes with the statement, before the simulator is given the file.
        std::ofstream(file) << "[line]\n" << scenario;
        std::vector<std::string> args = {"--scenario", file};
        args.insert(args.end(), stations.begin(), stations.end());
        ASSERT_TRUE(m_sim.Start(m_link, args)) << "the simulator published no link";
    }
    void TearDown() override {
        m_sim.Stop();
        CliFixture::TearDown();
    }
    // The simulated line stands for a real one, where a copy's timing tells it apart: the
    // wire check is on although the simulator is reached through a pseudo-terminal.
    CliRun Verb(std::vector<std::string> args) {
        // The options go in right behind the first word, so {"scan", "--stations", ...} becomes
        // scan --port <link> --wire-check on --stations and so on. The list must not be empty, and
        // a verb of two words would be split.
        args.insert(args.begin() + 1, {"--port", m_link, "--wire-check", "on"});
        return Run(args);
    }
    std::string File(const std::string& name) const { return (m_config / name).string(); }

    std::string m_link;
    korvex::testing::SimulatorChild m_sim;
};

TEST_F(HostileLineTest, AnEchoingAdapterHidesNoStationFromRecordScanOrReconfig) {
    StartLine("echo = 100%\n", {"1:KVM", "5:KVN", "9:KV7:rtu:9600:8N1"});
    const CliRun scan = Verb({"scan", "--stations", "1-10", "--baud", "9600", "--parity", "even",
                              "--data-bits", "8", "--stop-bits", "1"});
    ASSERT_EQ(scan.Exit, 0) << scan.Err;
    EXPECT_EQ(scan.Out,
              "station 1  9600 8E1 ASCII  KVM\n"
              "station 5  9600 8E1 ASCII  KVN\n"
              "station 9  9600 8E1 RTU  KV7\n");

    // The station member is the text looked for in the output; its trailing space keeps "station 5
    // " from matching a longer number such as 50.
    struct Record {
        std::vector<std::string> args;
        std::string station;
        std::string file;
    };
    // One run takes one framing, so the ASCII stations 1 and 5 share a recording and the RTU
    // station 9 gets its own.
    const Record records[] = {
        {{"record", "--station", "1", "--station", "5"}, "station 5 ", "ascii"},
        {{"record", "--framing", "rtu", "--data-bits", "8", "--station", "9"}, "station 9 ", "rtu"},
    };
    for (const Record& r : records) {
        std::vector<std::string> args = r.args;
        args.insert(args.end(), {"--interval", "0.5", "--count", "2", "-o", File(r.file)});
        const CliRun run = Verb(args);
        EXPECT_EQ(run.Exit, 0) << run.Err;
        // With --count 2, a second cycle in the output shows that the echoes did not stop the
        // recording early.
        EXPECT_NE(run.Out.find("cycle 2 "), std::string::npos) << run.Out;
        EXPECT_NE(run.Out.find(r.station), std::string::npos) << run.Out;
        // Both streams must be free of the received-data message, so an echoed request may not be
        // reported as a bad reply.
        EXPECT_EQ(run.Out.find("接收资料"), std::string::npos) << run.Out;
        EXPECT_EQ(run.Err.find("接收资料"), std::string::npos) << run.Err;
    }

    // This comes last because it renumbers station 5, which the scan and the first recording still
    // expect at its old address.
    const CliRun moved = Verb({"reconfig", "--station", "5", "--to-station", "6"});
    ASSERT_EQ(moved.Exit, 0) << moved.Out << moved.Err;
    EXPECT_NE(moved.Out.find("check: station 6  9600 7E1 ASCII answers"), std::string::npos)
        << moved.Out;
}

TEST_F(HostileLineTest, RepliesSentTwiceHideNoStation) {
    struct Case {
        const char* scenario;
        std::vector<std::string> framing;  // as scan filters and as record's link options
        const char* found;
    };
    // The first case sets no duplicate-by and the second sets it to 0, so the two differ in when
    // the copy arrives as well as in framing.
    const Case cases[] = {
        {"duplicate = 100%\n",
         {"--framing", "ascii", "--data-bits", "7", "--parity", "even"},
         "station 1  9600 7E1 ASCII  KVM\n"
         "station 2  9600 7E1 ASCII  KVN\n"
         "station 3  9600 7E1 ASCII  KV7\n"
         "station 4  9600 7E1 ASCII  KVL\n"},
        {"duplicate = 100%\nduplicate-by = 0\n",
         {"--framing", "rtu", "--data-bits", "8", "--parity", "none"},
         "station 1  9600 8N1 RTU  KVM\n"
         "station 2  9600 8N1 RTU  KVN\n"
         "station 3  9600 8N1 RTU  KV7\n"
         "station 4  9600 8N1 RTU  KVL\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        // This relies on the framing value being the second element of the list; putting another
        // option first in a case would make it pass as ASCII.
        const bool rtu = c.framing[1] == "rtu";
        // The suffix turns "1:KVM" into "1:KVM:rtu:9600:8N1"; with an empty suffix the station
        // keeps the simulator's default settings.
        const std::string format = rtu ? ":rtu:9600:8N1" : "";
        StartLine(c.scenario,
                  {"1:KVM" + format, "2:KVN" + format, "3:KV7" + format, "4:KVL" + format});
        // The range goes two past the last simulated station, so a copy taken for the answer of
        // station 5 or 6 would add a line and fail the exact comparison.
        std::vector<std::string> scan = {"scan", "--stations",  "1-6", "--baud",
                                         "9600", "--stop-bits", "1"};
        scan.insert(scan.end(), c.framing.begin(), c.framing.end());
        const CliRun found = Verb(scan);
        EXPECT_EQ(found.Exit, 0) << found.Err;
        EXPECT_EQ(found.Out, c.found);
        if (rtu) {
            // Two stations are recorded in turn, so a late copy of one station's reply can meet
            // the request to the other.
            std::vector<std::string> record = {"record", "--station", "1",           "--station",
                                               "2",      "--count",   "2",           "--interval",
                                               "0.5",    "-o",        File("copies")};
            record.insert(record.end(), c.framing.begin(), c.framing.end());
            const CliRun run = Verb(record);
            EXPECT_EQ(run.Exit, 0) << run.Err;
            EXPECT_NE(run.Out.find("cycle 2 "), std::string::npos) << run.Out;
            EXPECT_EQ(run.Err.find("接收资料"), std::string::npos) << run.Err;
            // Each copy arrives as the next request goes out: it is no answer to that one.
            std::vector<std::string> monitor = {"monitor", "--station", "1", "--count", "3"};
            monitor.insert(monitor.end(), c.framing.begin(), c.framing.end());
            // A single station is polled here, so a copy left from the previous cycle carries the
            // address the next request waits for and cannot be told apart by station.
            const CliRun polled = Verb(monitor);
            EXPECT_EQ(polled.Exit, 0) << polled.Err;
            EXPECT_NE(polled.Out.find("cycle 3 "), std::string::npos) << polled.Out;
            EXPECT_EQ(polled.Out.find("error:"), std::string::npos) << polled.Out;
            EXPECT_EQ(polled.Err.find("接收资料"), std::string::npos) << polled.Err;
        }
        // The next round starts its simulator on the same link path, so this one has to end first.
        // After the last round TearDown calls Stop again, so Stop must accept a second call.
        m_sim.Stop();
    }
}

}  // namespace
