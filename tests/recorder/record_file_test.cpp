// Record files: the byte layout read back by a reader written here from the layout alone, the
// sizes that give 0 and 1 records or are refused, windows of 4096 records, and the failures of
// writing and reading.
#include "recorder/record_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "link/catalogue.h"
#include "recorder_rig.h"

namespace korvex::recorder {
namespace {

using testing::ReadBytes;
using testing::RecorderRig;
using testing::TempFolder;
using testing::WriteBytes;

// The layout, independently of the code: 12 header bytes (ten addresses, sample time, 0), then
// 25-byte records (ten big-endian words, hour, minute, second, millisecond mod 256, 0x5A).
struct LayoutRecord {
    // Kept unsigned, as the raw register words; a negative value such as -100 appears here as
    // 0xFF9C.
    std::array<std::uint16_t, 10> Words{};
    std::array<std::uint8_t, 4> Time{};
    std::uint8_t End = 0;
};
struct LayoutFile {
    std::array<std::uint8_t, 10> Addresses{};
    std::uint8_t SampleTime = 0;
    // Starts at a value the layout does not allow, so a check for 0 passes only if the byte was
    // really read.
    std::uint8_t Reserved = 0xFF;
    std::vector<LayoutRecord> Records;
};
// A file shorter than the header makes at() throw, which fails the test instead of reading past
// the end.
LayoutFile ReadLayout(const std::vector<std::uint8_t>& b) {
    LayoutFile f;
    for (int i = 0; i < 10; ++i) f.Addresses[i] = b.at(i);
    f.SampleTime = b.at(10);
    f.Reserved = b.at(11);
    // Takes whole records and passes over a shorter tail. With 87 bytes the records start at 12,
    // 37 and 62, and the loop ends at 87.
    for (std::size_t at = 12; at + 25 <= b.size(); at += 25) {
        LayoutRecord r;
        for (int i = 0; i < 10; ++i)
            r.Words[i] = static_cast<std::uint16_t>(b[at + 2 * i] << 8 | b[at + 2 * i + 1]);
        for (int i = 0; i < 4; ++i) r.Time[i] = b[at + 20 + i];
        r.End = b[at + 24];
        f.Records.push_back(r);
    }
    return f;
}

// A file of `count` records whose slot 1 value is the record number and slot 2 the mark.
std::vector<std::uint8_t> NumberedFile(int count, std::size_t tail = 0) {
    // Stations 1 and 2 in the first two slots, a sample time of 5 and the closing 0.
    std::vector<std::uint8_t> b = {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0};
    for (int n = 0; n < count; ++n) {
        std::vector<std::uint8_t> r(25, 0);
        // High byte first, so record 4095 is stored as 0x0F 0xFF. Numbers up to 32767 read back
        // unchanged; above that the signed word would turn negative.
        r[0] = static_cast<std::uint8_t>(n >> 8);
        r[1] = static_cast<std::uint8_t>(n & 0xFF);
        r[2] = 0x80;
        r[3] = 0xA5;
        // The time is the record number in seconds from midnight, wrapping after a day. Record
        // 4100 gets 01:08:20 and, for the milliseconds, 4100 mod 256 = 4.
        r[20] = static_cast<std::uint8_t>(n / 3600 % 24);
        r[21] = static_cast<std::uint8_t>(n / 60 % 60);
        r[22] = static_cast<std::uint8_t>(n % 60);
        r[23] = static_cast<std::uint8_t>(n % 256);
        r[24] = 0x5A;
        b.insert(b.end(), r.begin(), r.end());
    }
    // The tail stands for a record cut short, so it has to stay under 25 bytes or it would count
    // as one.
    b.insert(b.end(), tail, 0x11);
    return b;
}

TEST(RecordFile, ThreeCyclesOfSlotsOneAndTwoGive87BytesInTheLayout) {
    TempFolder dir;
    RecorderRig rig;
    rig.Add(1).SetProcessValue(-10.0);
    rig.Add(2).SetProcessValue(20.0);
    rig.Addresses({1, 2});
    // Ticks then fall at 0, 7 and 14 seconds, which the second byte of the three records must
    // show.
    rig.engine.SampleTimeChange(7);
    // Given without an extension: the engine adds .rec before it uses the path.
    ASSERT_TRUE(rig.engine.ArmSaving(dir.File("run")));
    EXPECT_EQ(rig.engine.SavePath(), dir.File("run.rec"));
    rig.engine.StartBtClick();
    ASSERT_TRUE(rig.RunCycles(3));
    rig.engine.StartBtClick();

    const auto bytes = ReadBytes(dir.File("run.rec"));
    ASSERT_EQ(bytes.size(), 87u);
    const LayoutFile f = ReadLayout(bytes);
    EXPECT_EQ(f.Addresses, (std::array<std::uint8_t, 10>{1, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(f.SampleTime, 7);
    EXPECT_EQ(f.Reserved, 0);
    ASSERT_EQ(f.Records.size(), 3u);
    // -10.0 is -100 in tenths, and 65536 - 100 = 65436 = 0xFF9C.
    EXPECT_EQ(f.Records[0].Words[0], 0xFF9C) << "-10.0 as the register word";
    for (std::size_t n = 0; n < 3; ++n) {
        EXPECT_EQ(f.Records[n].End, 0x5A);
        // Compared with the cycle report and not with 20.0, because the process value moves on
        // between samples.
        EXPECT_EQ(f.Records[n].Words[1], rig.Cycles[n].Record[2] << 8 | rig.Cycles[n].Record[3]);
        for (int i = 2; i < 10; ++i) EXPECT_EQ(f.Records[n].Words[i], 0);
        EXPECT_EQ(f.Records[n].Time[0], 8);
        EXPECT_EQ(f.Records[n].Time[2], static_cast<std::uint8_t>(7 * n)) << "one record per tick";
    }

    RecordReader reader;
    ASSERT_TRUE(reader.OpenRecordFile(dir.File("run.rec")));
    EXPECT_EQ(reader.Total(), 3);
    // The slot comes first and the record number second. The program's own reader returns the
    // signed value where the layout reader gave the raw word.
    EXPECT_EQ(reader.Value(0, 0), -100);
    EXPECT_EQ(RecordValueText(reader.Value(0, 0)), "-10.0");
    EXPECT_EQ(reader.Header().SampleTime, 7);
}

struct SizeCase {
    std::size_t Size;
    std::int64_t Records;  // -1: refused
};

TEST(RecordFile, TheSizeGivesTheRecordCountAndFilesUnder12BytesAreRefused) {
    TempFolder dir;
    for (const SizeCase k : {SizeCase{12, 0}, SizeCase{40, 1}, SizeCase{37, 1}, SizeCase{36, 0},
                             SizeCase{11, -1}, SizeCase{0, -1}}) {
        // For 40 bytes this is 28 / 25 = 1 record and a tail of 3; for 36 it is no record and a
        // tail of 24. Sizes under 12 ask for a bare header, which the resize then cuts.
        auto bytes = NumberedFile(static_cast<int>((k.Size >= 12 ? k.Size - 12 : 0) / 25),
                                  k.Size >= 12 ? (k.Size - 12) % 25 : 0);
        bytes.resize(k.Size);
        WriteBytes(dir.File("f.rec"), bytes);
        RecordReader reader;
        const bool opened = reader.OpenRecordFile(dir.File("f.rec"));
        EXPECT_EQ(opened, k.Records >= 0) << k.Size << " bytes";
        if (opened) {
            EXPECT_EQ(reader.Total(), k.Records) << k.Size << " bytes";
            // These files fit into one window, so its end is also the number of records.
            EXPECT_EQ(reader.WindowEnd(), k.Records);
        } else {
            EXPECT_EQ(reader.LastError(), link::msg::FirmwareFileOpenError);
            // The reason must name the smallest size accepted, 12 bytes, and not merely say that
            // the file is bad.
            EXPECT_NE(reader.LastReason().find("12"), std::string::npos) << reader.LastReason();
        }
    }
}

// As a signed word the mark 0x80A5 would be -32603. Its neighbours -32602 and -32604 and the
// lowest value -32768 must decode as ordinary numbers, so the decoder has to compare both bytes
// and not just the high one.
TEST(RecordFile, TheMarkIsKeptApartFromEverySignedValue) {
    EXPECT_EQ(DecodeValue(0x80, 0xA5), kNoValue);
    EXPECT_EQ(DecodeValue(0xFF, 0x9C), -100);
    EXPECT_EQ(DecodeValue(0x80, 0x00), -32768);
    EXPECT_EQ(DecodeValue(0x80, 0xA6), -32602);
    EXPECT_EQ(DecodeValue(0x80, 0xA4), -32604);
}

TEST(RecordFile, A5000RecordFileLoadsItsFirstWindowThenTheRestAt4100) {
    TempFolder dir;
    WriteBytes(dir.File("big.rec"), NumberedFile(5000));
    RecordReader reader;
    ASSERT_TRUE(reader.OpenRecordFile(dir.File("big.rec")));
    EXPECT_EQ(reader.Total(), 5000);
    EXPECT_EQ(reader.WindowFirst(), 0);
    EXPECT_EQ(reader.WindowEnd(), 4096);
    // Records are addressed by their number in the file, not by their place in the window; after
    // the reload the last one is still 4999.
    EXPECT_EQ(reader.Value(0, 4095), 4095);
    EXPECT_EQ(reader.Value(1, 4095), kNoValue);
    EXPECT_FALSE(reader.InWindow(4100));
    // The new window begins at the record asked for, not at a multiple of 4096, and ends at the
    // file's 5000 because 4100 + 4096 goes beyond it.
    ASSERT_TRUE(reader.LoadRecordWindow(4100));
    EXPECT_EQ(reader.WindowFirst(), 4100);
    EXPECT_EQ(reader.WindowEnd(), 5000);
    EXPECT_EQ(reader.Value(0, 4999), 4999);
    EXPECT_EQ(reader.Time(4100).Second, 4100 % 60);
    EXPECT_EQ(reader.Time(4100).Millisecond, 4100 % 256);
    // Record numbers start at 0, so 5000 is one past the end; the refusal must not disturb the
    // loaded window.
    EXPECT_FALSE(reader.LoadRecordWindow(5000)) << "past the last record";
    EXPECT_EQ(reader.WindowFirst(), 4100) << "the window stays";
}

TEST(RecordFile, AFileThatShrinksOrVanishesBetweenReloadsEndsReplayWithTheFileError) {
    TempFolder dir;
    const std::string path = dir.File("r.rec");
    for (bool vanish : {false, true}) {
        // Written anew in each round, since the round before leaves the file shortened to 4200
        // records.
        WriteBytes(path, NumberedFile(5000));
        RecordReader reader;
        ASSERT_TRUE(reader.OpenRecordFile(path));
        if (vanish)
            std::filesystem::remove(path);
        else
            WriteBytes(path, NumberedFile(4200));
        // Record 4100 still exists in the shrunken file, but only 100 of the 900 records due are
        // left, so a partial window must be refused. A removed file can still be read through an
        // open handle on POSIX systems, so noticing it takes a fresh look at the path.
        EXPECT_FALSE(reader.LoadRecordWindow(4100)) << (vanish ? "vanished" : "shrunk");
        EXPECT_EQ(reader.LastError(), link::msg::FirmwareFileOpenError);
        // The old window and the total stay as they were, so records 0 to 4095 remain readable
        // after the error.
        EXPECT_EQ(reader.WindowFirst(), 0);
        EXPECT_EQ(reader.WindowEnd(), 4096);
        EXPECT_EQ(reader.Total(), 5000);
    }
}

TEST(RecordFile, AFolderOrAMissingFileIsRefusedAndAnEarlierOpenStays) {
    TempFolder dir;
    WriteBytes(dir.File("a.rec"), NumberedFile(3));
    RecordReader reader;
    ASSERT_TRUE(reader.OpenRecordFile(dir.File("a.rec")));
    // The folder needs its own check, because Linux lets a folder be opened for reading and fails
    // only at the read.
    for (const std::string& bad : {dir.Path, dir.File("missing.rec")}) {
        EXPECT_FALSE(reader.OpenRecordFile(bad)) << bad;
        EXPECT_EQ(reader.Path(), dir.File("a.rec"));
        EXPECT_EQ(reader.Total(), 3);
    }
}

TEST(RecordFile, NamesAndTexts) {
    EXPECT_EQ(WithRecordExtension("/d/run"), "/d/run.rec");
    // The dot belongs to the folder name, so the file still counts as having no extension.
    EXPECT_EQ(WithRecordExtension("/d.x/run"), "/d.x/run.rec");
    // An extension in capitals is accepted as it stands and not doubled.
    EXPECT_EQ(WithRecordExtension("/d/run.REC"), "/d/run.REC");
    EXPECT_EQ(OverwriteQuestion("/d/run.rec"), "覆盖档案 : run.rec");
    EXPECT_EQ(RecordValueText(253), "25.3");
    // -5 / 10 is 0 in integer division, which loses the sign, so the minus has to be written
    // separately.
    EXPECT_EQ(RecordValueText(-5), "-0.5");
    EXPECT_EQ(RecordValueText(-15), "-1.5");
    EXPECT_EQ(RecordValueText(0), "0.0");
}

// --- writing failures -------------------------------------------------------------------

TEST(RecordFile, ACreateThatFailsStopsSavingAndTheRecordingGoesOn) {
    TempFolder dir;
    RecorderRig rig;
    rig.Add(1);
    std::string failed;
    rig.engine.FileFailed = [&](const std::string& m) { failed = m; };
    // Arming succeeds even though the folder is missing: the file is created at Start, and that is
    // where the failure shows up.
    ASSERT_TRUE(rig.engine.ArmSaving(dir.File("gone/run.rec")));
    rig.engine.StartBtClick();
    EXPECT_TRUE(rig.engine.Running());
    EXPECT_FALSE(rig.engine.SavingArmed());
    EXPECT_FALSE(rig.engine.View().SaveBtDown);
    EXPECT_NE(failed.find("文件夹不存在"), std::string::npos) << failed;
    EXPECT_NE(rig.engine.View().ErrMess.find(failed), std::string::npos);
    ASSERT_TRUE(rig.RunCycles(2));
}

// The file size limit of the process stands for a full disk: the write past it fails.
struct FileSizeLimit {
    // Only the soft limit is lowered; with the hard limit untouched, an ordinary process may raise
    // it again. SIGXFSZ is ignored first, because its default action would end the test process,
    // whereas an ignored signal lets the write return an error.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &Saved);
        OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = Saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back before the handler, so at no moment is the low limit combined with the
    // signal's default action.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &Saved);
        std::signal(SIGXFSZ, OldHandler);
    }
    rlimit Saved{};
    void (*OldHandler)(int) = nullptr;
};

TEST(RecordFile, AnAppendThatFailsKeepsWholeRecordsStopsSavingAndRecordingGoesOn) {
    TempFolder dir;
    RecorderRig rig;
    rig.Add(1);
    std::string failed;
    rig.engine.FileFailed = [&](const std::string& m) { failed = m; };
    ASSERT_TRUE(rig.engine.ArmSaving(dir.File("full.rec")));
    {
        // 72 bytes hold the header, two records and 10 bytes of the third, so the failure falls in
        // the middle of a record. The block ends the limit early because it applies to every file
        // the process writes.
        FileSizeLimit limit(12 + 2 * 25 + 10);
        rig.engine.StartBtClick();
        // Cycles three and four must still complete, although neither reaches the file.
        ASSERT_TRUE(rig.RunCycles(4));
    }
    EXPECT_TRUE(rig.engine.Running());
    EXPECT_FALSE(rig.engine.SavingArmed());
    EXPECT_FALSE(rig.engine.RecordFileOpen());
    EXPECT_NE(failed.find(dir.File("full.rec")), std::string::npos) << failed;
    EXPECT_NE(failed.find("磁盘已满"), std::string::npos)
        << "a size limit is a full disk: " << failed;
    EXPECT_EQ(ReadBytes(dir.File("full.rec")).size(), 12u + 2 * 25) << "the cut record taken back";
}

TEST(RecordFile, ACreateThatFailsSaysWhyInTheProgramsLanguage) {
    TempFolder dir;
    // The two links point at each other, so resolving either one never reaches a file.
    ASSERT_EQ(::symlink("b.rec", dir.File("a.rec").c_str()), 0);
    ASSERT_EQ(::symlink("a.rec", dir.File("b.rec").c_str()), 0);
    ASSERT_EQ(::mkdir(dir.File("folder.rec").c_str(), 0755), 0);
    // Opening a pipe for writing normally blocks until someone reads from it; Create has to
    // recognise it without such a wait, or this test would hang.
    ASSERT_EQ(::mkfifo(dir.File("pipe.rec").c_str(), 0644), 0);
    struct Case {
        std::string Name;
        std::string Reason;
    };
    const Case cases[] = {
        {"a.rec", "符号链接形成循环"},
        {"gone/run.rec", "文件夹不存在"},
        {"folder.rec", "是文件夹, 不是一般档案"},
        {"pipe.rec", "不是一般档案"},
    };
    for (const Case& c : cases) {
        RecordWriter writer;
        EXPECT_FALSE(writer.Create(dir.File(c.Name), RecordHeader{}));
        EXPECT_EQ(writer.LastError(), "无法建立纪录档案 " + dir.File(c.Name) + ": " + c.Reason);
    }
}

TEST(RecordFile, StartingAgainAsksToOverwriteAndOkRewritesFromTheHeader) {
    TempFolder dir;
    for (bool ok : {true, false}) {
        RecorderRig rig;
        rig.Add(1);
        // Each round has its own file name, so the second one also starts with a file that does
        // not exist yet.
        ASSERT_TRUE(rig.engine.ArmSaving(dir.File(ok ? "ok.rec" : "no.rec")));
        EXPECT_TRUE(rig.Questions.empty()) << "a new file asks nothing";
        rig.engine.StartBtClick();
        ASSERT_TRUE(rig.RunCycles(3));
        rig.engine.StartBtClick();
        EXPECT_TRUE(rig.engine.SavingArmed()) << "saving stays armed after Stop";
        rig.Answer = ok;
        rig.engine.StartBtClick();
        ASSERT_EQ(rig.Questions.size(), 1u);
        EXPECT_EQ(rig.Questions[0], ok ? "覆盖档案 : ok.rec" : "覆盖档案 : no.rec");
        EXPECT_EQ(rig.engine.Running(), ok);
        EXPECT_EQ(rig.engine.SavingArmed(), ok);
        if (ok) {
            // The count includes the three cycles from before the restart, so this runs one more,
            // and the rewritten file holds 12 + 25 = 37 bytes. After a refusal the earlier 87
            // bytes stay.
            ASSERT_TRUE(rig.RunCycles(4));
        }
        rig.engine.FormClose();
        EXPECT_EQ(ReadBytes(dir.File(ok ? "ok.rec" : "no.rec")).size(), 12u + (ok ? 1 : 3) * 25);
    }
}

TEST(RecordFile, ArmingAnExistingFileAsksFirstAndCancelLeavesItDisarmedAndWhole) {
    TempFolder dir;
    WriteBytes(dir.File("old.rec"), NumberedFile(2));
    RecorderRig rig;
    rig.Answer = false;
    // The name lacks its extension on purpose: the check for an existing file must look at
    // old.rec, the file that would really be written.
    EXPECT_FALSE(rig.engine.ArmSaving(dir.File("old")));
    EXPECT_EQ(rig.Questions, (std::vector<std::string>{"覆盖档案 : old.rec"}));
    EXPECT_FALSE(rig.engine.SavingArmed());
    EXPECT_EQ(ReadBytes(dir.File("old.rec")).size(), 62u);
}

}  // namespace
}  // namespace korvex::recorder
