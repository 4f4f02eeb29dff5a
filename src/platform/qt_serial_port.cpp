#include "platform/qt_serial_port.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "link/system_error_text.h"
#include "platform/interrupt_flag.h"
#include "platform/port_messages.h"
#include "platform/serial_lock.h"
#include "platform/tcp_line.h"
#include "platform/timer_host.h"

namespace korvex::platform {

namespace {

bool ValidLineSettings(const link::PortSettings& s) {
    const bool parityKnown = s.Parity == link::Parity::None || s.Parity == link::Parity::Even ||
                             s.Parity == link::Parity::Odd;
    return s.Baud > 0 && s.DataBits >= 5 && s.DataBits <= 8 &&
           (s.StopBits == 1 || s.StopBits == 2) && parityKnown;
}

bool SameLine(const link::PortSettings& a, const link::PortSettings& b) {
    return a.Baud == b.Baud && a.DataBits == b.DataBits && a.StopBits == b.StopBits &&
           a.Parity == b.Parity;
}

bool IsPseudoTerminal(int fd, const std::string& path) {
    // The slaves of /dev/ptmx live under /dev/pts and have majors 136 to 143 (a symlink of
    // another name may reach one).
    if (path.rfind("/dev/pts/", 0) == 0) return true;
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && ::major(st.st_rdev) >= 136 &&
           ::major(st.st_rdev) <= 143;
}

// The COM number that stands for the device in messages: none when the settings name a
// device path of their own.
int LabelCom(const link::PortSettings& s) { return s.DevicePath.empty() ? s.ComNumber : 0; }

// Qt's texts for a port or socket error are the C library's, in English: the operator is told
// the reason from the program's own table instead. `systemError` is errno as the failing call
// left it (0 when unknown).
std::string SerialErrorText(QSerialPort::SerialPortError error, int systemError) {
    if (systemError != 0) return link::SystemErrorText(systemError);
    switch (error) {
        case QSerialPort::DeviceNotFoundError:
            return link::SystemErrorText(ENOENT);
        case QSerialPort::PermissionError:
            return link::SystemErrorText(EACCES);
        case QSerialPort::OpenError:
            return link::SystemErrorText(EBUSY);
        case QSerialPort::UnsupportedOperationError:
            return link::SystemErrorText(EINVAL);
        case QSerialPort::TimeoutError:
            return link::SystemErrorText(ETIMEDOUT);
        default:
            return link::SystemErrorText(EIO);
    }
}

std::string SocketErrorText(QAbstractSocket::SocketError error) {
    switch (error) {
        case QAbstractSocket::ConnectionRefusedError:
            return link::SystemErrorText(ECONNREFUSED);
        case QAbstractSocket::RemoteHostClosedError:
            return link::SystemErrorText(ECONNRESET);
        case QAbstractSocket::HostNotFoundError:
            return text::Tr(kHostNotFound);
        case QAbstractSocket::SocketAccessError:
            return link::SystemErrorText(EACCES);
        case QAbstractSocket::SocketResourceError:
            return link::SystemErrorText(EMFILE);
        case QAbstractSocket::SocketTimeoutError:
            return link::SystemErrorText(ETIMEDOUT);
        case QAbstractSocket::NetworkError:
            return link::SystemErrorText(ENETUNREACH);
        case QAbstractSocket::AddressInUseError:
        case QAbstractSocket::SocketAddressNotAvailableError:
            return link::SystemErrorText(EADDRNOTAVAIL);
        default:
            return link::SystemErrorText(EIO);
    }
}

// Why QSerialPort::open failed, in the operator's terms. Qt reports a device that another
// program holds (its lock file, or the kernel's exclusive mode) as a permission error too,
// so the device's own access bits decide between "in use" and "not allowed".
link::PortError OpenFailure(const QSerialPort& port, int com, const std::string& path,
                            int systemError) {
    switch (port.error()) {
        case QSerialPort::DeviceNotFoundError:
            return NoSuchDevice(com, path);
        case QSerialPort::PermissionError:
            if (::access(path.c_str(), R_OK | W_OK) == 0) return InUse(com, path);
            if (errno == ENOENT) return NoSuchDevice(com, path);
            return NoPermission(com, path);
        default:
            return NotASerialPort(com, path, SerialErrorText(port.error(), systemError));
    }
}

// The server of an rfc2217 port does not take COM-port control: it cannot be given the line
// settings, and a raw server is named with tcp://.
link::PortError ComPortRefused(int com, const std::string& path, const NetworkAddress& server) {
    const std::string where = server.Host + ":" + std::to_string(server.Port);
    return {link::PortErrorKind::Other, path,
            text::TrArg(KX_TR("%1 的串口服务器 %2 拒绝 RFC 2217 串口控制 (COM-PORT-OPTION), "
                              "无法设定通讯参数; 不接受参数的原始串口服务器请用 tcp://%2"),
                        {PortLabel(com, path), where})};
}

}  // namespace

// Marks the span of one of the port's own calls into QSerialPort.
class QtSerialPort::OwnCall {
  public:
    explicit OwnCall(QtSerialPort& port) : m_port(port) { ++m_port.m_ownCalls; }
    ~OwnCall() { --m_port.m_ownCalls; }
    OwnCall(const OwnCall&) = delete;
    OwnCall& operator=(const OwnCall&) = delete;

