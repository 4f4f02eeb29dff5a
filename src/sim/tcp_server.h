// A simulated line behind a raw serial device server: one program at a time connects over
// TCP and its bytes reach the line as they would through the server's serial port; a second
// connection while one is served is closed at once, as such servers do.
//
// A raw server keeps its own line settings and passes none of the program's: the line runs
// at the settings given here (the first controller's), so a controller set to another baud
// or format is not understood, as on a real line.
//
// With COM-port control (RFC 2217) the server speaks Telnet: it takes COM-PORT-OPTION,
// BINARY and SUPPRESS-GO-AHEAD, and the line runs at the settings the program sends (baud,
// data bits, parity, stop bits), each acknowledged with the value in force. The settings
// given here are the line's until a program sets its own; the line keeps the last ones set,
// as a serial port does, when the program goes.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "link/rfc2217.h"
#include "link/serial_port.h"
#include "sim/line.h"
#include "sim/realtime_loop.h"

namespace korvex::sim {

class TcpServer {
  public:
    enum class Protocol { Raw, ComPortControl };

    // Serves `line` on `loop` at the line settings `serial`; SeesCharacterFormat is on.
    TcpServer(RealtimeLoop& loop, SimLine& line, const link::PortSettings& serial,
              Protocol protocol = Protocol::Raw);
    ~TcpServer();
    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;

    // Listens on the loopback interface at `port` (0 takes a free one).
    bool Open(int port, std::string* error);
    // "tcp://127.0.0.1:PORT", or "rfc2217://127.0.0.1:PORT" with COM-port control.
    std::string Address() const;
    int Port() const { return m_port; }
    // The line settings the line runs at now.
    const link::PortSettings& Serial() const { return m_serial; }

    // Set when listening failed; the loop stops.
    const std::string& Failure() const { return m_failure; }

  private:
    void OnListenEvents(short revents);
    void OnClientEvents(short revents);
    void DropClient();
    void Receive(std::span<const std::uint8_t> bytes);
    void Send(std::vector<std::uint8_t> bytes);
    void SendRaw(const std::vector<std::uint8_t>& bytes);
    void Flush();

    RealtimeLoop& m_loop;
    SimLine& m_line;
    link::PortSettings m_serial;
    Protocol m_protocol;
    // The Telnet end of the connected program, with COM-port control.
    std::unique_ptr<link::ComPortServer> m_telnet;
    int m_listen = -1;
    int m_client = -1;
    int m_port = 0;
    std::vector<std::uint8_t> m_out;
    std::string m_failure;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace korvex::sim
