// How a transfer ends on a line too bad for it: one request that fails four times in a row
// (late, cut short, garbled, made doubtful by stale frames) or a transfer that takes far longer
// than its items should. Either ends every conversation of the selected station with the
// message that the line is unreliable; the companions keep what they had before. A station
// that answers nothing at all is dropped by the poll cycle's own rule instead.
#include <algorithm>
#include <cmath>

#include "monitor/control_names.h"
#include "monitor/monitor_engine.h"
#include "monitor/monitor_texts.h"

namespace korvex::monitor {

namespace {

// One read of one word: the request and its reply, in characters on the wire.
constexpr std::size_t kAsciiExchangeCharacters = 17 + 15;
constexpr std::size_t kRtuExchangeBytes = 8 + 7;
// Time any transfer may take beyond its items: the identification of a station just started,
// the unlocks, a few lost replies.
constexpr std::int64_t kTransferSlackMs = 5000;
constexpr int kTransferSlackTimeOuts = 20;

}  // namespace

// Per item: half a time-out (at least three ticks, so that a careful wait of one short RTU
// time-out fits) and four times the wire time of one exchange. A clean line needs a fraction
// of it; a line that loses a reply in five or answers each request late does not make it.
std::int64_t MonitorEngine::TransferTimeBoundMs(int items) const {
    const std::int64_t timeOut = ReadTimeOutMs();
    const double wire =
        WireMs(m_programState.LinkSettings.Rtu ? kRtuExchangeBytes : kAsciiExchangeCharacters);
    const std::int64_t perItem = std::max<std::int64_t>(timeOut / 2, 3 * link::kTickMs) +
                                 static_cast<std::int64_t>(std::ceil(4 * wire));
    return static_cast<std::int64_t>(std::max(items, 0)) * perItem +
           kTransferSlackTimeOuts * timeOut + kTransferSlackMs;
}

void MonitorEngine::StartTransferClock(int items) {
    m_transferItems = items;
    m_transferStartMs = items > 0 ? m_scheduler.NowMs() : -1;
    m_failedRequest = {};
    m_sameRequestFailures = 0;
    ResetStaleFrames(true);
}

bool MonitorEngine::TransferRunning() const {
    const MonitorState& s = m_state;
    return s.BulkDownload || s.UploadRequested || s.UploadInProgress || s.ProgramUploadRequested ||
           s.ProgramUploadInProgress || s.ProgramDownloadInProgress || s.MenuSequence;
}

bool MonitorEngine::TransferOverTime() const {
    if (m_transferStartMs < 0 || !TransferRunning()) return false;
    return m_scheduler.NowMs() - m_transferStartMs > TransferTimeBoundMs(m_transferItems);
}

// A failed exchange of a transfer's request (refusals have their own limit); true when it
// ended the transfer.
bool MonitorEngine::CountTransferFailure() {
    using link::ExchangeResult;
    const ExchangeResult result = m_state.ExchangeResult;
    if (result == ExchangeResult::ExceptionReply || result == ExchangeResult::EchoMismatch ||
        !TransferRunning())
        return false;
    const FailedRequest request{m_requestKind, m_requestFunction, m_requestRegister,
                                m_requestCount};
    if (request == m_failedRequest && m_sameRequestFailures > 0) {
        ++m_sameRequestFailures;
    } else {
        m_failedRequest = request;
        m_sameRequestFailures = 1;
        m_heardSinceFailure = result != ExchangeResult::TimeOut || m_exchange.ReceivedTotal > 0;
    }
    // Four time-outs with nothing heard at all: a station that stopped answering, which the
    // poll cycle drops.
    if (m_sameRequestFailures <= kSameRequestFailureLimit || !m_heardSinceFailure) return false;
    EndTransfersAsUnreliable();
    return true;
}

void MonitorEngine::EndTransfersAsUnreliable() {
    m_sameRequestFailures = 0;
    m_failedRequest = {};
    m_transferStartMs = -1;
    m_state.GuardedWrite.Pending = false;
    m_state.GuardedWrite.Acknowledged = false;
    m_state.ParameterWrite.Pending = false;
    m_state.RereadParameters = true;
    m_endReason = std::string(text::LineUnreliable);
    m_display.SetText(names::ErrMessage, m_endReason);
    ClearTransfers(true);
    m_endReason.clear();
}

}  // namespace korvex::monitor
