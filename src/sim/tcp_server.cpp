/*
 * Serves the simulated line to one TCP client at a time, as raw bytes or with Telnet COM-port
 * control. Client bytes go through Receive to the line, and the line's replies come back through
 * its TransmitAt hook, are scheduled on the loop and end in Send. Output passes through one
 * pending buffer that Flush empties as the socket allows. Sockets are non-blocking and driven by
 * the loop's poll events, so handlers work until the system has no more for them. Losing a client
 * leaves the server listening; an error on the listening socket stops the loop.
 */
#include "sim/tcp_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korvex::sim {

namespace {

// Replies nobody reads pile up no further than this.
constexpr std::size_t kMaxPending = 64 * 1024;

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

// Compares only the four values that shape characters on the line, so a difference in other
// settings does not count as a change.
bool SameLine(const link::PortSettings& a, const link::PortSettings& b) {
    return a.Baud == b.Baud && a.DataBits == b.DataBits && a.Parity == b.Parity &&
           a.StopBits == b.StopBits;
}

// "19200 8N1".
std::string Describe(const link::PortSettings& s) {
    const char parity = s.Parity == link::Parity::Even  ? 'E'
                        : s.Parity == link::Parity::Odd ? 'O'
                                                        : 'N';
    return std::to_string(s.Baud) + " " + std::to_string(s.DataBits) + parity +
           std::to_string(s.StopBits);
}

void MakeNonBlocking(int fd) {
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

}  // namespace

// Takes over the line's output for as long as the server lives. Replies wait in the loop until
// their time, and the shared flag keeps one that falls due after the server is gone from using it.
TcpServer::TcpServer(RealtimeLoop& loop, SimLine& line, const link::PortSettings& serial,
                     Protocol protocol)
    : m_loop(loop), m_line(line), m_serial(serial), m_protocol(protocol) {
    m_line.SeesCharacterFormat = true;
    std::weak_ptr<bool> alive = m_alive;
    m_line.TransmitAt = [this, alive](std::vector<std::uint8_t> bytes, std::int64_t atUs) {
        m_loop.ScheduleAtUs(atUs, [this, alive, bytes = std::move(bytes)]() mutable {
            if (alive.expired() || !*alive.lock()) return;
            Send(std::move(bytes));
        });
    };
}

TcpServer::~TcpServer() {
    *m_alive = false;
    // Unhooked so that the line can't call into a destroyed server.
    m_line.TransmitAt = nullptr;
    DropClient();
    if (m_listen >= 0) {
        m_loop.Unwatch(m_listen);
        ::close(m_listen);
    }
}

// After a failed bind or listen the socket stays in m_listen, and the destructor closes it.
bool TcpServer::Open(int port, std::string* error) {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listen < 0) {
        if (error) *error = Errno("cannot make a socket");
        return false;
    }
    // Lets a restarted simulator bind the same port while old connections are still in TIME_WAIT.
    const int on = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listen, 4) != 0) {
        if (error) *error = Errno("cannot listen on TCP port " + std::to_string(port));
        return false;
    }
    // With port 0 the system has chosen by now, so the real number is read back for Address().
    socklen_t length = sizeof address;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    // The accept loop ends only when accept() fails, so on a blocking socket it would hang the
    // whole loop once the queue is empty.
    MakeNonBlocking(m_listen);
    m_loop.Watch(m_listen, POLLIN, [this](short revents) { OnListenEvents(revents); });
    return true;
}

std::string TcpServer::Address() const {
    return (m_protocol == Protocol::ComPortControl ? "rfc2217://127.0.0.1:" : "tcp://127.0.0.1:") +
           std::to_string(m_port);
}

