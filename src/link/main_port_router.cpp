#include "link/main_port_router.h"

#include "link/catalogue.h"
#include "link/frame_codec.h"
#include "link/own_texts.h"

namespace korvex::link {

ReplyCheck CheckReceiveText(std::string_view text, bool rtu,
                            std::span<const std::uint8_t> request) {
    const std::vector<std::uint8_t> raw = rtu ? HexBodyToBytes(" " + std::string(text))
                                              : std::vector<std::uint8_t>(text.begin(), text.end());
    return CheckReply(rtu, raw, request);
}

MainPortRouter::MainPortRouter(ProgramState& state, SerialPort& port, const Clock* clock)
    : m_state(state), m_port(port), m_clock(clock) {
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
    m_assembly.Close();
    HoldVerdict = false;
    if (m_state.PortOwner == ownerCode) m_state.PortOwner = owner::None;
}

void MainPortRouter::BeginReply(std::span<const std::uint8_t> request) {
    m_state.ReceiveText.clear();
    // The tester shows whatever answers the operator's frame, the adapter's copy included, as
    // soon as it comes: a copy that does not go away points at the adapter.
    const bool tester = m_state.MainPortClient == MainPortClientKind::Tester;
    m_timed = m_clock && !tester;
    ++m_requestSerial;
    m_assembly.Begin(request, m_state.LinkSettings.Rtu, m_port, m_timed ? m_clock : nullptr,
                     !tester);
}

void MainPortRouter::EndExchange() {
    m_port.DisarmTimer(m_linkSetupTimer);
    m_assembly.Close();
    HoldVerdict = false;
    ReportEnd(false);
}

void MainPortRouter::ReopenReply() {
    m_state.ReceiveText.clear();
    m_assembly.Restart();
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
        m_port.ReportTraffic(
            TrafficOutcome::FormatError, 0,
            m_state.LinkSettings.Rtu ? own::ReplyTooLongRtu : own::ReplyTooLongAscii);
        return;
    }
    m_port.ReportTrafficChecked(m_state.LinkSettings.Rtu, m_requestTicks);
}

void MainPortRouter::SendUnarmed(std::span<const std::uint8_t> bytes, int ticks) {
    AddTimers();
    BeginReply(bytes);
    m_requestTicks = ticks;
    m_port.SendRequest(bytes, m_port.TrafficListening() ? Note() : TrafficNote{});
}

void MainPortRouter::SendRequest(std::span<const std::uint8_t> bytes, int ticks) {
    // A client that arms the router's timer leaves the verdict to the router.
    HoldVerdict = false;
    SendUnarmed(bytes, ticks);
    const bool tester = m_state.MainPortClient == MainPortClientKind::Tester;
    m_port.ArmTimer(tester ? m_testerTimer : m_linkSetupTimer, ticks);
}

bool MainPortRouter::TakeByte(std::uint8_t c, bool rtu, std::int64_t now, bool& tooLong) {
    LastCharacter = c;
    const ReplyAssembly::Step step = m_assembly.Take(c, now);
    switch (step) {
        case ReplyAssembly::Step::Dropped:
            ++DroppedBytes;
            return false;
        case ReplyAssembly::Step::Echo:
        case ReplyAssembly::Step::Stale:
            m_state.ReceiveText.clear();
            return false;
        case ReplyAssembly::Step::TooLong:
            tooLong = true;
            ++DroppedBytes;
            return true;
        case ReplyAssembly::Step::More:
        case ReplyAssembly::Step::Complete:
            break;
    }
    if (rtu)
        m_state.ReceiveText += ByteToHex(c);
    else if (c != '\r' && c != '\n')
        m_state.ReceiveText += static_cast<char>(c);
    return step == ReplyAssembly::Step::Complete;
}

void MainPortRouter::CharactersWaiting(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return;
    if (!m_assembly.Open()) {
        DroppedBytes += bytes.size();
        return;
    }
    const bool tester = m_state.MainPortClient == MainPortClientKind::Tester;
    const SerialPort::TimerHandle timer = tester ? m_testerTimer : m_linkSetupTimer;
    // A link setup client that holds the verdict runs its own window on its timer.
    const bool windowed = !tester && HoldVerdict;
    if (!windowed) m_port.DisarmTimer(timer);

    const bool rtu = m_assembly.Rtu();
    const std::int64_t now = m_timed ? m_clock->NowMs() : 0;
    if (!tester) {
        // The client judges each frame; one it reopens the reply after was not its answer,
        // and what follows in the chunk may be.
        if (TakeIntoWindow(bytes, rtu, now) || windowed) return;
        m_port.ArmTimer(m_linkSetupTimer, kLinkSetupChunkTicks);
        return;
    }
    bool ended = false;
    bool tooLong = false;
    std::size_t taken = 0;
    // Byte by byte: a reply ends at its LF or its RTU length even when more bytes follow in
    // the same chunk; those belong to no reply.
    while (taken < bytes.size() && !ended) ended = TakeByte(bytes[taken++], rtu, now, tooLong);
    DroppedBytes += bytes.size() - taken;

    if (ended) {
        EndReply(tester, tooLong);
        return;
    }
    if (rtu) {
        // An RTU reply not complete yet (or one whose function gives no length) ends by
        // silence: the timer fires after the last byte.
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

// The link setup client may listen on for another answer to the same request after a frame it
// was handed: the rest of the chunk (the real reply right behind a stale one) is its too.
// True when the exchange ended (the client sent the next request or stopped listening).
bool MainPortRouter::TakeIntoWindow(std::span<const std::uint8_t> bytes, bool rtu,
                                    std::int64_t now) {
    std::size_t taken = 0;
    while (taken < bytes.size()) {
        bool ended = false;
        bool tooLong = false;
        while (taken < bytes.size() && !ended) ended = TakeByte(bytes[taken++], rtu, now, tooLong);
        if (!ended) return false;
        const unsigned request = m_requestSerial;
        EndReply(false, tooLong);
        if (request != m_requestSerial || !m_assembly.Open()) {
            DroppedBytes += bytes.size() - taken;
            return true;
        }
    }
    // Reopened after the chunk's last frame: the client has armed its wait.
    return true;
}

void MainPortRouter::EndReply(bool tester, bool tooLong) {
    if (!tester && !HoldVerdict && !tooLong && PassOver && PassOver()) {
        // Another request's answer: neither handed over nor logged as this exchange's end.
        ReopenReply();
        m_port.ArmTimer(m_linkSetupTimer, kLinkSetupChunkTicks);
        return;
    }
    m_assembly.Close();
    TesterWaiting = false;
    if (tester || !HoldVerdict) {
        m_port.DisarmTimer(tester ? m_testerTimer : m_linkSetupTimer);
        ReportEnd(tooLong);
    }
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
        // A client that holds the verdict may let a reply under way finish.
        if (!HoldVerdict) {
            m_assembly.Close();
            ReportEnd(false);
        }
        if (HandleLinkSetupReply) HandleLinkSetupReply();
        return;
    }
    if (timer != m_testerTimer) return;
    m_port.DisarmTimer(m_testerTimer);
    m_assembly.Close();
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
    m_assembly.Close();
    HoldVerdict = false;
    if (m_state.PortOwner == owner::Tester || m_state.PortOwner == owner::LinkSetup)
        m_state.PortOwner = owner::None;
    if (PortLost) PortLost(error);
}

}  // namespace korvex::link
