// A record file as CSV: UTF-8, comma-separated, CR LF line ends, RFC 4180 quoting.
//
// The header row is "time", "sub-second", then "station N" for every slot in use (a non-zero
// address in the file's header), in slot order. One row per record:
// - time: HH:MM:SS of the record. The file carries no date, so where the clock goes back by
//   more than 12 hours from one record to the next (past midnight) 24 hours are added from
//   there on: a recording that runs past midnight goes on 23:59:59, 24:00:00, 24:00:01 ...
//   (elapsed-hours style, which spreadsheets read as a duration). A smaller step back is the
//   PC's clock set back, and the times stay as recorded.
// - sub-second: the record's fourth time byte as stored, 0..255: the millisecond modulo 256,
//   not a millisecond, so it only tells records of the same second apart.
// - each station's value in display units with one decimal ("25.3", "-0.5"); an empty cell
//   where the record holds the no-value mark.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "recorder/record_file.h"

namespace korvex::recorder {

// "a" as it is; quoted with doubled quotes when it holds a comma, a quote, CR or LF.
std::string CsvCell(std::string_view text);
// HH:MM:SS with `dayOffset` days added to the hours (25:00:05 for day 1, 01:00:05).
std::string CsvTime(const RecordTime& time, int dayOffset);

struct CsvExportResult {
    bool Ok = false;
    std::int64_t Rows = 0;  // records written
    std::string Error;      // what failed, naming the file
};

// Writes the CSV of the record file at `recordPath` to `out`, reading it in windows of 4096
// records (memory stays flat, whatever the file's size).
CsvExportResult ExportRecordsAsCsv(const std::string& recordPath, std::ostream& out);
// The same into `csvPath`, through a temporary file in its folder and a rename: a failed
// export leaves an existing file as it was.
CsvExportResult ExportRecordsAsCsvFile(const std::string& recordPath, const std::string& csvPath);

}  // namespace korvex::recorder
