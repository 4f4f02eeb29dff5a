// The monitor's trend: Timer1 samples every running slot once a second, and the "检视" menu
// puts the chart DrawIme in the parameter panel's place and back.
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <algorithm>

#include "monitor/ui/tp_monitor.h"
#include "monitor/ui/trend_chart.h"

namespace korvex::monitor {

void TPMonitor::ConnectTrend() {
    connect(&m_timer1, &QTimer::timeout, this, &TPMonitor::Timer1Timer);
    m_engine.RestartTrend = [this](int slot) { m_trend.RestartSlot(slot); };
    m_engine.SetTrendTimer = [this](bool on) {
        if (on) {
            m_timer1.start();
            return;
        }
        // No slot runs any more (or the window closes): the chart view ends with the trend.
        m_timer1.stop();
        m_trend.HideChart();
        if (auto* scroll = findChild<QScrollArea*>("ParaScroll")) scroll->show();
    };
}

void TPMonitor::FitTrend() {
    // The chart's columns follow the window only while no slot runs: a new width would cut
    // the histories short.
    if (m_engine.State().ActiveSlotCount != 0) return;
    if (QLayout* l = layout()) l->activate();
    int room = m_drawIme->parentWidget()->width();
    // A window not yet placed may still be wider than the screen it will be kept on.
    if (const QScreen* s = screen())
        room -= std::max(0, frameGeometry().width() - s->availableGeometry().width());
    m_drawIme->SetWindowHeight(m_scaleHeight, room);
}

void TPMonitor::Timer1Timer() {
    if (!m_trend.Timer1Timer(m_engine.TrendSamples(), m_engine.State().SelectedSlot))
        m_timer1.stop();
}

void TPMonitor::SETTING1Click() {
    m_trend.HideChart();
    m_engine.SETTING1Click();
    // The panel's scroll area comes back with the panel.
    if (auto* scroll = findChild<QScrollArea*>("ParaScroll")) scroll->show();
}

void TPMonitor::RECORD1Click() {
    m_engine.RECORD1Click();
    if (auto* scroll = findChild<QScrollArea*>("ParaScroll")) scroll->hide();
    m_trend.ShowChart(m_engine.State().SelectedSlot);
}

}  // namespace korvex::monitor
