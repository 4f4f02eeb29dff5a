// korvex-cli program upload, download, show and plot against the simulator that korvex-cli
// serves on a pseudo-terminal.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "simulator_child.h"

namespace {

using korvex::testing::CliFixture;
using korvex::testing::CliRun;

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::uint32_t BigEndian(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3]);
}

class ProgramCliTest : public CliFixture {
  protected:
    void SetUp() override {
        CliFixture::SetUp();
        m_link = (m_config / "line").string();
        std::vector<std::string> args;
        for (const char* s : {"1:KVN", "2:KVN", "3:KV7", "4:KV7"})
            args.push_back(std::string(s) + ":ascii:38400");
        ASSERT_TRUE(m_sim.Start(m_link, args)) << "the simulator published no link";
    }
    void TearDown() override {
        m_sim.Stop();
        CliFixture::TearDown();
    }
    CliRun Program(const std::string& sub, std::vector<std::string> args, bool line = true) {
        args.insert(args.begin(), {"program", sub});
        if (line)
            for (const char* a : {"--port", m_link.c_str(), "--baud", "38400"}) args.push_back(a);
        return Run(args);
    }
    std::string File(const std::string& name) const { return (m_config / name).string(); }

    std::string m_link;
    korvex::testing::SimulatorChild m_sim;
};

// Upload, change one step in the file, download to the twin, upload the twin: only that
// step's bytes differ from the first upload.
TEST_F(ProgramCliTest, RoundTripsChangeOnlyTheEditedStep) {
    const struct {
        const char* from;
        const char* to;
        std::size_t bytes;
        std::size_t stepByte;  // the low byte of step 3's set point
    } cases[] = {{"1", "2", 285, 24 + 4 * 3 + 1}, {"3", "4", 1078, 4 * 3 + 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        const std::string first = File(std::string("first") + c.from + ".r$s");
        CliRun r = Program("upload", {"--station", c.from, "-o", first});
        ASSERT_EQ(r.Exit, 0) << r.Err;
        std::vector<std::uint8_t> edited = ReadBytes(first);
        ASSERT_EQ(edited.size(), c.bytes);
        edited[c.stepByte] ^= 0x05;
        const std::string changed = File(std::string("changed") + c.from + ".r$s");
        WriteBytes(changed, edited);
        r = Program("download", {changed, "--station", c.to});
        EXPECT_EQ(r.Exit, 0) << r.Err << r.Out;
        EXPECT_NE(r.Out.find("all equal"), std::string::npos) << r.Out;
        const std::string again = File(std::string("again") + c.to + ".r$s");
        r = Program("upload", {"--station", c.to, "-o", again});
        ASSERT_EQ(r.Exit, 0) << r.Err;
        EXPECT_EQ(ReadBytes(again), edited);
    }
}

TEST_F(ProgramCliTest, AFileOfTheOtherFamilyIsNotWritten) {
    const std::string kv7 = File("kv7.r$s");
    ASSERT_EQ(Program("upload", {"--station", "3", "-o", kv7}).Exit, 0);
    const CliRun r = Program("download", {kv7, "--station", "1"});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_NE(r.Err.find("KV7"), std::string::npos) << r.Err;
}

TEST_F(ProgramCliTest, ShowAndPlotReadTheFile) {
    std::vector<std::uint8_t> file(285, 0);
    for (std::size_t p = 0; p < 8; ++p) file[16 + p] = 8;  // every program ends
    file[0] = 1;                                           // program 0: steps 0 and 1
    file[24 + 0] = 0x04;                                   // step 0: 123.4, 01:30
    file[24 + 1] = 0xD2;
    file[24 + 3] = 90;
    file[24 + 4] = 0xFF;  // step 1: -1.5, 15:00
    file[24 + 5] = 0xF1;
    file[24 + 6] = 0x03;
    file[24 + 7] = 0x84;
    file[281] = 0x55;
    file[282] = 0xAA;
    file[283] = 0x12;
    file[284] = 0x34;
    const std::string path = File("show.r$s");
    WriteBytes(path, file);
    const CliRun show = Program("show", {path}, false);
    ASSERT_EQ(show.Exit, 0) << show.Err;
    EXPECT_NE(show.Out.find("123.4\t01:30"), std::string::npos) << show.Out;
    EXPECT_NE(show.Out.find("-1.5\t15:00"), std::string::npos) << show.Out;
    EXPECT_NE(show.Out.find("程序 7"), std::string::npos);

    const std::string png = File("show.png");
    const CliRun plot = Program("plot", {path, "-o", png}, false);
    ASSERT_EQ(plot.Exit, 0) << plot.Err;
    const std::vector<std::uint8_t> bytes = ReadBytes(png);
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(BigEndian(bytes, 16), 560u);
    EXPECT_EQ(BigEndian(bytes, 20), 95u);

    file.pop_back();
    WriteBytes(path, file);
    EXPECT_EQ(Program("show", {path}, false).Exit, 1);
    EXPECT_EQ(Program("show", {}, false).Exit, 2);
}

// A device server between korvex-cli and the line that sends replies twice: the KV7's upload
// (560 reads whose replies do not name their register) saves the file a clean line gives, byte
// for byte, or fails with exit 1 and leaves the old file as it was. (At 38400 baud RTU the
// copies collide with the next poll's reply and the station is dropped before the upload:
// the old file stays. The ASCII line through korvex-cli is the menu test's; the download's
// read-back through these faults is the in-process program transfer test's.)
TEST_F(ProgramCliTest, ThroughCopiedRepliesTheFileIsTheCleanOneOrTheOldOneStays) {
    const std::string clean = File("clean.r$s");
    ASSERT_EQ(Program("upload", {"--station", "3", "-o", clean}).Exit, 0);
    const std::string link = (m_config / "bad-line").string();
    const std::string scenario = File("bad.scenario");
    std::ofstream(scenario) << "[line]\nduplicate = 100%\nduplicate-by = 40\n";
    korvex::testing::SimulatorChild bad;
    ASSERT_TRUE(bad.Start(link, {"--scenario", scenario, "3:KV7:rtu:38400"}));
    const std::string out = File("bad.r$s");
    const std::vector<std::uint8_t> old = {'o', 'l', 'd'};
    WriteBytes(out, old);
    const CliRun r = Run({"program", "upload", "--station", "3", "-o", out, "--port", link,
                          "--baud", "38400", "--framing", "rtu"});
    if (r.Exit == 0) {
        EXPECT_EQ(ReadBytes(out), ReadBytes(clean));
    } else {
        EXPECT_EQ(r.Exit, 1) << r.Err;
        EXPECT_EQ(ReadBytes(out), old);
    }
}

}  // namespace
