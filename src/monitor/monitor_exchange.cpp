// The monitor's exchange: the request frame, the reply as it arrives byte by byte, and the
// checks that decide whose reply it is and whether it can be used.
//
// A frame that is not the answer to the request on the wire (a duplicate, a reply that came
// after its time-out, the adapter's copy of the request) must never be taken for it; the wire
// tells them apart:
// - no byte of a reply can arrive before the request's own characters have left the wire
//   (on a line that takes wire time); such bytes are dropped;
// - a reply carries the function asked and exactly the byte count asked;
// - after a time-out or an unusable reply the next request waits until the line has been
//   quiet (3.5 characters, and one tick in ASCII), and what came meanwhile is dropped;
// - a 2-wire RS-485 adapter hands the request itself back: that copy is skipped.
// A reply that cannot complete (a babbling line) ends as a format error at the Modbus maximum
// length or at its wire time plus the time-out, so nothing can hold a reply open for ever.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "link/frame_codec.h"
#include "link/register_map.h"
#include "link/reply_assembly.h"
#include "monitor/control_names.h"
#include "monitor/monitor_engine.h"
#include "monitor/poll_table.h"

namespace korvex::monitor {

namespace {

bool IsDataFunction(std::uint8_t function) {
    return function == link::fn::ReadRegisters || function == link::fn::ControllerRead;
}
bool IsWriteFunction(std::uint8_t function) {
    return function == link::fn::WriteRegister || function == link::fn::ControllerWrite;
}

int BitsPerCharacter(const link::PortSettings& s) {
    return 1 + s.DataBits + (s.Parity == link::Parity::None ? 0 : 1) + s.StopBits;
}

}  // namespace

double MonitorEngine::WireMs(std::size_t characters) const {
    if (!m_port.TakesWireTime()) return 0;
    const link::PortSettings& s = m_port.Settings();
    return static_cast<double>(characters) * BitsPerCharacter(s) * 1000.0 / std::max(1, s.Baud);
}

std::int64_t MonitorEngine::QuietMs() const {
    const link::PortSettings& s = m_port.Settings();
    const double chars = 3.5 * BitsPerCharacter(s) * 1000.0 / std::max(1, s.Baud);
    std::int64_t ms = std::max<std::int64_t>(2, static_cast<std::int64_t>(std::ceil(chars)));
    if (!m_programState.LinkSettings.Rtu) ms = std::max<std::int64_t>(ms, link::kTickMs);
    return ms;
}

// After a word made doubtful by stale frames, the line must stay quiet for the careful window
// before the register is asked again: the stale frames still on their way pass first.
std::int64_t MonitorEngine::RequiredQuietMs() const {
    return std::max(QuietMs(), m_stale.QuietAfterDropMs);
}

void MonitorEngine::NeedQuietLine() {
    m_quietNeeded = true;
    m_quietSinceMs = m_scheduler.NowMs();
}

void MonitorEngine::SendRequest(std::uint8_t function, std::uint16_t reg,
                                std::uint16_t countOrValue) {
    const bool rtu = m_programState.LinkSettings.Rtu;
    const std::uint8_t station =
        m_state.Broadcast ? 0 : static_cast<std::uint8_t>(m_state.TargetAddress);
    const std::vector<std::uint8_t> body =
        link::MakeRequestBody(station, function, reg, countOrValue);
    m_exchange.RequestFrame = link::EncodeFrame(rtu, body);
    m_exchange.RequestBytes = body;
    if (rtu) {
        m_exchange.RequestBytes = m_exchange.RequestFrame;
    } else {
        m_exchange.RequestBytes.push_back(link::ComputeLrc(body));
    }
    m_requestFunction = function;
    m_requestRegister = reg;
    m_requestCount = countOrValue;

    const bool data = IsDataFunction(function);
    const bool write = IsWriteFunction(function);
    if (rtu) {
        if (m_state.LongWrite) {
            m_state.TimeOutTicks = kRtuLongWriteTimeOutTicks;
            m_state.LongWrite = false;
        } else {
            m_state.TimeOutTicks = static_cast<int>(ReadTimeOutMs() / link::kTickMs);
        }
        m_exchange.ExpectedFromRequest = data ? countOrValue * 2u + 5 : write ? 8 : 3;
    } else {
        if (m_state.Broadcast)
            m_state.TimeOutTicks = kBroadcastTimeOutTicks;
        else if (m_state.GuardedWrite.Pending || m_state.ParameterWrite.Pending)
            m_state.TimeOutTicks = kAsciiWriteTimeOutTicks;
        else
            m_state.TimeOutTicks = kAsciiTimeOutTicks;
        m_exchange.ExpectedFromRequest = data ? countOrValue * 4u + 11 : write ? 17 : 5;
    }
    m_state.RequestOutstanding = true;
    m_requestEpoch = m_cycleEpoch;

    // Two stations on one RTU line must hear a pause between their requests; after a failed
    // exchange the line must fall quiet first.
    std::int64_t delay = rtu && m_state.ActiveSlotCount > 1
                             ? link::RtuGapAt(m_programState.RtuGapMs, m_port.Settings())
                             : 0;
    if (m_quietNeeded) {
        ++m_trace.QuietWaits;
        delay = std::max(delay, std::max(m_quietSinceMs, m_lastByteAtMs) + RequiredQuietMs() -
                                    m_scheduler.NowMs());
    }
    // Another register waits for the frames still owed to the one before.
    if (MustDrainOwed(function, reg))
        delay = std::max<std::int64_t>(
            delay, std::max<std::int64_t>(1, OwedDeadlineMs() - m_scheduler.NowMs()));
    if (delay > 0) {
        ScheduleWrite(delay);
        return;
    }
    m_quietNeeded = false;
    m_stale.QuietAfterDropMs = 0;
    WriteRequest();
}

void MonitorEngine::ScheduleWrite(std::int64_t delayMs) {
    m_gapTask = m_scheduler.Schedule(delayMs, [this] {
        m_gapTask = link::Scheduler::kNoTask;
        WriteWhenQuiet();
    });
}

void MonitorEngine::WriteWhenQuiet() {
    if (m_state.CloseRequested) {
        m_state.RequestOutstanding = false;
        CloseNow();
        return;
    }
    if (MustDrainOwed(m_requestFunction, m_requestRegister)) {
        const std::int64_t left = OwedDeadlineMs() - m_scheduler.NowMs();
        if (left > 0) {
            ScheduleWrite(left);
            return;
        }
        // The line stayed quiet for as long as answers came late: those frames were lost.
        m_stale.Owed = 0;
    }
    if (m_quietNeeded) {
        const std::int64_t now = m_scheduler.NowMs();
        const std::int64_t wait =
            std::max(m_quietSinceMs, m_lastByteAtMs) + RequiredQuietMs() - now;
        // A line that never falls quiet holds the request back for one time-out at most; the
        // reply then fails and counts toward dropping the station.
        const bool waitedLongEnough =
            now - m_quietSinceMs >= static_cast<std::int64_t>(m_state.TimeOutTicks) * link::kTickMs;
        if (wait > 0 && !waitedLongEnough) {
            ScheduleWrite(wait);
            return;
        }
        m_quietNeeded = false;
        m_stale.QuietAfterDropMs = 0;
    }
    WriteRequest();
    Publish();
}

void MonitorEngine::RestartAssembly() {
    ExchangeBuffers& x = m_exchange;
    x.ReceiveLength = 0;
    x.ReceivedTotal = 0;
    x.Overflow = false;
    x.ExpectedFromHeader = 0;
    x.FirstByteAtMs = -1;
}

void MonitorEngine::WriteRequest() {
    ExchangeBuffers& x = m_exchange;
    RestartAssembly();
    x.RtuGrace = false;
    x.Babbling = false;
    x.EchoMatched = 0;
    x.Receive.fill(0);
    m_stale.VoidReply = false;
    x.SentAtMs = m_scheduler.NowMs();
    // One millisecond of slack for the clock's resolution at both ends.
    x.EarliestReplyMs = static_cast<double>(x.SentAtMs) + WireMs(x.RequestFrame.size()) - 1.0;
    m_port.ArmTimer(m_timer, m_state.TimeOutTicks);
    link::TrafficNote note;
    if (m_port.TrafficListening()) {
        note.Source = TrafficSourceNow();
        note.Framing = m_programState.LinkSettings.Rtu ? link::TrafficFraming::Rtu
                                                       : link::TrafficFraming::Ascii;
    }
    m_port.SendRequest(x.RequestFrame, note);
}

// The adapter's copy of the request, by the rule every engine shares (link/reply_assembly.h).
bool MonitorEngine::IsAdapterEcho(std::int64_t now) const {
    return link::IsAdapterEcho(m_requestFunction, static_cast<double>(now),
                               static_cast<double>(m_exchange.SentAtMs),
                               WireMs(m_exchange.RequestFrame.size()));
}

// One byte off the line; true when it completes the reply (or ends one that cannot complete).
bool MonitorEngine::TakeByte(std::uint8_t b, std::int64_t now, bool rtu) {
    ExchangeBuffers& x = m_exchange;
    // A whole frame that ends before the request and a frame of its length could have crossed
    // the wire began before the request had left: a copy of an earlier reply, not this one's.
    // It is dropped and the reply is looked for afresh.
    auto completeTooSoon = [&] {
        if (!link::CompleteTooSoon(static_cast<double>(now), static_cast<double>(x.SentAtMs),
                                   WireMs(x.RequestFrame.size()), WireMs(x.ReceivedTotal)))
            return false;
        m_trace.EarlyBytes += x.ReceivedTotal;
        m_port.NoteEarlyReply(x.ReceivedTotal);
        RestartAssembly();
        return true;
    };
    if (link::TakeEchoByte(x.EchoMatched, x.RequestFrame, b) && IsAdapterEcho(now)) {
        ++m_trace.EchoesSkipped;
        RestartAssembly();
        return false;
    }
    if (static_cast<double>(now) < x.EarliestReplyMs) {
        ++m_trace.EarlyBytes;
        m_port.NoteEarlyReply(1);
        return false;
    }
    if (x.FirstByteAtMs < 0) {
        x.FirstByteAtMs = now;
        x.DeadlineMs = now + static_cast<std::int64_t>(std::ceil(WireMs(x.ExpectedFromRequest))) +
                       static_cast<std::int64_t>(m_state.TimeOutTicks) * link::kTickMs;
    }
    if (x.ReceiveLength < x.Receive.size())
        x.Receive[x.ReceiveLength++] = b;
    else
        x.Overflow = true;
    x.LastByte = b;
    ++x.ReceivedTotal;
    if (rtu) {
        const std::size_t length =
            link::RtuReplyLength(std::span(x.Receive.data(), x.ReceiveLength));
        const bool known =
            length != link::kRtuLengthNotYetKnown && length != link::kRtuLengthBySilence;
        x.ExpectedFromHeader = known ? length : kRtuUnknownReplyLength;
        // While every byte so far repeats the request, the adapter's copy may still be coming:
        // the first bytes of the identification request look like a whole short reply.
        const bool complete = known && x.EchoMatched <= 0 && x.ReceivedTotal >= length;
        if (complete && !completeTooSoon()) return true;
    } else if (b == '\n') {
        if (!completeTooSoon()) return true;
    }
    if (x.ReceivedTotal >= (rtu ? link::kMaxRtuReplyBytes : link::kMaxAsciiReplyChars)) {
        x.Babbling = true;
        return true;
    }
    return false;
}

void MonitorEngine::OnCharactersWaiting(std::span<const std::uint8_t> bytes) {
    const std::int64_t now = m_scheduler.NowMs();
    const bool afterQuiet = now - m_lastByteAtMs >= QuietMs();
    m_lastByteAtMs = now;
    m_heardSinceFailure = true;
    if (m_stale.Holding) {
        TakeHeldBytes(bytes);
        return;
    }
    // Bytes that come while nothing is asked (a reply after its time-out, noise, what comes
    // during the wait for a quiet line) are nobody's; a frame that starts then is one owed to
    // a read that timed out, or stale.
    if (!m_state.RequestOutstanding || m_gapTask != link::Scheduler::kNoTask) {
        m_trace.IdleBytes += bytes.size();
        if (afterQuiet && m_stale.Owed > 0)
            CountOwedArrival(now);
        else if (afterQuiet)
            NoteStaleEvidence();
        return;
    }
    const bool rtu = m_programState.LinkSettings.Rtu;
    ExchangeBuffers& x = m_exchange;
    const std::uint64_t earlyBefore = m_trace.EarlyBytes;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // TakeByte drops a whole frame complete too soon to be this request's; the early
        // bytes it counts are stale evidence below.
        if (!TakeByte(bytes[i], now, rtu)) continue;
        const std::span<const std::uint8_t> after = bytes.subspan(i + 1);
        m_trace.BytesAfterReply += after.size();
        if (x.Babbling) ++m_trace.CutOffReplies;
        if (!after.empty() || m_trace.EarlyBytes != earlyBefore) NoteStaleEvidence();
        m_port.DisarmTimer(m_timer);
        ReplyComplete();
        // A reply held for its quiet window already has company.
        if (m_stale.Holding && !after.empty()) TakeHeldBytes(after);
        Publish();
        return;
    }
    if (m_trace.EarlyBytes != earlyBefore) NoteStaleEvidence();
    // Nothing of a reply yet (early bytes, the adapter's echo): the reply timer runs on.
    if (x.FirstByteAtMs < 0) return;
    if (now >= x.DeadlineMs) {
        x.Babbling = true;
        ++m_trace.CutOffReplies;
        m_port.DisarmTimer(m_timer);
        ReplyComplete();
        Publish();
        return;
    }
    m_port.ArmTimer(m_timer, m_state.TimeOutTicks);
}

