// The program-wide state that every window and engine shares: one instance, created in main()
// (tests build their own) and handed on by reference.
#pragma once

#include <string>

#include "link/catalogue.h"
#include "link/com_port_table.h"
#include "link/controller_words.h"
#include "link/link_settings.h"
#include "link/rtu_gap.h"

namespace korvex::link {

// Which client of the main window's tester/link-setup port gets its events.
enum class MainPortClientKind { Tester, LinkSetup };

// The fast controller search's allowance for a controller's turnaround, in milliseconds.
inline constexpr int kDefaultFastReplyMs = 20;

struct ProgramState {
    link::LinkSettings LinkSettings;
    // The COM ports present (the presence flags) and the device behind each.
    ComPortTable ComPorts;
    // owner::None .. owner::Firmware: which window holds the COM port.
    int PortOwner = owner::None;
    MainPortClientKind MainPortClient = MainPortClientKind::Tester;
    // What the main port received for the current request: characters without CR and LF
    // (ASCII), or two hex digits a byte (RTU).
    std::string ReceiveText;
    // The fixed words the controllers expect (defaults, or korvex.conf [controller]).
    link::ControllerWords ControllerWords;
    // The pause between RTU requests to different stations (korvex.conf [link] RtuGapMs).
    int RtuGapMs = kDefaultRtuGapMs;
    // What the fast controller search waits beyond the wire time of a probe and its reply
    // (korvex.conf [discovery] FastReplyMs).
    int FastReplyMs = kDefaultFastReplyMs;
};

// A window may start talking when the port is free or already its own.
inline bool PortAvailableTo(const ProgramState& state, int ownerCode) {
    return state.PortOwner == owner::None || state.PortOwner == ownerCode;
}

}  // namespace korvex::link
