#include "link/main_port_router.h"

#include "link/catalogue.h"
#include "link/frame_codec.h"
#include "link/own_texts.h"

namespace korvex::link {

MainPortRouter::MainPortRouter(ProgramState& state, SerialPort& port)
    : m_state(state), m_port(port) {
    m_port.OnCharactersWaiting = [this](std::span<const std::uint8_t> b) { CharactersWaiting(b); };
    m_port.OnTimerFired = [this](SerialPort::TimerHandle t) { TimerFired(t); };
    m_port.OnError = [this](const PortError& e) { PortFailed(e); };
}

MainPortRouter::~MainPortRouter() {
    m_port.OnCharactersWaiting = nullptr;
    m_port.OnTimerFired = nullptr;
    m_port.OnError = nullptr;
}

void MainPortRouter::AddTimers() {
    if (m_testerTimer == SerialPort::kNoTimer) m_testerTimer = m_port.AddTimer();
    if (m_linkSetupTimer == SerialPort::kNoTimer) m_linkSetupTimer = m_port.AddTimer();
}

bool MainPortRouter::OpenFor(int ownerCode, PortError* error) {
    m_state.PortOwner = ownerCode;
    if (m_port.IsOpen()) return true;
    if (!m_port.Open(error)) {
        m_state.PortOwner = owner::None;
        return false;
    }
    AddTimers();
    // A freshly opened line: whatever comes first is the client's.
    BeginReply();
    return true;
}

void MainPortRouter::CloseFor(int ownerCode) {
    m_port.Close();
    m_replyOpen = false;
    if (m_state.PortOwner == ownerCode) m_state.PortOwner = owner::None;
}

void MainPortRouter::BeginReply() {
    m_state.ReceiveText.clear();
    m_replyOpen = true;
    m_replyLength = 0;
}

TrafficNote MainPortRouter::Note() const {
    TrafficNote note;
    const bool tester = m_state.MainPortClient == MainPortClientKind::Tester;
    note.Source = tester ? TrafficSource::Tester : LinkSetupSource;
    note.Framing = m_state.LinkSettings.Rtu ? TrafficFraming::Rtu : TrafficFraming::Ascii;
    return note;
}

void MainPortRouter::ReportEnd(bool tooLong) {
    if (!m_port.TrafficListening()) return;
    if (tooLong) {
        m_port.ReportTraffic(TrafficOutcome::FormatError, 0,
                             m_state.LinkSettings.Rtu ? own::ReplyTooLongRtu
                                                      : own::ReplyTooLongAscii);
        return;
    }
    m_port.ReportTrafficChecked(m_state.LinkSettings.Rtu, m_requestTicks);
}

void MainPortRouter::SendUnarmed(std::span<const std::uint8_t> bytes, int ticks) {
    AddTimers();
    BeginReply();
    m_requestTicks = ticks;
    m_port.SendRequest(bytes, m_port.TrafficListening() ? Note() : TrafficNote{});
}

void MainPortRouter::SendRequest(std::span<const std::uint8_t> bytes, int ticks) {
    SendUnarmed(bytes, ticks);
    const bool tester = m_state.MainPortClient == MainPortClientKind::Tester;
    m_port.ArmTimer(tester ? m_testerTimer : m_linkSetupTimer, ticks);
}

bool MainPortRouter::TakeByte(std::uint8_t c, bool rtu, bool& tooLong) {
    ++m_replyLength;
    LastCharacter = c;
    if (rtu) {
        if (m_replyLength > kMaxRtuReplyBytes) {
            tooLong = true;
            ++DroppedBytes;
            return true;
        }
        m_state.ReceiveText += ByteToHex(c);
        return false;
    }
    if (c == '\n') return true;
    if (m_replyLength >= kMaxAsciiReplyChars) {
        // The longest ASCII frame ends with its LF here; anything else cannot be a reply.
        tooLong = true;
        ++DroppedBytes;
        return true;
    }
    if (c != '\r') m_state.ReceiveText += static_cast<char>(c);
    return false;
}

void MainPortRouter::CharactersWaiting(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return;
    if (!m_replyOpen) {
        DroppedBytes += bytes.size();
        return;
    }
    const bool tester = m_state.MainPortClient == MainPortClientKind::Tester;
    const SerialPort::TimerHandle timer = tester ? m_testerTimer : m_linkSetupTimer;
    m_port.DisarmTimer(timer);

    const bool rtu = m_state.LinkSettings.Rtu;
    bool ended = false;
    bool tooLong = false;
    std::size_t taken = 0;
    // Byte by byte: an ASCII reply ends at its LF even when more bytes follow in the same
    // chunk; those belong to no reply.
    while (taken < bytes.size() && !ended) ended = TakeByte(bytes[taken++], rtu, tooLong);
    DroppedBytes += bytes.size() - taken;

    if (ended) {
        EndReply(tester, tooLong);
        return;
    }
    if (rtu) {
        // An RTU reply ends by silence: the timer fires after the last byte.
        if (tester) {
            if (ShowReceive) ShowReceive(m_state.ReceiveText);
            m_port.ArmTimer(m_testerTimer, kTesterTimerTicks);
        } else {
            m_port.ArmTimer(m_linkSetupTimer, kLinkSetupChunkTicks);
        }
        return;
    }
    m_port.ArmTimer(timer, tester ? kTesterTimerTicks : kLinkSetupChunkTicks);
    if (tester && ShowReceive) ShowReceive(m_state.ReceiveText);
}

void MainPortRouter::EndReply(bool tester, bool tooLong) {
    m_replyOpen = false;
    TesterWaiting = false;
    m_port.DisarmTimer(tester ? m_testerTimer : m_linkSetupTimer);
    ReportEnd(tooLong);
    if (!tester) {
        if (HandleLinkSetupReply) HandleLinkSetupReply();
        return;
    }
    if (tooLong) {
        const bool rtu = m_state.LinkSettings.Rtu;
        if (ShowReceive)
            ShowReceive(std::string(rtu ? own::ReplyTooLongRtu : own::ReplyTooLongAscii));
        EndTesterExchange(TesterOutcome::TooLong);
        return;
    }
    if (ShowReceive) ShowReceive(m_state.ReceiveText);
    EndTesterExchange(TesterOutcome::Reply);
}

void MainPortRouter::TimerFired(SerialPort::TimerHandle timer) {
    if (timer == SerialPort::kNoTimer) return;
    if (timer == m_linkSetupTimer) {
        m_port.DisarmTimer(m_linkSetupTimer);
        m_replyOpen = false;
        ReportEnd(false);
        if (HandleLinkSetupReply) HandleLinkSetupReply();
        return;
    }
    if (timer != m_testerTimer) return;
    m_port.DisarmTimer(m_testerTimer);
    m_replyOpen = false;
    TesterWaiting = false;
    ReportEnd(false);
    const bool complete = m_state.LinkSettings.Rtu && !m_state.ReceiveText.empty();
    if (ShowReceive)
        ShowReceive(complete ? m_state.ReceiveText : std::string(msg::TesterReceiveTimeOut));
    EndTesterExchange(complete ? TesterOutcome::Reply : TesterOutcome::TimeOut);
}

void MainPortRouter::EndTesterExchange(TesterOutcome outcome) {
    if (!TesterRepeating) {
        m_port.Close();
        if (EnableToolBar) EnableToolBar();
        m_state.PortOwner = owner::None;
    }
    if (TesterExchangeEnded) TesterExchangeEnded(outcome);
}

void MainPortRouter::PortFailed(const PortError& error) {
    TesterWaiting = false;
    m_replyOpen = false;
    if (m_state.PortOwner == owner::Tester || m_state.PortOwner == owner::LinkSetup)
        m_state.PortOwner = owner::None;
    if (PortLost) PortLost(error);
}

}  // namespace korvex::link
