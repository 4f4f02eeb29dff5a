// The recorder's sampling engine: up to ten stations asked in turn for their process value
// (function 03, register 0x4700, two words) on the main window's recorder port
// (ApdComPort1, through Port1Router's recorder branch), one request outstanding at a time.
// Each completed cycle gives one 25-byte record (to the record file when saving is armed)
// and one chart column. Three failed replies drop a station for the rest of the run.
//
// The engine owns its sample clock Timer1 and the RTU gap through the Scheduler; the window
// (or korvex-cli record) forwards the operator's events to the methods named after them and
// renders View() after ViewChanged. The chart is fed through the chart callbacks; the
// dialogs stay the window's: the engine asks through ConfirmOverwrite.
//
// While a recording runs and the adapter goes away, the cycle goes on: every station gets
// the no-value mark, ErrMess says the device is gone, and the engine opens the same device
// again at every tick of Timer1 until it is back, then asks the stations again.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "link/clock.h"
#include "link/device_return.h"
#include "link/port1_router.h"
#include "link/program_state.h"
#include "link/serial_port.h"
#include "recorder/record_file.h"

namespace korvex::recorder {

// Past the last slot: no slot's request is due.
inline constexpr int kNoSlot = 10;
// Failed replies within one run that drop a station.
inline constexpr int kDropAfterFailures = 3;
inline constexpr std::uint16_t kProcessValueRegister = 0x4700;
inline constexpr std::uint16_t kProcessValueCount = 2;
// Reply timer ticks (55 ms): ASCII, RTU below 9600 baud, RTU from 9600 baud on.
inline constexpr int kAsciiReplyTicks = 15;
inline constexpr int kRtuSlowReplyTicks = 3;
inline constexpr int kRtuReplyTicks = 2;
// An RTU request leaves ProgramState::RtuGapMs (by default more than 20 ms) after the reply
// handling of the previous one began.
inline constexpr int kRtuGapMs = link::kDefaultRtuGapMs;
// Timer1 at sample time 0.
inline constexpr int kHalfSecondMs = 500;

// Result of the last reply (HandleSampleReply); exception codes 1..255 stand for themselves.
namespace status {
inline constexpr int Good = 0;
inline constexpr int TimeOut = 15;
// No reply in time, but bytes came before the request could have left the wire and were
// dropped (a peer on a line without a wire answers at once): the time-out says so.
inline constexpr int EarlyReply = 16;
inline constexpr int Format = 30;    // "接收资料不正确": frame, station, function, count
inline constexpr int Checksum = 32;  // "接收资料中检查码错误 !!!"
inline constexpr int MeasurementError = 33;  // the controller sent an error code (0x80xx)
}  // namespace status

// The catalogue text of a status ("未知的错误   !!!" for any code without its own).
std::string_view StatusText(int status);
// "监控机台 " + " " + slot number (1..10) + the status text: what ErrMess shows.
std::string SlotErrorText(int slot, int status);
// A blank and the counter with leading zeros to 7 digits (" 0000012"): LoopCnt's text while
// samples are counted.
std::string LoopCountText(std::int64_t count);
// LoopCnt before the first sample of a recording or a replay, one zero longer than a count.
inline constexpr std::string_view kLoopCountCleared = " 00000000";
// Timer1's interval for a SampleTime value (0 = 0.5 s).
int SampleIntervalMs(int sampleTime);
// Checks a complete reply (or silence-ended RTU bytes) to the process-value request of
// `address`: the check of the frame actually received (the 5-byte RTU exception reply, the
// 9-byte data reply, the ASCII frame's own LRC), then station, exception code (0 is not a good
// reply), function 03 and byte count 4, then the measurement error code 0x80xx. Returns the
// status; `value` takes the first data word, signed, when the status is Good.
int CheckSampleReply(bool rtu, std::span<const std::uint8_t> reply, std::uint8_t address,
                     int* value);

struct Rgb {
    std::uint8_t R = 0, G = 0, B = 0;
    bool operator==(const Rgb&) const = default;
};
// Each slot's fixed colour: caption panel, chart line and value labels. Olive, navy, purple,
// teal, gray, blue, maroon, green (the 16-colour palette's), medium gray, sky blue.
inline constexpr std::array<Rgb, kSlotCount> kSlotColours = {{
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {128, 128, 128},
    {0, 0, 255},
    {128, 0, 0},
    {0, 128, 0},
    {160, 160, 164},
    {166, 202, 240},
}};

// A slot's spin box ComAddr0..ComAddr9: white shown, silver hidden, red dropped.
enum class SpinColour { White, Silver, Red };
// BackGndP behind StartBt: lime idle, red recording.
enum class PanelColour { Lime, Red };

struct RecorderSlot {
    std::uint8_t Address = 0;  // 0 = not in use, or dropped
    bool Shown = true;         // drawn on the chart (DevicePL0Click flips it)
    int ErrorCount = 0;        // failed replies since the last start or stop
    int FailedAt = -1;         // the sample at which it was dropped; -1 = not dropped
};

// What the window's controls show, by control name.
struct RecorderView {
    // The last error or notice. Always visible: every failure of the recorder is seen.
    std::string ErrMess;
    std::string LoopCnt{kLoopCountCleared};
    bool Running = false;
    std::string StartBtCaption;  // "开始" idle, "停止" running
    std::string StartBtHint;     // "按此资料开始纪录" / "按此停止资料撷取"
    PanelColour BackGndPColour = PanelColour::Lime;
    int SampleTime = 1;
    bool SampleTimeEnabled = true;
    bool SampleEditVisible = false;  // "0.5" over SampleTime when it is 0
    std::array<int, kSlotCount> ComAddr{1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::array<SpinColour, kSlotCount> ComAddrColour{};
    bool ComAddrEnabled = true;
    std::array<std::string, kSlotCount> PV;  // PV0..PV9
    bool SaveBtEnabled = true;
    bool SaveBtDown = false;  // saving armed
    bool RePlayBtEnabled = true;
    // DisplayMd; MaxScale and MinScale are enabled when this holds and the scale is fixed.
    bool ScaleControlsEnabled = true;
};

// One completed cycle, as written to the file (korvex-cli prints it).
struct CycleReport {
    std::int64_t Sample = 0;  // 0 for the first cycle
    RecordBytes Record{};
    bool DeviceGone = false;  // the cycle passed without the device: every value is the mark
};

class RecordingEngine {
  public:
    // The engine uses the router's port for its requests and replies and, while recording,
    // holds the port as PortOwner 4; `scheduler` runs Timer1, the RTU gap and the wall clock.
    RecordingEngine(link::ProgramState& state, link::Port1Router& router,
                    link::Scheduler& scheduler);
    ~RecordingEngine();
    RecordingEngine(const RecordingEngine&) = delete;
    RecordingEngine& operator=(const RecordingEngine&) = delete;

