// The monitor's exchange engine: four station slots on the monitor's own serial port, one
// request outstanding at a time, each reply or time-out choosing the next request. Most
// requests belong to the poll cycle (poll_table.h); the companions' conversations
// (monitor_requests.h) are served before it. What the window must show is kept as
// DisplayData keyed by control name; the window (or the CLI) renders it after DisplayChanged.
//
// The event handlers carry the names of the window events that drive them (RunBt0Click for
// all four run buttons, with the slot as argument); the port's two events are taken here.
//
// When the device goes away while slots run (an adapter pulled), the slots keep running: their
// lamps show the failed exchange, ErrMessage says the device is gone, nothing is sent and so
// nothing counts toward a drop, and the same device path is opened again about once a second.
// Once it is back the poll cycle goes on with the request that was lost.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "link/clock.h"
#include "link/device_return.h"
#include "link/frame_codec.h"
#include "link/program_state.h"
#include "link/serial_port.h"
#include "monitor/display_data.h"
#include "monitor/monitor_requests.h"
#include "monitor/station_status.h"
#include "monitor/status_decoder.h"

namespace korvex::monitor {

// Ticks of the reply timer.
inline constexpr int kAsciiTimeOutTicks = 18;
inline constexpr int kAsciiWriteTimeOutTicks = 50;
inline constexpr int kBroadcastTimeOutTicks = 5;
inline constexpr int kRtuLongWriteTimeOutTicks = 10;
// Requests to different stations on one RTU line are kept more than 20 ms apart by default
// (ProgramState::RtuGapMs).
inline constexpr int kRtuGapMs = link::kDefaultRtuGapMs;
inline constexpr std::size_t kReceiveBufferSize = 100;
// More than this many exception replies in a row abandon the write or transfer.
inline constexpr int kExceptionLimit = 3;
// More than this many refusals of the same write (its exception reply or an echo that does not
// match) abandon the transfer that keeps preparing it again.
inline constexpr int kRefusalLimit = 3;
// More than this many time-outs in a row drop the slot.
inline constexpr int kTimeOutLimit = 3;
// More than this many unusable replies in a row (format, check, wrong station, unknown
// function) drop the slot as a station that does not answer.
inline constexpr int kBadReplyLimit = 3;
// More than this many refusals in a row with nothing answered between (every register
// refused: a Modbus device that is not a controller) drop the slot too.
inline constexpr int kRefusingStationLimit = 2 * (kExceptionLimit + 1) - 1;
// More than this many failures in a row of one request of a transfer end the transfer.
inline constexpr int kSameRequestFailureLimit = 3;
// The longest reply Modbus allows; a line that babbles on is cut there.
inline constexpr std::size_t kRtuMaxReplyBytes = 256;
inline constexpr std::size_t kAsciiMaxReplyCharacters = 513;

// Function bytes of the replies that report a refusal: a failed read (03 or the controllers'
// own 0x67) and a failed write (06 or the controllers' own 0x68).
inline constexpr std::uint8_t kReadException = 0x83;
inline constexpr std::uint8_t kControllerReadException = 0xE7;
inline constexpr std::uint8_t kWriteException = 0x86;
inline constexpr std::uint8_t kControllerWriteException = 0xE8;
// The exception code of a write that is not allowed now (locked, protected).
inline constexpr std::uint8_t kNotAllowedNow = 0x04;
inline constexpr bool IsReadException(std::uint8_t function) {
    return function == kReadException || function == kControllerReadException;
}
inline constexpr bool IsWriteException(std::uint8_t function) {
    return function == kWriteException || function == kControllerWriteException;
}
// An RTU reply's length before its header tells more.
inline constexpr std::size_t kRtuUnknownReplyLength = 250;

// Which conversation the outstanding request belongs to; its reply goes back there.
enum class RequestKind {
    None,
    Poll,
    GuardedWrite,
    ParameterWrite,
    ParameterUpload,
    ProgramUpload,
    Menu,
};

struct GuardedWriteState {
    bool Pending = false;
    bool Acknowledged = false;
};

struct ParameterWriteState {
    bool Pending = false;
    std::uint16_t Register = 0;
    std::uint16_t Value = 0;
};

// The monitor-wide state (one set for the window).
struct MonitorState {
    // The slots whose Running flag is set; kept by CountActiveSlots only.
    std::uint16_t ActiveSlotCount = 0;
    std::uint8_t SelectedSlot = 0;
    int PollStep = 0;
    int PollSlot = 0;
    int TargetAddress = 0;
    bool RequestOutstanding = false;
    bool CloseRequested = false;
    link::ExchangeResult ExchangeResult = link::ExchangeResult::Good;
    // Reset by a good exchange only: a station answering garbage is dropped too.
    int ConsecutiveTimeOuts = 0;
    int ConsecutiveBadReplies = 0;
    // Exception replies since the last good exchange, whatever was asked.
    int ConsecutiveRefusals = 0;
    // Refusals of the write last refused (the same register and value of the same
    // conversation); a good unlock echo in between does not reset them.
    int WriteExceptions = 0;
    int ReadExceptions = 0;
    bool RereadParameters = true;
    bool ReidentifySelected = false;
    GuardedWriteState GuardedWrite;
    ParameterWriteState ParameterWrite;
    // Conversations of the companions (their clients hold the rest of their state).
    bool UploadRequested = false;
    bool UploadInProgress = false;
    std::uint16_t UploadRegister = 0;
    bool ProgramUploadRequested = false;
    bool ProgramUploadInProgress = false;
    std::uint16_t ProgramUploadRegister = 0;
    bool ProgramDownloadInProgress = false;
    bool LongWrite = false;
    bool BulkDownload = false;
    bool Broadcast = false;
    bool MenuSequence = false;
    bool AdjustmentMode = false;
    // A KVN password write is on its way; its echo makes the station be identified again.
    bool PasswordWrite = false;
    // The parameter panel and the trend chart views (the "检视" menu).
    bool ParameterPanelShown = false;
    bool TrendView = false;
    bool CountersPanelShown = false;
    int TimeOutTicks = kAsciiTimeOutTicks;
    // When the last poll cycle ended, and how long it took from the end of the one before
    // (-1: not known yet; the first cycle also identifies the stations).
    std::int64_t CycleEndAtMs = -1;
    std::int64_t LastCycleMs = -1;
};

// The exchange in flight: the request as sent and the reply as it arrives.
struct ExchangeBuffers {
    std::vector<std::uint8_t> RequestFrame;  // the bytes on the wire
    // The request's bytes in binary with their check (ASCII: converted from hex), for the echo
    // comparison of a write.
    std::vector<std::uint8_t> RequestBytes;
    std::array<std::uint8_t, kReceiveBufferSize> Receive{};
    std::size_t ReceiveLength = 0;
    // Bytes that came beyond the buffer: the reply is refused as a format error.
    bool Overflow = false;
    std::size_t ReceivedTotal = 0;
    std::size_t ExpectedFromRequest = 0;
    std::size_t ExpectedFromHeader = 0;  // RTU
    bool RtuGrace = false;
    std::uint8_t LastByte = 0;
    // Clock times (ms): when the request was written, the first moment a byte of its reply
    // can arrive (the request's characters must have left the wire first), and when a reply
    // that keeps coming without completing is given up.
    std::int64_t SentAtMs = 0;
    double EarliestReplyMs = 0;
    std::int64_t FirstByteAtMs = -1;
    std::int64_t DeadlineMs = 0;
    // How many leading bytes since the request match the request itself (a 2-wire RS-485
    // adapter hears the PC's own request); -1 once they stopped matching.
    int EchoMatched = 0;
    // The reply ran past the Modbus maximum or its deadline.
    bool Babbling = false;
};

// Bytes and frames the exchange set aside, for the trace and the tests.
struct ExchangeTrace {
    std::uint64_t BytesAfterReply = 0;    // in the same chunk after a complete reply
    std::uint64_t EarlyBytes = 0;         // before the request could have left the wire
    std::uint64_t IdleBytes = 0;          // while no reply was awaited (the quiet wait included)
    std::uint64_t EchoesSkipped = 0;      // the adapter's copy of the request
    std::uint64_t QuietWaits = 0;         // requests held back until the line was quiet
    std::uint64_t CutOffReplies = 0;      // replies ended at the maximum length or deadline
    std::uint64_t OwedFramesDrained = 0;  // late answers heard before the next register went out
    std::uint64_t CopiesIgnored = 0;      // exact copies of a reply held for its quiet window
    std::uint64_t WordsInvalidated = 0;   // held replies that another frame made doubtful
    std::uint64_t ReadsRestarted = 0;     // transfers that read their registers again
    std::uint64_t RepeatsAskedAgain = 0;  // replies like the word before, asked for once more
};

// Replies of a transfer's reads that do not say which register they answer (a KV7's program
// and menu words, a KV7's parameter words) must not be taken from a frame that is owed to
// another request; what the engine knows about the line's stale frames.
struct StaleFrameState {
    // Frames still owed by earlier requests for one register (each timed out unheard).
    int Owed = 0;
    std::uint8_t OwedFunction = 0;
    std::uint16_t OwedRegister = 0;
    int OwedAddress = 0;
    std::int64_t OwedFirstSentAtMs = 0;
    std::int64_t OwedLastSentAtMs = 0;
    // How late answers came after their request (-1: none came late yet).
    std::int64_t OwedLateMs = -1;
    // Careful mode's quiet window after each reply: a time-out at first, then as long as copies
    // of a reply came after it (CopyLateMs, -1: none seen) with a margin; halved after a run of
    // windows without a copy, back to a time-out when a stale frame comes outside one.
    std::int64_t WindowMs = 0;
    std::int64_t CopyLateMs = -1;
    int QuietWindows = 0;
    // When the reply being held ended; how long the line must be quiet after one dropped.
    std::int64_t HeldEndMs = 0;
    // The reply of the last word taken in careful mode, as received; a reply of the same bytes
    // for the next register is asked for once more (Confirming that register).
    std::vector<std::uint8_t> TakenFrame;
    bool Confirming = false;
    std::uint8_t ConfirmFunction = 0;
    std::uint16_t ConfirmRegister = 0;
    std::int64_t QuietAfterDropMs = 0;
    // The reads started over while a request was on the wire: its answer is for the old count.
    bool VoidReply = false;
    // Stale frames were seen in this transfer: its registers were read again from the first
    // (once, as it turned careful) and every word waits for a quiet line first.
    bool Careful = false;
    // The reply waiting for its quiet window, as received, and what came after it; void when
    // another transfer started meanwhile.
    bool Holding = false;
    bool HeldVoid = false;
    std::vector<std::uint8_t> HeldFrame;
    std::vector<std::uint8_t> HeldPayload;
    std::vector<std::uint8_t> Heard;
};

class MonitorEngine {
  public:
    // The engine talks to controllers through `port` only (the monitor's own port component)
    // and marks it as the monitor's in state.PortOwner while it is open.
    MonitorEngine(link::ProgramState& state, link::SerialPort& port, link::Scheduler& scheduler);
    ~MonitorEngine();
    MonitorEngine(const MonitorEngine&) = delete;
    MonitorEngine& operator=(const MonitorEngine&) = delete;

