/*
 * Joins a simulated line to the master side of a pseudo-terminal. Bytes that arrive on the master
 * go to the line's Receive with the settings read at that moment; replies come back through
 * TransmitAt, wait in the loop until they are due, and pass through Send into m_out, which Flush
 * writes as far as the terminal takes them. PublishLink needs the slave path, so Open has to
 * succeed first. The destructor still uses the loop and the line, so both must outlive the server.
 */
#include "sim/pty_server.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace korvex::sim {

namespace {

// Replies nobody reads (no program has the slave open) pile up no further than this.
constexpr std::size_t kMaxPending = 64 * 1024;

// Turns a termios speed code into bits per second; 0 stands for a speed not in the table, B0
// included.
int BaudOf(speed_t speed) {
    switch (speed) {
        case B300:
            return 300;
        case B600:
            return 600;
        case B1200:
            return 1200;
        case B2400:
            return 2400;
        case B4800:
            return 4800;
        case B9600:
            return 9600;
        case B19200:
            return 19200;
        case B38400:
            return 38400;
        case B57600:
            return 57600;
        case B115200:
            return 115200;
        default:
            return 0;
    }
}

// Reads errno, so it has to be called before anything else that could change it.
std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

// Gives nullopt when the path is missing, is not a link or cannot be read.
std::optional<std::string> ReadLink(const std::string& path) {
    std::error_code ec;
    const auto target = std::filesystem::read_symlink(path, ec);
    if (ec) return std::nullopt;
    return target.string();
}

}  // namespace

PtyServer::PtyServer(RealtimeLoop& loop, SimLine& line) : m_loop(loop), m_line(line) {
    m_line.SeesCharacterFormat = false;
    // A task already in the loop is not cancelled when the server goes, so it holds this weak
    // pointer and checks it before it touches `this`.
    std::weak_ptr<bool> alive = m_alive;
    m_line.TransmitAt = [this, alive](std::vector<std::uint8_t> bytes, std::int64_t atUs) {
        m_loop.ScheduleAtUs(atUs, [this, alive, bytes = std::move(bytes)]() mutable {
            if (alive.expired() || !*alive.lock()) return;
            Send(std::move(bytes));
        });
    };
}

PtyServer::~PtyServer() {
    *m_alive = false;
    m_line.TransmitAt = nullptr;
    RemoveLink();
    if (m_master >= 0) {
        m_loop.Unwatch(m_master);
        ::close(m_master);
    }
    if (m_slave >= 0) ::close(m_slave);
}

bool PtyServer::Open(std::string* error) {
    // Raw mode passes bytes through unchanged: no echo, no newline translation, no control
    // characters that raise signals. Binary frames need that.
    struct termios raw {};
    cfmakeraw(&raw);
    cfsetispeed(&raw, B9600);
    cfsetospeed(&raw, B9600);
    raw.c_cflag |= CLOCAL | CREAD;
    char name[256] = {};
    if (::openpty(&m_master, &m_slave, name, &raw, nullptr) != 0) {
        if (error) *error = Errno("cannot open a pseudo-terminal");
        return false;
    }
    m_slavePath = name;
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // Reading until EAGAIN in the handler relies on the O_NONBLOCK set just above; a blocking
    // master would hold up the whole loop.
    m_loop.Watch(m_master, POLLIN, [this](short revents) { OnMasterEvents(revents); });
    return true;
}

link::PortSettings PtyServer::ReadSettings(int fd) {
    link::PortSettings s;
    struct termios t {};
    // On failure the caller gets PortSettings as it is default-constructed.
    if (::tcgetattr(fd, &t) != 0) return s;
    const int in = BaudOf(cfgetispeed(&t));
    const int out = BaudOf(cfgetospeed(&t));
    // The output speed counts; the input speed is used only when the output speed is unknown or
    // B0.
    s.Baud = out ? out : in;
    switch (t.c_cflag & CSIZE) {
        case CS5:
            s.DataBits = 5;
            break;
        case CS6:
            s.DataBits = 6;
            break;
        case CS7:
            s.DataBits = 7;
            break;
        default:
            s.DataBits = 8;
            break;
    }
    s.StopBits = (t.c_cflag & CSTOPB) ? 2 : 1;
    if (!(t.c_cflag & PARENB))
        s.Parity = link::Parity::None;
    else
        s.Parity = (t.c_cflag & PARODD) ? link::Parity::Odd : link::Parity::Even;
    return s;
}

