#include "shell/ui/main_form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEvent>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPixmap>
#include <QResizeEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "firmware/ui/fw_update_window.h"
#include "firmware/ui/notice_window.h"
#include "link/config_file.h"
#include "params/transfer_texts.h"
#include "platform/widgets/application.h"
#include "platform/widgets/scaling.h"
#include "platform/widgets/text.h"
#include "recorder/ui/tp_record.h"
#include "setup/ui/protocol_window.h"
#include "shell/ui/about_box.h"
#include "shell/ui/language_menu.h"
#include "shell/ui/tester_panel.h"
#include "shell/ui/traffic_log.h"

namespace korvex::shell {

TMainForm::TMainForm(const MainFormContext& c, QWidget* parent)
    : QMainWindow(parent),
      Timer1(c.Scheduler),
      m_state(c.State),
      m_scheduler(c.Scheduler),
      m_messages(c.Messages),
      m_mainRouter(c.State, c.ApdComPortMain, &c.Scheduler),
      m_port1Router(c.State, c.ApdComPort1, &c.Scheduler),
      m_tester(c.State, m_mainRouter),
      m_rules(c.State, c.SettingsFile),
      m_openDialog1(platform::QtFileDialog::Kind::Open),
      m_saveDialog1(platform::QtFileDialog::Kind::Save),
      m_listComPorts(c.ListComPorts) {
    setObjectName("MainForm");
    setWindowTitle(platform::ToQt(KX_TR("Korvex控制器通讯程序 1.0017 版")));

    auto* central = new QWidget(this);
    m_central = central;
    auto* layout = new QVBoxLayout(central);
    m_testPanel = new TesterPanel(m_tester, m_messages, central);
    m_testPanel->hide();
    // The panel in the middle of the window, under the tool bar, at whatever scale.
    layout->addWidget(m_testPanel, 0, Qt::AlignHCenter | Qt::AlignTop);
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
        dialog.SetNoticeTimer(&Timer1);
        // A dialog is a window of its own: it takes the scaled font from here.
        dialog.setFont(font());
        RunModal(dialog);
    };
}

void TMainForm::EnsureComPorts() {
    // ListComPorts: the presence table is filled once, before the first activation reads the
    // settings (and before any window can use a port), not before the window is first seen:
    // on a PC with hundreds of tty devices that walk is what a start-up would wait for.
    if (m_portsListed) return;
    m_portsListed = true;
    if (!m_listComPorts) return;
    platform::ComPortListing listing = m_listComPorts();
    m_state.ComPorts = listing.Table;
    // What could not be used of the configuration is said before anything else happens.
    for (const auto& w : listing.Warnings) m_messages.Show(this, w);
}

void TMainForm::SetMonitorFactory(std::function<QWidget*()> make) {
    m_makeMonitor = std::move(make);
}

QWidget* TMainForm::Monitor() {
    if (!m_monitor && m_makeMonitor) m_monitor = m_makeMonitor();
    return m_monitor;
}

TTrafficLog& TMainForm::TrafficLog() {
    // The log listens only while shown: built when first asked for, it has missed nothing.
    if (!m_trafficLog) {
        m_trafficLog = std::make_unique<TTrafficLog>(link::Traffic(), &m_saveDialog1, m_messages);
        m_trafficLog->ScaleTo(height());
    }
    return *m_trafficLog;
}

bool TMainForm::Admit(MainEntry entry) {
    EnsureComPorts();
    return m_rules.Admit(entry);
}

TMainForm::~TMainForm() {
    // The routers' hooks point into this window; no late port event may reach them.
    m_tester.SetTimer1 = nullptr;
    Timer1.SetEnabled(false);
    m_mainRouter.Port().Close();
    m_port1Router.Port().Close();
}

