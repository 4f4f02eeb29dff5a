// The .par file: what opening takes and refuses, saves that fail without harming the old
// file, the model-version tag, and files the program writes read back by the byte layout alone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "params/parameter_file.h"
#include "transfer_rig.h"

namespace korvex::params {
namespace {

using testing::ParFile;
using testing::ReadBytes;
using testing::ScratchFolder;
using testing::TransferRig;
using testing::WriteBytes;
namespace text = transfer_text;
namespace names = monitor::names;

std::vector<std::uint8_t> Pattern(int seed) {
    std::vector<std::uint8_t> body(256);
    for (int i = 0; i < 256; ++i) body[i] = static_cast<std::uint8_t>(i * 7 + seed);
    return body;
}

ParameterFileImage ImageOf(const std::vector<std::uint8_t>& bytes) {
    ParameterFileImage image;
    std::copy(bytes.begin(), bytes.end(), image.Bytes.begin());
    return image;
}

TEST(ParameterFile, OnlyAWhole260ByteFileWithItsChecksumIsTaken) {
    ScratchFolder folder;
    const std::vector<std::uint8_t> good = ParFile(Pattern(3), 'B', 0x0112);
    // The checksum is the low 8 bits of a sum that runs past 255 here.
    const std::vector<std::uint8_t> wraps = ParFile(Pattern(5), 'G', 0xFFFF);
    std::vector<std::uint8_t> badSum = good;
    badSum[259] ^= 0x01;
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    const std::vector<std::uint8_t> shorter(good.begin(), good.end() - 1);

    enum class Then { Kept, Cleared, Taken };
    struct Case {
        const char* name;
        std::optional<std::vector<std::uint8_t>> bytes;  // none: no such file
        std::optional<FileOpenResult> result;            // none: any refusal
        Then image;
    };
    const std::vector<Case> cases = {
        {"good", good, FileOpenResult::Good, Then::Taken},
        {"sum past 255", wraps, FileOpenResult::Good, Then::Taken},
        {"259 bytes", shorter, FileOpenResult::WrongLength, Then::Kept},
        {"261 bytes", longer, FileOpenResult::WrongLength, Then::Kept},
        {"empty", std::vector<std::uint8_t>{}, FileOpenResult::WrongLength, Then::Kept},
        {"bad checksum", badSum, FileOpenResult::BadChecksum, Then::Cleared},
        {"missing", std::nullopt, FileOpenResult::CannotOpen, Then::Kept},
        {"a folder", std::nullopt, std::nullopt, Then::Kept},
    };
    const ParameterFileImage before = ImageOf(ParFile(Pattern(9), 'C', 0x0105));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File(std::string(c.name) + ".par");
        if (c.bytes) WriteBytes(path, *c.bytes);
        if (std::string(c.name) == "a folder") std::filesystem::create_directory(path);
        ParameterFileImage image = before;
        const FileOpenResult result = ReadParameterFile(path, image);
        if (c.result) {
            EXPECT_EQ(result, *c.result);
        } else {
            EXPECT_NE(result, FileOpenResult::Good);
            EXPECT_NE(result, FileOpenResult::BadChecksum);
        }
        switch (c.image) {
            case Then::Kept:
                EXPECT_EQ(image, before);
                break;
            case Then::Cleared:
                EXPECT_EQ(image, ParameterFileImage{});
                break;
            case Then::Taken:
                EXPECT_EQ(image, ImageOf(*c.bytes));
                break;
        }
    }
}

TEST(ParameterFile, OpeningShowsItsMessagesAndSetsTheMenuItems) {
    ScratchFolder folder;
    TransferRig rig;
    const std::vector<std::uint8_t> good = ParFile(Pattern(1), 'B', 0x0112);
    std::vector<std::uint8_t> badSum = good;
    badSum[259] = static_cast<std::uint8_t>(badSum[259] + 1);
    WriteBytes(folder.File("good.par"), good);
    WriteBytes(folder.File("long.par"), std::vector<std::uint8_t>(261, 0x42));
    WriteBytes(folder.File("sum.par"), badSum);
    const std::vector<std::string> imageItems = {names::SaveAs1, names::Download1, names::WriteAll};

    struct Case {
        const char* file;
        FileOpenResult result;
        std::string_view text, caption;
        bool hasImage;
    };
    const std::string readDone = korvex::text::Arg(text::ReadDoneFor, {"KVB V1.12"});
    const std::vector<Case> cases = {
        {"good.par", FileOpenResult::Good, readDone, text::DoneCaption, true},
        // A refused length keeps the image and the items as they were.
        {"long.par", FileOpenResult::WrongLength, text::WrongLength, text::FileErrorCaption, true},
        {"missing.par", FileOpenResult::CannotOpen, text::CannotOpen, text::FileErrorCaption, true},
        {"sum.par", FileOpenResult::BadChecksum, text::WrongLength, text::FileErrorCaption, false},
        {"long.par", FileOpenResult::WrongLength, text::WrongLength, text::FileErrorCaption, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        rig.messages.clear();
        EXPECT_EQ(rig.transfer.OpenFile(folder.File(c.file)), c.result);
        ASSERT_EQ(rig.messages.size(), 1u);
        EXPECT_EQ(rig.messages[0].Text, c.text);
        EXPECT_EQ(rig.messages[0].Caption, c.caption);
        EXPECT_EQ(rig.transfer.HasImage(), c.hasImage);
        EXPECT_EQ(rig.transfer.Image(), c.hasImage ? ImageOf(good) : ParameterFileImage{});
        for (const std::string& item : imageItems) EXPECT_EQ(rig.Enabled(item), c.hasImage) << item;
        // No file is known from opening one: "储存档案" stays off.
        EXPECT_FALSE(rig.Enabled(names::Save1));
        EXPECT_FALSE(rig.transfer.FileKnown());
    }
}

TEST(ParameterFile, TheVersionTagShowsTheVersionAsThePanelDoes) {
    struct Case {
        std::uint8_t model;
        std::uint16_t firmware;
        const char* tag;
    };
    for (const Case& c : {Case{'B', 0x0105, "KVB V1.05"}, Case{'G', 0x0A6F, "KVG V10.6F"},
                          Case{'A', 0x0320, "KVA V3.20"}, Case{'C', 0x00FA, "KVC V0.FA"},
                          Case{'G', 0xFF00, "KVG V255.00"}}) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(ComposeVersionTag(ImageOf(ParFile({}, c.model, c.firmware))), c.tag);
    }
}

// A save in a child process whose files may not grow beyond `limit` bytes (a full disk):
// true when WriteParameterFile said it wrote.
bool SaveWithFileSizeLimit(const std::string& path, const ParameterFileImage& image, rlim_t limit) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0) ::_exit(3);
        ::_exit(WriteParameterFile(path, image) ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 3);
    return WEXITSTATUS(status) == 1;
}

