// A KVN's protection on the panel against the simulated KVN: the state shown, the level
// changes at step 7, the password lists, and the password-write flag that must never be left
// behind. Each write is checked on the simulator's protection state after its answer.
#include "params/protection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "link/register_map.h"
#include "monitor/monitor_engine.h"
#include "params/password_entry.h"
#include "params/password_operation.h"
#include "sim/line.h"
#include "test_support.h"

namespace korvex::params {
namespace {

namespace names = protection_names;

// The simulated KVN at station 1 in slot 0, its protection shown by KvnProtection; the
// operator answers each password dialog with `answer` (nullopt: Cancel).
struct ProtectionRig : monitor::testing::SimRig {
    // The protection is set and the dialog hook installed before Start, so the first poll already
    // finds both. The two cycles at the end let the panel show the station's state before a test
    // acts on it.
    ProtectionRig(int level, std::uint8_t bits) : kvn(Add(sim::Family::KVN, 1)) {
        EXPECT_TRUE(kvn.SetProtection(level, bits));
        // With answerAtOnce the answer arrives inside the call that opens the dialog, so
        // KvnProtection has to cope with PasswordDialogClosed before ShowPasswordDialog has
        // returned. Without it the request stays pending until the test closes the dialog itself.
        protection.ShowPasswordDialog = [this] {
            ++dialogs;
            if (answerAtOnce) protection.PasswordDialogClosed(answer);
        };
        RequestLimitMs = 600'000;
        Start(0, 1);
        Cycles(2);
    }
    // Runs until `n` more poll cycles completed.
    void Cycles(int n) {
        // Counts only cycles that complete after the call. It takes over the engine's
        // CycleCompleted callback and leaves it empty, so a test that drives a PasswordOperation
        // through that callback must run the clock itself instead of calling Cycles. Reaching the
        // time limit is not reported here; it shows only in the checks that follow.
        int done = 0;
        engine.CycleCompleted = [&] { ++done; };
        clock.RunUntil([&] { return done >= n; }, RequestLimitMs);
        // The callback refers to the local counter and must be gone before this function returns.
        engine.CycleCompleted = nullptr;
    }
    // The password writes that went out since request `from`.
    std::vector<std::string> PasswordWrites(std::size_t from = 0) const {
        // Picks the writes by register from the wire text, such as "S1 06 106B=1111". The first
        // pattern covers 106B to 106F; 1070, the register of the third password list, does not
        // share that prefix and needs its own.
        std::vector<std::string> out;
        for (const std::string& r : Wire(from))
            if (r.find(" 06 106") != std::string::npos || r.find(" 06 1070") != std::string::npos)
                out.push_back(r);
        return out;
    }
    // A view without a value gives -1, which matches no level and no list item, so a blank display
    // cannot pass for level 0 or a disabled password.
    int Shown(const char* name) const { return View(name).Value.value_or(-1); }

