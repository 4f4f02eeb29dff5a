// A simulated line behind a raw serial device server: one program at a time connects over
// TCP and its bytes reach the line as they would through the server's serial port; a second
// connection while one is served is closed at once, as such servers do.
//
// A raw server keeps its own line settings and passes none of the program's: the line runs
// at the settings given here (the first controller's), so a controller set to another baud
// or format is not understood, as on a real line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "link/serial_port.h"
#include "sim/line.h"
#include "sim/realtime_loop.h"

namespace korvex::sim {

class TcpServer {
  public:
    // Serves `line` on `loop` at the line settings `serial`; SeesCharacterFormat is on.
    TcpServer(RealtimeLoop& loop, SimLine& line, const link::PortSettings& serial);
    ~TcpServer();
    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;

    // Listens on the loopback interface at `port` (0 takes a free one).
    bool Open(int port, std::string* error);
    // "tcp://127.0.0.1:PORT".
    std::string Address() const;
    int Port() const { return m_port; }

    // Set when listening failed; the loop stops.
    const std::string& Failure() const { return m_failure; }

  private:
    void OnListenEvents(short revents);
    void OnClientEvents(short revents);
    void DropClient();
    void Send(std::vector<std::uint8_t> bytes);
    void Flush();

    RealtimeLoop& m_loop;
    SimLine& m_line;
    link::PortSettings m_serial;
    int m_listen = -1;
    int m_client = -1;
    int m_port = 0;
    std::vector<std::uint8_t> m_out;
    std::string m_failure;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace korvex::sim