void MonitorEngine::ReplyComplete() {
    m_state.RequestOutstanding = false;
    if (m_state.CloseRequested) {
        CloseNow();
        return;
    }
    HandleReply();
}

void MonitorEngine::OnTimerFired(link::SerialPort::TimerHandle timer) {
    if (timer != m_timer || !m_state.RequestOutstanding) return;
    m_port.DisarmTimer(m_timer);
    if (m_state.CloseRequested) {
        m_state.RequestOutstanding = false;
        CloseNow();
        return;
    }
    ExchangeBuffers& x = m_exchange;
    if (m_programState.LinkSettings.Rtu && x.ReceivedTotal > 0) {
        // An RTU reply whose length the header does not tell (an exception, the identification)
        // ends in silence; a short one gets one more time-out to finish.
        if (x.ReceivedTotal < x.ExpectedFromRequest && !x.RtuGrace) {
            x.RtuGrace = true;
            m_port.ArmTimer(m_timer, m_state.TimeOutTicks);
            return;
        }
        x.RtuGrace = false;
        m_state.RequestOutstanding = false;
        HandleReply();
        Publish();
        return;
    }
    m_state.RequestOutstanding = false;
    if (m_state.Broadcast) {
        m_port.ReportTraffic(link::TrafficOutcome::Broadcast, m_state.TimeOutTicks);
        // Nothing answers a broadcast: its time-out is its end. The guard's time-out stands
        // for its echo, so that the guarded item follows it; only an item's moves on.
        if (m_requestKind == RequestKind::GuardedWrite) {
            m_state.GuardedWrite.Pending = false;
            m_state.GuardedWrite.Acknowledged = true;
        } else {
            if (m_requestKind == RequestKind::ParameterWrite)
                m_state.ParameterWrite.Pending = false;
            if (m_download) m_download->AdvanceDownload(*this);
        }
        SendNextRequest();
        Publish();
        return;
    }
    // Part of a frame that stopped is no one's reply; a read that heard nothing owes its frame.
    if (x.ReceivedTotal > 0)
        NoteStaleEvidence();
    else if (AmbiguousRequest())
        NoteOwedFrame();
    x.ReceiveLength = 0;
    m_state.ExchangeResult = link::ExchangeResult::TimeOut;
    // The reply may still come; it must not meet the next request.
    NeedQuietLine();
    if (m_requestKind == RequestKind::Menu && m_menu) m_menu->MenuTimedOut(*this);
    ReportExchangeResult();
    SendNextRequest();
    Publish();
}

