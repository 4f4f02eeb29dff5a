#include "link/register_map.h"

#include <array>
#include <cctype>

namespace korvex::link {

namespace {

struct Family {
    std::uint8_t Letter;
    std::uint8_t IdentIndex;
    std::string_view Name;
};

constexpr std::array<Family, 4> kFamilies = {{
    {kModelKvl, kIdentIndexKvl, "KVL"},
    {kModelKvm, kIdentIndexKvm, "KVM"},
    {kModelKvn, kIdentIndexKvn, "KVN"},
    {kModelKv7, kIdentIndexKv7, "KV7"},
}};

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool InRange(int value, int count) { return value >= 0 && value < count; }

// Step k = program x steps + step, when both are in range.
std::optional<int> StepNumber(int program, int step, int programs, int steps) {
    if (!InRange(program, programs) || !InRange(step, steps)) return std::nullopt;
    return program * steps + step;
}

std::optional<std::uint16_t> Offset(std::uint16_t base, int index, int count, int stride = 1) {
    if (!InRange(index, count)) return std::nullopt;
    return static_cast<std::uint16_t>(base + stride * index);
}

std::optional<std::uint16_t> AttributeWord(int attribute, int item) {
    if (!InRange(item, kMenuItemLimit) || !InRange(attribute, kMenuAttributeLimit))
        return std::nullopt;
    return static_cast<std::uint16_t>((attribute << 12) | item);
}

constexpr std::array<RegisterBlock, 1> kKvlAdjustBlocks = {reg::kvl::AdjustBlock};
constexpr std::array<RegisterBlock, 2> kSharedAdjustBlocks = {reg::shared::AdjustBlock,
                                                              reg::shared::AdjustBlock2};

}  // namespace

std::string_view ModelName(std::uint8_t model) {
    for (const Family& f : kFamilies)
        if (f.Letter == model) return f.Name;
    return "?";
}

std::optional<std::uint8_t> ParseModelName(std::string_view name) {
    for (const Family& f : kFamilies)
        if (SameNameIgnoringCase(name, f.Name)) return f.Letter;
    return std::nullopt;
}

// The controllers define the letter as 'A' plus the index, but only the four indexes of the
// families this program knows are accepted: a letter such as 'D' would name no layout, and
// every window would have to guess what its registers mean.
std::uint8_t ModelFromIdentIndex(std::uint8_t index) {
    for (const Family& f : kFamilies)
        if (f.IdentIndex == index) return f.Letter;
    return kModelUnknown;
}

std::uint8_t IdentifyModel(std::uint8_t functionByte, std::span<const std::uint16_t> words) {
    if (functionByte == reg::KvlIdentReply || functionByte == reg::KvlIdentException)
        return kModelKvl;
    if (functionByte != reg::IdentFunction || words.size() < reg::IdentCount ||
        words[0] != reg::IdentMarker)
        return kModelUnknown;
    return ModelFromIdentIndex(static_cast<std::uint8_t>(words[1] & 0xFF));
}

std::optional<std::uint16_t> ParameterImagePort(std::uint8_t model) {
    if (model == kModelKvl) return reg::kvl::ParameterImagePort;
    if (model == kModelKvm || model == kModelKvn) return reg::shared::ParameterImagePort;
    return std::nullopt;
}

std::optional<std::uint16_t> StepImagePort(std::uint8_t model) {
    if (model == kModelKvm || model == kModelKvn) return reg::shared::StepImagePort;
    return std::nullopt;
}

std::span<const RegisterBlock> AdjustBlocks(std::uint8_t model) {
    if (UsesKvlLayout(model)) return kKvlAdjustBlocks;
    return kSharedAdjustBlocks;
}

namespace reg {

namespace shared {
std::optional<std::uint16_t> ProgramLastStep(int program) {
    return Offset(0x4768, program, ProgramCount);
}
std::optional<std::uint16_t> ProgramCycles(int program) {
    return Offset(0x4770, program, ProgramCount);
}
std::optional<std::uint16_t> ProgramNext(int program) {
    return Offset(0x4778, program, ProgramCount);
}
std::optional<std::uint16_t> StepSetPoint(int k) {
    return Offset(0x4780, k, ProgramCount * StepsPerProgram, 2);
}
std::optional<std::uint16_t> StepTime(int k) {
    return Offset(0x4781, k, ProgramCount * StepsPerProgram, 2);
}
std::optional<std::uint16_t> StepSetPoint(int program, int step) {
    const auto k = StepNumber(program, step, ProgramCount, StepsPerProgram);
    return k ? StepSetPoint(*k) : std::nullopt;
}
std::optional<std::uint16_t> StepTime(int program, int step) {
    const auto k = StepNumber(program, step, ProgramCount, StepsPerProgram);
    return k ? StepTime(*k) : std::nullopt;
}
}  // namespace shared

namespace kvn {
std::optional<std::uint16_t> PasswordEntry(int level) { return Offset(PasswordLevel0, level, 3); }
std::optional<std::uint16_t> PasswordEnable(int level) {
    return Offset(Password1Enable, level - 1, 3);
}
}  // namespace kvn

namespace kv7 {
std::optional<std::uint16_t> StepSetPoint(int k) {
    return Offset(0x1200, k, ProgramCount * StepsPerProgram, 2);
}
std::optional<std::uint16_t> StepTime(int k) {
    return Offset(0x1201, k, ProgramCount * StepsPerProgram, 2);
}
std::optional<std::uint16_t> StepSetPoint(int program, int step) {
    const auto k = StepNumber(program, step, ProgramCount, StepsPerProgram);
    return k ? StepSetPoint(*k) : std::nullopt;
}
std::optional<std::uint16_t> StepTime(int program, int step) {
    const auto k = StepNumber(program, step, ProgramCount, StepsPerProgram);
    return k ? StepTime(*k) : std::nullopt;
}
std::optional<std::uint16_t> ProgramLastStep(int program) {
    return Offset(0x1400, program, ProgramCount);
}
std::optional<std::uint16_t> ProgramCycles(int program) {
    return Offset(0x1410, program, ProgramCount);
}
std::optional<std::uint16_t> ProgramNext(int program) {
    return Offset(0x1420, program, ProgramCount);
}
}  // namespace kv7

}  // namespace reg

ImageByte StoreImagePortWord(std::span<std::uint8_t, reg::ImagePortBytes> image,
                             std::uint16_t word) {
    const ImageByte b = DecodeImagePortWord(word);
    image[b.Index] = b.Value;
    return b;
}

std::vector<StepImageEntry> DecodeStepImage(std::span<const std::uint8_t> image) {
    std::vector<StepImageEntry> steps(image.size() / kStepImageBytesPerStep);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::uint8_t* p = image.data() + i * kStepImageBytesPerStep;
        steps[i].SetPoint = ToSigned16(static_cast<std::uint16_t>((p[0] << 8) | p[1]));
        steps[i].Minutes = (p[2] << 8) | p[3];
    }
    return steps;
}

