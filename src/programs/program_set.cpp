/*
 * Holds the rules by which a program set is sized, indexed, bounded, serialised and shown. The
 * family decides the dimensions, and steps lie program after program with the family's own step
 * count as the stride. Raw values stay in the set as they came, and the accessors bound them on
 * use. The step image conversions serve both program files and controller transfers, so a change
 * of byte order affects both.
 */
#include "programs/program_set.h"

#include <cstdio>
#include <cstdlib>

#include "link/frame_codec.h"
#include "link/register_map.h"
#include "programs/program_texts.h"

namespace korvex::programs {

int ProgramCount(Family family) { return family == Family::Kv7 ? 16 : 8; }
int StepsPerProgram(Family family) { return family == Family::Kv7 ? 16 : 8; }
int StepCount(Family family) { return ProgramCount(family) * StepsPerProgram(family); }
int EndLink(Family family) { return family == Family::Kv7 ? 16 : 8; }

std::optional<Family> FamilyOfModel(std::uint8_t model) {
    if (model == link::kModelKv7) return Family::Kv7;
    if (model == link::kModelKvm || model == link::kModelKvn) return Family::Kvm;
    return std::nullopt;
}

std::string FamilyName(Family family) { return family == Family::Kv7 ? "KV7" : "KVM/KVN"; }

// Links need an explicit fill, because a default of 0 would chain every program to program 0. The
// fill also covers the entries past a KVM's 8 programs, which the defaulted equality compares too.
ProgramSet ProgramSet::Empty(Family family) {
    ProgramSet set;
    set.Kind = family;
    set.Link.fill(EndLink(family));
    return set;
}

int ProgramSet::StepIndex(int program, int step) const {
    if (program < 0 || program >= Programs() || step < 0 || step >= Steps()) return -1;
    // Program 2, step 3 is index 35 on a KV7 and 19 on a KVM.
    return program * Steps() + step;
}

int ProgramSet::EffectiveLastStep(int program) const {
    if (program < 0 || program >= Programs()) return 0;
    const int last = LastStep[static_cast<std::size_t>(program)];
    if (last < 0) return 0;
    return last >= Steps() ? Steps() - 1 : last;
}

std::optional<int> ProgramSet::NextProgram(int program) const {
    if (program < 0 || program >= Programs()) return std::nullopt;
    const int next = Link[static_cast<std::size_t>(program)];
    if (next < 0 || next >= Programs()) return std::nullopt;
    return next;
}

int ProgramSet::EffectiveStartProgram() const {
    return StartProgram >= 0 && StartProgram < Programs() ? StartProgram : 0;
}

std::vector<std::uint8_t> StepImage(const ProgramSet& set) {
    std::vector<std::uint8_t> image(static_cast<std::size_t>(StepCount(set.Kind)) * 4);
    for (std::size_t k = 0; k < image.size() / 4; ++k) {
        const auto sp = static_cast<std::uint16_t>(set.SetPoint[k]);
        const auto t = static_cast<std::uint16_t>(set.Time[k]);
        image[4 * k] = static_cast<std::uint8_t>(sp >> 8);
        image[4 * k + 1] = static_cast<std::uint8_t>(sp & 0xFF);
        image[4 * k + 2] = static_cast<std::uint8_t>(t >> 8);
        image[4 * k + 3] = static_cast<std::uint8_t>(t & 0xFF);
    }
    return image;
}

void ApplyStepImage(ProgramSet& set, const std::vector<std::uint8_t>& image) {
    const std::size_t steps = static_cast<std::size_t>(StepCount(set.Kind));
    // A step is taken only when all four of its bytes are there; a short image leaves the
    // remaining steps as they were.
    for (std::size_t k = 0; k < steps && 4 * k + 3 < image.size(); ++k) {
        // The cast through 16 bits restores the sign: FF F1 reads as 65521 and becomes -15. Times
        // stay unsigned.
        set.SetPoint[k] = static_cast<std::int16_t>(image[4 * k] << 8 | image[4 * k + 1]);
        set.Time[k] = image[4 * k + 2] << 8 | image[4 * k + 3];
    }
}

std::string SetPointText(int tenths) {
    // The sign is written separately, since -5 / 10 is 0 and would lose it: -5 gives "-0.5".
    const int magnitude = std::abs(tenths);
    return (tenths < 0 ? "-" : "") + std::to_string(magnitude / 10) + "." +
           std::to_string(magnitude % 10);
}

std::string TimeText(int minutes) {
    char s[16];
    // Two digits are a minimum, so 6000 minutes show as 100:00.
    std::snprintf(s, sizeof s, "%02d:%02d", minutes / 60, minutes % 60);
    return s;
}

std::string StepTitle(int step) {
    return korvex::text::TrArg(text::StepNumbered, {std::to_string(step)});
}

std::string ProgramTitle(int program) {
    return korvex::text::TrArg(text::ProgramNumbered, {std::to_string(program)});
}

std::string LinkText(Family family, int link) {
    if (link >= 0 && link < ProgramCount(family)) return ProgramTitle(link);
    if (family == Family::Kv7 && link == 17) return korvex::text::Tr(text::Stop);
    return korvex::text::Tr(text::End);
}

namespace {

// An empty text or a lone "-" reads as 0 to the parser: the operator typed no number.
bool HasDigit(const std::string& text) {
    return text.find_first_of("0123456789") != std::string::npos;
}

}  // namespace

std::optional<int> ParseSetPoint(const std::string& text) {
    if (!HasDigit(text)) return std::nullopt;
    const int value = link::ParseScaledDecimal(text, 1);
    // The limits are in tenths, so -1000.0 to 3276.7 pass; the upper one is the largest set point
    // the step image can carry without a change of sign.
    if (value < kLowestSetPoint || value > kHighestSetPoint) return std::nullopt;
    return value;
}

std::optional<int> ParseCycles(const std::string& text) {
    if (!HasDigit(text)) return std::nullopt;
    const int value = link::ParseScaledDecimal(text, 0);
    if (value < 0 || value > kMaxCycles) return std::nullopt;
    return value;
}

}  // namespace korvex::programs
