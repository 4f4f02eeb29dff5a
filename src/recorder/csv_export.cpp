#include "recorder/csv_export.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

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

// Rows are composed in one buffer and written a block at a time: a million records make some
// 60 MB of text, and a stream call per cell would take longer than reading the file.
constexpr std::size_t kBlockBytes = 1 << 16;
// Longest row: the hours with their days, ":255:255", ",255", ten ",-3276.8", CR LF.
constexpr std::size_t kRowBytes = 10 + 8 + 4 + kSlotCount * 8 + 2;

char* PutUnsigned(char* at, unsigned value) {
    char digits[10];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0) *at++ = digits[--n];
    return at;
}

// "%02d": at least two digits (a damaged file's minute byte may say 200).
char* PutTwoDigits(char* at, unsigned value) {
    if (value >= 100) return PutUnsigned(at, value);
    *at++ = static_cast<char>('0' + value / 10);
    *at++ = static_cast<char>('0' + value % 10);
    return at;
}

// CsvTime's text (never quoted: it holds digits and colons only), without a string.
char* PutTime(char* at, const RecordTime& t, int dayOffset) {
    at = PutTwoDigits(at, t.Hour + 24u * static_cast<unsigned>(dayOffset));
    *at++ = ':';
    at = PutTwoDigits(at, t.Minute);
    *at++ = ':';
    return PutTwoDigits(at, t.Second);
}

// RecordValueText's text: tenths as "25.3", "-0.5".
char* PutValue(char* at, int value) {
    if (value < 0) *at++ = '-';
    const unsigned magnitude = static_cast<unsigned>(value < 0 ? -value : value);
    at = PutUnsigned(at, magnitude / 10);
    *at++ = '.';
    *at++ = static_cast<char>('0' + magnitude % 10);
    return at;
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
    std::vector<int> used;
    for (int i = 0; i < kSlotCount; ++i)
        if (header.Addresses[static_cast<std::size_t>(i)] != 0) used.push_back(i);
    std::vector<char> block(kBlockBytes + kRowBytes);
    char* at = block.data();
    auto writeBlock = [&] {
        out.write(block.data(), at - block.data());
        at = block.data();
    };
    for (std::int64_t n = 0; n < reader.Total(); ++n) {
        if (!reader.InWindow(n) && !reader.LoadRecordWindow(n)) {
            writeBlock();
            result.Error = korvex::text::Tr(reader.LastError()) + ": " + reader.LastReason();
            return result;
        }
        const RecordTime time = reader.Time(n);
        const int second = SecondOfDay(time);
        if (previous >= 0 && previous - second > kMidnightStepSeconds) ++day;
        previous = second;
        at = PutTime(at, time, day);
        *at++ = ',';
        at = PutUnsigned(at, time.Millisecond);
        for (int i : used) {
            *at++ = ',';
            const int value = reader.Value(i, n);
            if (value != kNoValue) at = PutValue(at, value);
        }
        *at++ = kLineEnd[0];
        *at++ = kLineEnd[1];
        ++result.Rows;
        if (static_cast<std::size_t>(at - block.data()) >= kBlockBytes) writeBlock();
    }
    writeBlock();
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
