// The monitor's exchange: the request frame, the reply as it arrives byte by byte, and the
// checks that decide whose reply it is and whether it can be used.
#include <algorithm>
#include <string_view>

#include "link/frame_codec.h"
#include "link/register_map.h"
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

}  // namespace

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
            const int baud = m_port.Settings().Baud;
            m_state.TimeOutTicks = baud >= 38400 ? 1 : baud < 9600 ? 3 : 2;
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

    // Two stations on one RTU line must hear a pause between their requests.
    if (rtu && m_state.ActiveSlotCount > 1) {
        m_gapTask = m_scheduler.Schedule(kRtuGapMs, [this] {
            m_gapTask = link::Scheduler::kNoTask;
            if (m_state.CloseRequested) {
                m_state.RequestOutstanding = false;
                CloseNow();
                return;
            }
            WriteRequest();
            Publish();
        });
        return;
    }
    WriteRequest();
}

void MonitorEngine::WriteRequest() {
    m_exchange.ReceiveLength = 0;
    m_exchange.ReceivedTotal = 0;
    m_exchange.Overflow = false;
    m_exchange.ExpectedFromHeader = 0;
    m_exchange.RtuGrace = false;
    m_exchange.Receive.fill(0);
    m_port.ArmTimer(m_timer, m_state.TimeOutTicks);
    m_port.SendRequest(m_exchange.RequestFrame);
}

void MonitorEngine::OnCharactersWaiting(std::span<const std::uint8_t> bytes) {
    // Bytes that come while nothing is asked (a reply after its time-out, noise) are nobody's.
    if (!m_state.RequestOutstanding || m_gapTask != link::Scheduler::kNoTask) return;
    m_port.DisarmTimer(m_timer);
    m_state.ConsecutiveTimeOuts = 0;
    const bool rtu = m_programState.LinkSettings.Rtu;
    ExchangeBuffers& x = m_exchange;
    for (std::uint8_t b : bytes) {
        if (x.ReceiveLength < x.Receive.size())
            x.Receive[x.ReceiveLength++] = b;
        else
            x.Overflow = true;
        x.LastByte = b;
        ++x.ReceivedTotal;
        if (!rtu) continue;
        if (x.ReceivedTotal == 1) {
            x.ExpectedFromHeader = kRtuUnknownReplyLength;
        } else if (x.ReceivedTotal == 2) {
            if (b == link::fn::WriteRegister) x.ExpectedFromHeader = 8;
            if (b == kWriteException) x.ExpectedFromHeader = 5;
        } else if (x.ReceivedTotal == 3 && x.Receive[1] == link::fn::ReadRegisters) {
            x.ExpectedFromHeader = static_cast<std::size_t>(b) + 5;
        }
    }
    const bool complete = rtu ? x.ReceivedTotal == x.ExpectedFromHeader : x.LastByte == '\n';
    if (!complete) {
        m_port.ArmTimer(m_timer, m_state.TimeOutTicks);
        return;
    }
    ReplyComplete();
    Publish();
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
        // Nothing answers a broadcast: its time-out is its end.
        if (m_requestKind == RequestKind::GuardedWrite) m_state.GuardedWrite.Pending = false;
        if (m_requestKind == RequestKind::ParameterWrite) m_state.ParameterWrite.Pending = false;
        if (m_download) m_download->AdvanceDownload(*this);
        SendNextRequest();
        Publish();
        return;
    }
    x.ReceiveLength = 0;
    m_state.ExchangeResult = link::ExchangeResult::TimeOut;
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
    if (x.Overflow) {
        m_state.ExchangeResult = link::ExchangeResult::FormatError;
    } else if (rtu) {
        bytes.assign(x.Receive.begin(),
                     x.Receive.begin() + static_cast<std::ptrdiff_t>(x.ReceiveLength));
        if (bytes.size() < 4) m_state.ExchangeResult = link::ExchangeResult::FormatError;
    } else {
        // ":" + hex pairs + CR LF; the pairs become bytes.
        const std::size_t n = x.ReceiveLength >= 3 ? (x.ReceiveLength - 3) / 2 : 0;
        const std::string_view text(reinterpret_cast<const char*>(x.Receive.data()), 2 * n + 1);
        if (x.ReceiveLength < 1 || x.Receive[0] != ':' || n < 3 ||
            !std::all_of(text.begin() + 1, text.end(), link::IsUpperHexDigit))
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
        // the monitor's back): the reply is not used; the cycle goes on past this request.
        m_wrongStation = true;
        m_state.ExchangeResult = link::ExchangeResult::FormatError;
        if (m_requestKind == RequestKind::Poll && m_requestEpoch == m_cycleEpoch) {
            if (m_requestStep == kIdentifyStep)
                m_stations[Index(m_requestSlot)].NeedsIdentification = true;
            AdvancePoll();
        }
    }
    if (m_state.ExchangeResult != link::ExchangeResult::Good) {
        ReportExchangeResult();
        SendNextRequest();
        return;
    }
    const std::uint8_t function = bytes[1];
    const std::size_t checkBytes = rtu ? 2 : 1;
    const std::span<const std::uint8_t> payload(bytes.data(), bytes.size() - checkBytes);
    if (IsDataFunction(function)) {
        DispatchData(payload);
    } else if (function == link::fn::WriteRegister || function == kWriteException) {
        DispatchWriteReply(bytes);
    } else if (m_requestKind == RequestKind::Poll && m_requestStep == kIdentifyStep &&
               (function == link::reg::KvlIdentReply || function == link::reg::KvlIdentException)) {
        if (m_requestEpoch == m_cycleEpoch) {
            DecodePollReply(function, {});
            AdvancePoll();
        }
    } else {
        m_state.ExchangeResult = link::ExchangeResult::ExceptionReply;
        m_replyFunction = function;
        m_replyCode = payload.size() > 2 ? payload[2] : 0;
    }
    ReportExchangeResult();
    SendNextRequest();
}

void MonitorEngine::DispatchData(std::span<const std::uint8_t> payload) {
    const std::uint8_t function = payload[1];
    const std::size_t byteCount = payload.size() > 2 ? payload[2] : 0;
    const std::size_t wanted = m_requestCount;
    // A reply with fewer words than asked for, or whose byte count does not fit the frame,
    // would have the decoders read what never came.
    if (function != m_requestFunction || payload.size() != 3 + byteCount ||
        byteCount / 2 < wanted) {
        m_state.ExchangeResult = function == m_requestFunction
                                     ? link::ExchangeResult::FormatError
                                     : link::ExchangeResult::ExceptionReply;
        m_replyFunction = function;
        return;
    }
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
            m_state.ExchangeResult = link::ExchangeResult::ExceptionReply;
            m_replyFunction = function;
            break;
    }
}

bool MonitorEngine::EchoMatches(std::span<const std::uint8_t> reply) const {
    return std::equal(reply.begin(), reply.end(), m_exchange.RequestBytes.begin(),
                      m_exchange.RequestBytes.end());
}

void MonitorEngine::DispatchWriteReply(std::span<const std::uint8_t> reply) {
    // After a KVN password write the station answers from its new protection level; whatever
    // the echo, it is identified and read again.
    if (m_state.PasswordWrite && SelectedModel() == link::kModelKvn) {
        m_state.PasswordWrite = false;
        m_state.ParameterWrite.Pending = false;
        m_state.ReidentifySelected = true;
        AdvancePoll();
        m_state.RereadParameters = true;
        return;
    }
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
            if (m_menu) m_menu->MenuEcho(*this);
            break;
        default:
            break;
    }
}

}  // namespace korvex::monitor
