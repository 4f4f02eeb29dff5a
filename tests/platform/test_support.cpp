/*
 * Lets one test thread play both the device and the program. The master side of the Pty is
 * non-blocking, so ReceiveAtPeer can poll it from a timer while the port under test handles its
 * own events in the same Qt event loop. For a second owner of a device, TryOpenInHelper and
 * DeviceHolder start this same executable with a mode argument; RunHelperMode is the child's side
 * and answers with one line on standard output. A holding child goes on until its standard input
 * closes, which is how Release ends it.
 */
#include "test_support.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "link/com_port_table.h"
#include "link/serial_port.h"
#include "platform/qt_serial_port.h"

namespace korvex::platform::support {

Pty::Pty() {
    int master = -1;
    int slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return;
    const char* name = ::ttyname(slave);
    if (!name) {
        ::close(master);
        ::close(slave);
        return;
    }
    m_slavePath = name;
    // Child processes of a test must not keep our side of the pair open.
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    // Stored last, so that Ok() is true only once the slave path and the descriptor flags are in
    // place.
    m_master = master;
    m_slave = slave;
}

Pty::~Pty() {
    CloseMaster();
    if (m_slave >= 0) ::close(m_slave);
}

void Pty::Send(std::string_view bytes) const {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // The non-blocking master may take only part of the bytes, so the loop goes on from what
        // was accepted.
        const ssize_t n = ::write(m_master, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else {
            // When nothing was accepted, waits up to a second for room. If none comes, the rest is
            // dropped without a report, and the test notices only by the missing bytes.
            pollfd p{m_master, POLLOUT, 0};
            if (::poll(&p, 1, 1000) <= 0) return;
        }
    }
}

std::string Pty::TakeReceived() const {
    std::string got;
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        // With nothing left to read, the non-blocking read returns -1 instead of waiting, which
        // ends the loop.
        if (n <= 0) break;
        got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
}

std::size_t Pty::WaitingForProgram() const {
    int count = 0;
    if (::ioctl(m_slave, TIOCINQ, &count) != 0) return 0;
    return static_cast<std::size_t>(count);
}

void Pty::CloseMaster() {
    if (m_master >= 0) ::close(m_master);
    // Makes a second call, such as the one from the destructor, do nothing; Ok() is false from
    // here on.
    m_master = -1;
}

bool RunEventsUntil(const std::function<bool()>& done, int timeoutMs) {
    // A condition that already holds returns at once, without handling any pending event.
    if (done()) return true;
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    poll.setInterval(2);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QTimer deadline;
    deadline.setTimerType(Qt::PreciseTimer);
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { loop.quit(); });
    poll.start();
    deadline.start(timeoutMs);
    loop.exec();
    // Asks once more, so a condition met just at the deadline still counts. `done` therefore runs
    // repeatedly and must bear that, as the collecting one in ReceiveAtPeer does.
    return done();
}

void RunEventsFor(int ms) {
    RunEventsUntil([] { return false; }, ms);
}

std::string ReceiveAtPeer(const Pty& pty, std::size_t count, int timeoutMs) {
    std::string got;
    RunEventsUntil(
        [&] {
            got += pty.TakeReceived();
            // May return more than `count` bytes, since what arrived together is taken together;
            // after a timeout it returns fewer.
            return got.size() >= count;
        },
        timeoutMs);
    return got;
}

bool WaitUntilWaiting(const Pty& pty, std::size_t count, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (pty.WaitingForProgram() < count) {
        if (clock.elapsed() > timeoutMs) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // More bytes than expected are a failure too: waiting for 10 when 12 are there ends the loop
    // but returns false.
    return pty.WaitingForProgram() == count;
}

std::string AllByteValues() {
    std::string s;
    for (int v = 0; v < 256; ++v) s.push_back(static_cast<char>(v));
    return s;
}

TempFolder::TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "korvex-platform-XXXXXX").string();
    // mkdtemp writes the folder's real name over the X's in `pattern`. If it fails, m_path stays
    // empty and the destructor removes nothing.
    if (::mkdtemp(pattern.data())) m_path = pattern;
}

