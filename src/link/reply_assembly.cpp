/*
 * Sorts the bytes that follow a request, one at a time, into echo, early bytes, stale frames and
 * the reply. Begin fixes the request, its function byte and its time on the wire; Take then puts a
 * byte through the echo match, the early test, the size limit and the completeness test, in that
 * order. The free functions hold the length and timing rules and keep no state of their own.
 * Complete and TooLong leave the assembly open with its bytes, so the caller moves on with Close,
 * Restart or Begin.
 */
#include "link/reply_assembly.h"

#include <algorithm>

#include "link/frame_codec.h"
#include "link/register_map.h"
#include "link/serial_port.h"

namespace korvex::link {

namespace {

constexpr std::size_t kReadHeadBytes = 5;  // station, function, byte count + the CRC
constexpr std::size_t kWriteReplyBytes = 8;
constexpr std::size_t kExceptionReplyBytes = 5;
constexpr std::uint8_t kExceptionBit = 0x80;

bool IsReadFunction(std::uint8_t f) {
    return (f >= 0x01 && f <= 0x04) || f == fn::ControllerRead || f == reg::KvlIdentReply;
}

bool IsWriteFunction(std::uint8_t f) {
    return f == fn::WriteBit || f == fn::WriteRegister || f == 0x0F || f == fn::WriteRegisters ||
           f == fn::ControllerWrite;
}

}  // namespace

std::size_t RtuReplyLength(std::span<const std::uint8_t> head) {
    if (head.size() < 2) return kRtuLengthNotYetKnown;
    const std::uint8_t f = head[1];
    // An exception counts as known only when its base function is: 0x83 becomes 0x03 and ends at 5
    // bytes, 0xC1 becomes 0x41 and ends by silence.
    const auto plain = static_cast<std::uint8_t>(f & ~kExceptionBit);
    if (!IsReadFunction(plain) && !IsWriteFunction(plain)) return kRtuLengthBySilence;
    if (f & kExceptionBit) return kExceptionReplyBytes;
    if (IsWriteFunction(f)) return kWriteReplyBytes;
    if (head.size() < 3) return kRtuLengthNotYetKnown;
    // A byte count of 4 gives 9 bytes. Counts above 251 give more than kMaxRtuReplyBytes, so Take
    // ends such a frame as TooLong.
    return head[2] + kReadHeadBytes;
}

bool FunctionAnswers(std::uint8_t replyFunction, std::uint8_t requestFunction) {
    if (replyFunction == requestFunction || replyFunction == (requestFunction | kExceptionBit))
        return true;
    return requestFunction == fn::ControllerRead &&
           (replyFunction == reg::KvlIdentReply || replyFunction == reg::KvlIdentException);
}

bool ReplyRepeatsRequest(std::uint8_t function) {
    return function == fn::WriteBit || function == fn::WriteRegister ||
           function == fn::ControllerWrite;
}

double CharacterMs(const PortSettings& s) {
    // 8N1 is 10 bits, about 1.04 ms a character at 9600 baud.
    const int bits = 1 + s.DataBits + (s.Parity == Parity::None ? 0 : 1) + s.StopBits;
    return bits * 1000.0 / std::max(1, s.Baud);
}

bool IsAdapterEcho(std::uint8_t requestFunction, double nowMs, double sentAtMs,
                   double requestWireMs) {
    // For a write of 8 characters at 9600 8N1 (8.33 ms) the limit is 15.7 ms after sending: a copy
    // complete at 9 ms is the echo, one at 17 ms the reply. With a wire time of 0 a write's copy
    // is taken as the reply.
    if (!ReplyRepeatsRequest(requestFunction)) return true;
    // One millisecond of slack for the clock's resolution at both ends.
    return nowMs < sentAtMs + 2 * requestWireMs - 1.0;
}

bool CompleteTooSoon(double nowMs, double sentAtMs, double requestWireMs, double frameWireMs) {
    // A wire time of 0 marks a line without timing rules, where a reply may be complete at once.
    if (requestWireMs <= 0) return false;
    return nowMs < sentAtMs + requestWireMs + frameWireMs - 1.0;
}

bool TakeEchoByte(int& matched, std::span<const std::uint8_t> request, std::uint8_t b) {
    if (matched < 0) return false;
    const auto at = static_cast<std::size_t>(matched);
    // The bounds test comes first, so an empty request ends the match instead of being read past
    // its end.
    if (at >= request.size() || b != request[at]) {
        matched = -1;
        return false;
    }
    if (++matched < static_cast<int>(request.size())) return false;
    matched = -1;
    return true;
}

void ReplyAssembly::Begin(std::span<const std::uint8_t> request, bool rtu, std::int64_t sentAtMs,
                          double characterMs, bool skipEcho) {
    m_request.assign(request.begin(), request.end());
    m_rtu = rtu;
    // The function byte: the second byte in RTU, the second hex pair after ":" in ASCII.
    if (rtu)
        m_function = request.size() > 1 ? request[1] : 0;
    else
        m_function = request.size() > 4 ? HexPairToByte(static_cast<char>(request[3]),
                                                        static_cast<char>(request[4]))
                                        : 0;
    m_sentAtMs = sentAtMs;
    m_characterMs = characterMs;
    m_requestWireMs = characterMs * static_cast<double>(request.size());
    m_leftWireAtMs = static_cast<double>(sentAtMs) + m_requestWireMs;
    m_echoMatched = skipEcho ? 0 : -1;
    m_reply.clear();
    m_firstByteAtMs = -1;
    m_open = true;
    m_port = nullptr;
}

void ReplyAssembly::Begin(std::span<const std::uint8_t> request, bool rtu, SerialPort& port,
                          const Clock* clock, bool skipEcho) {
    const bool timed = clock && port.TakesWireTime();
    Begin(request, rtu, clock ? clock->NowMs() : 0, timed ? CharacterMs(port.Settings()) : 0.0,
          skipEcho);
    // Set after the call, because the other Begin clears m_port.
    m_port = &port;
}

void ReplyAssembly::DropEarly(std::size_t bytes) {
    EarlyBytes += bytes;
    if (m_port) m_port->NoteEarlyReply(bytes);
}

// The request and its wire times stay, so the timing rules still hold for the next frame.
void ReplyAssembly::Restart() {
    m_reply.clear();
    m_firstByteAtMs = -1;
    m_echoMatched = -1;
    m_open = true;
}

ReplyAssembly::Step ReplyAssembly::Take(std::uint8_t b, std::int64_t nowMs) {
    if (!m_open) return Step::Dropped;
    const auto now = static_cast<double>(nowMs);
    // The match runs before the early test because an echo can arrive while the request is still
    // on the wire: its bytes may be dropped below, yet they must be counted. A write's copy that
    // comes late enough falls through as the last byte of the reply.
    if (TakeEchoByte(m_echoMatched, m_request, b) &&
        IsAdapterEcho(m_function, now, static_cast<double>(m_sentAtMs), m_requestWireMs)) {
        ++EchoesSkipped;
        m_reply.clear();
        m_firstByteAtMs = -1;
        return Step::Echo;
    }
    // The request's last character leaves the wire at m_leftWireAtMs; a millisecond of slack.
    if (m_requestWireMs > 0 && now < m_leftWireAtMs - 1.0) {
        DropEarly(1);
        return Step::Dropped;
    }
    // With 512 ASCII characters held, only the LF may still come, as the 513th.
    if (m_rtu ? m_reply.size() >= kMaxRtuReplyBytes
              : b != '\n' && m_reply.size() + 1 >= kMaxAsciiReplyChars)
        return Step::TooLong;
    if (m_reply.empty()) m_firstByteAtMs = nowMs;
    m_reply.push_back(b);
    bool complete = b == '\n';
    if (m_rtu) {
        // While every byte so far repeats the request, the adapter's copy may still be coming:
        // a read request's first bytes can look like a whole short reply (0x67 at 0x0012).
        const std::size_t length = RtuReplyLength(m_reply);
        // kRtuLengthNotYetKnown is 0, so without its own test any size would pass as complete. A
        // frame that ends by silence stays at More, and its end is the caller's to time.
        complete = m_echoMatched <= 0 && length != kRtuLengthNotYetKnown &&
                   length != kRtuLengthBySilence && m_reply.size() >= length;
    }
    if (!complete) return Step::More;
    const double frameWireMs = m_characterMs * static_cast<double>(m_reply.size());
    // The last bytes of a stale frame can pass the early test singly; only the whole frame's wire
    // time shows that it began too soon. The assembly stays open for the real reply.
    if (CompleteTooSoon(now, static_cast<double>(m_sentAtMs), m_requestWireMs, frameWireMs)) {
        DropEarly(m_reply.size());
        m_reply.clear();
        m_firstByteAtMs = -1;
        return Step::Stale;
    }
    return Step::Complete;
}

}  // namespace korvex::link