    // --- the window's events ---------------------------------------------------------------
    // Timer1 off, every slot shown, the idle state.
    void FormShow();
    // Stops a running recording (port closed, PortOwner 0, record file closed).
    void FormClose();
    // StartBt: starts when idle, stops when running.
    void StartBtClick();
    // The spin boxes: ComAddr0..ComAddr9 (0..247) and SampleTime (0..99); values outside are
    // held at the nearest bound.
    void ComAddrChange(int slot, int address);
    void SampleTimeChange(int sampleTime);
    // The caption panel of a slot (DevicePL0..DevicePL9, also ComAddr1): every slot not
    // dropped takes its spin box's address again; the clicked one, when its address is not 0,
    // flips between shown and hidden. The chart redraws afterwards (the window's part).
    void DevicePL0Click(int slot);

    // --- saving (SaveBt; the save dialog is the window's) ----------------------------------
    // A name was chosen (".rec" is added to a bare name): asks ConfirmOverwrite when the file
    // exists; true when saving is armed. Refused while recording.
    bool ArmSaving(const std::string& path);
    void DisarmSaving();
    bool SavingArmed() const { return m_savingArmed; }
    const std::string& SavePath() const { return m_savePath; }
    bool RecordFileOpen() const { return m_writer.IsOpen(); }

    // --- replay (the chart's replay model uses the same slot table) -------------------------
    // Entering replay: closes an open record file, disarms saving, closes the port and sets
    // PortOwner 0, empties the ten value boxes.
    void EnterReplay();
    // A file was opened for replay: its addresses go to the slots and spin boxes, every slot
    // shown and not dropped, its sample time to SampleTime (disabled).
    void ShowRecordHeader(const RecordHeader& header);
    // Leaving replay: SampleTime and the spin boxes are enabled again.
    void LeaveReplay();
    // Every slot takes its spin box's address again (replay end and seeks).
    void ReloadAddresses();

