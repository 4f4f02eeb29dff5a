// A device server on 127.0.0.1 whose behaviour a test scripts: each connection is handed to
// the test's function on the server's own thread, one connection after another, and closed
// when that function returns. For servers no real one should be but some are: one that drops
// every connection, one that floods the program.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace korvex::testing {

class LoopbackPeer {
  public:
    // `serve` gets the connection and a flag that is set when the server is being destroyed.
    using Serve = std::function<void(int fd, const std::atomic<bool>& stopping)>;

    explicit LoopbackPeer(Serve serve) : m_serve(std::move(serve)) {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_listen, 4) != 0)
            return;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Run(); });
    }
    ~LoopbackPeer() {
        m_stopping = true;
        if (m_thread.joinable()) m_thread.join();
        ::close(m_listen);
    }
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    int Port() const { return m_port; }
    std::string Address(const std::string& scheme) const {
        return scheme + "://127.0.0.1:" + std::to_string(m_port);
    }
    int Connections() const { return m_connections; }

    // Sends `pattern` again and again until the program closes the connection or the server
    // stops; it reads nothing.
    static void Flood(int fd, const std::atomic<bool>& stopping,
                      const std::vector<std::uint8_t>& pattern) {
        std::vector<std::uint8_t> block;
        while (block.size() < 16 * 1024) block.insert(block.end(), pattern.begin(), pattern.end());
        while (!stopping) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            if (p.revents & (POLLERR | POLLHUP)) return;
            if (::send(fd, block.data(), block.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 &&
                errno != EAGAIN)
                return;
        }
    }

  private:
    void Run() {
        while (!m_stopping) {
            pollfd p{m_listen, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            ++m_connections;
            m_serve(fd, m_stopping);
            ::close(fd);
        }
    }

    Serve m_serve;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_connections{0};
    std::thread m_thread;
};

}  // namespace korvex::testing
