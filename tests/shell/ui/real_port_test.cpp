// The main window's port components on a real serial device (a pseudo-terminal whose far end
// the test plays), and the routing between a device and the simulated line by COM number.
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "link/frame_codec.h"
#include "main_form_fixture.h"
#include "platform/qt_scheduler.h"
#include "platform/routed_serial_port.h"
#include "pseudo_terminal.h"
#include "shell/ui/tester_panel.h"

namespace korvex::testing {
namespace {

// The far side's reads run the event loop, so that the port's writes reach the device.
void RunEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); }

// Tests the condition before each turn of the event loop, so one that already holds returns at
// once, and once more at the end, so one that came true in the last turn still counts. The limit
// is in real milliseconds.
bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// COM1 is the simulated line, COM2 the pseudo-terminal.
link::ComPortTable Table(const Pty& pty) {
    // Ports is indexed by the COM number itself.
    link::ComPortTable table;
    table.Ports[1] = {true, "sim:line", "", link::ComPortSource::Simulated};
    table.Ports[2] = {true, pty.Path(), "", link::ComPortSource::UserConfig};
    return table;
}

// One port object goes through both routes in turn, with the same callbacks and timers, to show
// that Configure alone switches between them.
TEST(RoutedSerialPort, TheComNumberChoosesTheSimulatedLineOrTheDevice) {
    Pty pty;
    ASSERT_FALSE(pty.Path().empty());
    const link::ComPortTable table = Table(pty);
    link::ManualClock clock;
    sim::SimPort simulated(clock);
    platform::RoutedSerialPort port(table, &simulated);
    std::string received;
    std::vector<link::SerialPort::TimerHandle> fired;
    port.OnCharactersWaiting = [&](std::span<const std::uint8_t> b) {
        received.append(b.begin(), b.end());
    };
    port.OnTimerFired = [&](link::SerialPort::TimerHandle t) { fired.push_back(t); };
    // Both timers are added before a route is chosen. The second is fired on the simulated line
    // and the first on the device, so a handle mixed up or lost in the switch would show.
    const auto first = port.AddTimer();
    const auto second = port.AddTimer();

    link::PortSettings s;
    s.ComNumber = 1;
    ASSERT_TRUE(port.Configure(s));
    EXPECT_TRUE(port.RoutesToSimulated());
    link::PortError error;
    ASSERT_TRUE(port.Open(&error)) << error.Message;
    EXPECT_EQ(port.DeviceName(), "sim:line");
    port.Write(std::vector<std::uint8_t>{'a', 'b'});
    ASSERT_EQ(simulated.Writes.size(), 1u);
    simulated.DeliverToProgram("ok", 10);
    port.ArmTimer(second, 2);
    // On this route the delivery and the timer both follow the manual clock: one step brings the
    // text and the timer, with no event loop running.
    clock.AdvanceBy(200);
    EXPECT_EQ(received, "ok");
    EXPECT_EQ(fired, std::vector<link::SerialPort::TimerHandle>{second});
    port.Close();
    EXPECT_FALSE(simulated.IsOpen());

    // The port was closed above; the new number takes effect through Configure, before the next
    // Open.
    s.ComNumber = 2;
    ASSERT_TRUE(port.Configure(s));
    EXPECT_FALSE(port.RoutesToSimulated());
    ASSERT_TRUE(port.Open(&error)) << error.Message;
    EXPECT_EQ(port.DeviceName(), pty.Path());
    port.Write(std::vector<std::uint8_t>{'x', 'y', 'z'});
    EXPECT_EQ(pty.ReadUntil([](const std::string& s) { return s.size() >= 3; }, 5000, RunEvents),
              "xyz");
    // Still the one write of "ab": "xyz" went to the device alone.
    EXPECT_EQ(simulated.Writes.size(), 1u);
    pty.Write("back");
    // received still holds "ok" from the first route. The device may hand over "back" in pieces,
    // so the wait is for the whole text.
    ASSERT_TRUE(WaitFor([&] { return received == "okback"; })) << received;
    port.ArmTimer(first, 1);
    // The manual clock no longer moves, so this timer has to run on the event loop. The count of 2
    // includes the firing on the simulated line.
    ASSERT_TRUE(WaitFor([&] { return fired.size() == 2; }));
    EXPECT_EQ(fired.back(), first);
    port.Close();
}

TEST(RoutedSerialPort, OpeningAMissingDeviceNamesIt) {
    link::ComPortTable table;
    table.Ports[4] = {true, "/dev/korvex-no-such-device", "", link::ComPortSource::UserConfig};
    platform::RoutedSerialPort port(table, nullptr);
    link::PortSettings s;
    s.ComNumber = 4;
    // The result is not checked here: the test is about what Open reports.
    port.Configure(s);
    link::PortError error;
    EXPECT_FALSE(port.Open(&error));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_NE(error.Message.find("/dev/korvex-no-such-device"), std::string::npos) << error.Message;
}

// Open has to remember that Configure failed, although the device itself exists and could be
// opened. A later Configure that succeeds clears the refusal.
TEST(RoutedSerialPort, ARefusedSettingIsWhatOpeningReports) {
    Pty pty;
    ASSERT_FALSE(pty.Path().empty());
    const link::ComPortTable table = Table(pty);
    platform::RoutedSerialPort port(table, nullptr);
    link::PortSettings s;
    s.ComNumber = 2;
    s.Baud = 0;  // what a baud index of 5 to 7 decodes to
    EXPECT_FALSE(port.Configure(s));
    link::PortError error;
    EXPECT_FALSE(port.Open(&error));
    EXPECT_EQ(error.Kind, link::PortErrorKind::BadSettings);
    EXPECT_EQ(error.Message, "COM2 (" + pty.Path() + ") 不接受通讯设定: 传输速度 0 bps");
    s.Baud = 9600;
    ASSERT_TRUE(port.Configure(s));
    EXPECT_TRUE(port.Open(&error)) << error.Message;
    port.Close();
}

