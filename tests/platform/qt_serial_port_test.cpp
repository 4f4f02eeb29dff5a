/*
 * Drives a QtSerialPort against a pseudo-terminal: the test plays the device at the master end
 * while the port opens the slave path as it would a serial line. The fixture holds the terminal,
 * the COM table and an event record; OpenPort configures, opens and then watches a port, and the
 * test turns the Qt loop to let events arrive. Line settings are read back from the kernel, not
 * from the port. Exclusive use is also tried from a second process, and the last tests take the
 * device away or destroy the port inside its own callback.
 */
#include "platform/qt_serial_port.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "link/com_port_table.h"
#include "link/serial_port.h"
#include "test_support.h"

namespace korvex::platform {
namespace {

using support::AllByteValues;
using support::Pty;
using support::ReceiveAtPeer;
using support::RunEventsFor;
using support::RunEventsUntil;

using Handle = link::SerialPort::TimerHandle;

// Qt's precise timers never fire early on the monotonic clock the tests read, but the two
// readings around an arming are a little apart.
constexpr std::int64_t kSlackMs = 2;

::testing::AssertionResult Contains(const std::string& text, const std::string& piece) {
    // Yields a result that prints both strings on failure, where a bare find would only report
    // false.
    if (text.find(piece) != std::string::npos) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << '"' << text << "\" does not contain \"" << piece << '"';
}

// std::filesystem::exists is overloaded and its address alone would be ambiguous; this wrapper can
// be handed to BuildComPortTable as it is.
bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// Every event a port raised, in order.
struct Events {
    struct Firing {
        Handle Timer;
        std::int64_t AtMs;  // since Clock started
    };
    // One entry for each data event, kept apart so that tests can tell how the bytes were grouped
    // as well as what they were.
    std::vector<std::string> Chunks;
    std::vector<Firing> Firings;
    std::vector<link::PortError> Errors;
    // IsOpen as seen from inside the error callback, entry for entry with Errors; asking after the
    // loop returns could not tell whether the port closed before or after reporting.
    std::vector<bool> OpenDuringError;
    std::string Order;  // 'd' data, 't' timer, 'e' error
    QElapsedTimer Clock;

    std::string Received() const {
        std::string all;
        for (const auto& c : Chunks) all += c;
        return all;
    }
    // Replaces the port's three callbacks and starts the clock. The callbacks keep pointers to
    // this record and to the port, so neither may be moved or go away while the port can still
    // raise events.
    void Watch(QtSerialPort& port) {
        Clock.start();
        port.OnCharactersWaiting = [this](std::span<const std::uint8_t> bytes) {
            Chunks.emplace_back(bytes.begin(), bytes.end());
            Order += 'd';
        };
        port.OnTimerFired = [this](Handle timer) {
            Firings.push_back({timer, Clock.elapsed()});
            Order += 't';
        };
        port.OnError = [this, &port](const link::PortError& error) {
            Errors.push_back(error);
            OpenDuringError.push_back(port.IsOpen());
            Order += 'e';
        };
    }
};

// Stop bits come before parity here, in the order the table rows are written.
link::PortSettings Line(int baud, int dataBits, int stopBits, link::Parity parity) {
    link::PortSettings s;
    s.Baud = baud;
    s.DataBits = dataBits;
    s.StopBits = stopBits;
    s.Parity = parity;
    return s;
}

// The line as the kernel has it for the device.
struct LineState {
    // All zeros stands for a line that could not be read. No settings the port accepts have a baud
    // rate of 0, so a failed read cannot compare equal to an expected line.
    int Baud = 0;
    int DataBits = 0;
    int StopBits = 0;
    link::Parity Parity = link::Parity::None;
    bool operator==(const LineState&) const = default;
};

// Translates the kernel's termios into plain numbers. It knows just the rates in LineTable, so a
// new rate there needs a case here as well.
LineState ReadLineState(int fd) {
    termios t{};
    if (::tcgetattr(fd, &t) != 0) return {};
    LineState s;
    switch (::cfgetospeed(&t)) {
        case B2400:
            s.Baud = 2400;
            break;
        case B4800:
            s.Baud = 4800;
            break;
        case B9600:
            s.Baud = 9600;
            break;
        case B19200:
            s.Baud = 19200;
            break;
        case B38400:
            s.Baud = 38400;
            break;
        default:
            // A rate without a case becomes -1, which matches no expected line and so fails the
            // comparison instead of passing unnoticed.
            s.Baud = -1;
            break;
    }
    // The character size is a field of several bits, so it is masked out and compared whole;
    // testing single bits would confuse the sizes.
    switch (t.c_cflag & CSIZE) {
        case CS5:
            s.DataBits = 5;
            break;
        case CS6:
            s.DataBits = 6;
            break;
        case CS7:
            s.DataBits = 7;
            break;
        default:
            s.DataBits = 8;
            break;
    }
    s.StopBits = (t.c_cflag & CSTOPB) ? 2 : 1;
    // PARODD has a meaning only while PARENB is set, so without PARENB the parity stays None
    // whatever PARODD holds.
    if (t.c_cflag & PARENB)
        s.Parity = (t.c_cflag & PARODD) ? link::Parity::Odd : link::Parity::Even;
    return s;
}

void PrintTo(const LineState& s, std::ostream* os) {
    *os << s.Baud << " baud, " << s.DataBits << " data bits, parity " << static_cast<int>(s.Parity)
        << ", " << s.StopBits << " stop bits";
}

// The line a pseudo-terminal shows for these settings: its driver keeps 8 data bits without
// parity whatever is asked, the rest is as set.
LineState OnPtyLine(const link::PortSettings& s) {
    // Asking for 4800 baud, 7 data bits, 2 stop bits and even parity is thus expected to read back
    // as 4800, 8, 2 and none. Data bits and parity are therefore not proved by these comparisons;
    // baud rate and stop bits are.
    return {s.Baud, 8, s.StopBits, link::Parity::None};
}

class QtSerialPortTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the terminal
    // without checking it again.
    void SetUp() override { ASSERT_TRUE(m_pty.Ok()); }