    // --- the window's events -------------------------------------------------------------
    // ResetMonitorState and a fresh display.
    void FormShow();
    // Starts or stops a slot (its run button or its "监控" menu item).
    void RunBt0Click(int slot);
    // Selects a running slot for the large display and the parameter panel.
    void Adr0LbClick(int slot);
    // The slot's spin edit took a new address (1..247).
    void ComAddr0Change(int slot, int address);
    // "关闭监控程序": true when the window closes now; else it closes at the outstanding reply
    // or its time-out, through CloseWindow.
    bool Close2Click();
    void FormClose();
    // The program ends: no reply is waited for. A transfer under way is abandoned as at a lost
    // device (its owner says so), every slot stops and the port closes.
    void EndNow();
    void ClrBt0MouseDown(int slot);
    // The window's height (fonts scale with it).
    void SetScaleHeight(int height);

    // --- what the companions and the hidden commands set ---------------------------------
    // A single-register write (function 06) to the selected station, before the next poll
    // request; `guarded` sends the unlock word to the guard register first. A second request
    // before the first went out replaces it. False when no running station is selected.
    bool RequestParameterWrite(std::uint16_t reg, std::uint16_t value, bool guarded = false);
    void RequestGuardedWrite();
    // The selected station's parameter block is read again at the next chance.
    void RequestParameterReread() { m_state.RereadParameters = true; }
    // `items` (reads or writes) bounds a transfer's time: on a line too bad for it to end in
    // reasonable time it ends as unreliable (TransferTimeBoundMs). 0: no bound.
    void StartParameterUpload(UploadSink& sink, std::uint16_t firstRegister, bool guardFirst,
                              int items = 0);
    void SetUploadRegister(std::uint16_t reg) { m_state.UploadRegister = reg; }
    void EndParameterUpload();
    void StartBulkDownload(DownloadSource& source, bool broadcast, int items = 0);
    void EndBulkDownload();
    void StartProgramDownload(ProgramWriter& writer, int items = 0);
    void EndProgramDownload();
    // The next request gets the long RTU reply timer (the KV7's end-of-program write).
    void RequestLongWrite() { m_state.LongWrite = true; }
    void StartProgramUpload(ProgramReader& reader, std::uint16_t firstRegister, int items = 0);
    void SetProgramUploadRegister(std::uint16_t reg) { m_state.ProgramUploadRegister = reg; }
    void EndProgramUpload();
    void StartMenuSequence(MenuClient& client, int items = 0);
    void EndMenuSequence();
    void SetParameterBlockClient(ParameterBlockClient* client) { m_parameterBlock = client; }
    void SetAdjustmentMode(bool on);
    void SetPasswordWrite(bool on) { m_state.PasswordWrite = on; }
    // The counters panel DebugPL and the message line ErrMessage (the hidden commands).
    void SetCountersPanelVisible(bool visible);
    // The "检视" menu's two views.
    void SetTrendView(bool on) { m_state.TrendView = on; }
    // "参数设定": the parameter panel (and a KVN's password group) in front, the chart hidden.
    void SETTING1Click();
    // "量测值纪录图形": the trend chart DrawIme in place of the parameter panel.
    void RECORD1Click();
    // The PV word of every running slot (none for the others): the trend's samples.
    std::array<std::optional<std::uint16_t>, kSlotCount> TrendSamples() const;
    void SetParameterPanelShown(bool shown) { m_state.ParameterPanelShown = shown; }
    // Opens this device instead of the COM port of the link settings (korvex-cli --port PATH).
    std::optional<std::string> DevicePathOverride;

