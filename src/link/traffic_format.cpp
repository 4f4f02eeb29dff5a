/*
 * Turns recorded serial exchanges into text: decoded summaries of Modbus ASCII, Modbus RTU and
 * boot-loader frames, a plain log line, and a JSON object per record. A Modbus frame first becomes
 * a list of cells, each a byte value with a hidden mark, and the request or reply decoder then
 * reads fields from fixed positions in that list; a boot-loader frame is read straight from its
 * bytes. Hidden bytes stay masked through every stage, and a frame whose layout does not fit
 * yields the undecodable summary. The formatters share no state. TraceWriter listens to a tap,
 * formats each record and writes it to a descriptor until the first write error, after which it
 * stays silent.
 */
#include "link/traffic_format.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <numeric>

#include "link/frame_codec.h"
#include "link/system_error_text.h"
#include "link/tr.h"

namespace korvex::link {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Bits above the low eight are masked off, which lets Hex4 pass whole shifted values: 0x1234 gives
// "12" from v >> 8 and "34" from v.
std::string Hex2(unsigned v) { return {kHexDigits[(v >> 4) & 0xF], kHexDigits[v & 0xF]}; }

std::string Hex4(unsigned v) { return "0x" + Hex2(v >> 8) + Hex2(v); }

std::string Num(unsigned v) { return std::to_string(v); }

// The summaries of a Modbus frame: %1 is always the station.
namespace summary {
// The decoders below pass their arguments in the order of these placeholder numbers, so
// renumbering a text also means changing its TrArg calls.
constexpr const char* Read = KX_TR("站 %1 读 %2 数量 %3");
constexpr const char* ReadBits = KX_TR("站 %1 读位元 %2 数量 %3");
constexpr const char* Write = KX_TR("站 %1 写 %2 值 %3");
constexpr const char* WriteBit = KX_TR("站 %1 写位元 %2 值 %3");
constexpr const char* WriteMany = KX_TR("站 %1 写 %2 数量 %3");
constexpr const char* WriteManyData = KX_TR("站 %1 写 %2 数量 %3 资料 %4");
constexpr const char* Other = KX_TR("站 %1 功能 %2");
constexpr const char* OtherData = KX_TR("站 %1 功能 %2 资料 %3");
constexpr const char* Exception = KX_TR("站 %1 异常 %2 %3");
constexpr const char* Bits = KX_TR("站 %1 位元 %2");
constexpr const char* Data = KX_TR("站 %1 资料 %2");
constexpr const char* WrittenMany = KX_TR("站 %1 已写 %2 数量 %3");
constexpr const char* Written = KX_TR("站 %1 已写 %2 值 %3");
// A boot-loader frame: %1 is the command's caption where it is not named.
constexpr const char* BootWrite = KX_TR("写入纪录 长度 %1 标头 %2");
constexpr const char* BootVerify = KX_TR("校验 检查码 %1");
constexpr const char* BootData = KX_TR("%1 资料 %2");
constexpr const char* BootOptionBytes = KX_TR("读取选项位元组 回应 %1");
constexpr const char* BootStatus = KX_TR("%1 状态 0x%2");
constexpr const char* CheckError = KX_TR("%1 (检查码错误)");
}  // namespace summary

// One byte of a frame's body (an ASCII frame's hex pair, an RTU byte) and whether the log hides
// it.
struct Cell {
    // An ASCII pair that is hidden stores 0 here, but an RTU cell keeps the real byte next to the
    // mark. Test Hidden before using the value, or masked data reaches the log.
    std::uint8_t Value = 0;
    bool Hidden = false;
};

struct Cells {
    std::vector<Cell> Body;  // without the check
    // False also when the check could not be computed because a byte is hidden; it does not prove
    // that the check matched.
    bool CheckError = false;
};

bool AnyHidden(const std::vector<Cell>& cells) {
    for (const Cell& c : cells)
        if (c.Hidden) return true;
    return false;
}

// Drops the hidden marks so that the check functions get plain bytes; both callers first make sure
// that no cell is hidden.
std::vector<std::uint8_t> Values(const std::vector<Cell>& cells) {
    std::vector<std::uint8_t> v;
    v.reserve(cells.size());
    for (const Cell& c : cells) v.push_back(c.Value);
    return v;
}

// ":" pairs LRC [CR LF]: the pairs as cells; a pair with a hidden character is hidden.
std::optional<Cells> AsciiCells(const TrafficFrame& f) {
    const auto& b = f.Bytes;
    // One past the last hex digit. Trailing CR and LF are cut off unless hidden, and the loop
    // stops at 1 so that the colon is kept.
    std::size_t end = b.size();
    while (end > 1 && (b[end - 1] == '\r' || b[end - 1] == '\n') && !f.IsHidden(end - 1)) --end;
    // The shortest frame is a colon and three pairs: station, function and LRC, seven characters.
    // The digits after the colon must pair up: 14 digits give seven pairs, six of body and one
    // LRC. The empty test comes first because b[0] is read next.
    if (b.empty() || b[0] != ':' || f.IsHidden(0) || end < 1 + 2 * 3 || (end - 1) % 2 != 0)
        return std::nullopt;
    std::vector<Cell> pairs;
    for (std::size_t i = 1; i + 1 < end; i += 2) {
        if (f.IsHidden(i) || f.IsHidden(i + 1)) {
            pairs.push_back({0, true});
            continue;
        }
        const char hi = static_cast<char>(b[i]);
        const char lo = static_cast<char>(b[i + 1]);
        // Lower-case hex digits also make the whole frame undecodable.
        if (!IsUpperHexDigit(hi) || !IsUpperHexDigit(lo)) return std::nullopt;
        pairs.push_back({HexPairToByte(hi, lo), false});
    }
    Cells out;
    // The length test above leaves at least three pairs here, so back() has an element and the
    // body keeps two or more.
    const Cell lrc = pairs.back();
    pairs.pop_back();
    out.Body = std::move(pairs);
    // The LRC covers the whole body, so one hidden pair makes it impossible to verify and the
    // frame is not reported as faulty.
    if (!lrc.Hidden && !AnyHidden(out.Body))
        out.CheckError = ComputeLrc(std::span<const std::uint8_t>(Values(out.Body))) != lrc.Value;
    return out;
}

// Bytes, the last two a CRC-16 low byte first.
std::optional<Cells> RtuCells(const TrafficFrame& f) {
    // Station, function and two CRC bytes are the least a frame can hold; the n - 2 below also
    // depends on this.
    if (f.Bytes.size() < 4) return std::nullopt;
    Cells out;
    for (std::size_t i = 0; i + 2 < f.Bytes.size(); ++i)
        out.Body.push_back({f.Bytes[i], f.IsHidden(i)});
    const std::size_t n = f.Bytes.size();
    if (!f.IsHidden(n - 2) && !f.IsHidden(n - 1) && !AnyHidden(out.Body)) {
        const std::uint16_t crc = ComputeCrc16(std::span<const std::uint8_t>(Values(out.Body)));
        // The low byte travels first: a CRC of 0x0A84 must appear as 84 0A.
        out.CheckError = f.Bytes[n - 2] != (crc & 0xFF) || f.Bytes[n - 1] != (crc >> 8);
    }
    return out;
}

// High byte first: cells 0x12 and 0x34 give 0x1234. One hidden half hides the whole word, as half
// a value would mislead. There is no bounds check, so callers must have verified that i + 1 lies
// inside the list.
DecodedWord WordAt(const std::vector<Cell>& c, std::size_t i) {
    if (c[i].Hidden || c[i + 1].Hidden) return {0, true};
    return {static_cast<std::uint16_t>(c[i].Value << 8 | c[i + 1].Value), false};
}

// A structural field (register, count) may never be hidden.
std::optional<std::uint16_t> PlainWordAt(const std::vector<Cell>& c, std::size_t i) {
    const DecodedWord w = WordAt(c, i);
    if (w.Hidden) return std::nullopt;
    return w.Value;
}

// A hidden word still takes its place as a mask, so the reader can count the words.
std::string WordsText(const std::vector<DecodedWord>& words) {
    std::string s;
    for (const DecodedWord& w : words) {
        if (!s.empty()) s += ' ';
        s += WordText(w);
    }
    return s;
}

// For entries that hold one byte each; a hidden one shows two asterisks instead of the four used
// for a word.
std::string ByteWordsText(const std::vector<DecodedWord>& words) {
    std::string s;
    for (const DecodedWord& w : words) {
        if (!s.empty()) s += ' ';
        s += w.Hidden ? "**" : "0x" + Hex2(w.Value);
    }
    return s;
}

// Built from scratch, so fields that a decoder filled before it gave up do not reach the caller.
DecodedFrame Undecodable() {
    DecodedFrame d;
    d.Summary = text::Tr(kUndecodableText);
    return d;
}

// These share one layout: the request carries a register and a count, the reply a byte count
// followed by the data.
bool IsRead(std::uint8_t function) {
    return function == fn::ReadBits || function == fn::ReadRegisters ||
           function == fn::ControllerRead;
}

// These share one layout in both directions: a register and a value, six body bytes in all.
bool IsSingleWrite(std::uint8_t function) {
    return function == fn::WriteBit || function == fn::WriteRegister ||
           function == fn::ControllerWrite;
}

// The data of a function the program does not know (the tester's own commands): words when
// they pair up, else bytes.
void OtherData(DecodedFrame& d, const std::vector<Cell>& c) {
    // DecodeModbus has already required station and function, so this cannot wrap below zero.
    const std::size_t data = c.size() - 2;
    // Four data bytes become two words, three become three single-byte entries. With no data the
    // list stays empty and the shorter summary is used.
    const bool words = data % 2 == 0;
    for (std::size_t i = 2; i < c.size(); i += words ? 2 : 1)
        d.Words.push_back(words ? WordAt(c, i) : DecodedWord{c[i].Value, c[i].Hidden});
    const std::string station = Num(*d.Station);
    if (d.Words.empty())
        d.Summary = text::TrArg(summary::Other, {station, Hex2(*d.Function)});
    else
        d.Summary = text::TrArg(
            summary::OtherData,
            {station, Hex2(*d.Function), words ? WordsText(d.Words) : ByteWordsText(d.Words)});
}

// Station and Function must be set before the call. A false result means the layout does not fit,
// and DecodeModbus then discards everything written to d.
bool DecodeModbusRequest(DecodedFrame& d, const std::vector<Cell>& c) {
    const std::uint8_t f = *d.Function;
    const std::string station = Num(*d.Station);
    if (IsRead(f) || IsSingleWrite(f)) {
        // Station, function, two register bytes and two bytes of count or value; the exact size
        // also covers the word reads at 2 and 4.
        if (c.size() != 6) return false;
        d.Register = PlainWordAt(c, 2);
        if (!d.Register) return false;
        if (IsRead(f)) {
            d.Count = PlainWordAt(c, 4);
            if (!d.Count) return false;
            d.Summary = text::TrArg(f == fn::ReadBits ? summary::ReadBits : summary::Read,
                                    {station, Hex4(*d.Register), Num(*d.Count)});
        } else {
            // Unlike the register, the value may be hidden: the frame still decodes and the
            // summary shows a mask in its place.
            d.Value = WordAt(c, 4);
            d.Summary = text::TrArg(f == fn::WriteBit ? summary::WriteBit : summary::Write,
                                    {station, Hex4(*d.Register), WordText(*d.Value)});
        }
        return true;
    }
    if (f == fn::WriteRegisters) {
        // The byte count sits at index 6, so the size is tested before that cell is read; the same
        // test covers the register and the count.
        if (c.size() < 7 || c[6].Hidden) return false;
        d.Register = PlainWordAt(c, 2);
        d.Count = PlainWordAt(c, 4);
        d.ByteCount = c[6].Value;
        // Data must be whole words and fill the body exactly: a byte count of 4 needs 7 + 4 = 11
        // cells. This keeps the pairwise loop below inside the list.
        if (!d.Register || !d.Count || *d.ByteCount % 2 != 0 || c.size() != 7u + *d.ByteCount)
            return false;
        for (std::size_t i = 7; i < c.size(); i += 2) d.Words.push_back(WordAt(c, i));
        // Reached with a byte count of 0, which the size test accepts.
        if (d.Words.empty())
            d.Summary =
                text::TrArg(summary::WriteMany, {station, Hex4(*d.Register), Num(*d.Count)});
        else
            d.Summary = text::TrArg(summary::WriteManyData, {station, Hex4(*d.Register),
                                                             Num(*d.Count), WordsText(d.Words)});
        return true;
    }
    OtherData(d, c);
    return true;
}

bool DecodeModbusReply(DecodedFrame& d, const std::vector<Cell>& c) {
    const std::uint8_t f = *d.Function;
    const std::string station = Num(*d.Station);
    // The high bit of the function marks an exception reply, whose body is just station, function
    // and code. It is tested first because such a value matches none of the functions below.
    if (f & 0x80) {
        if (c.size() != 3 || c[2].Hidden) return false;
        d.ExceptionCode = c[2].Value;
        // The stored text is left untranslated; only the copy in the summary goes through Tr.
        d.ExceptionText = std::string(ExceptionCodeText(c[2].Value));
        d.Summary =
            text::TrArg(summary::Exception, {station, Hex2(c[2].Value), text::Tr(d.ExceptionText)});
        return true;
    }
    if (IsRead(f)) {
        if (c.size() < 3 || c[2].Hidden) return false;
        d.ByteCount = c[2].Value;
        // The byte count must match what arrived: 6 data bytes need a body of 9 cells.
        if (c.size() != 3u + *d.ByteCount) return false;
        if (f == fn::ReadBits) {
            // Bits stay as raw bytes. The reply does not say how many bits were asked for, so the
            // unused bits of the last byte cannot be told apart here.
            for (std::size_t i = 3; i < c.size(); ++i) d.Words.push_back({c[i].Value, c[i].Hidden});
            d.Summary = text::TrArg(summary::Bits, {station, ByteWordsText(d.Words)});
            return true;
        }
        // An odd count would make WordAt read one cell past the end on the last step.
        if (*d.ByteCount % 2 != 0) return false;
        for (std::size_t i = 3; i < c.size(); i += 2) d.Words.push_back(WordAt(c, i));
        d.Summary = text::TrArg(summary::Data, {station, WordsText(d.Words)});
        return true;
    }
    // Write replies carry no data: a single write returns register and value, a multiple write
    // register and count.
    if (IsSingleWrite(f) || f == fn::WriteRegisters) {
        if (c.size() != 6) return false;
        d.Register = PlainWordAt(c, 2);
        if (!d.Register) return false;
        if (f == fn::WriteRegisters) {
            d.Count = PlainWordAt(c, 4);
            if (!d.Count) return false;
            d.Summary =
                text::TrArg(summary::WrittenMany, {station, Hex4(*d.Register), Num(*d.Count)});
        } else {
            d.Value = WordAt(c, 4);
            d.Summary =
                text::TrArg(summary::Written, {station, Hex4(*d.Register), WordText(*d.Value)});
        }
        return true;
    }
    OtherData(d, c);
    return true;
}

DecodedFrame DecodeModbus(const TrafficFrame& frame, TrafficFraming framing, bool request) {
    // The else branch can assume RTU because DecodeTrafficFrame sends boot-loader frames
    // elsewhere.
    const std::optional<Cells> cells =
        framing == TrafficFraming::Ascii ? AsciiCells(frame) : RtuCells(frame);
    // Without a visible station and function there is nothing to choose a layout by. The decoders
    // dereference both fields without testing them.
    if (!cells || cells->Body.size() < 2 || cells->Body[0].Hidden || cells->Body[1].Hidden)
        return Undecodable();
    const std::vector<Cell>& c = cells->Body;
    DecodedFrame d;
    d.Station = c[0].Value;
    d.Function = c[1].Value;
    if (!(request ? DecodeModbusRequest(d, c) : DecodeModbusReply(d, c))) return Undecodable();
    // Valid speaks of the layout only. A frame with a wrong check still decodes, with CheckError
    // set beside its fields.
    d.Valid = true;
    d.CheckError = cells->CheckError;
    return d;
}

namespace boot {
// Start and Write have the same value but stand at different places: Start is byte 0, a command is
// byte 1.
constexpr std::uint8_t Start = 0x01;
constexpr std::uint8_t Write = 0x01;
constexpr std::uint8_t Erase = 0x03;
constexpr std::uint8_t OptionBytes = 0x05;
constexpr std::uint8_t Verify = 0x06;
constexpr std::uint8_t Prepare = 0x07;
}  // namespace boot

// 0x01, command, length n, n data bytes, the low byte of the sum of every byte before it.
DecodedFrame DecodeBoot(const TrafficFrame& f, bool request) {
    const auto& b = f.Bytes;
    // Start, command, length and check make four bytes around the data, so a length of 2 needs
    // exactly 6 bytes. The size is tested before b[0] and b[2] are read, and the later data reads
    // rely on the match.
    if (b.size() < 4 || b[0] != boot::Start || f.IsHidden(0) || f.IsHidden(1) || f.IsHidden(2) ||
        b.size() != 4u + b[2])
        return Undecodable();
    DecodedFrame d;
    const std::uint8_t command = b[1];
    const std::size_t n = b[2];
    d.Function = command;
    d.ByteCount = static_cast<std::uint8_t>(n);
    // The sum runs over the whole frame, so one hidden byte anywhere means it is not verified.
    bool hidden = false;
    for (std::size_t i = 0; i < b.size(); ++i) hidden = hidden || f.IsHidden(i);
    // The sum is cut to eight bits: 01 05 00 adds up to 06, which must be the last byte.
    if (!hidden)
        d.CheckError =
            static_cast<std::uint8_t>(std::accumulate(b.begin(), b.end() - 1, 0u)) != b.back();
    // Takes an index into the data, which starts at byte 3 of the frame.
    auto plain = [&](std::size_t i) { return !f.IsHidden(3 + i); };
    const std::string caption = text::Tr(FunctionCaption(command, TrafficFraming::BootLoader));
    // Stays as the summary when no branch below replaces it, as for a command without data.
    d.Summary = caption;
    if (request) {
        if (command == boot::Write) {
            // The record's data are the controller's program: only its length and header.
            if (n < 3 || !plain(0) || !plain(1) || !plain(2)) return Undecodable();
            // Count holds the record's length and Value its two header bytes, high byte first.
            // Words stays empty, so the program data do not appear among the decoded words.
            d.Count = b[3];
            d.Value = DecodedWord{static_cast<std::uint16_t>(b[4] << 8 | b[5]), false};
            d.Summary = text::TrArg(summary::BootWrite, {Num(b[3]), Hex4(d.Value->Value)});
        } else if (command == boot::Verify) {
            if (n != 2 || !plain(0) || !plain(1)) return Undecodable();
            // Low byte first, the opposite of the record header above: 34 12 reads as 0x1234.
            d.Value = DecodedWord{static_cast<std::uint16_t>(b[3] | b[4] << 8), false};
            d.Summary = text::TrArg(summary::BootVerify, {Hex4(d.Value->Value)});
        } else if (n > 0) {
            for (std::size_t i = 0; i < n; ++i) d.Words.push_back({b[3 + i], !plain(i)});
            d.Summary = text::TrArg(summary::BootData, {caption, ByteWordsText(d.Words)});
        }
    } else if (command == boot::OptionBytes) {
        for (std::size_t i = 0; i < n; ++i) d.Words.push_back({b[3 + i], !plain(i)});
        d.Summary = text::TrArg(summary::BootOptionBytes, {ByteWordsText(d.Words)});
    } else if (n > 0) {
        // The first data byte is taken as the status. If it is hidden the reply has no meaning to
        // show and counts as undecodable.
        if (!plain(0)) return Undecodable();
        d.Value = DecodedWord{b[3], false};
        d.Summary = text::TrArg(summary::BootStatus, {caption, Hex2(b[3])});
    }
    d.Valid = true;
    return d;
}

// JSON string contents: quotes, backslash and control characters escaped; bytes that are not
// UTF-8 become U+FFFD, so that a parser never refuses the line.
void AppendEscaped(std::string& out, std::string_view s) {
    // Each pass consumes one ASCII character, one whole UTF-8 sequence or one bad byte.
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            switch (c) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    if (c < 0x20 || c == 0x7F) {
                        out += "\\u00";
                        out += Hex2(c);
                    } else {
                        out += static_cast<char>(c);
                    }
            }
            ++i;
            continue;
        }
        // Sequence length from the lead byte; 0 marks a byte that cannot start one, such as a
        // continuation byte or the overlong leads 0xC0 and 0xC1.
        std::size_t len = c >= 0xF0 && c <= 0xF4  ? 4
                          : c >= 0xE0             ? 3
                          : c >= 0xC2 && c < 0xE0 ? 2
                                                  : 0;
        // The 0xE0 case above also catches 0xF5 and higher, which no valid sequence starts with.
        if (c >= 0xF5) len = 0;
        bool good = len > 0 && i + len <= s.size();
        // The bounds test in good comes first, so a sequence cut off at the end of the text is not
        // read past its end.
        for (std::size_t k = 1; good && k < len; ++k)
            good = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        // After 0xE0 a second byte below 0xA0 is an overlong form; after 0xED one from 0xA0 up
        // encodes a surrogate. Both are invalid UTF-8.
        if (good && len == 3) {
            const auto c1 = static_cast<unsigned char>(s[i + 1]);
            good = !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 >= 0xA0);
        }
        // After 0xF0 a second byte below 0x90 is overlong; after 0xF4 one from 0x90 up lies beyond
        // U+10FFFF.
        if (good && len == 4) {
            const auto c1 = static_cast<unsigned char>(s[i + 1]);
            good = !(c == 0xF0 && c1 < 0x90) && !(c == 0xF4 && c1 >= 0x90);
        }
        // Skips one byte, not the expected length, so valid text after a broken sequence survives:
        // E2 82 41 gives two replacement characters and then A.
        if (!good) {
            out += "\\ufffd";
            ++i;
            continue;
        }
        out.append(s.substr(i, len));
        i += len;
    }
}