namespace {

// A standard icon that comes only in small pixmaps would stay small on a tall screen's tool
// bar: drawn once at a large size, it is shrunk or kept like the others.
QIcon FullSizeIcon(const QIcon& icon) {
    constexpr int kLarge = 96;
    const QPixmap large = icon.pixmap(QSize(kLarge, kLarge));
    if (large.isNull() || large.width() >= kLarge) return icon;
    return QIcon(large.scaled(kLarge, kLarge, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

}  // namespace

void TMainForm::BuildMenus() {
    // Where an entry sits on the menu bar: in one of its two menus or on the bar itself.
    enum class Place { Settings, Programs, Bar };
    struct Entry {
        Place place;
        const char* name;  // the menu item's objectName
        const char* caption;
        const char* button;  // the tool button's objectName
        const char* hint;
        QStyle::StandardPixmap icon;
        bool separatorBefore;  // on the tool bar
        void (TMainForm::*handler)();
    };
    // In menu order, which is also the tool bar's order.
    static constexpr Entry kEntries[] = {
        {Place::Settings, "PROTOCOL1", KX_TR("计算机通讯协议"), "ToolButton1",
         KX_TR("计算机通讯协议设定"), QStyle::SP_ComputerIcon, false, &TMainForm::PROTOCOL1Click},
        {Place::Settings, "KVNSET1", KX_TR("KVN通讯协议"), "ToolButton2", KX_TR("KVN通讯协议设定"),
         QStyle::SP_DriveNetIcon, false, &TMainForm::KVNSET1Click},
        {Place::Programs, "MONITOR1", KX_TR("监控程序"), "ToolButton5", KX_TR("监控程序"),
         QStyle::SP_DesktopIcon, true, &TMainForm::MONITOR1Click},
        {Place::Programs, "RECORD1", KX_TR("纪录程序"), "ToolButton3", KX_TR("纪录程序"),
         QStyle::SP_FileDialogDetailedView, false, &TMainForm::ToolButton3Click},
        {Place::Programs, "TEST1", KX_TR("单一指令测试"), "ToolButton4", KX_TR("单一指令测试"),
         QStyle::SP_MediaPlay, false, &TMainForm::ToolButton4Click},
        {Place::Programs, "FWUPDATE1", KX_TR("轫体更新程序"), "ToolButton6", KX_TR("轫体更新程序"),
         QStyle::SP_ArrowUp, false, &TMainForm::FWUPDATE1Click},
        {Place::Bar, "EXIT1", KX_TR("离开"), "ToolButton7", KX_TR("关闭本程序"),
         QStyle::SP_DialogCloseButton, true, &TMainForm::EXIT1Click},
        {Place::Bar, "ABOUT1", KX_TR("关于"), "ToolButton8", KX_TR("关于本程序"),
         QStyle::SP_MessageBoxInformation, true, &TMainForm::ABOUT1Click},
    };

    QMenuBar* bar = menuBar();
    QMenu* settings = bar->addMenu(platform::ToQt(KX_TR("通讯设定")));
    settings->setObjectName("N1");
    QMenu* programs = bar->addMenu(platform::ToQt(KX_TR("程序集")));
    programs->setObjectName("N2");

    m_toolBar = addToolBar("ToolBar1");
    m_toolBar->setObjectName("ToolBar1");
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    int separators = 0;

    for (const Entry& e : kEntries) {
        QWidget* menu = e.place == Place::Settings   ? static_cast<QWidget*>(settings)
                        : e.place == Place::Programs ? static_cast<QWidget*>(programs)
                                                     : static_cast<QWidget*>(bar);
        auto* item = new QAction(platform::ToQt(e.caption), menu);
        item->setObjectName(e.name);
        connect(item, &QAction::triggered, this, e.handler);
        menu->addAction(item);

        if (e.separatorBefore)
            m_toolBar->addSeparator()->setObjectName(QString("ToolSep%1").arg(++separators));
        auto* button = new QAction(FullSizeIcon(style()->standardIcon(e.icon)),
                                   platform::ToQt(e.hint), m_toolBar);
        button->setObjectName(e.button);
        button->setToolTip(platform::ToQt(e.hint));
        connect(button, &QAction::triggered, this, e.handler);
        m_toolBar->addAction(button);
    }
    // The traffic log talks to no controller: no tool button, no port-ownership rule.
    auto* log = new QAction(platform::ToQt(KX_TR("通讯记录")), settings);
    log->setObjectName("TRAFFICLOG1");
    connect(log, &QAction::triggered, this, &TMainForm::TRAFFICLOG1Click);
    settings->addAction(log);
    AddLanguageMenu(*bar, findChild<QAction*>("EXIT1"), m_messages, *this, link::ConfigFilePath());
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (event->size().height() == event->oldSize().height()) return;
    // Everything scales with the window's height against the design height.
    const double k = platform::ScaleFactor(height());
    platform::ScaleFont(*this, k);
    // The menus open as windows of their own, which the window's font does not reach.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>()) platform::ScaleFont(*menu, k);
    m_toolBar->setIconSize(QSize(platform::Scaled(24, k), platform::Scaled(24, k)));
    if (m_central) {
        const int margin = platform::Scaled(9, k);
        m_central->layout()->setContentsMargins(margin, margin, margin, margin);
    }
    if (m_trafficLog) m_trafficLog->ScaleTo(height());
    if (ScaleHeightChanged) ScaleHeightChanged(height());
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Without a window manager (xvfb-run, a kiosk X server) nothing ever makes this window
    // active, and the settings would stay unread: the first showing runs the activation
    // itself, once the window is up and its first frame drawn (the operator sees the program
    // while the ports are listed). A window that is never drawn (minimised at start) gets it
    // a moment later all the same.
    if (!m_startUpDone && !m_startUpQueued) {
        m_startUpQueued = true;
        m_awaitingFirstFrame = true;
        QTimer::singleShot(kFirstFrameWaitMs, this, [this] {
            if (!m_awaitingFirstFrame) return;
            m_awaitingFirstFrame = false;
            StartUpActivation();
        });
    }
}

void TMainForm::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    if (!m_awaitingFirstFrame) return;
    m_awaitingFirstFrame = false;
    // After this frame has gone to the screen.
    QTimer::singleShot(0, this, [this] { StartUpActivation(); });
}

void TMainForm::StartUpActivation() {
    m_startUpQueued = false;
    if (m_startUpDone) return;
    m_startUpDone = true;
    // The window manager's own first activation, when it comes after this one, finds the
    // settings read already.
    m_skipNextActivation = true;
    FormActivate();
}

void TMainForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    if (!isActiveWindow()) {
        // A deactivation in between: the next activation is a new one.
        m_skipNextActivation = false;
        return;
    }
    if (!m_startUpDone) {
        // The platform was first: the start-up activation is this one.
        m_startUpDone = true;
        FormActivate();
        return;
    }
    if (m_skipNextActivation) {
        m_skipNextActivation = false;
        return;
    }
    FormActivate();
}

void TMainForm::FormActivate() {
    if (m_ending) return;
    EnsureComPorts();
    m_rules.FormActivate();
}

void TMainForm::RunModal(QDialog& window) {
    // Modal to this window only: the traffic log beside it stays usable.
    window.setWindowModality(Qt::WindowModal);
    window.exec();
    // This window is the active one again once a modal window it opened has closed; not every
    // platform says so (offscreen never does), so the activation is run here. Inside a
    // first-start activation it is ignored, so the settings dialog does not reopen itself.
    FormActivate();
    // The platform's activation that the closing brings is this one: a cancelled first-start
    // dialog does not come straight back, so the operator can still leave the program.
    m_skipNextActivation = true;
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
    if (Admit(MainEntry::PcLink)) m_rules.OpenLinkSetup(setup::LinkSetupMode::Pc);
}

void TMainForm::KVNSET1Click() {
    if (Admit(MainEntry::ControllerLink)) m_rules.OpenLinkSetup(setup::LinkSetupMode::Controller);
}

void TMainForm::MONITOR1Click() {
    if (!Admit(MainEntry::Monitor) || !Monitor()) return;
    // The monitor may be minimised while it polls: it comes back as it was.
    platform::BringToFront(*m_monitor);
}

void TMainForm::ToolButton3Click() {
    if (!Admit(MainEntry::Recorder)) return;
    recorder::TPRecord recorder(m_state, m_port1Router, m_scheduler, &m_messages, this);
    recorder.SetFileDialogs(&m_openDialog1, &m_saveDialog1);
    RunModal(recorder);
}

void TMainForm::ToolButton4Click() {
    if (!Admit(MainEntry::Tester)) return;
    m_testerOpen = true;
    m_testPanel->show();
    m_toolBar->setEnabled(false);
}

void TMainForm::FWUPDATE1Click() {
    if (!Admit(MainEntry::Firmware)) return;
    firmware::TFWUpdate update(m_state, m_port1Router, Timer1, &m_messages, this);
    update.SetOpenDialog(&m_openDialog1);
    update.setFont(font());
    m_firmwareOpen = true;
    RunModal(update);
    m_firmwareOpen = false;
}

void TMainForm::EXIT1Click() { close(); }

void TMainForm::closeEvent(QCloseEvent* event) {
    if (m_ending) {
        event->accept();
        return;
    }
    {
        // Every other window ends what it runs now: the monitor does not wait for its reply,
        // a transfer is abandoned, the recorder closes its file. Only the firmware update may
        // refuse, after asking: a controller left half written does not start.
        const platform::ProgramEnding ending;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window == this || !window->isVisible()) continue;
            if (!window->close()) {
                event->ignore();
                return;
            }
        }
        // What the windows have to say about what they abandoned comes before the end.
        QCoreApplication::sendPostedEvents();
    }
    m_ending = true;
    if (m_tester.Repeating() || m_mainRouter.Port().IsOpen()) m_tester.SExitBtClick();
    Timer1.SetEnabled(false);
    event->accept();
    // Also out of a modal window's own loop: the program ends here, with nothing left running.
    QCoreApplication::exit(0);
}

void TMainForm::ABOUT1Click() {
    TABOUT about(this);
    RunModal(about);
}

void TMainForm::TRAFFICLOG1Click() { platform::BringToFront(TrafficLog()); }

void TMainForm::Timer1Timer() {
    // The firmware update and the controller re-configuration use Timer1 as the display time
    // of their notice.
    if (m_firmwareOpen ||
        (m_rules.LinkSetupOpen() && m_rules.LinkSetupMode == setup::LinkSetupMode::Controller)) {
        Timer1.SetEnabled(false);
        firmware::TDISPUPDATE::CloseShown();
    }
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
