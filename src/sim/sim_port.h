// An in-process serial port: the program's side is an ordinary SerialPort, the far side is
// whatever listens to OnProgramWrite (a simulated line of controllers, a test) and answers
// with DeliverToProgram. Time is the scheduler's, so with a ManualClock every exchange is
// deterministic and runs without waiting.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "link/clock.h"
#include "link/serial_port.h"

namespace korvex::sim {

class SimPort : public link::SerialPort {
  public:
    explicit SimPort(link::Scheduler& scheduler, std::string deviceName = "sim:line");
    ~SimPort() override;

    // Refuses (and keeps the settings it had) what RefuseSettings names, as an adapter that
    // cannot make a character format does.
    bool Configure(const link::PortSettings& settings) override;
    bool Open(link::PortError* error) override;
    void Close() override;
    bool IsOpen() const override { return m_open; }
    std::string DeviceName() const override { return m_deviceName; }
    void Write(std::span<const std::uint8_t> bytes) override;
    bool TakesWireTime() const override { return WireTimeOnTheLine && WireTimeOnTheLine(); }
    void DiscardInput() override;
    TimerHandle AddTimer() override;
    void ArmTimer(TimerHandle timer, int ticks) override;
    void DisarmTimer(TimerHandle timer) override;
    bool TimerArmed(TimerHandle timer) const override;

    // --- the far side -------------------------------------------------------------------
    struct WriteRecord {
        std::int64_t AtMs = 0;
        std::vector<std::uint8_t> Bytes;
        link::PortSettings Settings;  // the port's settings when the bytes went out
    };
    // Bytes the program wrote, with the settings they were sent with.
    std::function<void(std::span<const std::uint8_t>, const link::PortSettings&)> OnProgramWrite;
    // Whether the far side takes wire time (set when a line is attached); none: it does not.
    std::function<bool()> WireTimeOnTheLine;
    // Bytes reach the program `delayMs` from now, if the port is still open then. Chunks that
    // arrive at the same moment are handed out together, as a real port would.
    void DeliverToProgram(std::vector<std::uint8_t> bytes, std::int64_t delayMs = 0);
    void DeliverToProgram(std::string_view text, std::int64_t delayMs = 0);

    // --- faults ---------------------------------------------------------------------------
    // Open fails with this error while it is set (Kind None: opens normally).
    void FailOpenWith(link::PortErrorKind kind);
    // Configure refuses the settings this names (none: every setting is taken).
    std::function<bool(const link::PortSettings&)> RefuseSettings;
    // The device goes away while open: the port closes and raises OnError once.
    void Disconnect();

    std::vector<WriteRecord> Writes;
    int OpenCount = 0;

  private:
    struct Timer {
        link::Scheduler::TaskId Task = link::Scheduler::kNoTask;
    };
    void Flush();

    link::Scheduler& m_scheduler;
    std::string m_deviceName;
    bool m_open = false;
    link::PortErrorKind m_openFailure = link::PortErrorKind::None;
    std::vector<Timer> m_timers;
    std::vector<std::uint8_t> m_input;
    link::Scheduler::TaskId m_flushTask = link::Scheduler::kNoTask;
    std::vector<link::Scheduler::TaskId> m_deliveries;
    // Guards tasks that outlive the port.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace korvex::sim