    // --- state ---------------------------------------------------------------------------
    const MonitorStation& Station(int slot) const { return m_stations.at(Index(slot)); }
    MonitorStation& Station(int slot) { return m_stations.at(Index(slot)); }
    const MonitorState& State() const { return m_state; }
    const ExchangeBuffers& Exchange() const { return m_exchange; }
    const ExchangeTrace& Trace() const { return m_trace; }
    const StaleFrameState& StaleFrames() const { return m_stale; }
    // The longest a transfer of `items` may take on this line before it ends as unreliable.
    std::int64_t TransferTimeBoundMs(int items) const;
    // Why the companion's conversation ended when the engine ended it: the text ErrMessage
    // shows for the exchange that failed last ("" after a good one), or that the line is too
    // unreliable for the transfer.
    std::string LastFailureText() const { return m_endReason.empty() ? ErrorText() : m_endReason; }
    DisplayData& Display() { return m_display; }
    const DisplayData& Display() const { return m_display; }
    // The spin edit's value of a slot (its address once re-read).
    int SpinAddress(int slot) const { return m_spinAddress.at(Index(slot)); }
    // The device went away under running slots and is waited for.
    bool DeviceGone() const { return m_deviceReturn.Gone(); }

    // --- what the window (or the CLI) does about it --------------------------------------
    // Controls changed: render Display().TakeChanges().
    std::function<void()> DisplayChanged;
    // The deferred close came due: the window hides now (FormClose has run).
    std::function<void()> CloseWindow;
    // The trend timer Timer1 on or off.
    std::function<void(bool on)> SetTrendTimer;
    // A slot started, or the selected slot's address changed: its trend starts again.
    std::function<void(int slot)> RestartTrend;
    // The port could not be opened: no slot started. The message names the device.
    std::function<void(const link::PortError&)> PortFailed;
    // The device went away under running slots, which now wait for it; and it came back.
    // `text` is what ErrMessage shows, naming the device.
    std::function<void(const link::PortError& error, const std::string& text)> DeviceLost;
    std::function<void(const std::string& text)> DeviceBack;
    // The slot walk passed the last status step: every running slot has been polled once.
    std::function<void()> CycleCompleted;
    // A parameter write's echo came (or did not match).
    std::function<void(const WriteOutcome&)> WriteDone;
    // A KVN's protection word was read at poll step 1 or 7: its protection state is shown anew.
    std::function<void(int slot, int step)> ProtectionRead;
    // An exchange failed: the slot charged, the station asked, the result and the text that
    // ErrMessage shows.
    std::function<void(int slot, int address, link::ExchangeResult result, const std::string& text)>
        ExchangeFailed;