  private:
    QtSerialPort& m_port;
};

template <typename Handler, typename... Args>
void QtSerialPort::Raise(const Handler& handler, Args&&... args) {
    if (!handler) return;
    // A copy, because the handler may replace itself or destroy the port.
    const Handler call = handler;
    const std::shared_ptr<bool> alive = m_alive;
    ++m_raising;
    call(std::forward<Args>(args)...);
    if (*alive) --m_raising;
}

QtSerialPort::QtSerialPort(const link::ComPortTable& table)
    : m_table(table),
      m_host(std::make_unique<TimerHost>([this](int timerId) { HandleTimer(timerId); })),
      m_port(new QSerialPort(m_host.get())),
      m_socket(new QTcpSocket(m_host.get())) {
    // Whatever a server sends, the program holds no more of it than the line can use.
    m_socket->setReadBufferSize(kServerReadBufferBytes);
    QObject::connect(m_socket, &QTcpSocket::readyRead, m_host.get(), [this] { HandleReadyRead(); });
    QObject::connect(m_socket, &QTcpSocket::errorOccurred, m_host.get(),
                     [this](QAbstractSocket::SocketError) { HandleSocketError(); });
    QObject::connect(m_socket, &QTcpSocket::disconnected, m_host.get(),
                     [this] { HandleSocketError(); });
    QObject::connect(m_port, &QSerialPort::readyRead, m_host.get(), [this] { HandleReadyRead(); });
    QObject::connect(m_port, &QSerialPort::errorOccurred, m_host.get(),
                     [this](QSerialPort::SerialPortError error) { HandleError(error); });
}

QtSerialPort::~QtSerialPort() {
    *m_alive = false;
    StopTimers();
    QObject::disconnect(m_port, nullptr, m_host.get(), nullptr);
    QObject::disconnect(m_socket, nullptr, m_host.get(), nullptr);
    if (m_port->isOpen()) m_port->close();
    m_socket->abort();
    // Destroyed from inside one of its own events: Qt is still in the middle of handing that
    // event out, so its objects go once control is back in the event loop.
    if (m_raising > 0) m_host.release()->deleteLater();
}

bool QtSerialPort::Configure(const link::PortSettings& settings) {
    if (!ValidLineSettings(settings) ||
        (IsOpen() && !SameLine(settings, m_settings) && !ApplyLineSettings(settings))) {
        if (IsOpen()) ApplyLineSettings(m_settings);
        // Until settings are taken again, opening says what was refused: the operator must
        // not be told of another port, or of none, when the settings were the fault.
        m_refusal = SettingsRefused(LabelCom(settings), ResolveForMessage(settings), settings);
        return false;
    }
    m_refusal = {};
    m_settings = settings;
    return true;
}

std::string QtSerialPort::ResolveForMessage(const link::PortSettings& settings) const {
    if (!settings.DevicePath.empty()) return settings.DevicePath;
    return m_table.DevicePath(settings.ComNumber);
}

bool QtSerialPort::Open(link::PortError* error) {
    if (IsOpen()) return true;
    link::PortError failure = m_refusal;
    if (failure.Kind == link::PortErrorKind::None && OpenDevice(failure)) return true;
    if (error) *error = std::move(failure);
    return false;
}

bool QtSerialPort::OpenDevice(link::PortError& failure) {
    const std::string path = ResolvePath(failure);
    if (path.empty()) return false;
    if (IsNetworkPath(path)) return OpenServer(path, failure);

    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        failure = NoSuchDevice(LabelCom(m_settings), path);
        return false;
    }

