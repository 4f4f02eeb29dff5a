// The monitor window offscreen against the simulator: clicks in, texts and lamp colours out.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

#include "../english_texts.h"
#include "link/catalogue.h"
#include "link/clock.h"
#include "monitor/control_names.h"
#include "monitor/ui/display_renderer.h"
#include "monitor/ui/lamp.h"
#include "monitor/ui/tp_monitor.h"
#include "platform/translation.h"
#include "platform/widgets/application.h"
#include "platform/widgets/message_sink.h"
#include "sim/line.h"
#include "sim/sim_port.h"
#include "test_support.h"

namespace korvex::monitor {
namespace {

// The window on a simulated line without a message sink or file dialogs. It is not shown and no
// station is added, so each test does both before it starts a slot.
struct WindowRig {
    WindowRig() : state(testing::TestProgramState(false)) { sim::Attach(port, line); }
    template <typename W>
    W* Child(const char* name) {
        // A missing child is reported by name and returned as null; callers use the result
        // directly, so the name in the failure tells which control was asked for.
        W* w = window.findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString Text(const char* name) { return Child<QLineEdit>(name)->text(); }
    // Reads the colour name kept as a property on the widget, which works for panels, labels and
    // lamps alike. A widget without the property gives an empty string.
    QString ColourOf(const char* name) {
        return Child<QWidget>(name)->property("korvexColour").toString();
    }

    // Built in this order and destroyed in reverse; the window refers to the three objects handed
    // to it and must stay last.
    link::ManualClock clock;
    link::ProgramState state;
    sim::SimPort port{clock};
    sim::SimLine line{clock};
    TPMonitor window{state, port, clock};
};

TEST(DisplayRendererLists, AListTakesItsItemsAndSelectionWithoutRaisingItsChangeEvent) {
    QWidget root;
    auto* box = new QComboBox(&root);
    box->setObjectName("ALM1Mode");
    // A combo box selects its first item by itself and signals that, so the item is added before
    // the counter is connected.
    box->addItem("old");
    int changed = 0;
    QObject::connect(box, &QComboBox::currentIndexChanged, [&changed] { ++changed; });
    DisplayRenderer renderer(root);
    DisplayData d;
    d.SetItems("ALM1Mode", {"无警报", "偏差上限", "偏差下限"});
    // The index starts at 0: 2 selects the third item.
    d.SetValue("ALM1Mode", 2);
    EXPECT_TRUE(renderer.Apply(d, d.TakeChanges()).empty());
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(1), QString::fromUtf8("偏差上限"));
    EXPECT_EQ(box->currentIndex(), 2);
    // A value beyond the items selects nothing.
    d.SetItems("ALM1Mode", {"无警报"});
    // -1 is the combo box's own index for no selection. It has to take effect after the items,
    // because a box filled from empty selects index 0 by itself.
    d.SetValue("ALM1Mode", -1);
    renderer.Apply(d, d.TakeChanges());
    EXPECT_EQ(box->count(), 1);
    EXPECT_EQ(box->currentIndex(), -1);
    // Covers both Apply calls: the index went from 0 to 2 and then to -1, yet no signal got out.
    // Otherwise a value shown by the program would look like a choice by the operator.
    EXPECT_EQ(changed, 0);
}

TEST(TPMonitorWindow, StartingSlotOneShowsItsValuesAndStoppingResetsIt) {
    WindowRig rig;
    sim::Controller& kvm = rig.line.Add(sim::Family::KVM, 3);
    kvm.SetSetValue(42.0);
    kvm.SetPvError(3);  // sensor not connected: a PV text the process cannot move
    rig.window.show();
    rig.Child<QSpinBox>("ComAddr1")->setValue(3);
    QPushButton* run = rig.Child<QPushButton>("RunBt1");
    run->click();
    EXPECT_EQ(run->text(), QString::fromUtf8(link::msg::CaptionDisconnect.data()));
    // The number of requests written measures how far the polling has come, so the checks below
    // depend on the order of the engine's steps. A step added or removed there moves these counts.
    rig.clock.RunUntil([&] { return rig.port.Writes.size() >= 12; }, 60'000);

    EXPECT_EQ(rig.Text("SV1"), "42.0");
    EXPECT_EQ(rig.Text("PV1"), QString::fromUtf8("传感器未接"));
    // Read through the property system, so the test need not know the display's class.
    EXPECT_EQ(rig.Child<QWidget>("PVDisp")->property("text").toString(),
              QString::fromUtf8("传感器未接"));
    // Identified and polled once: the lamp is yellow while the parameter block is read ...
    EXPECT_EQ(rig.ColourOf("RunLED1"), "yellow");
    // The count is a total, not an addition: 17 writes since the start, five more than the wait
    // above.
    rig.clock.RunUntil([&] { return rig.port.Writes.size() >= 2 + 8 + 5 + 2; }, 60'000);
    // ... and lime again when the status steps take over.
    EXPECT_EQ(rig.ColourOf("RunLED1"), "lime");
    // The property is only a name; this checks the colour the lamp itself holds.
    EXPECT_EQ(rig.Child<Lamp>("RunLED1")->Colour(), ToQColor(Colour::Lime));
    EXPECT_EQ(rig.ColourOf("SelPanel1"), "yellow");
    EXPECT_EQ(rig.ColourOf("Adr1Lb"), "skyblue");
    EXPECT_EQ(rig.ColourOf("ALM1LED1"), "silver");
    EXPECT_EQ(rig.ColourOf("OUT11"), "fuchsia");
    EXPECT_FALSE(rig.Child<QWidget>("OUT11")->isHidden());

    run->click();
    // Stopping is not immediate: the port closes only as the clock runs on, and the display is
    // checked after that.
    rig.clock.RunUntil([&] { return !rig.port.IsOpen(); }, 60'000);
    EXPECT_EQ(run->text(), QString::fromUtf8("开始联机"));
    EXPECT_EQ(rig.Text("PV1"), "0");
    EXPECT_EQ(rig.Text("SV1"), "0");
    EXPECT_EQ(rig.ColourOf("RunLED1"), "grey");
    EXPECT_EQ(rig.ColourOf("SelPanel1"), "silver");
    EXPECT_TRUE(rig.Child<QWidget>("OUT11")->isHidden());
    EXPECT_TRUE(rig.Child<QWidget>("ALM1LED1")->isHidden());
    EXPECT_EQ(rig.Child<QWidget>("PVDisp")->property("text").toString(), "");
    // The port must be given up as well as closed, so the owner in the shared state goes back to
    // none.
    EXPECT_EQ(rig.state.PortOwner, link::owner::None);
}

TEST(TPMonitorWindow, EveryControlTheEngineSetsExistsInTheWindow) {
    WindowRig rig;
    // Each family's address is its enumeration value plus one, and the slots below poll addresses
    // 1 to 4. All four find a station only while the values run from 0 to 3.
    for (auto family : {sim::Family::KVL, sim::Family::KVM, sim::Family::KVN, sim::Family::KV7})
        rig.line.Add(family, static_cast<std::uint8_t>(static_cast<int>(family) + 1));
    rig.window.show();
    rig.window.Engine().SetCountersPanelVisible(true);
    for (int slot = 0; slot < 4; ++slot) {
        rig.Child<QSpinBox>(("ComAddr" + std::to_string(slot)).c_str())->setValue(slot + 1);
        rig.Child<QPushButton>(("RunBt" + std::to_string(slot)).c_str())->click();
    }
    rig.clock.RunUntil([&] { return rig.port.Writes.size() >= 400; }, 120'000);
    // Selecting another slot brings up another station's parameter panel. The total then rises
    // from 400 to 500 writes, which gives the engine time to set that panel's controls too.
    rig.window.Engine().Adr0LbClick(3);
    rig.clock.RunUntil([&] { return rig.port.Writes.size() >= 500; }, 120'000);
    // Guards the next check: with few names set, an empty list of missing controls would mean
    // little.
    EXPECT_GE(rig.window.Engine().Display().Names().size(), 120u);
    EXPECT_EQ(rig.window.MissingControls(), std::vector<std::string>{});
    EXPECT_FALSE(rig.Child<QWidget>("DebugPL")->isHidden());
}

TEST(TPMonitorWindow, InEnglishTheMonitorsOwnTextsAreEnglishAndItsNoticesWholeSentences) {
    // Installed before the window is built, so its texts are translated from the start. The inner
    // block destroys the window while the translation is still in place.
    const korvex::testing::EnglishInstalled english;
    {
        WindowRig rig;
        rig.line.Add(sim::Family::KVM, 3).SetPvError(3);
        rig.line.Add(sim::Family::KV7, 4);
        rig.window.show();
        rig.window.Engine().SetCountersPanelVisible(true);
        // Slot 2 polls a station nobody is: the poll drops it and the slot says so.
        const int addresses[] = {3, 4, 9};
        // Slots 0 and 1 get the two stations at 3 and 4, slot 2 the empty address 9. Slot 3 is not
        // started, so its menu entry can be checked without the connected note.
        for (int slot = 0; slot < 3; ++slot) {
            rig.Child<QSpinBox>(("ComAddr" + std::to_string(slot)).c_str())
                ->setValue(addresses[slot]);
            rig.Child<QPushButton>(("RunBt" + std::to_string(slot)).c_str())->click();
        }
        rig.clock.RunUntil([&] { return !rig.window.Engine().Station(2).Running; }, 120'000);
        rig.clock.RunUntil([&] { return rig.port.Writes.size() >= 300; }, 120'000);
        EXPECT_EQ(rig.Child<QLabel>("DropLb2")->text(),
                  "Station 9 does not answer: polling stopped");
        // Names count slots from 0 and the texts from 1: item 0 reads "Monitor slot 1".
        EXPECT_EQ(rig.window.findChild<QAction*>(names::MonitorItem(0).c_str())->text(),
                  "Monitor slot 1 (connected)");
        EXPECT_EQ(rig.window.findChild<QAction*>(names::MonitorItem(3).c_str())->text(),
                  "Monitor slot 4");
        EXPECT_EQ(korvex::testing::ChineseLeft(rig.window), std::vector<std::string>{});
    }
}

TEST(TPMonitorWindow, ClosingDuringAnExchangeWaitsForTheReply) {
    WindowRig rig;
    rig.line.Add(sim::Family::KVM, 1);
    // The delay of 40 keeps a request open long enough to close the window in the middle of it.
    rig.line.SetTiming({false, 40, 0});
    rig.window.show();
    rig.Child<QPushButton>("RunBt0")->click();
    // Returns as soon as the third request is written, so its reply is still to come.
    rig.clock.RunUntil([&] { return rig.port.Writes.size() >= 3; }, 60'000);
    // The close is put off, not lost: the window stays visible with the port open, and goes by
    // itself once the reply is in.
    rig.window.close();
    EXPECT_TRUE(rig.window.isVisible());
    EXPECT_TRUE(rig.port.IsOpen());
    // 50 is longer than the delay of 40, so the reply arrives within this step.
    rig.clock.AdvanceBy(50);
    EXPECT_FALSE(rig.window.isVisible());
    EXPECT_FALSE(rig.port.IsOpen());
    // Still three: no further request was sent between the close and the end.
    EXPECT_EQ(rig.port.Writes.size(), 3u);
}

TEST(TPMonitorWindow, ScalesWithTheMainWindowsHeightAndStaysOnTheScreen) {
    WindowRig rig;
    rig.window.show();
    // Asks for the size of the font really used, which can differ from the size requested.
    auto pixels = [&rig](const char* name) {
        return QFontInfo(rig.Child<QWidget>(name)->font()).pixelSize();
    };
    // Taken before the first ScaleTo; the sizes in the loop are compared with these and not with
    // the previous height, so rounding cannot add up.
    const int designFont = pixels("RunBt0");
    const QSize designFace = rig.Child<QWidget>("KVL1")->size();
    const int designLamp = rig.Child<QWidget>("RunLED0")->width();
    const QRect screen = rig.window.screen()->availableGeometry();
    for (int height : {screen.height(), 1080}) {
        SCOPED_TRACE(height);
        rig.window.ScaleTo(height);
        QCoreApplication::processEvents();
        // At a height of 658 the factor is 1. At 1080 it is about 1.64, which puts PVDisp at x =
        // 32.8 with a width of 393.9; the checks allow one pixel for rounding.
        const double k = height / 658.0;
        // One group, one size.
        for (const char* name : {"Adr0Lb", "ComAddr0", "RunBt3", "O1Lb2"})
            EXPECT_EQ(pixels(name), pixels("RunBt0")) << name;
        // The menus drop down in the menu bar's size (each is a window of its own).
        const int bar = QFontInfo(rig.window.findChild<QMenuBar*>()->font()).pixelSize();
        for (const QMenu* menu : rig.window.findChildren<QMenu*>())
            EXPECT_EQ(QFontInfo(menu->font()).pixelSize(), bar) << menu->title().toStdString();
        EXPECT_NEAR(pixels("RunBt0"), designFont * k, 1.0);
        EXPECT_NEAR(rig.Child<QWidget>("KVL1")->width(), designFace.width() * k, 1.0);
        EXPECT_NEAR(rig.Child<QWidget>("KVL1")->height(), designFace.height() * k, 1.0);
        EXPECT_NEAR(rig.Child<QWidget>("RunLED0")->width(), designLamp * k, 1.0);
        // The face's displays keep their place on it.
        const QWidget* pv = rig.Child<QWidget>("PVDisp");
        EXPECT_NEAR(pv->x(), 20 * k, 1.0);
        EXPECT_NEAR(pv->width(), 240 * k, 1.0);
        // 1080 may be more than the test screen has, and then the window cannot be expected to
        // fit.
        if (height <= screen.height()) {
            EXPECT_TRUE(screen.contains(rig.window.frameGeometry()))
                << rig.window.frameGeometry().width() << "x" << rig.window.frameGeometry().height();
        }
    }
}

// Records the message boxes instead of waiting for a click.
struct RecordingSink final : platform::MessageSink {
    // The view need not outlive the call, so the text is stored as a string.
    void Show(QWidget*, std::string_view text) override { Texts.emplace_back(text); }
    std::vector<std::string> Texts;
};

TEST(TPMonitorWindow, TheParameterAndFileEntriesOpenWhatTheyOpen) {
    link::ManualClock clock;
    link::ProgramState state = testing::TestProgramState(false);
    sim::SimPort port{clock};
    RecordingSink messages;
    TPMonitor window{state, port, clock, &messages};
    // Both are top-level windows without a parent, so they belong to the test, and the monitor is
    // just given their addresses.
    QWidget rampSoak(nullptr, Qt::Window);
    QWidget levelAndHide(nullptr, Qt::Window);
    window.SetCompanions(&rampSoak, &levelAndHide);
    window.show();
    // Scaled before either companion is opened, so each must pick up the size when it opens.
    window.ScaleTo(1080);
    const int scaled = QFontInfo(window.font()).pixelSize();
    // The ASSERT leaves only the lambda. The action is enabled first because triggering a disabled
    // one does nothing.
    auto trigger = [&window](const char* name) {
        QAction* a = window.findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        a->setEnabled(true);  // which is enabled is the status display's to say
        a->trigger();
    };
    trigger("RampSoakprogram1");
    EXPECT_TRUE(rampSoak.isVisible());
    EXPECT_FALSE(levelAndHide.isVisible());
    trigger("LevelAndHide");
    EXPECT_TRUE(levelAndHide.isVisible());
    // Windows of their own, they open in the monitor's scaled text.
    EXPECT_EQ(QFontInfo(rampSoak.font()).pixelSize(), scaled);
    EXPECT_EQ(QFontInfo(levelAndHide.font()).pixelSize(), scaled);
    // Minimised, the menu window comes back at its entry.
    levelAndHide.showMinimized();
    // Showing a minimised window again is not enough to restore it, so this entry has to clear the
    // minimised state.
    trigger("LevelAndHide");
    EXPECT_FALSE(levelAndHide.isMinimized());

    // Without a file dialog and without a monitored station these do nothing.
    trigger("OPEN1");
    trigger("UPLOAD1");
    QCoreApplication::processEvents();
    // OPEN1 and UPLOAD1 are expected to end silently, without a message box.
    EXPECT_EQ(messages.Texts, std::vector<std::string>{});
    EXPECT_TRUE(rampSoak.isVisible());
    rampSoak.hide();
    levelAndHide.hide();
}

TEST(TPMonitorWindow, BroughtBackFromMinimisedItGoesOnPolling) {
    WindowRig rig;
    rig.line.Add(sim::Family::KVM, 1);
    rig.window.show();
    rig.Child<QPushButton>("RunBt0")->click();
    // Gets polling under way first, so that the test is about going on and not about starting.
    rig.clock.RunUntil([&] { return rig.port.Writes.size() >= 5; }, 60'000);
    rig.window.showMinimized();
    ASSERT_TRUE(rig.window.isMinimized());
    platform::BringToFront(rig.window);
    EXPECT_FALSE(rig.window.isMinimized());
    // Counted after the window is back, so requests sent earlier cannot satisfy the wait.
    const std::size_t sent = rig.port.Writes.size();
    rig.clock.RunUntil([&] { return rig.port.Writes.size() >= sent + 5; }, 60'000);
    EXPECT_GE(rig.port.Writes.size(), sent + 5) << "polling stopped";
    EXPECT_EQ(rig.Child<QPushButton>("RunBt0")->text(),
              QString::fromUtf8(link::msg::CaptionDisconnect.data()));
    // The caption and the owner show that the connection was kept, not dropped and opened again by
    // the operator.
    EXPECT_EQ(rig.state.PortOwner, link::owner::Monitor);
}

}  // namespace
}  // namespace korvex::monitor
