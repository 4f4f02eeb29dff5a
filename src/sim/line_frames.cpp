#include "sim/line_frames.h"

#include <optional>

#include "link/frame_codec.h"

namespace korvex::sim::frames {

std::string_view FramingName(Framing f) {
    switch (f) {
        case Framing::Ascii:
            return "ASCII";
        case Framing::Rtu:
            return "RTU";
        case Framing::Boot:
            return "boot loader";
    }
    return "?";
}

bool CrcFits(std::span<const std::uint8_t> frame) {
    if (frame.size() < 4) return false;
    const std::uint16_t crc = link::ComputeCrc16(frame.first(frame.size() - 2));
    return frame[frame.size() - 2] == (crc & 0xFF) && frame[frame.size() - 1] == (crc >> 8);
}

RtuProbe ProbeRtu(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return {RtuProbe::NeedMore};
    if (bytes[0] > kMaxStation) return {RtuProbe::Bad};
    if (bytes.size() < 2) return {RtuProbe::NeedMore};
    std::size_t length = 0;
    switch (bytes[1]) {
        case 0x01:
        case 0x02:
        case 0x03:
        case 0x04:
        case 0x05:
        case 0x06:
        case link::fn::ControllerRead:
        case link::fn::ControllerWrite:
            length = 8;
            break;
        case 0x0F:
        case link::fn::WriteRegisters:
            // station, function, address, count, byte count, data, CRC
            if (bytes.size() < 7) return {RtuProbe::NeedMore};
            length = 9 + static_cast<std::size_t>(bytes[6]);
            break;
        default:
            return {RtuProbe::UnknownLength};
    }
    if (bytes.size() < length) return {RtuProbe::NeedMore, length};
    return {CrcFits(bytes.first(length)) ? RtuProbe::Good : RtuProbe::Bad, length};
}

namespace {

// A KVN's password registers: whatever is written there stays out of the trace, and so does
// the frame's check, from which the word could be worked out again.
bool IsPasswordWrite(std::uint8_t function, unsigned reg) {
    return (function == link::fn::WriteRegister || function == link::fn::ControllerWrite) &&
           reg >= 0x106B && reg <= 0x1070;
}

std::optional<unsigned> HexAt(std::span<const std::uint8_t> bytes, std::size_t at, int digits) {
    unsigned v = 0;
    for (int i = 0; i < digits; ++i) {
        const char c = static_cast<char>(bytes[at + static_cast<std::size_t>(i)]);
        const int d = (c >= '0' && c <= '9')   ? c - '0'
                      : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                      : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                               : -1;
        if (d < 0) return std::nullopt;
        v = v * 16 + static_cast<unsigned>(d);
    }
    return v;
}

// ":SSFFRRRRVVVVCC": the value and the LRC.
bool AsciiPasswordWrite(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 15 || bytes[0] != ':') return false;
    const auto function = HexAt(bytes, 3, 2);
    const auto reg = HexAt(bytes, 5, 4);
    return function && reg && IsPasswordWrite(static_cast<std::uint8_t>(*function), *reg);
}

bool RtuPasswordWrite(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 8 && IsPasswordWrite(bytes[1], (bytes[2] << 8) | bytes[3]);
}

}  // namespace

std::string FrameText(Framing framing, std::span<const std::uint8_t> bytes) {
    if (framing == Framing::Ascii) {
        const bool masked = AsciiPasswordWrite(bytes);
        std::string s;
        for (auto b : bytes) {
            if (b == '\r')
                s += "\\r";
            else if (b == '\n')
                s += "\\n";
            else if (b >= 0x20 && b < 0x7F)
                s += static_cast<char>(b);
            else
                s += "\\x" + link::ByteToHex(b);
        }
        if (masked) s.replace(9, 6, "******");
        return s;
    }
    const bool masked = framing == Framing::Rtu && RtuPasswordWrite(bytes);
    std::string s;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i) s += ' ';
        s += masked && i >= 4 && i < 8 ? std::string("**") : link::ByteToHex(bytes[i]);
    }
    return s;
}

}  // namespace korvex::sim::frames
