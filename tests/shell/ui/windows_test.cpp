// The program's windows as a new user meets them: the settings read at start-up with no
// window manager to activate anything, captions that are exactly the windows' own, the
// shells of the windows still to come, and a minimised monitor brought back.
#include <QMessageBox>
#include <QTest>

#include "main_form_fixture.h"
#include "platform/widgets/application.h"
#include "shell/ui/about_box.h"

namespace korvex::testing {
namespace {

// A bare X server (xvfb-run without a window manager): nothing ever makes a window active.
class NoWindowManager final : public QObject {
  public:
    explicit NoWindowManager(QWidget& window) : m_window(window) { window.installEventFilter(this); }
    ~NoWindowManager() override { m_window.removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        return event->type() == QEvent::ActivationChange ||
               event->type() == QEvent::WindowActivate;
    }

  private:
    QWidget& m_window;
};

// What the platform says when the window becomes the active one.
void Activate(QWidget& window) {
    ASSERT_TRUE(window.isActiveWindow());
    QEvent activation(QEvent::ActivationChange);
    QCoreApplication::sendEvent(&window, &activation);
}

TEST_F(MainFormFixture, StartUpReadsTheSettingsThoughNothingActivatesTheWindow) {
    WriteSettings(3 * 256 + 0x30 + 0x80);  // COM3, 19200, RTU
    MakeForm();
    NoWindowManager bare(*form);
    form->show();
    QTest::qWait(50);
    EXPECT_TRUE(state.LinkSettings.Loaded);
    EXPECT_EQ(state.LinkSettings.ComNumber, 3);
    EXPECT_EQ(state.LinkSettings.Baud, 19200);
    EXPECT_TRUE(state.LinkSettings.Rtu);
}

TEST_F(MainFormFixture, TheFirstStartDialogComesOnceAtStartUpNotAgainAtTheFirstActivation) {
    MakeForm();
    ModalWatcher modals;
    {
        NoWindowManager bare(*form);
        form->show();
        QTest::qWait(50);
        EXPECT_EQ(modals.Seen, std::vector<std::string>{"Protocol"});
        QApplication::setActiveWindow(form.get());
    }
    // The window manager's first activation, after the start-up one, does not repeat it.
    Activate(*form);
    EXPECT_EQ(modals.Seen.size(), 1u);
    // The next one is a new activation: no settings yet, so the dialog again.
    Activate(*form);
    EXPECT_EQ(modals.Seen, (std::vector<std::string>{"Protocol", "Protocol"}));
}

TEST_F(MainFormFixture, APlatformActivationBeforeTheStartUpOneCountsAsIt) {
    MakeForm();
    ModalWatcher modals;
    form->show();
    QApplication::setActiveWindow(form.get());
    QTest::qWait(50);
    EXPECT_EQ(modals.Seen, std::vector<std::string>{"Protocol"});
}

TEST_F(MainFormFixture, TheMonitorEntryBringsBackAMinimisedMonitor) {
    WriteSettings(256 + 36);
    MakeForm();
    state.PortOwner = link::owner::Monitor;  // it polls
    for (bool maximised : {false, true}) {
        SCOPED_TRACE(maximised);
        if (maximised)
            monitor->showMaximized();
        else
            monitor->showNormal();
        monitor->showMinimized();
        QTest::qWait(20);
        ASSERT_TRUE(monitor->isMinimized());
        form->MONITOR1Click();
        QTest::qWait(20);
        EXPECT_TRUE(monitor->isVisible());
        EXPECT_FALSE(monitor->isMinimized());
        EXPECT_EQ(monitor->isMaximized(), maximised);
    }
}

TEST(WindowCaptions, EveryWindowIsTitledExactlyWithItsCaption) {
    // The window system appends the display name to every title unless it is left unset.
    platform::NameApplication("1.0");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());

    shell::TKVNPassword password;
    shell::TRampSoak rampSoak;
    shell::TLevelAndHide levelAndHide;
    shell::TPRecord recorder;
    shell::TFWUpdate update;
    shell::TABOUT about;
    const std::pair<QWidget*, const char*> windows[] = {
        {&password, "Password Dialog"},       {&rampSoak, "程序规划"},
        {&levelAndHide, "选单设定"},          {&recorder, "Korvex控制器记录程序"},
        {&update, "KVM/KVN软件版本更新程序"}, {&about, "关于本程序"},
    };
    for (const auto& [window, caption] : windows) {
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(caption));
        if (window == &about) continue;
        // Until its issue fills it, a shell says so.
        const QLabel* notice = window->findChild<QLabel*>("NotYetLb");
        ASSERT_NE(notice, nullptr) << caption;
        EXPECT_EQ(notice->text(), QString::fromUtf8("此功能尚未提供, 将在后续版本中加入。"));
    }
    EXPECT_TRUE(levelAndHide.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST(WindowCaptions, MessageBoxesCarryTheApplicationTitle) {
    platform::NameApplication("1.0");
    ModalWatcher modals;
    QString caption;
    modals.Act = [&caption](QWidget& w, std::size_t) {
        caption = w.windowTitle();
        static_cast<QDialog&>(w).reject();
    };
    platform::QtMessageSink sink;
    sink.Show(nullptr, "通讯端口不存在");
    EXPECT_EQ(caption, QString("Korvex温控器通讯程序"));
}

}  // namespace
}  // namespace korvex::testing