  private:
    static std::size_t Index(int slot) { return static_cast<std::size_t>(slot & 3); }
    bool SlotRunning(int slot) const {
        return slot >= 0 && slot < kSlotCount && m_stations[Index(slot)].Running;
    }
    bool SelectedValid() const { return SlotRunning(m_state.SelectedSlot); }
    MonitorStation& Selected() { return m_stations[Index(m_state.SelectedSlot)]; }
    std::uint8_t SelectedModel() const;

    // monitor_engine.cpp: slots and the window's state.
    void ResetMonitorState();
    void ApplySlotRunState(int slot);
    void UpdateSlotSelection(int slot);
    void ReadAddresses();
    void ShowSelectedModel();
    void ClearSelectionFlags();
    void HideAdjustmentItems();
    void SetMenusEnabled(bool enabled);
    void ClearTransfers(bool notify);
    // After every change of a slot's Running flag.
    void CountActiveSlots();
    // The port failed: no slot runs, none is selected, the menus are off.
    void StopEverySlot();
    void ShowPortFailure(const link::PortError& error);
    bool OpenMonitorPort();
    void CloseMonitorPort();
    void CloseNow();
    void OnPortError(const link::PortError& error);
    // monitor_device.cpp: the device gone under running slots, and back.
    void WaitForDevice(const link::PortError& error);
    void RetryDevice();
    void Publish();