TEST(ParameterFile, AFailedSaveLeavesTheOldFileByteForByte) {
    ScratchFolder folder;
    const std::vector<std::uint8_t> old = ParFile(Pattern(2), 'A', 0x0320);
    const ParameterFileImage image = ImageOf(ParFile(Pattern(4), 'B', 0x0112));
    WriteBytes(folder.File("old.par"), old);

    struct Case {
        const char* name;
        std::string path;
        bool fullDisk;
    };
    const std::vector<Case> cases = {
        {"the disk fills", folder.File("old.par"), true},
        {"no such folder", folder.File("gone/new.par"), false},
        {"the folder is a file", folder.File("old.par/new.par"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const bool written = c.fullDisk ? SaveWithFileSizeLimit(c.path, image, 100)
                                        : WriteParameterFile(c.path, image, &error);
        EXPECT_FALSE(written);
        if (!c.fullDisk) {
            EXPECT_FALSE(error.empty());
        }
        EXPECT_EQ(ReadBytes(folder.File("old.par")), old);
        // Nothing half-written is left behind.
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"old.par"});
    }
    // The same save with room on the disk replaces the file.
    EXPECT_TRUE(SaveWithFileSizeLimit(folder.File("old.par"), image, 4096));
    EXPECT_EQ(ImageOf(ReadBytes(folder.File("old.par"))), image);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"old.par"});
}

