/*
 * Holds two constant tables, one for typed boxes and one for lists, that map a control's name to a
 * register and a scaling per family. A caller finds a row by name, or walks a whole table through
 * its span, and then asks ColumnFor for the station's column. The same number means different
 * things per family: 0x4706 belongs to UpLimit1 on a KVM and to RangeHi on a KVL, so a register is
 * valid only with the model it was chosen for.
 */
#include "params/write_tables.h"

#include <algorithm>
#include <array>

#include "link/register_map.h"

namespace korvex::params {

namespace {

// The word keeps the places the box was read with: "12.5" read with one place goes out as 125.
// List rows use this form too, where the scaling has no effect.
constexpr RegisterColumn A(std::uint16_t reg) { return {reg, Scale::AsRead}; }
// The fraction is dropped, so "12.5" goes out as 12. HCPeriod1 shows why the scaling belongs to
// the column and not to the row: 2.5 seconds is 25 on a KV7, through A, and 2 on the other
// families, through W.
constexpr RegisterColumn W(std::uint16_t reg) { return {reg, Scale::Whole}; }
// Its register is kNoRegister, so a row can exist although a family has nothing to write; UpLimit3
// has no register on a KVL, for one. Finding the row is therefore not enough: check the column's
// register before writing.
constexpr RegisterColumn None{};

constexpr Places P1 = Places::One;
// Two boxes may share a register and differ only in their places: on a KV7 UpLimit1 and UpLimitX1
// both write 0x4706, the first with one place, the second with the station's. On a linear input
// set to two places, "12.34" in UpLimitX1 becomes 1234.
constexpr Places PK = Places::Kv7Station;
// Fills Guarded, the last member, for all families of the row; rows that leave it out get false. A
// row that loses its G no longer asks for the unlock word.
constexpr bool G = true;

// Columns: KVM and KVN, KV7, KVL.
constexpr std::array kTypedBoxes{
    WriteRow{"SV", PK, A(0x4701), A(0x4701), A(0x4701)},
    WriteRow{"RangeHi", PK, A(0x4704), A(0x4704), A(0x4706)},
    WriteRow{"RangeLo", PK, A(0x4705), A(0x4705), A(0x4707)},
    WriteRow{"UpLimit1", P1, A(0x4706), A(0x4706), A(0x4702)},
    WriteRow{"UpLimitX1", PK, A(0x4706), A(0x4706), A(0x4702)},
    WriteRow{"DnLimit1", P1, A(0x4707), A(0x4707), A(0x4703)},
    WriteRow{"DnLimitX1", PK, A(0x4707), A(0x4707), A(0x4703)},
    WriteRow{"UpLimit2", P1, A(0x4708), A(0x4708), A(0x4704)},
    WriteRow{"UpLimitX2", PK, A(0x4708), A(0x4708), A(0x4704)},
    WriteRow{"DnLimit2", P1, A(0x4709), A(0x4709), A(0x4705)},
    WriteRow{"DnLimitX2", PK, A(0x4709), A(0x4709), A(0x4705)},
    WriteRow{"UpLimit3", P1, A(0x470A), A(0x470A), None},
    WriteRow{"UpLimitX3", PK, A(0x470A), A(0x470A), None},
    WriteRow{"DnLimit3", P1, A(0x470B), A(0x470B), None},
    WriteRow{"DnLimitX3", PK, A(0x470B), A(0x470B), None},
    WriteRow{"Pb", P1, A(0x470C), A(0x470C), A(0x4708)},
    WriteRow{"Ti", P1, W(0x470D), W(0x470D), W(0x4709)},
    WriteRow{"Td", P1, W(0x470E), W(0x470E), W(0x470A)},
    WriteRow{"IOffset", P1, A(0x470F), A(0x470F), W(0x470E)},
    WriteRow{"Coeff", Places::Two, A(0x4711), A(0x4711), None},
    WriteRow{"DeadBand1", P1, A(0x4712), A(0x4712), None},
    WriteRow{"DeadBand2", P1, A(0x4712), A(0x4712), None},
    WriteRow{"Hyst1", P1, A(0x4713), A(0x4713), A(0x470B)},
    WriteRow{"Hyst2", P1, A(0x4714), A(0x4714), None},
    WriteRow{"CurrHi", P1, W(0x4715), W(0x4715), W(0x470C)},
    WriteRow{"CurrLo", P1, W(0x4716), W(0x4716), W(0x470D)},
    // A KV7 counts its control periods in tenths of a second, the others in whole seconds.
    WriteRow{"HCPeriod1", P1, W(0x471B), A(0x471B), W(0x4712)},
    WriteRow{"HCPeriodPID1", P1, W(0x471B), A(0x471B), W(0x4712)},
    WriteRow{"HCPeriod2", P1, W(0x471C), A(0x471C), None},
    WriteRow{"HCPeriodPID2", P1, W(0x471C), A(0x471C), None},
    WriteRow{"OUTQ1", P1, A(0x4702), A(0x4715), W(0x472A)},
    WriteRow{"OUTQ2", P1, A(0x4703), A(0x4716), None},
    WriteRow{"PVTune", P1, A(0x471D), A(0x471D), A(0x4714), G},
    WriteRow{"PVTuneX", P1, A(0x471D), A(0x471D), A(0x4714), G},
    WriteRow{"RTDOfs", P1, A(0x4732), A(0x4732), A(0x4721), G},
    WriteRow{"RTDGain", P1, W(0x4733), W(0x4733), W(0x4722), G},
    WriteRow{"TCOfs", P1, W(0x4734), W(0x4734), W(0x4727), G},
    WriteRow{"TCGain", P1, W(0x4735), W(0x4735), W(0x4726), G},
    WriteRow{"ColdJ", P1, A(0x4736), A(0x4736), A(0x4723), G},
    WriteRow{"mVOfs", P1, W(0x4737), W(0x4737), None, G},
    WriteRow{"mVGain", P1, W(0x4738), W(0x4738), None, G},
    // The KV7's own block.
    WriteRow{"PVGainX", Places::Three, None, A(0x1100), None},
    WriteRow{"PVFilterRange", Places::Two, None, A(0x1101), None},
    WriteRow{"PVFilter", P1, None, W(0x1102), None},
    WriteRow{"SVSlope", P1, None, A(0x1104), None},
    WriteRow{"DLSetX1", P1, None, W(0x110B), None},
    WriteRow{"DLSetX2", P1, None, W(0x110C), None},
    WriteRow{"DLSetX3", P1, None, W(0x110D), None},
    WriteRow{"Out1LimitH", P1, None, A(0x110E), None},
    WriteRow{"Out1LimitL", P1, None, A(0x110F), None},
    WriteRow{"Out2LimitH", P1, None, A(0x1110), None},
    WriteRow{"Out2LimitL", P1, None, A(0x1111), None},
    WriteRow{"WaitTemper", P1, None, W(0x1112), None},
    WriteRow{"WaitTime", P1, None, W(0x1113), None},
    WriteRow{"ProgStartSlope", P1, None, A(0x1114), None},
    WriteRow{"CurrX1Hi", P1, None, W(0x1116), None},
    WriteRow{"CurrX1Lo", P1, None, W(0x1117), None},
    WriteRow{"CurrX2Hi", P1, None, W(0x1118), None},
    WriteRow{"CurrX2Lo", P1, None, W(0x1119), None},
    WriteRow{"CurrX3Hi", P1, None, W(0x111A), None},
    WriteRow{"CurrX3Lo", P1, None, W(0x111B), None},
    WriteRow{"RemoteOfs", P1, None, W(0x1121), None, G},
    WriteRow{"RemoteGain", P1, None, W(0x1122), None, G},
    WriteRow{"FuzzyGain", P1, None, W(0x1127), None},
    WriteRow{"FuzzyDeadband", P1, None, W(0x1128), None},
    WriteRow{"RemoteTop", PK, None, A(0x112E), None},
    WriteRow{"RemoteBottom", PK, None, A(0x112F), None},
    WriteRow{"PidSV", PK, None, A(0x475F), None},
};

// Lists write their item index (Places and Scale do not apply).
constexpr std::array kLists{
    WriteRow{"CtrlSet", P1, A(0x4719), A(0x4719), A(0x4711)},
    WriteRow{"CtrlPVSetX", P1, A(0x4719), A(0x4719), A(0x4711)},
    WriteRow{"CtrlSVSetX", P1, None, A(0x1120), None},
    WriteRow{"SlopeUnit", P1, None, A(0x1124), None},
    WriteRow{"RunStop", P1, A(0x4723), A(0x4723), A(0x4719)},
    WriteRow{"RunStopX", P1, A(0x4723), A(0x4723), A(0x4719)},
    WriteRow{"HeatCool", P1, A(0x471A), A(0x471A), A(0x4718)},
    WriteRow{"Out1Sel", P1, A(0x471A), A(0x471A), A(0x4718)},
    WriteRow{"HeatCoolX", P1, A(0x471A), A(0x471A), A(0x4718)},
    WriteRow{"ComWrite", P1, A(0x4726), A(0x4726), A(0x471A)},
    WriteRow{"ComWriteX", P1, A(0x4726), A(0x4726), A(0x471A)},
    WriteRow{"LockStatus", P1, A(0x471E), A(0x471E), A(0x4731)},
    WriteRow{"LockStatusX", P1, A(0x471E), A(0x471E), A(0x4731)},
    WriteRow{"AT", P1, A(0x4727), A(0x4727), A(0x4729)},
    WriteRow{"ATX", P1, A(0x4727), A(0x4727), A(0x4729)},
    WriteRow{"InputA", P1, None, None, A(0x4710)},
    WriteRow{"InputB", P1, A(0x4718), A(0x4718), None},
    WriteRow{"InputG", P1, A(0x4718), A(0x4718), None},
    WriteRow{"Unit", P1, A(0x4724), A(0x4724), A(0x4717)},
    WriteRow{"ProgDisp", P1, A(0x4762), A(0x4762), None},
    WriteRow{"Pointer", P1, A(0x4725), A(0x4725), None},
    WriteRow{"ALM1Mode", P1, A(0x4720), A(0x4720), A(0x4715)},
    WriteRow{"ALMX1Mode", P1, A(0x4720), A(0x4720), A(0x4715)},
    WriteRow{"ALM2Mode", P1, A(0x4721), A(0x4721), A(0x4716)},
    WriteRow{"ALMX2Mode", P1, A(0x4721), A(0x4721), A(0x4716)},
    WriteRow{"ALM3Mode", P1, A(0x4722), A(0x4722), None},
    WriteRow{"ALMX3Mode", P1, A(0x4722), A(0x4722), None},
    WriteRow{"SALMode", P1, A(0x471F), A(0x471F), None},
    WriteRow{"Out2Sel", P1, A(0x471F), A(0x471F), None},
    WriteRow{"OutputType1", P1, A(0x4730), A(0x4730), A(0x4720), G},
    WriteRow{"OutputType2", P1, A(0x4731), A(0x4731), None, G},
    WriteRow{"RemoteTypeX", P1, None, A(0x1105), None},
    WriteRow{"TuneModeX", P1, None, A(0x1106), None},
    WriteRow{"StartPatternX", P1, A(0x4767), A(0x4767), None},
    WriteRow{"StartStepX", P1, None, A(0x4760), None},
    WriteRow{"Evt1MX", P1, None, A(0x111C), None},
    WriteRow{"Evt2MX", P1, None, A(0x111D), None},
    WriteRow{"Evt3MX", P1, None, A(0x111E), None},
    WriteRow{"CT1MX", P1, None, A(0x112C), None},
    WriteRow{"CT2MX", P1, None, A(0x112D), None},
};

// The length is a template parameter because the tables differ in size. The first exact,
// case-sensitive match wins, so a second row with the same name could not be reached by name.
template <std::size_t N>
const WriteRow* Find(const std::array<WriteRow, N>& rows, std::string_view name) {
    const auto it = std::find_if(rows.begin(), rows.end(),
                                 [&](const WriteRow& row) { return row.Name == name; });
    // The pointer leads into a table with static storage, so it stays valid and must not be
    // deleted.
    return it == rows.end() ? nullptr : &*it;
}

}  // namespace

// OUTQ1, for example, gives 0x4702 on KVM and KVN, 0x4715 on a KV7 and 0x472A on a KVL.
RegisterColumn ColumnFor(const WriteRow& row, std::uint8_t model) {
    switch (model) {
        case link::kModelKvl:
            return row.Kvl;
        case link::kModelKvm:
        case link::kModelKvn:
            return row.KvmKvn;
        case link::kModelKv7:
            return row.Kv7;
        default:
            // An unknown model gets the empty column and not a neighbour's, which could send the
            // value to an unrelated register.
            return None;
    }
}

// The rows come in table order for all families together, including those a given station lacks.
std::span<const WriteRow> TypedBoxRows() { return kTypedBoxes; }
std::span<const WriteRow> ListRows() { return kLists; }
// Each finder searches its own table only: "RunStop" gives nullptr here, although FindList finds
// it.
const WriteRow* FindTypedBox(std::string_view name) { return Find(kTypedBoxes, name); }
const WriteRow* FindList(std::string_view name) { return Find(kLists, name); }

int MaxInputLength(std::string_view name, std::uint8_t model, int decimalSetting) {
    // The fixed limits come first, so neither model nor setting alters them. A name found in no
    // table is not refused; it gets the 5 at the end.
    if (name == "FuzzyGain") return 2;
    if (name == "WaitTime") return 3;
    constexpr std::array<std::string_view, 6> kWidened{"SV",      "PidSV",     "RangeHi",
                                                       "RangeLo", "RemoteTop", "RemoteBottom"};
    const bool widened = std::find(kWidened.begin(), kWidened.end(), name) != kWidened.end();
    // All three conditions must hold. "12.345" takes six characters, so SV on a KV7 with setting 3
    // gets 6; at setting 2, or on a KVM, it gets 5.
    if (widened && model == link::kModelKv7 && decimalSetting == 3) return 6;
    return 5;
}

}  // namespace korvex::params