    // Overwrites any device path in the settings but leaves the COM number and line values as
    // given.
    link::PortSettings OnPty(link::PortSettings settings = {}) const {
        settings.DevicePath = m_pty.SlavePath();
        return settings;
    }

    // Uses EXPECT throughout because ASSERT cannot be used in a function that returns a value.
    // After a failed open the caller still gets a port, only a closed one. Watching starts after
    // Open, so events hold nothing from the opening itself.
    std::unique_ptr<QtSerialPort> OpenPort(const link::PortSettings& settings, Events& events) {
        auto port = std::make_unique<QtSerialPort>(m_table);
        EXPECT_TRUE(port->Configure(settings));
        link::PortError error;
        EXPECT_TRUE(port->Open(&error)) << error.Message;
        events.Watch(*port);
        return port;
    }
    std::unique_ptr<QtSerialPort> OpenPort() { return OpenPort(OnPty(), m_events); }

    // One request out and one reply back.
    void ExpectExchange(QtSerialPort& port, Events& events, const std::string& request,
                        const std::string& reply) {
        // The request is read at the peer before the reply is sent, as on a real line, which also
        // empties the peer's side for the next exchange.
        const std::vector<std::uint8_t> bytes(request.begin(), request.end());
        port.Write(bytes);
        EXPECT_EQ(ReceiveAtPeer(m_pty, request.size()), request);
        // Earlier tests steps may already have received bytes, so the reply is measured and
        // compared as an addition to what was there.
        const std::string before = events.Received();
        m_pty.Send(reply);
        EXPECT_TRUE(RunEventsUntil(
            [&] { return events.Received().size() >= before.size() + reply.size(); }));
        EXPECT_EQ(events.Received(), before + reply);
    }

