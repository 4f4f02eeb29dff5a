// A simulated line on a pseudo-terminal: any serial program (korvex, korvex-cli, a Modbus
// tool) opens the slave side as if it were a COM port, and the line answers on the master.
//
// What Linux shows the master of the slave's settings: the termios of the pair is the slave's,
// so tcgetattr on the master reads what the program set: the baud rate (cfgetispeed,
// cfgetospeed) and CSTOPB. The pty driver forces CS8 and clears PARENB whatever the program
// asked for, so data bits and parity cannot be seen; the line then matches the baud rate and
// stop bits only (SimLine::SeesCharacterFormat false). The settings are read at every read, so
// a program may change them between requests (the firmware update's switch to 38400 8N1).
//
// The server keeps a slave descriptor open itself: without it the master sees a hang-up
// (POLLHUP, EIO) each time the program closes the port, and the device could vanish between
// two runs of the program.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "link/serial_port.h"
#include "sim/line.h"
#include "sim/realtime_loop.h"

namespace korvex::sim {

class PtyServer {
  public:
    // Serves `line` on `loop`; the line's TransmitAt goes to the master (to the microsecond of
    // the loop's clock) and SeesCharacterFormat is switched off.
    PtyServer(RealtimeLoop& loop, SimLine& line);
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // Opens the pseudo-terminal pair (raw, 9600 8N1 until the program sets its own).
    bool Open(std::string* error);
    // "/dev/pts/N".
    const std::string& SlavePath() const { return m_slavePath; }
    int MasterFd() const { return m_master; }

    // Publishes the slave path as a symbolic link at `path`. A symbolic link into /dev/pts
    // (left by an earlier run) is replaced; a regular file, a folder or a link to anything
    // else is refused. The link is removed again by RemoveLink and by the destructor.
    bool PublishLink(const std::string& path, std::string* error);
    void RemoveLink();

    // The settings a program gave the slave side, as far as the master can see them.
    static link::PortSettings ReadSettings(int fd);

    // Set when the master failed (read or write error other than "try again"); the loop stops.
    const std::string& Failure() const { return m_failure; }

  private:
    void OnMasterEvents(short revents);
    void Send(std::vector<std::uint8_t> bytes);
    void Flush();
    void Fail(const std::string& what);

    RealtimeLoop& m_loop;
    SimLine& m_line;
    int m_master = -1;
    int m_slave = -1;
    std::string m_slavePath;
    std::string m_linkPath;
    std::vector<std::uint8_t> m_out;
    std::string m_failure;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace korvex::sim