TEST(ParameterFile, SaveAsAndSaveTellTheOperatorHowTheyWent) {
    ScratchFolder folder;
    TransferRig rig;
    const std::vector<std::uint8_t> good = ParFile(Pattern(6), 'C', 0x0105);
    WriteBytes(folder.File("in.par"), good);
    ASSERT_EQ(rig.transfer.OpenFile(folder.File("in.par")), FileOpenResult::Good);
    rig.messages.clear();

    // No file known yet: "储存档案" does nothing.
    EXPECT_FALSE(rig.transfer.Save());
    EXPECT_TRUE(rig.messages.empty());
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"in.par"});

    EXPECT_FALSE(rig.transfer.SaveAs(folder.File("in.par/out.par")));
    ASSERT_EQ(rig.messages.size(), 1u);
    EXPECT_EQ(rig.messages[0].Text, text::SaveFailed);
    EXPECT_FALSE(rig.transfer.FileKnown());
    EXPECT_FALSE(rig.Enabled(names::Save1));

    std::filesystem::create_directory(folder.path / "sub");
    const std::string out = folder.File("sub/out.par");
    rig.messages.clear();
    EXPECT_TRUE(rig.transfer.SaveAs(out));
    ASSERT_EQ(rig.messages.size(), 1u);
    EXPECT_EQ(rig.messages[0].Text, korvex::text::Arg(text::SaveDoneFor, {"KVC V1.05"}));
    EXPECT_EQ(rig.messages[0].Caption, text::DoneCaption);
    EXPECT_EQ(ReadBytes(out), good);
    EXPECT_TRUE(rig.transfer.FileKnown());
    EXPECT_TRUE(rig.Enabled(names::Save1));

    // The remembered file's folder turns into a file: "储存档案" fails and says so.
    std::filesystem::remove_all(folder.path / "sub");
    WriteBytes(folder.File("sub"), {1, 2, 3});
    rig.messages.clear();
    EXPECT_FALSE(rig.transfer.Save());
    ASSERT_EQ(rig.messages.size(), 1u);
    EXPECT_EQ(rig.messages[0].Text, text::SaveFailed);
    EXPECT_EQ(ReadBytes(folder.File("sub")), (std::vector<std::uint8_t>{1, 2, 3}));
}

// The layout read back by hand: the body, then model letter, firmware high and low, checksum.
struct ParLayout {
    explicit ParLayout(std::vector<std::uint8_t> b) : bytes(std::move(b)) {}
    bool Whole() const {
        return bytes.size() == 260 &&
               bytes[259] ==
                   static_cast<std::uint8_t>((bytes[256] + bytes[257] + bytes[258]) & 0xFF);
    }
    std::uint16_t Firmware() const {
        return static_cast<std::uint16_t>(bytes[257] << 8 | bytes[258]);
    }
    // KV7 word k: low byte first.
    std::uint16_t Word(int k) const {
        return static_cast<std::uint16_t>(bytes[2 * k] | bytes[2 * k + 1] << 8);
    }
    std::vector<std::uint8_t> bytes;
};

