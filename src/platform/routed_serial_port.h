// A serial port that reaches either a real device or an in-process simulated line, chosen at
// each Open by the COM number of its settings: a COM number whose table entry is the
// simulated line (ComPortSource::Simulated) opens the simulated port, any other opens the
// device through QtSerialPort. The windows hold one of these per port component and never
// know which of the two carries their frames.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "link/com_port_table.h"
#include "link/serial_port.h"
#include "platform/qt_serial_port.h"

namespace korvex::platform {

class RoutedSerialPort final : public link::SerialPort {
  public:
    // `simulated` (may be null: no simulated line) must outlive this port, as must `table`.
    RoutedSerialPort(const link::ComPortTable& table, link::SerialPort* simulated);
    ~RoutedSerialPort() override;
    RoutedSerialPort(const RoutedSerialPort&) = delete;
    RoutedSerialPort& operator=(const RoutedSerialPort&) = delete;

    // Settings the target refuses change nothing, and Open then fails with the refusal
    // (BadSettings, naming the device and the setting) until settings are taken again.
    bool Configure(const link::PortSettings& settings) override;
    bool Open(link::PortError* error) override;
    void Close() override;
    bool IsOpen() const override;
    std::string DeviceName() const override;

    void Write(std::span<const std::uint8_t> bytes) override;
    void DiscardInput() override;
    bool TakesWireTime() const override;
    bool KeepsLineSettings() const override;
    int ReplyAllowanceMs() const override;

    TimerHandle AddTimer() override;
    void ArmTimer(TimerHandle timer, int ticks) override;
    void DisarmTimer(TimerHandle timer) override;
    bool TimerArmed(TimerHandle timer) const override;

    // Whether the settings as they stand lead to the simulated line.
    bool RoutesToSimulated() const;

  private:
    bool Simulated(const link::PortSettings& settings) const;
    // The port open, or the one the settings lead to.
    const link::SerialPort& Current() const;
    link::SerialPort& Target(const link::PortSettings& settings);
    void Wire(link::SerialPort& inner);
    TimerHandle Inner(TimerHandle timer) const;
    link::PortError Refused(const link::SerialPort& target,
                            const link::PortSettings& settings) const;

    const link::ComPortTable& m_table;
    QtSerialPort m_real;
    link::SerialPort* m_simulated;
    // Each handle names one timer on each inner port.
    struct TimerPair {
        TimerHandle Real = kNoTimer;
        TimerHandle Simulated = kNoTimer;
    };
    std::vector<TimerPair> m_timers;
    // The port that carries the traffic while open; events from the other are not ours.
    link::SerialPort* m_active = nullptr;
    link::PortError m_refusal;
};

}  // namespace korvex::platform
