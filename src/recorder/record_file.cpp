/*
 * Converts between the byte layout of a record file and the values in memory, and does the file
 * I/O around it. Writing goes from Create, which puts down the header, through Append for each
 * record; both push bytes through WriteAll, and a failure in either ends in Fail, which closes the
 * file. Reading starts with OpenRecordFile, which must succeed before LoadRecordWindow can move to
 * other records. Both fetch raw bytes with ReadAt and let ReadWindow split them into the window
 * that Value and Time index relative to m_first.
 */
#include "recorder/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "link/catalogue.h"
#include "link/system_error_text.h"
#include "recorder/recorder_texts.h"

namespace korvex::recorder {

namespace {

// The time follows the ten value pairs: hour, minute, second and millisecond at bytes 20 to 23,
// the end mark at 24.
constexpr std::size_t kTimeOffset = 2 * kSlotCount;

// Closes the descriptor on every return path, so the reader's early failures need no cleanup. It
// must not be copied, or the same descriptor would be closed twice.
struct Fd {
    int Value = -1;
    ~Fd() {
        if (Value >= 0) ::close(Value);
    }
};

std::string Reason(int error) { return link::SystemErrorText(error); }

// Reads exactly `count` bytes at `offset`; false on a short read (the file shrank) or error.
bool ReadAt(int fd, std::uint8_t* bytes, std::size_t count, std::int64_t offset) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd, bytes + done, count - done,
                                  static_cast<off_t>(offset) + static_cast<off_t>(done));
        // A signal that arrives before any byte was read is no failure, so the same read is tried
        // again. End of file (0) does fail, and leaves errno as it was.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// Byte 11 is written as 0 and DecodeHeader ignores it.
HeaderBytes EncodeHeader(const RecordHeader& header) {
    HeaderBytes bytes{};
    for (int i = 0; i < kSlotCount; ++i)
        bytes[static_cast<std::size_t>(i)] = header.Addresses[static_cast<std::size_t>(i)];
    bytes[10] = header.SampleTime;
    bytes[11] = 0;
    return bytes;
}

RecordHeader DecodeHeader(const HeaderBytes& bytes) {
    RecordHeader header;
    for (std::size_t i = 0; i < kSlotCount; ++i) header.Addresses[i] = bytes[i];
    header.SampleTime = bytes[10];
    return header;
}

// The mark is tested on the unsigned word, before the cast: 0x80 0xA5 gives 32933, while 0xFF 0xFB
// gives -5. After the cast the mark would be an ordinary negative value.
int DecodeValue(std::uint8_t high, std::uint8_t low) {
    const auto word = static_cast<std::uint16_t>(high << 8 | low);
    if (word == kNoValueWord) return kNoValue;
    return static_cast<std::int16_t>(word);
}

RecordTime DecodeTime(const RecordBytes& record) {
    return RecordTime{record[kTimeOffset], record[kTimeOffset + 1], record[kTimeOffset + 2],
                      record[kTimeOffset + 3]};
}

// 12 bytes hold 0 records, 87 bytes hold 3, and 86 bytes only 2, as the cut third one is dropped
// by the division.
std::int64_t RecordCountForSize(std::int64_t size) {
    if (size < static_cast<std::int64_t>(kHeaderSize)) return -1;
    return (size - static_cast<std::int64_t>(kHeaderSize)) / static_cast<std::int64_t>(kRecordSize);
}

// The sign is put down separately because -5 / 10 is 0 and would lose its minus.
std::string RecordValueText(int value) {
    const int magnitude = std::abs(value);
    std::string text = value < 0 ? "-" : "";
    text += std::to_string(magnitude / 10) + "." + std::to_string(magnitude % 10);
    return text;
}

// Only the bare name is searched for a dot, so "/data.d/run" still becomes "/data.d/run.rec". A
// path ending in a slash has no name and comes back unchanged.
std::string WithRecordExtension(const std::string& path) {
    const std::string name = BareFileName(path);
    if (name.empty() || name.find('.') != std::string::npos) return path;
    return path + ".rec";
}

std::string BareFileName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string OverwriteQuestion(const std::string& path) {
    return std::string(link::msg::OverwriteFilePrefix) + BareFileName(path);
}

// --- RecordWriter ------------------------------------------------------------------------

RecordWriter::~RecordWriter() { Close(); }

// The error number comes in as an argument, so the close cannot alter the reason. The sentence
// stays in m_error after the file is closed.
bool RecordWriter::Fail(std::string_view what, int error) {
    m_error = korvex::text::TrArg(what, {m_path, korvex::text::Tr(Reason(error))});
    Close();
    return false;
}

bool RecordWriter::WriteAll(const std::uint8_t* bytes, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_fd, bytes + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, yet the callers build their message from it; it is
            // reported as a full disk.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool RecordWriter::Create(const std::string& path, const RecordHeader& header) {
    Close();
    m_path = path;
    m_error.clear();
    struct stat st {};
    // Only a plain file is truncated: a FIFO or a device named by mistake is refused.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return Fail(own::RecordFileCreateFailed, S_ISDIR(st.st_mode) ? EISDIR : ENXIO);
    // O_TRUNC empties an existing file here, so its old records are gone even if writing the
    // header then fails.
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
    if (m_fd < 0) return Fail(own::RecordFileCreateFailed, errno);
    const HeaderBytes bytes = EncodeHeader(header);
    if (!WriteAll(bytes.data(), bytes.size())) return Fail(own::RecordFileCreateFailed, errno);
    return true;
}

// Returns false without a new message when no file is open, so after a failure LastError() keeps
// the first reason.
bool RecordWriter::Append(const RecordBytes& record) {
    if (m_fd < 0) return false;
    const off_t before = ::lseek(m_fd, 0, SEEK_END);
    if (WriteAll(record.data(), record.size())) return true;
    // Kept now, because the truncation below may overwrite errno.
    const int error = errno;
    // A record cut short by a full disk is taken back, so the file stays whole records.
    if (before >= 0 && ::ftruncate(m_fd, before) != 0) {
        // Nothing more can be done; the reader ignores a trailing partial record anyway.
    }
    return Fail(own::RecordFileWriteFailed, error);
}

// May be called repeatedly; the path and the last error stay readable.
void RecordWriter::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

// --- RecordReader ------------------------------------------------------------------------

RecordReader::RecordReader() : m_window(std::make_unique<RecordWindow>()) {}
RecordReader::~RecordReader() = default;

// Touches only the two texts, so header, total and window survive a failed call.
bool RecordReader::Fail(std::string_view reason) {
    m_error = std::string(link::msg::FirmwareFileOpenError);
    m_reason = std::string(reason);
    return false;
}

bool RecordReader::OpenRecordFile(const std::string& path) {
    // Non-blocking: a FIFO or device named by mistake must not hang the open.
    Fd fd{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (fd.Value < 0) return Fail(path + ": " + korvex::text::Tr(Reason(errno)));
    struct stat st {};
    if (::fstat(fd.Value, &st) != 0) return Fail(path + ": " + korvex::text::Tr(Reason(errno)));
    if (!S_ISREG(st.st_mode)) return Fail(path + ": " + korvex::text::Tr(own::ReasonNotAFile));
    const std::int64_t total = RecordCountForSize(st.st_size);
    if (total < 0) return Fail(path + ": " + korvex::text::Tr(own::ReasonTooShort));
    HeaderBytes header{};
    if (!ReadAt(fd.Value, header.data(), header.size(), 0))
        return Fail(path + ": " + korvex::text::Tr(Reason(errno ? errno : EIO)));
    // A file with a header only gives count 0: the read below succeeds at once and the window is
    // empty.
    const std::int64_t count = total < kWindowRecords ? total : kWindowRecords;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * kRecordSize);
    if (!ReadAt(fd.Value, bytes.data(), bytes.size(), kHeaderSize))
        return Fail(path + ": " + korvex::text::Tr(own::ReasonShrunk));
    // Members change only from here on, after every check and read has passed; this keeps a
    // previous open intact on failure.
    m_path = path;
    m_open = true;
    m_header = DecodeHeader(header);
    m_total = total;
    m_bytes = std::move(bytes);
    // Room for a full window (102400 bytes), so later window loads resize without allocating.
    m_bytes.reserve(static_cast<std::size_t>(kWindowRecords) * kRecordSize);
    return ReadWindow(0, count);
}

bool RecordReader::LoadRecordWindow(std::int64_t first) {
    if (!m_open) return Fail(korvex::text::Tr(own::ReasonNotFound));
    if (first < 0 || first >= m_total)
        return Fail(m_path + ": " + korvex::text::Tr(own::ReasonOutsideFile));
    // With 5000 records, first = 4096 gives 904 records, and first = 100 gives a full 4096.
    const std::int64_t count = first + kWindowRecords < m_total ? kWindowRecords : m_total - first;
    Fd fd{::open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (fd.Value < 0) return Fail(m_path + ": " + korvex::text::Tr(own::ReasonShrunk));
    struct stat st {};
    if (::fstat(fd.Value, &st) != 0 || !S_ISREG(st.st_mode))
        return Fail(m_path + ": " + korvex::text::Tr(own::ReasonShrunk));
    // The size must reach the end of the last wanted record: 12 + 5000 * 25 = 125012 bytes in that
    // case. A file that has grown passes, but m_total stays as opened.
    const std::int64_t needed = static_cast<std::int64_t>(kHeaderSize) +
                                (first + count) * static_cast<std::int64_t>(kRecordSize);
    if (st.st_size < needed) return Fail(m_path + ": " + korvex::text::Tr(own::ReasonShrunk));
    // m_bytes is only a staging buffer; if the read fails, the decoded window and its bounds still
    // hold the previous records.
    m_bytes.resize(static_cast<std::size_t>(count) * kRecordSize);
    if (!ReadAt(fd.Value, m_bytes.data(), m_bytes.size(),
                static_cast<std::int64_t>(kHeaderSize) +
                    first * static_cast<std::int64_t>(kRecordSize)))
        return Fail(m_path + ": " + korvex::text::Tr(own::ReasonShrunk));
    return ReadWindow(first, count);
}

// Expects m_bytes to hold at least `count` records, and `count` to be at most kWindowRecords.
// Entries beyond `count` keep values of an earlier window, so m_end is what marks the valid part.
bool RecordReader::ReadWindow(std::int64_t first, std::int64_t count) {
    RecordWindow& w = *m_window;
    for (std::int64_t r = 0; r < count; ++r) {
        const std::uint8_t* rec = m_bytes.data() + static_cast<std::size_t>(r) * kRecordSize;
        const auto k = static_cast<std::size_t>(r);
        for (std::size_t s = 0; s < kSlotCount; ++s)
            w.Values[s][k] = DecodeValue(rec[2 * s], rec[2 * s + 1]);
        w.Hour[k] = rec[kTimeOffset];
        w.Minute[k] = rec[kTimeOffset + 1];
        w.Second[k] = rec[kTimeOffset + 2];
        w.Millisecond[k] = rec[kTimeOffset + 3];
    }
    m_first = first;
    m_end = first + count;
    m_error.clear();
    m_reason.clear();
    return true;
}

// Record 5000 in a window starting at 4096 is entry 904. at() checks against the array size, not
// m_end, so in a short last window an index past the end returns stale data instead of throwing;
// callers check InWindow first.
int RecordReader::Value(int slot, std::int64_t n) const {
    return m_window->Values.at(static_cast<std::size_t>(slot))
        .at(static_cast<std::size_t>(n - m_first));
}

RecordTime RecordReader::Time(std::int64_t n) const {
    const auto k = static_cast<std::size_t>(n - m_first);
    return RecordTime{m_window->Hour.at(k), m_window->Minute.at(k), m_window->Second.at(k),
                      m_window->Millisecond.at(k)};
}

}  // namespace korvex::recorder
