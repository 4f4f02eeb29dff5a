// The defence of a transfer's reads whose replies do not say which register they answer: a
// KV7's program words (0x1200..0x142F), its parameter words and the menu attributes. Every
// reply of those reads has the same shape, so a frame owed to another request (a copy that a
// device server sends twice, the late answer of a read that timed out and was asked again, a
// stale buffer replayed before the real answer) would be taken for this one's and a shifted
// program saved as a good one. Two rules keep them apart:
// - owed frames: a read that timed out with nothing heard may still be answered. The same
//   register may be asked again (either answer is right for it), but nothing else goes out
//   until the frames owed have come and been dropped, or the line stayed quiet long enough
//   for them (as late as answers came before, at least one time-out, and half a time-out);
// - careful mode: once the line showed frames nobody asked for during such a transfer, the
//   words taken so far are read again (once), and from then on a word is taken only after the
//   line stayed quiet for a window after its reply. The window is one time-out until copies
//   of replies show how late they come, at most one time-out. Whatever comes in the window
//   makes the word doubtful and the register is asked again, unless it is an exact copy of
//   the reply. A reply of the same bytes as the word taken before (a copy that came late, or
//   the previous reply replayed, when the station was busy and never heard the request) is
//   taken only when a second request for the register gets it too.
// On a clean line neither rule waits: nothing is owed and no stale frame was seen.
#include <algorithm>
#include <cmath>

#include "link/frame_codec.h"
#include "link/register_map.h"
#include "monitor/monitor_engine.h"

