// The hidden command field behind FWVersion against simulated stations: the adjustment access
// code, the counters commands and any other text, with the texts of korvex.conf [monitor].
#include "params/hidden_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "link/config_file.h"
#include "link/controller_words.h"
#include "link/register_map.h"
#include "monitor/control_names.h"
#include "monitor/monitor_engine.h"
#include "sim/line.h"
#include "test_support.h"

namespace korvex::params {
namespace {

namespace names = hidden_names;

struct HiddenRig : monitor::testing::SimRig {
    explicit HiddenRig(sim::Family family, link::HiddenCommandTexts texts = {})
        : station(Add(family, 1)), commands(engine, std::move(texts)) {
        commands.FocusPassEdit = [this] { ++focused; };
    }
    void Begin() {
        Start(0, 1);
        RunRequests(2 + 12);
    }
    void Type(const std::string& text) {
        commands.FWVersionDblClick();
        commands.PassEditKeyPress('\r', text);
    }
    bool Visible(const std::string& name) const { return View(name).Visible.value_or(false); }

    sim::Controller& station;
    HiddenCommands commands;
    int focused = 0;
};

TEST(HiddenCommands, TheFieldComesUpBehindTheVersionPanelAndGoesBack) {
    HiddenRig rig(sim::Family::KVN);
    rig.Begin();
    rig.commands.FWVersionDblClick();
    EXPECT_EQ(rig.focused, 1);
    EXPECT_TRUE(rig.Visible(names::PassEdit));
    EXPECT_FALSE(rig.Visible(names::FwVersion));
    // Keys other than Enter do nothing.
    rig.commands.PassEditKeyPress('Q', "QXV");
    EXPECT_FALSE(rig.engine.State().AdjustmentMode);
    rig.commands.PassLbClick();
    EXPECT_TRUE(rig.Visible(names::FwVersion));
    EXPECT_FALSE(rig.Visible(names::PassEdit));
}

TEST(HiddenCommands, EachTextActsAsItsSettingSays) {
    struct Case {
        const char* name;
        sim::Family family;
        bool writePermission;
        std::vector<std::string> typed;
        bool adjustment;
        bool counters;
        bool security;  // "TC密码功能" shown
        bool addFunc;   // "KVX其它功能" shown
    } cases[] = {
        {"access code on a KVN", sim::Family::KVN, true, {"QXV"}, true, false, false, false},
        {"access code on a KVM that may be written",
         sim::Family::KVM,
         true,
         {"QXV"},
         true,
         false,
         false,
         false},
        {"access code on a KVM with permission off",
         sim::Family::KVM,
         false,
         {"QXV"},
         false,
         false,
         false,
         false},
        {"compared case-sensitively", sim::Family::KVN, true, {"qxv"}, false, false, true, false},
        {"any other text on a KV7",
         sim::Family::KV7,
         true,
         {"QXV", "x"},
         false,
         false,
         false,
         true},
        {"any other text on a KVN", sim::Family::KVN, true, {"QXV", ""}, false, false, true, false},
        {"counters on", sim::Family::KVM, true, {"trace up"}, false, true, false, false},
        {"counters off",
         sim::Family::KVM,
         true,
         {"trace up", "trace out"},
         false,
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HiddenRig rig(c.family);
        if (!c.writePermission) {
            const auto bits = rig.station.Peek(link::reg::shared::FunctionBits);
            ASSERT_TRUE(bits);
            ASSERT_TRUE(rig.station.Poke(link::reg::shared::FunctionBits,
                                         *bits & ~link::reg::shared::FunctionBitCommWrite));
        }
        rig.Begin();
        for (const std::string& t : c.typed) rig.Type(t);
        EXPECT_EQ(rig.engine.State().AdjustmentMode, c.adjustment);
        EXPECT_EQ(rig.Visible(monitor::names::DebugPl), c.counters);
        EXPECT_EQ(rig.Visible(monitor::names::ErrMessage), c.counters);
        EXPECT_EQ(rig.Visible(names::SecurityPl), c.security);
        EXPECT_EQ(rig.Visible(names::AddFuncPl), c.addFunc);
        // In every case the version panel is back in front.
        EXPECT_TRUE(rig.Visible(names::FwVersion));
        EXPECT_FALSE(rig.Visible(names::PassEdit));
    }
}

TEST(HiddenCommands, AdjustmentModeReadsTheAdjustmentBlockUntilAnotherText) {
    HiddenRig rig(sim::Family::KVN);
    rig.Begin();
    rig.Type("QXV");
    const std::size_t from = rig.port.Writes.size();
    rig.RunRequests(from + 40);
    const auto wire = rig.Wire(from);
    EXPECT_NE(std::find(wire.begin(), wire.end(), "S1 03 4730x7"), wire.end());
    rig.Type("nothing");
    const std::size_t after = rig.port.Writes.size() + 2;
    rig.RunRequests(after + 40);
    const auto later = rig.Wire(after);
    EXPECT_EQ(std::find(later.begin(), later.end(), "S1 03 4730x7"), later.end());
}

TEST(HiddenCommands, TextsComeFromTheMonitorSectionOfTheConfiguration) {
    std::vector<std::string> warnings;
    const auto config = link::ConfigFile::Parse(
        "[monitor]\nAdjustAccessCode = ABC\nCountersOnCommand = show all\nCountersOffCommand =\n");
    const link::HiddenCommandTexts texts =
        link::LoadControllerWords(config, &warnings).HiddenCommands;
    EXPECT_EQ(texts.AdjustAccessCode, "ABC");
    EXPECT_EQ(texts.CountersOnCommand, "show all");
    EXPECT_EQ(texts.CountersOffCommand, "trace out");  // empty: the default stays
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(link::DefaultControllerWords().HiddenCommands, link::HiddenCommandTexts{});

    HiddenRig rig(sim::Family::KVN, texts);
    rig.Begin();
    rig.Type("QXV");
    EXPECT_FALSE(rig.engine.State().AdjustmentMode);
    rig.Type("ABC");
    EXPECT_TRUE(rig.engine.State().AdjustmentMode);
    rig.Type("show all");
    EXPECT_TRUE(rig.Visible(monitor::names::DebugPl));
}

}  // namespace
}  // namespace korvex::params
