/*
 * Builds Modbus requests and checks the replies in both framings. Plain body bytes are the common
 * form: EncodeFrame adds the CRC for RTU, or makes ":"-prefixed hex text with LRC and CR LF for
 * ASCII, and CheckReply strips that again and compares the body with the request. HexPairToByte
 * converts without checking, so CheckReply tests the characters first. The remaining functions
 * convert between numbers and operator text and turn results and exception codes into catalogue
 * texts.
 */
#include "link/frame_codec.h"

#include <limits>

#include "link/catalogue.h"

namespace korvex::link {

int HexDigitValue(char c) { return c < ':' ? c - 0x30 : c - 0x37; }

// Other characters than upper-case hex digits are not detected and give a meaningless byte. '3'
// and 'A' give 16 * 3 + 10 = 58.
std::uint8_t HexPairToByte(char hi, char lo) {
    return static_cast<std::uint8_t>(16 * HexDigitValue(hi) + HexDigitValue(lo));
}

bool IsUpperHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

std::string ByteToHex(unsigned v) {
    std::string s(2, '0');
    // The masks let callers pass a whole 16-bit value for its low byte: 0x1234 gives "34".
    s[0] = msg::kHexDigits[(v >> 4) & 0x0F];
    s[1] = msg::kHexDigits[v & 0x0F];
    return s;
}

bool HexTextToBytes(std::string& buffer, std::size_t n) {
    if (n > 0 && buffer.size() < 2 * n + 1) return false;
    // Working forwards in the same buffer is possible because byte i is written below positions
    // 2i+1 and 2i+2, so no pair is overwritten before it is read.
    for (std::size_t i = 0; i < n; ++i)
        buffer[i] = static_cast<char>(HexPairToByte(buffer[2 * i + 1], buffer[2 * i + 2]));
    return true;
}

std::vector<std::uint8_t> HexBodyToBytes(std::string_view text) {
    std::vector<std::uint8_t> out;
    if (text.empty()) return out;
    // An unpaired last digit is dropped: ":0103" and ":01030" both give two bytes.
    const std::size_t n = (text.size() - 1) / 2;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(HexPairToByte(text[2 * i + 1], text[2 * i + 2]));
    return out;
}

std::string BytesToHex(std::span<const std::uint8_t> bytes) {
    std::string s;
    s.reserve(bytes.size() * 2);
    for (auto b : bytes) s += ByteToHex(b);
    return s;
}

std::uint8_t ComputeLrc(std::string_view text, std::size_t length) {
    if (length > text.size()) length = text.size();
    std::uint8_t sum = 0;
    // Pair i sits at 2i-1 and 2i, after the ":". For ":010300000001" the six pairs add up to 5 and
    // the LRC is 0xFB. The test for length 0 keeps the unsigned length - 1 from wrapping round.
    for (std::size_t i = 1; i <= (length > 0 ? (length - 1) / 2 : 0); ++i)
        sum = static_cast<std::uint8_t>(sum + HexPairToByte(text[2 * i - 1], text[2 * i]));
    return static_cast<std::uint8_t>(-sum);
}

std::uint8_t ComputeLrc(std::span<const std::uint8_t> bytes) {
    std::uint8_t sum = 0;
    for (auto b : bytes) sum = static_cast<std::uint8_t>(sum + b);
    return static_cast<std::uint8_t>(-sum);
}

std::uint16_t ComputeCrc16(std::span<const std::uint8_t> bytes) {
    std::uint16_t crc = 0xFFFF;
    for (auto b : bytes) {
        crc ^= b;
        for (int bit = 0; bit < 8; ++bit) {
            // The lowest bit is kept before the shift drops it, since it decides whether the
            // polynomial is applied. The CRC runs lowest bit first, hence the right shift and the
            // reflected constant.
            const bool out = crc & 1u;
            crc >>= 1;
            if (out) crc ^= 0xA001;
        }
    }
    return crc;
}

std::string MakeAsciiFrame(std::string_view body) {
    std::string frame(body);
    // The LRC has to be taken while the frame holds only the prefix and the body; CR LF would
    // otherwise be summed as digits.
    frame += ByteToHex(ComputeLrc(frame, frame.size()));
    frame += "\r\n";
    return frame;
}

std::vector<std::uint8_t> MakeRtuFrame(std::string_view body) {
    return MakeRtuFrame(HexBodyToBytes(body));
}

std::vector<std::uint8_t> MakeRtuFrame(std::span<const std::uint8_t> body) {
    std::vector<std::uint8_t> frame(body.begin(), body.end());
    const std::uint16_t crc = ComputeCrc16(body);
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    return frame;
}

std::string MakeRequestText(std::uint8_t station, std::uint8_t function, std::uint16_t address,
                            std::uint16_t countOrValue) {
    return ":" + ByteToHex(station) + ByteToHex(function) + ByteToHex(address >> 8) +
           ByteToHex(address) + ByteToHex(countOrValue >> 8) + ByteToHex(countOrValue);
}

std::vector<std::uint8_t> MakeRequestBody(std::uint8_t station, std::uint8_t function,
                                          std::uint16_t address, std::uint16_t countOrValue) {
    return {station,
            function,
            static_cast<std::uint8_t>(address >> 8),
            static_cast<std::uint8_t>(address & 0xFF),
            static_cast<std::uint8_t>(countOrValue >> 8),
            static_cast<std::uint8_t>(countOrValue & 0xFF)};
}

std::vector<std::uint8_t> EncodeFrame(bool rtu, std::span<const std::uint8_t> body) {
    if (rtu) return MakeRtuFrame(body);
    const std::string text = MakeAsciiFrame(":" + BytesToHex(body));
    return {text.begin(), text.end()};
}

std::string PadHexEntry(std::string_view text, std::size_t width) {
    std::string s;
    if (text.size() < width) s.assign(width - text.size(), '0');
    // Text longer than the width is cut before the check, so characters behind the cut do not
    // matter. With width 4, "1F" becomes "001F", while "1f" fails the check and gives an empty
    // string.
    s.append(text.substr(0, width - s.size()));
    for (char c : s)
        if (!IsUpperHexDigit(c)) return {};
    return s;
}

std::string IntToFixedDecimal(int value, int width) {
    std::string s(static_cast<std::size_t>(width > 0 ? width : 0), '0');
    long long v = value < 0 ? 0 : value;
    // Digits are filled from the right, so a value too large for the width loses its leading
    // digits: 1234 in width 3 gives "234". Negative values were already turned into 0.
    for (int i = width - 1; i >= 0; --i) {
        s[static_cast<std::size_t>(i)] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    return s;
}

std::string Signed16ToText(std::uint16_t value) {
    if (value < 0x8000) return " " + std::to_string(value);
    // The subtraction is done in int, so 0x10000 does not wrap: 0xFFFF gives "-1" and 0x8000 gives
    // "-32768".
    return "-" + std::to_string(0x10000 - value);
}

std::string DecimalPadding(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    while (i < text.size() && text[i] == '-') ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    // One zero for each character from the first one that is not part of the whole number: "12.5"
    // leaves ".5" and gives "00", "12" gives an empty string.
    return std::string(text.size() - i, '0');
}

int ParseScaledDecimal(std::string_view text, int decimals) {
    if (decimals < 0 || decimals > 3) return kParseError;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    // A value beyond what an int holds is not acceptable either.
    constexpr long long kLimit = std::numeric_limits<int>::max();
    long long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i] - '0');
        // Testing after each digit also keeps the long long from overflowing on a very long entry.
        if (value > kLimit) return kParseError;
        ++i;
    }
    bool point = false;
    if (i < text.size()) {
        if (text[i] != '.') return kParseError;
        point = true;
        ++i;
        // Only the decimals that will be used are checked; whatever follows them is ignored, so
        // "1.239" with two decimals gives 123.
        for (int d = 0; d < decimals && i + static_cast<std::size_t>(d) < text.size(); ++d) {
            const char c = text[i + static_cast<std::size_t>(d)];
            if (c < '0' || c > '9') return kParseError;
        }
    }
    // Each round shifts the value by one decimal place, and a missing digit counts as 0: "12.5"
    // with three decimals goes 12, 125, 1250, 12500.
    for (int d = 0; d < decimals; ++d) {
        value *= 10;
        const std::size_t at = i + static_cast<std::size_t>(d);
        if (point && at < text.size()) value += text[at] - '0';
        if (value > kLimit) return kParseError;
    }
    // The sign is applied last, so it also holds when the whole part is 0: "-0.5" with one decimal
    // gives -5.
    return static_cast<int>(negative ? -value : value);
}