    sim::Controller& kvn;
    // Built on the engine of the base class, which therefore exists before it and outlives it.
    KvnProtection protection{engine};
    std::optional<std::uint16_t> answer;
    bool answerAtOnce = true;
    int dialogs = 0;
};

// Bit n of the protection word belongs to list n, lowest bit first: 0b101 shows as 1, 0, 1. The
// level list is disabled in the case at level 0 with no password on, and enabled in the others.
TEST(KvnProtection, ShowsTheLevelAndThePasswordsOfTheProtectionWord) {
    struct Case {
        int level;
        std::uint8_t bits;
        bool levelEnabled;
        std::vector<int> lists;
    } cases[] = {
        {0, 0b000, false, {0, 0, 0}},
        {1, 0b001, true, {1, 0, 0}},
        {2, 0b101, true, {1, 0, 1}},
        {3, 0b010, true, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ProtectionRig rig(c.level, c.bits);
        EXPECT_EQ(rig.Shown(names::SLevel), c.level);
        EXPECT_EQ(rig.protection.LevelItem(), c.level);
        EXPECT_EQ(rig.View(names::SLevel).Enabled, c.levelEnabled);
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(rig.Shown(names::PassList(n)), c.lists[n]) << n;
            // The remembered item must agree with the shown one after polling, since the two are
            // separate values in KvnProtection.
            EXPECT_EQ(rig.protection.Remembered(n), c.lists[n]) << n;
        }
        // Merely showing a protected station must not ask the operator for anything.
        EXPECT_EQ(rig.dialogs, 0);
    }
}

// Level n is entered through register 0x106B + n with password n + 1: level 0 uses 106B and
// password 1, level 2 uses 106D and password 3. With bits 0b101 password 2 is off, so choosing
// level 1 opens no dialog and writes nothing. Level 3 opens no dialog either, but goes through
// only if at least one password is on: 0b001 allows it, 0b000 does not.
TEST(KvnProtection, LevelChangeAtStepSevenAsksOnlyForAnEnabledPassword) {
    struct Case {
        const char* name;
        int level;
        std::uint8_t bits;
        int chosen;
        std::optional<std::uint16_t> answer;
        int dialogs;
        std::vector<std::string> writes;  // 106B=.... for level 3: any value
        int levelAfter;
    } cases[] = {
        {"level 0 with password 1", 2, 0b101, 0, 0x1111, 1, {"S1 06 106B=1111"}, 0},
        {"level 1 needs password 2", 2, 0b101, 1, 0x2222, 0, {}, 2},
        {"level 2 with password 3", 3, 0b100, 2, 0x3333, 1, {"S1 06 106D=3333"}, 2},
        {"a wrong password is refused", 3, 0b100, 2, 0x9999, 1, {"S1 06 106D=9999"}, 3},
        // Any other word at the level-0 register is the way into level 3.
        {"a wrong level-0 password", 2, 0b101, 0, 0x9999, 1, {"S1 06 106B=9999"}, 3},
        {"level 3 needs no password", 0, 0b001, 3, std::nullopt, 0, {"S1 06 106B"}, 3},
        {"level 3 needs some password", 0, 0b000, 3, std::nullopt, 0, {}, 0},
        {"the level it has already", 1, 0b001, 1, 0x1111, 0, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProtectionRig rig(c.level, c.bits);
        rig.answer = c.answer;
        // Taken after the rig's first cycles, so only what the click causes is counted.
        const std::size_t from = rig.port.Writes.size();
        rig.protection.SLevelClick(c.chosen);
        // The click only leaves a request; the poll has to run on to ask for the password, send
        // the write and read the station back.
        rig.Cycles(3);
        EXPECT_EQ(rig.dialogs, c.dialogs);
        auto writes = rig.PasswordWrites(from);
        // Level 3 is entered with the request count: only its register is fixed.
        if (c.chosen == 3)
            for (auto& w : writes) w = w.substr(0, w.find('='));
        // Comparing the whole list catches a missing write as well as a repeated one.
        EXPECT_EQ(writes, c.writes);
        EXPECT_EQ(rig.kvn.ProtectionLevel(), c.levelAfter);
        EXPECT_FALSE(rig.engine.State().PasswordWrite);
        // Read back after the answer: the station shows what it holds now.
        EXPECT_EQ(rig.Shown(names::SLevel), c.levelAfter);
        // The code has one bit per level, highest for level 0: levels 0, 1, 2 and 3 read as 8, 4,
        // 2 and 1.
        EXPECT_EQ(rig.engine.Station(0).Status.ProtectionCode, 8 >> c.levelAfter);
    }
}

// Item 1 enables and item 0 disables, both through register 0x106E + list. Enabling list 1 with
// 0x1A2B writes 106F=1A2B and turns 0b000 into 0b010. Disabling needs the stored password: with a
// wrong one the write still goes out, but the station keeps its bit.
TEST(KvnProtection, PasswordListsEnableAndDisableWithTheEnteredPassword) {
    struct Case {
        const char* name;
        std::uint8_t bits;
        int list;
        int item;
        std::uint16_t answer;
        std::string write;
        std::uint8_t bitsAfter;
    } cases[] = {
        {"enable password 2", 0b000, 1, 1, 0x1A2B, "S1 06 106F=1A2B", 0b010},
        {"disable password 1", 0b001, 0, 0, 0x1111, "S1 06 106E=1111", 0b000},
        {"a wrong password does not disable", 0b100, 2, 0, 0x0000, "S1 06 1070=0000", 0b100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Level 0 matters here: a station at level 1 refuses to have a password enabled, as a
        // PasswordOperation case below shows.
        ProtectionRig rig(0, c.bits);
        rig.answer = c.answer;
        const std::size_t from = rig.port.Writes.size();
        rig.protection.Pass1DropDown(c.list);
        // The flag is set as soon as the list opens, before an item is chosen or a dialog shown.
        EXPECT_TRUE(rig.engine.State().PasswordWrite);
        rig.protection.Pass1CloseUp(c.list, c.item);
        // Checked before any further cycle: the register is fixed when the list closes, not when
        // the write goes out.
        EXPECT_EQ(rig.protection.WriteRegister(), 0x106E + c.list);
        rig.Cycles(3);
        EXPECT_EQ(rig.dialogs, 1);
        EXPECT_EQ(rig.PasswordWrites(from), std::vector<std::string>{c.write});
        EXPECT_EQ(rig.kvn.PasswordBits(), c.bitsAfter);
        // Only enabling stores the entered word. Lists count from 0 and the station's passwords
        // from 1, so list 1 is password 2.
        if (c.item == 1) {
            EXPECT_EQ(rig.kvn.Password(c.list + 1), c.answer);
        }
        EXPECT_EQ(rig.Shown(names::PassList(c.list)), (c.bitsAfter >> c.list) & 1);
        EXPECT_FALSE(rig.engine.State().PasswordWrite);
        // The answer made the station be identified again.
        const auto wire = rig.Wire(from);
        const auto write = std::find(wire.begin(), wire.end(), c.write);
        // Both asserts guard the dereference below: the write must be found, and a request must
        // follow it.
        ASSERT_NE(write, wire.end());
        ASSERT_NE(write + 1, wire.end());
        // The identification must be the very next request, not merely some later one.
        EXPECT_EQ(*(write + 1), "S1 67 0012x3");
    }
}

// However a password operation ends without a write, the flag goes: left set, it would
// freeze the display and take the next write's echo as the password's answer.
TEST(KvnProtection, PasswordWriteFlagIsClearedWheneverNothingIsWritten) {
    struct Case {
        const char* name;
        // A plain function pointer, so the actions capture nothing and work through the rig alone.
        void (*act)(ProtectionRig&);
    } cases[] = {
        {"a list closed unchanged",
         [](ProtectionRig& r) {
             r.protection.Pass1DropDown(0);
             r.protection.Pass1CloseUp(0, 0);
         }},
        {"Cancel",
         [](ProtectionRig& r) {
             r.answer = std::nullopt;
             r.protection.Pass1DropDown(0);
             r.protection.Pass1CloseUp(0, 1);
         }},
        {"three digits and Enter",
         [](ProtectionRig& r) {
             PasswordEntry entry;
             // A password is a word of four hex digits. With three, closing the entry must act
             // like Cancel, and the digits must not stay in the box.
             entry.Change("1A2");
             r.answer = entry.Close();
             EXPECT_EQ(entry.Text(), "");
             r.protection.Pass1DropDown(0);
             r.protection.Pass1CloseUp(0, 1);
         }},
        {"another station selected",
         [](ProtectionRig& r) {
             // The dialog is kept open so that the station can change while the request is still
             // waiting for its password.
             r.answerAtOnce = false;
             r.protection.Pass1DropDown(0);
             r.protection.Pass1CloseUp(0, 1);
             r.engine.Adr0LbClick(1);
             // The password typed for station 1 reaches neither station.
             r.protection.PasswordDialogClosed(0x4444);
         }},
        {"the slot stopped",
         [](ProtectionRig& r) {
             r.answerAtOnce = false;
             r.protection.Pass1DropDown(0);
             r.engine.RunBt0Click(0);
             // The second click starts the slot again; the display check at the end needs station
             // 1 to be polled.
             r.engine.RunBt0Click(0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProtectionRig rig(0, 0b000);
        // A second KVN in slot 1 gives the selection case somewhere to go. It is present in each
        // case, so all run under the same polling.
        rig.Add(sim::Family::KVN, 2);
        rig.Start(1, 2);
        rig.Cycles(2);
        // A usable password is set before the action, so a case that should write nothing cannot
        // pass just because no answer was there. Cases that need another answer replace it.
        rig.answer = 0x1234;
        const std::size_t from = rig.port.Writes.size();
        c.act(rig);
        // Checked before the next cycle: the flag has to go with the action itself, not with a
        // later poll.
        EXPECT_FALSE(rig.engine.State().PasswordWrite);
        rig.Cycles(2);
        EXPECT_EQ(rig.PasswordWrites(from), std::vector<std::string>{});
        EXPECT_EQ(rig.kvn.PasswordBits(), 0);
        // The display follows the station again.
        rig.kvn.SetProtection(0, 0b100);
        // One case left station 2 selected, so slot 0 is chosen again before its display is read.
        // Pass3 can show 1 only if the bit just changed in the simulator reaches the panel.
        rig.engine.Adr0LbClick(0);
        rig.Cycles(2);
        EXPECT_EQ(rig.Shown(names::Pass3), 1);
    }
}

// While a list is open the flag is set, but only the password's own write is its answer: a
// guarded write meanwhile is unlocked, written and echo-checked as ever.
TEST(KvnProtection, AnOpenListLeavesOtherWritesTheirWay) {
    ProtectionRig rig(0, 0b000);
    std::vector<monitor::WriteOutcome> done;
    rig.engine.WriteDone = [&](const monitor::WriteOutcome& o) { done.push_back(o); };
    rig.protection.Pass1DropDown(0);
    // The last argument asks for the unlock before the write, which makes this the guarded kind.
    ASSERT_TRUE(rig.engine.RequestParameterWrite(link::reg::shared::Sv, 0x0123, true));
    rig.Cycles(2);
    EXPECT_EQ(rig.kvn.Peek(link::reg::shared::Sv), 0x0123);
    // One outcome only: the unlock sent ahead of the write is not reported as a result of its own.
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].Register, link::reg::shared::Sv);
    EXPECT_EQ(done[0].Result, link::ExchangeResult::Good);
    // The other write's echo must leave the flag alone; closing the list is what clears it.
    EXPECT_TRUE(rig.engine.State().PasswordWrite);
    rig.protection.Pass1CloseUp(0, 0);
    EXPECT_FALSE(rig.engine.State().PasswordWrite);
}

TEST(KvnProtection, NoSecondDialogWhileOneIsPending) {
    struct Case {
        const char* name;
        bool listOpen;  // a password list is open meanwhile (the display is held)
    } cases[] = {{"the level dialog open", false}, {"a password list open", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProtectionRig rig(2, 0b101);
        rig.answerAtOnce = false;
        if (c.listOpen) rig.protection.Pass1DropDown(2);
        rig.protection.SLevelClick(0);
        rig.Cycles(1);
        // An open list holds the display, so the level request waits without its dialog. Otherwise
        // one cycle is enough to bring it up.
        EXPECT_EQ(rig.dialogs, c.listOpen ? 0 : 1);
        rig.protection.SLevelClick(0);
        rig.Cycles(3);
        EXPECT_EQ(rig.dialogs, c.listOpen ? 0 : 1);
        // The request counts as pending even where its dialog was never shown, and the close below
        // must end it in both cases.
        EXPECT_TRUE(rig.protection.Pending());
        rig.protection.PasswordDialogClosed(std::nullopt);
        EXPECT_FALSE(rig.protection.Pending());
        EXPECT_EQ(rig.kvn.ProtectionLevel(), 2);
    }
}

}  // namespace
}  // namespace korvex::params

namespace korvex::params {
namespace {

// The line's trace never shows a password: the word written to a password register and the
// check it could be worked out from are masked, in both framings; other writes show in full.
TEST(PasswordOperation, TheLineTraceMasksEveryPasswordWritten) {
    for (const bool rtu : {false, true}) {
        SCOPED_TRACE(rtu ? "RTU" : "ASCII");
        // Declared before the rig, so it outlives the trace callback that appends to it.
        std::string trace;
        monitor::testing::SimRig rig(rtu);
        rig.line.Trace = [&](const std::string& text) { trace += text + "\n"; };
        sim::Controller& kvn = rig.Add(sim::Family::KVN, 1);
        kvn.SetProtection(2, 0b101);
        kvn.SetPassword(1, 0x1A2B);
        KvnProtection protection(rig.engine);
        PasswordOperation op(rig.engine, protection, {PasswordAction::Level, 0}, 0x1A2B);
        // The operation advances only when a completed cycle is passed on to it; without this it
        // would stay Running until the time limit.
        rig.engine.CycleCompleted = [&] { op.CycleCompleted(); };
        rig.Start(0, 1);
        rig.clock.RunUntil([&] { return op.Outcome() != PasswordOutcome::Running; },
                           rig.RequestLimitMs);
        // Asserted because the searches below prove nothing unless the password really went out
        // and was accepted.
        ASSERT_EQ(op.Outcome(), PasswordOutcome::Done);
        rig.engine.RequestParameterWrite(link::reg::shared::Sv, 0x1A2B);
        rig.RunRequests(rig.port.Writes.size() + 2);
        // Address, function and register stay readable. RTU hides four bytes, the word and its
        // two-byte CRC; ASCII hides six characters, four for the word and two for the LRC.
        const std::string masked = rtu ? "01 06 10 6B ** ** ** **" : ":0106106B******";
        EXPECT_NE(trace.find(masked), std::string::npos);
        // The same word written elsewhere shows.
        EXPECT_NE(trace.find(rtu ? "01 06 47 01 1A 2B" : ":010647011A2B"), std::string::npos);
        // Searched together with the register, because the word alone appears legitimately in the
        // write to Sv.
        EXPECT_EQ(trace.find(rtu ? "10 6B 1A 2B" : "106B1A2B"), std::string::npos);
    }
}

TEST(PasswordOperation, RunsToTheStateTheStationReportsAfterwards) {
    using A = PasswordAction;
    using O = PasswordOutcome;
    // The number in a request is the level for Level, but the password counted from 1 for Enable
    // and Disable: Enable 3 sets bit 2 and gives 0b100. Done and Refused both follow a write and
    // differ in the state read afterwards. NotPossible and Unchanged are settled without sending
    // anything.
    struct Case {
        const char* name;
        int level;
        std::uint8_t bits;
        PasswordRequest request;
        std::optional<std::uint16_t> password;
        O outcome;
        bool written;
        int levelAfter;
        std::uint8_t bitsAfter;
    } cases[] = {
        {"level 0 with password 1", 2, 0b101, {A::Level, 0}, 0x1111, O::Done, true, 0, 0b101},
        {"level 3 without a password",
         0,
         0b001,
         {A::Level, 3},
         std::nullopt,
         O::Done,
         true,
         3,
         0b001},
        {"level 2 with a wrong password",
         3,
         0b100,
         {A::Level, 2},
         0x0001,
         O::Refused,
         true,
         3,
         0b100},
        {"level 1 whose password is off",
         2,
         0b101,
         {A::Level, 1},
         0x2222,
         O::NotPossible,
         false,
         2,
         0b101},
        {"level 3 with no password on",
         0,
         0b000,
         {A::Level, 3},
         std::nullopt,
         O::NotPossible,
         false,
         0,
         0b000},
        {"the level it has", 2, 0b101, {A::Level, 2}, 0x3333, O::Unchanged, false, 2, 0b101},
        {"enable password 3", 0, 0b000, {A::Enable, 3}, 0xBEEF, O::Done, true, 0, 0b100},
        {"disable password 1", 0, 0b001, {A::Disable, 1}, 0x1111, O::Done, true, 0, 0b000},
        {"disable with a wrong password",
         0,
         0b001,
         {A::Disable, 1},
         0x1112,
         O::Refused,
         true,
         0,
         0b001},
        {"enable on a protected station",
         1,
         0b001,
         {A::Enable, 2},
         0x2222,
         O::Refused,
         true,
         1,
         0b001},
        {"enable one that is on", 0, 0b010, {A::Enable, 2}, 0x2222, O::Unchanged, false, 0, 0b010},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProtectionRig rig(c.level, c.bits);
        const std::size_t from = rig.port.Writes.size();
        PasswordOperation op(rig.engine, rig.protection, c.request, c.password);
        rig.engine.CycleCompleted = [&] { op.CycleCompleted(); };
        // Runs the clock directly, since Cycles would replace the callback that drives the
        // operation.
        rig.clock.RunUntil([&] { return op.Outcome() != O::Running; }, rig.RequestLimitMs);
        EXPECT_EQ(op.Outcome(), c.outcome) << op.Reason();
        EXPECT_EQ(op.WriteSent(), c.written);
        EXPECT_EQ(rig.PasswordWrites(from).size(), c.written ? 1u : 0u);
        EXPECT_EQ(rig.kvn.ProtectionLevel(), c.levelAfter);
        EXPECT_EQ(rig.kvn.PasswordBits(), c.bitsAfter);
        // A reason is given for NotPossible and for no other outcome; a refusal by the station
        // leaves it empty.
        EXPECT_EQ(c.outcome == O::NotPossible, !op.Reason().empty());
    }
}

}  // namespace
}  // namespace korvex::params
