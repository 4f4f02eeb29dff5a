// The serial port as the program's windows and engines use it: configure, open and close,
// write a block, one event with every waiting byte, and one-shot reply timers counted in
// ticks of 55 ms. All events arrive on the one thread that drives the port.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "link/port_settings.h"
#include "link/traffic.h"

namespace korvex::link {

// One tick of a reply timer: 55 ms, 18.2 ticks a second.
inline constexpr int kTickMs = 55;

enum class PortErrorKind {
    None,
    NoSuchDevice,      // the COM number maps to nothing, or the device is absent
    Busy,              // another program holds the device
    PermissionDenied,  // the user may not open the device (not in the dialout group)
    BadSettings,       // the device refused the baud rate or character format
    DeviceLost,        // the device went away while open (adapter pulled, pty peer closed)
    Other,
};

struct PortError {
    PortErrorKind Kind = PortErrorKind::None;
    std::string Device;   // the device path (or the COM label when nothing is mapped)
    std::string Message;  // a complete sentence for the operator, naming the device
};

const char* PortErrorKindName(PortErrorKind kind);

class SerialPort {
  public:
    using TimerHandle = int;
    static constexpr TimerHandle kNoTimer = -1;

    SerialPort() = default;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;
    virtual ~SerialPort();

    const PortSettings& Settings() const { return m_settings; }
    // Stores the settings; an open port takes them at once (the firmware update switches
    // an open port to the boot loader's 38400 8N1). Returns false when the device refuses.
    virtual bool Configure(const PortSettings& settings) {
        m_settings = settings;
        return true;
    }

    // Opens the device the settings name. On failure the port stays closed and `error`
    // (when given) says which device and why.
    virtual bool Open(PortError* error) = 0;
    // Closes the device; every timer is disarmed. Closing a closed port does nothing.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // The device path the port opens (or has open), for messages.
    virtual std::string DeviceName() const = 0;

    virtual void Write(std::span<const std::uint8_t> bytes) = 0;
    // Characters take their time on the wire, so nothing can answer a request before it has
    // left, and a reply complete sooner is dropped as stale: true for a real line. A line
    // without a wire (a pseudo-terminal, an in-process line) may hand replies over at once.
    virtual bool TakesWireTime() const { return true; }
    // The line's baud rate and character format are the far end's own (a raw device server
    // keeps those of its set-up): Configure stores other settings but the line stays as it is.
    virtual bool KeepsLineSettings() const { return false; }
    // Milliseconds every armed timer waits on top of its ticks (a device server's round trip).
    virtual int ReplyAllowanceMs() const { return 0; }
    // Drops bytes that arrived but were not yet handed out, so that a reply that came after
    // its time-out is never taken as the answer to the next request.
    virtual void DiscardInput() = 0;

    // Timers live as long as the port; closing disarms them.
    virtual TimerHandle AddTimer() = 0;
    // Arms (or re-arms, restarting the count) a one-shot timer of `ticks` ticks.
    virtual void ArmTimer(TimerHandle timer, int ticks) = 0;
    virtual void DisarmTimer(TimerHandle timer) = 0;
    virtual bool TimerArmed(TimerHandle timer) const = 0;

    // Events. OnError is raised once, after the port has closed itself.
    std::function<void(std::span<const std::uint8_t>)> OnCharactersWaiting;
    std::function<void(TimerHandle)> OnTimerFired;
    std::function<void(const PortError&)> OnError;

    // Discards stale input, then writes: the way every client sends a request. The traffic
    // log sees the request with what `note` says of it.
    void SendRequest(std::span<const std::uint8_t> bytes, const TrafficNote& note = {}) {
        m_earlyRun = m_earlyBytes > 0 ? m_earlyRun + 1 : 0;
        m_earlyBytes = 0;
        DiscardInput();
        if (m_tap && m_tap->Listening()) m_tap->Request(*this, bytes, note);
        Write(bytes);
    }

    // The client's verdict on the exchange its last SendRequest began, for the traffic log.
    void ReportTraffic(TrafficOutcome outcome, int ticks = 0, std::string_view detail = {}) {
        if (m_tap && m_tap->Listening()) m_tap->Outcome(*this, outcome, ticks, detail);
    }
    // The same for a client that takes any reply: the log checks the reply it saw against the
    // request (see TrafficTap::OutcomeChecked).
    void ReportTrafficChecked(bool rtu, int ticks) {
        if (m_tap && m_tap->Listening()) m_tap->OutcomeChecked(*this, rtu, ticks);
    }
    // A client dropped `bytes` of the exchange as come before the request could have left
    // the wire: a time-out after that is a reply dropped as early, not a silent station.
    void NoteEarlyReply(std::size_t bytes) { m_earlyBytes += bytes; }
    // Bytes dropped so in the exchange the last SendRequest began.
    std::size_t EarlyReplyBytes() const { return m_earlyBytes; }
    // Exchanges in a row, the current one included, that had bytes dropped so.
    int EarlyReplyRun() const { return m_earlyBytes > 0 ? m_earlyRun + 1 : 0; }
    // Whether the traffic log listens: a client builds a costly detail text only then.
    bool TrafficListening() const { return m_tap && m_tap->Listening(); }
    // The tap this port reports to (the program's one by default); null reports nowhere,
    // for a port that only carries another port's traffic.
    void AttachTraffic(TrafficTap* tap) { m_tap = tap; }

  protected:
    // Implementations tell the traffic log what they hand out: the received bytes before
    // OnCharactersWaiting, the loss before OnError, and a close.
    void TapReceived(std::span<const std::uint8_t> bytes) {
        if (m_tap && m_tap->Listening()) m_tap->Received(*this, bytes);
    }
    void TapLost(const PortError& error) {
        if (m_tap && m_tap->Listening()) m_tap->Lost(*this, error.Message);
    }
    void TapClosed() {
        if (m_tap && m_tap->Listening()) m_tap->Closed(*this);
    }
    void RaiseCharactersWaiting(std::span<const std::uint8_t> bytes) {
        TapReceived(bytes);
        if (OnCharactersWaiting) OnCharactersWaiting(bytes);
    }
    void RaiseError(const PortError& error) {
        TapLost(error);
        if (OnError) OnError(error);
    }

    PortSettings m_settings;

  private:
    TrafficTap* m_tap = &Traffic();
    std::size_t m_earlyBytes = 0;
    int m_earlyRun = 0;
};

}  // namespace korvex::link