void PtyServer::OnMasterEvents(short revents) {
    if (revents & POLLIN) {
        std::uint8_t buf[4096];
        // Drains the master in pieces of up to 4096 bytes, so one request may reach the line in
        // several Receive calls.
        for (;;) {
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n > 0) {
                m_line.Receive({buf, static_cast<std::size_t>(n)}, ReadSettings(m_master));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            // EIO with no slave open cannot happen while we hold ours: something is wrong.
            return Fail(n == 0 ? std::string("the pseudo-terminal closed")
                               : Errno("reading the pseudo-terminal failed"));
        }
    }
    if (revents & POLLOUT) Flush();
    // With POLLIN set as well, the read above has already met the error and reported it with its
    // errno.
    if ((revents & (POLLERR | POLLNVAL)) && !(revents & POLLIN))
        Fail("the pseudo-terminal reports an error");
}

void PtyServer::Send(std::vector<std::uint8_t> bytes) {
    if (m_master < 0) return;
    // On overflow the whole backlog goes and the new reply stays: 65,000 bytes waiting plus 1,000
    // new exceed 65,536, so only the 1,000 are kept.
    if (m_out.size() + bytes.size() > kMaxPending) m_out.clear();
    m_out.insert(m_out.end(), bytes.begin(), bytes.end());
    Flush();
}

void PtyServer::Flush() {
    while (!m_out.empty()) {
        const ssize_t n = ::write(m_master, m_out.data(), m_out.size());
        if (n > 0) {
            m_out.erase(m_out.begin(), m_out.begin() + n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        return Fail(Errno("writing the pseudo-terminal failed"));
    }
    // POLLOUT is asked for only while bytes are left over. An idle master is nearly always
    // writable, so asking for it all the time would make ppoll return at once and the loop spin.
    m_loop.SetEvents(m_master, m_out.empty() ? POLLIN : POLLIN | POLLOUT);
}

// Keeps the first message, as later ones are often its consequences. Run still returns true after
// this stop, so the caller has to look at Failure().
void PtyServer::Fail(const std::string& what) {
    if (m_failure.empty()) m_failure = what;
    m_loop.Stop();
}

bool PtyServer::PublishLink(const std::string& path, std::string* error) {
    if (m_slavePath.empty()) {
        if (error) *error = "the pseudo-terminal is not open";
        return false;
    }
    struct stat st {};
    // lstat looks at the link itself; stat would follow it and miss a link whose terminal is gone.
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            if (error) *error = path + " exists and is not a symbolic link; it is left alone";
            return false;
        }
        const auto target = ReadLink(path);
        // rfind from position 0 is a prefix test: "/dev/pts/3" passes, "/tmp/dev/pts/3" does not.
        if (!target || target->rfind("/dev/pts/", 0) != 0) {
            if (error)
                *error = path + " is a symbolic link to " + target.value_or("?") +
                         ", not to a pseudo-terminal; it is left alone";
            return false;
        }
    } else if (errno != ENOENT) {
        if (error) *error = Errno("cannot look at " + path);
        return false;
    }
    // Made beside it and renamed over it, so that the link never points nowhere.
    const std::string temporary = path + ".korvex-sim-" + std::to_string(::getpid());
    ::unlink(temporary.c_str());
    if (::symlink(m_slavePath.c_str(), temporary.c_str()) != 0) {
        if (error) *error = Errno("cannot make the link " + path);
        return false;
    }
    // rename replaces an old link in one step, and needs both names on the same file system, hence
    // the temporary name in the same folder.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        if (error) *error = Errno("cannot make the link " + path);
        ::unlink(temporary.c_str());
        return false;
    }
    m_linkPath = path;
    return true;
}

void PtyServer::RemoveLink() {
    if (m_linkPath.empty()) return;
    // Only while it is still ours: a later run may have taken the name over.
    if (ReadLink(m_linkPath) == m_slavePath) ::unlink(m_linkPath.c_str());
    m_linkPath.clear();
}

}  // namespace korvex::sim