std::string Quoted(std::string_view s) {
    std::string out = "\"";
    AppendEscaped(out, s);
    out += '"';
    return out;
}

// Null keeps a field that the frame does not have apart from one whose value is 0.
template <typename T>
std::string NumberOrNull(const std::optional<T>& v) {
    return v ? std::to_string(static_cast<long long>(*v)) : "null";
}

// A hidden word becomes null but keeps its position in the array.
std::string WordJson(const DecodedWord& w) { return w.Hidden ? "null" : std::to_string(w.Value); }

// No frame at all gives null, while an undecodable one gives an object with its own summary, so a
// reader can tell the two apart.
std::string DecodedJson(const TrafficFrame& frame, TrafficFraming framing, bool request) {
    if (frame.Empty()) return "null";
    const DecodedFrame d = DecodeTrafficFrame(frame, framing, request);
    std::string s = "{\"valid\":";
    s += d.Valid ? "true" : "false";
    s += ",\"station\":" + NumberOrNull(d.Station);
    s += ",\"function\":" + NumberOrNull(d.Function);
    s += ",\"register\":" + NumberOrNull(d.Register);
    s += ",\"count\":" + NumberOrNull(d.Count);
    s += ",\"value\":" + (d.Value ? WordJson(*d.Value) : std::string("null"));
    s += ",\"words\":[";
    for (std::size_t i = 0; i < d.Words.size(); ++i) {
        if (i) s += ',';
        s += WordJson(d.Words[i]);
    }
    s += "],\"exception\":" + NumberOrNull(d.ExceptionCode);
    s += ",\"check_error\":";
    s += d.CheckError ? "true" : "false";
    s += ",\"summary\":" + Quoted(d.Summary) + "}";
    return s;
}