    // --- state -------------------------------------------------------------------------------
    const RecorderSlot& Slot(int slot) const { return m_slots.at(static_cast<std::size_t>(slot)); }
    RecorderSlot& Slot(int slot) { return m_slots.at(static_cast<std::size_t>(slot)); }
    bool Running() const { return m_running; }
    bool Waiting() const { return m_router.Recorder.Waiting; }
    bool DeviceGone() const { return m_deviceReturn.Gone(); }
    // During a cycle the number of the sample being gathered; after it, the samples done.
    std::int64_t SampleCounter() const { return m_sampleCounter; }
    int CurrentSlot() const { return m_currentSlot; }
    int Status() const { return m_status; }
    const RecordBytes& RecordBuffer() const { return m_record; }
    const RecorderView& View() const { return m_view; }
    // Timer1's interval for the run (or for the next run when idle).
    int TimerIntervalMs() const { return SampleIntervalMs(m_view.SampleTime); }
    bool TimerActive() const { return m_timerTask != link::Scheduler::kNoTask; }
    // Opens this device instead of the COM port of the link settings (korvex-cli --port PATH).
    std::optional<std::string> DevicePathOverride;

    // --- what the window (or the CLI) does about it -----------------------------------------
    std::function<void()> ViewChanged;
    // The chart: a good value of the current sample (or kNoValue for every slot in use while
    // the device is gone), the time of the sample that ends, and the end of the cycle.
    std::function<void(int slot, int value)> StoreTrendValue;
    std::function<void(std::int64_t sample, const RecordTime& time)> StoreSampleTime;
    std::function<void(std::int64_t sample)> DrawNewSample;
    // At Start: the chart starts empty.
    std::function<void()> ClearChart;
    // "覆盖档案 : " + bare name: true for OK.
    std::function<bool(const std::string& question)> ConfirmOverwrite;
    // The record file cannot be created or written: saving has stopped, recording goes on.
    std::function<void(const std::string& message)> FileFailed;
    // The port cannot be opened: the recording did not start. (A device that goes away
    // during a recording is told in ErrMess and in CycleReport::DeviceGone.)
    std::function<void(const link::PortError& error)> PortFailed;
    // A reply failed (its text is what ErrMess shows); `dropped` when it was the station's
    // third failure of the run.
    std::function<void(int slot, int status, const std::string& text, bool dropped)> ReplyFailed;
    // A cycle was completed (after the file and the chart).
    std::function<void(const CycleReport& report)> CycleCompleted;
    // The recording stopped (Stop, the last station dropped, the window closed).
    std::function<void()> Stopped;

  private:
    void ApplyIdleView();
    void ApplyRunningView();
    void SetSlotColour(int slot, SpinColour colour);
    void ShowError(const std::string& text);
    void Publish();
    bool OpenRecorderPort(link::PortError* error);
    void CloseRecorderPort();
    void StartTimer();
    void StopTimer();
    void Timer1Timer();
    int NextActiveSlot(int from) const;
    void SendSampleRequest();
    void HandleSampleReply();
    // Tells the traffic log how the last exchange ended.
    void ReportTraffic();
    void HandleSampleError();
    void AdvanceAfterReply(std::int64_t handledAtMs);
    // `deviceGone`: the slots not asked yet in this cycle get the no-value mark.
    void CompleteSampleCycle(bool deviceGone);
    void StopRecording();
    void EndRun();
    void OnPortLost(const link::PortError& error);
    void TryReopen();
    void StopSaving(const std::string& message);

    link::ProgramState& m_programState;
    link::Port1Router& m_router;
    link::Scheduler& m_scheduler;
    std::array<RecorderSlot, kSlotCount> m_slots{};
    RecorderView m_view;
    RecordBytes m_record{};
    RecordWriter m_writer;
    bool m_running = false;
    link::DeviceReturn m_deviceReturn{m_scheduler};
    // A request of the current cycle went out: the cycle must end with a record.
    bool m_cycleOpen = false;
    int m_currentSlot = kNoSlot;
    int m_status = status::Good;
    std::int64_t m_sampleCounter = 0;
    bool m_savingArmed = false;
    bool m_fileCreatedOnce = false;
    std::string m_savePath;
    link::Scheduler::TaskId m_timerTask = link::Scheduler::kNoTask;
    link::Scheduler::TaskId m_gapTask = link::Scheduler::kNoTask;
    // Guards scheduled tasks and router callbacks that outlive the engine.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // The router's lost-port handler before the recorder took the port (the main window's).
    std::function<void(const link::PortError&)> m_previousPortLost;
    bool m_portLostTaken = false;
};

}  // namespace korvex::recorder
