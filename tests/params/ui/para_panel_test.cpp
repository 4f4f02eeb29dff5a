// ParaPL inside the monitor window, offscreen against the simulator.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

#include "link/clock.h"
#include "monitor/scaled_value.h"
#include "monitor/ui/tp_monitor.h"
#include "params/panel_catalogue.h"
#include "sim/controller.h"
#include "sim/line.h"
#include "sim/sim_port.h"
#include "test_support.h"

namespace korvex::params {
namespace {

struct WindowRig {
    WindowRig() : state(monitor::testing::TestProgramState(false)) { sim::Attach(port, line); }
    // Starts slot 0 on the station and runs through its first parameter block.
    void Read(std::uint8_t address) {
        window.show();
        window.Engine().ComAddr0Change(0, address);
        window.Engine().RunBt0Click(0);
        const std::size_t target = port.Writes.size() + 70;
        clock.RunUntil([&] { return port.Writes.size() >= target; }, 600'000);
    }
    template <typename W>
    W* Child(const std::string& name) {
        W* w = window.findChild<W*>(QString::fromStdString(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    link::ManualClock clock;
    link::ProgramState state;
    sim::SimPort port{clock};
    sim::SimLine line{clock};
    monitor::TPMonitor window{state, port, clock};
};

TEST(ParaPanelWindow, EveryCatalogueControlIsInTheWindowWithItsItems) {
    WindowRig rig;
    for (const ControlSpec& c : PanelControls()) {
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

}  // namespace
}  // namespace korvex::params