// Splits milliseconds into local time and a remainder from 0 to 999. Returns false when the time
// cannot be converted, and tm must then not be used.
bool LocalTm(std::int64_t wallMs, std::tm& tm, int& ms) {
    std::int64_t seconds = wallMs / 1000;
    ms = static_cast<int>(wallMs % 1000);
    // Division rounds toward zero, so times before 1970 need a borrow: -1 gives 0 s and -1 ms,
    // corrected to -1 s and 999 ms.
    if (ms < 0) {
        ms += 1000;
        --seconds;
    }
    const auto t = static_cast<std::time_t>(seconds);
    return localtime_r(&t, &tm) != nullptr;
}

// Each part brings its own leading space, so the result can be appended as it is, even when empty.
std::string ResultText(const TrafficRecord& r) {
    std::string s;
    if (r.Ticks > 0) s += " ticks=" + std::to_string(r.Ticks);
    if (!r.Detail.empty()) s += " detail=" + Quoted(r.Detail);
    return s;
}

}  // namespace

// An ASCII frame is shown as characters, other framings as hex bytes separated by spaces. Each
// hidden byte keeps a mask of its own, so the length of the frame remains visible.
std::string FrameText(const TrafficFrame& frame, TrafficFraming framing) {
    std::string s;
    const auto& b = frame.Bytes;
    if (framing == TrafficFraming::Ascii) {
        // A real backslash is doubled, so that it cannot be mistaken for the start of one of the
        // escapes written here.
        for (std::size_t i = 0; i < b.size(); ++i) {
            const std::uint8_t c = b[i];
            if (frame.IsHidden(i))
                s += '*';
            else if (c == '\r')
                s += "\\r";
            else if (c == '\n')
                s += "\\n";
            else if (c == '\\')
                s += "\\\\";
            else if (c >= 0x20 && c < 0x7F)
                s += static_cast<char>(c);
            else
                s += "\\x" + Hex2(c);
        }
        return s;
    }
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (i) s += ' ';
        s += frame.IsHidden(i) ? "**" : Hex2(b[i]);
    }
    return s;
}

