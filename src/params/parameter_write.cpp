#include "params/parameter_write.h"

#include <charconv>
#include <limits>
#include <optional>

#include "link/frame_codec.h"
#include "link/tr.h"
#include "params/write_tables.h"

namespace korvex::params {

namespace {

namespace own {
constexpr std::string_view Unreadable = KX_TR("输入的数值无法识别");
constexpr std::string_view TooLarge = KX_TR("输入的数值超出暂存器范围");
constexpr std::string_view NoRegister = KX_TR("此机种没有这个参数");
constexpr std::string_view NotPermitted = KX_TR("通讯写入未允许");
constexpr std::string_view NoStation = KX_TR("没有选定的监控机台");
constexpr std::string_view UnknownControl = KX_TR("没有这个参数名称");
}  // namespace own

WriteDecision Refused(WriteVerdict verdict) {
    WriteDecision d;
    d.Verdict = verdict;
    return d;
}

WriteDecision Write(std::uint16_t reg, int value, bool guarded) {
    WriteDecision d;
    d.Verdict = WriteVerdict::Write;
    d.Register = reg;
    d.Value = static_cast<std::uint16_t>(value & 0xFFFF);
    d.Guarded = guarded;
    return d;
}

// The registers hold signed 16-bit words: a larger number would come back as another value
// (32770 would be read as -32766).
bool FitsRegister(int value) {
    return value >= std::numeric_limits<std::int16_t>::min() &&
           value <= std::numeric_limits<std::int16_t>::max();
}

// Which list gives the write permission on this family: it is written even while the
// permission is off, so that it can always be switched on.
bool IsPermissionList(std::uint8_t model, std::string_view list) {
    return list == (model == link::kModelKv7 ? "ComWriteX" : "ComWrite");
}

constexpr std::uint16_t kAlarmOptionsRegister = 0x1108;
constexpr std::uint16_t kFunctionBitsRegister = 0x4717;
constexpr std::uint16_t kOutputInverseRegister = 0x1103;
constexpr std::uint16_t kPidGroupRegister = 0x4756;
constexpr int kPidGroupItems = 7;
constexpr int kPointerItems = 4;
constexpr int kOnlySvSettableItem = 2;
// "Only SV settable" as the controllers other than the KV7 store it.
constexpr std::uint16_t kOnlySvSettableWord = 11;

constexpr std::array<std::string_view, 4> kAlarmOptionKinds{"SbyPL", "InvPL", "HoldPL", "PeakPL"};

std::optional<int> SingleDigit(std::string_view text) {
    if (text.size() != 1 || text[0] < '0' || text[0] > '9') return std::nullopt;
    return text[0] - '0';
}

// The register, the word it holds and the bit a switch panel flips.
struct SwitchBit {
    std::uint16_t Register = 0;
    std::uint16_t Word = 0;
    int Bit = 0;
};

std::optional<SwitchBit> FindSwitch(const WriteContext& c, std::string_view panel) {
    if (panel.starts_with("ALMX") && panel.size() > 5) {
        const auto alarm = SingleDigit(panel.substr(4, 1));
        if (!alarm || *alarm < 1 || *alarm > 3) return std::nullopt;
        const std::string_view kind = panel.substr(5);
        for (int bit = 0; bit < static_cast<int>(kAlarmOptionKinds.size()); ++bit)
            if (kind == kAlarmOptionKinds[static_cast<std::size_t>(bit)])
                return SwitchBit{static_cast<std::uint16_t>(kAlarmOptionsRegister + *alarm - 1),
                                 c.AlarmOptions[static_cast<std::size_t>(*alarm - 1)], bit};
        return std::nullopt;
    }
    if (panel.starts_with("Exec") && panel.ends_with("PL")) {
        const std::string_view digits = panel.substr(4, panel.size() - 6);
        int bit = -1;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), bit);
        if (ec != std::errc{} || end != digits.data() + digits.size() || bit < 8 || bit > 12 ||
            digits.starts_with("0"))
            return std::nullopt;
        return SwitchBit{kFunctionBitsRegister, c.FunctionBits, bit};
    }
    if (panel == "Out1InvPL") return SwitchBit{kOutputInverseRegister, c.OutputInverse, 0};
    if (panel == "Out2InvPL") return SwitchBit{kOutputInverseRegister, c.OutputInverse, 1};
    return std::nullopt;
}

}  // namespace

int TypedPlaces(const WriteContext& context, std::string_view box) {
    const WriteRow* row = FindTypedBox(box);
    if (!row) return 1;
    switch (row->Reading) {
        case Places::One:
            return 1;
        case Places::Two:
            return 2;
        case Places::Three:
            return 3;
        case Places::Kv7Station:
            return context.Model == link::kModelKv7 && context.InputUnit == 2
                       ? context.DecimalSetting
                       : 1;
    }
    return 1;
}

