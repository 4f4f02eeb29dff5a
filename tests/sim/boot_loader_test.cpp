/*
 * Feeds whole frames to the simulated boot loader and checks its replies and its state. An image
 * goes in by a fixed order of steps: erase, prepare, records, then a verify that compares a 16-bit
 * sum over the records' data bytes. A frame with a broken envelope or an unknown command gets no
 * answer, whereas a step out of turn or a bad record gets a reply with a status of 0x10 or more.
 * The helpers build frames and sums without the loader's code, so a mistake there cannot cancel
 * itself out.
 */
#include "sim/boot_loader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace korvex::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::array<std::uint8_t, 2> kOptionBytes = {0xAA, 0x55};

// A boot-loader frame built here on its own: 0x01, command, length, data, low byte of the sum.
Bytes Frame(std::uint8_t command, const Bytes& data) {
    Bytes f{0x01, command, static_cast<std::uint8_t>(data.size())};
    f.insert(f.end(), data.begin(), data.end());
    // The sum runs from the start byte to the last data byte and keeps its low eight bits: command
    // 0x03 with data 0x01 gives 01 03 01 01 and the sum 06.
    unsigned sum = 0;
    for (std::uint8_t b : f) sum += b;
    f.push_back(static_cast<std::uint8_t>(sum));
    return f;
}

// A record as the write command carries it: length, two header bytes, data.
Bytes Record(std::uint16_t header, const Bytes& data) {
    // The length counts the data alone, so a record is three bytes longer than it says: 31 data
    // bytes make 34.
    Bytes r{static_cast<std::uint8_t>(data.size()), static_cast<std::uint8_t>(header >> 8),
            static_cast<std::uint8_t>(header & 0xFF)};
    r.insert(r.end(), data.begin(), data.end());
    return r;
}

// The first data byte of a reply: the status or the verify result.
int Status(const std::optional<Bytes>& reply) {
    // Five bytes is the shortest reply with a data byte: start, command, length, data, sum. The -1
    // for anything less is a value no byte can take.
    if (!reply || reply->size() < 5) return -1;
    return (*reply)[3];
}

// The headers run on by the data length: 0x0000 plus 8 bytes gives 0x0008, and 31 more give
// 0x0027.
const std::vector<Bytes>& ThreeRecords() {
    static const std::vector<Bytes> records = {
        Record(0x0000, {0x02, 0x01, 0x00, 0xFF, 0x80, 0x7F, 0x10, 0x20}),
        Record(0x0008, Bytes(31, 0xE5)),
        Record(0x0027, {0x42}),
    };
    return records;
}

// Skips the length and the two header bytes of each record. For ThreeRecords this is 561 + 7099 +
// 66 = 7726, or 0x1E2E, so both checksum bytes are non-zero and differ.
std::uint16_t SumOfData(const std::vector<Bytes>& records) {
    unsigned sum = 0;
    for (const Bytes& r : records)
        for (std::size_t i = 3; i < r.size(); ++i) sum += r[i];
    return static_cast<std::uint16_t>(sum);
}

// Option bytes, erase, prepare and the three records; the verify is left to the test.
void WriteImage(BootLoader& loader) {
    // Records are refused until an erase and then a prepare have been taken, so this order
    // matters. A failed ASSERT returns from this helper alone; the calling test runs on.
    ASSERT_TRUE(loader.Handle(Frame(0x05, {})));
    ASSERT_EQ(Status(loader.Handle(Frame(0x03, {0x01}))), 0x00);
    ASSERT_TRUE(loader.Handle(Frame(0x07, {})));
    for (const Bytes& r : ThreeRecords()) ASSERT_LT(Status(loader.Handle(Frame(0x01, r))), 0x10);
}

TEST(BootLoader, AnswersTheOptionByteRequestWithItsOptionBytes) {
    BootLoader loader(kOptionBytes);
    const Bytes request = {0x01, 0x05, 0x00, 0x06};
    // The reply's sum wraps to a byte: 01 + 05 + 02 + AA + 55 is 0x107, sent as 0x07.
    EXPECT_EQ(loader.Handle(request), (Bytes{0x01, 0x05, 0x02, 0xAA, 0x55, 0x07}));
    EXPECT_EQ(BootLoader(std::array<std::uint8_t, 2>{0x12, 0x34}).Handle(request),
              (Bytes{0x01, 0x05, 0x02, 0x12, 0x34, 0x4E}));
}