DecodedFrame DecodeTrafficFrame(const TrafficFrame& frame, TrafficFraming framing, bool request) {
    DecodedFrame d = framing == TrafficFraming::BootLoader ? DecodeBoot(frame, request)
                                                           : DecodeModbus(frame, framing, request);
    // Wrapped here, once for all framings, so the individual decoders need only set the flag.
    if (d.CheckError) d.Summary = text::TrArg(summary::CheckError, {d.Summary});
    return d;
}

// Known codes return the marked source text, which DecodeBoot passes through Tr; an unknown
// boot-loader command returns a text already filled in with its code.
std::string FunctionCaption(std::uint8_t function, TrafficFraming framing) {
    if (framing == TrafficFraming::BootLoader) {
        switch (function) {
            case boot::Write:
                return KX_TR("写入纪录");
            case boot::Erase:
                return KX_TR("抹除");
            case boot::OptionBytes:
                return KX_TR("读取选项位元组");
            case boot::Verify:
                return KX_TR("校验");
            case boot::Prepare:
                return KX_TR("准备写入");
        }
        return text::TrArg(KX_TR("命令 %1"), {Hex2(function)});
    }
    // Tested before the switch, since a function with the high bit set, such as 0x83, would
    // otherwise get the caption for custom commands.
    if (function & 0x80) return KX_TR("异常");
    switch (function) {
        case fn::ReadBits:
            return KX_TR("读位元");
        case fn::ReadRegisters:
            return KX_TR("读取");
        case fn::WriteBit:
            return KX_TR("写位元");
        case fn::WriteRegister:
            return KX_TR("写入");
        case fn::WriteRegisters:
            return KX_TR("多笔写入");
        case fn::ControllerRead:
            return KX_TR("控制器读取");
        case fn::ControllerWrite:
            return KX_TR("控制器写入");
    }
    return KX_TR("自订指令");
}

