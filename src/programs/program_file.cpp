/*
 * Turns a program set into the byte sequence of a program file and back, for both controller
 * families. One table of offsets serves both directions, so writing and reading agree on where
 * each field lies. Encoding starts from zeroed bytes of the family's full length; decoding checks
 * the length and the end mark, then fills a separate set before it touches the caller's. The
 * path-taking functions wrap these two conversions around the whole-file helpers.
 */
#include "programs/program_file.h"

#include <algorithm>
#include <array>

#include "link/whole_file.h"

namespace korvex::programs {

namespace {

constexpr std::array<std::uint8_t, 4> kEndMark = {0x55, 0xAA, 0x12, 0x34};

struct Layout {
    std::size_t StepImage, LastStep, Cycles, Link, StartProgram, StartStep, EndMark;
    bool HasStartStep;
};

Layout LayoutOf(Family family) {
    if (family == Family::Kv7) return {0, 1024, 1040, 1056, 1072, 1073, 1074, true};
    // This family has no start step, so its offset here is a filler: 0 is also where the last
    // steps begin, and HasStartStep must be tested before the offset is used.
    return {24, 0, 8, 16, 280, 0, 281, false};
}

}  // namespace

std::size_t ProgramFileBytes(Family family) {
    return family == Family::Kv7 ? kKv7FileBytes : kKvmFileBytes;
}

std::vector<std::uint8_t> EncodeProgramFile(const ProgramSet& set) {
    const Layout l = LayoutOf(set.Kind);
    std::vector<std::uint8_t> bytes(ProgramFileBytes(set.Kind), 0);
    const std::vector<std::uint8_t> image = StepImage(set);
    std::copy(image.begin(), image.end(), bytes.begin() + static_cast<std::ptrdiff_t>(l.StepImage));
    for (std::size_t p = 0; p < static_cast<std::size_t>(set.Programs()); ++p) {
        // These casts keep the low byte, so a cycle count of 300 would be stored as 44.
        bytes[l.LastStep + p] = static_cast<std::uint8_t>(set.LastStep[p]);
        bytes[l.Cycles + p] = static_cast<std::uint8_t>(set.Cycles[p]);
        bytes[l.Link + p] = static_cast<std::uint8_t>(set.Link[p]);
    }
    bytes[l.StartProgram] = static_cast<std::uint8_t>(set.StartProgram);
    if (l.HasStartStep) bytes[l.StartStep] = static_cast<std::uint8_t>(set.StartStep);
    std::copy(kEndMark.begin(), kEndMark.end(),
              bytes.begin() + static_cast<std::ptrdiff_t>(l.EndMark));
    return bytes;
}

ProgramFileResult DecodeProgramFile(const std::vector<std::uint8_t>& bytes, Family family,
                                    ProgramSet& set) {
    // The offsets used below lie inside a file of exactly this length, so the check must come
    // before any indexing.
    if (bytes.size() != ProgramFileBytes(family)) return ProgramFileResult::BadContent;
    const Layout l = LayoutOf(family);
    if (!std::equal(kEndMark.begin(), kEndMark.end(),
                    bytes.begin() + static_cast<std::ptrdiff_t>(l.EndMark)))
        return ProgramFileResult::BadContent;
    ProgramSet read = ProgramSet::Empty(family);
    for (std::size_t p = 0; p < static_cast<std::size_t>(read.Programs()); ++p) {
        read.LastStep[p] = bytes[l.LastStep + p];
        read.Cycles[p] = bytes[l.Cycles + p];
        read.Link[p] = bytes[l.Link + p];
    }
    read.StartProgram = bytes[l.StartProgram];
    read.StartStep = l.HasStartStep ? bytes[l.StartStep] : 0;
    const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(l.StepImage);
    ApplyStepImage(read, {from, from + StepCount(family) * 4});
    set = read;
    return ProgramFileResult::Good;
}

ProgramFileResult ReadProgramFile(const std::string& path, Family family, ProgramSet& set) {
    std::vector<std::uint8_t> bytes;
    // The family's length is also the read limit: a longer file comes back as TooLong and counts
    // as bad content, while a shorter one that was read is left to the decoder's length check.
    switch (link::ReadWholeFile(path, ProgramFileBytes(family), bytes)) {
        case link::WholeFileRead::Good:
            return DecodeProgramFile(bytes, family, set);
        case link::WholeFileRead::TooLong:
            return ProgramFileResult::BadContent;
        default:
            return ProgramFileResult::CannotOpen;
    }
}

bool WriteProgramFile(const std::string& path, const ProgramSet& set, std::string* error) {
    return link::WriteWholeFile(path, EncodeProgramFile(set), ".korvex-rs", error);
}

}  // namespace korvex::programs