    // monitor_exchange.cpp: frames on the wire and replies off it.
    void SendRequest(std::uint8_t function, std::uint16_t reg, std::uint16_t countOrValue);
    void WriteRequest();
    void ScheduleWrite(std::int64_t delayMs);
    void WriteWhenQuiet();
    double WireMs(std::size_t characters) const;
    std::int64_t QuietMs() const;
    std::int64_t RequiredQuietMs() const;
    void NeedQuietLine();
    bool TakeByte(std::uint8_t b, std::int64_t now, bool rtu);
    bool IsAdapterEcho(std::int64_t now) const;
    void RestartAssembly();
    void EndBabblingReply();
    void OnCharactersWaiting(std::span<const std::uint8_t> bytes);
    void OnTimerFired(link::SerialPort::TimerHandle timer);
    void ReplyComplete();
    void HandleReply();
    void DispatchData(std::span<const std::uint8_t> bytes);
    void DispatchWriteReply(std::span<const std::uint8_t> reply);
    void DispatchWriteRefusal(std::uint8_t function, std::uint8_t code);
    bool TakePasswordAnswer();
    bool EchoMatches(std::span<const std::uint8_t> reply) const;

    // The words of a data reply (its payload without the check) to whoever asked.
    void DispatchWords(std::span<const std::uint8_t> payload);

    // stale_frames.cpp: the defence of the reads whose replies do not identify themselves.
    bool AmbiguousRead(std::uint8_t function, std::uint16_t reg) const;
    bool AmbiguousRequest() const;
    bool AmbiguousConversation() const;
    std::int64_t ReadTimeOutMs() const;
    void NoteStaleEvidence();
    std::int64_t LeastWindowMs() const;
    void RestartAmbiguousReads();
    void NoteOwedFrame();
    void LearnOwedLateness(std::int64_t now);
    void CountOwedArrival(std::int64_t now);
    bool MustDrainOwed(std::uint8_t function, std::uint16_t reg) const;
    std::int64_t OwedDeadlineMs() const;
    std::int64_t CarefulWindowMs() const;
    void HoldReply(std::span<const std::uint8_t> payload);
    void TakeHeldBytes(std::span<const std::uint8_t> bytes);
    void ScheduleHeldRelease(std::int64_t delayMs);
    void ReleaseHeldReply();
    void DropHeldReply();
    void ResetStaleFrames(bool keepLearned);

    // transfer_limits.cpp: the ends of a transfer on a line too bad for it.
    void StartTransferClock(int items);
    bool TransferRunning() const;
    bool CountTransferFailure();
    bool TransferOverTime() const;
    void EndTransfersAsUnreliable();