    OwnCall call(*this);
    RemoveAbandonedSerialLocks(path);
    m_port->setPortName(QString::fromStdString(path));
    errno = 0;
    if (!m_port->open(QIODevice::ReadWrite)) {
        failure = OpenFailure(*m_port, LabelCom(m_settings), path, errno);
        return false;
    }
    m_pseudoTerminal = IsPseudoTerminal(static_cast<int>(m_port->handle()), path);
    // A lock on the open device itself, whatever name reached it; a device that knows no
    // locks is used with Qt's lock file alone.
    if (::flock(static_cast<int>(m_port->handle()), LOCK_EX | LOCK_NB) != 0 &&
        errno == EWOULDBLOCK) {
        m_port->close();
        failure = InUse(LabelCom(m_settings), path);
        return false;
    }
    if (!ApplyLineSettings(m_settings)) {
        m_port->close();
        failure = SettingsRefused(LabelCom(m_settings), path, m_settings);
        return false;
    }
    m_openPath = path;
    return true;
}

bool QtSerialPort::OpenServer(const std::string& path, link::PortError& failure) {
    if (!ConnectServer(path, failure)) return false;
    m_pseudoTerminal = false;
    m_serverOpen = true;
    m_openPath = path;
    m_serverDropped = false;
    m_reconnectDelayMs = 0;
    return true;
}

bool QtSerialPort::ConnectServer(const std::string& path, link::PortError& failure) {
    const auto address = ParseNetworkPath(path);
    if (!address) {
        failure =
            ServerUnreachable(LabelCom(m_settings), path,
                              text::Tr(KX_TR("地址应为 tcp://主机:端口 或 rfc2217://主机:端口")));
        return false;
    }
    OwnCall call(*this);
    m_socket->connectToHost(QString::fromStdString(address->Host),
                            static_cast<quint16>(address->Port));
    if (!m_socket->waitForConnected(kConnectTimeoutMs)) {
        const std::string why = SocketErrorText(m_socket->error());
        m_socket->abort();
        failure = ServerUnreachable(LabelCom(m_settings), path, why);
        return false;
    }
    // Requests are a few bytes each and wait for their reply: they must not wait for more.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (address->ComPortControl && !NegotiateComPort(path, failure)) {
        m_comPort.reset();
        m_socket->abort();
        return false;
    }
    // What the server sent before the port was open is not for the program, as on a line.
    m_heldLine.clear();
    m_serverCarried = false;
    return true;
}

void QtSerialPort::DropServerConnection() {
    OwnCall call(*this);
    m_socket->abort();
    m_comPort.reset();
    m_heldLine.clear();
    m_serverDropped = true;
    m_reconnectDelayMs = std::clamp(m_reconnectDelayMs * 2, kFirstReconnectMs, kLastReconnectMs);
    m_reconnectAt = QDeadlineTimer(m_reconnectDelayMs);
}

bool QtSerialPort::Reconnect() {
    if (!m_reconnectAt.hasExpired()) return false;
    link::PortError ignored;
    if (!ConnectServer(m_openPath, ignored)) {
        m_reconnectDelayMs = std::min(m_reconnectDelayMs * 2, kLastReconnectMs);
        m_reconnectAt = QDeadlineTimer(m_reconnectDelayMs);
        return false;
    }
    m_serverDropped = false;
    return true;
}

