#include "shell/tester_session.h"

#include "link/catalogue.h"
#include "link/link_settings.h"

namespace korvex::shell {

TesterSession::TesterSession(link::ProgramState& state, link::MainPortRouter& router)
    : RSendBtCaption(link::msg::CaptionRepeatSend), m_state(state), m_router(router) {
    m_router.ShowReceive = [this](const std::string& text) {
        RcvEdit = text;
        Changed();
    };
    m_router.EnableToolBar = [this] {
        if (SetToolBarEnabled) SetToolBarEnabled(true);
    };
    m_router.TesterExchangeEnded = [this](link::TesterOutcome outcome) {
        if (ExchangeEnded) ExchangeEnded(outcome);
    };
    m_router.PortLost = [this](const link::PortError& error) {
        m_router.TesterRepeating = false;
        if (SetTimer1) SetTimer1(false, kRepeatIntervalMs);
        RSendBtCaption = link::msg::CaptionRepeatSend;
        SendBtEnabled = true;
        if (SetToolBarEnabled) SetToolBarEnabled(true);
        Changed();
        if (PortFailed) PortFailed(error);
    };
}

void TesterSession::FieldsChanged() {
    TesterBuild build = BuildTesterFrame(Fields, m_state.LinkSettings.Rtu);
    ConversionError = build.ConversionError;
    if (build.Frame) {
        SendEdit = build.Frame->SendEdit;
        SChkSum = build.Frame->ChkSum;
    } else if (ConversionError.empty()) {
        // The old frame was built for other fields (a station "0G" would leave the frame of
        // station 00, a broadcast): nothing stale may stay ready to send. A count that is not
        // decimal keeps it, as the operator is told at once by the conversion message.
        SendEdit.clear();
        SChkSum.clear();
    }
    Changed();
}

void TesterSession::SCmdBoxSelect(std::optional<TesterCommand> command) {
    Fields.Command = command;
    // The field keeps no more characters than the new command takes, as its edit does.
    if (command) {
        const std::size_t limit = DataLenLimit(*command);
        if (Fields.DataLen.size() > limit) Fields.DataLen.resize(limit);
    }
    FieldsChanged();
}

void TesterSession::FailStart(const link::PortError& failure, link::PortError* out) {
    if (SetToolBarEnabled) SetToolBarEnabled(true);
    m_state.ReceiveText.clear();
    RcvEdit.clear();
    Changed();
    if (out) *out = failure;
    if (PortFailed) PortFailed(failure);
}

bool TesterSession::OpenPort(link::PortError* error) {
    link::SerialPort& port = m_router.Port();
    if (!port.IsOpen()) {
        if (SetToolBarEnabled) SetToolBarEnabled(false);
        if (auto refused = link::ApplyLinkSettings(m_state.LinkSettings, port, &m_state.ComPorts,
                                                   DevicePathOverride.value_or(""))) {
            FailStart(*refused, error);
            return false;
        }
    }
    link::PortError local;
    if (!m_router.OpenFor(link::owner::Tester, &local)) {
        FailStart(local, error);
        return false;
    }
    return true;
}

TesterSession::SendResult TesterSession::SendBtClick(link::PortError* error) {
    if (SendEdit.empty() || m_router.TesterWaiting ||
        !link::PortAvailableTo(m_state, link::owner::Tester))
        return SendResult::Ignored;
    if (!OpenPort(error)) return SendResult::PortError;
    TransmitTesterFrame();
    return SendResult::Sent;
}

TesterSession::SendResult TesterSession::RSendBtClick(link::PortError* error) {
    link::SerialPort& port = m_router.Port();
    if (m_router.TesterRepeating) {
        m_router.TesterRepeating = false;
        if (SetTimer1) SetTimer1(false, kRepeatIntervalMs);
        RSendBtCaption = link::msg::CaptionRepeatSend;
        if (!m_router.TesterWaiting && port.IsOpen()) m_router.CloseFor(link::owner::Tester);
        if (SetToolBarEnabled) SetToolBarEnabled(true);
        SendBtEnabled = true;
        Changed();
        return SendResult::Ignored;
    }
    if (SendEdit.empty()) return SendResult::Ignored;
    if (!m_router.TesterWaiting && link::PortAvailableTo(m_state, link::owner::Tester)) {
        if (!OpenPort(error)) return SendResult::PortError;
        TransmitTesterFrame();
    }
    m_router.TesterRepeating = true;
    if (SetTimer1) SetTimer1(true, kRepeatIntervalMs);
    RSendBtCaption = link::msg::CaptionStop;
    SendBtEnabled = false;
    Changed();
    return SendResult::Sent;
}

void TesterSession::SClearBtClick() {
    m_state.ReceiveText.clear();
    RcvEdit.clear();
    Changed();
}

void TesterSession::SExitBtClick() {
    if (SetTimer1) SetTimer1(false, kRepeatIntervalMs);
    m_router.TesterRepeating = false;
    m_router.TesterWaiting = false;
    RSendBtCaption = link::msg::CaptionRepeatSend;
    SendBtEnabled = true;
    // A reply still on its way belongs to nobody now; the port is freed only if it was ours.
    m_router.CloseFor(link::owner::Tester);
    if (SetToolBarEnabled) SetToolBarEnabled(true);
    Changed();
}

void TesterSession::Timer1Timer() {
    if (m_router.TesterRepeating && m_router.Port().IsOpen()) TransmitTesterFrame();
}

void TesterSession::TransmitTesterFrame() {
    const std::string wire = TesterWireBytes(SendEdit, m_state.LinkSettings.Rtu);
    RcvEdit.clear();
    m_router.TesterWaiting = true;
    m_router.SendRequest(std::span<const std::uint8_t>(
                             reinterpret_cast<const std::uint8_t*>(wire.data()), wire.size()),
                         link::kTesterTimerTicks);
    Changed();
}

}  // namespace korvex::shell
