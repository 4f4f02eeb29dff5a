/*
 * Takes a port off its traffic tap when it is destroyed, and names error kinds in short English
 * words.
 */
#include "link/serial_port.h"

namespace korvex::link {

SerialPort::~SerialPort() {
    // The tap is handed ports by reference, so it is told while this one still exists.
    if (m_tap) m_tap->Forget(*this);
}

const char* PortErrorKindName(PortErrorKind kind) {
    switch (kind) {
        case PortErrorKind::None:
            return "none";
        case PortErrorKind::NoSuchDevice:
            return "no such device";
        case PortErrorKind::Busy:
            return "in use";
        case PortErrorKind::PermissionDenied:
            return "permission denied";
        case PortErrorKind::BadSettings:
            return "settings refused";
        case PortErrorKind::DeviceLost:
            return "device lost";
        case PortErrorKind::Other:
            return "error";
    }
    // Reached only by a value outside the enumerators.
    return "error";
}

}  // namespace korvex::link