TempFolder::~TempFolder() {
    // With an error_code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
}

namespace {

void PrintResult(bool opened, const link::PortError& error) {
    // endl flushes the line into the pipe at once, because DeviceHolder waits for it while this
    // process keeps running.
    if (opened)
        std::cout << "open" << std::endl;
    else
        std::cout << link::PortErrorKindName(error.Kind) << '\t' << error.Message << std::endl;
}

}  // namespace

int RunHelperMode(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string mode = argv[1];
    link::ComPortTable table;
    QtSerialPort port(table);
    link::PortSettings settings;
    settings.DevicePath = argv[2];
    port.Configure(settings);
    link::PortError error;
    const bool opened = port.Open(&error);
    PrintResult(opened, error);
    if (mode == kHoldOpenArg) {
        // Holds the device until the test closes our standard input.
        std::string line;
        // What is typed or sent is ignored; only the end of input matters.
        while (std::getline(std::cin, line)) {
        }
    }
    port.Close();
    // A refused open also exits with 0; the caller learns of it from the printed line, not from
    // the exit status.
    return 0;
}

namespace {

std::string FirstLine(QProcess& process) {
    const QByteArray out = process.readAllStandardOutput();
    const qsizetype end = out.indexOf('\n');
    return (end < 0 ? out : out.left(end)).toStdString();
}

}  // namespace

HelperReport TryOpenInHelper(const std::string& device, int uid) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (uid >= 0) {
        const auto id = static_cast<uid_t>(uid);
        process.setChildProcessModifier([id] {
            // Runs in the child before the program starts. The order matters: once setuid has
            // given up root, the groups could no longer be changed. _exit skips the exit handlers
            // and buffers copied from the parent.
            if (::setgroups(0, nullptr) != 0 || ::setgid(id) != 0 || ::setuid(id) != 0)
                ::_exit(kCannotChangeUser);
        });
    }
    process.start(QCoreApplication::applicationFilePath(),
                  {QString::fromLatin1(kTryOpenArg), QString::fromStdString(device)});
    HelperReport report;
    // Also false when the process could not start; the report then keeps Ran false and ExitCode
    // -1.
    if (!process.waitForFinished(60000)) return report;
    report.Ran = process.exitStatus() == QProcess::NormalExit;
    report.ExitCode = process.exitCode();
    report.Line = FirstLine(process);
    return report;
}

DeviceHolder::DeviceHolder(const std::string& device) : m_process(std::make_unique<QProcess>()) {
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(QCoreApplication::applicationFilePath(),
                     {QString::fromLatin1(kHoldOpenArg), QString::fromStdString(device)});
    if (!m_process->waitForStarted(60000)) return;
    QByteArray out;
    // Output may arrive in pieces, so it is gathered until a whole line is there. The constructor
    // thus returns after the child has tried to open the device, and a test can rely on the
    // outcome in Line().
    while (!out.contains('\n') && m_process->waitForReadyRead(60000))
        out += m_process->readAllStandardOutput();
    m_line = out.left(out.indexOf('\n')).toStdString();
}

DeviceHolder::~DeviceHolder() { Release(); }

bool DeviceHolder::Release() {
    // Covers a child that has already ended, as when the destructor follows an explicit Release.
    if (m_process->state() == QProcess::NotRunning)
        return m_process->exitStatus() == QProcess::NormalExit && m_process->exitCode() == 0;
    // Ends the child's getline loop, after which it closes the port and exits by itself. Killing
    // it is the last resort and counts as failure.
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(60000)) {
        m_process->kill();
        m_process->waitForFinished(5000);
        return false;
    }
    return m_process->exitStatus() == QProcess::NormalExit && m_process->exitCode() == 0;
}

}  // namespace korvex::platform::support
