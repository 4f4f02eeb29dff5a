/*
 * Puts one serial port in front of two, a real one and an optional simulated one, and forwards
 * calls to the one the settings choose. Configure stores settings that the chosen port has taken,
 * Open picks the port from them and makes it m_active, and Close or an error clears m_active
 * again. The handlers installed by Wire bring characters, timers and errors up, provided they come
 * from the active port. Timers exist in both ports, and m_timers translates between their handles
 * and the ones given out here.
 */
#include "platform/routed_serial_port.h"

#include "platform/port_messages.h"

namespace korvex::platform {

RoutedSerialPort::RoutedSerialPort(const link::ComPortTable& table, link::SerialPort* simulated)
    : m_table(table), m_real(table), m_simulated(simulated) {
    Wire(m_real);
    if (m_simulated) Wire(*m_simulated);
}

// The handlers capture this object, and the simulated port is not deleted here and may live on, so
// they are taken off. That port must still exist at this point.
RoutedSerialPort::~RoutedSerialPort() {
    for (link::SerialPort* p : {static_cast<link::SerialPort*>(&m_real), m_simulated}) {
        if (!p) continue;
        p->OnCharactersWaiting = nullptr;
        p->OnTimerFired = nullptr;
        p->OnError = nullptr;
    }
}

void RoutedSerialPort::Wire(link::SerialPort& inner) {
    link::SerialPort* source = &inner;
    // This port speaks to the traffic log for both; the inner ones stay silent.
    inner.AttachTraffic(nullptr);
    // Only the port that is carrying this component's traffic speaks for it.
    inner.OnCharactersWaiting = [this, source](std::span<const std::uint8_t> bytes) {
        if (m_active == source) RaiseCharactersWaiting(bytes);
    };
    // Each inner port has its own timer handles, so the one that fired is looked up in the active
    // port's half of the pairs.
    inner.OnTimerFired = [this, source](TimerHandle innerTimer) {
        if (m_active != source || !OnTimerFired) return;
        for (std::size_t h = 0; h < m_timers.size(); ++h) {
            const TimerPair& t = m_timers[h];
            if ((source == &m_real ? t.Real : t.Simulated) == innerTimer) {
                OnTimerFired(static_cast<TimerHandle>(h));
                return;
            }
        }
    };
    inner.OnError = [this, source](const link::PortError& error) {
        if (m_active != source) return;
        // Cleared before the handler runs, so that it finds this port closed and may open it
        // again.
        m_active = nullptr;
        RaiseError(error);
    };
}

bool RoutedSerialPort::Simulated(const link::PortSettings& settings) const {
    if (!m_simulated) return false;
    // A device path decides alone; without one the table is asked, and a COM number it does not
    // know goes to the real port.
    if (!settings.DevicePath.empty()) return settings.DevicePath == m_simulated->DeviceName();
    const link::ComPortEntry* e = m_table.Entry(settings.ComNumber);
    return e && e->Source == link::ComPortSource::Simulated;
}

bool RoutedSerialPort::RoutesToSimulated() const { return Simulated(m_settings); }

link::SerialPort& RoutedSerialPort::Target(const link::PortSettings& settings) {
    if (Simulated(settings)) return *m_simulated;
    return m_real;
}

bool RoutedSerialPort::Configure(const link::PortSettings& settings) {
    // An open port keeps its device: only the line settings change now.
    link::SerialPort& target = m_active ? *m_active : Target(settings);
    if (!target.Configure(settings)) {
        // m_settings keeps the last settings taken, and opening a closed port fails with this
        // refusal until others are accepted.
        m_refusal = &target == &m_real ? m_real.Refusal() : Refused(target, settings);
        return false;
    }
    m_refusal = {};
    m_settings = settings;
    return true;
}

link::PortError RoutedSerialPort::Refused(const link::SerialPort& target,
                                          const link::PortSettings& settings) const {
    // With a path the COM number had no part in the choice, so 0 is passed.
    const int com = settings.DevicePath.empty() ? settings.ComNumber : 0;
    return SettingsRefused(com, target.DeviceName(), settings);
}

bool RoutedSerialPort::Open(link::PortError* error) {
    if (m_active && m_active->IsOpen()) return true;
    if (m_refusal.Kind != link::PortErrorKind::None) {
        if (error) *error = m_refusal;
        return false;
    }
    link::SerialPort& target = Target(m_settings);
    // Configured again, since a Configure while open went to the port then active, which need not
    // be the one chosen now.
    if (!target.Configure(m_settings)) {
        if (error) *error = &target == &m_real ? m_real.Refusal() : Refused(target, m_settings);
        return false;
    }
    if (!target.Open(error)) return false;
    m_active = &target;
    return true;
}

void RoutedSerialPort::Close() {
    TapClosed();
    if (m_active) m_active->Close();
    m_active = nullptr;
}

bool RoutedSerialPort::IsOpen() const { return m_active && m_active->IsOpen(); }

// An open port answers for itself even when newer settings lead elsewhere; those count from the
// next Open.
const link::SerialPort& RoutedSerialPort::Current() const {
    if (m_active) return *m_active;
    if (Simulated(m_settings)) return *m_simulated;
    return m_real;
}

std::string RoutedSerialPort::DeviceName() const { return Current().DeviceName(); }

void RoutedSerialPort::Write(std::span<const std::uint8_t> bytes) {
    if (m_active) m_active->Write(bytes);
}

bool RoutedSerialPort::TakesWireTime() const { return Current().TakesWireTime(); }

bool RoutedSerialPort::KeepsLineSettings() const { return Current().KeepsLineSettings(); }

int RoutedSerialPort::ReplyAllowanceMs() const { return Current().ReplyAllowanceMs(); }

void RoutedSerialPort::DiscardInput() {
    if (m_active) m_active->DiscardInput();
}

// Made in both ports, because either may be chosen at a later Open. The handle is an index into
// m_timers, so entries must not be removed or reordered.
link::SerialPort::TimerHandle RoutedSerialPort::AddTimer() {
    TimerPair t;
    t.Real = m_real.AddTimer();
    if (m_simulated) t.Simulated = m_simulated->AddTimer();
    m_timers.push_back(t);
    return static_cast<TimerHandle>(m_timers.size() - 1);
}

// Gives kNoTimer while closed or for a handle out of range. With any other result m_active is set,
// which is why the callers use it unchecked.
link::SerialPort::TimerHandle RoutedSerialPort::Inner(TimerHandle timer) const {
    if (!m_active || timer < 0 || static_cast<std::size_t>(timer) >= m_timers.size())
        return kNoTimer;
    const TimerPair& t = m_timers[static_cast<std::size_t>(timer)];
    return m_active == &m_real ? t.Real : t.Simulated;
}

void RoutedSerialPort::ArmTimer(TimerHandle timer, int ticks) {
    const TimerHandle inner = Inner(timer);
    if (inner != kNoTimer) m_active->ArmTimer(inner, ticks);
}

void RoutedSerialPort::DisarmTimer(TimerHandle timer) {
    const TimerHandle inner = Inner(timer);
    if (inner != kNoTimer) m_active->DisarmTimer(inner);
}

bool RoutedSerialPort::TimerArmed(TimerHandle timer) const {
    const TimerHandle inner = Inner(timer);
    return inner != kNoTimer && m_active->TimerArmed(inner);
}

}  // namespace korvex::platform