    // monitor_cycle.cpp: the next request, the poll cycle and the accounting.
    void SendNextRequest();
    bool SendCompanionRequest();
    void SendPollRequest();
    void AdvancePoll();
    void WalkSlots();
    bool EndOfStatusSteps();
    void RestartStatusSteps();
    // The traffic log's view of the request on the wire and of its end.
    link::TrafficSource TrafficSourceNow() const;
    void ReportTraffic();
    void ReportExchangeResult();
    void DropSlot(int slot);
    void AbandonOnExceptions(int slot);
    void CountRefusal(int slot);
    void CountBadReply(int slot);
    Colour GoodLampColour(int slot) const;
    void DecodePollReply(std::uint8_t function, std::span<const std::uint16_t> words);
    void ApplyOutcome(int slot, int step, const DecodeOutcome& outcome);
    std::string ErrorText() const;

    link::ProgramState& m_programState;
    link::SerialPort& m_port;
    link::Scheduler& m_scheduler;
    link::SerialPort::TimerHandle m_timer = link::SerialPort::kNoTimer;
    std::array<MonitorStation, kSlotCount> m_stations{};
    std::array<int, kSlotCount> m_spinAddress{1, 1, 1, 1};
    MonitorState m_state;
    ExchangeBuffers m_exchange;
    ExchangeTrace m_trace;
    DisplayData m_display;
    // After a time-out or an unusable reply the next request waits for a quiet line.
    bool m_quietNeeded = false;
    std::int64_t m_quietSinceMs = 0;
    std::int64_t m_lastByteAtMs = -1'000'000;
    int m_scaleHeight = 658;

    // The outstanding request: what it was, for whom, and which poll step of which slot.
    RequestKind m_requestKind = RequestKind::None;
    int m_requestSlot = 0;
    int m_requestStep = 0;
    std::uint16_t m_requestRegister = 0;
    std::uint16_t m_requestCount = 0;
    std::uint8_t m_requestFunction = 0;
    // Bumped whenever the poll cycle starts over from a slot start, so that the reply to a
    // request sent before it is not taken as an answer of the new cycle.
    unsigned m_cycleEpoch = 0;
    unsigned m_requestEpoch = 0;
    // The reply that failed: its function byte and exception code, and whether only the
    // station differed.
    std::uint8_t m_replyFunction = 0;
    std::uint8_t m_replyCode = 0;
    bool m_wrongStation = false;
    // The write last refused, for counting its refusals.
    struct RefusedItem {
        RequestKind Kind = RequestKind::None;
        int Slot = -1;
        std::uint16_t Register = 0;
        std::uint16_t Value = 0;
        bool operator==(const RefusedItem&) const = default;
    } m_refusedItem;
    // The parameter write on the wire follows a good echo of the unlock.
    bool m_writeAfterUnlock = false;
    // The RTU gap's deferred write.
    link::Scheduler::TaskId m_gapTask = link::Scheduler::kNoTask;
    StaleFrameState m_stale;
    link::Scheduler::TaskId m_holdTask = link::Scheduler::kNoTask;
    // The transfer's clock and its failures of one request in a row.
    std::int64_t m_transferStartMs = -1;
    int m_transferItems = 0;
    struct FailedRequest {
        RequestKind Kind = RequestKind::None;
        std::uint8_t Function = 0;
        std::uint16_t Register = 0;
        std::uint16_t Value = 0;
        bool operator==(const FailedRequest&) const = default;
    } m_failedRequest;
    int m_sameRequestFailures = 0;
    bool m_heardSinceFailure = false;
    // Set while the engine ends the conversations for a reason of its own.
    std::string m_endReason;
    // The device that went away under running slots, opened again until it is back.
    link::DeviceReturn m_deviceReturn{m_scheduler};
    // The KVN reduced panel is laid out once per selection.
    bool m_reducedPanelShown = false;
    int m_publishDepth = 0;

    DownloadSource* m_download = nullptr;
    UploadSink* m_upload = nullptr;
    ProgramWriter* m_programWriter = nullptr;
    ProgramReader* m_programReader = nullptr;
    MenuClient* m_menu = nullptr;
    ParameterBlockClient* m_parameterBlock = nullptr;
};

}  // namespace korvex::monitor
