// The simulated controllers' families and the character format a controller listens with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "link/serial_port.h"

namespace korvex::sim {

enum class Family { KVL, KVM, KVN, KV7 };

std::string_view FamilyName(Family family);                // "KVL", "KVM", "KVN", "KV7"
std::optional<Family> ParseFamily(std::string_view name);  // case-insensitive
std::uint8_t ModelLetter(Family family);                   // 'A', 'B', 'C', 'G'

struct LineFormat {
    int Baud = 9600;
    int DataBits = 7;
    link::Parity Parity = link::Parity::Even;
    int StopBits = 1;
    bool Rtu = false;

    bool operator==(const LineFormat&) const = default;

    // The program's default link settings: 9600, 7E1, ASCII.
    static LineFormat ProgramDefault() { return {}; }
    // The boot loader's binary frames: 38400 8N1.
    static LineFormat BootLoader() { return {38400, 8, link::Parity::None, 1, true}; }

    // "9600 7E1 ASCII".
    std::string Text() const;
    // "7E1", "8N1", "8O2" ...
    std::string FormatText() const;

    // From the parts of a controller argument: framing "ascii"/"rtu" (empty: ascii), baud
    // (0: 9600), format "8N1" (empty: 7E1 for ASCII, 8E1 for RTU). nullopt when a part is bad.
    static std::optional<LineFormat> Parse(std::string_view framing, int baud,
                                           std::string_view format);

    // Whether a master's port settings reach this controller. Over a pseudo-terminal the far end
    // sees the baud rate and stop bits but not the parity or data bits: `seesCharacterFormat`
    // false then compares only those.
    bool Hears(const link::PortSettings& port, bool seesCharacterFormat = true) const;
};

}  // namespace korvex::sim
