#include "sim/line_frames.h"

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

std::string FrameText(Framing framing, std::span<const std::uint8_t> bytes) {
    if (framing == Framing::Ascii) {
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
        return s;
    }
    std::string s;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i) s += ' ';
        s += link::ByteToHex(bytes[i]);
    }
    return s;
}

}  // namespace korvex::sim::frames