// For example 9600-8E1; a parity that is neither even nor odd shows as N.
std::string SettingsText(const PortSettings& s) {
    const char parity = s.Parity == Parity::Even ? 'E' : s.Parity == Parity::Odd ? 'O' : 'N';
    return std::to_string(s.Baud) + "-" + std::to_string(s.DataBits) + parity +
           std::to_string(s.StopBits);
}

std::string WordText(const DecodedWord& word) {
    return word.Hidden ? std::string("****") : Hex4(word.Value);
}

std::string LocalTimeText(std::int64_t wallMs) {
    std::tm tm{};
    int ms = 0;
    if (!LocalTm(wallMs, tm, ms)) return "-";
    char text[40];
    // tm_year counts from 1900 and tm_mon from 0, hence the additions.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
    return text;
}

// Fields are separated by spaces in a fixed order, and a missing port or frame is written as "-"
// so that the fields after it keep their place. Ticks and detail come last because they may be
// absent.
std::string FormatTrafficLine(const TrafficRecord& r) {
    char mono[40];
    // A negative time is clamped to 0, as the remainder would otherwise bring a second minus sign.
    // 1234567 prints as 1.234567.
    const std::int64_t us = r.MonoUs < 0 ? 0 : r.MonoUs;
    std::snprintf(mono, sizeof mono, "%lld.%06lld", static_cast<long long>(us / 1000000),
                  static_cast<long long>(us % 1000000));
    std::string s = LocalTimeText(r.WallMs);
    s += ' ';
    s += mono;
    s += " #" + std::to_string(r.Sequence);
    s += ' ';
    s += r.Port.empty() ? "-" : r.Port;
    s += ' ' + SettingsText(r.Settings);
    s += ' ';
    s += TrafficSourceKey(r.Source);
    s += ' ';
    s += TrafficOutcomeKey(r.Outcome);
    s += " TX " + (r.Request.Empty() ? std::string("-") : FrameText(r.Request, r.Framing));
    s += " RX " + (r.Reply.Empty() ? std::string("-") : FrameText(r.Reply, r.Framing));
    s += ResultText(r);
    // A port name is the one field not made here: it may not break the line.
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s;
}