std::vector<std::uint8_t> EncodeStepImage(std::span<const StepImageEntry> steps) {
    std::vector<std::uint8_t> image;
    image.reserve(steps.size() * kStepImageBytesPerStep);
    for (const StepImageEntry& s : steps) {
        const auto sp = static_cast<std::uint16_t>(s.SetPoint);
        const auto mins = static_cast<std::uint16_t>(s.Minutes);
        image.push_back(static_cast<std::uint8_t>(sp >> 8));
        image.push_back(static_cast<std::uint8_t>(sp & 0xFF));
        image.push_back(static_cast<std::uint8_t>(mins >> 8));
        image.push_back(static_cast<std::uint8_t>(mins & 0xFF));
    }
    return image;
}

std::optional<std::uint16_t> MenuSelectWord(int item) {
    if (!InRange(item, kMenuItemLimit)) return std::nullopt;
    return static_cast<std::uint16_t>(item | kMenuSelectFlag);
}

std::optional<std::uint16_t> MenuHideWriteWord(int hide, int item) {
    return AttributeWord(hide, item);
}

std::optional<std::uint16_t> MenuLevelWriteWord(int level, int item) {
    return AttributeWord(level, item);
}

PvErrorKind PvErrorKindOf(std::uint16_t word) {
    if (!IsPvErrorWord(word)) return PvErrorKind::None;
    switch (PvErrorCode(word)) {
        case 1:
        case 2:
            return PvErrorKind::Waiting;
        case 3:
            return PvErrorKind::SensorNotConnected;
        case 4:
        case 6:
            return PvErrorKind::SignalError;
        case 5:
            return PvErrorKind::OutOfRange;
        case 7:
            return PvErrorKind::MemoryFailure;
        default:
            return PvErrorKind::Unknown;
    }
}

int ProtectionLevelOfCode(std::uint8_t code) {
    if (code & 1) return 3;
    if (code & 2) return 2;
    if (code & 4) return 1;
    return 0;
}

std::optional<std::uint8_t> ProtectionCodeOfLevel(int level) {
    if (!InRange(level, 4)) return std::nullopt;
    return static_cast<std::uint8_t>(8 >> level);
}

bool PasswordEnabled(const ProtectionState& state, int level) {
    if (level < 1 || level > 3) return false;
    return (state.PasswordBits >> (level - 1)) & 1;
}

}  // namespace korvex::link