TEST(ParameterFile, AWrittenFileFollowsTheByteLayout) {
    ScratchFolder folder;
    ParameterFileImage image;
    const std::vector<std::uint8_t> body = Pattern(8);
    std::copy(body.begin(), body.end(), image.Bytes.begin());
    image.Seal('G', 0x01F2);
    ASSERT_TRUE(WriteParameterFile(folder.File("a.par"), image));
    const ParLayout file(ReadBytes(folder.File("a.par")));
    ASSERT_TRUE(file.Whole());
    EXPECT_EQ(file.bytes[256], 'G');
    EXPECT_EQ(file.Firmware(), 0x01F2);
    EXPECT_EQ(std::vector<std::uint8_t>(file.bytes.begin(), file.bytes.begin() + 256), body);
    image.SetKv7Word(107, 0x1234);
    EXPECT_EQ(image.Bytes[214], 0x34);
    EXPECT_EQ(image.Bytes[215], 0x12);
}

// A save through a link replaces the file it names and keeps the link; a name at the length
// the system allows is saved too (the temporary file beside it has a short name of its own).
TEST(ParameterFile, ASaveFollowsALinkAndTakesANameAtTheLengthLimit) {
    ScratchFolder folder;
    ParameterFileImage image = ImageOf(Pattern(3));
    image.Seal('B', 0x0112);
    WriteBytes(folder.File("target.par"), {9, 9, 9});
    std::filesystem::create_symlink(folder.File("target.par"), folder.File("link.par"));
    ASSERT_TRUE(WriteParameterFile(folder.File("link.par"), image));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File("link.par")));
    EXPECT_TRUE(ParLayout(ReadBytes(folder.File("target.par"))).Whole());

    const std::string longName = std::string(251, 'n') + ".par";  // 255 characters
    ASSERT_TRUE(WriteParameterFile(folder.File(longName), image));
    EXPECT_EQ(ReadBytes(folder.File(longName)).size(), 260u);
    for (const auto& entry : std::filesystem::directory_iterator(folder.File("")))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

TEST(ParameterFile, AnUploadSavedIsTheStationsImageByTheLayout) {
    struct Case {
        sim::Family family;
        std::uint8_t model;
    };
    for (const Case c :
         {Case{sim::Family::KVM, 'B'}, Case{sim::Family::KV7, 'G'}, Case{sim::Family::KVL, 'A'}}) {
        SCOPED_TRACE(sim::FamilyName(c.family));
        ScratchFolder folder;
        TransferRig rig;
        sim::Controller& station = rig.Add(c.family, 1);
        station.SetFirmwareVersion(0x0216);
        // A few values away from the factory's, so that a stale or shifted image shows.
        ASSERT_TRUE(station.Poke(0x4701, 1234));
        ASSERT_TRUE(rig.Watch(0, 1));
        ASSERT_TRUE(rig.Upload());
        ASSERT_TRUE(rig.transfer.SaveAs(folder.File("up.par")));
        const ParLayout file(ReadBytes(folder.File("up.par")));
        ASSERT_TRUE(file.Whole());
        EXPECT_EQ(file.bytes[256], c.model);
        EXPECT_EQ(file.Firmware(), 0x0216);
        if (c.family == sim::Family::KV7) {
            for (int k = 0; k < 108; ++k) {
                const auto reg = static_cast<std::uint16_t>(k < 60 ? 0x1001 + k : 0x1100 + k - 60);
                EXPECT_EQ(file.Word(k), station.Peek(reg).value_or(0xDEAD)) << "word " << k;
            }
            EXPECT_EQ(file.Word(0), 1234);
            for (int i = 216; i < 256; ++i) EXPECT_EQ(file.bytes[i], 0) << i;
        } else {
            const std::vector<std::uint8_t> held = testing::StationImage(station);
            EXPECT_EQ(std::vector<std::uint8_t>(file.bytes.begin(), file.bytes.begin() + 256),
                      held);
            const int sv = c.family == sim::Family::KVL ? 0 : 24;
            EXPECT_EQ(file.bytes[sv] << 8 | file.bytes[sv + 1], 1234);
        }
    }
}

}  // namespace
}  // namespace korvex::params