TEST(TesterOnARealDevice, ABaudRateTheDeviceRefusesIsShownWithTheDevice) {
    Pty pty;
    ASSERT_FALSE(pty.Path().empty());
    QTemporaryDir folder;
    const auto settings = std::filesystem::path(folder.path().toStdString()) / "SETKV.$$$";
    // 2 * 256 + 36 = 548, the COM2 form of the usual word. With this file in place FormActivate
    // loads the settings and opens no dialog.
    std::ofstream(settings) << 2 * 256 + 36;
    link::ProgramState state;
    platform::QtScheduler scheduler;
    // The ports are built on state.ComPorts before the form has asked for the listing, the only
    // place the terminal's path comes from. They therefore have to see the table as it is later,
    // not as it was at construction.
    platform::RoutedSerialPort mainPort(state.ComPorts, nullptr);
    platform::RoutedSerialPort port1(state.ComPorts, nullptr);
    RecordingSink messages;
    const link::ComPortTable table = Table(pty);
    // The lambda keeps a reference to table, which is declared before the form and so outlives it.
    shell::MainFormContext c{state, mainPort, port1, scheduler, messages, settings, [&table] {
                                 platform::ComPortListing l;
                                 l.Table = table;
                                 return l;
                             }};
    shell::TMainForm form(c);
    form.FormActivate();
    // Set after FormActivate, which would otherwise load the file's valid 9600 over it.
    state.LinkSettings.Baud = 0;  // as a baud index of 5 to 7 decodes
    form.ToolButton4Click();
    shell::TesterPanel& panel = form.TESTPL();
    for (auto [name, text] : {std::pair{"SCOMAddr", "01"}, {"SFunc", "4701"}, {"SDataLen", "1"}})
        QTest::keyClicks(panel.findChild<QLineEdit*>(name), text);
    panel.findChild<QPushButton*>("SendBt")->click();
    ASSERT_EQ(messages.Texts.size(), 1u);
    // The refusal names the COM number, its device and the setting refused.
    EXPECT_EQ(messages.Texts[0].rfind("COM2 (" + pty.Path() + ") ", 0), 0u) << messages.Texts[0];
    EXPECT_NE(messages.Texts[0].find("波特率 0"), std::string::npos) << messages.Texts[0];
    // A refused opening must also give up the ownership, or the other windows would find the port
    // in use.
    EXPECT_FALSE(mainPort.IsOpen());
    EXPECT_EQ(state.PortOwner, link::owner::None);
}

TEST(TesterOnARealDevice, ExchangesAFrameWithTheDeviceOnTheConfiguredComPort) {
    Pty pty;
    ASSERT_FALSE(pty.Path().empty());
    QTemporaryDir folder;
    const auto settings = std::filesystem::path(folder.path().toStdString()) / "SETKV.$$$";
    std::ofstream(settings) << 2 * 256 + 36;
    link::ProgramState state;
    // A real scheduler this time, since the terminal answers in real time.
    platform::QtScheduler scheduler;
    link::ManualClock simClock;
    sim::SimPort simulated(simClock);
    platform::RoutedSerialPort mainPort(state.ComPorts, &simulated);
    platform::RoutedSerialPort port1(state.ComPorts, &simulated);
    RecordingSink messages;
    const link::ComPortTable table = Table(pty);
    shell::MainFormContext c{state, mainPort, port1, scheduler, messages, settings, [&table] {
                                 platform::ComPortListing l;
                                 l.Table = table;
                                 return l;
                             }};
    shell::TMainForm form(c);
    form.FormActivate();
    ASSERT_EQ(state.LinkSettings.ComNumber, 2);
    form.ToolButton4Click();
    shell::TesterPanel& panel = form.TESTPL();
    // Station 01, register 4701 and a count of 1: the parts of the frame expected below.
    for (auto [name, text] : {std::pair{"SCOMAddr", "01"}, {"SFunc", "4701"}, {"SDataLen", "1"}})
        QTest::keyClicks(panel.findChild<QLineEdit*>(name), text);
    panel.findChild<QPushButton*>("SendBt")->click();
    // The bytes 01 03 47 01 00 01 add up to 4D hex; the checksum is what is missing to 100 hex,
    // B3.
    EXPECT_EQ(
        pty.ReadUntil([](const std::string& s) { return s.find('\n') != s.npos; }, 5000, RunEvents),
        ":010347010001B3\r\n");
    // The answer carries two data bytes, 02 58. Its sum is 60 hex, so the checksum is A0; a wrong
    // one would not be a valid reply.
    pty.Write(":0103020258A0\r\n");
    auto* rcv = panel.findChild<QLineEdit*>("RcvEdit");
    EXPECT_TRUE(WaitFor([&] { return !form.Tester().Waiting(); }));
    // The field shows the frame without its closing CR LF.
    EXPECT_EQ(rcv->text(), QString(":0103020258A0"));
    // For a single send the port is held only for the exchange: once the reply is in, it is closed
    // and has no owner.
    EXPECT_FALSE(mainPort.IsOpen());
    EXPECT_EQ(state.PortOwner, link::owner::None);
    EXPECT_TRUE(simulated.Writes.empty());
    EXPECT_TRUE(messages.Texts.empty());
}

}  // namespace
}  // namespace korvex::testing
