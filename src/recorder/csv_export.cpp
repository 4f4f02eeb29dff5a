#include "recorder/csv_export.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "link/system_error_text.h"
#include "recorder/recorder_texts.h"

namespace korvex::recorder {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

int SecondOfDay(const RecordTime& t) { return (t.Hour * 60 + t.Minute) * 60 + t.Second; }

// A clock set back (summer time ending, an operator correcting it) steps back by an hour or
// so; only a step back of more than half a day is the night passing midnight.
constexpr int kMidnightStepSeconds = 12 * 60 * 60;

// ENOENT says only that some part of the path is missing: where the folder is there, it is
// the record file that is not.
std::string OpenFailure(const RecordReader& reader, const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path file(path);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!fs::exists(file, ec) && fs::is_directory(folder, ec))
        return korvex::text::Tr(reader.LastError()) + ": " + path + ": " +
               korvex::text::Tr(own::ReasonNotFound);
    return korvex::text::Tr(reader.LastError()) + ": " + reader.LastReason();
}

}  // namespace

std::string CsvCell(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string cell = "\"";
    for (char c : text) {
        if (c == '"') cell += '"';
        cell += c;
    }
    cell += '"';
    return cell;
}

std::string CsvTime(const RecordTime& time, int dayOffset) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.Hour + 24 * dayOffset, time.Minute,
                  time.Second);
    return text;
}

CsvExportResult ExportRecordsAsCsv(const std::string& recordPath, std::ostream& out) {
    CsvExportResult result;
    RecordReader reader;
    if (!reader.OpenRecordFile(recordPath)) {
        result.Error = OpenFailure(reader, recordPath);
        return result;
    }
    const RecordHeader& header = reader.Header();
    out << CsvCell("time") << ',' << CsvCell("sub-second");
    for (std::size_t i = 0; i < kSlotCount; ++i)
        if (header.Addresses[i] != 0)
            out << ',' << CsvCell("station " + std::to_string(header.Addresses[i]));
    out << kLineEnd;

    int day = 0;
    int previous = -1;
    std::string row;
    for (std::int64_t n = 0; n < reader.Total(); ++n) {
        if (!reader.InWindow(n) && !reader.LoadRecordWindow(n)) {
            result.Error = korvex::text::Tr(reader.LastError()) + ": " + reader.LastReason();
            return result;
        }
        const RecordTime time = reader.Time(n);
        const int second = SecondOfDay(time);
        if (previous >= 0 && previous - second > kMidnightStepSeconds) ++day;
        previous = second;
        row = CsvCell(CsvTime(time, day));
        row += ',';
        row += std::to_string(time.Millisecond);
        for (int i = 0; i < kSlotCount; ++i) {
            if (header.Addresses[static_cast<std::size_t>(i)] == 0) continue;
            row += ',';
            const int value = reader.Value(i, n);
            if (value != kNoValue) row += RecordValueText(value);
        }
        row += kLineEnd;
        out << row;
        ++result.Rows;
    }
    out.flush();
    if (!out) {
        result.Error = korvex::text::Tr(own::CsvWriteFailed);
        return result;
    }
    result.Ok = true;
    return result;
}

CsvExportResult ExportRecordsAsCsvFile(const std::string& recordPath, const std::string& csvPath) {
    const std::string writeFailed = korvex::text::TrArg(own::CsvFileWriteFailed, {csvPath});
    CsvExportResult result;
    std::string temp = csvPath + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        result.Error = writeFailed + ": " + korvex::text::Tr(link::SystemErrorText(errno));
        return result;
    }
    // The file gets the permissions of any new file, not the temporary file's 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    // The stream keeps no reason of its own: errno as the failing write or rename left it.
    int systemError = 0;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        errno = 0;
        result = ExportRecordsAsCsv(recordPath, out);
        if (!result.Ok) systemError = errno;
        out.close();
        if (result.Ok && !out) {
            result.Ok = false;
            systemError = errno;
        }
    }
    if (result.Ok && std::rename(temp.c_str(), csvPath.c_str()) != 0) {
        result.Ok = false;
        systemError = errno;
    }
    if (!result.Ok) {
        std::remove(temp.c_str());
        // A failure of the record file keeps its own message.
        if (result.Error.empty() || result.Error == korvex::text::Tr(own::CsvWriteFailed))
            result.Error =
                writeFailed + (systemError != 0
                                   ? ": " + korvex::text::Tr(link::SystemErrorText(systemError))
                                   : std::string());
    }
    return result;
}

}  // namespace korvex::recorder
