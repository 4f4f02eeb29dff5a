// What each edit of the parameter panel decides to write: register, word and unlock per family,
// or the refusal and its reason.
#include "params/parameter_write.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/register_map.h"
#include "params/write_tables.h"

namespace korvex::params {
namespace {

constexpr std::uint8_t KVL = link::kModelKvl;
constexpr std::uint8_t KVM = link::kModelKvm;
constexpr std::uint8_t KVN = link::kModelKvn;
constexpr std::uint8_t KV7 = link::kModelKv7;

// Describes the station a case runs against. The defaults are a permitted station with input unit
// 1 and one decimal, so a row names only what it varies. Permission travels as 1 or 0 in
// OptionWord. The last two arguments work together: "1.5" in SV on a KV7 becomes 150 with unit 2
// and two decimals, but 15 with unit 1, and a KVM gives 15 even with unit 2.
WriteContext Station(std::uint8_t model, bool permitted = true, std::uint16_t unit = 1,
                     int decimals = 1) {
    WriteContext c;
    c.Model = model;
    c.OptionWord = permitted ? 1 : 0;
    c.InputUnit = unit;
    c.DecimalSetting = decimals;
    return c;
}

// The defaults let a refused row hold its verdict alone. A Write row that leaves out the last
// member still asserts something: that the decision asks for no unlock.
struct Expect {
    WriteVerdict Verdict;
    std::uint16_t Register = 0;
    std::uint16_t Value = 0;
    bool Guarded = false;
};

// Compares one decision with its row. EXPECT rather than ASSERT lets the other fields and the
// following rows run on after a mismatch, so the traced text is what tells which row failed.
void Check(const WriteDecision& d, const Expect& e, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(d.Verdict, e.Verdict);
    // A refusal is compared by its verdict alone; whatever the decision holds in its other fields
    // goes unchecked here.
    if (e.Verdict != WriteVerdict::Write) return;
    EXPECT_EQ(d.Register, e.Register);
    EXPECT_EQ(d.Value, e.Value);
    EXPECT_EQ(d.Guarded, e.Guarded);
}

constexpr auto Write = WriteVerdict::Write;

TEST(TypedValue, ScalesChoosesTheRegisterAndRefuses) {
    struct Case {
        WriteContext Context;
        std::string Box, Text;
        Expect Result;
    };
    // Digits beyond a box's own decimals are dropped: "12.34" in SV is written as 123, and "2.5"
    // in HCPeriodPID1 as 2, not 3. Negative values go out in two's complement, so "-5" scales to
    // -50 and becomes 0xFFCE. Reading stops at a second point, which makes "1.2.3" the same as
    // 1.2. The range is checked after scaling: 3277 in SV would be 32770 and is too large, while
    // Ti has no decimals and takes 32767 as it is.
    const std::vector<Case> cases = {
        {Station(KVM), "SV", "12.34", {Write, 0x4701, 123}},
        {Station(KVM), "Ti", "12.3", {Write, 0x470D, 12}},
        {Station(KVM), "SV", "-5", {Write, 0x4701, 0xFFCE}},
        {Station(KVM), "SV", "1.2.3", {Write, 0x4701, 12}},
        {Station(KVM), "SV", "", {Write, 0x4701, 0}},
        {Station(KVM), "SV", "12a", {WriteVerdict::Unreadable}},
        {Station(KVM), "SV", "1,5", {WriteVerdict::Unreadable}},
        // The registers are signed 16-bit words: 32770 would read back as -32766.
        {Station(KVM), "SV", "3276.7", {Write, 0x4701, 0x7FFF}},
        {Station(KVM), "SV", "-3276.8", {Write, 0x4701, 0x8000}},
        {Station(KVM), "SV", "3277", {WriteVerdict::TooLarge}},
        {Station(KVM), "SV", "99999", {WriteVerdict::TooLarge}},
        {Station(KVM), "Ti", "99999", {WriteVerdict::TooLarge}},
        {Station(KVM), "Ti", "32767", {Write, 0x470D, 0x7FFF}},
        // A KV7 with a linear input reads the boxes of its own unit with its own digits.
        {Station(KV7, true, 2, 2), "SV", "1.5", {Write, 0x4701, 150}},
        {Station(KV7, true, 1, 2), "SV", "1.5", {Write, 0x4701, 15}},
        {Station(KV7, true, 2, 3), "RemoteTop", "1.5", {Write, 0x112E, 1500}},
        {Station(KV7, true, 2, 0), "PidSV", "15", {Write, 0x475F, 15}},
        {Station(KVM, true, 2, 2), "SV", "1.5", {Write, 0x4701, 15}},
        {Station(KV7, true, 2, 2), "UpLimit1", "1.5", {Write, 0x4706, 15}},
        {Station(KV7, true, 2, 2), "UpLimitX1", "1.5", {Write, 0x4706, 150}},
        // The same box, another register or scaling on another family.
        {Station(KVL), "RangeHi", "100", {Write, 0x4706, 1000}},
        {Station(KVM), "RangeHi", "100", {Write, 0x4704, 1000}},
        {Station(KVL), "IOffset", "12.3", {Write, 0x470E, 12}},
        {Station(KVM), "IOffset", "12.3", {Write, 0x470F, 123}},
        {Station(KV7), "HCPeriod1", "2.5", {Write, 0x471B, 25}},
        {Station(KVM), "HCPeriodPID1", "2.5", {Write, 0x471B, 2}},
        {Station(KVL), "HCPeriod1", "2.5", {Write, 0x4712, 2}},
        {Station(KV7), "OUTQ1", "50", {Write, 0x4715, 500}},
        {Station(KVN), "OUTQ1", "50", {Write, 0x4702, 500}},
        {Station(KVL), "OUTQ1", "50", {Write, 0x472A, 50}},
        {Station(KV7), "Coeff", "1.25", {Write, 0x4711, 125}},
        {Station(KV7), "PVGainX", "1.234", {Write, 0x1100, 1234}},
        {Station(KV7), "PVFilterRange", "0.5", {Write, 0x1101, 50}},
        // Guarded boxes ask for the unlock with their write.
        {Station(KVM), "PVTune", "1.5", {Write, 0x471D, 15, true}},
        {Station(KVL), "PVTune", "1.5", {Write, 0x4714, 15, true}},
        {Station(KVL), "TCGain", "12", {Write, 0x4726, 12, true}},
        {Station(KV7), "RemoteGain", "12", {Write, 0x1122, 12, true}},
        // No register on this family, or writing not permitted.
        {Station(KVL), "Coeff", "1.00", {WriteVerdict::NoRegister}},
        {Station(KVL), "UpLimit3", "1", {WriteVerdict::NoRegister}},
        {Station(KVM), "PVGainX", "1", {WriteVerdict::NoRegister}},
        {Station(link::kModelUnknown), "SV", "1", {WriteVerdict::NoRegister}},
        {Station(KVM, false), "PVTune", "1.5", {WriteVerdict::NotPermitted}},
        {Station(KVM, false), "SV", "1", {WriteVerdict::NotPermitted}},
        // The text is read first: an unreadable one is dropped whatever the register.
        {Station(KVL), "Coeff", "x", {WriteVerdict::Unreadable}},
        {Station(KVM), "PDOffset", "1", {WriteVerdict::UnknownControl}},
    };
    // The traced text joins family, box and typed text because the same box recurs with other
    // families and inputs; the box name alone would not single out a row.
    for (const Case& c : cases)
        Check(DecideTypedValue(c.Context, c.Box, c.Text), c.Result,
              std::string(link::ModelName(c.Context.Model)) + " " + c.Box + " '" + c.Text + "'");
}

TEST(ListChoice, WritesTheItemWithTheFamilysRules) {
    struct Case {
        WriteContext Context;
        std::string List;
        // The first item is 0, so RunStop 0 is a real choice and must not be taken for an empty
        // one. An index past the end of a list is refused like a missing selection: PIDitemX takes
        // 6 but not 7, and Pointer on a KVN takes 3 but not 4.
        int Index;
        Expect Result;
    };
    // In most rows the index is the word written, and the family only decides the register:
    // ALM1Mode 3 goes to 0x4720 on a KVM and to 0x4715 on a KVL. The exception for the permission
    // list hangs on the exact name. With writing off, a KV7 still accepts ComWriteX but refuses
    // ComWrite.
    const std::vector<Case> cases = {
        // "SV可设" is stored as 11, except on a KV7.
        {Station(KVM), "LockStatus", 2, {Write, 0x471E, 11}},
        {Station(KVN), "LockStatus", 2, {Write, 0x471E, 11}},
        {Station(KVL), "LockStatus", 2, {Write, 0x4731, 11}},
        {Station(KV7), "LockStatusX", 2, {Write, 0x471E, 2}},
        {Station(KVM), "LockStatus", 1, {Write, 0x471E, 1}},
        // The permission list is written without permission, so that it can be switched on.
        {Station(KVM, false), "ComWrite", 1, {Write, 0x4726, 1}},
        {Station(KVL, false), "ComWrite", 1, {Write, 0x471A, 1}},
        {Station(KV7, false), "ComWriteX", 1, {Write, 0x4726, 1}},
        {Station(KV7, false), "ComWrite", 1, {WriteVerdict::NotPermitted}},
        {Station(KVM, false), "ALM1Mode", 3, {WriteVerdict::NotPermitted}},
        {Station(KVM), "ALM1Mode", 3, {Write, 0x4720, 3}},
        {Station(KVL), "ALM1Mode", 3, {Write, 0x4715, 3}},
        {Station(KVL), "ALM3Mode", 3, {WriteVerdict::NoRegister}},
        {Station(KVL), "InputA", 5, {Write, 0x4710, 5}},
        {Station(KVM), "InputA", 5, {WriteVerdict::NoRegister}},
        {Station(KV7), "InputG", 5, {Write, 0x4718, 5}},
        {Station(KVM), "OutputType1", 2, {Write, 0x4730, 2, true}},
        {Station(KVL), "OutputType1", 2, {Write, 0x4720, 2, true}},
        {Station(KVM), "CtrlSVSetX", 1, {WriteVerdict::NoRegister}},
        {Station(KV7), "CtrlSVSetX", 1, {Write, 0x1120, 1}},
        {Station(KV7), "CT2MX", 1, {Write, 0x112D, 1}},
        // A KVN's decimal point is the program's: nothing is written.
        {Station(KVN), "Pointer", 2, {WriteVerdict::DecimalPointOnly}},
        {Station(KVN), "Pointer", 4, {WriteVerdict::Unreadable}},
        {Station(KVM), "Pointer", 2, {Write, 0x4725, 2}},
        {Station(KVL), "Pointer", 2, {WriteVerdict::NoRegister}},
        // Nothing picked.
        {Station(KVM), "RunStop", -1, {WriteVerdict::Unreadable}},
        {Station(KVM), "RunStop", 0, {Write, 0x4723, 0}},
        {Station(KV7), "PIDitemX", 6, {Write, 0x4756, 6}},
        {Station(KV7), "PIDitemX", 7, {WriteVerdict::Unreadable}},
        {Station(KV7, false), "PIDitemX", 1, {WriteVerdict::NotPermitted}},
        {Station(KVM), "PIDitemX", 1, {WriteVerdict::NoRegister}},
        {Station(KVM), "NoSuchList", 1, {WriteVerdict::UnknownControl}},
    };
    for (const Case& c : cases)
        Check(DecideListChoice(c.Context, c.List, c.Index), c.Result,
              std::string(link::ModelName(c.Context.Model)) + " " + c.List + " " +
                  std::to_string(c.Index));
    // DecimalPointOnly sends nothing, yet the decision must still carry the picked item in Value.
    // Check skips Value for such a verdict, so it is compared here.
    const WriteDecision pointer = DecideListChoice(Station(KVN), "Pointer", 3);
    EXPECT_EQ(pointer.Value, 3);
}

// The whole word is written, so the bits beside the flipped one must come through unchanged:
// ALMX2PeakPL turns 0x01 into 0x09, changing bit 3 and keeping bit 0.
TEST(SwitchPanel, FlipsOneBitOfTheWordLastRead) {
    WriteContext kv7 = Station(KV7);
    // One word per alarm, with ALMX1 at index 0. The three differ, so taking another alarm's word
    // would give a wrong value, and they allow both directions: 0x00 to 0x01 sets a bit, 0x0F to
    // 0x0E clears one.
    kv7.AlarmOptions = {0x00, 0x01, 0x0F};
    // Bits 0 and 8 are set. The number in an Exec name is the bit itself: Exec8PL leaves 0x0001
    // and Exec12PL gives 0x1101. Output names count from 1 instead, so Out1InvPL flips bit 0.
    kv7.FunctionBits = 0x0101;
    kv7.OutputInverse = 0x02;
    struct Case {
        WriteContext Context;
        std::string Panel;
        Expect Result;
        // The state of the bit after the flip: true when 0x02 becomes 0x03, false when 0x0F
        // becomes 0x0B.
        bool BitSet = false;
    };
    const std::vector<Case> cases = {
        {kv7, "ALMX2PeakPL", {Write, 0x1109, 0x09}, true},
        {kv7, "ALMX1SbyPL", {Write, 0x1108, 0x01}, true},
        {kv7, "ALMX3SbyPL", {Write, 0x110A, 0x0E}, false},
        {kv7, "ALMX3HoldPL", {Write, 0x110A, 0x0B}, false},
        {kv7, "Exec8PL", {Write, 0x4717, 0x0001}, false},
        {kv7, "Exec12PL", {Write, 0x4717, 0x1101}, true},
        {kv7, "Out1InvPL", {Write, 0x1103, 0x03}, true},
        {kv7, "Out2InvPL", {Write, 0x1103, 0x00}, false},
        {kv7, "ALMX4SbyPL", {WriteVerdict::UnknownControl}},
        {kv7, "ALMX1PL", {WriteVerdict::UnknownControl}},
        {kv7, "Exec7PL", {WriteVerdict::UnknownControl}},
        {kv7, "Exec013PL", {WriteVerdict::UnknownControl}},
        {Station(KVM), "ALMX1SbyPL", {WriteVerdict::NoRegister}},
        {Station(KV7, false), "Out1InvPL", {WriteVerdict::NotPermitted}},
    };
    for (const Case& c : cases) {
        const WriteDecision d = DecideSwitch(c.Context, c.Panel);
        Check(d, c.Result, c.Panel);
        // A refusal flips no bit, so the panel name and the new state are compared only for a
        // decision that writes.
        if (d.Writes()) {
            EXPECT_EQ(d.Panel, c.Panel);
            EXPECT_EQ(d.BitSet, c.BitSet) << c.Panel;
        }
    }
}

// An alarm tag packs two numbers: the tens count the alarms from 0 and the units are the option's
// bit. Tag 13 is the second alarm's bit 3, the same bit ALMX2PeakPL flips above. For the Exec
// panels only the last two digits count, so 311 is bit 11 and 412 is bit 12. The names must match
// those DecideSwitch knows, or it answers UnknownControl.
TEST(SwitchPanel, NamesFromTheWindowsTags) {
    EXPECT_EQ(AlarmOptionPanelName(0), "ALMX1SbyPL");
    EXPECT_EQ(AlarmOptionPanelName(13), "ALMX2PeakPL");
    EXPECT_EQ(AlarmOptionPanelName(21), "ALMX3InvPL");
    EXPECT_EQ(AlarmOptionPanelName(14), "");
    EXPECT_EQ(AlarmOptionPanelName(30), "");
    EXPECT_EQ(ExecPanelName(8), "Exec8PL");
    EXPECT_EQ(ExecPanelName(311), "Exec11PL");
    EXPECT_EQ(ExecPanelName(412), "Exec12PL");
    EXPECT_EQ(ExecPanelName(7), "");
    EXPECT_EQ(OutputInversePanelName(1), "Out2InvPL");
    EXPECT_EQ(OutputInversePanelName(2), "");
}

// A row without a register in any family column could never lead to a write, and a repeated name
// would leave it open which row answers for a control.
TEST(WriteTables, EveryBoxAndListHasARegisterOnSomeFamilyAndOneName) {
    for (const auto rows : {TypedBoxRows(), ListRows()}) {
        // Starts anew for each table, so a name has to be unique among the boxes and among the
        // lists, but may occur once in both.
        std::vector<std::string_view> seen;
        for (const WriteRow& row : rows) {
            EXPECT_TRUE(row.KvmKvn.Register || row.Kv7.Register || row.Kvl.Register) << row.Name;
            EXPECT_EQ(std::count(seen.begin(), seen.end(), row.Name), 0) << row.Name;
            seen.push_back(row.Name);
        }
    }
}

// Family, box and decimals decide the length together. Three decimals give SV a sixth character on
// a KV7 but not on a KVM, and UpLimitX1 stays at 5 on the same KV7. With two decimals SV is at 5
// as well.
TEST(WriteTables, MaximumInputLengths) {
    EXPECT_EQ(MaxInputLength("SV", KV7, 3), 6);
    EXPECT_EQ(MaxInputLength("RemoteBottom", KV7, 3), 6);
    EXPECT_EQ(MaxInputLength("SV", KV7, 2), 5);
    EXPECT_EQ(MaxInputLength("SV", KVM, 3), 5);
    EXPECT_EQ(MaxInputLength("UpLimitX1", KV7, 3), 5);
    EXPECT_EQ(MaxInputLength("FuzzyGain", KV7, 3), 2);
    EXPECT_EQ(MaxInputLength("WaitTime", KV7, 1), 3);
}

}  // namespace
}  // namespace korvex::params