void MonitorEngine::HandleReply() {
    m_state.ExchangeResult = link::ExchangeResult::Good;
    m_wrongStation = false;
    m_replyFunction = 0;
    m_replyCode = 0;
    const bool rtu = m_programState.LinkSettings.Rtu;
    const ExchangeBuffers& x = m_exchange;
    std::vector<std::uint8_t> bytes;  // the reply in binary, its check included
    if (x.Overflow || x.Babbling) {
        m_state.ExchangeResult = link::ExchangeResult::FormatError;
    } else if (rtu) {
        bytes.assign(x.Receive.begin(),
                     x.Receive.begin() + static_cast<std::ptrdiff_t>(x.ReceiveLength));
        // Shorter than its own header says: cut short.
        const bool cutShort = x.ExpectedFromHeader != kRtuUnknownReplyLength &&
                              x.ReceiveLength < x.ExpectedFromHeader;
        if (bytes.size() < 4 || cutShort)
            m_state.ExchangeResult = link::ExchangeResult::FormatError;
    } else {
        // ":" + hex pairs + CR LF; the pairs become bytes.
        const std::size_t length = x.ReceiveLength;
        const bool framed = length >= 9 && x.Receive[0] == ':' && x.Receive[length - 2] == '\r' &&
                            x.Receive[length - 1] == '\n' && (length - 3) % 2 == 0;
        const std::string_view text(reinterpret_cast<const char*>(x.Receive.data()),
                                    framed ? length - 2 : 0);
        if (!framed || !std::all_of(text.begin() + 1, text.end(), link::IsUpperHexDigit))
            m_state.ExchangeResult = link::ExchangeResult::FormatError;
        else
            bytes = link::HexBodyToBytes(text);
    }
    if (m_state.ExchangeResult == link::ExchangeResult::Good) {
        if (rtu) {
            const std::size_t n = bytes.size() - 2;
            const std::uint16_t crc = link::ComputeCrc16(std::span(bytes).first(n));
            if (bytes[n] != (crc & 0xFF) || bytes[n + 1] != (crc >> 8))
                m_state.ExchangeResult = link::ExchangeResult::ChecksumError;
        } else if (bytes[1] != link::reg::KvlIdentReply) {
            // A KVL's own identification answer carries no valid LRC.
            if (link::ComputeLrc(std::span(bytes).first(bytes.size() - 1)) != bytes.back())
                m_state.ExchangeResult = link::ExchangeResult::ChecksumError;
        }
    }
    if (m_state.ExchangeResult == link::ExchangeResult::Good && bytes[0] != m_state.TargetAddress) {
        // Another station answered (an address used twice, a station re-configured behind
        // the monitor's back): the reply is not used and the same request goes out again.
        m_wrongStation = true;
        m_state.ExchangeResult = link::ExchangeResult::FormatError;
    }
    if (m_state.ExchangeResult != link::ExchangeResult::Good) {
        NeedQuietLine();
        NoteStaleEvidence();
        ReportExchangeResult();
        SendNextRequest();
        return;
    }
    if (m_stale.VoidReply) {
        // The transfer started its reads over: this answer is for a request of before.
        m_stale.VoidReply = false;
        ReportExchangeResult();
        SendNextRequest();
        return;
    }
    const std::uint8_t function = bytes[1];
    const std::size_t checkBytes = rtu ? 2 : 1;
    const std::span<const std::uint8_t> payload(bytes.data(), bytes.size() - checkBytes);
    const std::uint8_t code = payload.size() > 2 ? payload[2] : 0;
    const bool identifying = m_requestKind == RequestKind::Poll && m_requestStep == kIdentifyStep;
    if (identifying &&
        (function == link::reg::KvlIdentReply || function == link::reg::KvlIdentException)) {
        if (m_requestEpoch == m_cycleEpoch) {
            DecodePollReply(function, {});
            AdvancePoll();
        }
    } else if (function == m_requestFunction && IsDataFunction(function)) {
        DispatchData(payload);
    } else if (function == m_requestFunction && IsWriteFunction(function)) {
        DispatchWriteReply(bytes);
    } else if (IsWriteFunction(m_requestFunction) && IsWriteException(function)) {
        DispatchWriteRefusal(function, code);
    } else {
        // A refused read, or a function that answers nothing that was asked.
        m_state.ExchangeResult = link::ExchangeResult::ExceptionReply;
        m_replyFunction = function;
        m_replyCode = code;
        if (!(IsDataFunction(m_requestFunction) && IsReadException(function))) {
            NeedQuietLine();
            NoteStaleEvidence();
        }
    }
    if (m_stale.Holding) return;
    if (m_state.ExchangeResult == link::ExchangeResult::FormatError ||
        m_state.ExchangeResult == link::ExchangeResult::EchoMismatch) {
        NeedQuietLine();
        NoteStaleEvidence();
    }
    ReportExchangeResult();
    SendNextRequest();
}