    Pty m_pty;
    link::ComPortTable m_table;
    Events m_events;
};

void WriteText(QtSerialPort& port, const std::string& text) {
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    port.Write(bytes);
}

// --- bytes both ways --------------------------------------------------------------------

TEST_F(QtSerialPortTest, PeerGetsEveryByteValueTheProgramWritesInOrder) {
    auto port = OpenPort();
    // Raw line: CR, LF, XON/XOFF, ^C and DEL go out untouched, in several writes.
    const std::string all = AllByteValues();
    // Pieces of 100, 100 and the remaining 56 bytes. They must join up without a gap or a change
    // of order.
    WriteText(*port, all.substr(0, 100));
    WriteText(*port, all.substr(100, 100));
    WriteText(*port, all.substr(200));
    // The reversed run puts each value next to its neighbours in the opposite order, and brings
    // the total to 2 x 256 = 512 bytes.
    WriteText(*port, std::string(all.rbegin(), all.rend()));
    EXPECT_EQ(ReceiveAtPeer(m_pty, 512), all + std::string(all.rbegin(), all.rend()));
}

TEST_F(QtSerialPortTest, ProgramGetsEveryByteValueThePeerSends) {
    auto port = OpenPort();
    const std::string all = AllByteValues();
    m_pty.Send(all.substr(0, 128));
    m_pty.Send(all.substr(128));
    ASSERT_TRUE(RunEventsUntil([&] { return m_events.Received().size() >= all.size(); }));
    EXPECT_EQ(m_events.Received(), all);
    // How the bytes are split among events is left open, but an event without any bytes is not
    // allowed.
    for (const auto& chunk : m_events.Chunks) EXPECT_FALSE(chunk.empty());
}

TEST_F(QtSerialPortTest, OneEventCarriesEverythingWaiting) {
    auto port = OpenPort();
    m_pty.Send(":01");
    ASSERT_TRUE(RunEventsUntil([&] { return m_events.Chunks.size() == 1; }));

    // Three pieces reach the device while the program is busy elsewhere (the event loop
    // does not run); the next event hands out all of them.
    const std::vector<std::string> pieces = {"0300", "1000", "02EA\r\n"};
    for (const auto& piece : pieces) m_pty.Send(piece);
    // The three pieces hold 4 + 4 + 6 = 14 bytes. Waiting for them all outside the event loop
    // matters: if the loop ran earlier, a partial chunk could be handed out and the count of two
    // would fail.
    ASSERT_TRUE(support::WaitUntilWaiting(m_pty, 14));
    ASSERT_TRUE(RunEventsUntil([&] { return m_events.Chunks.size() == 2; }));
    // Gives a surplus event time to show itself; the wait above ends as soon as the second chunk
    // is there.
    RunEventsFor(50);
    ASSERT_EQ(m_events.Chunks.size(), 2u);
    EXPECT_EQ(m_events.Chunks[0], ":01");
    EXPECT_EQ(m_events.Chunks[1], "0300100002EA\r\n");
}

TEST_F(QtSerialPortTest, OpensByComNumberThroughTheTable) {
    // The table must be filled before the port is made and configured. The settings carry no
    // device path, so the number 5 is the only way to the terminal.
    m_table = link::BuildComPortTable({}, {{5, m_pty.SlavePath()}}, &Exists);
    link::PortSettings settings;
    settings.ComNumber = 5;
    auto port = OpenPort(settings, m_events);
    ASSERT_TRUE(port->IsOpen());
    EXPECT_EQ(port->DeviceName(), m_pty.SlavePath());
    link::PortError error;
    EXPECT_TRUE(port->Open(&error)) << "opening an open port succeeds";
    ExpectExchange(*port, m_events, ":0103000A0001F1\r\n", ":010302004AB0\r\n");
}

// --- line settings ----------------------------------------------------------------------

const std::vector<link::PortSettings>& LineTable() {
    // Between them the rows use each rate ReadLineState knows, both stop bit counts and all three
    // parities.
    static const std::vector<link::PortSettings> table = {
        Line(2400, 8, 1, link::Parity::None),  Line(4800, 7, 2, link::Parity::Even),
        Line(9600, 7, 1, link::Parity::Odd),   Line(19200, 8, 2, link::Parity::Odd),
        Line(38400, 8, 1, link::Parity::Even),
    };
    return table;
}

TEST_F(QtSerialPortTest, OpenSetsTheLine) {
    for (const auto& line : LineTable()) {
        SCOPED_TRACE(line.Baud);
        // Declared before the port so that it is destroyed after it, as the port's callbacks point
        // into it.
        Events events;
        auto port = OpenPort(OnPty(line), events);
        // Read through the terminal's own slave descriptor. Line settings belong to the device and
        // not to a descriptor, so what the port set is visible here.
        EXPECT_EQ(ReadLineState(m_pty.SlaveFd()), OnPtyLine(line));
        port->Close();
    }
}

TEST_F(QtSerialPortTest, ConfigureSwitchesAnOpenLineAtOnce) {
    auto port = OpenPort();
    for (const auto& line : LineTable()) {
        SCOPED_TRACE(line.Baud);
        // The port stays open over all the rows, so each row has to replace whatever the one
        // before it left on the line.
        ASSERT_TRUE(port->Configure(OnPty(line)));
        EXPECT_EQ(port->Settings(), OnPty(line));
        EXPECT_EQ(ReadLineState(m_pty.SlaveFd()), OnPtyLine(line));
    }
    ExpectExchange(*port, m_events, "ping", "pong");
}

TEST_F(QtSerialPortTest, RefusedSettingsChangeNothing) {
    const link::PortSettings good = OnPty(Line(19200, 7, 1, link::Parity::Even));
    // Copies the good settings and lets the caller spoil one field, so each refusal can have only
    // that field as its cause.
    auto bad = [&](auto change) {
        link::PortSettings s = good;
        change(s);
        return s;
    };
    // Entry i here belongs to entry i of the messages below: the first, 9 data bits, must be
    // reported as "位长度 9". Add to both lists together and in the same order.
    const std::vector<link::PortSettings> refused = {
        bad([](auto& s) { s.DataBits = 9; }),
        bad([](auto& s) { s.DataBits = 4; }),
        bad([](auto& s) { s.StopBits = 0; }),
        bad([](auto& s) { s.StopBits = 3; }),
        bad([](auto& s) { s.Baud = 0; }),
        bad([](auto& s) { s.Baud = -9600; }),
        bad([](auto& s) { s.Parity = static_cast<link::Parity>(3); }),
    };
    // What the operator reads when the refused settings are opened.
    const std::vector<std::string> said = {
        "位长度 9",       "位长度 4",           "停止位 0", "停止位 3",
        "传输速度 0 bps", "传输速度 -9600 bps", "同位码 3",
    };
    auto port = OpenPort(good, m_events);
    // A second port that never gets to open while the first holds the device. It shows that a
    // refusal is remembered: Settings still returns the good values, yet Open reports the refused
    // ones.
    QtSerialPort closed(m_table);
    ASSERT_TRUE(closed.Configure(good));
    for (std::size_t i = 0; i < refused.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(port->Configure(refused[i]));
        EXPECT_EQ(port->Settings(), good);
        EXPECT_EQ(ReadLineState(m_pty.SlaveFd()), OnPtyLine(good));
        EXPECT_FALSE(closed.Configure(refused[i]));
        EXPECT_EQ(closed.Settings(), good);
        // Opening tells of the refusal, not of some other port or of none.
        link::PortError error;
        EXPECT_FALSE(closed.Open(&error));
        EXPECT_EQ(error.Kind, link::PortErrorKind::BadSettings);
        EXPECT_EQ(error.Device, m_pty.SlavePath());
        EXPECT_EQ(error.Message, m_pty.SlavePath() + " 不接受通讯设定: " + said[i]);
    }
    ExpectExchange(*port, m_events, "ping", "pong");
    // Settings taken again open again.
    port->Close();
    // An accepted Configure clears the remembered refusal. The first port had to close beforehand,
    // or this open would be refused as busy.
    ASSERT_TRUE(closed.Configure(good));
    link::PortError error;
    EXPECT_TRUE(closed.Open(&error)) << error.Message;
}

// Needs no terminal, since the refusal comes before any device is touched. The table's check
// accepts every path, so the mapping stands without such a device on the machine, and the error
// can still name it from the COM number.
TEST(QtSerialPortRefusalTest, ARefusedSettingNamesTheComNumberAndItsDevice) {
    // A baud index of 5 to 7 in a settings word decodes to a baud rate of 0.
    const link::ComPortTable table =
        link::BuildComPortTable({}, {{2, "/dev/ttyUSB4"}}, [](const std::string&) { return true; });
    QtSerialPort port(table);
    link::PortSettings s;
    s.ComNumber = 2;
    s.Baud = 0;
    EXPECT_FALSE(port.Configure(s));
    link::PortError error;
    EXPECT_FALSE(port.Open(&error));
    EXPECT_EQ(error.Kind, link::PortErrorKind::BadSettings);
    EXPECT_EQ(error.Device, "/dev/ttyUSB4");
    EXPECT_EQ(error.Message, "COM2 (/dev/ttyUSB4) 不接受通讯设定: 传输速度 0 bps");
}

// --- reply timers -----------------------------------------------------------------------

struct TimerCase {
    const char* Name;
    // In arming order, which need not be the order of firing.
    std::vector<int> Ticks;  // one timer each, all armed together
};

void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.Name; }