bool QtSerialPort::NegotiateComPort(const std::string& path, link::PortError& failure) {
    const NetworkAddress address = *ParseNetworkPath(path);
    const int com = LabelCom(m_settings);
    // Why a wait for the server failed, in the operator's terms; `unanswered` when it let the
    // time run out.
    const auto why = [](ServerWait wait, const char* unanswered) -> std::string {
        switch (wait) {
            case ServerWait::Lost:
                return text::Tr(KX_TR("连线中断"));
            case ServerWait::Flooded:
                return text::Tr(KX_TR("串口服务器送来大量资料却不完成 RFC 2217 的协商"));
            case ServerWait::Interrupted:
                return text::Tr(KX_TR("已中断"));
            default:
                return text::Tr(unanswered);
        }
    };
    m_comPort = std::make_unique<link::ComPortClient>();
    WriteServer(m_comPort->Start());
    ServerWait wait = WaitForServer(
        [this] { return m_comPort->State() != link::ComPortClient::Control::Waiting; });
    if (wait != ServerWait::Done) {
        failure =
            ServerUnreachable(com, path, why(wait, KX_TR("没有回应 RFC 2217 串口控制的协商")));
        return false;
    }
    if (m_comPort->State() == link::ComPortClient::Control::Refused) {
        failure = ComPortRefused(com, path, address);
        return false;
    }
    WriteServer(m_comPort->SendSettings(m_settings));
    wait = WaitForServer([this] { return m_comPort->SettingsAnswered(); });
    if (wait != ServerWait::Done) {
        failure = ServerUnreachable(com, path, why(wait, KX_TR("没有回应通讯参数的设定")));
        return false;
    }
    if (!m_comPort->SettingsTaken()) {
        failure = SettingsRefused(com, path, m_settings);
        return false;
    }
    return true;
}

bool QtSerialPort::SendServerSettings(const link::PortSettings& settings) {
    OwnCall call(*this);
    WriteServer(m_comPort->SendSettings(settings));
    const bool answered =
        WaitForServer([this] { return m_comPort->SettingsAnswered(); }) == ServerWait::Done;
    FollowUpWait();
    return answered && m_comPort->SettingsTaken();
}

QtSerialPort::ServerWait QtSerialPort::WaitForServer(const std::function<bool()>& done) {
    // The deadline holds whatever the server sends meanwhile, and Ctrl+C is looked at every
    // slice: this loop runs outside the event loop, where the program's own handler cannot.
    constexpr qint64 kSliceMs = 50;
    const QDeadlineTimer deadline(kNegotiationTimeoutMs);
    m_awaitingServer = true;
    long long received = 0;
    ServerWait outcome = ServerWait::Done;
    while (!done()) {
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            outcome = ServerWait::Lost;
        else if (InterruptNoted())
            outcome = ServerWait::Interrupted;
        else if (received > kNegotiationByteLimit || ServerBacklogged())
            outcome = ServerWait::Flooded;
        else if (deadline.hasExpired())
            outcome = ServerWait::TimedOut;
        if (outcome != ServerWait::Done) break;
        if (m_socket->bytesAvailable() == 0 && !m_socket->waitForReadyRead(static_cast<int>(
                                                   std::min(deadline.remainingTime(), kSliceMs))))
            continue;
        received += m_socket->bytesAvailable();
        const QByteArray line = ServerLineBytes();
        // The newest line bytes are the ones a reply may still need.
        const qsizetype keep = std::min<qsizetype>(line.size(), kHeldLineBytes);
        m_heldLine.assign(line.end() - keep, line.end());
    }
    m_awaitingServer = false;
    return outcome;
}

bool QtSerialPort::ServerBacklogged() const {
    return m_socket->bytesToWrite() > kServerBacklogBytes;
}

void QtSerialPort::WriteServer(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return;
    m_socket->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

QByteArray QtSerialPort::ServerLineBytes() {
    const QByteArray data = m_socket->readAll();
    if (!m_comPort) return data;
    std::vector<std::uint8_t> line = std::move(m_heldLine);
    m_heldLine.clear();
    std::vector<std::uint8_t> reply;
    m_comPort->Receive(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data.constData()),
                                      static_cast<std::size_t>(data.size())),
        line, reply);
    WriteServer(reply);
    return QByteArray(reinterpret_cast<const char*>(line.data()),
                      static_cast<qsizetype>(line.size()));
}

void QtSerialPort::FollowUpWait() {
    const bool lost = m_socket->state() != QAbstractSocket::ConnectedState;
    if (!lost && m_heldLine.empty()) return;
    const std::weak_ptr<bool> alive = m_alive;
    QMetaObject::invokeMethod(
        m_host.get(),
        [this, alive, lost] {
            const auto living = alive.lock();
            if (!living || !*living) return;
            if (lost)
                HandleSocketError();
            else
                HandleReadyRead();
        },
        Qt::QueuedConnection);
}