WriteDecision DecideTypedValue(const WriteContext& context, std::string_view box,
                               std::string_view text) {
    const WriteRow* row = FindTypedBox(box);
    if (!row) return Refused(WriteVerdict::UnknownControl);
    const std::string padded = std::string(text) + link::DecimalPadding(text);
    int value = link::ParseScaledDecimal(padded, TypedPlaces(context, box));
    if (value == link::kParseError) return Refused(WriteVerdict::Unreadable);
    const RegisterColumn column = ColumnFor(*row, context.Model);
    if (column.Register == kNoRegister) return Refused(WriteVerdict::NoRegister);
    if (column.Scaling == Scale::Whole) value /= 10;
    if (!FitsRegister(value)) return Refused(WriteVerdict::TooLarge);
    if (!context.WritePermitted()) return Refused(WriteVerdict::NotPermitted);
    return Write(column.Register, value, row->Guarded);
}

WriteDecision DecideListChoice(const WriteContext& context, std::string_view list, int index) {
    if (list == kPidGroupList) return DecidePidGroup(context, index);
    const WriteRow* row = FindList(list);
    if (!row) return Refused(WriteVerdict::UnknownControl);
    if (index < 0) return Refused(WriteVerdict::Unreadable);
    if (context.Model == link::kModelKvn && list == "Pointer") {
        if (index >= kPointerItems) return Refused(WriteVerdict::Unreadable);
        WriteDecision d = Refused(WriteVerdict::DecimalPointOnly);
        d.Value = static_cast<std::uint16_t>(index);
        return d;
    }
    int value = index;
    if ((list == "LockStatus" || list == "LockStatusX") && index == kOnlySvSettableItem &&
        context.Model != link::kModelKv7)
        value = kOnlySvSettableWord;
    const RegisterColumn column = ColumnFor(*row, context.Model);
    if (column.Register == kNoRegister) return Refused(WriteVerdict::NoRegister);
    if (!FitsRegister(value)) return Refused(WriteVerdict::TooLarge);
    if (!context.WritePermitted() && !IsPermissionList(context.Model, list))
        return Refused(WriteVerdict::NotPermitted);
    return Write(column.Register, value, row->Guarded);
}

WriteDecision DecidePidGroup(const WriteContext& context, int index) {
    if (index < 0 || index >= kPidGroupItems) return Refused(WriteVerdict::Unreadable);
    if (context.Model != link::kModelKv7) return Refused(WriteVerdict::NoRegister);
    if (!context.WritePermitted()) return Refused(WriteVerdict::NotPermitted);
    return Write(kPidGroupRegister, index, false);
}

WriteDecision DecideSwitch(const WriteContext& context, std::string_view panel) {
    const auto sw = FindSwitch(context, panel);
    if (!sw) return Refused(WriteVerdict::UnknownControl);
    if (context.Model != link::kModelKv7) return Refused(WriteVerdict::NoRegister);
    if (!context.WritePermitted()) return Refused(WriteVerdict::NotPermitted);
    const auto flipped = static_cast<std::uint16_t>(sw->Word ^ (1u << sw->Bit));
    WriteDecision d = Write(sw->Register, flipped, false);
    d.Panel = std::string(panel);
    d.BitSet = (flipped >> sw->Bit) & 1u;
    return d;
}

std::string AlarmOptionPanelName(int tag) {
    const int alarm = tag / 10;
    const int bit = tag % 10;
    if (tag < 0 || alarm > 2 || bit > 3) return {};
    return "ALMX" + std::to_string(alarm + 1) +
           std::string(kAlarmOptionKinds[static_cast<std::size_t>(bit)]);
}

std::string ExecPanelName(int tag) {
    const int bit = tag % 100;
    if (tag < 0 || bit < 8 || bit > 12) return {};
    return "Exec" + std::to_string(bit) + "PL";
}

std::string OutputInversePanelName(int tag) {
    if (tag != 0 && tag != 1) return {};
    return "Out" + std::to_string(tag + 1) + "InvPL";
}

std::string_view VerdictText(WriteVerdict verdict) {
    switch (verdict) {
        case WriteVerdict::Unreadable:
            return own::Unreadable;
        case WriteVerdict::TooLarge:
            return own::TooLarge;
        case WriteVerdict::NoRegister:
            return own::NoRegister;
        case WriteVerdict::NotPermitted:
            return own::NotPermitted;
        case WriteVerdict::NoStation:
            return own::NoStation;
        case WriteVerdict::UnknownControl:
            return own::UnknownControl;
        case WriteVerdict::Write:
        case WriteVerdict::DecimalPointOnly:
        case WriteVerdict::Cancelled:
            break;
    }
    return {};
}

}  // namespace korvex::params
