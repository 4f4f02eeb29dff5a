#include "link/main_port_router.h"

#include "link/catalogue.h"
#include "link/frame_codec.h"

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
    return true;
}

void MainPortRouter::CloseFor(int ownerCode) {
    m_port.Close();
    if (m_state.PortOwner == ownerCode) m_state.PortOwner = owner::None;
}

void MainPortRouter::CharactersWaiting(std::span<const std::uint8_t> bytes) {
    const bool tester = m_state.MainPortClient == MainPortClientKind::Tester;
    const SerialPort::TimerHandle timer = tester ? m_testerTimer : m_linkSetupTimer;
    m_port.DisarmTimer(timer);

    const bool rtu = m_state.LinkSettings.Rtu;
    for (std::uint8_t c : bytes) {
        if (rtu) {
            m_state.ReceiveText += ByteToHex(c);
        } else if (c != '\r' && c != '\n') {
            m_state.ReceiveText += static_cast<char>(c);
        }
        LastCharacter = c;
    }
    if (bytes.empty()) return;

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

    if (LastCharacter == '\n') {
        TesterWaiting = false;
        m_port.DisarmTimer(timer);
        if (tester) {
            if (ShowReceive) ShowReceive(m_state.ReceiveText);
            EndTesterExchange(false);
        } else if (HandleLinkSetupReply) {
            HandleLinkSetupReply();
        }
        return;
    }
    m_port.ArmTimer(timer, tester ? kTesterTimerTicks : kLinkSetupChunkTicks);
    if (tester && ShowReceive) ShowReceive(m_state.ReceiveText);
}

void MainPortRouter::TimerFired(SerialPort::TimerHandle timer) {
    if (timer == SerialPort::kNoTimer) return;
    if (timer == m_linkSetupTimer) {
        m_port.DisarmTimer(m_linkSetupTimer);
        if (HandleLinkSetupReply) HandleLinkSetupReply();
        return;
    }
    if (timer != m_testerTimer) return;
    m_port.DisarmTimer(m_testerTimer);
    TesterWaiting = false;
    const bool complete = m_state.LinkSettings.Rtu && !m_state.ReceiveText.empty();
    if (ShowReceive)
        ShowReceive(complete ? m_state.ReceiveText : std::string(msg::TesterReceiveTimeOut));
    EndTesterExchange(!complete);
}

void MainPortRouter::EndTesterExchange(bool timedOut) {
    if (!TesterRepeating) {
        m_port.Close();
        if (EnableToolBar) EnableToolBar();
        m_state.PortOwner = owner::None;
    }
    if (TesterExchangeEnded) TesterExchangeEnded(timedOut);
}

void MainPortRouter::PortFailed(const PortError& error) {
    TesterWaiting = false;
    if (m_state.PortOwner == owner::Tester || m_state.PortOwner == owner::LinkSetup)
        m_state.PortOwner = owner::None;
    if (PortLost) PortLost(error);
}

}  // namespace korvex::link
