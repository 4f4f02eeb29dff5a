// Quitting the program while something talks to the controllers: the event loop ends with 0
// and every port is closed, whatever was running.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "main_form_fixture.h"
#include "monitor/ui/tp_monitor.h"
#include "params/transfer_texts.h"
#include "recorder/ui/tp_record.h"
#include "shell/ui/tester_panel.h"
#include "sim/line.h"

namespace korvex::testing {
namespace {

// The number as the settings file holds it, 292. The multiple of 256 is the COM number, here 1; 2
// * 256 + 36 gives COM2 with the same line settings.
constexpr int kAscii = 256 + 36;  // COM1 9600 7E1 ASCII
// Only reached when the program fails to end: the loop is left with this instead of hanging.
constexpr int kStillRunning = 99;

// Puts a real monitor window on its own port into the fixture. The base owns the windows, yet this
// struct's ports are destroyed before the base's members, so the windows have to be gone by then:
// the base's TearDown sees to it.
struct QuitRig : MainFormFixture {
    sim::SimLine line{clock};
    sim::SimPort monitorPort{clock, "sim:monitor"};

    void Make() {
        line.Add(sim::Family::KVM, 1);
        for (sim::SimPort* port : {&mainPort, &port1, &monitorPort}) sim::Attach(*port, line);
        // Must come before FormActivate: without a settings file the activation would run the
        // modal settings dialog and the test would stop there.
        WriteSettings(kAscii);
        MakeForm();
        // Replaces the plain widget MakeForm put in. The form is the parent and would delete the
        // window itself, so monitor has to be reset before form is.
        monitor.reset(new monitor::TPMonitor(state, monitorPort, clock, &messages, form.get()));
        form->SetMonitor(monitor.get());
        form->show();
        form->FormActivate();
    }
    // The cast holds only after Make; MakeForm alone leaves a plain QWidget here.
    monitor::TPMonitor& Monitor() { return static_cast<monitor::TPMonitor&>(*monitor); }
    // Starts the monitor's slot 0 on station 1 and lets it read the parameter block.
    void StartMonitor() {
        form->MONITOR1Click();
        Monitor().findChild<QPushButton*>("RunBt0")->click();
        QWidget* panel = Monitor().findChild<QWidget*>("ParaPL");
        // The clock is manual, so RunUntil has to move it for the polling to go on. A failed
        // ASSERT leaves only this helper; the caller carries on and still quits.
        ASSERT_TRUE(clock.RunUntil([panel] { return !panel->isHidden(); }, 60'000));
        ASSERT_EQ(state.PortOwner, link::owner::Monitor);
    }
    void StartTester() {
        form->ToolButton4Click();
        shell::TesterPanel& panel = form->TESTPL();
        for (auto [name, text] :
             {std::pair{"SCOMAddr", "01"}, {"SFunc", "4701"}, {"SDataLen", "1"}}) {
            QLineEdit* edit = panel.findChild<QLineEdit*>(name);
            // The typed keys then replace whatever the field already holds.
            edit->selectAll();
            QTest::keyClicks(edit, text);
        }
        panel.findChild<QPushButton*>("RSendBt")->click();
        ASSERT_TRUE(form->Tester().Repeating());
    }
    // Runs `during` from inside the program's event loop, then quits with "离开"; returns the
    // loop's exit code.
    int QuitWhile(const std::function<void()>& during) {
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout,
                         [] { QCoreApplication::exit(kStillRunning); });
        // A zero timer fires only once exec() is running; a quit requested before that would be
        // lost. With the recorder, during() returns after its modal loop has ended, so EXIT1 is
        // triggered a second time.
        QTimer::singleShot(0, form.get(), [this, during] {
            during();
            form->findChild<QAction*>("EXIT1")->trigger();
        });
        // Counts real time, not the manual clock, so it fires even when simulated time stands
        // still.
        watchdog.start(60'000);
        return QCoreApplication::exec();
    }
    void ExpectEveryPortClosed() {
        EXPECT_EQ(state.PortOwner, link::owner::None);
        for (sim::SimPort* port : {&mainPort, &port1, &monitorPort})
            EXPECT_FALSE(port->IsOpen()) << port->DeviceName();
    }
};

TEST_F(QuitRig, QuittingEndsTheProgramAndClosesThePortWhateverRuns) {
    struct Case {
        const char* what;
        std::function<void(QuitRig&)> during;
    };
    const Case cases[] = {
        {"monitor polling, a request on the line",
         [](QuitRig& r) {
             r.StartMonitor();
             ASSERT_TRUE(r.Monitor().Engine().State().RequestOutstanding);
         }},
        {"tester repeating", [](QuitRig& r) { r.StartTester(); }},
        {"recorder recording",
         [](QuitRig& r) {
             // The recorder is modal: the quit comes while its own loop runs.
             QTimer::singleShot(0, r.form.get(), [&r] {
                 auto* recorder = r.form->findChild<recorder::TPRecord*>();
                 ASSERT_NE(recorder, nullptr);
                 auto* start = recorder->findChild<QPushButton*>("StartBt");
                 ASSERT_TRUE(start->isEnabled());
                 start->click();
                 // The changed caption shows that the start was accepted; on failure the messages
                 // tell why not.
                 EXPECT_EQ(start->text(), QString("停止"))
                     << ::testing::PrintToString(r.messages.Texts);
                 r.clock.AdvanceBy(100);
                 ASSERT_EQ(r.state.PortOwner, link::owner::Recorder)
                     << ::testing::PrintToString(r.messages.Texts);
                 r.form->findChild<QAction*>("EXIT1")->trigger();
             });
             r.form->ToolButton3Click();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Needed before each Make: assigning a new form while monitor still owns a child of the
        // old one would delete that child twice. On the first pass both pointers are null and
        // nothing happens.
        TearDown();
        state.PortOwner = link::owner::None;
        Make();
        EXPECT_EQ(QuitWhile([&] { c.during(*this); }), 0);
        ExpectEveryPortClosed();
        EXPECT_FALSE(form->isVisible());
    }
}

TEST_F(QuitRig, AParameterUploadUnderWayIsAbandonedAndSaysSoBeforeTheProgramEnds) {
    Make();
    EXPECT_EQ(QuitWhile([this] {
                  StartMonitor();
                  QAction* upload = Monitor().findChild<QAction*>("UPLOAD1");
                  ASSERT_TRUE(upload->isEnabled());
                  upload->trigger();
                  const monitor::MonitorState& s = Monitor().Engine().State();
                  ASSERT_TRUE(clock.RunUntil([&s] { return s.UploadInProgress; }, 10'000));
                  ASSERT_TRUE(s.RequestOutstanding);
                  // Drops what came up earlier, so that front() below is the first message the
                  // quit causes.
                  messages.Texts.clear();
              }),
              0);
    ExpectEveryPortClosed();
    ASSERT_FALSE(messages.Texts.empty());
    // rfind from position 0 can match only at the start, so this is a prefix test; what follows
    // the prefix is not compared.
    EXPECT_EQ(messages.Texts.front().rfind(
                  korvex::text::Arg(params::transfer_text::UploadAbandonedBecause, {""}), 0),
              0u)
        << messages.Texts.front();
}

}  // namespace
}  // namespace korvex::testing
