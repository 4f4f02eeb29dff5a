// How the simulated line tells frames apart in what a master sends: the framings, a look at
// RTU bytes, and frames as text for the trace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace korvex::sim::frames {

inline constexpr std::uint8_t kMaxStation = 247;
// ':' + 2 digits for each of at most 256 bytes + CR LF: longer text is no frame of ours.
inline constexpr std::size_t kMaxAsciiFrame = 1 + 2 * 256 + 2;
// A Modbus RTU frame is at most 256 bytes.
inline constexpr std::size_t kMaxRtuFrame = 256;

enum class Framing { Ascii, Rtu, Boot };
std::string_view FramingName(Framing f);

// How the bytes from `at` on look as an RTU request.
struct RtuProbe {
    enum Kind { Good, Bad, NeedMore, UnknownLength } kind = NeedMore;
    std::size_t length = 0;
};
// The length follows from the function (01 to 06, 0x67, 0x68: 8 bytes; 0x0F and 0x10: 9 + byte
// count); any other function is of unknown length (it ends with silence).
RtuProbe ProbeRtu(std::span<const std::uint8_t> bytes);
bool CrcFits(std::span<const std::uint8_t> frame);

// ASCII as text with \r, \n and \xHH; the others as hex bytes.
std::string FrameText(Framing framing, std::span<const std::uint8_t> bytes);

}  // namespace korvex::sim::frames