void MonitorEngine::DispatchData(std::span<const std::uint8_t> payload) {
    const std::size_t byteCount = payload.size() > 2 ? payload[2] : 0;
    const std::size_t wanted = m_requestCount;
    // Exactly the words asked for: a reply of another length answers another request.
    if (payload.size() != 3 + byteCount || byteCount != 2 * wanted) {
        m_state.ExchangeResult = link::ExchangeResult::FormatError;
        return;
    }
    if (AmbiguousRequest()) {
        LearnOwedLateness(m_scheduler.NowMs());
        if (m_stale.Careful) return HoldReply(payload);
        m_stale.TakenFrame.assign(
            m_exchange.Receive.begin(),
            m_exchange.Receive.begin() + static_cast<std::ptrdiff_t>(m_exchange.ReceiveLength));
    }
    DispatchWords(payload);
}

void MonitorEngine::DispatchWords(std::span<const std::uint8_t> payload) {
    const std::uint8_t function = payload[1];
    const std::size_t byteCount = payload[2];
    std::vector<std::uint16_t> words(byteCount / 2);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<std::uint16_t>(payload[3 + 2 * i] << 8 | payload[4 + 2 * i]);
    switch (m_requestKind) {
        case RequestKind::ParameterUpload:
            if (m_upload) m_upload->StoreUploadWord(*this, words[0]);
            break;
        case RequestKind::ProgramUpload:
            if (m_programReader) m_programReader->StoreProgramWord(*this, words[0]);
            break;
        case RequestKind::Menu:
            if (m_menu) m_menu->MenuWord(*this, words[0]);
            break;
        case RequestKind::Poll:
            // A reply to a request sent before the cycle started over belongs to no step.
            if (m_requestEpoch != m_cycleEpoch) break;
            DecodePollReply(function, words);
            AdvancePoll();
            break;
        default:
            m_state.ExchangeResult = link::ExchangeResult::FormatError;
            break;
    }
}

