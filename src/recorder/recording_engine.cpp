/*
 * Polls the stations in the slot table one after another and turns each round of replies into one
 * record and one chart column. A start opens the port, sends the first request and arms a one-shot
 * timer that re-arms itself. Replies come back through the router's handler, which fills the
 * record buffer and moves the current slot on; past the last slot the cycle is stamped, written
 * and reset, and the next tick opens a new one. A tick sends only when no request is outstanding
 * and no RTU gap is pending. Methods change the view and then publish it, so the window sees
 * finished states.
 */
#include "recorder/recording_engine.h"

#include <sys/stat.h>

#include <algorithm>

#include "link/catalogue.h"
#include "link/frame_codec.h"
#include "link/link_settings.h"
#include "recorder/recorder_texts.h"

namespace korvex::recorder {

namespace {

// Upper bound for a station address; 0 is kept for a slot that is not in use.
constexpr int kMaxAddress = 247;

// True for whatever stat can reach, a directory included; a path that stat cannot examine counts
// as absent.
bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

RecordingEngine::RecordingEngine(link::ProgramState& state, link::Port1Router& router,
                                 link::Scheduler& scheduler)
    : m_programState(state), m_router(router), m_scheduler(scheduler) {
    // Matches the default of the view's ComAddr, whose first box holds 1 and the others 0.
    m_slots[0].Address = 1;
    ApplyIdleView();
}

// The flag goes down first, so a callback that fires during the teardown returns before it touches
// the engine. Later ones find the weak pointer expired. No callback to the window is made from
// here.
RecordingEngine::~RecordingEngine() {
    *m_alive = false;
    m_scheduler.Cancel(m_timerTask);
    m_scheduler.Cancel(m_gapTask);
    if (m_running) CloseRecorderPort();
}

// --- view ------------------------------------------------------------------------------------

void RecordingEngine::Publish() {
    // Calling an empty std::function throws, hence this test before each callback; the window may
    // leave callbacks unset.
    if (ViewChanged) ViewChanged();
}

void RecordingEngine::ShowError(const std::string& text) { m_view.ErrMess = text; }

// The slot is not checked here: callers pass 0 to 9.
void RecordingEngine::SetSlotColour(int slot, SpinColour colour) {
    m_view.ComAddrColour[static_cast<std::size_t>(slot)] = colour;
}

// Leaves ErrMess and the slot colours alone, so after a stop the last error stays readable and a
// dropped station stays red until the next start or FormShow.
void RecordingEngine::ApplyIdleView() {
    m_view.Running = false;
    m_view.BackGndPColour = PanelColour::Lime;
    m_view.StartBtCaption = std::string(link::msg::CaptionStart);
    m_view.StartBtHint = std::string(link::msg::HintStartRecording);
    m_view.SaveBtEnabled = true;
    m_view.RePlayBtEnabled = true;
    m_view.SampleTimeEnabled = true;
    m_view.SampleEditVisible = m_view.SampleTime == 0;
    m_view.ComAddrEnabled = true;
    m_view.ScaleControlsEnabled = true;
}

void RecordingEngine::ApplyRunningView() {
    m_view.Running = true;
    m_view.BackGndPColour = PanelColour::Red;
    m_view.StartBtCaption = std::string(link::msg::CaptionStop);
    m_view.StartBtHint = std::string(link::msg::HintStopRecording);
    // The failure counts and drop marks must be clear before the first request:
    // CompleteSampleCycle writes the no-value mark for any slot whose FailedAt is not -1.
    for (int i = 0; i < kSlotCount; ++i) {
        RecorderSlot& s = m_slots[static_cast<std::size_t>(i)];
        s.ErrorCount = 0;
        s.FailedAt = -1;
        SetSlotColour(i, s.Shown ? SpinColour::White : SpinColour::Silver);
    }
    m_view.ScaleControlsEnabled = false;
    m_view.SaveBtEnabled = false;
    m_view.RePlayBtEnabled = false;
    m_view.LoopCnt = kLoopCountCleared;
    m_view.SampleTimeEnabled = false;
    m_view.ComAddrEnabled = false;
}

// --- the window's events ---------------------------------------------------------------------

void RecordingEngine::FormShow() {
    StopTimer();
    for (int i = 0; i < kSlotCount; ++i) {
        RecorderSlot& s = m_slots[static_cast<std::size_t>(i)];
        s.Shown = true;
        // During a run the colours stay, so a dropped station is still recognisable as red.
        if (!m_running) SetSlotColour(i, SpinColour::White);
    }
    if (!m_running) ApplyIdleView();
    Publish();
}

void RecordingEngine::FormClose() {
    if (m_running) EndRun();
    // Also closes the port when no recording ran. After EndRun this is a second call;
    // m_portLostTaken keeps it from handing back an empty handler.
    CloseRecorderPort();
    m_writer.Close();
    Publish();
}

// Only the spin box value changes here. The slot, and so the polling, takes it over in
// ReloadAddresses or DevicePL0Click. An address of 300 becomes 247, -5 becomes 0.
void RecordingEngine::ComAddrChange(int slot, int address) {
    if (slot < 0 || slot >= kSlotCount) return;
    m_view.ComAddr[static_cast<std::size_t>(slot)] = std::clamp(address, 0, kMaxAddress);
    Publish();
}

void RecordingEngine::SampleTimeChange(int sampleTime) {
    // TimerIntervalMs reads this value at each StartTimer, so a change made during a run counts
    // from the next re-arming.
    m_view.SampleTime = std::clamp(sampleTime, 0, kMaxSampleTime);
    m_view.SampleEditVisible = m_view.SampleTime == 0;
    Publish();
}

// Also gives dropped stations their address back, since FailedAt is not looked at. The cast loses
// nothing, because ComAddr is held to 0..247 wherever it is set.
void RecordingEngine::ReloadAddresses() {
    for (std::size_t i = 0; i < kSlotCount; ++i)
        m_slots[i].Address = static_cast<std::uint8_t>(m_view.ComAddr[i]);
}

void RecordingEngine::DevicePL0Click(int slot) {
    if (slot < 0 || slot >= kSlotCount) return;
    // A dropped slot keeps address 0; otherwise a click on any panel would bring it back into the
    // running cycle.
    for (std::size_t i = 0; i < kSlotCount; ++i)
        if (m_slots[i].FailedAt == -1)
            m_slots[i].Address = static_cast<std::uint8_t>(m_view.ComAddr[i]);
    RecorderSlot& s = m_slots[static_cast<std::size_t>(slot)];
    if (s.Address == 0) return;
    s.Shown = !s.Shown;
    SetSlotColour(slot, s.Shown ? SpinColour::White : SpinColour::Silver);
    Publish();
}

void RecordingEngine::StartBtClick() {
    if (m_running) {
        EndRun();
        Publish();
        return;
    }
    // An old message must go before the steps below, which may set a new one.
    m_view.ErrMess.clear();
    ReloadAddresses();
    // With every address at 0 there is nothing to ask, and the start ends before the port or the
    // file is touched.
    m_currentSlot = NextActiveSlot(0);
    if (m_currentSlot == kNoSlot) {
        ApplyIdleView();
        Publish();
        return;
    }
    m_running = true;
    // ArmSaving has already asked about an existing file, so the first start does not ask. After
    // one file was created, a further start would replace that recording and needs a new answer.
    // With no ConfirmOverwrite set, the answer counts as no.
    const bool createFile = m_savingArmed && !m_writer.IsOpen();
    if (createFile && m_fileCreatedOnce &&
        !(ConfirmOverwrite && ConfirmOverwrite(OverwriteQuestion(m_savePath)))) {
        // A refusal cancels this start and the saving too, so the next start records without a
        // file.
        DisarmSaving();
        m_running = false;
        ApplyIdleView();
        Publish();
        return;
    }
    // The port before the file: a port that cannot be opened leaves the file as it was.
    link::PortError error;
    if (!OpenRecorderPort(&error)) {
        // A failed OpenRecorderPort returns before it replaces the reply and lost-port handlers,
        // so only the flags and the claim on the port are undone here.
        m_running = false;
        m_router.Recorder.Waiting = false;
        if (m_programState.PortOwner == link::owner::Recorder)
            m_programState.PortOwner = link::owner::None;
        ApplyIdleView();
        ShowError(error.Message);
        if (PortFailed) PortFailed(error);
        Publish();
        return;
    }
    if (createFile) {
        RecordHeader header;
        for (std::size_t i = 0; i < kSlotCount; ++i) header.Addresses[i] = m_slots[i].Address;
        header.SampleTime = static_cast<std::uint8_t>(m_view.SampleTime);
        if (m_writer.Create(m_savePath, header))
            m_fileCreatedOnce = true;
        else
            StopSaving(m_writer.LastError());
    }
    // Does not touch ErrMess, so a message from StopSaving just above stays visible.
    ApplyRunningView();
    if (ClearChart) ClearChart();
    m_record.fill(0);
    m_sampleCounter = 0;
    m_deviceReturn.End();
    // The first sample is asked for at once; the timer only paces what follows.
    SendSampleRequest();
    StartTimer();
    Publish();
}

// --- saving ----------------------------------------------------------------------------------

bool RecordingEngine::ArmSaving(const std::string& path) {
    // Saving cannot be armed during a run, because the file is created only in StartBtClick.
    if (m_running || path.empty()) return false;
    const std::string file = WithRecordExtension(path);
    // The question is about the name with its extension, which is the file that would be replaced.
    // A refusal also disarms a name armed earlier.
    if (FileExists(file) && !(ConfirmOverwrite && ConfirmOverwrite(OverwriteQuestion(file)))) {
        DisarmSaving();
        return false;
    }
    m_savePath = file;
    m_savingArmed = true;
    // The overwrite question for this name is settled, so the first start may create the file
    // without asking again.
    m_fileCreatedOnce = false;
    m_view.SaveBtDown = true;
    Publish();
    return true;
}

void RecordingEngine::DisarmSaving() {
    m_savingArmed = false;
    m_view.SaveBtDown = false;
    Publish();
}

// Does not publish: its callers run inside steps that publish at their end. The recording itself
// goes on.
void RecordingEngine::StopSaving(const std::string& message) {
    m_writer.Close();
    m_savingArmed = false;
    m_view.SaveBtDown = false;
    ShowError(korvex::text::TrArg(own::SavingStopped, {message}));
    if (FileFailed) FileFailed(message);
}

// --- replay ----------------------------------------------------------------------------------

void RecordingEngine::EnterReplay() {
    if (m_running) EndRun();
    m_writer.Close();
    DisarmSaving();
    CloseRecorderPort();
    // CloseRecorderPort gives up only the recorder's own claim; replay clears the owner whoever it
    // was.
    m_programState.PortOwner = link::owner::None;
    for (auto& pv : m_view.PV) pv.clear();
    Publish();
}

void RecordingEngine::ShowRecordHeader(const RecordHeader& header) {
    for (int i = 0; i < kSlotCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // A header byte can hold up to 255, so 250 is shown and used as 247.
        m_view.ComAddr[k] = std::min<int>(header.Addresses[k], kMaxAddress);
        RecorderSlot& s = m_slots[k];
        s.Address = static_cast<std::uint8_t>(m_view.ComAddr[k]);
        s.Shown = true;
        s.FailedAt = -1;
        s.ErrorCount = 0;
        SetSlotColour(i, SpinColour::White);
    }
    m_view.SampleTime = std::min<int>(header.SampleTime, kMaxSampleTime);
    m_view.SampleEditVisible = m_view.SampleTime == 0;
    m_view.SampleTimeEnabled = false;
    Publish();
}

void RecordingEngine::LeaveReplay() {
    m_view.SampleTimeEnabled = true;
    m_view.ComAddrEnabled = true;
    // The spin boxes still hold the replayed file's addresses unless they were changed since;
    // those from before the replay do not come back.
    ReloadAddresses();
    Publish();
}

// --- the port --------------------------------------------------------------------------------

bool RecordingEngine::OpenRecorderPort(link::PortError* error) {
    link::SerialPort& port = m_router.Port();
    const link::LinkSettings& link = m_programState.LinkSettings;
    m_router.Recorder.Rtu = link.Rtu;
    // In 55 ms ticks this allows about 825 ms for ASCII, 165 ms for RTU at 4800 baud and 110 ms at
    // 9600 baud.
    m_router.Recorder.Ticks =
        link.Rtu ? (link.Baud < 9600 ? kRtuSlowReplyTicks : kRtuReplyTicks) : kAsciiReplyTicks;
    // TryReopen calls this with the port already open again; then the settings are skipped and
    // only the claims below are renewed.
    if (!port.IsOpen()) {
        if (auto bad = link::ApplyLinkSettings(link, port, &m_programState.ComPorts,
                                               DevicePathOverride.value_or(std::string{}))) {
            if (error) *error = *bad;
            return false;
        }
        if (!port.Open(error)) return false;
    }
    m_programState.PortOwner = link::owner::Recorder;
    // The router can outlive the engine, so its handlers hold a weak pointer and test it before
    // they use `this`.
    std::weak_ptr<bool> alive = m_alive;
    m_router.Recorder.HandleReply = [this, alive] {
        if (!alive.expired() && *alive.lock()) HandleSampleReply();
    };
    // While it records, a lost device is the recorder's to wait for (no box from the main
    // window); the main window's handler comes back when the port closes.
    if (!m_portLostTaken) m_previousPortLost = std::move(m_router.PortLost);
    // On a reopen the router already holds the recorder's own handler. Without this flag that one
    // would be saved over the main window's, which could then not be given back.
    m_portLostTaken = true;
    m_router.PortLost = [this, alive](const link::PortError& e) {
        if (!alive.expired() && *alive.lock()) OnPortLost(e);
    };
    m_router.AddRecorderTimer();
    return true;
}

void RecordingEngine::CloseRecorderPort() {
    // A request held back for the RTU gap must not go out on a closed port.
    m_scheduler.Cancel(m_gapTask);
    m_gapTask = link::Scheduler::kNoTask;
    m_router.Recorder.Waiting = false;
    if (m_programState.PortOwner == link::owner::Recorder)
        m_programState.PortOwner = link::owner::None;
    // The port's events go to the next window that opens it (the firmware update).
    m_router.Recorder.HandleReply = nullptr;
    if (m_portLostTaken) {
        m_router.PortLost = std::move(m_previousPortLost);
        m_previousPortLost = nullptr;
        m_portLostTaken = false;
    }
    link::SerialPort& port = m_router.Port();
    if (m_router.Recorder.Timer != link::SerialPort::kNoTimer)
        port.DisarmTimer(m_router.Recorder.Timer);
    if (port.IsOpen()) port.Close();
}

// --- the sample clock ------------------------------------------------------------------------

void RecordingEngine::StartTimer() {
    // Cancelling first keeps at most one tick pending, however often this is called.
    StopTimer();
    std::weak_ptr<bool> alive = m_alive;
    m_timerTask = m_scheduler.Schedule(TimerIntervalMs(), [this, alive] {
        if (alive.expired() || !*alive.lock()) return;
        // The task has fired and its id is spent; it is cleared before Timer1Timer stores the id
        // of the next one.
        m_timerTask = link::Scheduler::kNoTask;
        Timer1Timer();
    });
}

void RecordingEngine::StopTimer() {
    m_scheduler.Cancel(m_timerTask);
    m_timerTask = link::Scheduler::kNoTask;
}

void RecordingEngine::Timer1Timer() {
    if (!m_running) return;
    // Re-armed before the work, so a stop caused by the work below cancels the new tick as well.
    StartTimer();
    if (m_deviceReturn.Gone()) {
        TryReopen();
        return;
    }
    // A request on the line, or one held back for the RTU gap: this tick has nothing to do.
    if (Waiting() || m_gapTask != link::Scheduler::kNoTask) return;
    // Opens a new cycle, or repeats the request of a slot whose reply failed. At 500 ms with
    // ASCII, a request that gets no answer times out after about 825 ms: the tick at 500 ms finds
    // it waiting, the one at 1000 ms asks again.
    SendSampleRequest();
}

// --- the cycle -------------------------------------------------------------------------------

int RecordingEngine::NextActiveSlot(int from) const {
    // With addresses 1, 0, 0, 7 and the rest 0, a search from 1 gives slot 3 and a search from 4
    // gives kNoSlot. A start past the last slot is allowed and gives kNoSlot too.
    for (int i = std::max(from, 0); i < kSlotCount; ++i)
        if (m_slots[static_cast<std::size_t>(i)].Address != 0) return i;
    return kNoSlot;
}

void RecordingEngine::SendSampleRequest() {
    if (m_currentSlot >= kNoSlot) return;
    const std::uint8_t address = m_slots[static_cast<std::size_t>(m_currentSlot)].Address;
    const auto body = link::MakeRequestBody(address, link::fn::ReadRegisters, kProcessValueRegister,
                                            kProcessValueCount);
    const auto frame = link::EncodeFrame(m_programState.LinkSettings.Rtu, body);
    // Set before the send, so that a port lost while sending still ends the cycle with a record.
    m_cycleOpen = true;
    m_router.SendRecorderRequest(frame);
}

void RecordingEngine::HandleSampleReply() {
    // Drops a reply that arrives after the stop or when no slot is due.
    if (!m_running || m_currentSlot >= kNoSlot) return;
    // Taken before the checks and callbacks, so the time they need counts towards the RTU gap.
    const std::int64_t handledAt = m_scheduler.NowMs();
    const auto slot = static_cast<std::size_t>(m_currentSlot);
    int value = 0;
    if (m_router.Buffer.Status == link::kReplyTimeOut)
        m_status = m_router.Port().EarlyReplyBytes() > 0 ? status::EarlyReply : status::TimeOut;
    else
        m_status = CheckSampleReply(m_router.Recorder.Rtu, m_router.Buffer.Received(),
                                    m_slots[slot].Address, &value);
    if (m_router.Port().TrafficListening()) ReportTraffic();
    // A failure normally leaves m_currentSlot where it is, and the next tick asks the same station
    // again.
    if (m_status != status::Good) {
        HandleSampleError();
        Publish();
        return;
    }
    if (StoreTrendValue) StoreTrendValue(m_currentSlot, value);
    // Each slot owns two record bytes, high byte first: a value of -2 in slot 3 is 0xFFFE and
    // gives byte 6 = 0xFF, byte 7 = 0xFE.
    const auto word = static_cast<std::uint16_t>(value);
    m_record[2 * slot] = static_cast<std::uint8_t>(word >> 8);
    m_record[2 * slot + 1] = static_cast<std::uint8_t>(word & 0xFF);
    m_view.PV[slot] = RecordValueText(value);
    // Must follow the storing above, because after the last slot it writes the record out and
    // clears the buffer.
    AdvanceAfterReply(handledAt);
    Publish();
}

void RecordingEngine::ReportTraffic() {
    using link::TrafficOutcome;
    // Stands for the exception codes, which have no case of their own below.
    TrafficOutcome outcome = TrafficOutcome::Exception;
    switch (m_status) {
        case status::Good:
        case status::MeasurementError:  // a good reply that carries the controller's error
            outcome = TrafficOutcome::Good;
            break;
        case status::TimeOut:
        case status::EarlyReply:
            outcome = TrafficOutcome::TimeOut;
            break;
        case status::Format:
            outcome = TrafficOutcome::FormatError;
            break;
        case status::Checksum:
            outcome = TrafficOutcome::ChecksumError;
            break;
        default:
            break;
    }
    // A measurement error is logged with a good outcome but still carries its text here.
    const std::string detail =
        m_status == status::Good ? std::string() : std::string(StatusText(m_status));
    m_router.Port().ReportTraffic(outcome, m_router.Recorder.Ticks, detail);
}

void RecordingEngine::AdvanceAfterReply(std::int64_t handledAtMs) {
    m_currentSlot = NextActiveSlot(m_currentSlot + 1);
    if (m_currentSlot == kNoSlot) {
        CompleteSampleCycle(false);
        return;
    }
    // ASCII needs no pause between stations, so the next request goes out at once.
    if (!m_router.Recorder.Rtu) {
        SendSampleRequest();
        return;
    }
    // RTU: the next station's request leaves more than 20 ms after this reply was handled,
    // without holding up the thread.
    const std::int64_t delay = std::max<std::int64_t>(
        0, handledAtMs + link::RtuGapAt(m_programState.RtuGapMs, m_router.Port().Settings()) -
               m_scheduler.NowMs());
    std::weak_ptr<bool> alive = m_alive;
    // The delay is what remains of the gap. With a gap of 25 ms, a reply handled at 1000 and the
    // clock now at 1004, it is 21 ms; at 1030 the gap has passed and it is 0.
    m_gapTask = m_scheduler.Schedule(delay, [this, alive] {
        if (alive.expired() || !*alive.lock()) return;
        // Cleared first, since Timer1Timer sends nothing while a gap task is noted.
        m_gapTask = link::Scheduler::kNoTask;
        // The run may have stopped or the device gone away during the gap.
        if (m_running && !m_deviceReturn.Gone() && !Waiting()) SendSampleRequest();
    });
}

void RecordingEngine::HandleSampleError() {
    const auto slot = static_cast<std::size_t>(m_currentSlot);
    const std::string text = SlotErrorText(m_currentSlot, m_status);
    ShowError(text);
    RecorderSlot& s = m_slots[slot];
    // A good reply does not reset the count: failures at samples 5, 90 and 400 drop the station at
    // the third.
    const bool drop = ++s.ErrorCount >= kDropAfterFailures;
    if (ReplyFailed) ReplyFailed(m_currentSlot, m_status, text, drop);
    if (!drop) return;
    SetSlotColour(m_currentSlot, SpinColour::Red);
    s.ErrorCount = 0;
    // Address 0 takes the slot out of NextActiveSlot, while FailedAt makes each later record of
    // the run carry the mark for it.
    s.Address = 0;
    s.FailedAt = static_cast<int>(m_sampleCounter);
    m_record[2 * slot] = static_cast<std::uint8_t>(kNoValueWord >> 8);
    m_record[2 * slot + 1] = static_cast<std::uint8_t>(kNoValueWord & 0xFF);
    m_currentSlot = NextActiveSlot(m_currentSlot + 1);
    // The next station is not asked from here; the coming tick sends its request.
    if (m_currentSlot != kNoSlot) return;
    CompleteSampleCycle(false);
    // Only after the last record is written, because EndRun closes the file. A callback during the
    // cycle's end may already have stopped the run, hence the test.
    if (m_running && NextActiveSlot(0) == kNoSlot) EndRun();
}

void RecordingEngine::CompleteSampleCycle(bool deviceGone) {
    if (deviceGone) {
        // Starts at the slot that was due, so values already read stay. With slots 0, 1 and 2 in
        // use and the device lost at slot 1, slot 0 keeps its value and 1 and 2 get the mark.
        for (int i = NextActiveSlot(m_currentSlot); i < kSlotCount; i = NextActiveSlot(i + 1)) {
            m_record[2 * static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(kNoValueWord >> 8);
            m_record[2 * static_cast<std::size_t>(i) + 1] =
                static_cast<std::uint8_t>(kNoValueWord & 0xFF);
            if (StoreTrendValue) StoreTrendValue(i, kNoValue);
            m_view.PV[static_cast<std::size_t>(i)].clear();
        }
    }
    const link::WallTime wall = m_scheduler.Wall();
    // One byte holds the milliseconds modulo 256, so 700 is stored as 188.
    const RecordTime time{
        static_cast<std::uint8_t>(wall.Hour), static_cast<std::uint8_t>(wall.Minute),
        static_cast<std::uint8_t>(wall.Second), static_cast<std::uint8_t>(wall.Millisecond % 256)};
    // Bytes 0 to 19 hold the ten values, 20 to 23 the time and 24 the end mark.
    m_record[20] = time.Hour;
    m_record[21] = time.Minute;
    m_record[22] = time.Second;
    m_record[23] = time.Millisecond;
    m_record[24] = kEndMark;
    if (StoreSampleTime) StoreSampleTime(m_sampleCounter, time);
    // The buffer is cleared after each cycle, so dropped slots are marked anew every time. Slots
    // never in use stay 0.
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        if (m_slots[i].FailedAt == -1) continue;
        m_record[2 * i] = static_cast<std::uint8_t>(kNoValueWord >> 8);
        m_record[2 * i + 1] = static_cast<std::uint8_t>(kNoValueWord & 0xFF);
    }
    if (DrawNewSample) DrawNewSample(m_sampleCounter);
    // Copies the record and its number before the buffer is cleared and the counter moves on.
    const CycleReport report{m_sampleCounter, m_record, deviceGone};
    // A failed write ends the saving only; the cycle finishes as usual.
    if (m_writer.IsOpen() && !m_writer.Append(m_record)) StopSaving(m_writer.LastError());
    m_record.fill(0);
    m_currentSlot = NextActiveSlot(0);
    ++m_sampleCounter;
    m_view.LoopCnt = LoopCountText(m_sampleCounter);
    // With no request of the next cycle sent yet, a port lost now adds no further record.
    m_cycleOpen = false;
    // Comes last, when the state is ready for the next cycle, so the callback may stop the run.
    if (CycleCompleted) CycleCompleted(report);
}

// --- stop ------------------------------------------------------------------------------------

void RecordingEngine::EndRun() {
    // The addresses of dropped stations stay 0 here; the next start reloads them from the spin
    // boxes.
    for (auto& s : m_slots) {
        s.ErrorCount = 0;
        s.FailedAt = -1;
    }
    // Cleared before the port closes, so a reply or lost-port event arriving meanwhile is ignored.
    m_running = false;
    StopRecording();
}

// A cycle still under way is discarded: its partial record is not written. Publishing is left to
// the callers.
void RecordingEngine::StopRecording() {
    StopTimer();
    ApplyIdleView();
    CloseRecorderPort();
    m_writer.Close();
    m_deviceReturn.End();
    m_cycleOpen = false;
    if (Stopped) Stopped();
}

// --- the device going away and coming back ---------------------------------------------------

void RecordingEngine::OnPortLost(const link::PortError& error) {
    if (!m_running) return;
    // The held-back request has no line to go out on; after the return the cycle starts again from
    // the first slot.
    m_scheduler.Cancel(m_gapTask);
    m_gapTask = link::Scheduler::kNoTask;
    m_deviceReturn.Lost(m_router.Port(), error);
    // The recording goes on and keeps its claim on the line.
    m_programState.PortOwner = link::owner::Recorder;
    ShowError(korvex::text::TrArg(own::DeviceGone, {korvex::text::Tr(error.Message)}));
    // The cycle under way ends now; the stations it had not read get the mark.
    if (m_cycleOpen) CompleteSampleCycle(true);
    Publish();
}

// Runs once per tick while the device is gone, so each failed attempt costs one sample period.
void RecordingEngine::TryReopen() {
    link::PortError error;
    // The same device path with the same settings; then the recorder's claims on the port.
    if (m_deviceReturn.Reopen(m_router.Port(), &error) && OpenRecorderPort(&error)) {
        ShowError(korvex::text::TrArg(own::DeviceBack, {m_router.Port().DeviceName()}));
        // The cycle cut short has already been recorded, so asking begins again with the first
        // station in use.
        m_currentSlot = NextActiveSlot(0);
        SendSampleRequest();
    } else {
        m_currentSlot = NextActiveSlot(0);
        // A failed attempt still yields a full record of no-value marks, which keeps the samples
        // in step with the clock: at 500 ms, ten seconds without the device give about 20 such
        // records.
        CompleteSampleCycle(true);
    }
    Publish();
}

}  // namespace korvex::recorder