namespace korvex::monitor {

namespace {
constexpr int kQuietWindowsToHalve = 8;
}  // namespace

bool MonitorEngine::AmbiguousRead(std::uint8_t function, std::uint16_t reg) const {
    if (function != link::fn::ReadRegisters) return false;
    // The image ports answer with the byte's index and value: their words name themselves.
    const std::uint8_t model = SelectedModel();
    return reg != link::ParameterImagePort(model) && reg != link::StepImagePort(model);
}

bool MonitorEngine::AmbiguousRequest() const {
    const bool transferRead = m_requestKind == RequestKind::ParameterUpload ||
                              m_requestKind == RequestKind::ProgramUpload ||
                              m_requestKind == RequestKind::Menu;
    return transferRead && AmbiguousRead(m_requestFunction, m_requestRegister);
}

bool MonitorEngine::AmbiguousConversation() const {
    const MonitorState& s = m_state;
    if (s.MenuSequence) return true;
    if ((s.UploadRequested || s.UploadInProgress) &&
        AmbiguousRead(link::fn::ReadRegisters, s.UploadRegister))
        return true;
    return (s.ProgramUploadRequested || s.ProgramUploadInProgress) &&
           AmbiguousRead(link::fn::ReadRegisters, s.ProgramUploadRegister);
}

std::int64_t MonitorEngine::ReadTimeOutMs() const {
    int ticks = kAsciiTimeOutTicks;
    if (m_programState.LinkSettings.Rtu) {
        const int baud = m_port.Settings().Baud;
        ticks = baud >= 38400 ? 1 : baud < 9600 ? 3 : 2;
    }
    return static_cast<std::int64_t>(ticks) * link::kTickMs;
}

// Bytes or a frame that belong to no request: a transfer whose words do not name their
// register turns careful (and reads again what it took), its window a whole time-out at first.
void MonitorEngine::NoteStaleEvidence() {
    if (m_stale.Careful || !AmbiguousConversation()) return;
    const std::int64_t span = ReadTimeOutMs();
    m_stale.WindowMs = span;
    m_stale.Careful = true;
    RestartAmbiguousReads();
}

void MonitorEngine::RestartAmbiguousReads() {
    ++m_trace.ReadsRestarted;
    // A request already built for a register of the old count is built again.
    const bool queued = m_gapTask != link::Scheduler::kNoTask;
    if (queued) {
        m_scheduler.Cancel(m_gapTask);
        m_gapTask = link::Scheduler::kNoTask;
        m_state.RequestOutstanding = false;
    } else if (m_state.RequestOutstanding) {
        // The answer on its way is for a register of the old count.
        m_stale.VoidReply = true;
    }
    if ((m_state.UploadRequested || m_state.UploadInProgress) && m_upload)
        m_upload->RestartReads(*this);
    if ((m_state.ProgramUploadRequested || m_state.ProgramUploadInProgress) && m_programReader)
        m_programReader->RestartReads(*this);
    if (m_state.MenuSequence && m_menu) m_menu->RestartReads(*this);
    if (queued) SendNextRequest();
}

// A read that timed out unheard owes its frame.
void MonitorEngine::NoteOwedFrame() {
    StaleFrameState& s = m_stale;
    const bool same = s.Owed > 0 && s.OwedFunction == m_requestFunction &&
                      s.OwedRegister == m_requestRegister && s.OwedAddress == m_state.TargetAddress;
    if (!same) {
        s.Owed = 0;
        s.OwedFunction = m_requestFunction;
        s.OwedRegister = m_requestRegister;
        s.OwedAddress = m_state.TargetAddress;
        s.OwedFirstSentAtMs = m_exchange.SentAtMs;
    }
    ++s.Owed;
    s.OwedLastSentAtMs = m_exchange.SentAtMs;
}

// A reply taken while frames are owed for the same register: it may be the late one.
void MonitorEngine::LearnOwedLateness(std::int64_t now) {
    if (m_stale.Owed == 0) return;
    m_stale.OwedLateMs = std::max(m_stale.OwedLateMs, now - m_stale.OwedFirstSentAtMs);
}

// A frame that starts while the next request waits for the owed ones.
void MonitorEngine::CountOwedArrival(std::int64_t now) {
    StaleFrameState& s = m_stale;
    --s.Owed;
    ++m_trace.OwedFramesDrained;
    s.OwedLateMs = std::max(s.OwedLateMs, now - s.OwedLastSentAtMs);
    if (s.Owed > 0) return;
    // All came: the request goes once the line is quiet.
    NeedQuietLine();
    if (m_gapTask != link::Scheduler::kNoTask) {
        m_scheduler.Cancel(m_gapTask);
        ScheduleWrite(QuietMs());
    }
}

bool MonitorEngine::MustDrainOwed(std::uint8_t function, std::uint16_t reg) const {
    const StaleFrameState& s = m_stale;
    return s.Owed > 0 && !(function == s.OwedFunction && reg == s.OwedRegister &&
                           m_state.TargetAddress == s.OwedAddress);
}

// As late as answers came before (at least a time-out), and half a time-out more: the lateness
// learned from a reply to the read asked again is the lateness of the first asking, or less.
std::int64_t MonitorEngine::OwedDeadlineMs() const {
    const std::int64_t timeOut = ReadTimeOutMs();
    const std::int64_t late = std::max(timeOut, m_stale.OwedLateMs);
    return m_stale.OwedLastSentAtMs + late + timeOut / 2 + QuietMs();
}

// At least a reply's wire time and a tick: a stale frame sent right before the real answer
// has the answer behind it by then.
std::int64_t MonitorEngine::LeastWindowMs() const {
    const std::int64_t margin = std::max<std::int64_t>(QuietMs(), link::kTickMs);
    const auto reply = static_cast<std::int64_t>(std::ceil(WireMs(m_stale.HeldFrame.size())));
    const std::int64_t copies = m_stale.CopyLateMs >= 0 ? m_stale.CopyLateMs : 0;
    return std::min(std::max(reply, copies) + margin, std::max(ReadTimeOutMs(), reply + margin));
}

std::int64_t MonitorEngine::CarefulWindowMs() const {
    return std::max(m_stale.WindowMs, LeastWindowMs());
}

// --- the reply held for its quiet window -------------------------------------------------

void MonitorEngine::HoldReply(std::span<const std::uint8_t> payload) {
    StaleFrameState& s = m_stale;
    s.Holding = true;
    s.HeldFrame.assign(
        m_exchange.Receive.begin(),
        m_exchange.Receive.begin() + static_cast<std::ptrdiff_t>(m_exchange.ReceiveLength));
    s.HeldPayload.assign(payload.begin(), payload.end());
    s.Heard.clear();
    s.HeldEndMs = m_scheduler.NowMs();
    ScheduleHeldRelease(CarefulWindowMs());
}

void MonitorEngine::ScheduleHeldRelease(std::int64_t delayMs) {
    m_scheduler.Cancel(m_holdTask);
    m_holdTask = m_scheduler.Schedule(delayMs, [this] {
        m_holdTask = link::Scheduler::kNoTask;
        ReleaseHeldReply();
    });
}

void MonitorEngine::TakeHeldBytes(std::span<const std::uint8_t> bytes) {
    StaleFrameState& s = m_stale;
    const std::int64_t now = m_scheduler.NowMs();
    for (std::uint8_t b : bytes) {
        s.Heard.push_back(b);
        const bool prefix = s.Heard.size() <= s.HeldFrame.size() &&
                            std::equal(s.Heard.begin(), s.Heard.end(), s.HeldFrame.begin());
        if (!prefix) {
            s.QuietWindows = 0;
            DropHeldReply();
            return;
        }
        if (s.Heard.size() == s.HeldFrame.size()) {
            // A copy of the reply: harmless, and it tells how late copies come.
            ++m_trace.CopiesIgnored;
            if (s.Owed > 0) --s.Owed;
            s.CopyLateMs = std::max(s.CopyLateMs, now - s.HeldEndMs);
            s.WindowMs = LeastWindowMs();
            s.QuietWindows = 0;
            s.Heard.clear();
        }
    }
    ScheduleHeldRelease(CarefulWindowMs());
}

void MonitorEngine::ReleaseHeldReply() {
    StaleFrameState& s = m_stale;
    if (!s.Holding) return;
    if (s.HeldVoid) {
        s.Holding = s.HeldVoid = false;
        s.Heard.clear();
        SendNextRequest();
        Publish();
        return;
    }
    if (!s.Heard.empty()) {
        // Part of a frame came and stopped: not the reply's copy.
        DropHeldReply();
        return;
    }
    s.Holding = false;
    // The same bytes as the word taken before may be its copy, or this register's answer when
    // it holds the same value: a second answer to a request of its own decides.
    const bool repeat = s.HeldFrame == s.TakenFrame;
    const bool confirmed = s.Confirming && s.ConfirmFunction == m_requestFunction &&
                           s.ConfirmRegister == m_requestRegister;
    if (repeat && !confirmed) {
        ++m_trace.RepeatsAskedAgain;
        s.Confirming = true;
        s.ConfirmFunction = m_requestFunction;
        s.ConfirmRegister = m_requestRegister;
        NeedQuietLine();
        SendNextRequest();
        Publish();
        return;
    }
    s.Confirming = false;
    s.TakenFrame = s.HeldFrame;
    // A run of windows without a copy: copies come no later than the least window, if at all.
    if (++s.QuietWindows >= kQuietWindowsToHalve) {
        s.QuietWindows = 0;
        s.WindowMs = std::max(s.WindowMs / 2, LeastWindowMs());
    }
    const std::vector<std::uint8_t> payload = std::move(s.HeldPayload);
    m_state.ExchangeResult = link::ExchangeResult::Good;
    DispatchWords(payload);
    ReportExchangeResult();
    SendNextRequest();
    Publish();
}

// Another frame came in the window: the word is not taken and the register is asked again
// once the line is quiet.
void MonitorEngine::DropHeldReply() {
    m_scheduler.Cancel(m_holdTask);
    m_holdTask = link::Scheduler::kNoTask;
    m_stale.Holding = m_stale.HeldVoid = false;
    m_stale.Heard.clear();
    ++m_trace.WordsInvalidated;
    m_state.ExchangeResult = link::ExchangeResult::FormatError;
    NeedQuietLine();
    m_stale.QuietAfterDropMs = CarefulWindowMs();
    ReportExchangeResult();
    SendNextRequest();
    Publish();
}

void MonitorEngine::ResetStaleFrames(bool keepLearned) {
    if (!keepLearned) {
        m_scheduler.Cancel(m_holdTask);
        m_holdTask = link::Scheduler::kNoTask;
        m_stale = {};
        return;
    }
    // What the line showed stays learned; the new transfer starts trusting it again. A reply
    // still held for the conversation before goes to no one when its window ends.
    if (m_stale.Holding) m_stale.HeldVoid = true;
    m_stale.Careful = false;
    m_stale.QuietWindows = 0;
    m_stale.Confirming = false;
    m_stale.TakenFrame.clear();
}

}  // namespace korvex::monitor
