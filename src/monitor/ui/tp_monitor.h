// The monitor window: four station slots, the large face of the selected slot, the message
// line and the counters panel, and the menus "档案", "参数", "检视", "监控" and "离开". It
// forwards the operator's events to its MonitorEngine and renders the engine's display data by
// control name; everything it shows comes from there.
#pragma once

#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "link/clock.h"
#include "link/program_state.h"
#include "link/serial_port.h"
#include "monitor/monitor_engine.h"
#include "monitor/trend.h"
#include "monitor/ui/display_renderer.h"
#include "params/hidden_commands.h"
#include "params/panel_block_clients.h"
#include "params/parameter_panel.h"
#include "params/parameter_transfer.h"
#include "params/parameter_write_editor.h"
#include "params/protection.h"

class QFrame;
class QMenuBar;
class QScrollArea;

namespace korvex::platform {
class FileDialog;
class MessageSink;
}  // namespace korvex::platform
namespace korvex::params {
class TKVNPassword;
class TTransferReport;
}  // namespace korvex::params

namespace korvex::monitor {

class TrendChart;

class TPMonitor final : public QWidget {
  public:
    // `port` is the monitor's own port component (in the program a QtSerialPort of its own);
    // the window marks it as the monitor's in state.PortOwner while it is open. `messages`
    // shows a port that cannot be opened or goes away (null: the message line only).
    TPMonitor(link::ProgramState& state, link::SerialPort& port, link::Scheduler& scheduler,
              platform::MessageSink* messages = nullptr, QWidget* parent = nullptr);
    ~TPMonitor() override;

    MonitorEngine& Engine() { return m_engine; }
    // The parameter panel's decoder and rules (ParaPL's engine side).
    params::ParameterPanel& Panel() { return m_panel; }
    // A KVN's protection on the panel, and the password dialog it asks with.
    params::KvnProtection& Protection() { return m_protection; }
    params::TKVNPassword& PasswordDialog() { return *m_password; }
    // The panel's edits (lists, value boxes, switches, factory buttons) become writes here.
    params::ParameterEditor& Editor() { return m_editor; }
    // The long-lived windows the "参数" menu opens (created after the monitor, in main).
    void SetCompanions(QWidget* rampSoak, QWidget* levelAndHide);
    // The main window's OpenDialog1 and SaveDialog1, which the "档案" menu runs (null: its
    // entries that need a file name do nothing).
    void SetFileDialogs(platform::FileDialog* open, platform::FileDialog* save);
    // The parameter image and its transfers (the "档案" and "参数" menus).
    params::ParameterTransfer& Transfer() { return m_transfer; }
    // The report window of the station in `slot`; null until it had a report.
    params::TTransferReport* ReportWindow(int slot) const;

    // "过程控制规划" and "选单阶层及隐藏设定": show the ramp/soak and the menu windows.
    void RampSoakprogram1Click();
    void LevelAndHideClick();
    // The "档案" menu: "开启旧档", "储存档案", "另存新檔" and "比较档案与监控机台".
    void OPEN1Click();
    void SAVE1Click();
    void SAVEAS1Click();
    void COMPARE1Click();
    // The "参数" menu: "读取监控机台设定值", and "参数值写入监控机台" and "广播写入", whose
    // sender (the WRITEALL item) makes it a broadcast.
    void UPLOAD1Click();
    void DOWNLOAD1Click(QObject* sender);
    // Scales the window, its fonts and the display sizes by height / 658 (the main window's
    // height, which the monitor follows) and fits it to the screen.
    void ScaleTo(int height);

    // Names the engine has set that no control of this window carries.
    std::vector<std::string> MissingControls();
    // The trend timer, the trend's samples and its chart DrawIme.
    QTimer& Timer1() { return m_timer1; }
    Trend& TrendModel() { return m_trend; }
    TrendChart& DrawIme() { return *m_drawIme; }
    // The "检视" menu and the trend's sampling (tp_monitor_trend.cpp).
    void SETTING1Click();
    void RECORD1Click();
    void Timer1Timer();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildMenus(QMenuBar& bar);
    QWidget* BuildSlot(int slot);
    QWidget* BuildCountersPanel();
    QWidget* BuildParameterArea();
    void Render();
    // The panel's box or list shows what the station holds (the display's value).
    void ShowStationValue(const std::string& name);
    void ShowStationValues();
    void FitToScreen();
    void ShowNewStationFromTop();
    // The operator's start or stop of a slot, from its button or its menu item.
    void RunClick(int slot);
    void ShowDroppedStations();
    // tp_monitor_files.cpp: the transfer's messages, questions and reports.
    void ConnectTransfer();
    void ShowReport(const params::TransferReport& report);
    void AskReadBackAfterBroadcast();
    // The chart for the window's height, as wide as the room beside the face.
    void FitTrend();
    void ConnectTrend();

    MonitorEngine m_engine;
    params::ParameterPanel m_panel{m_engine.Display()};
    params::KvnProtection m_protection{m_engine};
    params::HiddenCommands m_hidden;
    params::ParameterEditor m_editor;
    params::PanelBlockClients m_blockClients{m_panel, m_editor};
    params::ParameterTransfer m_transfer{m_engine, &m_panel};
    params::TKVNPassword* m_password = nullptr;
    platform::MessageSink* m_messages;
    DisplayRenderer m_renderer;
    QTimer m_timer1;
    Trend m_trend;
    TrendChart* m_drawIme = nullptr;
    std::set<std::string> m_missing;
    QFrame* m_face = nullptr;
    QWidget* m_rampSoak = nullptr;
    QWidget* m_levelAndHide = nullptr;
    platform::FileDialog* m_openDialog = nullptr;
    platform::FileDialog* m_saveDialog = nullptr;
    std::array<params::TTransferReport*, kSlotCount> m_reports{};
    bool m_closing = false;
    int m_scaleHeight = 658;  // the design height until ScaleTo
    // The running station (slot, address) whose parameter panel shows; none when none runs.
    std::optional<std::pair<int, int>> m_panelStation;
    // What each slot ran at the last rendering, and the slot the operator is starting or
    // stopping now (-1: none), so that a slot the poll drops can be told apart.
    std::array<bool, kSlotCount> m_running{};
    int m_operatorSlot = -1;
};

}  // namespace korvex::monitor