bool MonitorEngine::EchoMatches(std::span<const std::uint8_t> reply) const {
    return std::equal(reply.begin(), reply.end(), m_exchange.RequestBytes.begin(),
                      m_exchange.RequestBytes.end());
}

// After a KVN password write the station answers from its new protection level; whatever
// the answer, it is identified and read again.
bool MonitorEngine::TakePasswordAnswer() {
    if (!m_state.PasswordWrite || SelectedModel() != link::kModelKvn) return false;
    // Only the password's own write: an unlock or another write answered meanwhile (a list
    // still open) goes its ordinary way.
    const bool passwordRegister = m_requestRegister >= link::reg::kvn::PasswordLevel0 &&
                                  m_requestRegister <= link::reg::kvn::Password3Enable;
    if (m_requestKind != RequestKind::ParameterWrite || !passwordRegister) return false;
    m_state.PasswordWrite = false;
    m_state.ParameterWrite.Pending = false;
    m_state.ReidentifySelected = true;
    AdvancePoll();
    m_state.RereadParameters = true;
    return true;
}

void MonitorEngine::DispatchWriteReply(std::span<const std::uint8_t> reply) {
    if (TakePasswordAnswer()) return;
    const WriteOutcome sent{m_requestRegister, m_requestCount, link::ExchangeResult::Good};
    if (!EchoMatches(reply)) {
        m_state.ExchangeResult = link::ExchangeResult::EchoMismatch;
        m_state.ParameterWrite.Pending = false;
        m_state.GuardedWrite.Pending = false;
        m_state.RereadParameters = true;
        if (m_requestKind == RequestKind::ParameterWrite && WriteDone)
            WriteDone({sent.Register, sent.Value, link::ExchangeResult::EchoMismatch});
        return;
    }
    switch (m_requestKind) {
        case RequestKind::GuardedWrite:
            m_state.GuardedWrite.Pending = false;
            m_state.GuardedWrite.Acknowledged = true;
            break;
        case RequestKind::ParameterWrite:
            // The item went through: the next one starts its own count of refusals.
            m_refusedItem = {};
            m_state.WriteExceptions = 0;
            if (m_state.BulkDownload && m_download)
                m_download->AdvanceDownload(*this);
            else if (m_state.ProgramDownloadInProgress && m_programWriter)
                m_programWriter->ProgramWriteEchoed(*this);
            else
                m_state.RereadParameters = true;
            m_state.ParameterWrite.Pending = false;
            if (WriteDone) WriteDone(sent);
            break;
        case RequestKind::Menu:
            m_refusedItem = {};
            m_state.WriteExceptions = 0;
            if (m_menu) m_menu->MenuEcho(*this);
            break;
        default:
            break;
    }
}

// The station refused the write (0x86, or 0xE8 for the controllers' own write): a single
// write is dropped; a transfer prepares it again and its refusals are counted.
void MonitorEngine::DispatchWriteRefusal(std::uint8_t function, std::uint8_t code) {
    if (TakePasswordAnswer()) return;
    m_state.ExchangeResult = link::ExchangeResult::ExceptionReply;
    m_replyFunction = function;
    m_replyCode = code;
    m_state.ParameterWrite.Pending = false;
    m_state.GuardedWrite.Pending = false;
    m_state.RereadParameters = true;
    if (m_requestKind == RequestKind::ParameterWrite && WriteDone)
        WriteDone({m_requestRegister, m_requestCount, link::ExchangeResult::ExceptionReply});
}

}  // namespace korvex::monitor