bool IsExceptionFunction(std::uint8_t function) {
    // These are the function codes 0x03, 0x67, 0x06 and 0x68 with the high bit set.
    return function == 0x83 || function == 0xE7 || function == 0x86 || function == 0xE8;
}

std::string_view ExceptionCodeText(std::uint8_t code) {
    if (code >= 0x01 && code <= 0x04) return msg::kExceptionTexts[code - 0x01];
    // The table holds the texts of codes 1 to 4 first and those of 0x0B to 0x0E directly behind
    // them, so 0x0B reads entry 4 and 0x0E entry 7.
    if (code >= 0x0B && code <= 0x0E) return msg::kExceptionTexts[code - 0x0B + 4];
    return msg::UnknownError;
}

std::string ExceptionReplyMessage(std::uint8_t function, std::uint8_t code) {
    if (function == 0x83 || function == 0xE7)
        return text::TrArg(msg::ReadErrorPattern, {text::Tr(ExceptionCodeText(code))});
    if (function == 0x86 || function == 0xE8)
        return text::TrArg(msg::WriteErrorPattern, {text::Tr(ExceptionCodeText(code))});
    return std::string(msg::UnknownCommand);
}

std::string ExchangeResultText(ExchangeResult result, std::string_view detail) {
    switch (result) {
        case ExchangeResult::Good:
            return {};
        case ExchangeResult::FormatError:
            return std::string(msg::ReplyFormatError);
        case ExchangeResult::ChecksumError:
            return std::string(msg::ReplyChecksumError);
        case ExchangeResult::ExceptionReply:
            return detail.empty() ? std::string(msg::UnknownCommand) : std::string(detail);
        case ExchangeResult::TimeOut:
            return std::string(msg::ReceiveTimeOut);
        case ExchangeResult::EchoMismatch:
            return std::string(msg::WriteEchoMismatch);
    }
    return std::string(msg::UnknownError);
}

