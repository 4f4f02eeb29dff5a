// Edits of the parameter panel against simulated controllers: what goes on the wire, what the
// controller's register file holds after the echo, and that a refused edit sends nothing (no
// lone unlock either) and has the station's parameters read again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "link/catalogue.h"
#include "link/register_map.h"
#include "monitor/control_names.h"
#include "params/parameter_write_editor.h"
#include "params/write_block_reader.h"
#include "sim/controller.h"
#include "test_support.h"

namespace korvex::params {
namespace {

using monitor::WriteOutcome;
using monitor::testing::SimRig;

constexpr std::int64_t kLimitMs = 20'000;

// One station on slot 0, selected, its parameter block read once.
struct EditRig {
    explicit EditRig(sim::Family family, const std::function<void(sim::Controller&)>& setup = {})
        : controller(rig.Add(family, 1)) {
        if (setup) setup(controller);
        rig.engine.SetParameterBlockClient(&reader);
        rig.engine.WriteDone = [this](const WriteOutcome& o) {
            editor.OnWriteDone(o);
            outcomes.push_back(o);
        };
        rig.Start(0, 1);
        ready = rig.clock.RunUntil([&] { return reader.BlocksRead() > 0; }, kLimitMs);
    }
    // Until the write's echo came and the block was read again.
    bool Settle() {
        const std::size_t writes = outcomes.size();
        const int blocks = reader.BlocksRead();
        return rig.clock.RunUntil(
            [&] { return outcomes.size() > writes && reader.BlocksRead() > blocks; }, kLimitMs);
    }
    // Whether the block is read again within three poll cycles (a refused edit asks for that,
    // nothing else).
    bool Reread() {
        const int blocks = reader.BlocksRead();
        int cycles = 0;
        rig.engine.CycleCompleted = [&] { ++cycles; };
        rig.clock.RunUntil([&] { return reader.BlocksRead() > blocks || cycles >= 3; }, kLimitMs);
        rig.engine.CycleCompleted = nullptr;
        return reader.BlocksRead() > blocks;
    }
    // Runs `cycles` whole poll cycles.
    void Cycles(int cycles) {
        int seen = 0;
        rig.engine.CycleCompleted = [&] { ++seen; };
        rig.clock.RunUntil([&] { return seen >= cycles; }, kLimitMs);
        rig.engine.CycleCompleted = nullptr;
    }
    std::vector<std::string> WritesSince(std::size_t from) const {
        std::vector<std::string> out;
        for (const std::string& r : rig.Wire(from))
            if (r.find(" 06 ") != std::string::npos) out.push_back(r);
        return out;
    }
    std::uint16_t Held(std::uint16_t reg) const { return controller.Peek(reg).value_or(0xDEAD); }

