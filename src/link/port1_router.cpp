#include "link/port1_router.h"

namespace korvex::link {

namespace {
constexpr std::uint8_t kBootFrameStart = 0x01;
}  // namespace

Port1Router::Port1Router(ProgramState& state, SerialPort& port, const Clock* clock)
    : m_state(state), m_port(port), m_clock(clock) {
    m_port.OnCharactersWaiting = [this](std::span<const std::uint8_t> b) { CharactersWaiting(b); };
    m_port.OnTimerFired = [this](SerialPort::TimerHandle t) { TimerFired(t); };
    m_port.OnError = [this](const PortError& e) { PortFailed(e); };
}

Port1Router::~Port1Router() {
    m_port.OnCharactersWaiting = nullptr;
    m_port.OnTimerFired = nullptr;
    m_port.OnError = nullptr;
}

void Port1Router::AddRecorderTimer() {
    if (Recorder.Timer == SerialPort::kNoTimer) Recorder.Timer = m_port.AddTimer();
}

void Port1Router::AddFirmwareTimer() {
    if (Firmware.Timer == SerialPort::kNoTimer) Firmware.Timer = m_port.AddTimer();
}

void Port1Router::ResetReceive() {
    Buffer.Bytes.fill(0);
    Buffer.Count = 0;
    Buffer.Last = 0;
}

void Port1Router::SendRecorderRequest(std::span<const std::uint8_t> bytes) {
    ResetReceive();
    m_assembly.Begin(bytes, Recorder.Rtu, m_port, m_clock);
    AddRecorderTimer();
    m_port.ArmTimer(Recorder.Timer, Recorder.Ticks);
    TrafficNote note;
    note.Source = TrafficSource::Recorder;
    m_port.SendRequest(bytes, note);
    Recorder.Waiting = true;
}

void Port1Router::SendFirmwareRequest(std::span<const std::uint8_t> bytes,
                                      const TrafficNote& note) {
    ResetReceive();
    m_assembly.Begin(bytes, Firmware.RtuFraming, m_port, m_clock);
    AddFirmwareTimer();
    m_port.ArmTimer(Firmware.Timer, Firmware.Ticks);
    m_port.SendRequest(bytes, note);
    Firmware.Waiting = true;
}

void Port1Router::Store(std::uint8_t c) {
    Buffer.Last = c;
    // Replies longer than any the program asks for are cut; the client's checks then fail.
    if (Buffer.Count < Buffer.Bytes.size()) Buffer.Bytes[Buffer.Count++] = c;
}

// A babbling line (bytes without a pause, ASCII without its line feed) would otherwise re-arm
// the reply timer at every chunk for ever; a reply that fills the buffer ends there and the
// client's checks refuse it.
bool Port1Router::BufferFull() const { return Buffer.Count >= Buffer.Bytes.size(); }

bool Port1Router::ModbusByte(std::uint8_t c) {
    const std::int64_t now = m_clock ? m_clock->NowMs() : 0;
    switch (m_assembly.Take(c, now)) {
        case ReplyAssembly::Step::Dropped:
            ++DroppedBytes;
            return false;
        case ReplyAssembly::Step::Echo:
        case ReplyAssembly::Step::Stale:
            ResetReceive();
            return false;
        case ReplyAssembly::Step::TooLong:
            ++DroppedBytes;
            return true;
        case ReplyAssembly::Step::More:
            Store(c);
            return BufferFull();
        case ReplyAssembly::Step::Complete:
            Store(c);
            return true;
    }
    return false;
}

bool Port1Router::FirmwareByte(std::uint8_t c) {
    if (Firmware.Stage >= kFirmwareFirstBootStage) {
        // Noise before the boot loader's frame start is dropped.
        if (Buffer.Count == 0 && c != kBootFrameStart) return false;
        Store(c);
        const bool sixByteReply =
            Buffer.Count >= 2 && (Buffer.Bytes[1] == 0x05 || Buffer.Bytes[1] == 0x07);
        return Buffer.Count >= (sixByteReply ? 6u : 5u);
    }
    return ModbusByte(c);
}

bool Port1Router::Collect(std::span<const std::uint8_t> bytes, SerialPort::TimerHandle timer,
                          int ticks, bool (Port1Router::*byte)(std::uint8_t)) {
    m_port.DisarmTimer(timer);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if ((this->*byte)(bytes[i])) {
            // Bytes after a complete reply belong to nothing.
            DroppedBytes += bytes.size() - i - 1;
            return true;
        }
    }
    m_port.ArmTimer(timer, ticks);
    return false;
}

void Port1Router::CharactersWaiting(std::span<const std::uint8_t> bytes) {
    if (Recorder.Waiting) {
        if (Collect(bytes, Recorder.Timer, Recorder.Ticks, &Port1Router::ModbusByte)) {
            Recorder.Waiting = false;
            Buffer.Status = kReplyComplete;
            if (Recorder.HandleReply) Recorder.HandleReply();
        }
        return;
    }
    if (!Firmware.Active || !Firmware.Waiting) {
        // A complete reply is not collected again: stray bytes after it would otherwise be
        // appended to it and handed out as a second reply.
        DroppedBytes += bytes.size();
        return;
    }
    if (Collect(bytes, Firmware.Timer, Firmware.Ticks, &Port1Router::FirmwareByte)) {
        Firmware.Waiting = false;
        Buffer.Status = kReplyComplete;
        if (Firmware.HandleReply) Firmware.HandleReply();
    }
}

void Port1Router::TimerFired(SerialPort::TimerHandle timer) {
    if (timer == SerialPort::kNoTimer) return;
    if (timer == Recorder.Timer) {
        m_port.DisarmTimer(Recorder.Timer);
        Buffer.Status = (Recorder.Rtu && Buffer.Count >= 1) ? kReplyComplete : kReplyTimeOut;
        Recorder.Waiting = false;
        if (Recorder.HandleReply) Recorder.HandleReply();
        return;
    }
    if (timer == Firmware.Timer) {
        m_port.DisarmTimer(Firmware.Timer);
        Firmware.Waiting = false;
        if (Firmware.RtuFraming && Buffer.Count >= 1 && Firmware.Stage < kFirmwareFirstBootStage) {
            Buffer.Status = kReplyComplete;
        } else {
            Buffer.Status = kReplyTimeOut;
            if (Firmware.Stage == kFirmwareEraseStage &&
                Firmware.EraseAllowance < kEraseAllowanceLimit)
                Firmware.EraseAllowance += kEraseAllowanceStep;
        }
        if (Firmware.HandleReply) Firmware.HandleReply();
    }
}

void Port1Router::PortFailed(const PortError& error) {
    Recorder.Waiting = false;
    Firmware.Waiting = false;
    if (m_state.PortOwner == owner::Recorder || m_state.PortOwner == owner::Firmware)
        m_state.PortOwner = owner::None;
    if (PortLost) PortLost(error);
}

}  // namespace korvex::link
