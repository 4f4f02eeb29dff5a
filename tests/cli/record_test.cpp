// korvex-cli record and export against the simulator that korvex-cli serves on a
// pseudo-terminal: the record file, its CSV, bad usage, Ctrl+C, and the device going away
// and coming back at the same path.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "cli_fixture.h"
#include "simulator_child.h"

namespace {

using korvex::testing::CliFixture;
using korvex::testing::CliRun;

// Records simulated stations into a file and checks it byte by byte, as CSV and against the JSON
// output. The file is a 12-byte header followed by 25 bytes for each cycle, and the tests get the
// number of records from its size. Two tests act while the recorder runs: they poll the growing
// file, then stop the simulator or send SIGINT from the callback given to Run. That polling relies
// on a file that does not exist yet reading as empty.
std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class RecordTest : public CliFixture {
  protected:
    void SetUp() override {
        CliFixture::SetUp();
        m_link = (m_config / "line").string();
        ASSERT_TRUE(m_sim.Start(m_link, {"1:KVM", "5:KVL"})) << "the simulator published no link";
    }
    void TearDown() override {
        m_sim.Stop();
        CliFixture::TearDown();
    }
    std::string File(const std::string& name) const { return (m_config / name).string(); }
    std::string m_link;
    korvex::testing::SimulatorChild m_sim;
};

TEST_F(RecordTest, RecordsStationsIntoAFileThatExportsAsCsv) {
    // Station 3 is not on the line: three time-outs drop it, and its column stays empty.
    const CliRun r =
        Run({"record", "--port", m_link, "--station", "1", "--station", "5", "--station", "3",
             "--interval", "0.5", "--count", "3", "-o", File("run")});
    ASSERT_EQ(r.Exit, 0) << r.Err;
    EXPECT_EQ(Count(r.Out, "\ncycle "), 3u) << r.Out;
    EXPECT_NE(r.Err.find("监控机台  3接收资料愈时"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("slot 3 station 3: three failures, dropped"), std::string::npos) << r.Err;

    const auto bytes = FileBytes(File("run.rec"));
    // Three cycles give 12 + 75 = 87 bytes. The silent station makes no record shorter, so the
    // size depends on the cycles alone.
    ASSERT_EQ(bytes.size(), 12u + 3 * 25);
    // The header begins with the station numbers in the order of the command line, not sorted,
    // with zeros after them.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 12),
              (std::vector<std::uint8_t>{1, 5, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    const CliRun csv = Run({"export", File("run.rec")});
    ASSERT_EQ(csv.Exit, 0) << csv.Err;
    EXPECT_EQ(csv.Out.substr(0, csv.Out.find('\n') + 1),
              "time,sub-second,station 1,station 5,station 3\r\n");
    // One heading and three rows.
    EXPECT_EQ(Count(csv.Out, "\r\n"), 4u) << csv.Out;
    // A comma right before the line end means an empty last column; the heading ends in "station
    // 3" and is not counted.
    EXPECT_EQ(Count(csv.Out, ",\r\n"), 3u) << "station 3 empty in every row: " << csv.Out;

    const CliRun toFile = Run({"export", File("run.rec"), "-o", File("run.csv")});
    ASSERT_EQ(toFile.Exit, 0) << toFile.Err;
    const auto written = FileBytes(File("run.csv"));
    EXPECT_EQ(std::string(written.begin(), written.end()), csv.Out);

    const CliRun json = Run({"record", "--port", m_link, "--station", "5", "--count", "1", "--json",
                             "-o", File("run"), "--overwrite"});
    ASSERT_EQ(json.Exit, 0) << json.Err;
    EXPECT_NE(json.Out.find("\"station\":5"), std::string::npos) << json.Out;
    // One record, 37 bytes: --overwrite replaced the earlier 87 bytes and did not add to them.
    EXPECT_EQ(FileBytes(File("run.rec")).size(), 12u + 25);
}

TEST_F(RecordTest, BadUsageAndBadFilesAreRefusedWithoutTouchingTheLine) {
    // One byte serves two cases: a file already in the way of a recording, and one too short to
    // export.
    std::ofstream(File("old.rec")) << "x";
    struct Case {
        std::vector<std::string> Args;
        int Exit;
    };
    // 248 is just past 247, the highest Modbus station address.
    const std::vector<Case> cases = {
        {{"record", "--port", m_link}, 2},
        {{"record", "--port", m_link, "--station", "248"}, 2},
        {{"record", "--port", m_link, "--station", "1", "--interval", "1.5"}, 2},
        {{"record", "--port", m_link, "--station", "1", "--interval", "100"}, 2},
        {{"record", "--port", m_link, "--station", "1", "-o", File("old.rec")}, 1},
        {{"record", "--port", m_link, "--station", "1", "-o", File("no/such/folder/r.rec")}, 1},
        {{"export"}, 2},
        {{"export", File("old.rec")}, 1},
        {{"export", File("missing.rec")}, 1},
    };
    std::vector<std::string> eleven = {"record", "--port", m_link};
    for (int s = 1; s <= 11; ++s) eleven.insert(eleven.end(), {"--station", std::to_string(s)});
    EXPECT_EQ(Run(eleven).Exit, 2);
    for (const Case& k : cases) {
        const CliRun r = Run(k.Args);
        EXPECT_EQ(r.Exit, k.Exit) << k.Args.back() << ": " << r.Err;
        EXPECT_FALSE(r.Err.empty());
    }
    // Still one byte, so the recording refused for lack of --overwrite left the old file alone.
    EXPECT_EQ(FileBytes(File("old.rec")).size(), 1u);
    EXPECT_NE(Run({"export", File("old.rec")}).Err.find("无法执行下列动作"), std::string::npos);
}

TEST_F(RecordTest, CtrlCEndsWithTheFileWhole) {
    const CliRun r = Run(
        {"record", "--port", m_link, "--station", "1", "--interval", "0.5", "-o", File("int.rec")},
        [&](const auto&, pid_t pid) {
            // Waits up to 100 times 50 ms, about 5 seconds, for two whole records, 62 bytes. There
            // is no --count, so the signal is what ends the run.
            for (int i = 0; i < 100 && FileBytes(File("int.rec")).size() < 12 + 2 * 25; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ::kill(pid, SIGINT);
        });
    EXPECT_EQ(r.Exit, 0) << r.Err;
    const std::size_t size = FileBytes(File("int.rec")).size();
    EXPECT_GE(size, 12u + 2 * 25);
    // No part of a record may follow the last whole one, wherever in a cycle the signal fell.
    EXPECT_EQ((size - 12) % 25, 0u) << size;
}

// The simulator goes away (its pseudo-terminal closes, the link goes) and comes back at the
// same link: the recording keeps one record per cycle, with the mark while it is gone.
TEST_F(RecordTest, TheDeviceGoesAwayAndComesBackAtTheSamePath) {
    const std::string path = File("u.rec");
    // Call this only once the header is there: below 12 bytes the unsigned subtraction wraps to a
    // huge count. A record still being written is rounded away.
    auto records = [&] { return (FileBytes(path).size() - 12) / 25; };
    // The mark is the first two bytes of a record: for record 1, bytes 37 and 38. at() throws if
    // the record is not there.
    auto marked = [](const std::vector<std::uint8_t>& b, std::size_t n) {
        return b.at(12 + 25 * n) == 0x80 && b.at(13 + 25 * n) == 0xA5;
    };
    // Gives up after 400 waits of 25 ms, about 10 seconds, and returns either way, so a condition
    // never met shows up in the checks after the run.
    auto waitFor = [](const std::function<bool()>& done) {
        for (int i = 0; i < 400 && !done(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    };
    const CliRun r = Run(
        {"record", "--port", m_link, "--station", "1", "--interval", "0.5", "--json", "-o", path},
        [&](const auto&, pid_t pid) {
            waitFor([&] { return FileBytes(path).size() >= 12 + 3 * 25; });
            m_sim.Stop();
            // Counted after the stop, so three more records must have been added without the
            // device.
            const std::size_t before = records();
            // The recording goes on while the device is gone.
            waitFor([&] { return records() >= before + 3; });
            // EXPECT, because a failed ASSERT would return from the callback before the kill, and
            // the recorder has no --count to end it.
            EXPECT_TRUE(m_sim.Start(m_link, {"1:KVM"}));
            waitFor([&] {
                const auto b = FileBytes(path);
                const std::size_t n = (b.size() - 12) / 25;
                // Two unmarked records at the end show that values are back. The count is tested
                // first, so n - 2 cannot wrap.
                return n >= before + 5 && !marked(b, n - 1) && !marked(b, n - 2);
            });
            ::kill(pid, SIGINT);
        });
    ASSERT_EQ(r.Exit, 0) << r.Err;
    EXPECT_NE(r.Err.find("设备已断线"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("已重新连接"), std::string::npos) << r.Err;
    const auto bytes = FileBytes(path);
    ASSERT_EQ((bytes.size() - 12) % 25, 0u);
    const std::size_t n = (bytes.size() - 12) / 25;
    std::size_t gone = 0;
    for (std::size_t k = 0; k < n; ++k) gone += marked(bytes, k);
    EXPECT_GE(gone, 3u);
    EXPECT_FALSE(marked(bytes, 0));
    EXPECT_FALSE(marked(bytes, n - 1)) << "values again once it is back";
    // The JSON lines and the marks in the file must agree on how many cycles had no device.
    EXPECT_EQ(Count(r.Out, "\"device_gone\":true"), gone);
    EXPECT_EQ(Count(r.Out, "\"cycle\":"), n) << "one record per cycle";
}

}  // namespace