// Returns one object without a line break; text fields that could contain one go through Quoted.
// Unlike the plain line, it also carries both decoded frames.
std::string FormatTrafficJson(const TrafficRecord& r) {
    std::tm tm{};
    int ms = 0;
    std::string wall = "null";
    if (LocalTm(r.WallMs, tm, ms)) {
        // Minutes east of UTC. The remainder by a day keeps the hours to two digits.
        const int offset = static_cast<int>(tm.tm_gmtoff / 60) % (24 * 60);
        char text[48];
        // The sign is printed apart from the absolute hours and minutes, so an offset of -210
        // gives -03:30 and one of -30 keeps its minus sign as -00:30.
        std::snprintf(text, sizeof text, "\"%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d\"",
                      tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                      tm.tm_sec, ms, offset < 0 ? '-' : '+', std::abs(offset) / 60,
                      std::abs(offset) % 60);
        wall = text;
    }
    const char* parity = r.Settings.Parity == Parity::Even  ? "even"
                         : r.Settings.Parity == Parity::Odd ? "odd"
                                                            : "none";
    std::string s = "{\"seq\":" + std::to_string(r.Sequence);
    s += ",\"mono_us\":" + std::to_string(r.MonoUs);
    s += ",\"wall\":" + wall;
    s += ",\"port\":" + Quoted(r.Port);
    s += ",\"baud\":" + std::to_string(r.Settings.Baud);
    s += ",\"data_bits\":" + std::to_string(r.Settings.DataBits);
    s += ",\"parity\":\"" + std::string(parity) + "\"";
    s += ",\"stop_bits\":" + std::to_string(r.Settings.StopBits);
    s += ",\"source\":" + Quoted(TrafficSourceKey(r.Source));
    s += ",\"framing\":" + Quoted(TrafficFramingKey(r.Framing));
    s += ",\"request\":" +
         (r.Request.Empty() ? std::string("null") : Quoted(FrameText(r.Request, r.Framing)));
    s += ",\"reply\":" +
         (r.Reply.Empty() ? std::string("null") : Quoted(FrameText(r.Reply, r.Framing)));
    s += ",\"outcome\":" + Quoted(TrafficOutcomeKey(r.Outcome));
    s += ",\"ticks\":" + std::to_string(r.Ticks);
    s += ",\"detail\":" + Quoted(r.Detail);
    // Time from request to reply: 1000 and 4500 give 3500. A negative reply time stands for none
    // and becomes null.
    s += ",\"reply_us\":" +
         (r.ReplyMonoUs >= 0 ? std::to_string(r.ReplyMonoUs - r.MonoUs) : std::string("null"));
    s += ",\"decoded\":{\"request\":" + DecodedJson(r.Request, r.Framing, true);
    s += ",\"reply\":" + DecodedJson(r.Reply, r.Framing, false) + "}}";
    return s;
}

