// The program's serial port on Linux: a QSerialPort for the line and Qt timers for the
// reply time-outs, all driven by the Qt event loop of the thread that created the port.
//
// The device is held exclusively: besides Qt's lock file (which names the device by path)
// the open descriptor carries an advisory flock, so a second opener gets "in use" even when
// it reaches the same device through another name (a /dev/serial/by-id link, a symlink to a
// pseudo-terminal) or runs as root, for whom the kernel's exclusive-tty mode is no barrier.
//
// A path "tcp://HOST:PORT" names a line behind a raw serial device server: Open connects to
// it, the bytes go over the connection, the server keeps its own line settings, and a
// connection that ends once it has carried line bytes is a device lost. One that ends before
// (a server that takes and drops every connection) leaves a port on which nobody answers: it
// is made again before a later request, one to thirty seconds apart. Whether a second
// program may connect is the server's to decide.
//
// A path "rfc2217://HOST:PORT" names a server with Telnet COM-port control: Open connects,
// waits for the server to take COM-PORT-OPTION and to acknowledge the line settings, and a
// Configure of the open port sends the new settings and waits for their acknowledgement
// again; a server that refuses the option, or does not answer, leaves the port closed. The
// line bytes travel as Telnet data; what else the server says never reaches the program.
#pragma once

#include <QDeadlineTimer>
#include <QSerialPort>
#include <QTcpSocket>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "link/com_port_table.h"
#include "link/rfc2217.h"
#include "link/serial_port.h"

namespace korvex::platform {

class TimerHost;

class QtSerialPort final : public link::SerialPort {
  public:
    // The table resolves Settings().ComNumber at each Open; it must outlive the port.
    explicit QtSerialPort(const link::ComPortTable& table);
    ~QtSerialPort() override;
    QtSerialPort(const QtSerialPort&) = delete;
    QtSerialPort& operator=(const QtSerialPort&) = delete;

    // Settings the line cannot take (data bits outside 5..8, stop bits other than 1 or 2, a
    // baud rate of 0 or less) are refused and nothing changes, but until settings are taken
    // again Open fails with the refusal (BadSettings, naming the COM number, the device and
    // the setting refused). An open port switches to the
    // new line settings at once; when the device refuses them it goes back to the old ones
    // and Configure returns false. A new COM number or path takes effect at the next Open.
    // A pseudo-terminal takes the baud rate and stop bits; its driver keeps 8 data bits
    // without parity whatever is asked, and that is accepted, since no wire carries them.
    bool Configure(const link::PortSettings& settings) override;
    // Opening an open port does nothing and succeeds.
    bool Open(link::PortError* error) override;
    // What the last Configure refused (Kind None when it took the settings).
    const link::PortError& Refusal() const { return m_refusal; }
    void Close() override;
    bool IsOpen() const override;
    std::string DeviceName() const override;

    void Write(std::span<const std::uint8_t> bytes) override;
    // The table's WireCheck; Auto: a serial device or a device server has a wire, a
    // pseudo-terminal (korvex-sim, a program's virtual line) has none.
    bool TakesWireTime() const override;
    // A raw tcp:// server keeps the line settings of its own set-up.
    bool KeepsLineSettings() const override;
    // NetworkReplyMs on a port behind a device server.
    int ReplyAllowanceMs() const override;
    void DiscardInput() override;

    TimerHandle AddTimer() override;
    // Arming a timer of a closed port does nothing: a closed port has no reply to wait for.
    void ArmTimer(TimerHandle timer, int ticks) override;
    void DisarmTimer(TimerHandle timer) override;
    bool TimerArmed(TimerHandle timer) const override;

  private:
    class OwnCall;
    bool OpenDevice(link::PortError& failure);
    bool OpenServer(const std::string& path, link::PortError& failure);
    // Connects the socket (and negotiates COM-port control on an rfc2217 path).
    bool ConnectServer(const std::string& path, link::PortError& failure);
    // The connection ended before it carried a line byte: the port stays open without it.
    void DropServerConnection();
    // A dropped connection is made again once its delay has passed; true when connected.
    bool Reconnect();
    bool NegotiateComPort(const std::string& path, link::PortError& failure);
    enum class ServerWait { Done, Lost, TimedOut, Flooded, Interrupted };
    // Sends line settings to an rfc2217 server and waits for its acknowledgement; true when
    // it took them all.
    bool SendServerSettings(const link::PortSettings& settings);
    // Reads the server until `done`, the negotiation time runs out, the server sends more than
    // a negotiation takes or Ctrl+C; line bytes are held (the newest kHeldLineBytes).
    ServerWait WaitForServer(const std::function<bool()>& done);
    // More waits to be sent to the server than a server that reads would let pile up.
    bool ServerBacklogged() const;
    void WriteServer(const std::vector<std::uint8_t>& bytes);
    // What the socket holds, as line bytes (held ones first); the server's Telnet is answered.
    QByteArray ServerLineBytes();
    void HandleSocketError();
    // After a wait that met a lost connection or left line bytes held: the event loop
    // reports them, outside the call that waited.
    void FollowUpWait();
    bool Networked() const { return m_serverOpen; }
    std::string ResolvePath(link::PortError& failure) const;
    std::string ResolveForMessage(const link::PortSettings& settings) const;
    bool ApplyLineSettings(const link::PortSettings& settings);
    void HandleReadyRead();
    void HandleError(QSerialPort::SerialPortError error);
    void HandleTimer(int timerId);
    void StopTimers();
    template <typename Handler, typename... Args>
    void Raise(const Handler& handler, Args&&... args);

    const link::ComPortTable& m_table;
    std::unique_ptr<TimerHost> m_host;  // parent of m_port
    QSerialPort* m_port = nullptr;
    QTcpSocket* m_socket = nullptr;  // child of m_host
    bool m_serverOpen = false;       // the port is open on m_socket
    // The server's connection carried line bytes since it was made.
    bool m_serverCarried = false;
    // The connection ended before it carried any: the port is open, the socket is not.
    bool m_serverDropped = false;
    // Between connections made again (doubled each time one ends silent or fails).
    int m_reconnectDelayMs = 0;
    QDeadlineTimer m_reconnectAt;
    // The Telnet COM-port control of an rfc2217 connection (none on a raw one).
    std::unique_ptr<link::ComPortClient> m_comPort;
    // Line bytes that came while Open or Configure waited for the server.
    std::vector<std::uint8_t> m_heldLine;
    bool m_awaitingServer = false;
    std::string m_openPath;
    // The last settings refused by Configure, reported by Open until others are taken.
    link::PortError m_refusal;
    bool m_pseudoTerminal = false;
    // The Qt timer id of each handle's current arming, 0 while disarmed.
    std::vector<int> m_timerIds;
    // Errors Qt reports from inside the port's own calls (open, configure, discard) are
    // answered by those calls; only errors that arrive from the event loop close the port.
    int m_ownCalls = 0;
    // A handler may destroy the port; these keep the Qt objects alive until it returns.
    int m_raising = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace korvex::platform
