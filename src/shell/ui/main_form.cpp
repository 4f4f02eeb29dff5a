#include "shell/ui/main_form.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/widgets/text.h"
#include "setup/ui/protocol_window.h"
#include "shell/ui/about_box.h"
#include "shell/ui/tester_panel.h"
#include "shell/ui/window_shells.h"

namespace korvex::shell {

TMainForm::TMainForm(const MainFormContext& c, QWidget* parent)
    : QMainWindow(parent),
      Timer1(c.Scheduler),
      m_state(c.State),
      m_messages(c.Messages),
      m_mainRouter(c.State, c.ApdComPortMain),
      m_port1Router(c.State, c.ApdComPort1),
      m_tester(c.State, m_mainRouter),
      m_rules(c.State, c.SettingsFile) {
    setObjectName("MainForm");
    setWindowTitle("Korvex控制器通讯程序 1.0017 版");

    // ListComPorts: the presence table is filled once, here.
    std::vector<std::string> warnings;
    if (c.ListComPorts) {
        platform::ComPortListing listing = c.ListComPorts();
        m_state.ComPorts = listing.Table;
        warnings = std::move(listing.Warnings);
    }

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    m_testPanel = new TesterPanel(m_tester, m_messages, central);
    m_testPanel->hide();
    layout->addWidget(m_testPanel, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch();
    setCentralWidget(central);
    BuildMenus();

    Timer1.SetInterval(kRepeatIntervalMs);
    Timer1.OnTimer = [this] { Timer1Timer(); };

    m_tester.SetToolBarEnabled = [this](bool enabled) { SetToolBarEnabled(enabled); };
    m_tester.SetTimer1 = [this](bool enabled, int intervalMs) {
        Timer1.SetInterval(intervalMs);
        Timer1.SetEnabled(enabled);
    };
    m_tester.ViewChanged = [this] { m_testPanel->Render(); };
    m_tester.PortFailed = [this](const link::PortError& e) { ShowPortError(e); };
    m_testPanel->Closed = [this] {
        m_testerOpen = false;
        SetToolBarEnabled(true);
    };
    m_port1Router.PortLost = [this](const link::PortError& e) { ShowPortError(e); };

    m_rules.ShowMessage = [this](std::string_view text) { m_messages.Show(this, text); };
    m_rules.RunLinkSetup = [this](setup::LinkSetupMode mode) {
        setup::TProtocol dialog(m_state, m_mainRouter, m_rules.SettingsFile(), mode, m_messages,
                                this);
        RunModal(dialog);
    };

    if (!warnings.empty()) {
        QTimer::singleShot(0, this, [this, warnings] {
            for (const auto& w : warnings) m_messages.Show(this, w);
        });
    }
}

TMainForm::~TMainForm() {
    // The routers' hooks point into this window; no late port event may reach them.
    m_tester.SetTimer1 = nullptr;
    Timer1.SetEnabled(false);
    m_mainRouter.Port().Close();
    m_port1Router.Port().Close();
}

void TMainForm::BuildMenus() {
    struct Entry {
        const char* name;
        const char* caption;
        const char* hint;
        QStyle::StandardPixmap icon;
        void (TMainForm::*handler)();
    };
    const Entry pcLink{"PROTOCOL1", "计算机通讯协议", "计算机通讯协议设定", QStyle::SP_ComputerIcon,
                       &TMainForm::PROTOCOL1Click};
    const Entry kvnLink{"KVNSET1", "KVN通讯协议", "KVN通讯协议设定", QStyle::SP_DriveNetIcon,
                        &TMainForm::KVNSET1Click};
    const Entry monitor{"MONITOR1", "监控程序", "监控程序", QStyle::SP_DesktopIcon,
                        &TMainForm::MONITOR1Click};
    const Entry recorder{"RECORD1", "纪录程序", "纪录程序", QStyle::SP_FileDialogDetailedView,
                         &TMainForm::ToolButton3Click};
    const Entry tester{"TEST1", "单一指令测试", "单一指令测试", QStyle::SP_MediaPlay,
                       &TMainForm::ToolButton4Click};
    const Entry firmware{"FWUPDATE1", "轫体更新程序", "轫体更新程序", QStyle::SP_ArrowUp,
                         &TMainForm::FWUPDATE1Click};
    const Entry exit{"EXIT1", "离开", "关闭本程序", QStyle::SP_DialogCloseButton,
                     &TMainForm::EXIT1Click};
    const Entry about{"ABOUT1", "关于", "关于本程序", QStyle::SP_MessageBoxInformation,
                      &TMainForm::ABOUT1Click};

    auto action = [this](QObject* owner, const Entry& e) {
        auto* a = new QAction(QString::fromUtf8(e.caption), owner);
        a->setObjectName(e.name);
        connect(a, &QAction::triggered, this, e.handler);
        return a;
    };

    QMenuBar* bar = menuBar();
    QMenu* settings = bar->addMenu("通讯设定");
    settings->setObjectName("N1");
    settings->addAction(action(settings, pcLink));
    settings->addAction(action(settings, kvnLink));
    QMenu* programs = bar->addMenu("程序集");
    programs->setObjectName("N2");
    for (const Entry* e : {&monitor, &recorder, &tester, &firmware})
        programs->addAction(action(programs, *e));
    bar->addAction(action(bar, exit));
    bar->addAction(action(bar, about));

    m_toolBar = addToolBar("ToolBar1");
    m_toolBar->setObjectName("ToolBar1");
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    int separators = 0;
    auto button = [this](const char* name, const Entry& e) {
        auto* a = new QAction(style()->standardIcon(e.icon), QString::fromUtf8(e.hint), m_toolBar);
        a->setObjectName(name);
        a->setToolTip(QString::fromUtf8(e.hint));
        connect(a, &QAction::triggered, this, e.handler);
        m_toolBar->addAction(a);
    };
    auto separator = [this, &separators] {
        m_toolBar->addSeparator()->setObjectName(QString("ToolSep%1").arg(++separators));
    };
    button("ToolButton1", pcLink);
    button("ToolButton2", kvnLink);
    separator();
    button("ToolButton5", monitor);
    button("ToolButton3", recorder);
    button("ToolButton4", tester);
    button("ToolButton6", firmware);
    separator();
    button("ToolButton7", exit);
    separator();
    button("ToolButton8", about);
}

void TMainForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TMainForm::FormActivate() { m_rules.FormActivate(); }

void TMainForm::RunModal(QDialog& window) {
    window.exec();
    // This window is the active one again once a modal window it opened has closed; not every
    // platform says so (offscreen never does), so the activation is run here. Inside a
    // first-start activation it is ignored, so the settings dialog does not reopen itself.
    FormActivate();
}

void TMainForm::Open(MainEntry entry) {
    switch (entry) {
        case MainEntry::PcLink:
            return PROTOCOL1Click();
        case MainEntry::ControllerLink:
            return KVNSET1Click();
        case MainEntry::Monitor:
            return MONITOR1Click();
        case MainEntry::Recorder:
            return ToolButton3Click();
        case MainEntry::Tester:
            return ToolButton4Click();
        case MainEntry::Firmware:
            return FWUPDATE1Click();
        case MainEntry::About:
            return ABOUT1Click();
    }
}

void TMainForm::PROTOCOL1Click() {
    if (m_rules.Admit(MainEntry::PcLink)) m_rules.OpenLinkSetup(setup::LinkSetupMode::Pc);
}

void TMainForm::KVNSET1Click() {
    if (m_rules.Admit(MainEntry::ControllerLink))
        m_rules.OpenLinkSetup(setup::LinkSetupMode::Controller);
}

void TMainForm::MONITOR1Click() {
    if (!m_rules.Admit(MainEntry::Monitor) || !m_monitor) return;
    m_monitor->show();
    m_monitor->raise();
    m_monitor->activateWindow();
}

void TMainForm::ToolButton3Click() {
    if (!m_rules.Admit(MainEntry::Recorder)) return;
    TPRecord recorder(this);
    RunModal(recorder);
}

void TMainForm::ToolButton4Click() {
    if (!m_rules.Admit(MainEntry::Tester)) return;
    m_testerOpen = true;
    m_testPanel->show();
    m_toolBar->setEnabled(false);
}

void TMainForm::FWUPDATE1Click() {
    if (!m_rules.Admit(MainEntry::Firmware)) return;
    TFWUpdate update(this);
    RunModal(update);
}

void TMainForm::EXIT1Click() { close(); }

void TMainForm::ABOUT1Click() {
    TABOUT about(this);
    RunModal(about);
}

void TMainForm::Timer1Timer() {
    // The controller re-configuration uses Timer1 as the display time of its notice.
    if (m_rules.LinkSetupOpen() && m_rules.LinkSetupMode == setup::LinkSetupMode::Controller)
        Timer1.SetEnabled(false);
    m_tester.Timer1Timer();
}

void TMainForm::SetToolBarEnabled(bool enabled) {
    // The link re-enables the tool bar after each exchange of the tester; while the panel is
    // open the tool bar stays disabled, so that no other window is opened from under it.
    m_toolBar->setEnabled(enabled && !m_testerOpen);
}

void TMainForm::ShowPortError(const link::PortError& error) {
    m_messages.Show(this, error.Message.empty() ? error.Device : error.Message);
}

}  // namespace korvex::shell