std::string FileErrorReason(int error) { return SystemErrorText(error); }

// --- TraceWriter -----------------------------------------------------------------------------

TraceWriter::TraceWriter(int fd, bool ownsFd, std::string path, bool json)
    : m_fd(fd), m_ownsFd(ownsFd), m_path(std::move(path)), m_json(json) {}

// Returns null when the file cannot be created and, if error is given, stores a translated reason
// there. An existing file is emptied.
std::unique_ptr<TraceWriter> TraceWriter::Open(const std::string& path, bool json,
                                               std::string* error) {
    // Standard error is borrowed, not owned: the destructor leaves it open and a failed write does
    // not truncate it.
    if (path == "-")
        return std::unique_ptr<TraceWriter>(new TraceWriter(STDERR_FILENO, false, "-", json));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error)
            *error =
                text::TrArg(KX_TR("无法建立通讯记录档 %1 : %2"), {path, FileErrorReason(errno)});
        return nullptr;
    }
    return std::unique_ptr<TraceWriter>(new TraceWriter(fd, true, path, json));
}

// The listener goes first, so that no record can arrive for a descriptor that is already closed.
TraceWriter::~TraceWriter() {
    Detach();
    if (m_ownsFd) ::close(m_fd);
}

// A writer follows one tap at a time, so an earlier one is dropped first. The listener captures
// this and the tap is kept as a bare pointer: the tap must live until Detach or the destructor has
// run.
void TraceWriter::Attach(TrafficTap& tap) {
    Detach();
    m_tap = &tap;
    m_listener = tap.AddListener([this](const TrafficRecord& r) { Write(r); });
}

