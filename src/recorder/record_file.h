// Record files (.rec): a 12-byte header (the ten station addresses, the sample time, 0) and
// one 25-byte record per completed sample cycle (ten big-endian process values, hour, minute,
// second, millisecond modulo 256, the end mark 0x5A). No magic, no version, no date.
//
// RecordWriter creates the file, appends and flushes record by record (a crash loses at most
// the record being written) and reports every failure in a sentence. RecordReader reads the
// header and windows of at most 4096 records; it holds no file open between window loads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvex::recorder {

inline constexpr int kSlotCount = 10;
inline constexpr std::size_t kHeaderSize = 12;
inline constexpr std::size_t kRecordSize = 25;
inline constexpr std::int64_t kWindowRecords = 4096;
inline constexpr std::uint8_t kEndMark = 0x5A;
// The word written for a slot without a value (dropped, or its device gone).
inline constexpr std::uint16_t kNoValueWord = 0x80A5;
// The no-value mark as a sample value: 0x80A5 taken unsigned (32933), so it lies outside
// -32768..32767 and never equals a process value, not even the word 0x80A5 read as signed.
inline constexpr int kNoValue = 0x80A5;
// Sample time 0 stands for 0.5 s.
inline constexpr int kMaxSampleTime = 99;

struct RecordHeader {
    std::array<std::uint8_t, kSlotCount> Addresses{};  // slot 1..10; 0 = not in use
    std::uint8_t SampleTime = 1;                       // whole seconds, 0 = 0.5 s
};

// The time stamp of a record: the PC clock at the end of the cycle.
struct RecordTime {
    std::uint8_t Hour = 0;
    std::uint8_t Minute = 0;
    std::uint8_t Second = 0;
    std::uint8_t Millisecond = 0;  // the millisecond modulo 256, not a millisecond
};

using HeaderBytes = std::array<std::uint8_t, kHeaderSize>;
// The record buffer of the recording engine: value pair of slot i at bytes 2i, 2i+1.
using RecordBytes = std::array<std::uint8_t, kRecordSize>;

HeaderBytes EncodeHeader(const RecordHeader& header);
RecordHeader DecodeHeader(const HeaderBytes& bytes);
// A stored value pair as a sample value: signed 16-bit, or kNoValue for 0x80 0xA5.
int DecodeValue(std::uint8_t high, std::uint8_t low);
// The time bytes of a record.
RecordTime DecodeTime(const RecordBytes& record);
// Records in a file of `size` bytes; a trailing partial record is ignored. -1 below 12 bytes.
std::int64_t RecordCountForSize(std::int64_t size);

// A value in tenths of a display unit as the operator reads it: 253 -> "25.3", -5 -> "-0.5".
std::string RecordValueText(int value);
// "name.rec" for a name typed without an extension; other names are kept as typed.
std::string WithRecordExtension(const std::string& path);
// The file name without its folder, for the overwrite question.
std::string BareFileName(const std::string& path);
// "覆盖档案 : " + the bare name.
std::string OverwriteQuestion(const std::string& path);

// Writes one record file. Every failure closes the file and leaves a sentence in LastError()
// naming the file and the reason (disk full, folder gone, no permission).
class RecordWriter {
  public:
    RecordWriter() = default;
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // Creates (or truncates) the file and writes the header.
    bool Create(const std::string& path, const RecordHeader& header);
    // Appends the 25 bytes and flushes them to the device.
    bool Append(const RecordBytes& record);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    const std::string& Path() const { return m_path; }
    const std::string& LastError() const { return m_error; }

  private:
    bool Fail(std::string_view what, int error);
    bool WriteAll(const std::uint8_t* bytes, std::size_t count);

    int m_fd = -1;
    std::string m_path;
    std::string m_error;
};

// The records of one window, split into ten value arrays and four time arrays.
struct RecordWindow {
    std::array<std::array<int, kWindowRecords>, kSlotCount> Values{};
    std::array<std::uint8_t, kWindowRecords> Hour{};
    std::array<std::uint8_t, kWindowRecords> Minute{};
    std::array<std::uint8_t, kWindowRecords> Second{};
    std::array<std::uint8_t, kWindowRecords> Millisecond{};
};

// Reads a record file for replay and export. Memory is the one window, whatever the file's
// size. A failure sets LastError() (the file-error message of the box captioned "档案错误")
// and LastReason() (what went wrong, naming the file), and keeps the header and total of the
// last successful open.
class RecordReader {
  public:
    RecordReader();
    ~RecordReader();
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;

    // Reads the header, the size (total = (size - 12) / 25) and the first window (records
    // 0..4095, or all of them). A file shorter than 12 bytes, a folder or a file that cannot
    // be read is refused: false, and nothing of a previous open changes.
    bool OpenRecordFile(const std::string& path);
    // Reads records first .. first + count - 1, count = 4096 when first + 4096 < total, else
    // total - first. False (the window unchanged) when first lies outside 0..total - 1, or the
    // file shrank, vanished or cannot be read since it was opened: replay must end then.
    bool LoadRecordWindow(std::int64_t first);

    bool IsOpen() const { return m_open; }
    const std::string& Path() const { return m_path; }
    const RecordHeader& Header() const { return m_header; }
    std::int64_t Total() const { return m_total; }
    // The window: records WindowFirst() .. WindowEnd() - 1.
    std::int64_t WindowFirst() const { return m_first; }
    std::int64_t WindowEnd() const { return m_end; }
    bool InWindow(std::int64_t n) const { return n >= m_first && n < m_end; }
    const RecordWindow& Window() const { return *m_window; }
    // Record n of the window (InWindow(n) must hold): slot 0..9's value, or its time.
    int Value(int slot, std::int64_t n) const;
    RecordTime Time(std::int64_t n) const;
    const std::string& LastError() const { return m_error; }
    const std::string& LastReason() const { return m_reason; }

  private:
    bool ReadWindow(std::int64_t first, std::int64_t count);
    bool Fail(std::string_view reason);

    std::string m_path;
    bool m_open = false;
    RecordHeader m_header;
    std::int64_t m_total = 0;
    std::int64_t m_first = 0;
    std::int64_t m_end = 0;
    std::unique_ptr<RecordWindow> m_window;
    std::vector<std::uint8_t> m_bytes;  // one window's records as read
    std::string m_error;
    std::string m_reason;
};

}  // namespace korvex::recorder
