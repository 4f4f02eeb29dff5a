// The parameter panel's rules against simulated controllers: what each family's parameter
// block makes the panel show, hide and enable.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "monitor/control_names.h"
#include "params/hidden_commands.h"
#include "params/panel_catalogue.h"
#include "params/panel_fields.h"
#include "params/parameter_panel.h"
#include "sim/controller.h"
#include "test_support.h"

namespace korvex::params {
namespace {

using monitor::testing::SimRig;

// One simulated station at address 1 in slot 0 with the panel attached.
struct PanelRig : SimRig {
    PanelRig() {
        RequestLimitMs = 600'000;
        engine.SetParameterBlockClient(&panel);
    }
    sim::Controller& Station(sim::Family family) {
        sim::Controller& c = Add(family, 1);
        controller = &c;
        return c;
    }
    // Starts the slot and runs until its first parameter block (the adjustment block and the
    // KV7's upper steps included) has been decoded.
    void ReadBlock() {
        Start(0, 1);
        RunBlock();
    }
    // The panel reads the station again: a second slot watching the same station is selected
    // in turn (a selection reads the parameters anew).
    void Reread() {
        if (!engine.Station(1).Running) Start(1, 1);
        m_selected = 1 - m_selected;
        engine.Adr0LbClick(m_selected);
        RunBlock();
    }
    void RunBlock() {
        // Two parameter blocks' worth of requests and a status cycle make sure the block that
        // follows the current moment is complete.
        const std::size_t from = port.Writes.size();
        RunRequests(from + 70);
    }
    void Poke(std::uint16_t reg, std::uint16_t value) {
        ASSERT_TRUE(controller->Poke(reg, value)) << std::hex << reg;
    }
    std::string Text(const std::string& name) const { return View(name).Text.value_or(""); }
    int Item(const std::string& name) const { return View(name).Value.value_or(-2); }
    bool Shown(const std::string& name) const { return View(name).Visible.value_or(true); }
    bool Enabled(const std::string& name) const { return View(name).Enabled.value_or(true); }

    ParameterPanel panel{engine.Display()};
    sim::Controller* controller = nullptr;

