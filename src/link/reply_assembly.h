// What of the bytes after a request is its reply, the same for every engine: the monitor, the
// recorder, the firmware update's Modbus steps, the search, the re-configuration and the
// tester.
//
// - A 2-wire RS-485 adapter hands the PC's own request back. That copy is skipped: a read's
//   request can never be its reply; a write's good reply is the request itself, but it cannot
//   be complete before both the request and a frame of its length have crossed the wire, so
//   a copy complete earlier is the adapter's.
// - No byte of a reply can arrive before the request's own characters have left the wire (on
//   a line that takes wire time); such bytes are dropped, and so is a whole frame complete
//   before it could have crossed the wire after the request.
// - An RTU reply is complete at the length its head gives (function and byte count); what
//   follows it (a device server sending the frame twice) is stale. Only a reply whose function
//   gives no length ends in silence.
// - A reply that keeps coming without completing ends at the Modbus maximum as a bad reply.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "link/clock.h"
#include "link/port_settings.h"

namespace korvex::link {

class SerialPort;

// The longest reply Modbus allows: 256 bytes in RTU, 513 characters (":" to LF) in ASCII.
inline constexpr std::size_t kMaxRtuReplyBytes = 256;
inline constexpr std::size_t kMaxAsciiReplyChars = 513;

// RtuReplyLength before the head tells the length, and for a function that never tells it.
inline constexpr std::size_t kRtuLengthNotYetKnown = 0;
inline constexpr std::size_t kRtuLengthBySilence = std::numeric_limits<std::size_t>::max();

// The whole length of an RTU reply (CRC included) from its first bytes: a read (01 to 04, the
// controllers' own 0x67 and a KVL's 0x77 identification answer) is its byte count + 5; a
// single or multiple write (05, 06, 0x0F, 0x10, 0x68) 8; an exception of one of them
// (function | 0x80) 5. Any other function byte (line noise in front of a reply, a function of
// the operator's own) tells nothing: that frame ends in silence. A stale frame of a known
// function ends at its own length too, so that the reply behind it is a frame of its own.
std::size_t RtuReplyLength(std::span<const std::uint8_t> head);

// Whether a reply's function byte answers a request of `requestFunction`: the same function,
// its exception, or a KVL's own answers to the identification. A frame that does not answer
// the request on the wire is another's (a copy of an earlier reply, a replayed one).
bool FunctionAnswers(std::uint8_t replyFunction, std::uint8_t requestFunction);

// Whether the good reply to a request of `function` repeats the request byte for byte.
bool ReplyRepeatsRequest(std::uint8_t function);

// Milliseconds one character takes at the port's settings (start, data, parity, stop bits).
double CharacterMs(const PortSettings& settings);

// A whole copy of the request, complete at `nowMs`, is the adapter's: always for a request
// whose reply is not the request itself, and for one whose reply is, when it came before the
// request and a reply of its length could have crossed the wire (`requestWireMs` each way).
bool IsAdapterEcho(std::uint8_t requestFunction, double nowMs, double sentAtMs,
                   double requestWireMs);

// A whole frame of `frameWireMs` on the wire that is complete at `nowMs` began before the
// request sent at `sentAtMs` had left the wire (`requestWireMs`): a stale frame (a device
// server's copy of the reply before), not the request's reply.
bool CompleteTooSoon(double nowMs, double sentAtMs, double requestWireMs, double frameWireMs);

// Follows the leading bytes after a request. `matched` starts at 0 with each request and is
// -1 once the bytes differ from the request; true at the byte that completes one copy of it
// (one copy per request: it is -1 afterwards).
bool TakeEchoByte(int& matched, std::span<const std::uint8_t> request, std::uint8_t b);

// The reply to one request, byte by byte, under the rules above.
class ReplyAssembly {
  public:
    enum class Step {
        Dropped,   // not part of a reply: before the request left the wire, or no reply open
        Echo,      // completed the adapter's copy of the request: what came so far is dropped
        Stale,     // completed a frame that began before the request left: it is dropped
        More,      // taken; the reply goes on
        Complete,  // taken; the reply is complete (ASCII LF, RTU length)
        TooLong,   // past the Modbus maximum: not taken, the reply ends as a bad one
    };

    // A request went out at `sentAtMs`; `characterMs` is 0 on a line that takes no wire time.
    // Without `skipEcho` the adapter's copy is taken like any other bytes.
    void Begin(std::span<const std::uint8_t> request, bool rtu, std::int64_t sentAtMs,
               double characterMs, bool skipEcho = true);
    // The same for a request written through `port` now, on `clock` (none: no timing rules).
    void Begin(std::span<const std::uint8_t> request, bool rtu, SerialPort& port,
               const Clock* clock, bool skipEcho = true);
    // A further reply to the same request is collected from now on (the one before was
    // judged and was not the request's); the echo is no longer looked for.
    void Restart();
    // No reply is open: every byte is dropped until the next Begin.
    void Close() { m_open = false; }
    bool Open() const { return m_open; }

    Step Take(std::uint8_t b, std::int64_t nowMs);

    // The reply so far (CR and LF included in ASCII).
    std::span<const std::uint8_t> Bytes() const { return m_reply; }
    bool Rtu() const { return m_rtu; }
    // When the request has left the wire.
    double LeftWireAtMs() const { return m_leftWireAtMs; }
    // Bytes of the open reply's head (when the first came; -1 none yet).
    std::int64_t FirstByteAtMs() const { return m_firstByteAtMs; }

    // What was set aside since the port opened, for the trace and the tests.
    std::size_t EchoesSkipped = 0;
    std::size_t EarlyBytes = 0;

  private:
    // Bytes that came too soon for the request are counted, and told to the port.
    void DropEarly(std::size_t bytes);

    // The port the request went through (none: nobody is told of early bytes).
    SerialPort* m_port = nullptr;
    std::vector<std::uint8_t> m_request;
    std::vector<std::uint8_t> m_reply;
    std::uint8_t m_function = 0;
    bool m_rtu = false;
    bool m_open = false;
    int m_echoMatched = -1;
    std::int64_t m_sentAtMs = 0;
    double m_characterMs = 0;
    double m_requestWireMs = 0;
    double m_leftWireAtMs = 0;
    std::int64_t m_firstByteAtMs = -1;
};

}  // namespace korvex::link
