// The program's windows as a new user meets them: the settings read at start-up with no
// window manager to activate anything, captions that are exactly the windows' own, the
// shells of the windows still to come, and a minimised monitor brought back.
#include <QFileInfo>
#include <QFontInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <map>

#include "main_form_fixture.h"
#include "platform/widgets/application.h"
#include "shell/ui/about_box.h"
#include "shell/ui/tester_panel.h"

namespace korvex::testing {
namespace {

// A bare X server (xvfb-run without a window manager): nothing ever makes a window active.
class NoWindowManager final : public QObject {
  public:
    explicit NoWindowManager(QWidget& window) : m_window(window) {
        window.installEventFilter(this);
    }
    ~NoWindowManager() override { m_window.removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        return event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowActivate;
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

TEST_F(MainFormFixture, EverythingScalesWithTheWindowsHeight) {
    WriteSettings(256 + 36);
    MakeForm();
    std::vector<int> told;
    form->ScaleHeightChanged = [&told](int h) { told.push_back(h); };
    form->show();
    form->ToolButton4Click();
    auto pixels = [this](const char* name) {
        return QFontInfo(form->findChild<QWidget*>(name)->font()).pixelSize();
    };
    std::map<int, int> sizeAt;
    std::map<int, int> panelWidthAt;
    for (int height : {658, 600, 1080}) {
        SCOPED_TRACE(height);
        form->resize(height * 16 / 9, height);
        QTest::qWait(10);
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told.back(), form->height());
        // One group, one size: the panel's fields and buttons together.
        const int size = pixels("TESTPL");
        for (const char* name : {"SCOMAddr", "SCmdBox", "SendEdit", "RcvEdit", "SendBt", "Label1"})
            EXPECT_EQ(pixels(name), size) << name;
        sizeAt[height] = size;
        panelWidthAt[height] = form->TESTPL().width();
        // The entry fields keep room for their digits.
        auto* station = form->findChild<QLineEdit*>("SCOMAddr");
        EXPECT_GE(station->width(), station->fontMetrics().horizontalAdvance("WW"));
    }
    const double design = sizeAt[658];
    EXPECT_NEAR(sizeAt[1080], design * 1080 / 658, 1.0);
    EXPECT_NEAR(sizeAt[600], design * 600 / 658, 1.0);
    EXPECT_GT(panelWidthAt[1080], panelWidthAt[658] * 3 / 2);
}

TEST(WindowCaptions, EveryWindowIsTitledExactlyWithItsCaption) {
    // The window system appends the display name to every title unless it is left unset.
    platform::NameApplication("1.0");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());

    shell::TABOUT about;
    EXPECT_EQ(about.windowTitle(), QString::fromUtf8("关于本程序"));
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

TEST(WithoutADisplay, TheProgramSaysSoAndWhatToUseInstead) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(name);
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    program.setProcessEnvironment(env);
    program.start(KORVEX_PROGRAM, {"--demo"});
    ASSERT_TRUE(program.waitForFinished(30000));
    const QString err = QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(program.exitCode(), 1) << err.toStdString();
    for (const char* hint :
         {"no display found", "xvfb-run scripts/run", "korvex-cli", "scripts/screenshots"})
        EXPECT_TRUE(err.contains(hint)) << hint << "\n" << err.toStdString();
    EXPECT_FALSE(err.contains("Reinstalling")) << err.toStdString();
    // What needs no display still works.
    program.start(KORVEX_PROGRAM, {"--version"});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);
}

TEST(Screenshots, TheOutputIsThePicturesWritten) {
    QTemporaryDir folder;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.remove("XDG_RUNTIME_DIR");
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    program.setProcessEnvironment(env);
    const QString trace = folder.filePath("trace.txt");
    program.start(KORVEX_PROGRAM, {"--screenshots", folder.path(), "--trace", trace});
    ASSERT_TRUE(program.waitForFinished(120000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardError()), QString());
    const QStringList lines =
        QString::fromUtf8(program.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    for (const QString& line : lines) {
        EXPECT_TRUE(line.startsWith(folder.path()) && line.endsWith(".png")) << line.toStdString();
        EXPECT_TRUE(QFileInfo(line).size() > 0) << line.toStdString();
    }
    // The run drives the tester, the monitor, a parameter transfer and the menu settings on
    // the demo line: --trace has each of them, and the station that never answers.
    QFile file(trace);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString frames = QString::fromUtf8(file.readAll());
    for (const char* seen : {" tester good TX :", " monitor good TX :", " params good TX :",
                             " menu good TX :", " monitor timeout TX :09"})
        EXPECT_TRUE(frames.contains(seen)) << seen;
}

}  // namespace
}  // namespace korvex::testing
