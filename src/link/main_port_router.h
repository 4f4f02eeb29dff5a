// Events of the main window's tester/link-setup port (ApdComPortMain): reply assembly and
// time-outs of the single-command tester and of the link setup window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "link/program_state.h"
#include "link/serial_port.h"

namespace korvex::link {

inline constexpr int kTesterTimerTicks = 18;
inline constexpr int kLinkSetupChunkTicks = 2;

// The longest reply Modbus allows: 256 bytes in RTU, 513 characters (":" to LF) in ASCII.
// A line that keeps sending past it (a babbling device, a flood) ends the exchange there.
inline constexpr std::size_t kMaxRtuReplyBytes = 256;
inline constexpr std::size_t kMaxAsciiReplyChars = 513;

// How one exchange of the tester ended.
enum class TesterOutcome {
    Reply,    // an ASCII reply up to its LF, or RTU bytes followed by silence
    TimeOut,  // the time-out text is shown
    TooLong,  // the reply ran past the Modbus maximum length; the too-long text is shown
};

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

    // Every request of either client goes out this way: ReceiveText emptied, a new reply
    // collected from now on, stale input dropped, the bytes written and the current client's
    // timer armed with `ticks`.
    void SendRequest(std::span<const std::uint8_t> bytes, int ticks);
    // SendRequest without arming a timer, for a client that arms it itself; `ticks` is what
    // it will arm, for the traffic log.
    void SendUnarmed(std::span<const std::uint8_t> bytes, int ticks);
    // The first half of SendRequest.
    void BeginReply();
    // Whether bytes that arrive now belong to a reply (false once it is complete or ended).
    bool ReplyOpen() const { return m_replyOpen; }

    // The link-level halves of ApdComPortMainTrigger.
    void CharactersWaiting(std::span<const std::uint8_t> bytes);
    void TimerFired(SerialPort::TimerHandle timer);
    void PortFailed(const PortError& error);

    // Tester state the link reads and clears.
    bool TesterWaiting = false;
    bool TesterRepeating = false;
    // Who the link setup client is, for the traffic log (discovery, re-configuration).
    TrafficSource LinkSetupSource = TrafficSource::LinkSetup;
    // The last character the link read.
    std::uint8_t LastCharacter = 0;
    // Bytes that came when no reply was open: after an ASCII reply's LF, after a time-out,
    // past the maximum length. Counted for the line trace, never shown as a reply.
    std::size_t DroppedBytes = 0;

    // The tester's receive field (RcvEdit).
    std::function<void(const std::string&)> ShowReceive;
    // An exchange of the tester ended; the receive field shows the reply or the outcome's text.
    std::function<void(TesterOutcome)> TesterExchangeEnded;
    // The tester closed the port after an exchange: the main tool bar is enabled again.
    std::function<void()> EnableToolBar;
    // The link setup window's reply handler; ReceiveText empty means no reply.
    std::function<void()> HandleLinkSetupReply;
    // The port went away (device unplugged): it is closed and the owner released.
    std::function<void(const PortError&)> PortLost;

  private:
    // Takes one byte into the open reply; returns whether it ended the reply.
    bool TakeByte(std::uint8_t c, bool rtu, bool& tooLong);
    void EndReply(bool tester, bool tooLong);
    void EndTesterExchange(TesterOutcome outcome);
    TrafficNote Note() const;
    // The traffic log's verdict on the exchange that just ended.
    void ReportEnd(bool tooLong);

    ProgramState& m_state;
    SerialPort& m_port;
    SerialPort::TimerHandle m_testerTimer = SerialPort::kNoTimer;
    SerialPort::TimerHandle m_linkSetupTimer = SerialPort::kNoTimer;
    bool m_replyOpen = false;
    std::size_t m_replyLength = 0;  // bytes of the open reply, CR and LF included
    int m_requestTicks = 0;         // the reply timer of the request on the wire
};

}  // namespace korvex::link
