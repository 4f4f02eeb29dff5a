// The 256-byte parameter image of a KVL, KVM or KVN, and the registers whose values live in it.
// The image is what the image port hands out byte by byte and what a parameter download writes
// back register by register, so the registers it backs are views of its bytes: an upload
// followed by a download leaves the controller as it was.
//
// Which registers are views, and of which bytes, follows the program's download: a register
// the download fills from one image byte holds one byte, one it fills from a pair of bytes holds
// a big-endian word, and the two switches the download derives from single bits (KVL 0x471A,
// KVM 0x4726, and KVM 0x1017 while the input is a thermocouple or RTD) are those bits. Every
// other register of the controller lives elsewhere; the image bytes nothing reads as a register
// (the KVM's extra bytes at 0x7C..0x8F and 0xB4..0xDB, the program header at 231..255) travel
// only through the port.
//
// A KV7 moves its parameters as plain registers and has no such image: a KV7 image backs no
// register and its bytes are all zero.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sim/line_format.h"
#include "sim/register_access.h"

namespace korvex::sim {

class ParameterImage {
  public:
    // A factory image with plausible settings for the family (KVL, KVM or KVN): SV 100.0,
    // range 0.0..400.0, PID 30.0 / 240 / 60, PID control, communication write allowed, and on
    // KVM and KVN the header of the factory ramp/soak programs (FactoryPrograms).
    explicit ParameterImage(Family family);

    Family GetFamily() const { return m_family; }

    std::array<std::uint8_t, 256>& Bytes() { return m_bytes; }
    const std::array<std::uint8_t, 256>& Bytes() const { return m_bytes; }

    // Registers backed by the image: Ok with the value composed from the image bytes;
    // NotHere for any other register.
    AccessResult Read(std::uint16_t reg, std::uint16_t& value) const;
    // Stores the value into the image bytes; NotHere for other registers; IllegalValue when the
    // value does not fit what the image holds for that register: a byte register takes
    // 0..0xFF (the KVM PV offset, a signed byte, also 0xFF80..0xFFFF, that is -128..-1), a
    // switch 0 or 1, a word register anything.
    AccessResult Write(std::uint16_t reg, std::uint16_t value);

    // Every register the image backs, in no particular order. The KVM's 0x1017 is listed
    // whichever byte it shows at the moment.
    std::vector<std::uint16_t> BackedRegisters() const;

    // The image port (0x472F on a KVL, 0x474C on KVM and KVN): each read hands out the next byte
    // as (index << 8) | value and moves on by itself, wrapping after 255.
    std::uint16_t ReadPort();
    // (index << 8) | value written to the port (KVM and KVN) stores one byte. The read position
    // stays where it is: the download writes bytes out of order between reads.
    void WritePort(std::uint16_t word);
    // Back to index 0 (the port restarts after an unlock write).
    void RewindPort() { m_portIndex = 0; }
    std::uint8_t PortIndex() const { return m_portIndex; }

  private:
    Family m_family;
    std::array<std::uint8_t, 256> m_bytes{};
    std::uint8_t m_portIndex = 0;
};

}  // namespace korvex::sim
