// The firmware update sequence on the main window's recorder/firmware port (ApdComPort1,
// through Port1Router's firmware branch), one request outstanding at a time.
//
// A KVN is first identified (function 0x67) and then asked over Modbus, always in ASCII
// whatever the link's framing, to unlock (0x472A) and to start its boot loader (0x474F); the
// port then switches to the boot loader's 38400 8N1. A station that answers as another family
// gets no write at all; one that does not answer may already run its boot loader and goes
// straight to it, as a KVN that does not answer the unlock does. A KVM is expected in its boot
// loader already: its port opens at 38400 8N1. The boot loader's frames follow: option bytes,
// erase, prepare, one write per record, verify.
//
// The engine is careful where a mistake leaves a controller that no longer runs:
// - it erases nothing unless it was handed a whole, checked image with at least one record
//   (the record lengths and the data sum are checked again against the header checksum);
// - a controller whose option bytes differ from the setting stops the update before the erase;
// - PortOwner is set only once the port is open, and Stop (the window closing mid-update)
//   puts the port's settings back, closes it and frees PortOwner.
//
// The window (or korvex-cli firmware update) forwards its events to the methods named after
// them, renders View() after ViewChanged and shows the notices ShowNotice asks for, calling
// the `closed` function it is handed when the notice has closed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "firmware/firmware_image.h"
#include "firmware/update_notice.h"
#include "link/port1_router.h"
#include "link/program_state.h"
#include "link/serial_port.h"

namespace korvex::firmware {

namespace stage {
// KVN: the station is asked who it is before anything is written to it. On a KVM or a KV7 the
// unlock's register pair is a command register that clears the input adjustments, so the
// unlock and the boot-loader entry go only to a station that identifies as a KVN.
inline constexpr int Identify = -1;
inline constexpr int Unlock = 0;          // KVN: Modbus write of the unlock word
inline constexpr int EnterLoader = 1;     // KVN: Modbus write of the boot-loader entry word
inline constexpr int SwitchToLoader = 2;  // KVN: port to 38400 8N1, notice
inline constexpr int OptionBytes = 3;
inline constexpr int Erase = 4;
inline constexpr int Prepare = 5;
inline constexpr int FirstRecord = 6;  // record i is stage 6 + i
inline constexpr int Verify = 0xFFF0;
inline constexpr int Done = 0xFFFE;
inline constexpr int Aborted = 0xFFFF;
}  // namespace stage

inline constexpr std::uint16_t kUnlockRegister = 0x472A;
// Of a boot loader write frame the traffic log shows 0x01, the command, the length, the
// record's length byte and its header word.
inline constexpr std::size_t kBootRecordShownBytes = 6;
inline constexpr std::uint16_t kBootLoaderEntryRegister = 0x474F;

// Reply timer ticks (55 ms) by stage.
inline constexpr int kModbusStepTicks = 36;
inline constexpr int kOptionBytesTicks = 9;
inline constexpr int kEraseTicks = 1080;  // plus the erase allowance
inline constexpr int kPrepareTicks = 9;
inline constexpr int kWriteTicks = 180;
inline constexpr int kVerifyTicks = 36;

// The boot loader's 38400 baud, no parity, 8 data bits, 1 stop bit.
inline constexpr int kBootLoaderBaud = 38400;

// What the update writes: the records as the image store holds them after unscrambling (the
// length byte L, the two header bytes, the L data bytes; a trailing record checksum byte is
// allowed and not sent), the image checksum of the file's header and the model.
struct UpdateImage {
    ImageModel Model = ImageModel::Kvn;
    std::uint16_t Checksum = 0;
    std::vector<std::vector<std::uint8_t>> Records;
};

// The records of an opened image as the update writes them; nullopt for a store that holds no
// valid image (a failed open).
std::optional<UpdateImage> UpdateImageOf(const FirmwareImage& store);

// Why an image cannot be written, or nullopt when it can: no records, a model that is neither
// KVM nor KVN, a record whose length byte does not match its bytes or exceeds 31, or data that
// do not sum to the checksum.
std::optional<std::string> RefuseImage(const UpdateImage& image);

// The boot loader's frame: 0x01, command, data length, data, the low byte of the sum of all
// bytes before it.
std::vector<std::uint8_t> BootFrame(std::uint8_t command, std::span<const std::uint8_t> data);
// The request of a Modbus step: ":" station 06 register value LRC CR LF (17 characters).
std::string ModbusStepText(std::uint8_t station, std::uint16_t reg, std::uint16_t value);

enum class PanelColour { White, Lime, Yellow, Red };

// What the window's controls show, by control name.
struct UpdateView {
    std::string ErrMess;
    PanelColour ErrMessColour = PanelColour::White;
    int Progress = 0;  // ProgressBar1, 0..100
    bool UpDateBtEnabled = false;
    bool OpenBtEnabled = true;
};

class UpdateEngine {
  public:
    UpdateEngine(link::ProgramState& state, link::Port1Router& router);
    ~UpdateEngine();
    UpdateEngine(const UpdateEngine&) = delete;
    UpdateEngine& operator=(const UpdateEngine&) = delete;