TEST(BootLoader, ErasesAndTakesRecordsThenVerifiesTheirChecksum) {
    BootLoader loader(kOptionBytes);
    EXPECT_EQ(loader.Handle(Bytes{0x01, 0x03, 0x01, 0x01, 0x06}),
              (Bytes{0x01, 0x03, 0x01, 0x00, 0x05}));
    EXPECT_TRUE(loader.Erased());
    const std::optional<Bytes> prepared = loader.Handle(Frame(0x07, {}));
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->size(), 6u);
    EXPECT_TRUE(loader.Prepared());
    for (const Bytes& r : ThreeRecords()) {
        const std::optional<Bytes> reply = loader.Handle(Frame(0x01, r));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->size(), 5u);
        EXPECT_EQ((*reply)[1], 0x01);
        EXPECT_LT(Status(reply), 0x10);
    }
    EXPECT_EQ(loader.Records(), ThreeRecords());
    const std::uint16_t sum = SumOfData(ThreeRecords());
    EXPECT_EQ(loader.ImageChecksum(), sum);

    const std::optional<Bytes> verify = loader.Handle(
        Frame(0x06, {static_cast<std::uint8_t>(sum & 0xFF), static_cast<std::uint8_t>(sum >> 8)}));
    EXPECT_EQ(verify->size(), 5u);
    EXPECT_NE(Status(verify), 0xFF);
    // Status gives -1 when there is no usable reply, and that would also differ from 0xFF.
    EXPECT_NE(Status(verify), -1);
    EXPECT_TRUE(loader.Verified());
}

TEST(BootLoader, AWrongChecksumFailsTheVerify) {
    const std::uint16_t sum = SumOfData(ThreeRecords());
    // With the sum 0x1E2E these are 0x1E2F, 0x1F2E and 0x2E1E: wrong in the low byte, wrong in the
    // high byte, and swapped.
    const std::vector<std::uint16_t> wrong = {static_cast<std::uint16_t>(sum + 1),
                                              static_cast<std::uint16_t>(sum ^ 0x0100),
                                              // the right bytes, high byte first
                                              static_cast<std::uint16_t>((sum >> 8) | (sum << 8))};
    for (std::uint16_t w : wrong) {
        BootLoader loader(kOptionBytes);
        WriteImage(loader);
        EXPECT_EQ(Status(loader.Handle(Frame(0x06, {static_cast<std::uint8_t>(w & 0xFF),
                                                    static_cast<std::uint8_t>(w >> 8)}))),
                  0xFF)
            << w;
        EXPECT_FALSE(loader.Verified());
    }
}

TEST(BootLoader, IgnoresFramesThatAreNotFrames) {
    Bytes badChecksum = Frame(0x01, ThreeRecords()[0]);
    badChecksum.back() ^= 0x01;
    Bytes shortOne = Frame(0x01, ThreeRecords()[0]);
    shortOne.pop_back();
    Bytes wrongStart = Frame(0x05, {});
    wrongStart[0] = 0x02;
    wrongStart[3] = 0x07;  // its checksum, so only the start byte is wrong
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"bad checksum", badChecksum},
        {"a byte missing", shortOne},
        {"a byte too many",
         [] {
             // A complete frame with one byte after it: the loader must not act on the good front
             // part.
             Bytes f = Frame(0x05, {});
             f.push_back(0);
             return f;
         }()},
        {"wrong start byte", wrongStart},
        {"unknown command", Frame(0x09, {})},
        {"option byte request with data", Frame(0x05, {0x00})},
        {"prepare with data", Frame(0x07, {0x00})},
        {"nothing", {}},
        {"three bytes", {0x01, 0x05, 0x00}},
    };
    for (const auto& [name, frame] : cases) {
        // The loader is first made ready for records, so a bad write frame taken by mistake would
        // show up in Records, and one that reset the state would clear Prepared.
        BootLoader loader(kOptionBytes);
        ASSERT_EQ(Status(loader.Handle(Frame(0x03, {0x01}))), 0x00);
        ASSERT_TRUE(loader.Handle(Frame(0x07, {})));
        EXPECT_EQ(loader.Handle(frame), std::nullopt) << name;
        EXPECT_TRUE(loader.Records().empty()) << name;
        EXPECT_TRUE(loader.Prepared()) << name;
    }
}

