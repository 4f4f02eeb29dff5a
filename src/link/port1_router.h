// Events of the main window's recorder/firmware port (ApdComPort1): reply assembly by end
// character, expected length or silence, for the recorder and the firmware update. The
// recorder's replies and the firmware update's Modbus steps follow ReplyAssembly's rules
// (the adapter's copy of the request skipped, RTU replies complete at their length); the
// boot loader's frames start at their frame start.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "link/clock.h"
#include "link/program_state.h"
#include "link/reply_assembly.h"
#include "link/serial_port.h"

namespace korvex::link {

// Reply status the link hands to the recorder and the firmware update.
inline constexpr int kReplyComplete = 0;
inline constexpr int kReplyTimeOut = 15;

inline constexpr int kEraseAllowanceStep = 1080;
inline constexpr int kEraseAllowanceLimit = 2160;

// First firmware stage that talks the boot loader's binary frames.
inline constexpr int kFirmwareFirstBootStage = 3;
inline constexpr int kFirmwareEraseStage = 4;

struct Port1ReceiveBuffer {
    static constexpr std::size_t kCapacity = 256;
    std::uint8_t Last = 0;  // the last character read
    std::array<std::uint8_t, kCapacity> Bytes{};
    std::size_t Count = 0;
    int Status = kReplyComplete;

    std::span<const std::uint8_t> Received() const { return {Bytes.data(), Count}; }
};

class Port1Router {
  public:
    // `clock` times the replies against their requests (see MainPortRouter); none: untimed.
    Port1Router(ProgramState& state, SerialPort& port, const Clock* clock = nullptr);
    Port1Router(const Port1Router&) = delete;
    Port1Router& operator=(const Port1Router&) = delete;
    ~Port1Router();

    SerialPort& Port() { return m_port; }

    struct RecorderClient {
        bool Waiting = false;  // a recorder request is outstanding
        bool Rtu = false;
        int Ticks = 15;
        SerialPort::TimerHandle Timer = SerialPort::kNoTimer;
        std::function<void()> HandleReply;  // HandleSampleReply
    };
    struct FirmwareClient {
        bool Active = false;   // the firmware window is shown: its replies are routed to it
        bool Waiting = false;  // a request is outstanding: set by SendFirmwareRequest
        int Stage = 0;
        bool RtuFraming = false;  // the link settings' framing, for replies ending by silence
        int Ticks = 18;
        int EraseAllowance = 0;  // grows after erase time-outs, kept for the whole run
        SerialPort::TimerHandle Timer = SerialPort::kNoTimer;
        std::function<void()> HandleReply;  // HandleUpdateReply
    };

    RecorderClient Recorder;
    FirmwareClient Firmware;
    Port1ReceiveBuffer Buffer;
    // Bytes that came when no reply was open (after a complete reply, in the same chunk or
    // later, with no request outstanding, or before the request left the wire): counted for
    // the line trace, handed to nobody.
    std::size_t DroppedBytes = 0;
    const ReplyAssembly& Assembly() const { return m_assembly; }

    // Adds the client's timer once, right after the client opened the port.
    void AddRecorderTimer();
    void AddFirmwareTimer();
    // Count 0, buffer zeroed; done before every request.
    void ResetReceive();
    // ResetReceive, arm the client's timer with its ticks, send; the recorder is then waiting.
    // The note tells the traffic log about the request (the recorder's needs none).
    void SendRecorderRequest(std::span<const std::uint8_t> bytes);
    void SendFirmwareRequest(std::span<const std::uint8_t> bytes, const TrafficNote& note = {});

    void CharactersWaiting(std::span<const std::uint8_t> bytes);
    void TimerFired(SerialPort::TimerHandle timer);
    void PortFailed(const PortError& error);

    std::function<void(const PortError&)> PortLost;

  private:
    void Store(std::uint8_t c);
    bool BufferFull() const;
    // Each stores one byte of the client's reply; true when the reply is complete.
    // The recorder's replies and the firmware update's Modbus steps.
    bool ModbusByte(std::uint8_t c);
    bool FirmwareByte(std::uint8_t c);
    // Disarms the client's timer, feeds the bytes, re-arms it when the reply is not complete.
    bool Collect(std::span<const std::uint8_t> bytes, SerialPort::TimerHandle timer, int ticks,
                 bool (Port1Router::*byte)(std::uint8_t));

    ProgramState& m_state;
    SerialPort& m_port;
    const Clock* m_clock = nullptr;
    ReplyAssembly m_assembly;
};

}  // namespace korvex::link
