// The monitor's device going away under running slots and coming back.
#include "link/program_state.h"
#include "monitor/control_names.h"
#include "monitor/monitor_engine.h"
#include "monitor/monitor_texts.h"
#include "monitor/status_view.h"

namespace korvex::monitor {

// The slots keep running and the line stays the monitor's. Each running slot shows what a
// failed exchange leaves (its lamp red, its last values); nothing is sent while the device is
// away, so nothing counts toward dropping a station. The companions' conversations end: a
// transfer half done is not taken up again after an absence of unknown length.
void MonitorEngine::WaitForDevice(const link::PortError& error) {
    // Gone first: the companions then know that the device, not the selection, ended them.
    m_deviceReturn.Lost(m_port, error);
    ClearTransfers(true);
    m_programState.PortOwner = link::owner::Monitor;
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (SlotRunning(slot)) SetSlotLed(m_display, slot, Colour::Red);
    const std::string text =
        korvex::text::TrArg(text::DeviceGone, {korvex::text::Tr(error.Message)});
    m_display.SetColour(names::ErrMessage, Colour::Red);
    m_display.SetText(names::ErrMessage, text);
    // The operator must see why every lamp went red, counters panel or not.
    m_display.SetVisible(names::ErrMessage, true);
    m_deviceReturn.RetryEvery(link::kDeviceRetryMs, [this] { RetryDevice(); });
    if (DeviceLost) DeviceLost(error, text);
}

void MonitorEngine::RetryDevice() {
    if (!m_deviceReturn.Reopen(m_port)) return;
    m_programState.PortOwner = link::owner::Monitor;
    if (m_timer == link::SerialPort::kNoTimer) m_timer = m_port.AddTimer();
    const std::string text = korvex::text::TrArg(text::DeviceBack, {m_port.DeviceName()});
    m_display.SetColour(names::ErrMessage, Colour::Green);
    m_display.SetText(names::ErrMessage, text);
    m_display.SetVisible(names::ErrMessage, m_state.CountersPanelShown);
    // The poll step that was lost is asked again.
    SendNextRequest();
    Publish();
    if (DeviceBack) DeviceBack(text);
}

}  // namespace korvex::monitor