std::string QtSerialPort::ResolvePath(link::PortError& failure) const {
    if (!m_settings.DevicePath.empty()) return m_settings.DevicePath;
    if (m_settings.ComNumber == 0) {
        failure = NothingSelected();
        return {};
    }
    std::string path = m_table.DevicePath(m_settings.ComNumber);
    if (path.empty()) failure = NotMapped(m_settings.ComNumber);
    return path;
}

bool QtSerialPort::ApplyLineSettings(const link::PortSettings& s) {
    // A raw device server keeps the line settings it was given by its own set-up; an rfc2217
    // server is told them.
    if (Networked()) return !m_comPort || SendServerSettings(s);
    OwnCall call(*this);
    const QSerialPort::Parity parity = s.Parity == link::Parity::Even  ? QSerialPort::EvenParity
                                       : s.Parity == link::Parity::Odd ? QSerialPort::OddParity
                                                                       : QSerialPort::NoParity;
    const bool line =
        m_port->setBaudRate(s.Baud) &&
        m_port->setStopBits(s.StopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
        m_port->setFlowControl(QSerialPort::NoFlowControl);
    const bool format = m_port->setDataBits(static_cast<QSerialPort::DataBits>(s.DataBits)) &&
                        m_port->setParity(parity);
    // A pseudo-terminal (korvex-sim, another program's virtual line) has no wire: its driver
    // keeps 8 data bits without parity whatever is asked, and the bytes pass unchanged, so a
    // 7E1 line must not be refused there.
    return line && (format || m_pseudoTerminal);
}

void QtSerialPort::Close() {
    StopTimers();
    TapClosed();
    if (Networked()) {
        OwnCall call(*this);
        m_serverOpen = false;
        m_serverDropped = false;
        m_socket->abort();
        m_comPort.reset();
        m_heldLine.clear();
        return;
    }
    if (!m_port->isOpen()) return;
    OwnCall call(*this);
    m_port->close();
}

bool QtSerialPort::IsOpen() const { return m_port->isOpen() || m_serverOpen; }

std::string QtSerialPort::DeviceName() const {
    if (IsOpen()) return m_openPath;
    if (!m_settings.DevicePath.empty()) return m_settings.DevicePath;
    std::string mapped = m_table.DevicePath(m_settings.ComNumber);
    if (!mapped.empty()) return mapped;
    return m_settings.ComNumber > 0 ? PortLabel(m_settings.ComNumber, "") : std::string();
}

void QtSerialPort::Write(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || !IsOpen()) return;
    if (m_serverDropped && !Reconnect()) return;
    // Qt keeps what the device cannot take yet and sends it from the event loop; a write
    // that fails there arrives as an error event and closes the port.
    OwnCall call(*this);
    if (m_comPort) return WriteServer(link::EscapeLineBytes(bytes));
    QIODevice* device = Networked() ? static_cast<QIODevice*>(m_socket) : m_port;
    device->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

bool QtSerialPort::TakesWireTime() const {
    switch (m_table.WireCheck) {
        case link::WireCheck::On:
            return true;
        case link::WireCheck::Off:
            return false;
        case link::WireCheck::Auto:
            break;
    }
    return Networked() || !m_pseudoTerminal;
}

bool QtSerialPort::KeepsLineSettings() const {
    const std::string path = IsOpen() ? m_openPath : ResolveForMessage(m_settings);
    const auto address = ParseNetworkPath(path);
    return address && !address->ComPortControl;
}

int QtSerialPort::ReplyAllowanceMs() const {
    const std::string path = IsOpen() ? m_openPath : ResolveForMessage(m_settings);
    return IsNetworkPath(path) ? m_table.NetworkReplyMs : 0;
}

void QtSerialPort::DiscardInput() {
    if (!IsOpen() || m_serverDropped) return;
    OwnCall call(*this);
    if (Networked()) {
        // What the socket has received so far; bytes still on the way cannot be told apart.
        // The server's Telnet among them is still answered.
        ServerLineBytes();
        return;
    }
    // Both Qt's buffer and what the kernel holds for the device.
    m_port->clear(QSerialPort::Input);
}

link::SerialPort::TimerHandle QtSerialPort::AddTimer() {
    m_timerIds.push_back(0);
    return static_cast<TimerHandle>(m_timerIds.size() - 1);
}

void QtSerialPort::ArmTimer(TimerHandle timer, int ticks) {
    if (timer < 0 || static_cast<std::size_t>(timer) >= m_timerIds.size() || !IsOpen()) return;
    int& id = m_timerIds[static_cast<std::size_t>(timer)];
    m_host->Stop(id);
    // Behind a network device server the reply also crosses the network and the server.
    const std::int64_t allowance = ReplyAllowanceMs();
    id = m_host->StartOneShot(static_cast<std::int64_t>(std::max(ticks, 0)) * link::kTickMs +
                              allowance);
}

void QtSerialPort::DisarmTimer(TimerHandle timer) {
    if (timer < 0 || static_cast<std::size_t>(timer) >= m_timerIds.size()) return;
    int& id = m_timerIds[static_cast<std::size_t>(timer)];
    m_host->Stop(id);
    id = 0;
}

bool QtSerialPort::TimerArmed(TimerHandle timer) const {
    if (timer < 0 || static_cast<std::size_t>(timer) >= m_timerIds.size()) return false;
    return m_timerIds[static_cast<std::size_t>(timer)] != 0;
}

void QtSerialPort::StopTimers() {
    for (int& id : m_timerIds) {
        m_host->Stop(id);
        id = 0;
    }
}

void QtSerialPort::HandleTimer(int timerId) {
    // Only the current arming of a handle counts; a firing that belongs to an arming since
    // restarted or stopped matches no handle.
    const auto it = std::find(m_timerIds.begin(), m_timerIds.end(), timerId);
    if (it == m_timerIds.end()) return;
    *it = 0;
    Raise(OnTimerFired, static_cast<TimerHandle>(it - m_timerIds.begin()));
}

void QtSerialPort::HandleReadyRead() {
    // While Open or Configure waits for the server, the waiting call reads the socket.
    if (!IsOpen() || m_awaitingServer) return;
    const QByteArray data = Networked() ? ServerLineBytes() : m_port->readAll();
    // A server that keeps the program answering its Telnet while it takes none of the answers
    // has stopped serving the line.
    if (Networked() && ServerBacklogged()) return HandleSocketError();
    if (data.isEmpty()) return;
    m_serverCarried = true;
    m_reconnectDelayMs = 0;
    const std::span<const std::uint8_t> bytes(
        reinterpret_cast<const std::uint8_t*>(data.constData()),
        static_cast<std::size_t>(data.size()));
    TapReceived(bytes);
    Raise(OnCharactersWaiting, bytes);
}

void QtSerialPort::HandleError(QSerialPort::SerialPortError error) {
    if (m_ownCalls > 0 || !IsOpen()) return;
    switch (error) {
        case QSerialPort::NoError:
        case QSerialPort::TimeoutError:
        case QSerialPort::NotOpenError:
        case QSerialPort::UnsupportedOperationError:
            return;
        default:
            break;
    }
    // A device that went away (an adapter pulled, the far end of a pseudo-terminal closed)
    // stays open in Qt and reports the same error again at every turn of the event loop,
    // so the first report ends the session. Qt's text for it is the last system error of the
    // dead descriptor ("Inappropriate ioctl for device"), which tells the operator nothing.
    const link::PortError lost = DeviceLost(LabelCom(m_settings), m_openPath);
    Close();
    TapLost(lost);
    Raise(OnError, lost);
}

void QtSerialPort::HandleSocketError() {
    // Reported once: the first of the error and the disconnection closes the port, the other
    // finds it closed.
    if (m_ownCalls > 0 || !m_serverOpen || m_serverDropped) return;
    // A server that takes the connection and ends it before the line has said a word (one
    // that takes only another client, or whose serial side is dead) is a line on which nobody
    // answers: the port stays open, the requests go nowhere and time out, so they count
    // against the stations as on a silent line, and the port connects again before a
    // request, less and less often.
    if (!m_serverCarried) return DropServerConnection();
    const link::PortError lost = DeviceLost(LabelCom(m_settings), m_openPath);
    Close();
    TapLost(lost);
    Raise(OnError, lost);
}

}  // namespace korvex::platform
