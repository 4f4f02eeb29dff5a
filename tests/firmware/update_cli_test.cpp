// korvex-cli firmware update against the simulator that korvex-cli serves on a
// pseudo-terminal: the data its boot loader stored (its firmware dump) against the image's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "image_builder.h"
#include "simulator_child.h"

namespace korvex::firmware::testing {
namespace {

using korvex::testing::CliFixture;
using korvex::testing::CliRun;

// Quick erases: the pseudo-terminal's line takes its wire time, the erase need not take 12 s.
constexpr const char* kScenario = "[line]\nerase-time = 200\n[station 2]\nboot-loader = yes\n";

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FirmwareUpdateCli : public CliFixture {
  protected:
    void SetUp() override {
        CliFixture::SetUp();
        m_link = (m_config / "line").string();
        m_dump = (m_config / "dump.bin").string();
        const std::string scenario = (m_config / "scenario").string();
        std::ofstream(scenario) << kScenario;
        ASSERT_TRUE(m_sim.Start(m_link, {"--scenario", scenario, "--firmware-dump", m_dump, "4:KVN",
                                         "2:KVM", "5:KVM", "7:KV7"}))
            << "the simulator published no link";
    }
    void TearDown() override {
        m_sim.Stop();
        CliFixture::TearDown();
    }
    std::string Write(const ImageBuilder& image, const std::string& name) {
        const std::string path = (m_config / name).string();
        image.WriteTo(path);
        return path;
    }
    CliRun Update(const std::string& image, std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"firmware", "update", image, "--port", m_link};
        args.insert(args.end(), more.begin(), more.end());
        return Run(args);
    }
    static std::vector<std::uint8_t> DataOf(const ImageBuilder& image) {
        std::vector<std::uint8_t> data;
        for (const auto& r : image.Records) data.insert(data.end(), r.Data.begin(), r.Data.end());
        return data;
    }
    std::string m_link, m_dump;
    korvex::testing::SimulatorChild m_sim;
};

TEST_F(FirmwareUpdateCli, KvnAndKvmTakeTheImageAndTheDumpEqualsItsData) {
    struct Case {
        const char* name;
        std::uint8_t model;
        std::vector<std::string> options;
        std::vector<std::string> stages;
    } cases[] = {
        {"KVN at station 4",
         12,
         {"--station", "4"},
         {"unlock (register 472A)", "boot-loader entry", "38400 8N1", "erase", "verify"}},
        {"KVM in its boot loader",
         11,
         {},
         {"read the option bytes", "erase", "write record 5 of 5"}},
    };
    int seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_dump);
        ImageBuilder image;
        image.ModelCode = c.model;
        image.Records = CountingRecords(5, 24 + seed++);
        const CliRun r = Update(Write(image, "image.kvc"), c.options);
        ASSERT_EQ(r.Exit, 0) << r.Err;
        for (const auto& stage : c.stages) EXPECT_NE(r.Err.find(stage), std::string::npos) << stage;
        EXPECT_NE(r.Err.find("软件成功更新"), std::string::npos) << r.Err;
        EXPECT_EQ(ReadBytes(m_dump), DataOf(image));
    }
    // The KVN is out of its boot loader and answers Modbus again.
    const CliRun show = Run({"params", "show", "--port", m_link, "--station", "4"});
    EXPECT_EQ(show.Exit, 0) << show.Err;
    EXPECT_NE(show.Out.find("station 4 KVN"), std::string::npos) << show.Out;
}

TEST_F(FirmwareUpdateCli, AnImageInfoRefusesIsRefusedBeforeAnythingIsSent) {
    ImageBuilder empty;
    empty.ModelCode = 11;
    ImageBuilder mismatch;
    mismatch.ModelCode = 11;
    mismatch.Records = CountingRecords(2, 8);
    mismatch.ChecksumDelta = 1;
    // A good image written twice into one file: an image is exactly its records.
    ImageBuilder twice;
    twice.ModelCode = 11;
    twice.Records = CountingRecords(2, 8);
    twice.Tail = twice.Bytes();
    for (const auto* image : {&empty, &mismatch, &twice}) {
        const CliRun r = Update(Write(*image, "refused.kvc"));
        EXPECT_EQ(r.Exit, 1) << r.Err;
        EXPECT_EQ(r.Err.find("stage:"), std::string::npos) << r.Err;
        EXPECT_EQ(r.Err.find("port:"), std::string::npos) << r.Err;
    }
    // Nothing reached the KVM in its boot loader.
    EXPECT_FALSE(std::filesystem::exists(m_dump));
}

// A KVN image for a station that runs as a KVM or a KV7: identified, then refused before any
// write, with the station and its family named.
TEST_F(FirmwareUpdateCli, AStationOfAnotherFamilyIsRefusedBeforeAnyWrite) {
    ImageBuilder image;
    image.Records = CountingRecords(2, 8);
    const std::string path = Write(image, "kvn.kvc");
    for (const auto& [station, family] : {std::pair{"5", "KVM"}, std::pair{"7", "KV7"}}) {
        SCOPED_TRACE(family);
        const CliRun r = Update(path, {"--station", station});
        EXPECT_EQ(r.Exit, 1) << r.Err;
        EXPECT_NE(r.Err.find("stage: identify the station"), std::string::npos) << r.Err;
        EXPECT_NE(r.Err.find(std::string("站号 ") + station + " 是 " + family), std::string::npos)
            << r.Err;
        EXPECT_EQ(r.Err.find("unlock"), std::string::npos) << r.Err;
        EXPECT_EQ(r.Err.find("boot-loader entry"), std::string::npos) << r.Err;
    }
    EXPECT_FALSE(std::filesystem::exists(m_dump));
}

}  // namespace
}  // namespace korvex::firmware::testing
