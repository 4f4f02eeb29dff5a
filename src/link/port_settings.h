// A serial port's settings: the device it names and the character format on the line.
#pragma once

#include <string>

namespace korvex::link {

enum class Parity { None, Even, Odd };

struct PortSettings {
    int ComNumber = 0;       // 1..12 through the COM table; 0 = none
    std::string DevicePath;  // when set, used instead of the COM table
    int Baud = 9600;
    int DataBits = 8;
    int StopBits = 1;
    link::Parity Parity = link::Parity::None;

    bool operator==(const PortSettings&) const = default;
};

}  // namespace korvex::link
