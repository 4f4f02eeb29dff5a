// The simulated controllers' side of an update: a KVN leaves its boot loader only after a
// verified update, and the dump of what its boot loader stored.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "sim/firmware_dump.h"
#include "update_rig.h"

namespace korvex::firmware::testing {
namespace {

struct TempFolder {
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "korvex-update-XXXXXX").string();
        Path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
    std::string Path;
};

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bytes DataOf(const UpdateImage& image) {
    Bytes data;
    for (const auto& r : image.Records) data.insert(data.end(), r.begin() + 3, r.end());
    return data;
}

TEST(UpdateSimulator, VerifiedKvnLeavesItsLoaderAndItsStoredDataAreDumped) {
    TempFolder folder;
    const std::string dump = folder.Path + "/dump.bin";
    UpdateRig rig;
    sim::Controller& kvn = rig.Add(sim::Family::KVN);
    int dumps = 0;
    kvn.UpdateVerified = [&](const sim::Controller& c) {
        std::string error;
        EXPECT_TRUE(sim::WriteFirmwareDump(dump, c.Loader()->StoredData(), &error)) << error;
        ++dumps;
    };
    const UpdateImage image = MakeImage(ImageModel::Kvn, 4, 31);

    ASSERT_TRUE(rig.Start(image));
    ASSERT_TRUE(rig.RunToEnd());
    rig.clock.AdvanceBy(100);

    EXPECT_EQ(dumps, 1);
    EXPECT_EQ(ReadBytes(dump), DataOf(image));
    EXPECT_FALSE(kvn.InBootLoader());
    EXPECT_FALSE(std::filesystem::exists(dump + ".part"));
}

TEST(UpdateSimulator, FailedUpdateLeavesTheKvnInItsLoaderStillAnswering) {
    UpdateRig rig;
    sim::Controller& kvn = rig.Add(sim::Family::KVN);
    int dumps = 0;
    kvn.UpdateVerified = [&](const sim::Controller&) { ++dumps; };
    // The third record's reply never comes: the update stops after the erase.
    ASSERT_TRUE(rig.Start(MakeImage(ImageModel::Kvn, 4)));
    ASSERT_TRUE(rig.clock.RunUntil([&] { return rig.FramesOf(0x01).size() == 2; }, 600'000));
    rig.line.Faults(kvn)->Rule(sim::FaultKind::NoReply).Count = 1;
    ASSERT_TRUE(rig.RunToEnd());
    ASSERT_EQ(rig.Results, std::vector<bool>{false});
    EXPECT_TRUE(kvn.InBootLoader());
    EXPECT_EQ(dumps, 0);

    // Still its boot loader's frames: the next attempt (a KVN that no longer answers Modbus)
    // goes through.
    rig.clock.AdvanceBy(1000);
    ASSERT_TRUE(rig.Start(MakeImage(ImageModel::Kvn, 4)));
    ASSERT_TRUE(rig.RunToEnd());
    EXPECT_EQ(rig.Results, (std::vector<bool>{false, true}));
    EXPECT_EQ(dumps, 1);
}

TEST(UpdateSimulator, DumpThatCannotBeWrittenSaysWhereAndKeepsTheOldOne) {
    TempFolder folder;
    std::string error;
    EXPECT_FALSE(sim::WriteFirmwareDump(folder.Path + "/no/such/dump.bin", Bytes{1, 2}, &error));
    EXPECT_NE(error.find(folder.Path + "/no/such/dump.bin"), std::string::npos) << error;

    // A folder in the dump's place: the rename fails, the folder and nothing else is there.
    const std::string blocked = folder.Path + "/blocked";
    std::filesystem::create_directories(blocked + "/inside");
    EXPECT_FALSE(sim::WriteFirmwareDump(blocked, Bytes{1, 2}, &error));
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
    EXPECT_FALSE(std::filesystem::exists(blocked + ".part"));
}

}  // namespace
}  // namespace korvex::firmware::testing
