// TMainForm: the program's frame. Its menu and tool bar open the other windows under the
// port-ownership rules, it owns the two port components ApdComPortMain (tester and link
// setup) and ApdComPort1 (recorder and firmware update), the 1500 ms Timer1, and the
// first-start rule that takes the operator through the PC link settings dialog.
#pragma once

#include <QMainWindow>
#include <filesystem>
#include <functional>
#include <memory>

#include "link/clock.h"
#include "link/main_port_router.h"
#include "link/port1_router.h"
#include "link/program_state.h"
#include "platform/com_ports.h"
#include "platform/widgets/file_dialog.h"
#include "platform/widgets/message_sink.h"
#include "shell/main_form_rules.h"
#include "shell/tester_session.h"
#include "shell/window_timer.h"

class QAction;
class QDialog;
class QToolBar;

namespace korvex::shell {

class TesterPanel;
class TTrafficLog;

// What the main window is built on; main() makes the real ones, tests their own.
struct MainFormContext {
    link::ProgramState& State;
    link::SerialPort& ApdComPortMain;
    link::SerialPort& ApdComPort1;
    // Runs Timer1 (the event loop's clock in the program, a manual clock in tests).
    link::Scheduler& Scheduler;
    platform::MessageSink& Messages;
    std::filesystem::path SettingsFile;
    // The COM ports present, with what could not be used of the configuration.
    std::function<platform::ComPortListing()> ListComPorts;
};

class TMainForm final : public QMainWindow {
  public:
    explicit TMainForm(const MainFormContext& context, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The monitor is created after the main window and lives as long.
    void SetMonitor(QWidget* monitor) { m_monitor = monitor; }
    // Or it is built when first opened, with the windows that live beside it: `make` returns
    // it (null when it cannot be had).
    void SetMonitorFactory(std::function<QWidget*()> make);
    // The monitor, built now when it was not yet.
    QWidget* Monitor();
    // The COM ports present, listed once (the first activation, any entry, or this call).
    void EnsureComPorts();
    // The window's height changed: the monitor's display sizes follow it.
    std::function<void(int height)> ScaleHeightChanged;

    void FormActivate();
    void PROTOCOL1Click();
    void KVNSET1Click();
    void MONITOR1Click();
    void ToolButton3Click();
    void ToolButton4Click();
    void FWUPDATE1Click();
    void EXIT1Click();
    void ABOUT1Click();
    void TRAFFICLOG1Click();
    void Timer1Timer();

    // Runs the handler of the entry (menu entry or tool button).
    void Open(MainEntry entry);

    TesterSession& Tester() { return m_tester; }
    MainFormRules& Rules() { return m_rules; }
    link::MainPortRouter& MainPortRouter() { return m_mainRouter; }
    link::Port1Router& Port1Router() { return m_port1Router; }
    TesterPanel& TESTPL() { return *m_testPanel; }
    // Built when first asked for.
    TTrafficLog& TrafficLog();
    // The open and save dialogs of the parameter files, which the monitor runs.
    platform::QtFileDialog& OpenDialog1() { return m_openDialog1; }
    platform::QtFileDialog& SaveDialog1() { return m_saveDialog1; }

    WindowTimer Timer1;

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildMenus();
    // The port-ownership rule of an entry, once the ports are known.
    bool Admit(MainEntry entry);
    void RunModal(QDialog& window);
    void SetToolBarEnabled(bool enabled);
    void ShowPortError(const link::PortError& error);
    void StartUpActivation();

    link::ProgramState& m_state;
    link::Scheduler& m_scheduler;
    platform::MessageSink& m_messages;
    link::MainPortRouter m_mainRouter;
    link::Port1Router m_port1Router;
    TesterSession m_tester;
    MainFormRules m_rules;
    platform::QtFileDialog m_openDialog1;
    platform::QtFileDialog m_saveDialog1;
    TesterPanel* m_testPanel = nullptr;
    // Without a parent, so that the windows shown modally here never block it.
    std::unique_ptr<TTrafficLog> m_trafficLog;
    QToolBar* m_toolBar = nullptr;
    QWidget* m_monitor = nullptr;
    std::function<QWidget*()> m_makeMonitor;
    std::function<platform::ComPortListing()> m_listComPorts;
    bool m_portsListed = false;
    QWidget* m_central = nullptr;
    // While the tester panel is open the tool bar stays disabled, whatever an exchange says.
    bool m_testerOpen = false;
    // The firmware update window is shown: Timer1's tick closes its notice.
    bool m_firmwareOpen = false;
    // The first activation runs whether or not the platform reports one, and only once.
    bool m_startUpQueued = false;
    // Shown, its first frame not yet drawn: the start-up activation waits for it, this long
    // at most.
    static constexpr int kFirstFrameWaitMs = 250;
    bool m_awaitingFirstFrame = false;
    bool m_startUpDone = false;
    bool m_skipNextActivation = false;
    // The program is ending: no activation runs any more.
    bool m_ending = false;
};

}  // namespace korvex::shell
