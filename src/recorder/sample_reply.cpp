// The texts of the recorder's statuses and the check of one process-value reply.
#include <cstdio>
#include <vector>

#include "link/catalogue.h"
#include "link/frame_codec.h"
#include "link/own_texts.h"
#include "recorder/recorder_texts.h"
#include "recorder/recording_engine.h"

namespace korvex::recorder {

namespace {

constexpr std::uint8_t kReadExceptionFunction = 0x83;
constexpr std::uint8_t kValueByteCount = 4;
// A data reply: station, function, byte count, two words.
constexpr std::size_t kDataReplyBytes = 7;
// An exception reply: station, function | 0x80, code.
constexpr std::size_t kExceptionReplyBytes = 3;
// The shortest RTU frame that carries a check: an exception reply and its CRC.
constexpr std::size_t kShortestRtuFrame = kExceptionReplyBytes + 2;
constexpr std::uint8_t kMeasurementErrorHigh = 0x80;

// The bytes of an ASCII reply without ":" , CR LF and LRC; the status of its framing and check.
int AsciiBody(std::span<const std::uint8_t> reply, std::vector<std::uint8_t>& body) {
    if (reply.empty() || reply[0] != ':') return status::Format;
    std::size_t end = reply.size();
    if (reply[end - 1] != '\n') return status::Format;
    --end;
    if (end > 1 && reply[end - 1] == '\r') --end;
    const std::size_t digits = end - 1;
    if (digits % 2 != 0 || digits < 2 * (kExceptionReplyBytes + 1)) return status::Format;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(digits / 2);
    for (std::size_t i = 1; i < end; i += 2) {
        const char hi = static_cast<char>(reply[i]);
        const char lo = static_cast<char>(reply[i + 1]);
        if (!link::IsUpperHexDigit(hi) || !link::IsUpperHexDigit(lo)) return status::Format;
        bytes.push_back(link::HexPairToByte(hi, lo));
    }
    const std::uint8_t lrc = bytes.back();
    bytes.pop_back();
    if (link::ComputeLrc(bytes) != lrc) return status::Checksum;
    body = std::move(bytes);
    return status::Good;
}

int RtuBody(std::span<const std::uint8_t> reply, std::vector<std::uint8_t>& body) {
    if (reply.size() < kShortestRtuFrame) return status::Format;
    const std::size_t n = reply.size() - 2;
    const std::uint16_t crc = link::ComputeCrc16(reply.first(n));
    if (reply[n] != (crc & 0xFF) || reply[n + 1] != (crc >> 8)) return status::Checksum;
    body.assign(reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(n));
    return status::Good;
}

}  // namespace

std::string_view StatusText(int code) {
    switch (code) {
        case 1:
        case 2:
        case 3:
        case 4:
            return link::msg::kExceptionTexts[static_cast<std::size_t>(code - 1)];
        case 11:
        case 12:
        case 13:
        case 14:
            return link::msg::kExceptionTexts[static_cast<std::size_t>(code - 11 + 4)];
        case status::TimeOut:
            return link::msg::ReceiveTimeOut;
        case status::EarlyReply:
            return link::own::EarlyReplyDropped;
        case status::Format:
            return link::msg::ReceivedDataIncorrect;
        case status::Checksum:
            return link::msg::ReplyChecksumError;
        case status::MeasurementError:
            return link::msg::MeasurementUnstable;
        default:
            return link::msg::UnknownError;
    }
}

std::string SlotErrorText(int slot, int code) {
    return korvex::text::TrArg(own::SlotError,
                               {std::to_string(slot + 1), korvex::text::Tr(StatusText(code))});
}

std::string LoopCountText(std::int64_t count) {
    char text[24];
    std::snprintf(text, sizeof text, " %07lld", static_cast<long long>(count < 0 ? 0 : count));
    return text;
}

int SampleIntervalMs(int sampleTime) { return sampleTime <= 0 ? kHalfSecondMs : sampleTime * 1000; }

int CheckSampleReply(bool rtu, std::span<const std::uint8_t> reply, std::uint8_t address,
                     int* value) {
    std::vector<std::uint8_t> body;
    // A frame whose check fails says nothing trustworthy: not its station, not an exception.
    const int framing = rtu ? RtuBody(reply, body) : AsciiBody(reply, body);
    if (framing != status::Good) return framing;
    if (body.size() < kExceptionReplyBytes || body[0] != address) return status::Format;
    if (body[1] == kReadExceptionFunction) {
        if (body.size() != kExceptionReplyBytes) return status::Format;
        // Code 0 would read as a good reply; it carries no value.
        return body[2] == 0 ? status::Format : body[2];
    }
    if (body[1] != link::fn::ReadRegisters || body[2] != kValueByteCount ||
        body.size() != kDataReplyBytes)
        return status::Format;
    if (body[3] == kMeasurementErrorHigh) return status::MeasurementError;
    if (value) *value = static_cast<std::int16_t>(body[3] << 8 | body[4]);
    return status::Good;
}

}  // namespace korvex::recorder
