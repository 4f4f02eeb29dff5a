// Events of the main window's tester/link-setup port (ApdComPortMain): reply assembly and
// time-outs of the single-command tester and of the link setup window.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "link/program_state.h"
#include "link/serial_port.h"

namespace korvex::link {

inline constexpr int kTesterTimerTicks = 18;
inline constexpr int kLinkSetupChunkTicks = 2;

class MainPortRouter {
  public:
    MainPortRouter(ProgramState& state, SerialPort& port);
    MainPortRouter(const MainPortRouter&) = delete;
    MainPortRouter& operator=(const MainPortRouter&) = delete;
    ~MainPortRouter();

    SerialPort& Port() { return m_port; }

    // Adds the tester and link-setup timers once, right after a client opened the port.
    void AddTimers();
    SerialPort::TimerHandle TesterTimer() const { return m_testerTimer; }
    SerialPort::TimerHandle LinkSetupTimer() const { return m_linkSetupTimer; }

    // Opens the port for `ownerCode` unless it is open: PortOwner is set, and on failure set
    // back to None (an owner left set would lock every other window out of the port).
    bool OpenFor(int ownerCode, PortError* error);
    // Closes the port and frees it when `ownerCode` holds it.
    void CloseFor(int ownerCode);

    // The link-level halves of ApdComPortMainTrigger.
    void CharactersWaiting(std::span<const std::uint8_t> bytes);
    void TimerFired(SerialPort::TimerHandle timer);
    void PortFailed(const PortError& error);

    // Tester state the link reads and clears.
    bool TesterWaiting = false;
    bool TesterRepeating = false;
    // The last character the link read.
    std::uint8_t LastCharacter = 0;

    // The tester's receive field (RcvEdit).
    std::function<void(const std::string&)> ShowReceive;
    // An exchange of the tester ended: a reply came (timedOut false) or the time-out text is
    // shown (timedOut true).
    std::function<void(bool timedOut)> TesterExchangeEnded;
    // The tester closed the port after an exchange: the main tool bar is enabled again.
    std::function<void()> EnableToolBar;
    // The link setup window's reply handler; ReceiveText empty means no reply.
    std::function<void()> HandleLinkSetupReply;
    // The port went away (device unplugged): it is closed and the owner released.
    std::function<void(const PortError&)> PortLost;

  private:
    void EndTesterExchange(bool timedOut);

    ProgramState& m_state;
    SerialPort& m_port;
    SerialPort::TimerHandle m_testerTimer = SerialPort::kNoTimer;
    SerialPort::TimerHandle m_linkSetupTimer = SerialPort::kNoTimer;
};

}  // namespace korvex::link
