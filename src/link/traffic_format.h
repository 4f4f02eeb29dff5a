// The traffic log's records as people and programs read them: a frame as text, a frame taken
// apart into its Modbus or boot-loader fields, one record as a text line or a JSON line, and a
// listener that writes those lines to a trace file as the exchanges end.
//
// Hidden bytes stay hidden in every form: a hidden ASCII character is "*", a hidden byte "**",
// a data word with a hidden byte has no value at all.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/tr.h"
#include "link/traffic.h"

namespace korvex::link {

// ASCII frames as their characters (CR, LF as \r \n, other unprintable bytes as \xNN), RTU and
// boot-loader frames as upper-case hex bytes separated by blanks.
std::string FrameText(const TrafficFrame& frame, TrafficFraming framing);

struct DecodedWord {
    std::uint16_t Value = 0;  // 0 when hidden
    bool Hidden = false;
};

// A frame's fields. Modbus: Function is the function byte (the exception form for an exception
// reply). Boot loader: Function is the command; a record write has the record length in Count
// and its header word in Value, never its data.
struct DecodedFrame {
    bool Valid = false;
    bool CheckError = false;  // decoded, but its LRC, CRC or sum is wrong
    std::optional<std::uint8_t> Station;
    std::optional<std::uint8_t> Function;
    std::optional<std::uint16_t> Register;
    std::optional<std::uint16_t> Count;
    std::optional<DecodedWord> Value;
    std::vector<DecodedWord> Words;  // the data (a bit read's reply: one entry per byte)
    std::optional<std::uint8_t> ByteCount;
    std::optional<std::uint8_t> ExceptionCode;
    std::string ExceptionText;
    std::string Summary;  // "站 1 读 0x1001 数量 2", "无法解码"
};

inline constexpr const char* kUndecodableText = KX_TR("无法解码");

DecodedFrame DecodeTrafficFrame(const TrafficFrame& frame, TrafficFraming framing, bool request);

// "读取", "写入", "异常", "抹除": what a function byte or boot-loader command does.
std::string FunctionCaption(std::uint8_t function, TrafficFraming framing);
// "9600-8N1".
std::string SettingsText(const PortSettings& settings);
// "0x00FA", "****" for a hidden word.
std::string WordText(const DecodedWord& word);
// Local time of a record's wall clock: "2026-12-30 11:20:01.123".
std::string LocalTimeText(std::int64_t wallMs);

// One line without its newline:
// 2026-12-30 11:20:01.123 812.034517 #17 /dev/ttyUSB0 9600-8N1 monitor good TX <request>
// RX <reply or -> [ticks=18] [detail="..."]
std::string FormatTrafficLine(const TrafficRecord& record);
// One JSON object without its newline.
std::string FormatTrafficJson(const TrafficRecord& record);

// Writes each record it hears as one line (text or JSON) to a file or to standard error, the
// line flushed as it is written so that a technician can follow the file while the program
// runs. A write that fails (a full disk) is told once on standard error; later records are
// dropped and the file keeps its whole lines.
class TraceWriter {
  public:
    // "-" writes to standard error; any other path is created or truncated. Null on failure,
    // with the path and the reason in `error`.
    static std::unique_ptr<TraceWriter> Open(const std::string& path, bool json,
                                             std::string* error);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    // Listens to `tap` until destroyed (one tap at a time).
    void Attach(TrafficTap& tap);
    void Detach();
    // Writes one record; false once writing has failed.
    bool Write(const TrafficRecord& record);
    bool Failed() const { return m_failed; }

  private:
    TraceWriter(int fd, bool ownsFd, std::string path, bool json);

    int m_fd;
    bool m_ownsFd;
    std::string m_path;
    bool m_json;
    bool m_failed = false;
    std::int64_t m_written = 0;  // bytes of whole lines in the file
    TrafficTap* m_tap = nullptr;
    TrafficTap::ListenerId m_listener = 0;
};

// The reason of a failed file operation in the operator's words ("磁盘已满").
std::string FileErrorReason(int error);

}  // namespace korvex::link
