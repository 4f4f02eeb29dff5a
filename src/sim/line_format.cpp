#include "sim/line_format.h"

#include <cctype>

namespace korvex::sim {

std::string_view FamilyName(Family family) {
    switch (family) {
        case Family::KVL:
            return "KVL";
        case Family::KVM:
            return "KVM";
        case Family::KVN:
            return "KVN";
        case Family::KV7:
            return "KV7";
    }
    return "?";
}

std::optional<Family> ParseFamily(std::string_view name) {
    std::string upper;
    for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (Family f : {Family::KVL, Family::KVM, Family::KVN, Family::KV7})
        if (upper == FamilyName(f)) return f;
    return std::nullopt;
}

std::uint8_t ModelLetter(Family family) {
    switch (family) {
        case Family::KVL:
            return 'A';
        case Family::KVM:
            return 'B';
        case Family::KVN:
            return 'C';
        case Family::KV7:
            return 'G';
    }
    return 0xFF;
}

std::string LineFormat::FormatText() const {
    const char parity = Parity == link::Parity::None   ? 'N'
                        : Parity == link::Parity::Even ? 'E'
                                                       : 'O';
    std::string s;
    s += static_cast<char>('0' + DataBits);
    s += parity;
    s += static_cast<char>('0' + StopBits);
    return s;
}

std::string LineFormat::Text() const {
    std::string s = std::to_string(Baud);
    s += ' ';
    s += FormatText();
    s += Rtu ? " RTU" : " ASCII";
    return s;
}

std::optional<LineFormat> LineFormat::Parse(std::string_view framing, int baud,
                                            std::string_view format) {
    LineFormat f;
    std::string fr;
    for (char c : framing) fr += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (fr.empty() || fr == "ascii")
        f.Rtu = false;
    else if (fr == "rtu")
        f.Rtu = true;
    else
        return std::nullopt;
    if (baud != 0) {
        if (baud != 2400 && baud != 4800 && baud != 9600 && baud != 19200 && baud != 38400)
            return std::nullopt;
        f.Baud = baud;
    }
    if (format.empty()) {
        f.DataBits = f.Rtu ? 8 : 7;
        f.Parity = link::Parity::Even;
        f.StopBits = 1;
        return f;
    }
    if (format.size() != 3) return std::nullopt;
    if (format[0] != '7' && format[0] != '8') return std::nullopt;
    f.DataBits = format[0] - '0';
    switch (std::toupper(static_cast<unsigned char>(format[1]))) {
        case 'N':
            f.Parity = link::Parity::None;
            break;
        case 'E':
            f.Parity = link::Parity::Even;
            break;
        case 'O':
            f.Parity = link::Parity::Odd;
            break;
        default:
            return std::nullopt;
    }
    if (format[2] != '1' && format[2] != '2') return std::nullopt;
    f.StopBits = format[2] - '0';
    // Modbus RTU carries 8 data bits.
    if (f.Rtu && f.DataBits != 8) return std::nullopt;
    return f;
}

bool LineFormat::Hears(const link::PortSettings& port, bool seesCharacterFormat) const {
    // A receiver checks the first stop bit only: a controller set to one stop bit also hears
    // a master that sends two.
    if (port.Baud != Baud || port.StopBits < StopBits) return false;
    if (!seesCharacterFormat) return true;
    return port.DataBits == DataBits && port.Parity == Parity;
}

}  // namespace korvex::sim
