// The factory buttons: their questions, command words and registers, and what a simulated
// controller does with them.
#include "params/factory_buttons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/catalogue.h"
#include "params/parameter_write_editor.h"
#include "params/write_block_reader.h"
#include "sim/controller.h"
#include "test_support.h"

namespace korvex::params {
namespace {

TEST(FactoryButton, RegisterWordAndPermissionPerFamily) {
    link::ControllerWords words;
    words.FactoryCommandWord = 0x1234;
    words.ClearAdjustCommandWord = 0x4321;
    struct Case {
        std::uint8_t Model;
        std::uint16_t OptionWord;
        std::string Button;
        WriteVerdict Verdict;
        std::uint16_t Register = 0, Value = 0;
    };
    const std::vector<Case> cases = {
        {link::kModelKvl, 1, "ClearBt1", WriteVerdict::Write, 0x4724, 0x1234},
        {link::kModelKvl, 1, "ClearBt2", WriteVerdict::Write, 0x4725, 0x4321},
        {link::kModelKvm, 1, "ClearBt1", WriteVerdict::Write, 0x474E, 0x1234},
        {link::kModelKv7, 1, "ClearBt2", WriteVerdict::Write, 0x474F, 0x4321},
        // A KVN's protection level decides, not its option word.
        {link::kModelKvn, 0, "ClearBt2", WriteVerdict::Write, 0x474F, 0x4321},
        {link::kModelKvm, 0, "ClearBt1", WriteVerdict::NotPermitted},
        {link::kModelKvl, 255, "ClearBt2", WriteVerdict::NotPermitted},
        {link::kModelUnknown, 1, "ClearBt1", WriteVerdict::NoRegister},
        {link::kModelKvm, 1, "ClearBt3", WriteVerdict::UnknownControl},
    };
    for (const Case& c : cases) {
        WriteContext context;
        context.Model = c.Model;
        context.OptionWord = c.OptionWord;
        const WriteDecision d = DecideFactoryButton(context, c.Button, words);
        SCOPED_TRACE(std::string(link::ModelName(c.Model)) + " " + c.Button);
        EXPECT_EQ(d.Verdict, c.Verdict);
        if (!d.Writes()) continue;
        EXPECT_EQ(d.Register, c.Register);
        EXPECT_EQ(d.Value, c.Value);
        EXPECT_TRUE(d.Guarded);
    }
    EXPECT_EQ(FactoryQuestion("ClearBt1"), link::msg::ConfirmFactoryRestore);
    EXPECT_EQ(FactoryQuestion("ClearBt2"), link::msg::ConfirmClearAdjustments);
}

struct FactoryRig {
    explicit FactoryRig(sim::Family family, std::uint16_t optionWord = 1)
        : controller(rig.Add(family, 1)) {
        controller.Poke(0x4726, optionWord);
        rig.engine.SetParameterBlockClient(&reader);
        rig.engine.WriteDone = [this](const monitor::WriteOutcome& o) { outcomes.push_back(o); };
        rig.Start(0, 1);
        ready = rig.clock.RunUntil([&] { return reader.BlocksRead() > 0; }, 20'000);
        editor.Confirm = [this](std::string_view q) {
            questions.emplace_back(q);
            return answer;
        };
    }
    std::vector<std::string> WritesSince(std::size_t from) const {
        std::vector<std::string> out;
        for (const std::string& r : rig.Wire(from))
            if (r.find(" 06 ") != std::string::npos) out.push_back(r);
        return out;
    }
    void RunCycles(int n) {
        int seen = 0;
        rig.engine.CycleCompleted = [&] { ++seen; };
        rig.clock.RunUntil([&] { return seen >= n; }, 20'000);
        rig.engine.CycleCompleted = nullptr;
    }

    monitor::testing::SimRig rig;
    sim::Controller& controller;
    ParameterEditor editor{rig.engine, link::ControllerWords{}};
    WriteBlockReader reader{editor};
    std::vector<monitor::WriteOutcome> outcomes;
    std::vector<std::string> questions;
    bool answer = true;
    bool ready = false;
};

TEST(FactoryButton, AConfirmedClearEmptiesTheAdjustmentsAfterTheUnlock) {
    FactoryRig f(sim::Family::KVM);
    ASSERT_TRUE(f.ready);
    ASSERT_TRUE(f.controller.Poke(0x4732, 5));
    const std::size_t from = f.rig.port.Writes.size();
    EXPECT_TRUE(f.editor.FactoryButton("ClearBt2").Writes());
    f.RunCycles(2);
    EXPECT_EQ(f.questions,
              std::vector<std::string>{std::string(link::msg::ConfirmClearAdjustments)});
    ASSERT_EQ(f.outcomes.size(), 1u);
    EXPECT_EQ(f.outcomes[0].Result, link::ExchangeResult::Good);
    EXPECT_EQ(f.controller.Peek(0x4732), 0);
    EXPECT_EQ(f.WritesSince(from),
              (std::vector<std::string>{"S1 06 472A=5A5A", "S1 06 474F=5A5A"}));
}

TEST(FactoryButton, CancelOrNoPermissionSendsNothing) {
    {
        FactoryRig f(sim::Family::KVM);
        ASSERT_TRUE(f.ready);
        f.answer = false;
        const std::size_t from = f.rig.port.Writes.size();
        EXPECT_EQ(f.editor.FactoryButton("ClearBt1").Verdict, WriteVerdict::Cancelled);
        f.RunCycles(2);
        EXPECT_TRUE(f.WritesSince(from).empty());
    }
    {
        FactoryRig f(sim::Family::KVM);
        ASSERT_TRUE(f.ready);
        ASSERT_TRUE(f.controller.Poke(0x4726, 0));
        ASSERT_TRUE(f.controller.Poke(0x4717, 0));
        // The status steps of a whole cycle read the permission anew.
        f.RunCycles(2);
        const std::size_t from = f.rig.port.Writes.size();
        EXPECT_EQ(f.editor.FactoryButton("ClearBt1").Verdict, WriteVerdict::NotPermitted);
        f.RunCycles(2);
        EXPECT_TRUE(f.WritesSince(from).empty());
    }
}

TEST(FactoryButton, AKvnTakesItWithoutTheOptionWord) {
    FactoryRig f(sim::Family::KVN, 0);
    ASSERT_TRUE(f.ready);
    ASSERT_EQ(f.rig.engine.Station(0).Status.OptionWord, 0);
    ASSERT_TRUE(f.controller.Poke(0x4732, 7));
    EXPECT_TRUE(f.editor.FactoryButton("ClearBt2").Writes());
    f.RunCycles(2);
    ASSERT_EQ(f.outcomes.size(), 1u);
    EXPECT_EQ(f.outcomes[0].Result, link::ExchangeResult::Good);
    EXPECT_EQ(f.controller.Peek(0x4732), 0);
}

}  // namespace
}  // namespace korvex::params