// Inherits the fixture and adds the parameter, so the timer cases get an open port on a terminal
// too.
class QtSerialPortTimerTest : public QtSerialPortTest,
                              public ::testing::WithParamInterface<TimerCase> {};

TEST_P(QtSerialPortTimerTest, EachTimerFiresOnceAndNotBeforeItsTicks) {
    const auto& ticks = GetParam().Ticks;
    auto port = OpenPort();
    std::vector<Handle> handles;
    for (std::size_t i = 0; i < ticks.size(); ++i) handles.push_back(port->AddTimer());
    // Restarted before the first arming, so each measured time includes the full wait of its timer
    // and can only err on the long side.
    m_events.Clock.restart();
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        port->ArmTimer(handles[i], ticks[i]);
        // Also holds for 0 ticks: the timer is still armed when ArmTimer returns, so it cannot
        // have fired from inside the call.
        EXPECT_TRUE(port->TimerArmed(handles[i]));
    }
    ASSERT_TRUE(RunEventsUntil([&] { return m_events.Firings.size() == ticks.size(); }));
    // Time for a timer to fire twice, which the exact count below would reveal.
    RunEventsFor(150);

    ASSERT_EQ(m_events.Firings.size(), ticks.size());
    // Positions of the timers sorted by their ticks, giving the expected firing order. For {4, 1}
    // it becomes {1, 0}, so the first firing must carry handles[1]. The stable sort keeps timers
    // with equal ticks in arming order.
    std::vector<std::size_t> byTicks(ticks.size());
    for (std::size_t i = 0; i < byTicks.size(); ++i) byTicks[i] = i;
    std::stable_sort(byTicks.begin(), byTicks.end(),
                     [&](std::size_t a, std::size_t b) { return ticks[a] < ticks[b]; });
    for (std::size_t n = 0; n < byTicks.size(); ++n) {
        const std::size_t i = byTicks[n];
        SCOPED_TRACE(i);
        EXPECT_EQ(m_events.Firings[n].Timer, handles[i]);
        EXPECT_GE(m_events.Firings[n].AtMs, ticks[i] * link::kTickMs - kSlackMs);
        EXPECT_FALSE(port->TimerArmed(handles[i]));
    }
}

