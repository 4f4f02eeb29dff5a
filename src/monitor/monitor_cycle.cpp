// The monitor's next-request chooser, its poll cycle and the accounting of each exchange.
#include "link/catalogue.h"
#include "link/frame_codec.h"
#include "link/own_texts.h"
#include "link/register_map.h"
#include "monitor/control_names.h"
#include "monitor/monitor_engine.h"
#include "monitor/monitor_texts.h"
#include "monitor/poll_table.h"
#include "monitor/status_view.h"

namespace korvex::monitor {

// --- the next request ----------------------------------------------------------------------

void MonitorEngine::SendNextRequest() {
    if (m_state.ActiveSlotCount == 0) {
        ClearMainDisplay(m_display);
        CloseMonitorPort();
        return;
    }
    // A reply waiting for its quiet window is still the exchange in flight.
    if (!m_port.IsOpen() || m_state.RequestOutstanding || m_stale.Holding) return;
    if (TransferOverTime()) EndTransfersAsUnreliable();
    if (SelectedValid() && SendCompanionRequest()) return;
    SendPollRequest();
}

// The companions' conversations with the selected station, in their priority.
bool MonitorEngine::SendCompanionRequest() {
    if (m_state.BulkDownload && m_download)
        m_download->PrepareDownloadItem(*this);
    else if (m_state.ProgramDownloadInProgress && m_programWriter)
        m_programWriter->PrepareProgramWrite(*this);

    MonitorStation& station = Selected();
    m_state.TargetAddress = station.Address;
    std::uint8_t function = link::fn::WriteRegister;
    std::uint16_t reg = 0;
    std::uint16_t value = 1;
    m_writeAfterUnlock = false;
    if (m_state.GuardedWrite.Pending) {
        m_requestKind = RequestKind::GuardedWrite;
        reg = link::GuardRegister(station.Status.Model);
        value = m_programState.ControllerWords.UnlockWord;
    } else if (m_state.ParameterWrite.Pending) {
        m_requestKind = RequestKind::ParameterWrite;
        reg = m_state.ParameterWrite.Register;
        value = m_state.ParameterWrite.Value;
        // One unlock serves one guarded write.
        m_writeAfterUnlock = m_state.GuardedWrite.Acknowledged;
        m_state.GuardedWrite.Acknowledged = false;
    } else if ((m_state.UploadRequested || m_state.UploadInProgress) && m_upload) {
        m_state.UploadInProgress = true;
        m_state.UploadRequested = false;
        m_requestKind = RequestKind::ParameterUpload;
        function = link::fn::ReadRegisters;
        reg = m_state.UploadRegister;
    } else if ((m_state.ProgramUploadRequested || m_state.ProgramUploadInProgress) &&
               m_programReader) {
        m_state.ProgramUploadInProgress = true;
        m_state.ProgramUploadRequested = false;
        m_requestKind = RequestKind::ProgramUpload;
        function = link::fn::ReadRegisters;
        reg = m_state.ProgramUploadRegister;
    } else if (m_state.MenuSequence && m_menu) {
        const std::optional<MenuRequest> request = m_menu->NextMenuRequest(*this);
        if (!request) return false;
        m_requestKind = RequestKind::Menu;
        function = request->Function;
        reg = request->Register;
        value = request->CountOrValue;
    } else {
        return false;
    }
    m_requestSlot = m_state.SelectedSlot;
    m_requestStep = m_state.PollStep;
    ++station.RequestCount;
    ShowSlotCounters(m_display, m_requestSlot, station);
    SendRequest(function, reg, value);
    return true;
}

void MonitorEngine::SendPollRequest() {
    auto slotOfStep = [this] {
        return m_state.PollStep <= kLastStatusStep ? m_state.PollSlot : m_state.SelectedSlot;
    };
    auto requestOf = [this](int slot) {
        const StationStatus& s = m_stations[Index(slot)].Status;
        return PollRequestFor(m_state.PollStep, s.Model, s.KvnReduced());
    };
    int slot = slotOfStep();
    std::optional<PollRequest> request = SlotRunning(slot) ? requestOf(slot) : std::nullopt;
    if (!request) {
        // A step this family does not have: the status steps start over.
        RestartStatusSteps();
        slot = slotOfStep();
        if (!SlotRunning(slot)) return;
        request = requestOf(slot);
        if (!request) return;
    }
    MonitorStation& station = m_stations[Index(slot)];
    m_state.TargetAddress = station.Address;
    m_requestKind = RequestKind::Poll;
    m_writeAfterUnlock = false;
    m_requestSlot = slot;
    m_requestStep = m_state.PollStep;
    ++station.RequestCount;
    ShowSlotCounters(m_display, slot, station);
    SendRequest(request->Function, request->Register, request->Count);
}

// --- the poll cycle -----------------------------------------------------------------------

void MonitorEngine::AdvancePoll() {
    if (m_state.ActiveSlotCount == 0) return;
    if (m_state.ReidentifySelected && SelectedValid()) {
        m_state.ReidentifySelected = false;
        m_state.PollSlot = m_state.SelectedSlot;
        Selected().NeedsIdentification = true;
        m_state.PollStep = kIdentifyStep;
    } else if (m_state.PollStep <= kEndOfStatusStep) {
        if (m_state.PollStep == kIdentifyStep) {
            m_state.PollStep = kCapabilityStep;
        } else if (m_state.PollStep == kCapabilityStep) {
            m_state.PollStep = kFirstStatusStep;
            m_state.PollSlot = 0;
        } else {
            ++m_state.PollSlot;
        }
        WalkSlots();
    } else if (!SelectedValid()) {
        RestartStatusSteps();
    } else {
        const bool kv7 = SelectedModel() == link::kModelKv7;
        const int selected = m_state.SelectedSlot;
        if (m_state.PollStep == kLastCommonParameterStep && !kv7) {
            if (m_state.AdjustmentMode) {
                m_state.PollStep = kFirstAdjustStep;
                if (!m_state.GuardedWrite.Acknowledged) m_state.GuardedWrite.Pending = true;
                SetSlotLed(m_display, selected, Colour::Blue);
            } else {
                HideAdjustmentItems();
                SetSlotLed(m_display, selected, Colour::Lime);
                RestartStatusSteps();
            }
        } else if ((m_state.PollStep == kSecondAdjustStep && !kv7) ||
                   m_state.PollStep >= kLastParameterStep) {
            SetSlotLed(m_display, selected, Colour::Lime);
            RestartStatusSteps();
        } else {
            ++m_state.PollStep;
        }
    }
    MonitorStation& landed = m_stations[Index(m_state.PollSlot)];
    if (landed.Running && landed.NeedsIdentification) {
        landed.NeedsIdentification = false;
        m_state.PollStep = kIdentifyStep;
        if (m_state.PollSlot == m_state.SelectedSlot) m_state.RereadParameters = true;
    }
}

// Moves PollSlot (and PollStep past slot 3) to the next slot the current step visits: every
// running slot, and at step 8 only those running a program.
void MonitorEngine::WalkSlots() {
    // Bounded: every pass either visits a slot or moves a step on, and the status steps end
    // in a restart at step 2, which a running slot always takes.
    for (int guard = 0; guard < 4 * kSlotCount * kLastParameterStep; ++guard) {
        if (m_state.PollSlot >= kSlotCount) {
            m_state.PollSlot = 0;
            ++m_state.PollStep;
        }
        if (m_state.PollStep >= kEndOfStatusStep) {
            if (EndOfStatusSteps()) return;
            continue;
        }
        const MonitorStation& s = m_stations[Index(m_state.PollSlot)];
        const bool visit =
            s.Running && (m_state.PollStep != kProgramStatusStep || s.Status.ProgramFlag != 0);
        if (visit) return;
        ++m_state.PollSlot;
    }
}

// True when the cycle goes on with the selected station's parameter block; false when it
// starts over at step 2 with slot 0.
bool MonitorEngine::EndOfStatusSteps() {
    const std::int64_t now = m_scheduler.NowMs();
    if (m_state.CycleEndAtMs >= 0) {
        m_state.LastCycleMs = now - m_state.CycleEndAtMs;
        m_display.SetText(names::CycleTime, std::to_string(m_state.LastCycleMs) + " ms");
    }
    m_state.CycleEndAtMs = now;
    if (CycleCompleted) CycleCompleted();
    m_state.PollSlot = 0;
    if (SelectedValid() && Selected().Status.KvnReduced()) {
        // This KVN answers no parameter block; its panel is laid out from what is known.
        m_state.RereadParameters = false;
        if (!m_reducedPanelShown) {
            m_reducedPanelShown = true;
            if (m_parameterBlock) m_parameterBlock->LayoutReducedPanel(*this);
            if (!m_state.TrendView) {
                m_state.ParameterPanelShown = true;
                m_display.SetVisible(names::ParaPl, true);
            }
        }
        m_state.PollStep = kFirstStatusStep;
        return false;
    }
    if (m_state.RereadParameters && SelectedValid()) {
        m_state.RereadParameters = false;
        m_state.PollSlot = m_state.SelectedSlot;
        m_state.PollStep = kFirstParameterStep;
        SetSlotLed(m_display, m_state.SelectedSlot, Colour::Yellow);
        return true;
    }
    m_state.PollStep = kFirstStatusStep;
    return false;
}

void MonitorEngine::RestartStatusSteps() {
    m_state.PollStep = kFirstStatusStep;
    m_state.PollSlot = 0;
    WalkSlots();
}

// --- decoding -------------------------------------------------------------------------------

void MonitorEngine::DecodePollReply(std::uint8_t function, std::span<const std::uint16_t> words) {
    const int slot = m_requestSlot;
    const int step = m_requestStep;
    MonitorStation& station = m_stations[Index(slot)];
    const DecodeContext context{slot == m_state.SelectedSlot, m_state.AdjustmentMode};
    const PollRequest request{m_requestFunction, m_requestRegister, m_requestCount};
    const ReplyWords reply(request.Register, words);
    DecodeOutcome outcome;
    if (step == kIdentifyStep) {
        outcome = DecodeModelWord(station.Status, function, words, context);
    } else if (step == kCapabilityStep) {
        outcome = DecodeCapabilityWords(station.Status, reply, context);
    } else if (step <= kEndOfStatusStep) {
        if (!station.Running) return;
        outcome = DecodeStatusWords(station.Status, step, reply, context);
    } else if (slot != m_state.SelectedSlot) {
        // The operator selected another station while this block was on its way: its values
        // are not the panel's.
        return;
    } else if (step == kFirstAdjustStep || step == kSecondAdjustStep) {
        if (m_parameterBlock) m_parameterBlock->DecodeAdjustBlock(*this, slot, step, reply);
        // A KVL's adjustment block is one read.
        if (station.Status.Model == link::kModelKvl) m_state.PollStep = kSecondAdjustStep;
    } else {
        if (m_parameterBlock) m_parameterBlock->DecodeParameterBlock(*this, slot, step, reply);
    }
    ApplyOutcome(slot, step, outcome);
}

void MonitorEngine::ApplyOutcome(int slot, int step, const DecodeOutcome& o) {
    const MonitorStation& station = m_stations[Index(slot)];
    const StationStatus& s = station.Status;
    const ViewContext v{slot, slot == m_state.SelectedSlot, m_state.AdjustmentMode, m_scaleHeight};
    if (o.RereadParameters) m_state.RereadParameters = true;
    if (o.ShowModelPanel) ShowSelectedModel();
    if (o.ShowProcessValues) ShowProcessValues(m_display, s, v);
    if (o.ShowOutputs) ShowOutputs(m_display, s, v);
    if (o.ShowStatusLamps) ShowStatusLamps(m_display, s, v);
    if (o.ShowProgramStatus) ShowProgramStatus(m_display, s, v);
    if (o.ShowCounterValues && v.Selected) ShowCounterValues(m_display, s);
    if (o.ShowPeaks && v.Selected) ShowPeaks(m_display, s);
    if (o.ShowCtAndEvents) ShowCtAndEvents(m_display, s, slot);
    if (o.ShowRemoteInput) ShowRemoteInput(m_display, s, slot);
    if (o.UploadEnabled) m_display.SetEnabled(names::Upload1, *o.UploadEnabled);
    if (o.RampSoakEnabled) m_display.SetEnabled(names::RampSoakProgram1, *o.RampSoakEnabled);
    if (o.LevelAndHideEnabled) m_display.SetEnabled(names::LevelAndHide, true);
    if (o.ShowProtection && ProtectionRead) ProtectionRead(slot, step);
}

// --- accounting -----------------------------------------------------------------------------

std::string MonitorEngine::ErrorText() const {
    using link::ExchangeResult;
    switch (m_state.ExchangeResult) {
        case ExchangeResult::Good:
            return {};
        case ExchangeResult::FormatError:
            return std::string(m_wrongStation ? link::msg::FunctionAddressError
                                              : link::msg::ReplyFormatError);
        case ExchangeResult::ChecksumError:
            return std::string(link::msg::ReplyChecksumError);
        case ExchangeResult::ExceptionReply: {
            std::string text = link::ExceptionReplyMessage(m_replyFunction, m_replyCode);
            // The unlock was taken and still the guarded register is not: the controller
            // expects another unlock word.
            if (IsWriteException(m_replyFunction) && m_writeAfterUnlock &&
                m_replyCode == kNotAllowedNow)
                return korvex::text::TrArg(text::CheckUnlockWord, {korvex::text::Tr(text)});
            return text;
        }
        case ExchangeResult::TimeOut:
            // A reply did come, too soon to be this request's; when nothing else came for as
            // long as it takes to drop a station, the line may have no wire at all.
            if (m_port.EarlyReplyBytes() > 0)
                return m_port.EarlyReplyRun() > kTimeOutLimit
                           ? std::string(link::own::EarlyReplyDroppedWithHint)
                           : std::string(link::own::EarlyReplyDropped);
            return std::string(link::msg::ReceiveTimeOut);
        case ExchangeResult::EchoMismatch:
            return std::string(link::msg::WriteEchoMismatch);
    }
    return {};
}

Colour MonitorEngine::GoodLampColour(int slot) const {
    if (slot != m_state.SelectedSlot || m_state.PollStep < kFirstParameterStep) return Colour::Lime;
    const bool adjust =
        m_state.PollStep == kFirstAdjustStep || m_state.PollStep == kSecondAdjustStep;
    return adjust && SelectedModel() != link::kModelKv7 ? Colour::Blue : Colour::Yellow;
}

// The slot charged is the one the request went to: its poll slot for the status steps, the
// selected slot for the parameter block and every companion's request.
link::TrafficSource MonitorEngine::TrafficSourceNow() const {
    if (m_state.BulkDownload) return link::TrafficSource::Parameters;
    if (m_state.ProgramDownloadInProgress) return link::TrafficSource::Programs;
    switch (m_requestKind) {
        case RequestKind::ParameterUpload:
            return link::TrafficSource::Parameters;
        case RequestKind::ProgramUpload:
            return link::TrafficSource::Programs;
        case RequestKind::Menu:
            return link::TrafficSource::Menus;
        default:
            return link::TrafficSource::Monitor;
    }
}

void MonitorEngine::ReportTraffic() {
    m_port.ReportTraffic(link::TrafficOutcomeOf(m_state.ExchangeResult, m_wrongStation),
                         m_state.TimeOutTicks, ErrorText());
}

void MonitorEngine::ReportExchangeResult() {
    if (m_port.TrafficListening()) ReportTraffic();
    const int slot = m_requestSlot;
    MonitorStation& station = m_stations[Index(slot)];
    if (m_state.ExchangeResult == link::ExchangeResult::Good) {
        // Refusals are counted per write, across the unlocks and reads in between.
        m_state.ConsecutiveTimeOuts = 0;
        m_state.ConsecutiveBadReplies = 0;
        m_state.ConsecutiveRefusals = 0;
        m_state.ReadExceptions = 0;
        m_sameRequestFailures = 0;
        if (station.Running) SetSlotLed(m_display, slot, GoodLampColour(slot));
        return;
    }
    ++station.ErrorCount;
    for (int s = 0; s < kSlotCount; ++s)
        m_display.SetText(names::ErrCnt(s), std::to_string(m_stations[Index(s)].ErrorCount));
    if (station.Running) {
        m_display.SetColour(names::ErrMessage, Colour::Red);
        SetSlotLed(m_display, slot, Colour::Red);
    }
    const std::string text = ErrorText();
    m_display.SetText(names::ErrMessage, text);
    if (ExchangeFailed) ExchangeFailed(slot, m_state.TargetAddress, m_state.ExchangeResult, text);
    if (m_state.ExchangeResult == link::ExchangeResult::ExceptionReply &&
        (IsReadException(m_replyFunction) || IsWriteException(m_replyFunction)) &&
        ++m_state.ConsecutiveRefusals > kRefusingStationLimit) {
        // Every register refused, whatever is asked: not a controller that can be served.
        m_state.ConsecutiveRefusals = 0;
        DropSlot(slot);
        return;
    }
    if (CountTransferFailure()) return;
    switch (m_state.ExchangeResult) {
        case link::ExchangeResult::ExceptionReply:
            if (IsWriteException(m_replyFunction)) {
                CountRefusal(slot);
            } else if (IsReadException(m_replyFunction)) {
                if (++m_state.ReadExceptions > kExceptionLimit) AbandonOnExceptions(slot);
            } else {
                CountBadReply(slot);
            }
            break;
        case link::ExchangeResult::EchoMismatch:
            CountRefusal(slot);
            break;
        case link::ExchangeResult::FormatError:
        case link::ExchangeResult::ChecksumError:
            CountBadReply(slot);
            break;
        case link::ExchangeResult::TimeOut:
            if (++m_state.ConsecutiveTimeOuts > kTimeOutLimit) {
                m_state.ConsecutiveTimeOuts = 0;
                DropSlot(slot);
            }
            break;
        default:
            break;
    }
}

// A refused write (its exception reply, or an echo that does not match) is counted against the
// item: the same register and value of the same conversation. A transfer prepares a refused
// item again, its unlock first; the unlock's good echo must not make the item look new.
void MonitorEngine::CountRefusal(int slot) {
    const RefusedItem item{m_requestKind, slot, m_requestRegister, m_requestCount};
    // A single write is dropped at its refusal; only a transfer prepares it again.
    const bool transfer =
        m_state.BulkDownload || m_state.ProgramDownloadInProgress || m_state.MenuSequence;
    if (item == m_refusedItem && transfer) {
        ++m_state.WriteExceptions;
    } else {
        m_refusedItem = item;
        m_state.WriteExceptions = 1;
    }
    if (m_state.WriteExceptions > kRefusalLimit) AbandonOnExceptions(slot);
}

// A station that answers only what cannot be used fails like one that does not answer.
void MonitorEngine::CountBadReply(int slot) {
    if (++m_state.ConsecutiveBadReplies <= kBadReplyLimit) return;
    m_state.ConsecutiveBadReplies = 0;
    DropSlot(slot);
}

// A station that keeps refusing a register must not hold up the line: whatever asked for it
// is given up and the cycle moves past the step.
void MonitorEngine::AbandonOnExceptions(int slot) {
    m_state.GuardedWrite.Pending = false;
    m_state.GuardedWrite.Acknowledged = false;
    m_state.ParameterWrite.Pending = false;
    ClearTransfers(true);
    if (slot == m_state.SelectedSlot) m_state.RereadParameters = true;
    m_state.WriteExceptions = 0;
    m_state.ReadExceptions = 0;
    m_refusedItem = {};
    if (m_requestKind == RequestKind::Poll) AdvancePoll();
}

void MonitorEngine::DropSlot(int slot) {
    MonitorStation& station = m_stations[Index(slot)];
    m_state.ConsecutiveTimeOuts = 0;
    m_state.ConsecutiveBadReplies = 0;
    m_state.ConsecutiveRefusals = 0;
    if (!station.Running) return;
    station.Running = false;
    station.Status.ProgramFlag = 0;
    CountActiveSlots();
    if (slot == m_state.SelectedSlot) ClearTransfers(true);
    ApplySlotRunState(slot);
    AdvancePoll();
}

}  // namespace korvex::monitor
