// The traffic log's tap: every request a client sends through a SerialPort, the bytes that come
// back, and the client's verdict on them, as one timestamped record per exchange.
//
// The tap sits in SerialPort itself (SendRequest, the event that hands out received bytes, the
// device's loss), so every window and verb is seen the same way; the client adds only what the
// port cannot know: who it is, and how the exchange ended. With no listener the port does one
// test of a flag per request and per event, nothing more.
//
// Passwords never reach a record: a write to the KVN password registers 0x106B..0x1070 has its
// value (and the frame's check, which would give the value away) hidden, in the request and in
// its echo, whoever sends it; a client may hide more (the boot loader's record data).
//
// Records are handed to the listeners when the exchange ends, on the thread that drives the
// ports; a listener must be quick (store the record, write a line) and must not send.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "link/frame_codec.h"
#include "link/port_settings.h"

namespace korvex::link {

class SerialPort;

// The window (or verb) that sent a request.
enum class TrafficSource : std::uint8_t {
    Unknown,
    Tester,      // 单一指令测试, korvex-cli send
    LinkSetup,   // the link setup dialog's controller exchanges
    Monitor,     // 监控程序: polling and the panel's writes
    Parameters,  // parameter upload, download, broadcast, compare
    Programs,    // ramp/soak program transfers
    Menus,       // KV7 menu levels
    Recorder,    // 纪录程序, korvex-cli record
    Discovery,   // scanning the line for controllers
    Reconfig,    // re-addressing a controller
    Firmware,    // 轫体更新程序
};
inline constexpr int kTrafficSourceCount = 11;
// As the log window shows it ("监控程序").
const char* TrafficSourceCaption(TrafficSource source);
// For JSON lines and command-line filters ("monitor").
const char* TrafficSourceKey(TrafficSource source);

// How the frames of a record are written.
enum class TrafficFraming : std::uint8_t {
    Ascii,       // Modbus ASCII: shown as its text
    Rtu,         // Modbus RTU: hex bytes
    BootLoader,  // the boot loader's binary frames: hex bytes
};
const char* TrafficFramingKey(TrafficFraming framing);

enum class TrafficOutcome : std::uint8_t {
    Open,           // still running (never in a record handed out)
    Good,           // a usable reply
    TimeOut,        // no complete reply within Ticks ticks
    ChecksumError,  // the reply's LRC or CRC is wrong
    FormatError,    // not a frame of the form asked (short, too long, bad characters)
    Exception,      // the controller refused; Detail has the exception's text
    EchoMismatch,   // a write's echo differs from the request
    WrongStation,   // the reply came from another station
    Broadcast,      // a broadcast: nothing answers, its time-out ends it
    Stale,          // bytes that came outside any exchange and were dropped
    Unfinished,     // the port closed, or a new request began, before the exchange ended
    PortLost,       // the device went away; Detail has the message
};
inline constexpr int kTrafficOutcomeCount = 12;
const char* TrafficOutcomeCaption(TrafficOutcome outcome);
const char* TrafficOutcomeKey(TrafficOutcome outcome);
// The outcome of a reply check; a format error of a reply from another station is WrongStation.
TrafficOutcome TrafficOutcomeOf(ExchangeResult result, bool stationMismatch);

// Bytes [From, To) of a frame that the log never shows.
struct HiddenRange {
    std::size_t From = 0;
    std::size_t To = 0;
    bool operator==(const HiddenRange&) const = default;
};

struct TrafficFrame {
    std::vector<std::uint8_t> Bytes;  // hidden bytes are stored as 0
    std::vector<HiddenRange> Hidden;

    bool IsHidden(std::size_t index) const;
    bool Empty() const { return Bytes.empty(); }
};

struct TrafficRecord {
    std::uint64_t Sequence = 0;   // 1, 2, ... in the order the exchanges began
    std::int64_t MonoUs = 0;      // steady clock (µs) when the request was written
    std::int64_t WallMs = 0;      // wall clock, ms since 1970-01-01 UTC, at the same moment
    std::int64_t ReplyMonoUs = -1;  // first byte back; -1 when nothing came
    std::int64_t EndMonoUs = 0;     // when the outcome was known
    std::string Port;               // the device (or server address) the port has open
    PortSettings Settings;
    TrafficSource Source = TrafficSource::Unknown;
    TrafficFraming Framing = TrafficFraming::Ascii;
    TrafficFrame Request;  // empty for Stale and PortLost records
    TrafficFrame Reply;
    TrafficOutcome Outcome = TrafficOutcome::Open;
    int Ticks = 0;       // TimeOut and Broadcast: the ticks waited
    std::string Detail;  // the exception's text, the error message
};

// What a client says about a request it sends.
struct TrafficNote {
    TrafficSource Source = TrafficSource::Unknown;
    // Unset: ASCII when the frame starts with ':', else RTU.
    std::optional<TrafficFraming> Framing;
    // Bytes of the request not to show, besides the password rule.
    std::optional<HiddenRange> Hide;
};

// The bytes of a Modbus frame that hide a password: the value of a write to 0x106B..0x1070
// (function 06 or 0x68; the words of a 0x10 write that fall there) and the frame's check.
std::vector<HiddenRange> PasswordRanges(std::span<const std::uint8_t> frame, TrafficFraming framing);

class TrafficTap {
  public:
    using Listener = std::function<void(const TrafficRecord&)>;
    using ListenerId = int;

    ListenerId AddListener(Listener listener);
    void RemoveListener(ListenerId id);
    bool Listening() const { return m_listening; }

    // The port's side; SerialPort calls these only while someone listens.
    void Request(const SerialPort& port, std::span<const std::uint8_t> bytes,
                 const TrafficNote& note);
    void Received(const SerialPort& port, std::span<const std::uint8_t> bytes);
    // `ticks` (the reply timer) is kept for a time-out and a broadcast only.
    void Outcome(const SerialPort& port, TrafficOutcome outcome, int ticks,
                 std::string_view detail);
    // For a client that takes any reply: the tap checks the reply it saw against the request
    // (framing, check, station, exception, echo), or calls it a time-out when none came.
    void OutcomeChecked(const SerialPort& port, bool rtu, int ticks);
    void Lost(const SerialPort& port, std::string_view message);
    void Closed(const SerialPort& port);
    // A port is destroyed: what it still holds is handed out.
    void Forget(const SerialPort& port);

    // Hands out every open exchange as unfinished, and stale bytes as stale (the program ends).
    void Flush();

  private:
    struct PortTraffic {
        TrafficRecord Current;      // Outcome Open while an exchange runs
        bool Running = false;
        std::vector<std::uint8_t> Sent;  // the request as written, passwords and all
        std::optional<TrafficFraming> Framing;  // of the last request: what stale bytes are
        TrafficRecord Stale;        // bytes outside any exchange, not yet handed out
        bool HasStale = false;
    };
    PortTraffic& For(const SerialPort& port);
    void Begin(TrafficRecord& r, const SerialPort& port, TrafficSource source,
               TrafficFraming framing);
    void EndStale(PortTraffic& t);
    void EndUnfinished(PortTraffic& t);
    void Emit(TrafficRecord& r);

    std::map<ListenerId, Listener> m_listeners;
    ListenerId m_nextId = 1;
    bool m_listening = false;
    std::uint64_t m_sequence = 0;
    std::map<const SerialPort*, PortTraffic> m_ports;
};

// The program's one tap; every SerialPort reports to it unless told otherwise.
TrafficTap& Traffic();

}  // namespace korvex::link