namespace {

ReplyCheck Fail(ExchangeResult r, std::string message = {}) {
    ReplyCheck c;
    c.Result = r;
    c.Message = message.empty() ? ExchangeResultText(r) : std::move(message);
    return c;
}

}  // namespace

// The checks run from the outside in: framing, check digits, station, function, echo, and the
// first failure decides the result. Bytes stays empty when framing or check digits fail; from the
// station check on it is filled for failures too, so a caller can still look at the reply.
ReplyCheck CheckReply(bool rtu, std::span<const std::uint8_t> raw,
                      std::span<const std::uint8_t> request) {
    std::vector<std::uint8_t> bytes;
    if (rtu) {
        // Station, function and two CRC bytes are the least, which also makes bytes[0] and
        // bytes[1] valid further down.
        if (raw.size() < 4) return Fail(ExchangeResult::FormatError);
        const std::size_t n = raw.size() - 2;
        const std::uint16_t crc = ComputeCrc16(raw.first(n));
        if (raw[n] != (crc & 0xFF) || raw[n + 1] != (crc >> 8))
            return Fail(ExchangeResult::ChecksumError);
        bytes.assign(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(n));
    } else {
        std::size_t end = raw.size();
        while (end > 0 && (raw[end - 1] == '\r' || raw[end - 1] == '\n')) --end;
        if (end == 0 || raw[0] != ':') return Fail(ExchangeResult::FormatError);
        const std::size_t digits = end - 1;
        // Six digits are station, function and LRC, so two bytes remain once the LRC is removed.
        if (digits % 2 != 0 || digits < 6) return Fail(ExchangeResult::FormatError);
        for (std::size_t i = 1; i < end; ++i)
            if (!IsUpperHexDigit(static_cast<char>(raw[i])))
                return Fail(ExchangeResult::FormatError);
        // The sum includes the received LRC and is therefore 0 modulo 256 for an intact frame: 01
        // + 03 + FC = 0x100.
        std::uint8_t sum = 0;
        for (std::size_t i = 0; i < digits / 2; ++i) {
            const std::uint8_t b =
                HexPairToByte(static_cast<char>(raw[2 * i + 1]), static_cast<char>(raw[2 * i + 2]));
            sum = static_cast<std::uint8_t>(sum + b);
            bytes.push_back(b);
        }
        if (sum != 0) return Fail(ExchangeResult::ChecksumError);
        bytes.pop_back();  // the LRC
    }

    if (request.size() < 2) return Fail(ExchangeResult::FormatError);
    // The station comes before the function, so an exception sent by another station is not
    // reported as the answer to this request.
    if (bytes[0] != request[0]) {
        ReplyCheck c = Fail(ExchangeResult::FormatError, std::string(msg::FunctionAddressError));
        c.StationMismatch = true;
        c.Bytes = std::move(bytes);
        return c;
    }
    const std::uint8_t function = bytes[1];
    if (function != request[1]) {
        ReplyCheck c;
        c.Result = ExchangeResult::ExceptionReply;
        // The exception code is the third byte; a reply without it gets the general text.
        c.Message = (IsExceptionFunction(function) && bytes.size() >= 3)
                        ? ExceptionReplyMessage(function, bytes[2])
                        : std::string(msg::UnknownCommand);
        c.Bytes = std::move(bytes);
        return c;
    }
    if (function == fn::WriteRegister || function == fn::ControllerWrite) {
        // The sizes are compared first because std::equal reads as many request bytes as the reply
        // has.
        if (bytes.size() != request.size() ||
            !std::equal(bytes.begin(), bytes.end(), request.begin())) {
            ReplyCheck c = Fail(ExchangeResult::EchoMismatch);
            c.Bytes = std::move(bytes);
            return c;
        }
    }
    ReplyCheck c;
    c.Bytes = std::move(bytes);
    return c;
}

}  // namespace korvex::link
