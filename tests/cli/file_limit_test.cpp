// A file-size limit of the process (ulimit -f) stops a write as a full disk does: korvex-cli is
// not killed by it. A recording keeps whole records in its file and says the disk is full; an
// export fails with that reason and leaves no temporary file behind.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "cli_fixture.h"
#include "simulator_child.h"

namespace {

using korvex::testing::CliFixture;
using korvex::testing::CliRun;
using korvex::testing::Pty;

std::size_t FileSize(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<std::size_t>(size);
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The limit is set on the running verb only, from outside: the test process keeps its own.
void LimitFileSize(pid_t cli, rlim_t bytes) {
    rlimit limit{};
    ASSERT_EQ(::prlimit(cli, RLIMIT_FSIZE, nullptr, &limit), 0);
    limit.rlim_cur = bytes;
    ASSERT_EQ(::prlimit(cli, RLIMIT_FSIZE, &limit, nullptr), 0);
}

using FileLimitTest = CliFixture;

TEST_F(FileLimitTest, ARecordingPastTheLimitKeepsWholeRecordsAndSaysTheDiskIsFull) {
    const std::string link = (m_config / "line").string();
    korvex::testing::SimulatorChild sim;
    ASSERT_TRUE(sim.Start(link, {"1:KVM"}));
    const std::string file = (m_config / "full.rec").string();
    // Room for the header, two records and part of the third; set once the file has its
    // header, since the port's lock file must be written first.
    const CliRun r = Run({"record", "--port", link, "--station", "1", "--interval", "0.5",
                          "--count", "4", "-o", file},
                         [&](const Pty&, pid_t cli) {
                             for (int i = 0; i < 400 && FileSize(file) < 12; ++i)
                                 std::this_thread::sleep_for(std::chrono::milliseconds(10));
                             LimitFileSize(cli, 12 + 2 * 25 + 10);
                         });
    sim.Stop();
    EXPECT_EQ(r.Exit, 1) << r.Err;
    EXPECT_NE(r.Err.find("无法写入纪录档案 " + file + ": 磁盘已满"), std::string::npos) << r.Err;
    EXPECT_EQ(FileSize(file), 12u + 2 * 25) << "the record cut short is taken back";
    EXPECT_EQ(Count(r.Out, "\ncycle "), 4u) << "the recording went on: " << r.Out;
}

TEST_F(FileLimitTest, AnExportPastTheLimitFailsAndLeavesNoTemporaryFile) {
    const std::filesystem::path folder = m_config / "export";
    std::filesystem::create_directory(folder);
    const std::string record = (folder / "big.rec").string();
    {
        std::ofstream out(record, std::ios::binary);
        const std::uint8_t header[12] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
        out.write(reinterpret_cast<const char*>(header), sizeof header);
        for (int n = 0; n < 400; ++n) {
            std::uint8_t bytes[25] = {0, 253};
            bytes[20] = 10;
            bytes[21] = static_cast<std::uint8_t>(n / 60 % 60);
            bytes[22] = static_cast<std::uint8_t>(n % 60);
            bytes[24] = 0x5A;
            out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
        }
    }
    const std::string csv = (folder / "big.csv").string();
    const CliRun r =
        Run({"export", record, "-o", csv}, [](const Pty&, pid_t cli) { LimitFileSize(cli, 1024); });
    EXPECT_EQ(r.Exit, 1) << r.Err;
    EXPECT_NE(r.Err.find("无法写入 CSV 档案 " + csv + ": 磁盘已满"), std::string::npos) << r.Err;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"big.rec"});
}

}  // namespace