TEST(BootLoader, RefusesStepsOutOfOrderOrMalformed) {
    struct Case {
        const char* Name;
        std::vector<Bytes> Before;
        Bytes Request;
        bool Erased;  // after the request
    };
    const Bytes erase = Frame(0x03, {0x01});
    const Bytes prepare = Frame(0x07, {});
    const Bytes record = Frame(0x01, ThreeRecords()[0]);
    // A second erase undoes the prepare, so the third case is refused like the second. In the
    // length case the record claims 5 data bytes and brings 1; the headerless one has two bytes
    // where a record needs at least three.
    const std::vector<Case> cases = {
        {"write before erase", {}, record, false},
        {"write before prepare", {erase}, record, true},
        {"write after a verify-less re-erase", {erase, prepare, erase}, record, true},
        {"record length byte too large",
         {erase, prepare},
         Frame(0x01, {0x05, 0x00, 0x00, 0x01}),
         true},
        {"record without header", {erase, prepare}, Frame(0x01, {0x00, 0x00}), true},
        {"erase with another argument", {}, Frame(0x03, {0x02}), false},
        {"erase without argument", {}, Frame(0x03, {}), false},
    };
    for (const Case& c : cases) {
        BootLoader loader(kOptionBytes);
        for (const Bytes& b : c.Before) ASSERT_TRUE(loader.Handle(b)) << c.Name;
        const std::optional<Bytes> reply = loader.Handle(c.Request);
        ASSERT_TRUE(reply) << c.Name;
        EXPECT_EQ(reply->size(), 5u) << c.Name;
        EXPECT_GE(Status(reply), 0x10) << c.Name;
        EXPECT_TRUE(loader.Records().empty()) << c.Name;
        EXPECT_EQ(loader.Erased(), c.Erased) << c.Name;
    }
    // Prepare before erase says so in its first byte, and leaves the loader unprepared.
    BootLoader loader(kOptionBytes);
    const std::optional<Bytes> reply = loader.Handle(prepare);
    ASSERT_TRUE(reply);
    EXPECT_GE((*reply)[3], 0x10);
    EXPECT_FALSE(loader.Prepared());
    // Nothing written since an erase: a verify has nothing to compare, even for checksum 0.
    EXPECT_EQ(Status(loader.Handle(Frame(0x06, {0x00, 0x00}))), 0xFF);
    EXPECT_EQ(Status(loader.Handle(Frame(0x06, {0x00}))), 0xFF);
}

TEST(BootLoader, FrameLengthIsKnownOnceTheLengthByteIsThere) {
    // A frame is its length byte plus four: 0x22 is 34 and gives 38, and 0xFF gives 259, which no
    // longer fits in a byte. Below three bytes the length byte has not arrived.
    const std::vector<std::pair<Bytes, std::optional<std::size_t>>> cases = {
        {{}, std::nullopt},        {{0x01}, std::nullopt},  {{0x01, 0x05}, std::nullopt},
        {{0x01, 0x05, 0x00}, 4},   {{0x01, 0x03, 0x01}, 5}, {{0x01, 0x01, 0x22, 0x1F}, 38},
        {{0x01, 0x01, 0xFF}, 259},
    };
    for (const auto& [head, length] : cases)
        EXPECT_EQ(BootLoader::FrameLength(head), length) << head.size();
    for (const Bytes& r : ThreeRecords()) {
        const Bytes f = Frame(0x01, r);
        EXPECT_EQ(BootLoader::FrameLength(f), f.size());
    }
}

}  // namespace
}  // namespace korvex::sim