// Does nothing when not attached, so Attach and the destructor can call it freely.
void TraceWriter::Detach() {
    if (!m_tap) return;
    m_tap->RemoveListener(m_listener);
    m_tap = nullptr;
}

// Returns true once the whole line has been handed to the system. After one failure every later
// call returns false without trying again, which also keeps the error report to a single message.
bool TraceWriter::Write(const TrafficRecord& record) {
    if (m_failed) return false;
    const std::string line =
        (m_json ? FormatTrafficJson(record) : FormatTrafficLine(record)) + "\n";
    std::size_t done = 0;
    // A write may take only part of the line, so the rest is offered again from done onward.
    while (done < line.size()) {
        const ssize_t n = ::write(m_fd, line.data() + done, line.size() - done);
        // A signal interrupted the call before anything was written; this is not a failure.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Saved before the calls below can overwrite errno. A result of 0 sets no errno, so
            // EIO stands in for it.
            const int e = n < 0 ? errno : EIO;
            m_failed = true;
            // The file ends with the last whole line, not with part of this one.
            if (m_ownsFd && done > 0) {
                // Only a regular file can be cut back; a pipe or device keeps the partial line.
                // With 300 bytes in whole lines and 40 of the next written, the file shrinks from
                // 340 to 300.
                struct stat st {};
                if (::fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode) &&
                    ::ftruncate(m_fd, static_cast<off_t>(m_written)) == 0)
                    ::lseek(m_fd, static_cast<off_t>(m_written), SEEK_SET);
            }
            // Goes to standard error even when that is the trace target itself, which is then
            // named by a caption instead of "-".
            const std::string report =
                text::TrArg(
                    KX_TR("通讯记录档 %1 写入失败: %2, 之后的通讯记录不再写入"),
                    {m_path == "-" ? text::Tr(KX_TR("(标准错误)")) : m_path, FileErrorReason(e)}) +
                "\n";
            // There is nowhere left to report a failure of this write.
            [[maybe_unused]] const ssize_t ignored =
                ::write(STDERR_FILENO, report.data(), report.size());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // Counted only after the complete line, so m_written marks the end of the last whole line, the
    // point to which a failed write cuts the file back.
    m_written += static_cast<std::int64_t>(line.size());
    return true;
}

}  // namespace korvex::link