INSTANTIATE_TEST_SUITE_P(Timers, QtSerialPortTimerTest,
                         ::testing::Values(TimerCase{"TwoTicks", {2}},
                                           TimerCase{"ShortOneArmedFirst", {1, 4}},
                                           TimerCase{"LongOneArmedFirst", {4, 1}},
                                           TimerCase{"ZeroTicksFiresFromTheEventLoop", {0}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(QtSerialPortTest, ReArmingRestartsTheCount) {
    auto port = OpenPort();
    const Handle timer = port->AddTimer();
    m_events.Clock.restart();
    port->ArmTimer(timer, 4);
    // Lets part of the 4 ticks go by, so that a count that was not restarted would end too early,
    // measured from the second arming.
    RunEventsFor(60);
    EXPECT_TRUE(m_events.Firings.empty());
    const std::int64_t rearmedAt = m_events.Clock.elapsed();
    port->ArmTimer(timer, 4);
    ASSERT_TRUE(RunEventsUntil([&] { return !m_events.Firings.empty(); }));
    RunEventsFor(150);
    ASSERT_EQ(m_events.Firings.size(), 1u) << "the first arming must not fire as well";
    EXPECT_GE(m_events.Firings[0].AtMs - rearmedAt, 4 * link::kTickMs - kSlackMs);
}

TEST_F(QtSerialPortTest, TimerReArmedFromItsOwnFiringRunsAgain) {
    auto port = OpenPort();
    const Handle timer = port->AddTimer();
    // Keeps a copy of the recording callback, which the new one calls first; the size it then
    // tests already includes the current firing. Firings 1 and 2 arm the timer again and firing 3
    // does not.
    auto fired = port->OnTimerFired;
    port->OnTimerFired = [&](Handle h) {
        fired(h);
        if (m_events.Firings.size() < 3) port->ArmTimer(h, 1);
    };
    m_events.Clock.restart();
    port->ArmTimer(timer, 1);
    ASSERT_TRUE(RunEventsUntil([&] { return m_events.Firings.size() == 3; }));
    RunEventsFor(150);
    ASSERT_EQ(m_events.Firings.size(), 3u);
    // Each arming happens at or after the previous firing, so the delays add up: the third firing
    // comes no sooner than 3 ticks after the clock started, less the slack.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_GE(m_events.Firings[i].AtMs,
                  static_cast<std::int64_t>(i + 1) * link::kTickMs - kSlackMs);
}

TEST_F(QtSerialPortTest, DisarmedTimerDoesNotFire) {
    auto port = OpenPort();
    const Handle timer = port->AddTimer();
    const Handle other = port->AddTimer();
    // The disarmed timer has the shorter delay, so by the time the other one fires it would have
    // fired as well.
    port->ArmTimer(timer, 1);
    port->ArmTimer(other, 2);
    port->DisarmTimer(timer);
    EXPECT_FALSE(port->TimerArmed(timer));
    EXPECT_TRUE(port->TimerArmed(other));
    ASSERT_TRUE(RunEventsUntil([&] { return !m_events.Firings.empty(); }));
    RunEventsFor(150);
    ASSERT_EQ(m_events.Firings.size(), 1u);
    EXPECT_EQ(m_events.Firings[0].Timer, other);
}

TEST_F(QtSerialPortTest, CloseDisarmsTimersAndEndsEvents) {
    auto port = OpenPort();
    const Handle first = port->AddTimer();
    const Handle second = port->AddTimer();
    port->ArmTimer(first, 1);
    port->ArmTimer(second, 2);
    port->Close();
    EXPECT_FALSE(port->IsOpen());
    EXPECT_FALSE(port->TimerArmed(first));
    EXPECT_FALSE(port->TimerArmed(second));
    port->ArmTimer(first, 1);
    EXPECT_FALSE(port->TimerArmed(first)) << "a closed port arms nothing";
    // The terminal is still there, only the port is closed, so these bytes really reach the device
    // and must raise no event.
    m_pty.Send("late reply");
    RunEventsFor(200);
    EXPECT_EQ(m_events.Order, "");

    // The handles outlive the session.
    link::PortError error;
    // The same port opens again without a new Configure, and a handle added before the close can
    // be armed without calling AddTimer again.
    ASSERT_TRUE(port->Open(&error)) << error.Message;
    port->ArmTimer(second, 1);
    ASSERT_TRUE(RunEventsUntil([&] { return !m_events.Firings.empty(); }));
    EXPECT_EQ(m_events.Firings[0].Timer, second);
}

// --- stale input ------------------------------------------------------------------------

TEST_F(QtSerialPortTest, DiscardInputDropsWhatArrivedBefore) {
    auto port = OpenPort();
    m_pty.Send(":01030200FFFB\r\n");  // a reply that came after its time-out
    // The stale reply is 1 + 12 + 2 = 15 bytes long. Discarding before all of them have arrived
    // would let the rest through as fresh input.
    ASSERT_TRUE(support::WaitUntilWaiting(m_pty, 15));
    port->DiscardInput();
    // Looks at the device's own queue, so the bytes are gone from there and not merely ignored by
    // the port.
    EXPECT_EQ(m_pty.WaitingForProgram(), 0u);
    m_pty.Send(":0106");
    ASSERT_TRUE(RunEventsUntil([&] { return !m_events.Chunks.empty(); }));
    RunEventsFor(50);
    EXPECT_EQ(m_events.Received(), ":0106");
}

// --- exclusive use ----------------------------------------------------------------------

enum class Route { SamePath, Symlink, ComNumber };

// Serves both failure output and the generated test names, so the texts must be unique and made of
// letters and digits.
const char* RouteName(Route r) {
    switch (r) {
        case Route::SamePath:
            return "SamePath";
        case Route::Symlink:
            return "Symlink";
        case Route::ComNumber:
            return "ComNumber";
    }
    return "Unknown";
}
void PrintTo(Route r, std::ostream* os) { *os << RouteName(r); }

class QtSerialPortBusyTest : public QtSerialPortTest,
                             public ::testing::WithParamInterface<Route> {};

TEST_P(QtSerialPortBusyTest, SecondPortIsRefusedWhileTheFirstHoldsTheDevice) {
    support::TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    // A second name for the same device. Exclusive use has to hold for the device itself, as a
    // comparison of path strings would let this one through.
    const std::string alias = (folder.Path() / "ttyALIAS").string();
    ASSERT_EQ(::symlink(m_pty.SlavePath().c_str(), alias.c_str()), 0);
    m_table = link::BuildComPortTable({}, {{4, m_pty.SlavePath()}}, &Exists);

    link::PortSettings second;
    // The device the error must name. It is the path that was asked for, so for the link it is the
    // alias and not its target; for the COM number it is the mapped path.
    std::string secondDevice = m_pty.SlavePath();
    switch (GetParam()) {
        case Route::SamePath:
            second.DevicePath = m_pty.SlavePath();
            break;
        case Route::Symlink:
            second.DevicePath = alias;
            secondDevice = alias;
            break;
        case Route::ComNumber:
            second.ComNumber = 4;
            break;
    }

    auto first = OpenPort();
    QtSerialPort other(m_table);
    ASSERT_TRUE(other.Configure(second));
    link::PortError error;
    EXPECT_FALSE(other.Open(&error));
    EXPECT_FALSE(other.IsOpen());
    EXPECT_EQ(error.Kind, link::PortErrorKind::Busy);
    EXPECT_EQ(error.Device, secondDevice);
    // A COM number is put in front of the device only when the port was chosen by number.
    const std::string label =
        GetParam() == Route::ComNumber ? "COM4 (" + secondDevice + ")" : secondDevice;
    EXPECT_EQ(error.Message, label + " 无法开启: 已被其它程序使用");
    // The refused attempt must leave the first port's line working.
    ExpectExchange(*first, m_events, "ping", "pong");

    first->Close();
    // Closing the first port is enough to free the device, and the second opens with the settings
    // it already has.
    EXPECT_TRUE(other.Open(&error)) << error.Message;
    Events events;
    events.Watch(other);
    ExpectExchange(other, events, "ping", "pong");
}

INSTANTIATE_TEST_SUITE_P(Routes, QtSerialPortBusyTest,
                         ::testing::Values(Route::SamePath, Route::Symlink, Route::ComNumber),
                         [](const auto& info) { return std::string(RouteName(info.param)); });

TEST_F(QtSerialPortTest, AnotherProcessIsRefusedWhileWeHoldTheDevice) {
    auto port = OpenPort();
    // Starts this same program in its helper mode. The attempt is made by a separate process, so
    // nothing kept in this one's memory can account for the refusal.
    const support::HelperReport report = support::TryOpenInHelper(m_pty.SlavePath());
    ASSERT_TRUE(report.Ran);
    EXPECT_EQ(report.ExitCode, 0);
    // The helper reports on one line: the name of the error kind, a tab, then the message. Its
    // exit code is 0 even though the open was refused, because the report itself succeeded.
    EXPECT_EQ(report.Line, std::string(link::PortErrorKindName(link::PortErrorKind::Busy)) + "\t" +
                               m_pty.SlavePath() + " 无法开启: 已被其它程序使用");
    ExpectExchange(*port, m_events, "ping", "pong");
}

TEST_F(QtSerialPortTest, WeAreRefusedWhileAnotherProcessHoldsTheDevice) {
    support::DeviceHolder holder(m_pty.SlavePath());
    // Waiting for this word makes sure the other process has the device before the attempt below;
    // otherwise the two would race.
    ASSERT_EQ(holder.Line(), "open");
    QtSerialPort port(m_table);
    ASSERT_TRUE(port.Configure(OnPty()));
    link::PortError error;
    EXPECT_FALSE(port.Open(&error));
    EXPECT_EQ(error.Kind, link::PortErrorKind::Busy);
    EXPECT_EQ(error.Device, m_pty.SlavePath());
    EXPECT_TRUE(Contains(error.Message, m_pty.SlavePath()));

    ASSERT_TRUE(holder.Release());
    EXPECT_TRUE(port.Open(&error)) << error.Message;
}

// --- opening fails ----------------------------------------------------------------------

TEST(QtSerialPortOpenTest, FailuresSayWhichDeviceAndWhy) {
    support::TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    // Never created, so the path is absent although its folder exists.
    const std::string missing = (folder.Path() / "ttyUSB9").string();
    const std::string plainFile = (folder.Path() / "notes.txt").string();
    // An empty ordinary file: it can be opened, but it is not a terminal.
    std::FILE* f = std::fopen(plainFile.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // The mapping points at a path that does not exist, and the error is still expected to name
    // both COM7 and that path, not to call the number unmapped.
    const link::ComPortTable table = link::BuildComPortTable({}, {{7, missing}}, &Exists);

    struct Case {
        const char* Name;
        int Com;
        std::string Path;
        link::PortErrorKind Kind;
        // What the error names when there is no path to give: the COM number as text if one was
        // chosen, or nothing at all when neither was.
        std::string Device;
        std::string Message;  // empty: only checked to name the device
    };
    const std::vector<Case> cases = {
        {"missing path", 0, missing, link::PortErrorKind::NoSuchDevice, missing,
         missing + " 无法开启: 设备不存在"},
        {"unmapped COM number", 3, "", link::PortErrorKind::NoSuchDevice, "COM3",
         "COM3 没有对应的串口设备"},
        {"COM number mapped to a missing path", 7, "", link::PortErrorKind::NoSuchDevice, missing,
         "COM7 (" + missing + ") 无法开启: 设备不存在"},
        {"nothing selected", 0, "", link::PortErrorKind::NoSuchDevice, "", "没有选择通讯端口"},
        {"not a serial device", 0, plainFile, link::PortErrorKind::Other, plainFile,
         plainFile + " 无法作为串口开启: 不是串口设备"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QtSerialPort port(table);
        link::PortSettings s;
        s.ComNumber = c.Com;
        s.DevicePath = c.Path;
        // Configure judges the line values alone. A missing or unsuitable device is found out by
        // Open.
        ASSERT_TRUE(port.Configure(s));
        link::PortError error;
        EXPECT_FALSE(port.Open(&error));
        EXPECT_FALSE(port.IsOpen());
        EXPECT_EQ(error.Kind, c.Kind);
        EXPECT_EQ(error.Device, c.Device);
        if (!c.Message.empty())
            EXPECT_EQ(error.Message, c.Message);
        else
            EXPECT_TRUE(Contains(error.Message, c.Device));
        EXPECT_FALSE(port.Open(nullptr)) << "a failure without an error record is still a failure";
    }
}

TEST_F(QtSerialPortTest, PermissionDeniedNamesTheDialoutGroup) {
    // Takes all permission bits from the slave device. The change ends with the terminal, which
    // belongs to this test alone.
    ASSERT_EQ(::chmod(m_pty.SlavePath().c_str(), 0), 0);
    const std::string expected = m_pty.SlavePath() +
                                 " 无法开启: 没有使用权限, 请将使用者加入 dialout 群组 (sudo "
                                 "usermod -aG dialout $USER) 后重新登入";
    // File permissions bind an ordinary user, so the port can be tried directly in this process.
    if (::geteuid() != 0) {
        QtSerialPort port(m_table);
        ASSERT_TRUE(port.Configure(OnPty()));
        link::PortError error;
        EXPECT_FALSE(port.Open(&error));
        EXPECT_EQ(error.Kind, link::PortErrorKind::PermissionDenied);
        EXPECT_EQ(error.Device, m_pty.SlavePath());
        EXPECT_EQ(error.Message, expected);
        return;
    }
    // Root may open anything; an ordinary user is needed to be refused.
    const support::HelperReport report = support::TryOpenInHelper(m_pty.SlavePath(), 65534);
    // Both results mean that the attempt was never made as another user, which says nothing about
    // the port, so the test is skipped and not failed.
    if (!report.Ran || report.ExitCode == support::kCannotChangeUser)
        GTEST_SKIP() << "running as root and the test program cannot run as user nobody";
    EXPECT_EQ(report.ExitCode, 0);
    EXPECT_EQ(report.Line,
              std::string(link::PortErrorKindName(link::PortErrorKind::PermissionDenied)) + "\t" +
                  expected);
}

// --- the device goes away -----------------------------------------------------------------

TEST_F(QtSerialPortTest, HangUpClosesThePortWithExactlyOneError) {
    auto port = OpenPort();
    const Handle timer = port->AddTimer();
    // Armed so that the loss has a running timer to disarm.
    port->ArmTimer(timer, 4);
    m_pty.Send(":0103");  // the device goes in the middle of a reply
    // Closing the master end hangs up the terminal, much as an unplugged adapter ends a real line.
    m_pty.CloseMaster();
    ASSERT_TRUE(RunEventsUntil([&] { return !m_events.Errors.empty(); }));

    const link::PortError& lost = m_events.Errors[0];
    // Whether the partial reply was delivered first is left open; what counts is the error and
    // that nothing follows it.
    EXPECT_EQ(lost.Kind, link::PortErrorKind::DeviceLost);
    EXPECT_EQ(lost.Device, m_pty.SlavePath());
    EXPECT_EQ(lost.Message, m_pty.SlavePath() + " 设备已断线");
    EXPECT_FALSE(m_events.OpenDuringError[0]) << "the port closes before it reports";
    EXPECT_FALSE(port->IsOpen());
    EXPECT_FALSE(port->TimerArmed(timer));

    // A lost port is quiet: what its user still does with it goes nowhere.
    WriteText(*port, ":0106");
    port->DiscardInput();
    port->ArmTimer(timer, 1);
    // Long enough for a timer armed on the lost port, or a second error, to show up.
    RunEventsFor(300);
    EXPECT_EQ(m_events.Errors.size(), 1u);
    // Needed for the next check: with an empty record find gives npos and size() - 1 wraps round
    // to the same value, so the comparison would pass.
    ASSERT_FALSE(m_events.Order.empty());
    // The first 'e' has to be the last letter, which also makes it the only one. "de" passes,
    // while "det" and "ee" do not.
    EXPECT_EQ(m_events.Order.find('e'), m_events.Order.size() - 1) << m_events.Order;
}

enum class Trigger { Data, Timer, HangUp };

// Used for the generated test names as well as for printing, like RouteName.
const char* TriggerName(Trigger t) {
    switch (t) {
        case Trigger::Data:
            return "Data";
        case Trigger::Timer:
            return "Timer";
        case Trigger::HangUp:
            return "HangUp";
    }
    return "Unknown";
}
void PrintTo(Trigger t, std::ostream* os) { *os << TriggerName(t); }

class QtSerialPortDestroyTest : public QtSerialPortTest,
                                public ::testing::WithParamInterface<Trigger> {};

// The owner of a port may drop it from inside any of its events (the operator closed the
// window the reply was for, the device went away).
TEST_P(QtSerialPortDestroyTest, PortMayBeDestroyedFromInsideItsEvent) {
    auto port = OpenPort();
    int events = 0;
    // Counts before it destroys, and afterwards touches only locals of the test. The callback that
    // called it is destroyed along with the port, so it must do nothing more once this returns.
    auto drop = [&] {
        ++events;
        port.reset();
    };
    // These replace the recording callbacks installed by OpenPort, so m_events stays empty here
    // and the local counter takes its place.
    port->OnCharactersWaiting = [&](std::span<const std::uint8_t>) { drop(); };
    port->OnTimerFired = [&](Handle) { drop(); };
    port->OnError = [&](const link::PortError&) { drop(); };
    switch (GetParam()) {
        case Trigger::Data:
            m_pty.Send("reply");
            break;
        case Trigger::Timer:
            port->ArmTimer(port->AddTimer(), 1);
            break;
        case Trigger::HangUp:
            m_pty.CloseMaster();
            break;
    }
    // The pointer becomes null only inside a callback, so this waits for the event and the
    // destruction together.
    ASSERT_TRUE(RunEventsUntil([&] { return !port; }));
    RunEventsFor(100);
    // After the port is gone, nothing still queued for it may call back.
    EXPECT_EQ(events, 1);

    // After a hang-up there is no terminal left to open again.
    if (GetParam() != Trigger::HangUp) {
        // The dropped port let go of the device.
        Events fresh;
        // The device admits one port at a time, so this open succeeds only if the destroyed port
        // gave it up.
        auto next = OpenPort(OnPty(), fresh);
        ASSERT_TRUE(next->IsOpen());
    }
}

INSTANTIATE_TEST_SUITE_P(Events, QtSerialPortDestroyTest,
                         ::testing::Values(Trigger::Data, Trigger::Timer, Trigger::HangUp),
                         [](const auto& info) { return std::string(TriggerName(info.param)); });

}  // namespace
}  // namespace korvex::platform