  private:
    int m_selected = 0;
};

TEST(ParameterPanel, KvnProtectionLevelsLockThePanel) {
    struct Case {
        int level;
        bool svEnabled;
        int lockItem;
    };
    // Level 2 leaves the SV settable, level 3 locks every key.
    for (const Case c : {Case{2, true, 2}, Case{3, false, 1}}) {
        SCOPED_TRACE(c.level);
        PanelRig rig;
        rig.Station(sim::Family::KVN).SetProtection(c.level, 0);
        rig.ReadBlock();
        EXPECT_TRUE(rig.Shown(monitor::names::ParaPl));
        for (const char* box : {"PVTune", "UpLimit1", "Pb", "Ti", "Td", "Hyst1", "OUTQ1",
                                "DeadBand1", "HCPeriodPID2"})
            EXPECT_EQ(rig.Text(box), "无法存取") << box;
        for (const char* list : {"InputB", "Unit", "Pointer", "CtrlSet", "RunStop", "Out1Sel"}) {
            EXPECT_EQ(rig.Item(list), -1) << list;
            EXPECT_EQ(FieldValue(rig.panel, rig.engine.Display(), list), "") << list;
        }
        // The alarm modes and the system-fault alarm say why they have no item.
        for (const char* list : {"ALM1Mode", "ALM2Mode", "ALM3Mode", "SALMode"}) {
            EXPECT_EQ(rig.Item(list), -1) << list;
            EXPECT_EQ(FieldValue(rig.panel, rig.engine.Display(), list), "无法存取") << list;
        }
        EXPECT_EQ(rig.Text("RangeHi"), "");
        EXPECT_EQ(rig.Item("LockStatus"), c.lockItem);
        EXPECT_EQ(rig.Enabled("SV"), c.svEnabled);
        EXPECT_TRUE(rig.Enabled("CtrlBox"));
        for (const char* group :
             {"AdjustBox", "AlmBox", "ManuBox", "OnOffBox", "PIDBox", "TempBox"})
            EXPECT_FALSE(rig.Enabled(group)) << group;
        EXPECT_FALSE(rig.Enabled("AT"));
    }
}

// A KVN at a protection level reads neither the adjustment block nor its PID block: none of
// the adjustment items nor the PD offset is on the panel, even with the adjustment access code
// taken; the integral default is, with the words. Unprotected again, the lists show items.
TEST(ParameterPanel, ProtectedKvnShowsNoFieldItCannotRead) {
    PanelRig rig;
    sim::Controller& kvn = rig.Station(sim::Family::KVN);
    kvn.SetProtection(2, 0b100);
    HiddenCommands hidden(rig.engine, {});
    rig.ReadBlock();
    const monitor::DisplayData& d = rig.engine.Display();
    rig.panel.HiddenCommand = "QXV";
    hidden.PassEditKeyPress('\r', "QXV");
    rig.RunBlock();
    ASSERT_TRUE(FieldShown(d, "AdjustBox"));
    for (const char* item :
         {"OutType1LB", "OutputType1", "RTDOfsLb", "RTDOfs",    "RTDGainLb", "RTDGain",
          "TCOfsLb",    "TCOfs",       "TCGainLb", "TCGain",    "ColdJLb",   "ColdJ",
          "OutType2LB", "OutputType2", "mVOfsLb",  "mVOfs",     "mVGainLb",  "mVGain",
          "ClearBt1",   "ClearBt2",    "PDOffset", "PDOffsetLb"})
        EXPECT_FALSE(FieldShown(d, item)) << item;
    EXPECT_TRUE(FieldShown(d, "IOffset"));
    EXPECT_EQ(FieldValue(rig.panel, d, "IOffset"), "无法存取");

    ASSERT_TRUE(kvn.SetProtection(0, 0b100));
    rig.Reread();
    EXPECT_GE(rig.Item("ALM1Mode"), 0);
    EXPECT_EQ(rig.Text("ALM1Mode"), "");
}

TEST(ParameterPanel, KvmOutputModeChoosesAlarmThreeOrSecondOutput) {
    for (const std::uint16_t mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        PanelRig rig;
        rig.Station(sim::Family::KVM);
        rig.Poke(0x471A, mode);
        rig.ReadBlock();
        const bool twoOutputs = mode >= 2;
        EXPECT_EQ(rig.Shown("ALM3Mode"), !twoOutputs);
        EXPECT_EQ(rig.Shown("UpLimit3"), !twoOutputs);
        for (const char* c : {"HCPeriod2", "OUTQ2", "Hyst2", "DeadBand1", "Coeff", "DeadLb2"})
            EXPECT_EQ(rig.Shown(c), twoOutputs) << c;
        EXPECT_EQ(rig.Item("HeatCool"), mode);
        EXPECT_TRUE(rig.Shown("SALMode"));
    }
}

TEST(ParameterPanel, Kv7OutputConfigurationBitThreeDropsAndRestoresSingleOutputChoices) {
    PanelRig rig;
    rig.Station(sim::Family::KV7);
    const std::uint16_t base = rig.controller->Peek(0x471F).value_or(0) & ~0x0008;
    rig.Poke(0x471F, base | 0x0008);
    rig.ReadBlock();
    const auto six = rig.View("HeatCoolX").Items.value_or(std::vector<std::string>{});
    ASSERT_EQ(six.size(), 6U);
    EXPECT_EQ(six.back(), "冷却/警报三");
    EXPECT_EQ(rig.panel.Items("HeatCoolX").size(), 6U);

    rig.Poke(0x471F, base);
    rig.Reread();
    const auto eight = rig.View("HeatCoolX").Items.value_or(std::vector<std::string>{});
    ASSERT_EQ(eight.size(), 8U);
    EXPECT_EQ(eight[6], "加熱");
    EXPECT_EQ(eight[7], "冷卻");
}

TEST(ParameterPanel, ShowsValuesAsTheControllerHoldsThem) {
    struct Case {
        sim::Family family;
        std::uint16_t reg, value;
        const char* control;
        std::string text;  // or, for a list, its item
        int item;
    };
    const std::vector<Case> cases = {
        // A negative word in a one-decimal box: a minus sign, a space, the magnitude.
        {sim::Family::KVM, 0x471D, 0xFFF6, "PVTune", "- 1.0", -2},
        {sim::Family::KV7, 0x471D, 0xFFF6, "PVTuneX", "- 1.0", -2},
        // Run/stop 4 (program end) shows the first item.
        {sim::Family::KVM, 0x4723, 4, "RunStop", "", 0},
        {sim::Family::KVM, 0x4723, 1, "RunStop", "", 1},
        {sim::Family::KV7, 0x4723, 4, "RunStopX", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        PanelRig rig;
        rig.Station(c.family);
        rig.Poke(c.reg, c.value);
        rig.ReadBlock();
        if (c.item == -2)
            EXPECT_EQ(rig.Text(c.control), c.text);
        else
            EXPECT_EQ(rig.Item(c.control), c.item);
    }
}

TEST(ParameterPanel, IntegralDefaultReplacesPdOffsetExactlyWhenIntegralTimeIsSet) {
    for (const std::uint16_t integral : {0, 240}) {
        SCOPED_TRACE(integral);
        PanelRig rig;
        rig.Station(sim::Family::KVM);
        rig.Poke(0x470D, integral);
        rig.ReadBlock();
        EXPECT_EQ(rig.Shown("IOffset"), integral != 0);
        EXPECT_EQ(rig.Shown("IOffsetLb"), integral != 0);
        EXPECT_EQ(rig.Shown("PDOffset"), integral == 0);
        EXPECT_EQ(rig.Shown("PDOffsetLb"), integral == 0);
        EXPECT_EQ(rig.Text("Ti"), std::to_string(integral));
    }
}

TEST(ParameterPanel, Kv7CurrentOutputOneHidesTheAlarmTwoRow) {
    for (const std::uint16_t type : {0, 2}) {
        SCOPED_TRACE(type);
        PanelRig rig;
        rig.Station(sim::Family::KV7);
        rig.Poke(0x4730, type);
        rig.ReadBlock();
        for (const char* c : {"ALMX2MLb", "ALMX2Mode", "UpLimitX2", "DnLimitX2", "DLSetX2"})
            EXPECT_EQ(rig.Shown(c), type != 2) << c;
        EXPECT_TRUE(rig.Shown("ALMX1Mode"));
        EXPECT_EQ(rig.panel.Image().Output1Type, type);
    }
}

// What the panel writes for each key-lock choice it shows back as that choice, on both
// registers the families keep it in.
TEST(ParameterPanel, KeyLockChoicesRoundTrip) {
    struct Case {
        sim::Family family;
        std::uint16_t reg;
        const char* list;
        std::uint16_t written;
        int item;
    };
    const std::vector<Case> cases = {
        {sim::Family::KVL, 0x4731, "LockStatus", 1, 1},
        {sim::Family::KVL, 0x4731, "LockStatus", 11, 2},
        {sim::Family::KVL, 0x4731, "LockStatus", 0, 0},
        {sim::Family::KVM, 0x471E, "LockStatus", 11, 2},
        {sim::Family::KV7, 0x471E, "LockStatusX", 2, 2},
        {sim::Family::KV7, 0x471E, "LockStatusX", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + std::to_string(c.written));
        PanelRig rig;
        rig.Station(c.family);
        rig.Poke(0x4726, 1);  // communication write allowed (KVM, KV7)
        rig.ReadBlock();
        bool echoed = false;
        rig.engine.WriteDone = [&](const monitor::WriteOutcome& o) {
            echoed = o.Result == link::ExchangeResult::Good;
        };
        ASSERT_TRUE(rig.engine.RequestParameterWrite(c.reg, c.written));
        rig.clock.RunUntil([&] { return echoed; }, 60'000);
        ASSERT_TRUE(echoed);
        EXPECT_EQ(rig.controller->Peek(c.reg), c.written);
        rig.Reread();
        EXPECT_EQ(rig.Item(c.list), c.item);
    }
}

TEST(ParameterPanel, KeyLockWordsOutsideTheChoicesSelectNothing) {
    EXPECT_EQ(KeyLockIndex(0), 0);
    EXPECT_EQ(KeyLockIndex(1), 1);
    EXPECT_EQ(KeyLockIndex(2), 2);
    EXPECT_EQ(KeyLockIndex(11), 2);
    EXPECT_EQ(KeyLockIndex(3), -1);
    EXPECT_EQ(KeyLockIndex(0xFFFF), -1);
}

TEST(ParameterPanel, FirmwareVersionText) {
    EXPECT_EQ(FirmwareVersionText(0x0105), "软件版本 1.05");
    EXPECT_EQ(FirmwareVersionText(0x0A2F), "软件版本 10.2F");
}

}  // namespace
}  // namespace korvex::params

namespace korvex::params {
namespace {

using monitor::testing::ScriptRig;

// Words no list or table has an entry for, from a station that reports them.
TEST(ParameterPanelOutsideInput, ValuesBeyondAListSelectNothingAndIndexNothing) {
    ScriptRig rig;
    rig.RequestLimitMs = 600'000;
    ParameterPanel panel(rig.engine.Display());
    rig.engine.SetParameterBlockClient(&panel);
    monitor::testing::ScriptedStation& kv7 = rig.line.Add(1, 6);
    kv7.Registers = {{0x4724, 1},    {0x4725, 3},  {0x4729, 0x80}, {0x4701, 1234},
                     {0x4704, 5000}, {0x4720, 44},  // alarm 1 mode beyond the 20 items
                     {0x4723, 9},                   // run/stop
                     {0x471E, 7},                   // key lock
                     {0x471A, 12},                  // output mode
                     {0x4756, 9},                   // PID group beyond AUTO
                     {0x475F, 555},                 // its PID SV
                     {0x1120, 6},                   // SV mode
                     {0x1105, 5}};                  // remote type
    rig.Start(0, 1);
    rig.RunRequests(70);
    const auto item = [&](const char* n) { return rig.View(n).Value.value_or(-2); };
    for (const char* list : {"ALMX1Mode", "RunStopX", "LockStatusX", "HeatCoolX", "PIDitemX",
                             "CtrlSVSetX", "RemoteTypeX"})
        EXPECT_EQ(item(list), -1) << list;
    EXPECT_EQ(rig.View("PidSV").Text, "0.555");
    EXPECT_EQ(panel.Image().PidSv, (std::array<int, kPidGroups>{}));
    EXPECT_EQ(rig.View("SV").Text, "1.234");
    // Three decimals widen the KV7's set-value boxes to six characters.
    EXPECT_EQ(panel.MaxLength("SV"), 6);
    EXPECT_EQ(panel.MaxLength("RangeHi"), 6);
    EXPECT_EQ(panel.MaxLength("Pb"), 5);
}

TEST(ParameterPanelOutsideInput, Kv7HardwareOptionsChooseTheStatusPanelItems) {
    struct Case {
        std::uint16_t options, outputMode;
        bool panel, event1, event3, ct1, ct2, remote;
    };
    for (const Case c : {Case{0x0000, 0, false, false, false, false, false, false},
                         Case{0x0104, 0, true, true, true, false, false, false},
                         Case{0x000B, 2, true, false, false, true, true, true},
                         Case{0x0008, 4, true, false, false, false, false, false},
                         Case{0x0010, 0, false, false, false, false, false, false}}) {
        SCOPED_TRACE(c.options);
        ScriptRig rig;
        rig.RequestLimitMs = 600'000;
        ParameterPanel panel(rig.engine.Display());
        rig.engine.SetParameterBlockClient(&panel);
        monitor::testing::ScriptedStation& kv7 = rig.line.Add(1, 6);
        kv7.Registers = {
            {0x4724, 1}, {0x4725, 1}, {0x4729, 0x80}, {0x1180, c.options}, {0x471A, c.outputMode}};
        rig.Start(0, 1);
        rig.RunRequests(70);
        const auto shown = [&](const std::string& n) {
            return rig.View(n).Visible.value_or(false);
        };
        EXPECT_EQ(shown(monitor::names::StatusPl(0)), c.panel);
        EXPECT_EQ(shown(monitor::names::EvLed(1, 0)), c.event1);
        EXPECT_EQ(shown(monitor::names::EvLb(3, 0)), c.event3);
        EXPECT_EQ(shown(monitor::names::Ct1Dev(0)), c.ct1);
        EXPECT_EQ(shown(monitor::names::Ct2Dev(0)), c.ct2);
        EXPECT_EQ(shown(monitor::names::RemoteDev(0)), c.remote);
        EXPECT_EQ(shown("CT2MX"), c.ct2);
        EXPECT_EQ(shown("Exec8PL"), (c.options & 0x10) != 0);
        EXPECT_EQ(panel.SlotWords(0).HardwareOptions, c.options);
    }
}

}  // namespace
}  // namespace korvex::params

namespace korvex::params {
namespace {

// The output configuration the parameter block reads decides whether a KV7's slot shows its
// output 1 gauge.
TEST(ParameterPanel, Kv7OutputConfigurationFeedsTheOutputOneGauge) {
    for (const bool gauge : {false, true}) {
        SCOPED_TRACE(gauge);
        PanelRig rig;
        rig.Station(sim::Family::KV7);
        const std::uint16_t config = rig.controller->Peek(0x471F).value_or(0);
        rig.Poke(0x471F, gauge ? (config | 0x0004) : (config & ~0x0004));
        rig.ReadBlock();
        EXPECT_EQ(rig.View(monitor::names::Out1(0)).Visible.value_or(false), gauge);
    }
}

}  // namespace
}  // namespace korvex::params

namespace korvex::params {
namespace {

TEST(ParameterPanelKv7, SvModeAndControlModeChooseTheirItems) {
    struct Case {
        std::uint16_t svMode, controlMode;
        std::vector<const char*> shown, hidden;
        const char* front;
    };
    const std::vector<Case> cases = {
        {0,
         0,
         {"TuneModeX", "PIDitemX", "PidSV", "ATX"},
         {"SVSlope", "WaitTime", "RemoteTop", "FuzzyGain"},
         "PIDBox"},
        {1,
         3,
         {"SVSlope", "SlopeUnit", "FuzzyGain", "FuzzyDeadband", "PIDitemX"},
         {"TuneModeX", "StartPatternX"},
         "PIDBox"},
        {2,
         1,
         {"StartPatternX", "WaitTemper", "ProgStartSlope", "Exec12PL"},
         {"ATX", "PidSV", "RemoteGain"},
         "OnOffBox"},
        {3,
         2,
         {"RemoteTypeX", "RemoteTop", "RemoteBottom", "Exec10PL", "KVXTunePL"},
         {"ATX", "SVSlope", "Exec9PL"},
         "ManuBox"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.svMode) + "/" + std::to_string(c.controlMode));
        PanelRig rig;
        rig.Station(sim::Family::KV7);
        rig.Poke(0x1120, c.svMode);
        rig.Poke(0x4719, c.controlMode);
        rig.ReadBlock();
        for (const char* n : c.shown) EXPECT_TRUE(rig.Shown(n)) << n;
        for (const char* n : c.hidden) EXPECT_FALSE(rig.Shown(n)) << n;
        for (const char* box : {"PIDBox", "OnOffBox", "ManuBox"})
            EXPECT_EQ(rig.Shown(box), std::string(box) == c.front) << box;
        EXPECT_EQ(rig.Item("CtrlSVSetX"), c.svMode);
    }
}

TEST(ParameterPanel, AdjustmentItemsFollowTheFamilyAndGoWithTheSelection) {
    for (const sim::Family family : {sim::Family::KVL, sim::Family::KVM}) {
        SCOPED_TRACE(std::string(sim::FamilyName(family)));
        PanelRig rig;
        rig.Station(family);
        rig.ReadBlock();
        EXPECT_FALSE(rig.Shown("RTDOfs"));  // outside adjustment mode
        rig.engine.SetAdjustmentMode(true);
        rig.RunBlock();
        EXPECT_TRUE(rig.panel.AdjustItemsShown());
        for (const char* n : {"OutputType1", "RTDOfs", "TCGain", "ColdJ", "ClearBt1"})
            EXPECT_TRUE(rig.Shown(n)) << n;
        for (const char* n : {"OutputType2", "mVOfs", "mVGain"})
            EXPECT_EQ(rig.Shown(n), family != sim::Family::KVL) << n;
        rig.Reread();  // another selection puts them away until the next adjustment block
        EXPECT_FALSE(rig.Shown("ColdJ"));
    }
}

TEST(ParameterPanel, MenuItemsFollowTheFamilyAndKvnProtection) {
    struct Case {
        sim::Family family;
        int level;  // KVN protection level, -1 none
        bool rampSoak, upload;
    };
    for (const Case c :
         {Case{sim::Family::KVL, -1, false, true}, Case{sim::Family::KVM, -1, true, true},
          Case{sim::Family::KVN, -1, true, true}, Case{sim::Family::KVN, 2, false, false},
          Case{sim::Family::KVN, 1, true, true}}) {
        SCOPED_TRACE(std::string(sim::FamilyName(c.family)) + " " + std::to_string(c.level));
        PanelRig rig;
        sim::Controller& station = rig.Station(c.family);
        if (c.level >= 0) station.SetProtection(c.level, 0);
        rig.ReadBlock();
        EXPECT_EQ(rig.Enabled(monitor::names::RampSoakProgram1), c.rampSoak);
        EXPECT_EQ(rig.Enabled(monitor::names::Upload1), c.upload);
    }
}

}  // namespace
}  // namespace korvex::params
