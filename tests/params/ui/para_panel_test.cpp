// ParaPL inside the monitor window, offscreen against the simulator.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "link/catalogue.h"
#include "link/clock.h"
#include "link/controller_words.h"
#include "monitor/scaled_value.h"
#include "monitor/ui/tp_monitor.h"
#include "params/box_labels.h"
#include "params/panel_catalogue.h"
#include "params/ui/drop_down_list.h"
#include "params/ui/kvn_password.h"
#include "params/ui/window_rig.h"
#include "platform/widgets/message_sink.h"
#include "sim/controller.h"
#include "sim/line.h"
#include "sim/sim_port.h"
#include "test_support.h"

namespace korvex::params {
namespace {

using testing::WindowRig;

TEST(ParaPanelWindow, EveryCatalogueControlIsInTheWindowWithItsItems) {
    WindowRig rig;
    for (const PanelControl& c : PanelControls()) {
        QWidget* w = rig.Child<QWidget>(c.Name);
        if (!w) continue;
        if (c.Kind == ControlKind::List) {
            auto* box = qobject_cast<QComboBox*>(w);
            ASSERT_NE(box, nullptr) << c.Name;
            ASSERT_EQ(box->count(), static_cast<int>(c.Items.size())) << c.Name;
            for (int i = 0; i < box->count(); ++i)
                EXPECT_EQ(box->itemText(i).toStdString(), c.Items[static_cast<std::size_t>(i)]);
        }
        if (c.Kind == ControlKind::Edit && c.MaxLength > 0) {
            EXPECT_EQ(w->property("korvexMaxLength").toInt(), c.MaxLength) << c.Name;
        }
    }
}

// Whatever the decoders set for a family, the window has a control of that name.
TEST(ParaPanelWindow, EveryNameTheDecodersSetExistsInTheWindow) {
    struct Case {
        sim::Family family;
        int protectionLevel;  // KVN only; -1 leaves the station unprotected
        bool adjustment;
    };
    for (const Case c : {Case{sim::Family::KVL, -1, false}, Case{sim::Family::KVL, -1, true},
                         Case{sim::Family::KVM, -1, true}, Case{sim::Family::KVN, -1, true},
                         Case{sim::Family::KVN, 2, false}, Case{sim::Family::KV7, -1, false}}) {
        SCOPED_TRACE(std::string(sim::FamilyName(c.family)));
        WindowRig rig;
        sim::Controller& station = rig.line.Add(c.family, 1, monitor::testing::FormatOf(rig.state));
        if (c.protectionLevel >= 0) station.SetProtection(c.protectionLevel, 0);
        rig.Read(1);
        if (c.adjustment) {
            rig.window.Engine().SetAdjustmentMode(true);
            const std::size_t target = rig.port.Writes.size() + 70;
            rig.clock.RunUntil([&] { return rig.port.Writes.size() >= target; }, 600'000);
        }
        EXPECT_TRUE(rig.window.Engine().Display().At("ParaPL").Visible.value_or(false));
        EXPECT_TRUE(rig.window.MissingControls().empty()) << rig.window.MissingControls().front();
    }
}

// The label beside each value box reads as the operators know it, on every family's panel.
TEST(ParaPanelWindow, ValueBoxesAreLabelledAsTheOperatorsKnowThem) {
    for (const sim::Family family : {sim::Family::KVM, sim::Family::KV7}) {
        SCOPED_TRACE(std::string(sim::FamilyName(family)));
        WindowRig rig;
        rig.line.Add(family, 2, monitor::testing::FormatOf(rig.state));
        rig.Read(2);
        for (const auto& [box, label] : testing::OperatorBoxLabels()) {
            ASSERT_NE(rig.Child<QWidget>(box), nullptr);
            const PanelControl* control = FindControl(box);
            ASSERT_NE(control, nullptr) << box;
            auto* shown = rig.Child<QLabel>(LabelOf(*control));
            ASSERT_NE(shown, nullptr) << box;
            EXPECT_EQ(shown->text().toStdString(), label) << box;
        }
    }
}

// A KV7's factory commands are out of the operator's reach until the hidden field took the
// adjustment access code: its other functions cover the temperature adjustment, where the
// factory input adjustments and the two factory buttons lie.
TEST(ParaPanelWindow, Kv7FactoryCommandsWaitForTheAccessCode) {
    WindowRig rig;
    rig.line.Add(sim::Family::KV7, 4, monitor::testing::FormatOf(rig.state));
    rig.Read(4);
    rig.Run();
    const link::ControllerWords words = rig.state.ControllerWords;
    struct Command {
        const char* button;
        std::uint16_t reg, value;
    };
    const Command commands[] = {{"ClearBt1", 0x474E, words.FactoryCommandWord},
                                {"ClearBt2", 0x474F, words.ClearAdjustCommandWord}};
    // The operator clicks whatever factory button the panel lets him reach, by mouse or by
    // the keyboard's focus chain.
    auto tryEveryCommand = [&rig, &commands] {
        std::set<QWidget*> focusable;
        QWidget* start = rig.window.focusWidget() ? rig.window.focusWidget() : &rig.window;
        for (QWidget* w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain())
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
                focusable.insert(w);
        for (const Command& c : commands) {
            auto* button = rig.Child<QPushButton>(c.button);
            if (button && (button->isVisible() || focusable.count(button)))
                QTest::mouseClick(button, Qt::LeftButton);
            rig.Run();
        }
    };
    const std::size_t from = rig.port.Writes.size();
    EXPECT_TRUE(rig.Child<QWidget>("AddFuncPL")->isVisible());
    for (const char* item : {"ClearBt1", "ClearBt2", "RTDOfs", "OutputType1", "ColdJ", "mVGain"})
        EXPECT_FALSE(rig.Child<QWidget>(item)->isVisible()) << item;
    tryEveryCommand();
    for (const Command& c : commands) EXPECT_FALSE(rig.WroteWord(from, c.reg, c.value)) << c.button;

    // The access code uncovers them, and the factory commands reach the controller.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(rig.Child<QWidget>("FWVersion"), &dbl);
    auto* field = rig.Child<QLineEdit>("PassEdit");
    field->setText(QString::fromStdString(words.HiddenCommands.AdjustAccessCode));
    emit field->returnPressed();
    rig.Run();
    EXPECT_FALSE(rig.Child<QWidget>("AddFuncPL")->isVisible());
    for (const char* item : {"ClearBt1", "ClearBt2", "RTDOfs", "OutputType1"})
        EXPECT_TRUE(rig.Child<QWidget>(item)->isVisible()) << item;
    const std::size_t unlocked = rig.port.Writes.size();
    tryEveryCommand();
    for (const Command& c : commands)
        EXPECT_TRUE(rig.WroteWord(unlocked, c.reg, c.value)) << c.button;
}

// A KVN at a protection level: the alarm modes say they cannot be read, only the integral
// default of the two PID offsets is there, and no adjustment item.
TEST(ParaPanelWindow, AProtectedKvnSaysWhatItCannotRead) {
    WindowRig rig;
    sim::Controller& kvn = rig.line.Add(sim::Family::KVN, 6, monitor::testing::FormatOf(rig.state));
    ASSERT_TRUE(kvn.SetProtection(3, 0b001));
    rig.Read(6);
    for (const char* list : {"ALM1Mode", "ALM2Mode", "ALM3Mode", "SALMode"}) {
        auto* box = rig.Child<QComboBox>(list);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->currentIndex(), -1) << list;
        EXPECT_EQ(box->placeholderText().toStdString(), "无法存取") << list;
    }
    EXPECT_EQ(rig.Child<QLineEdit>("IOffset")->text().toStdString(), "无法存取");
    EXPECT_FALSE(rig.Child<QWidget>("IOffset")->isHidden());
    for (const char* item : {"PDOffset", "PDOffsetLb", "OutputType1", "RTDOfs", "mVGain"})
        EXPECT_TRUE(rig.Child<QWidget>(item)->isHidden()) << item;
}

TEST(ParaPanelWindow, TheKv7PanelShowsItsLiveValues) {
    WindowRig rig;
    sim::Controller& kv7 = rig.line.Add(sim::Family::KV7, 4, monitor::testing::FormatOf(rig.state));
    ASSERT_TRUE(kv7.Poke(0x4723, 1));  // running
    rig.Read(4);
    EXPECT_FALSE(rig.Child<QGroupBox>("ParaPL")->isHidden());
    EXPECT_FALSE(rig.Child<QGroupBox>("CtrlXBox")->isHidden());
    EXPECT_TRUE(rig.Child<QGroupBox>("CtrlBox")->isHidden());
    EXPECT_FALSE(rig.Child<QComboBox>("InputG")->isHidden());
    EXPECT_EQ(rig.Child<QComboBox>("RunStopX")->currentText().toStdString(), "执行");
    const auto& status = rig.window.Engine().Station(0).Status;
    EXPECT_EQ(rig.Child<QLineEdit>("SV")->text().toStdString(),
              monitor::FormatScaledValue(static_cast<int>(status.SvRaw), status.DecimalPoint));
}

// What the operator does on the panel reaches the controller: Enter in a value box, a list
// closed on another item; a list closed on the item it showed writes nothing.
TEST(ParaPanelWindow, EditsOnThePanelChangeTheController) {
    WindowRig rig;
    sim::Controller& kvm = rig.line.Add(sim::Family::KVM, 3, monitor::testing::FormatOf(rig.state));
    rig.Read(3);
    auto* sv = rig.Child<QLineEdit>("SV");
    auto run = [&rig] {
        const std::size_t target = rig.port.Writes.size() + 70;
        rig.clock.RunUntil([&] { return rig.port.Writes.size() >= target; }, 600'000);
    };
    sv->setText("150.0");
    emit sv->returnPressed();
    run();
    EXPECT_EQ(kvm.Peek(0x4701), 1500);
    auto* alarm = rig.Child<DropDownList>("ALM1Mode");
    const int before = alarm->currentIndex();
    const int other = before == 2 ? 3 : 2;
    alarm->showPopup();
    alarm->setCurrentIndex(other);
    alarm->hidePopup();
    QCoreApplication::processEvents();
    run();
    EXPECT_EQ(kvm.Peek(0x4720), other);
    EXPECT_EQ(alarm->currentIndex(), other);
    EXPECT_EQ(sv->text().toStdString(), "150.0");

    const std::size_t from = rig.port.Writes.size();
    alarm->showPopup();
    alarm->hidePopup();
    QCoreApplication::processEvents();
    run();
    std::size_t writes = 0;
    for (std::size_t i = from; i < rig.port.Writes.size(); ++i)
        if (rig.port.Writes[i].Bytes.size() > 4 && rig.port.Writes[i].Bytes[3] == '0' &&
            rig.port.Writes[i].Bytes[4] == '6')
            ++writes;
    EXPECT_EQ(writes, 0u);
}

// What the station refused, what does not read as a number and what was typed for another
// station all give way to what the station holds once the block is read again; a refusal is
// seen on the message line without the counters panel.
TEST(ParaPanelWindow, TheBoxesShowWhatTheStationHoldsWhateverWasTypedInThem) {
    WindowRig rig;
    sim::Controller& kvl = rig.line.Add(sim::Family::KVL, 3, monitor::testing::FormatOf(rig.state));
    ASSERT_TRUE(kvl.Poke(0x4706, 4000));  // the input's upper limit: 400.0
    rig.line.Add(sim::Family::KVL, 5, monitor::testing::FormatOf(rig.state));
    rig.Read(3);
    auto* message = rig.Child<QLabel>("ErrMessage");
    ASSERT_TRUE(message->isHidden());
    struct Case {
        const char* box;
        const char* typed;
        bool refused;  // by the station (else the program cannot read it)
    };
    for (const Case& c :
         {Case{"SV", "500", true}, Case{"SV", "abc", false}, Case{"Pb", "xyz", false}}) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        auto* box = rig.Child<QLineEdit>(c.box);
        const QString held = box->text();
        ASSERT_NE(held, QString(c.typed));
        box->setText(c.typed);
        emit box->returnPressed();
        rig.Run();
        EXPECT_EQ(box->text(), held);
        if (c.refused) {
            EXPECT_FALSE(message->isHidden());
            EXPECT_EQ(message->text().toStdString().rfind(link::msg::WriteErrorPrefix, 0), 0u)
                << message->text().toStdString();
            if (const char* shots = std::getenv("KORVEX_SCREENSHOT_DIR"))
                rig.window.grab().save(QString(shots) + "/params-refused.png");
        }
    }
    EXPECT_EQ(kvl.Peek(0x4701) <= 4000, true);

    // Typed and left, then the monitor closed and opened again for the other station.
    auto* pb = rig.Child<QLineEdit>("Pb");
    pb->setText("xyz");
    rig.window.close();
    rig.clock.RunUntil([&] { return !rig.window.isVisible(); }, 10'000);
    rig.Read(5);
    EXPECT_NE(pb->text(), QString("xyz"));
    EXPECT_FALSE(pb->text().isEmpty());
}

// The wheel over the panel scrolls it: a list without the focus keeps its item and nothing is
// written; a focused list changed with the keys shows the station's item again, unwritten.
TEST(ParaPanelWindow, TheWheelScrollsThePanelAndChangesNoListOnTheWay) {
    WindowRig rig;
    rig.line.Add(sim::Family::KVM, 3, monitor::testing::FormatOf(rig.state));
    rig.Read(3);
    auto* scroll = rig.Child<QScrollArea>("ParaScroll");
    // A screen smaller than the panel.
    scroll->setFixedHeight(120);
    QCoreApplication::processEvents();
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0);
    const std::size_t from = rig.port.Writes.size();
    for (const char* name : {"LockStatus", "ALM1Mode", "Unit"}) {
        SCOPED_TRACE(name);
        auto* list = rig.Child<DropDownList>(name);
        const int held = list->currentIndex();
        const int scrolled = scroll->verticalScrollBar()->value();
        const QPoint at = list->rect().center();
        for (int turn : {-120, 120, -120}) {
            QWheelEvent wheel(at, list->mapToGlobal(at), {}, {0, turn}, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(list, &wheel);
        }
        EXPECT_EQ(list->currentIndex(), held);
        EXPECT_NE(scroll->verticalScrollBar()->value(), scrolled);

        list->setFocus();
        QTest::keyClick(list, held == 0 ? Qt::Key_Down : Qt::Key_Up);
        rig.Run();
        EXPECT_EQ(list->currentIndex(), held);
    }
    for (std::size_t i = from; i < rig.port.Writes.size(); ++i) {
        const auto& b = rig.port.Writes[i].Bytes;
        EXPECT_FALSE(b.size() > 4 && b[3] == '0' && b[4] == '6') << "write " << i;
    }
}

// The protection group's widgets reach the KVN's protection and the password dialog: a list
// switched to "致能" asks for the password, whose four digits end up in the controller; the
// level the station reports checks its SLevel button; the hidden field behind FWVersion takes
// the counters command.
TEST(ParaPanelWindow, TheProtectionWidgetsDriveThePasswordAndTheHiddenCommands) {
    WindowRig rig;
    sim::Controller& kvn = rig.line.Add(sim::Family::KVN, 5, monitor::testing::FormatOf(rig.state));
    ASSERT_TRUE(kvn.SetProtection(0, 0b010));
    rig.Read(5);
    EXPECT_TRUE(rig.Child<QRadioButton>("SLevel0")->isChecked());
    EXPECT_FALSE(rig.Child<QRadioButton>("SLevel1")->isChecked());
    EXPECT_TRUE(rig.Child<QWidget>("SLevel")->isEnabled());

    auto* pass1 = rig.Child<DropDownList>("Pass1");
    ASSERT_NE(pass1, nullptr);
    pass1->showPopup();
    EXPECT_TRUE(rig.window.Engine().State().PasswordWrite);
    pass1->setCurrentIndex(1);  // "致能"
    pass1->hidePopup();
    QCoreApplication::processEvents();
    TKVNPassword& dialog = rig.window.PasswordDialog();
    ASSERT_TRUE(dialog.isVisible());
    dialog.PassEdit1()->setText("1A2B");
    dialog.PassBt()->click();
    const std::size_t target = rig.port.Writes.size() + 40;
    rig.clock.RunUntil([&] { return rig.port.Writes.size() >= target; }, 600'000);
    EXPECT_EQ(kvn.PasswordBits(), 0b011);
    EXPECT_EQ(kvn.Password(1), 0x1A2B);
    EXPECT_TRUE(dialog.PassEdit1()->text().isEmpty());

    // A list opened and closed again unchanged leaves nothing pending.
    auto* pass3 = rig.Child<DropDownList>("Pass3");
    pass3->showPopup();
    pass3->hidePopup();
    QCoreApplication::processEvents();
    EXPECT_FALSE(rig.window.Engine().State().PasswordWrite);
    EXPECT_FALSE(dialog.isVisible());

    QWidget* version = rig.Child<QWidget>("FWVersion");
    EXPECT_TRUE(rig.Child<QWidget>("PassLb")->isHidden());
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(version, &dbl);
    QCoreApplication::processEvents();
    auto* field = rig.Child<QLineEdit>("PassEdit");
    EXPECT_FALSE(field->isHidden());
    EXPECT_FALSE(rig.Child<QWidget>("PassLb")->isHidden());
    EXPECT_TRUE(version->isHidden());
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    field->setText("trace up");
    emit field->returnPressed();
    QCoreApplication::processEvents();
    EXPECT_FALSE(rig.Child<QWidget>("DebugPL")->isHidden());
    EXPECT_TRUE(field->isHidden());
}

}  // namespace
}  // namespace korvex::params
