// CSV export of record files: the header row, one row a record, the time past midnight, the
// sub-second byte, empty cells for the mark, quoting.
#include <gtest/gtest.h>

#include <sstream>

#include "recorder/csv_export.h"
#include "recorder_rig.h"

namespace korvex::recorder {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// One record as a test gives it. Slot1 and Slot3 are raw words read as signed tenths, so 253 is
// 25.3 and 0xFF9C (-100) is -10.0. Ms is written as a plain number from 0 to 255, not as part of
// the time.
struct Row {
    std::uint8_t H, M, S, Ms;
    std::uint16_t Slot1, Slot3;
};

// Builds a record file in memory: a 12-byte header, then 25 bytes a record. The header's first and
// third bytes, 5 and 12, come back as the column titles "station 5" and "station 12", so the
// tests' expected header row depends on them.
std::vector<std::uint8_t> FileOf(const std::vector<Row>& rows) {
    std::vector<std::uint8_t> b = {5, 0, 12, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    for (const Row& r : rows) {
        // Zero-filled, so the slots that Row does not carry stay 0; the expected CSV has no column
        // for them.
        std::vector<std::uint8_t> rec(25, 0);
        // Words go high byte first: 0xFF9C is stored as FF, then 9C.
        rec[0] = r.Slot1 >> 8;
        rec[1] = r.Slot1 & 0xFF;
        rec[4] = r.Slot3 >> 8;
        rec[5] = r.Slot3 & 0xFF;
        rec[20] = r.H;
        rec[21] = r.M;
        rec[22] = r.S;
        rec[23] = r.Ms;
        rec[24] = 0x5A;
        b.insert(b.end(), rec.begin(), rec.end());
    }
    return b;
}

// The word 0x80A5 gives an empty cell, while its neighbours at the limits are still values: 0x8000
// is -3276.8 and 0x7FFF is 3276.7. The step from 23:59:58 to 0:00:01 adds a day, giving 24:00:01,
// and the rows after it keep that day.
TEST(CsvExport, OneRowARecordWithTheDayAddedPastMidnight) {
    TempFolder dir;
    WriteBytes(dir.File("r.rec"), FileOf({
                                      {23, 59, 58, 200, 253, 0xFF9C},
                                      {23, 59, 58, 244, 0x80A5, 0},
                                      {0, 0, 1, 7, 0xFFFB, 0x7FFF},
                                      {0, 0, 2, 255, 0x8000, 0x80A5},
                                  }));
    std::ostringstream out;
    const CsvExportResult r = ExportRecordsAsCsv(dir.File("r.rec"), out);
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.Rows, 4);
    EXPECT_EQ(out.str(),
              "time,sub-second,station 5,station 12\r\n"
              "23:59:58,200,25.3,-10.0\r\n"
              "23:59:58,244,,0.0\r\n"
              "24:00:01,7,-0.5,3276.7\r\n"
              "24:00:02,255,-3276.8,\r\n");
}

// The file has no date: only a step back of more than half a day is midnight passing; a clock
// set back keeps the times as recorded.
TEST(CsvExport, ADayIsAddedOnlyForAStepBackOfMoreThanTwelveHours) {
    // The limit is strict: 13:00:00 to 01:00:00 is 43200 seconds back and adds nothing, 13:00:01
    // to 01:00:00 is 43201 and gives 25:00:00. In the last case the 50 minutes back from 1:00 to
    // 0:10 keep the day already counted, hence 24:10:00.
    const struct {
        const char* what;
        std::vector<Row> rows;
        std::vector<std::string> times;
    } cases[] = {
        {"clock set back one hour",
         {{1, 30, 0, 0, 1, 1}, {0, 30, 5, 0, 1, 1}, {0, 30, 10, 0, 1, 1}},
         {"01:30:00", "00:30:05", "00:30:10"}},
        {"clock set back twelve hours exactly",
         {{13, 0, 0, 0, 1, 1}, {1, 0, 0, 0, 1, 1}},
         {"13:00:00", "01:00:00"}},
        {"twelve hours and a second back: midnight",
         {{13, 0, 1, 0, 1, 1}, {1, 0, 0, 0, 1, 1}},
         {"13:00:01", "25:00:00"}},
        {"two midnights, a clock set back between them",
         {{23, 0, 0, 0, 1, 1},
          {1, 0, 0, 0, 1, 1},
          {0, 10, 0, 0, 1, 1},
          {23, 59, 0, 0, 1, 1},
          {0, 1, 0, 0, 1, 1}},
         {"23:00:00", "25:00:00", "24:10:00", "47:59:00", "48:01:00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        WriteBytes(dir.File("r.rec"), FileOf(c.rows));
        std::ostringstream out;
        ASSERT_TRUE(ExportRecordsAsCsv(dir.File("r.rec"), out).Ok);
        std::string expected = "time,sub-second,station 5,station 12\r\n";
        // Every case row has Ms 0 and both words 1, so only the time differs from row to row.
        for (const std::string& t : c.times) expected += t + ",0,0.1,0.1\r\n";
        EXPECT_EQ(out.str(), expected);
    }
}

// A record file that is not there, in a folder that is, is named as the missing file; a
// missing folder is named as such.
// Every 16-bit word as a value, and time bytes no clock gives (a damaged file's hour 200,
// minute 255) over several midnights: each row is the time and value texts of CsvTime and
// RecordValueText, whatever block of the output it falls in.
TEST(CsvExport, EveryWordAndDamagedTimeBytesReadAsTheirTexts) {
    TempFolder dir;
    std::vector<Row> rows;
    // Steps by two because each row carries w and w + 1: 32768 rows cover all 65536 words. Row w =
    // 0 reads 200:255:99 and row w = 2 reads 0:02:02, so the fall from a damaged hour already
    // counts as a midnight.
    for (std::uint32_t w = 0; w < 0x10000; w += 2)
        rows.push_back({static_cast<std::uint8_t>(w % 7 == 0 ? 200 : (w / 3000) % 24),
                        static_cast<std::uint8_t>(w % 11 == 0 ? 255 : w % 60),
                        static_cast<std::uint8_t>(w % 13 == 0 ? 99 : w % 60),
                        static_cast<std::uint8_t>(w), static_cast<std::uint16_t>(w),
                        static_cast<std::uint16_t>(w + 1)});
    WriteBytes(dir.File("all.rec"), FileOf(rows));
    std::ostringstream out;
    const CsvExportResult r = ExportRecordsAsCsv(dir.File("all.rec"), out);
    ASSERT_TRUE(r.Ok) << r.Error;
    std::string expected = "time,sub-second,station 5,station 12\r\n";
    int day = 0;
    int previous = -1;
    // The mark is compared as the raw word, before the cast to signed that makes words from 0x8000
    // up negative.
    auto cell = [](std::uint16_t word) {
        return word == kNoValueWord ? std::string()
                                    : RecordValueText(static_cast<std::int16_t>(word));
    };
    for (const Row& row : rows) {
        const int second = (row.H * 60 + row.M) * 60 + row.S;
        // Repeats the exporter's day rule on the raw bytes, without limiting hour 200 or minute
        // 255 to a clock's range.
        if (previous >= 0 && previous - second > 12 * 60 * 60) ++day;
        previous = second;
        expected += CsvTime({row.H, row.M, row.S, row.Ms}, day) + "," + std::to_string(row.Ms) +
                    "," + cell(row.Slot1) + "," + cell(row.Slot3) + "\r\n";
    }
    // Guards the test data: without several day changes the comparison below would prove little
    // about the day count.
    EXPECT_GT(day, 2);
    EXPECT_EQ(out.str(), expected);
}

// Both the stream and the file form must name the record file, and the file form must not leave an
// out.csv behind when its source is missing.
TEST(CsvExport, AMissingRecordFileIsNamedAsTheFileNotItsFolder) {
    TempFolder dir;
    std::ostringstream out;
    CsvExportResult r = ExportRecordsAsCsv(dir.File("gone.rec"), out);
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Error.find(dir.File("gone.rec") + ": 档案不存在"), std::string::npos) << r.Error;
    EXPECT_EQ(r.Error.find("文件夹不存在"), std::string::npos) << r.Error;
    r = ExportRecordsAsCsvFile(dir.File("gone.rec"), dir.File("out.csv"));
    EXPECT_NE(r.Error.find(dir.File("gone.rec") + ": 档案不存在"), std::string::npos) << r.Error;
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.csv")));

    r = ExportRecordsAsCsv(dir.File("no/such/r.rec"), out);
    EXPECT_NE(r.Error.find("文件夹不存在"), std::string::npos) << r.Error;
}

// A quote inside a cell is doubled and the whole cell quoted; text outside ASCII alone needs no
// quotes. CsvTime adds 24 hours for each day, so hour 1 on day 1 reads 25.
TEST(CsvExport, CellsWithCommasQuotesOrLineEndsAreQuoted) {
    EXPECT_EQ(CsvCell("25.3"), "25.3");
    EXPECT_EQ(CsvCell("a,b"), "\"a,b\"");
    EXPECT_EQ(CsvCell("say \"x\""), "\"say \"\"x\"\"\"");
    EXPECT_EQ(CsvCell("a\r\nb"), "\"a\r\nb\"");
    EXPECT_EQ(CsvCell("站 5"), "站 5");
    EXPECT_EQ(CsvTime({1, 0, 5, 0}, 1), "25:00:05");
    EXPECT_EQ(CsvTime({1, 0, 5, 0}, 0), "01:00:05");
}

// Three bytes are fewer than the 12-byte header, and the error has to mention that 12. The old CSV
// must survive the failure.
TEST(CsvExport, AFailedExportLeavesAnExistingCsvAsItWas) {
    TempFolder dir;
    WriteBytes(dir.File("short.rec"), {1, 2, 3});
    WriteBytes(dir.File("out.csv"), {'o', 'l', 'd'});
    CsvExportResult r = ExportRecordsAsCsvFile(dir.File("short.rec"), dir.File("out.csv"));
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Error.find("12"), std::string::npos) << r.Error;
    EXPECT_EQ(ReadBytes(dir.File("out.csv")).size(), 3u);
    // Counts short.rec and out.csv, so it has to run before ok.rec is written to the same folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path),
                            std::filesystem::directory_iterator()),
              2)
        << "no temporary file left";

    WriteBytes(dir.File("ok.rec"), FileOf({{8, 0, 0, 0, 1, 2}}));
    // Here the source is good and the destination's folder is missing, so the error must name the
    // CSV path instead.
    r = ExportRecordsAsCsvFile(dir.File("ok.rec"), dir.File("no/such/out.csv"));
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Error.find("no/such/out.csv"), std::string::npos) << r.Error;
    // The same out.csv that survived the failure is now replaced whole: nothing of "old" may
    // remain.
    r = ExportRecordsAsCsvFile(dir.File("ok.rec"), dir.File("out.csv"));
    ASSERT_TRUE(r.Ok) << r.Error;
    const auto bytes = ReadBytes(dir.File("out.csv"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "time,sub-second,station 5,station 12\r\n08:00:00,0,0.1,0.2\r\n");
}

}  // namespace
}  // namespace korvex::recorder