void TcpServer::OnListenEvents(short revents) {
    if (revents & (POLLERR | POLLNVAL)) {
        if (m_failure.empty()) m_failure = "the listening socket reports an error";
        m_loop.Stop();
        return;
    }
    for (;;) {
        const int fd = ::accept(m_listen, nullptr, nullptr);
        if (fd < 0) return;
        if (m_client >= 0) {
            // The line is taken: the newcomer is refused, the program being served keeps it.
            ::close(fd);
            continue;
        }
        MakeNonBlocking(fd);
        // Turns off Nagle's algorithm, which could hold back small replies and spoil their timing.
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        m_client = fd;
        m_out.clear();
        m_loop.Watch(m_client, POLLIN, [this](short events) { OnClientEvents(events); });
        if (m_protocol == Protocol::ComPortControl) {
            m_telnet = std::make_unique<link::ComPortServer>(m_serial);
            // These bytes are Telnet negotiation, not line data, so they skip the escaping in
            // Send.
            SendRaw(m_telnet->Start());
        }
    }
}

void TcpServer::OnClientEvents(short revents) {
    if (revents & POLLIN) {
        std::uint8_t buf[4096];
        for (;;) {
            const ssize_t n = ::read(m_client, buf, sizeof buf);
            if (n > 0) {
                Receive({buf, static_cast<std::size_t>(n)});
                // Answering may have hit a broken connection and dropped the client, and then
                // there is no descriptor left to read.
                if (m_client < 0) return;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            // The program closed its end (or the connection broke): the line waits for the next.
            return DropClient();
        }
    }
    if (revents & POLLOUT) Flush();
    // With POLLIN set as well, the read loop above has already met the end or the error, after
    // taking the last bytes.
    if (m_client >= 0 && (revents & (POLLERR | POLLHUP | POLLNVAL)) && !(revents & POLLIN))
        DropClient();
}

// Does nothing without a client, so the various error paths may all call it. m_serial is kept: the
// next COM-port client starts with the settings the last one left.
void TcpServer::DropClient() {
    if (m_client < 0) return;
    m_loop.Unwatch(m_client);
    ::close(m_client);
    m_client = -1;
    m_out.clear();
    m_telnet.reset();
}

// Without Telnet the bytes go straight to the line at fixed settings. With it, they arrive in
// runs, each with the settings in force for it, so a baud change in the middle of a chunk affects
// only the bytes after it.
void TcpServer::Receive(std::span<const std::uint8_t> bytes) {
    if (!m_telnet) return m_line.Receive(bytes, m_serial);
    const auto take = [this](const link::PortSettings& settings) {
        if (SameLine(settings, m_serial)) return;
        m_serial = settings;
        if (m_line.Trace) m_line.Trace("line settings from the program: " + Describe(m_serial));
    };
    std::vector<std::uint8_t> reply;
    m_telnet->Receive(
        bytes,
        [&](std::span<const std::uint8_t> run, const link::PortSettings& settings) {
            take(settings);
            m_line.Receive(run, m_serial);
        },
        reply);
    // Settings that came last, with no line bytes after them.
    take(m_telnet->Line());
    SendRaw(reply);
}

void TcpServer::Send(std::vector<std::uint8_t> bytes) {
    // In Telnet the byte 255 starts a command, so line bytes must be escaped before they join the
    // stream.
    if (m_telnet) bytes = link::EscapeLineBytes(bytes);
    SendRaw(bytes);
}

void TcpServer::SendRaw(const std::vector<std::uint8_t>& bytes) {
    // A reply with no program connected goes nowhere, like one on a line nobody listens to.
    if (m_client < 0 || bytes.empty()) return;
    // The old backlog goes, not the new reply: with 65000 bytes pending, a reply of 600 would pass
    // 65536, so the 65000 are dropped and the 600 kept.
    if (m_out.size() + bytes.size() > kMaxPending) m_out.clear();
    m_out.insert(m_out.end(), bytes.begin(), bytes.end());
    Flush();
}

void TcpServer::Flush() {
    while (!m_out.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; the default
        // SIGPIPE would end the process.
        const ssize_t n = ::send(m_client, m_out.data(), m_out.size(), MSG_NOSIGNAL);
        if (n > 0) {
            m_out.erase(m_out.begin(), m_out.begin() + n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        return DropClient();
    }
    // POLLOUT is watched only while bytes wait. An idle socket is nearly always writable, so the
    // loop would otherwise wake without pause.
    m_loop.SetEvents(m_client, m_out.empty() ? POLLIN : POLLIN | POLLOUT);
}

}  // namespace korvex::sim