    SimRig rig;
    sim::Controller& controller;
    ParameterEditor editor{rig.engine, link::ControllerWords{}};
    WriteBlockReader reader{editor};
    std::vector<WriteOutcome> outcomes;
    bool ready = false;
};

void PermissionOff(sim::Controller& c) {
    c.Poke(0x4726, 0);
    c.Poke(0x4717, static_cast<std::uint16_t>(c.Peek(0x4717).value_or(0) & ~1u));
}

std::string Unlock(std::uint16_t guard) {
    char text[32];
    std::snprintf(text, sizeof text, "S1 06 %04X=%04X", guard, link::kDefaultUnlockWord);
    return text;
}

TEST(EditOnStation, TheControllerHoldsWhatWasTyped) {
    struct Case {
        sim::Family Family;
        std::function<void(sim::Controller&)> Setup;
        std::string Box, Text;
        std::uint16_t Register, Held;
        bool Guarded = false;
    };
    auto linear2 = [](sim::Controller& c) {
        c.Poke(0x4724, 2);
        c.Poke(0x4725, 2);
    };
    auto belowZero = [](sim::Controller& c) { c.Poke(0x4705, 0xF830); };  // range from -200.0
    const std::vector<Case> cases = {
        {sim::Family::KVM, {}, "SV", "12.34", 0x4701, 123},
        {sim::Family::KVM, {}, "Ti", "12.3", 0x470D, 12},
        {sim::Family::KVM, belowZero, "SV", "-5", 0x4701, 0xFFCE},
        {sim::Family::KVM, {}, "SV", "1.2.3", 0x4701, 12},
        {sim::Family::KV7, linear2, "SV", "1.5", 0x4701, 150},
        {sim::Family::KVL, {}, "Pb", "2.5", 0x4708, 25},
        {sim::Family::KVM, {}, "PVTune", "1.5", 0x471D, 15, true},
        {sim::Family::KVL, {}, "PVTune", "-1.5", 0x4714, 0xFFF1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(sim::FamilyName(c.Family)) + " " + c.Box + " '" + c.Text + "'");
        EditRig edit(c.Family, c.Setup);
        ASSERT_TRUE(edit.ready);
        const std::size_t from = edit.rig.port.Writes.size();
        EXPECT_TRUE(edit.editor.TypedValue(c.Box, c.Text).Writes());
        ASSERT_TRUE(edit.Settle());
        ASSERT_EQ(edit.outcomes.size(), 1u);
        EXPECT_EQ(edit.outcomes[0].Result, link::ExchangeResult::Good);
        EXPECT_EQ(edit.Held(c.Register), c.Held);
        char write[32];
        std::snprintf(write, sizeof write, "S1 06 %04X=%04X", c.Register, c.Held);
        std::vector<std::string> expected;
        if (c.Guarded) expected.push_back(Unlock(c.Family == sim::Family::KVL ? 0x471B : 0x472A));
        expected.push_back(write);
        EXPECT_EQ(edit.WritesSince(from), expected);
    }
}

TEST(EditOnStation, ListsAndSwitchPanelsReachTheRegisterFile) {
    struct Case {
        sim::Family Family;
        std::function<void(sim::Controller&)> Setup;
        std::function<WriteDecision(ParameterEditor&)> Edit;
        std::uint16_t Register, Held;
    };
    const std::vector<Case> cases = {
        {sim::Family::KVM,
         {},
         [](ParameterEditor& e) { return e.ListChosen("LockStatus", 2); },
         0x471E,
         11},
        {sim::Family::KVN,
         {},
         [](ParameterEditor& e) { return e.ListChosen("LockStatus", 2); },
         0x471E,
         11},
        {sim::Family::KV7,
         {},
         [](ParameterEditor& e) { return e.ListChosen("LockStatusX", 2); },
         0x471E,
         2},
        // Permission can always be switched on.
        {sim::Family::KVM, PermissionOff,
         [](ParameterEditor& e) { return e.ListChosen("ComWrite", 1); }, 0x4726, 1},
        {sim::Family::KVL, [](sim::Controller& c) { c.Poke(0x471A, 0); },
         [](ParameterEditor& e) { return e.ListChosen("ComWrite", 1); }, 0x471A, 1},
        {sim::Family::KV7, [](sim::Controller& c) { c.Poke(0x1109, 0x01); },
         [](ParameterEditor& e) { return e.SwitchClicked("ALMX2PeakPL"); }, 0x1109, 0x09},
        {sim::Family::KV7,
         {},
         [](ParameterEditor& e) { return e.SwitchClicked("Out2InvPL"); },
         0x1103,
         0x02},
        {sim::Family::KV7, {}, [](ParameterEditor& e) { return e.PidGroupChosen(6); }, 0x4756, 6},
    };
    for (const Case& c : cases) {
        EditRig edit(c.Family, c.Setup);
        ASSERT_TRUE(edit.ready);
        const WriteDecision d = c.Edit(edit.editor);
        SCOPED_TRACE(std::string(sim::FamilyName(c.Family)) + " register " +
                     std::to_string(c.Register));
        EXPECT_TRUE(d.Writes());
        ASSERT_TRUE(edit.Settle());
        EXPECT_EQ(edit.outcomes.at(0).Result, link::ExchangeResult::Good);
        EXPECT_EQ(edit.Held(c.Register), c.Held);
    }
}

TEST(EditOnStation, ASwitchPanelIsRecolouredAtOnce) {
    EditRig edit(sim::Family::KV7, [](sim::Controller& c) { c.Poke(0x1109, 0x01); });
    ASSERT_TRUE(edit.ready);
    std::vector<std::pair<std::string, bool>> recoloured;
    edit.editor.RecolourSwitch = [&](const std::string& panel, bool set) {
        recoloured.push_back({panel, set});
    };
    edit.editor.SwitchClicked("ALMX2SbyPL");
    EXPECT_EQ(recoloured, (std::vector<std::pair<std::string, bool>>{{"ALMX2SbyPL", false}}));
}

TEST(EditOnStation, TwoClicksOnOneAlarmKeepBothBits) {
    EditRig edit(sim::Family::KV7);
    ASSERT_TRUE(edit.ready);
    EXPECT_TRUE(edit.editor.SwitchClicked("ALMX1SbyPL").Writes());
    EXPECT_TRUE(edit.editor.SwitchClicked("ALMX1InvPL").Writes());
    ASSERT_TRUE(edit.Settle());
    EXPECT_EQ(edit.Held(0x1108), 0x03);
}

// Refused by the program: nothing goes out, no unlock either, and the block is read again so
// that the panel shows what the station holds.
TEST(EditOnStation, ARefusedEditSendsNothingAndSnapsBack) {
    struct Case {
        sim::Family Family;
        std::function<void(sim::Controller&)> Setup;
        std::function<WriteDecision(ParameterEditor&)> Edit;
        WriteVerdict Verdict;
        bool Message = false;
    };
    auto typed = [](std::string box, std::string text) {
        return [=](ParameterEditor& e) { return e.TypedValue(box, text); };
    };
    const std::vector<Case> cases = {
        {sim::Family::KVM, {}, typed("SV", "12a"), WriteVerdict::Unreadable},
        {sim::Family::KVM, {}, typed("SV", "3277"), WriteVerdict::TooLarge},
        {sim::Family::KVM, {}, typed("SV", "99999"), WriteVerdict::TooLarge},
        {sim::Family::KVL, {}, typed("Coeff", "1.00"), WriteVerdict::NoRegister, true},
        {sim::Family::KVM, PermissionOff, typed("PVTune", "1.5"), WriteVerdict::NotPermitted, true},
        {sim::Family::KVM, PermissionOff,
         [](ParameterEditor& e) { return e.ListChosen("OutputType1", 1); },
         WriteVerdict::NotPermitted},
        {sim::Family::KVM, PermissionOff,
         [](ParameterEditor& e) { return e.ListChosen("ALM1Mode", 5); },
         WriteVerdict::NotPermitted},
        {sim::Family::KV7, PermissionOff,
         [](ParameterEditor& e) { return e.SwitchClicked("Exec9PL"); }, WriteVerdict::NotPermitted},
    };
    for (const Case& c : cases) {
        EditRig edit(c.Family, c.Setup);
        ASSERT_TRUE(edit.ready);
        const std::uint16_t sv = edit.Held(0x4701);
        const std::size_t from = edit.rig.port.Writes.size();
        const WriteDecision d = c.Edit(edit.editor);
        SCOPED_TRACE(std::string(sim::FamilyName(c.Family)) + " verdict " +
                     std::to_string(static_cast<int>(d.Verdict)));
        EXPECT_EQ(d.Verdict, c.Verdict);
        ASSERT_TRUE(edit.Reread());
        edit.Cycles(1);
        EXPECT_TRUE(edit.WritesSince(from).empty());
        EXPECT_TRUE(edit.outcomes.empty());
        EXPECT_EQ(edit.Held(0x4701), sv);
        const auto& message = edit.rig.View(monitor::names::ErrMessage).Text;
        if (c.Message)
            EXPECT_EQ(message.value_or(""), link::msg::IllegalFunctionOrModel);
        else
            EXPECT_NE(message.value_or(""), link::msg::IllegalFunctionOrModel);
    }
}

// Without an edit the block of a quiet station is not read again in the same time, so the
// re-reads above come from the refusals.
TEST(EditOnStation, AQuietStationsBlockIsReadOnce) {
    EditRig edit(sim::Family::KVM);
    ASSERT_TRUE(edit.ready);
    edit.Cycles(3);
    EXPECT_EQ(edit.reader.BlocksRead(), 1);
}

TEST(EditOnStation, AWriteTheControllerRefusesIsReadBack) {
    EditRig edit(sim::Family::KVM);
    ASSERT_TRUE(edit.ready);
    // Beyond the input range: the controller does not take it.
    ASSERT_LT(link::ToSigned16(edit.Held(0x4704)), 20000);
    EXPECT_TRUE(edit.editor.TypedValue("SV", "2000").Writes());
    ASSERT_TRUE(edit.Settle());
    EXPECT_NE(edit.outcomes.at(0).Result, link::ExchangeResult::Good);
    EXPECT_EQ(edit.Held(0x4701), 1000);
}

TEST(EditOnStation, AKvnsDecimalPointIsTakenByTheProgram) {
    EditRig edit(sim::Family::KVN);
    ASSERT_TRUE(edit.ready);
    const std::size_t from = edit.rig.port.Writes.size();
    EXPECT_EQ(edit.editor.ListChosen("Pointer", 2).Verdict, WriteVerdict::DecimalPointOnly);
    EXPECT_EQ(edit.rig.engine.Station(0).Status.DecimalPoint, 2);
    ASSERT_TRUE(edit.Reread());
    EXPECT_TRUE(edit.WritesSince(from).empty());
}

}  // namespace
}  // namespace korvex::params
