// The .kvc reader against images written by the tests' own writer.
#include "firmware/firmware_image.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "image_builder.h"

namespace korvex::firmware {
namespace {

using testing::CountingRecords;
using testing::ImageBuilder;
using testing::TestRecord;

// Builds firmware images with a chosen defect or limit, opens them, and checks both the
// description meant for the window and the state left in the store. Most cases decode bytes in
// memory through a helper that answers the password question and counts how often it is put; the
// file tests go through the disk. The caller owns the store and passes it in, so a test can open a
// second image into the same one and see what a failure leaves behind. Texts and password keys are
// checked on their own at the end.
const std::string kDataLength = "资料内容或档案长度错误 !";
// Not opened by the decoding tests: it is only the name handed in with the bytes, and it comes
// back as the file name text when the image is accepted.
const std::string kPath = "/tmp/new.kvc";

struct Opened {
    ImageDescription Description;
    // Tells an image refused before the password question (0) from one refused because of the
    // answer (1).
    int PasswordAsked = 0;
};

// The callback runs inside DecodeImage, so the count is complete when that call returns. `key` is
// what the callback answers; 0 stands for no password.
Opened Decode(const std::vector<std::uint8_t>& bytes, FirmwareImage& store, int key = 0) {
    Opened out;
    out.Description = DecodeImage(
        bytes, kPath,
        [&] {
            ++out.PasswordAsked;
            return key;
        },
        store);
    return out;
}

// The sound image that many cases spoil in one place. Its data are 1..16 and 2..17, which add up
// to 136 + 152 = 288, and it takes 10 + 2 * 20 = 50 bytes.
ImageBuilder Kvm2x16() {
    ImageBuilder b;
    b.ModelCode = 11;
    b.Records = CountingRecords(2, 16);
    return b;
}

struct OpenCase {
    const char* Name;
    // A function and not a finished image, so each image is built only when its case runs.
    std::function<ImageBuilder()> Make;
    int Key;  // the password's answer
    OpenVerdict Verdict;
    std::string FileName;  // kPath or the error text
    std::string Model;
    // True in the cases whose model reads KVN, whether the image is accepted or refused, and false
    // for KVM, for an unknown model and for a header cut short.
    bool AddressVisible;
    int PasswordAsked;
};

TEST(FirmwareImageOpen, VerdictsAndWhatTheWindowShows) {
    const std::vector<OpenCase> cases = {
        {"kvm_two_records", Kvm2x16, 0, OpenVerdict::Valid, kPath, "KVM", false, 0},
        {"kvn_three_records",
         [] {
             ImageBuilder b;
             b.Records = CountingRecords(3, 5);
             return b;
         },
         0, OpenVerdict::Valid, kPath, "KVN", true, 0},
        {"no_records_sum_zero", [] { return ImageBuilder{}; }, 0, OpenVerdict::NoRecords, kPath,
         "KVN", true, 0},
        {"no_records_sum_one",
         [] {
             ImageBuilder b;
             // With no data the sum is 0, so a header sum of 1 is a mismatch, and that verdict
             // comes before the one for having no records.
             b.ChecksumDelta = 1;
             return b;
         },
         0, OpenVerdict::ChecksumMismatch, "程序检查码错误 !", "KVN", true, 0},
        {"model_13",
         [] {
             auto b = Kvm2x16();
             b.ModelCode = 13;
             return b;
         },
         0, OpenVerdict::DataLengthError, kDataLength, "未知", false, 0},
        {"bad_record_sum",
         [] {
             auto b = Kvm2x16();
             b.BreakRecordSum = 1;
             return b;
         },
         0, OpenVerdict::DataLengthError, kDataLength, "KVM", false, 0},
        {"header_checksum_off",
         [] {
             auto b = Kvm2x16();
             b.ChecksumDelta = -1;
             return b;
         },
         0, OpenVerdict::ChecksumMismatch, "程序检查码错误 !", "KVM", false, 0},
        {"last_record_past_end",
         [] {
             auto b = Kvm2x16();
             // Removes the final byte, which is the last record's own sum; its data are still
             // whole.
             b.CutTail = 1;
             return b;
         },
         0, OpenVerdict::DataLengthError, kDataLength, "KVM", false, 0},
        {"count_past_the_records",
         [] {
             auto b = Kvm2x16();
             // The header promises a third record where the file has already ended.
             b.CountOverride = 3;
             return b;
         },
         0, OpenVerdict::DataLengthError, kDataLength, "KVM", false, 0},
        {"count_short_of_the_records",
         [] {
             auto b = Kvm2x16();
             b.CountOverride = 1;
             // Lowers the header sum from 288 to 136, the sum of record 0 alone. Count and
             // checksum then agree, and only the 20 bytes left over can cause the refusal.
             b.ChecksumDelta = -152; /* record 1: 2..17 */
             return b;
         },
         0, OpenVerdict::DataLengthError, kDataLength, "KVM", false, 0},
        {"one_byte_after_the_last_record",
         [] {
             auto b = Kvm2x16();
             b.Tail = {0x00};
             return b;
         },
         0, OpenVerdict::DataLengthError, kDataLength, "KVM", false, 0},
        {"zeros_after_the_last_record",
         [] {
             auto b = Kvm2x16();
             b.Tail.assign(4096, 0x00);
             return b;
         },
         0, OpenVerdict::DataLengthError, kDataLength, "KVM", false, 0},
        {"the_image_twice",
         [] {
             auto b = Kvm2x16();
             // The tail is a sound image in itself, yet bytes beyond the counted records are
             // refused whatever they hold.
             b.Tail = Kvm2x16().Bytes();
             return b;
         },
         0, OpenVerdict::DataLengthError, kDataLength, "KVM", false, 0},
        {"no_records_and_a_tail",
         [] {
             ImageBuilder b;
             // Four bytes are the size of a record without data, but the header counts no records,
             // so they are still a tail.
             b.Tail = {0x00, 0x00, 0x00, 0x00};
             return b;
         },
         0, OpenVerdict::DataLengthError, kDataLength, "KVN", true, 0},
        {"header_of_9_bytes",
         [] {
             ImageBuilder b;
             // An image without records is just the 10-byte header, so this leaves 9 bytes and no
             // model can be shown.
             b.CutTail = 1;
             return b;
         },
         0, OpenVerdict::DataLengthError, kDataLength, "", false, 0},
        {"records_5119",
         [] {
             ImageBuilder b;
             // Records without data still count as records: the data sum is 0, as in an empty
             // image, but the verdict is Valid. 5119 is the largest count accepted.
             b.Records = CountingRecords(5119, 0);
             return b;
         },
         0, OpenVerdict::Valid, kPath, "KVN", true, 0},
        {"records_5120",
         [] {
             ImageBuilder b;
             b.Records = CountingRecords(5120, 0);
             return b;
         },
         0, OpenVerdict::DataLengthError, kDataLength, "KVN", true, 0},
        {"length_31",
         [] {
             ImageBuilder b;
             // 31 data bytes is the most a record may have; the next case goes one over.
             b.Records = CountingRecords(2, 31);
             return b;
         },
         0, OpenVerdict::Valid, kPath, "KVN", true, 0},
        {"length_32",
         [] {
             ImageBuilder b;
             b.Records = CountingRecords(2, 32);
             return b;
         },
         0, OpenVerdict::DataLengthError, kDataLength, "KVN", true, 0},
        {"scrambled_length_32_not_asked",
         [] {
             ImageBuilder b;
             b.Password = "1234";
             // The length is refused before the password is asked for, although the image is
             // locked and the right answer is at hand.
             b.Records = CountingRecords(2, 32);
             return b;
         },
         1234, OpenVerdict::DataLengthError, kDataLength, "KVN", true, 0},
        {"password_right",
         [] {
             ImageBuilder b;
             // The first two digits apply to record 0 and the last two to the records after it, so
             // at least two records are needed to test both halves.
             b.Password = "1234";
             b.Records = CountingRecords(3, 8);
             return b;
         },
         1234, OpenVerdict::Valid, kPath, "KVN", true, 1},
        {"password_halves_swapped",
         [] {
             ImageBuilder b;
             b.Password = "1234";
             b.Records = CountingRecords(3, 8);
             return b;
         },
         3412, OpenVerdict::DataLengthError, kDataLength, "KVN", true, 1},
        {"password_missing",
         [] {
             ImageBuilder b;
             // Its halves are 0 and 1, so the answer 0 suits record 0 but leaves records 1 and 2
             // scrambled. A check of the first record alone would let this through.
             b.Password = "0001";
             b.Records = CountingRecords(3, 8);
             return b;
         },
         0, OpenVerdict::DataLengthError, kDataLength, "KVN", true, 1},
        {"password_beyond_four_digits",
         [] {
             ImageBuilder b;
             // Both halves are 0, yet the image counts as locked and the question is put. The
             // answer -1, which PasswordKey gives for more than four digits, must be refused and
             // not treated as 0.
             b.Password = "0000";
             b.Records = CountingRecords(2, 8);
             return b;
         },
         -1, OpenVerdict::DataLengthError, kDataLength, "KVN", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        FirmwareImage store;
        const auto opened = Decode(c.Make().Bytes(), store, c.Key);
        const auto& d = opened.Description;
        const bool good = c.Verdict == OpenVerdict::Valid;
        // An image without records is kept in the store, so it is valid there and has a checksum
        // text, but it cannot be used for an update.
        const bool stored = good || c.Verdict == OpenVerdict::NoRecords;
        EXPECT_EQ(d.Verdict, c.Verdict);
        EXPECT_EQ(d.FileNameText, c.FileName);
        EXPECT_EQ(d.ModelText, c.Model);
        EXPECT_EQ(d.AddressVisible, c.AddressVisible);
        EXPECT_EQ(opened.PasswordAsked, c.PasswordAsked);
        EXPECT_EQ(d.UpdateEnabled, good);
        EXPECT_EQ(store.Updatable(), good);
        EXPECT_EQ(store.Valid(), stored);
        EXPECT_EQ(d.ChecksumText.empty(), !stored);
        EXPECT_EQ(d.StatusText.empty(), c.Verdict != OpenVerdict::NoRecords);
        if (!stored) {
            // Records read before the defect was found must not stay behind in the store.
            EXPECT_EQ(store.RecordCount(), 0);
        }
    }
}

TEST(FirmwareImageOpen, StoreHoldsTheRecordsUnscrambled) {
    ImageBuilder b;
    b.ModelCode = 11;
    b.Password = "9907";  // 99 on record 0, 7 on records 1 and 2 (byte values wrap)
    // Record 0 has bytes near both ends of the range, so shifting by 99 carries some of them past
    // the edge. The last record has no data and is only 4 bytes long.
    b.Records = {{0xABCD, {0xF0, 0x01, 0x02}}, {0x0102, {0xFE, 0xFF}}, {0x7F80, {}}};
    FirmwareImage store;
    ASSERT_EQ(Decode(b.Bytes(), store, 9907).Description.Verdict, OpenVerdict::Valid);
    // The same image written without a password gives the exact bytes that the store should hold
    // after unscrambling.
    ImageBuilder plain = b;
    plain.Password.clear();
    const auto bytes = plain.Bytes();
    ASSERT_EQ(store.RecordCount(), 3);
    std::size_t at = kHeaderBytes;
    for (int i = 0; i < 3; ++i) {
        const auto record = store.Record(i);
        // A record starts with its data length and takes 4 bytes more than that: the three here
        // take 7, 6 and 4 bytes.
        const std::vector<std::uint8_t> want(bytes.begin() + at,
                                             bytes.begin() + at + bytes[at] + 4);
        EXPECT_EQ(std::vector<std::uint8_t>(record.begin(), record.end()), want) << i;
        // The payload is the record without its last byte, the record sum.
        const auto payload = store.WritePayload(i);
        EXPECT_EQ(std::vector<std::uint8_t>(payload.begin(), payload.end()),
                  std::vector<std::uint8_t>(want.begin(), want.end() - 1))
            << i;
        at += want.size();
    }
    // Data only, joined in record order; lengths, addresses and sums are left out, and the empty
    // record adds nothing.
    EXPECT_EQ(store.DataBytes(), (std::vector<std::uint8_t>{0xF0, 0x01, 0x02, 0xFE, 0xFF}));
    EXPECT_EQ(store.Checksum(), b.DataSum());
    EXPECT_EQ(store.Model(), ImageModel::Kvm);
}

TEST(FirmwareImageOpen, ChecksumShowsTheHeaderBytesInHex) {
    ImageBuilder b;
    // 0xA13C is 41276, or 161 bytes of 255 and one of 221. These 162 bytes fill five records of 31
    // and leave 7 for a sixth.
    for (int left = 0xA13C; left > 0; left -= 0xFF) {
        if (b.Records.empty() || b.Records.back().Data.size() == 31) b.Records.push_back({});
        b.Records.back().Data.push_back(static_cast<std::uint8_t>(left < 0xFF ? left : 0xFF));
    }
    ASSERT_EQ(b.DataSum(), 0xA13C);
    FirmwareImage store;
    const auto d = Decode(b.Bytes(), store).Description;
    ASSERT_EQ(d.Verdict, OpenVerdict::Valid);
    // The two bytes differ, so swapped bytes would show; the high byte comes first.
    EXPECT_EQ(d.ChecksumText, "A1 3C");
}

// The same store is used for both opens: an earlier good image must not remain available for an
// update once a later open has failed.
TEST(FirmwareImageOpen, FailedOpenAfterAGoodOneDisarmsTheStore) {
    const std::vector<std::pair<const char*, std::function<ImageBuilder()>>> failures = {
        {"bad_sum",
         [] {
             auto b = Kvm2x16();
             b.BreakRecordSum = 0;
             return b;
         }},
        {"checksum",
         [] {
             auto b = Kvm2x16();
             b.ChecksumDelta = 1;
             return b;
         }},
        {"past_end",
         [] {
             auto b = Kvm2x16();
             // Cuts the last record's sum and two of its data bytes, leaving 47 of 50 bytes.
             b.CutTail = 3;
             return b;
         }},
        {"no_records", [] { return ImageBuilder{}; }},
    };
    for (const auto& [name, make] : failures) {
        SCOPED_TRACE(name);
        FirmwareImage store;
        ASSERT_TRUE(Decode(Kvm2x16().Bytes(), store).Description.UpdateEnabled);
        const auto d = Decode(make().Bytes(), store).Description;
        EXPECT_FALSE(d.UpdateEnabled);
        // Updatable and not Valid is checked, because the image without records does stay valid in
        // the store.
        EXPECT_FALSE(store.Updatable());
    }
}

TEST(FirmwareImageFile, ReadsTheFileOrSaysWhyNot) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("korvex_fw_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string good = (dir / "good.kvc").string();
    Kvm2x16().WriteTo(good);
    FirmwareImage store;
    // These images are not locked, so no password is asked for and no callback is given.
    const auto opened = OpenImageFile(good, nullptr, store);
    EXPECT_EQ(opened.Verdict, OpenVerdict::Valid);
    EXPECT_EQ(opened.FileNameText, good);
    FirmwareImage fromBytes;
    Decode(Kvm2x16().Bytes(), fromBytes);
    EXPECT_EQ(store.DataBytes(), fromBytes.DataBytes());
    EXPECT_EQ(store.RecordCount(), 2);
    // A directory is there but cannot be read as a file, and it must be reported just like a
    // missing one.
    for (const std::string& path : {(dir / "missing.kvc").string(), dir.string()}) {
        SCOPED_TRACE(path);
        // Fills the store again before each failing path, so the last check shows that the failure
        // emptied it.
        ASSERT_TRUE(OpenImageFile(good, nullptr, store).UpdateEnabled);
        const auto d = OpenImageFile(path, nullptr, store);
        EXPECT_EQ(d.Verdict, OpenVerdict::CannotOpen);
        EXPECT_EQ(d.BoxText, "无法执行下列动作: 开启档案, 读取或搜寻资料");
        EXPECT_EQ(d.BoxCaption, "档案错误");
        EXPECT_FALSE(d.UpdateEnabled);
        EXPECT_FALSE(store.Valid());
    }
    std::filesystem::remove_all(dir);
}

// The file's length is checked before its bytes are read: a good image followed by gigabytes
// (sparse, so the test writes nothing of them) is refused like any other tail, and the
// largest image the store holds still opens.
TEST(FirmwareImageFile, LengthDecidesBeforeTheFileIsRead) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("korvex_fw_len_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The header and 5119 records of 31 data bytes, 35 bytes each.
    const std::uintmax_t largestFile = 10 + 5119 * 35;
    ImageBuilder largest;
    largest.Records = CountingRecords(5119, 31);
    // Confirms the sum 10 + 5119 * 35 = 179175, so that the next case really is one byte over the
    // largest image.
    ASSERT_EQ(largest.Bytes().size(), largestFile);
    struct Case {
        const char* Name;
        ImageBuilder Image;
        std::uintmax_t Length;  // 0: as written
        OpenVerdict Verdict;
    } cases[] = {
        {"largest_image", largest, 0, OpenVerdict::Valid},
        {"largest_image_and_one_byte", largest, largestFile + 1, OpenVerdict::DataLengthError},
        {"good_image_then_2_gb", Kvm2x16(), std::uintmax_t{2} << 30, OpenVerdict::DataLengthError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = (dir / (std::string(c.Name) + ".kvc")).string();
        c.Image.WriteTo(path);
        // Lengthening the file adds bytes that read as zero, so the image at its start stays sound
        // and only the length is at fault.
        if (c.Length != 0) std::filesystem::resize_file(path, c.Length);
        FirmwareImage store;
        const auto d = OpenImageFile(path, nullptr, store);
        EXPECT_EQ(d.Verdict, c.Verdict);
        EXPECT_EQ(store.Updatable(), c.Verdict == OpenVerdict::Valid);
        if (c.Verdict != OpenVerdict::Valid) {
            EXPECT_EQ(d.FileNameText, kDataLength);
            // A wrong length is reported in place of the file name; the message box is for files
            // that cannot be opened.
            EXPECT_TRUE(d.BoxText.empty()) << d.BoxText;
        }
        std::filesystem::remove(path);
    }
    std::filesystem::remove_all(dir);
}

TEST(FirmwareImageTexts, VersionAndPasswordKey) {
    // The major number is printed in decimal and each minor part as one hex digit: 12, 15, 15
    // gives V12.FF. Only the low four bits of the first minor part count, so 16 prints as 0.
    const std::vector<std::tuple<int, int, int, std::string>> versions = {
        {1, 0, 5, "V1.05"}, {1, 0, 6, "V1.06"},       {12, 15, 15, "V12.FF"},
        {0, 1, 0, "V0.10"}, {255, 10, 11, "V255.AB"}, {2, 16, 1, "V2.01"}};
    for (const auto& [major, m1, m2, text] : versions)
        EXPECT_EQ(VersionText(static_cast<std::uint8_t>(major), static_cast<std::uint8_t>(m1),
                              static_cast<std::uint8_t>(m2)),
                  text);
    // Characters other than digits are skipped and the rest is read as one decimal number, so
    // "12a4" gives 124 and an empty text gives 0. Five digits give -1 instead of being cut to
    // four.
    const std::vector<std::pair<std::string, int>> keys = {
        {"1234", 1234}, {"", 0}, {"12a4", 124}, {"0042", 42}, {" 9 \n", 9}, {"12345", -1}};
    for (const auto& [text, key] : keys) EXPECT_EQ(PasswordKey(text), key) << text;
}

}  // namespace
}  // namespace korvex::firmware