    // Replies are routed to the update from FormShow to FormClose.
    void FormShow();
    // Stops an update that runs (Stop), then ends the routing.
    void FormClose();
    // OpenBt, before its dialog: the outcome of the last update or open no longer stands over
    // the next file (ErrMess white and empty, progress 0). Nothing while an update runs.
    void OpenBtClick();
    // The image the window opened, or nullopt after a failed open: UpDateBt follows it.
    void SetImage(std::optional<UpdateImage> image);
    // UpDateBt: opens the port and starts the sequence for `station` (KVN, 1..247). False when
    // it did not start (no image, an image that cannot be written, the port).
    bool UpDateBtClick(int station);
    // Ends an update that runs: no further request, the port's settings put back, the port
    // closed, PortOwner 0; ErrMess tells that the update was stopped.
    void Stop();

    bool Running() const { return m_running; }
    int Stage() const { return m_stage; }
    int EraseAllowance() const { return m_router.Firmware.EraseAllowance; }
    const UpdateView& View() const { return m_view; }
    // Opens this device instead of the COM port of the link settings (korvex-cli --port PATH).
    std::optional<std::string> DevicePathOverride;

    std::function<void()> ViewChanged;
    // A notice to show; the engine goes on (for the notice before the boot loader) when
    // `closed` is called. Without a handler the sequence goes on at once.
    std::function<void(NoticeKind kind, std::function<void()> closed)> ShowNotice;
    // A stage's request is about to go out (korvex-cli names each stage).
    std::function<void(int stage)> StageSent;
    // The port could not be configured or opened.
    std::function<void(const link::PortError& error)> PortFailed;
    // The update ended: true after the boot loader's verify succeeded.
    std::function<void(bool verified)> Finished;

  private:
    bool OpenPort(link::PortError& failure);
    void ReleasePort();
    void SendUpdateStep();
    void HandleUpdateReply();
    void HandleBootReply();
    void HandleIdentification();
    void GoOn();
    void ReportTraffic(link::TrafficOutcome outcome, std::string_view detail = {});
    // The boot loader refused the step: the traffic log hears it, then the update aborts.
    void Refused(std::string_view text);
    void Abort(const std::string& text);
    void Complete();
    void EndRun();
    void SetStatus(std::string text, PanelColour colour);
    void Publish();
    void OnPortLost(const link::PortError& error);
    int RecordCount() const { return static_cast<int>(m_image ? m_image->Records.size() : 0); }

    link::ProgramState& m_programState;
    link::Port1Router& m_router;
    std::optional<UpdateImage> m_image;
    UpdateView m_view;
    bool m_running = false;
    int m_stage = stage::Unlock;
    std::uint8_t m_station = 1;
    std::vector<std::uint8_t> m_request;
    // The port's settings before the update configured it, put back when it ends.
    std::optional<link::PortSettings> m_savedSettings;
    bool m_openedPort = false;
    std::function<void(const link::PortError&)> m_previousPortLost;
    // Counts runs, so that a notice closing after its run ended does nothing.
    std::uint64_t m_run = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace korvex::firmware
