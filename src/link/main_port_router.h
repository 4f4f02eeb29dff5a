// Events of the main window's tester/link-setup port (ApdComPortMain): reply assembly and
// time-outs of the single-command tester and of the link setup window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "link/clock.h"
#include "link/frame_codec.h"
#include "link/program_state.h"
#include "link/reply_assembly.h"
#include "link/serial_port.h"

namespace korvex::link {

inline constexpr int kTesterTimerTicks = 18;
inline constexpr int kLinkSetupChunkTicks = 2;

// CheckReply of what ReceiveText holds (RTU: two hex digits a byte; ASCII: the characters
// without CR and LF) as the reply to `request`.
ReplyCheck CheckReceiveText(std::string_view receiveText, bool rtu,
                            std::span<const std::uint8_t> request);

// How one exchange of the tester ended.
enum class TesterOutcome {
    Reply,    // an ASCII reply up to its LF, an RTU reply at its length or ended by silence
    TimeOut,  // the time-out text is shown
    TooLong,  // the reply ran past the Modbus maximum length; the too-long text is shown
};

class MainPortRouter {
  public:
    // The link setup client's replies follow ReplyAssembly's rules: the adapter's copy of the
    // request is skipped, and bytes before the request left the wire are dropped, by the time
    // on `clock` (without one: the copy of a read is skipped, a write's taken, nothing is
    // early). The tester's follow its length rules only: it shows the operator whatever
    // answers a hand-built frame, the adapter's copy included.
    MainPortRouter(ProgramState& state, SerialPort& port, const Clock* clock = nullptr);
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
    // The first half of SendRequest, for a request of `request` (none: whatever comes first).
    void BeginReply(std::span<const std::uint8_t> request = {});
    // The link setup client judged the reply it was handed and it was not the one it waits
    // for: ReceiveText is emptied and a further reply to the same request is collected (the
    // client's timer is its own to arm).
    void ReopenReply();
    // Whether bytes that arrive now belong to a reply (false once it is complete or ended).
    bool ReplyOpen() const { return m_assembly.Open(); }
    // Whether some bytes of the open reply have come.
    bool ReplyStarted() const { return !m_assembly.Bytes().empty(); }
    const ReplyAssembly& Assembly() const { return m_assembly; }
    // The link setup client judges the frames it is handed itself and may wait on for another
    // (ReopenReply): its timer is its own window, which frames do not move, and the traffic
    // log hears how the exchange ended from EndExchange only. Set for each request sent with
    // SendUnarmed; SendRequest, CloseFor and a lost port clear it.
    bool HoldVerdict = false;
    // Ends the open reply and the link setup timer, and tells the traffic log how the exchange
    // ended (by what came since the request).
    void EndExchange();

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
    // Bytes that came when no reply was open: after a complete reply, after a time-out, past
    // the maximum length, before the request left the wire. Counted for the line trace, never
    // shown as a reply.
    std::size_t DroppedBytes = 0;

    // The tester's receive field (RcvEdit).
    std::function<void(const std::string&)> ShowReceive;
    // An exchange of the tester ended; the receive field shows the reply or the outcome's text.
    std::function<void(TesterOutcome)> TesterExchangeEnded;
    // The tester closed the port after an exchange: the main tool bar is enabled again.
    std::function<void()> EnableToolBar;
    // The link setup window's reply handler; ReceiveText empty means no reply.
    std::function<void()> HandleLinkSetupReply;
    // Asked about each whole frame of a link setup client that leaves the verdict to the
    // router: true when it answers another request (a device server's copy of an earlier
    // reply). It is then passed over: the wait goes on 2 ticks after its last character.
    std::function<bool()> PassOver;
    // The port went away (device unplugged): it is closed and the owner released.
    std::function<void(const PortError&)> PortLost;

  private:
    // Takes one byte into the open reply; returns whether it ended the reply.
    bool TakeByte(std::uint8_t c, bool rtu, std::int64_t now, bool& tooLong);
    bool TakeIntoWindow(std::span<const std::uint8_t> bytes, bool rtu, std::int64_t now);
    void EndReply(bool tester, bool tooLong);
    void EndTesterExchange(TesterOutcome outcome);
    TrafficNote Note() const;
    // The traffic log's verdict on the exchange that just ended.
    void ReportEnd(bool tooLong);

    ProgramState& m_state;
    SerialPort& m_port;
    SerialPort::TimerHandle m_testerTimer = SerialPort::kNoTimer;
    SerialPort::TimerHandle m_linkSetupTimer = SerialPort::kNoTimer;
    const Clock* m_clock = nullptr;
    bool m_timed = false;  // the open reply is timed on m_clock
    unsigned m_requestSerial = 0;
    ReplyAssembly m_assembly;
    int m_requestTicks = 0;  // the reply timer of the request on the wire
};

}  // namespace korvex::link
