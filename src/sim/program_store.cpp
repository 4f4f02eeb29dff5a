/*
 * Keeps the ramp/soak programs and answers register reads and writes on them, with one register
 * layout for KVM and KVN and another for the KV7. Once ShareParameterImage has linked an image,
 * the program header exists twice and the image copy is the one that counts: methods that use the
 * header pull it first, and those that change it push it back afterwards. Steps are held only
 * here. Read and Write act as the controller would on the line, while Stored looks up a value
 * without side effects.
 */
#include "sim/program_store.h"

#include "sim/parameter_image.h"

namespace korvex::sim {
namespace {

// KVM and KVN.
constexpr std::uint16_t kStartProgram = 0x4767;
// The three header blocks hold one register for each of the 8 programs and follow each other
// without gaps up to kSteps. The last branch of WriteKvm relies on that.
constexpr std::uint16_t kLastStep = 0x4768;
constexpr std::uint16_t kCycles = 0x4770;
constexpr std::uint16_t kNext = 0x4778;
// Each step takes two registers, set point then minutes: 8 programs x 8 steps x 2 is 0x80
// registers, which ends at kStepsEnd.
constexpr std::uint16_t kSteps = 0x4780;
constexpr std::uint16_t kStepsEnd = 0x4800;  // one past the last step register
constexpr std::uint16_t kStepImagePort = 0x474D;
constexpr int kKvmPrograms = 8;
constexpr int kKvmSteps = 8;
// One past the last program index, so as a Next value it cannot be confused with a program.
constexpr int kKvmEnd = 8;

// KV7.
constexpr std::uint16_t kKv7StartStep = 0x4760;
// 16 programs x 16 steps x 2 registers is 0x200, so the block ends exactly where kKv7LastStep
// begins.
constexpr std::uint16_t kKv7Steps = 0x1200;
constexpr std::uint16_t kKv7LastStep = 0x1400;
constexpr std::uint16_t kKv7Cycles = 0x1410;
constexpr std::uint16_t kKv7Next = 0x1420;
constexpr std::uint16_t kKv7DownloadEnd = 0x1129;
constexpr int kKv7Programs = 16;
constexpr int kKv7StepsPer = 16;
constexpr int kKv7End = 16;
constexpr int kKv7EndAndStop = 17;

// The largest count that fits the single byte the image has for it.
constexpr int kMaxCycles = 0xFF;

// The sum is computed as int, so a block at the top of the 16-bit range does not wrap.
bool InRange(std::uint16_t reg, std::uint16_t first, int count) {
    return reg >= first && reg < first + count;
}

// The object is static, so the reference ProgramAt hands out for a bad index stays valid.
const Program& EmptyProgram() {
    static const Program empty{};
    return empty;
}

}  // namespace

// Every program gets its full number of steps, used or not, because the register code indexes
// Steps without checking its size. A KVL gets an empty list.
std::vector<Program> FactoryPrograms(Family family) {
    int count = 0;
    int steps = 0;
    int end = 0;
    switch (family) {
        case Family::KVM:
        case Family::KVN:
            count = kKvmPrograms;
            steps = kKvmSteps;
            end = kKvmEnd;
            break;
        case Family::KV7:
            count = kKv7Programs;
            steps = kKv7StepsPer;
            end = kKv7End;
            break;
        case Family::KVL:
            return {};
    }
    std::vector<Program> programs(count);
    for (Program& p : programs) {
        // LastStep is an index, so 0 still means one step.
        p.LastStep = 0;
        p.Cycles = 1;
        p.Next = end;
        p.Steps.assign(steps, ProgramStep{});
    }
    // Program 0: up to 100.0 in half an hour, an hour's soak, down to 30.0; then program 1.
    programs[0].LastStep = 3;
    programs[0].Next = 1;
    // A step is a set point in tenths and a time in minutes: here 50.0 and 10 minutes.
    programs[0].Steps[0] = {500, 10};
    programs[0].Steps[1] = {1000, 30};
    programs[0].Steps[2] = {1000, 60};
    programs[0].Steps[3] = {300, 30};
    // Program 1: a short hold at 150.0, twice, then the end of the run.
    programs[1].LastStep = 1;
    // Next is left at the end mark that the loop set.
    programs[1].Cycles = 2;
    programs[1].Steps[0] = {1500, 20};
    programs[1].Steps[1] = {1500, 10};
    return programs;
}

ProgramStore::ProgramStore(Family family)
    : m_family(family), m_programs(FactoryPrograms(family)), m_startProgram(kFactoryStartProgram) {}

int ProgramStore::ProgramCount() const { return static_cast<int>(m_programs.size()); }

int ProgramStore::StepsPerProgram() const {
    if (KvmLike()) return kKvmSteps;
    if (m_family == Family::KV7) return kKv7StepsPer;
    return 0;
}

// The reference points into the store, so its header fields can change when a later call pulls the
// image again.
const Program& ProgramStore::ProgramAt(int program) const {
    if (program < 0 || program >= ProgramCount()) return EmptyProgram();
    PullHeader();
    return m_programs[program];
}

// The image byte is taken over unchecked, so the result can lie beyond the last program; ProgramAt
// answers such a number with the empty program.
int ProgramStore::StartProgram() const {
    PullHeader();
    return m_startProgram;
}

// The store keeps the pointer without owning the image, which must outlive its use here. Linking
// first overwrites the image's header with the store's; after that the image leads. A null pointer
// ends the link.
void ProgramStore::ShareParameterImage(ParameterImage* image) {
    if (!KvmLike()) return;
    m_image = image;
    PushHeader();
}

// Needed because the image port can change header bytes without the store being told. It refreshes
// the cached programs even from const methods, and it takes any byte without a range check.
void ProgramStore::PullHeader() const {
    if (!m_image) return;
    const auto& b = m_image->Bytes();
    m_startProgram = b[kImageStartProgram];
    for (int p = 0; p < kKvmPrograms; ++p) {
        m_programs[p].LastStep = b[kImageLastStep + p];
        m_programs[p].Cycles = b[kImageCycles + p];
        m_programs[p].Next = b[kImageNext + p];
    }
}

// Writes all 25 header bytes, not just the changed one. Callers that change a field must therefore
// pull first, or stale cached values would overwrite newer image bytes.
void ProgramStore::PushHeader() {
    if (!m_image) return;
    auto& b = m_image->Bytes();
    b[kImageStartProgram] = static_cast<std::uint8_t>(m_startProgram);
    for (int p = 0; p < kKvmPrograms; ++p) {
        b[kImageLastStep + p] = static_cast<std::uint8_t>(m_programs[p].LastStep);
        b[kImageCycles + p] = static_cast<std::uint8_t>(m_programs[p].Cycles);
        b[kImageNext + p] = static_cast<std::uint8_t>(m_programs[p].Next);
    }
}

// Takes any byte, without the range checks of WriteKvm, and leaves a field alone when its argument
// is empty. With no image linked, the pull and push do nothing and only the store changes.
bool ProgramStore::SetRawHeader(int program, std::optional<std::uint8_t> lastStep,
                                std::optional<std::uint8_t> cycles,
                                std::optional<std::uint8_t> next) {
    if (program < 0 || program >= ProgramCount()) return false;
    PullHeader();
    Program& p = m_programs[static_cast<std::size_t>(program)];
    if (lastStep) p.LastStep = *lastStep;
    if (cycles) p.Cycles = *cycles;
    if (next) p.Next = *next;
    PushHeader();
    return true;
}

// Any byte is accepted here as well, including numbers that name no program.
void ProgramStore::SetRawStartProgram(std::uint8_t program) {
    PullHeader();
    m_startProgram = program;
    PushHeader();
}

// The 64 steps take 4 bytes each, which fills indexes 0..255. Index 39 gives k = 9, that is
// program 1, step 1, and remainder 3 selects the low byte of its minutes.
std::uint8_t ProgramStore::StepImageByte(int index) const {
    const int k = index / 4;
    const ProgramStep& s = m_programs[k / kKvmSteps].Steps[k % kKvmSteps];
    // Negative set points travel as two's complement: -50 becomes 0xFFCE, sent as 0xFF and then
    // 0xCE.
    const auto sp = static_cast<std::uint16_t>(s.SetPoint);
    switch (index % 4) {
        case 0:
            return static_cast<std::uint8_t>(sp >> 8);
        case 1:
            return static_cast<std::uint8_t>(sp & 0xFF);
        case 2:
            return static_cast<std::uint8_t>(s.Minutes >> 8);
        default:
            return static_cast<std::uint8_t>(s.Minutes & 0xFF);
    }
}

// Not const, because reading the step image port moves its position.
AccessResult ProgramStore::Read(std::uint16_t reg, std::uint16_t& value) {
    if (KvmLike()) return ReadKvm(reg, value);
    if (m_family == Family::KV7) return ReadKv7(reg, value);
    return AccessResult::NotHere;
}

AccessResult ProgramStore::Write(std::uint16_t reg, std::uint16_t value) {
    if (KvmLike()) return WriteKvm(reg, value);
    if (m_family == Family::KV7) return WriteKv7(reg, value);
    return AccessResult::NotHere;
}

AccessResult ProgramStore::ReadKvm(std::uint16_t reg, std::uint16_t& value) {
    if (reg == kStepImagePort) {
        // The index goes out in the high byte, so the reader can tell which step byte it received.
        const std::uint8_t index = m_stepImageIndex++;
        value = static_cast<std::uint16_t>((index << 8) | StepImageByte(index));
        return AccessResult::Ok;
    }
    if (reg == kStartProgram) {
        value = static_cast<std::uint16_t>(StartProgram());
        return AccessResult::Ok;
    }
    // The rest of the block can be written but not read on the line. IllegalAddress says so, where
    // NotHere would mean that the register is not the store's.
    if (reg > kStartProgram && reg < kStepsEnd) return AccessResult::IllegalAddress;
    return AccessResult::NotHere;
}

AccessResult ProgramStore::WriteKvm(std::uint16_t reg, std::uint16_t value) {
    if (reg == kStepImagePort) return AccessResult::IllegalAddress;
    if (reg < kStartProgram || reg >= kStepsEnd) return AccessResult::NotHere;
    // Must come before any change, since the push at the end rewrites the whole header from the
    // cached values.
    PullHeader();
    if (reg == kStartProgram) {
        if (value >= kKvmPrograms) return AccessResult::IllegalValue;
        m_startProgram = value;
    } else if (InRange(reg, kLastStep, kKvmPrograms)) {
        // An index, so only 0..7 pass.
        if (value >= kKvmSteps) return AccessResult::IllegalValue;
        m_programs[reg - kLastStep].LastStep = value;
    } else if (InRange(reg, kCycles, kKvmPrograms)) {
        if (value > kMaxCycles) return AccessResult::IllegalValue;
        m_programs[reg - kCycles].Cycles = value;
    } else if (InRange(reg, kNext, kKvmPrograms)) {
        // Here 8 passes as well, as the end mark.
        if (value > kKvmEnd) return AccessResult::IllegalValue;
        m_programs[reg - kNext].Next = value;
    } else {
        // Only step registers are left at this point. For 0x4795 the offset is 21, so k = 10,
        // which is program 1, step 2, and the odd offset selects the minutes.
        const int k = (reg - kSteps) / 2;
        ProgramStep& s = m_programs[k / kKvmSteps].Steps[k % kKvmSteps];
        if ((reg - kSteps) % 2 == 0)
            s.SetPoint = static_cast<std::int16_t>(value);
        else
            s.Minutes = value;
        // Steps are not part of the image header, so there is nothing to push.
        return AccessResult::Ok;
    }
    PushHeader();
    return AccessResult::Ok;
}

// No KV7 register changes by being read, so the side-effect-free lookup serves directly.
AccessResult ProgramStore::ReadKv7(std::uint16_t reg, std::uint16_t& value) const {
    const std::optional<std::uint16_t> stored = Stored(reg);
    if (stored) {
        value = *stored;
        return AccessResult::Ok;
    }
    return AccessResult::NotHere;
}

AccessResult ProgramStore::WriteKv7(std::uint16_t reg, std::uint16_t value) {
    if (reg == kKv7DownloadEnd) {
        // Only a 1 counts as the end of a download. It is tallied rather than stored, and Stored
        // reports 0 for this register.
        if (value != 1) return AccessResult::IllegalValue;
        ++m_downloadsEnded;
        return AccessResult::Ok;
    }
    if (reg == kStartProgram) {
        if (value >= kKv7Programs) return AccessResult::IllegalValue;
        m_startProgram = value;
        return AccessResult::Ok;
    }
    if (reg == kKv7StartStep) {
        if (value >= kKv7StepsPer) return AccessResult::IllegalValue;
        m_startStep = value;
        return AccessResult::Ok;
    }
    if (InRange(reg, kKv7Steps, kKv7LastStep - kKv7Steps)) {
        // For 0x1225 the offset is 37, so k = 18, which is program 1, step 2, and the odd offset
        // selects the minutes.
        const int k = (reg - kKv7Steps) / 2;
        ProgramStep& s = m_programs[k / kKv7StepsPer].Steps[k % kKv7StepsPer];
        if ((reg - kKv7Steps) % 2 == 0)
            s.SetPoint = static_cast<std::int16_t>(value);
        else
            s.Minutes = value;
        return AccessResult::Ok;
    }
    if (InRange(reg, kKv7LastStep, kKv7Programs)) {
        if (value >= kKv7StepsPer) return AccessResult::IllegalValue;
        m_programs[reg - kKv7LastStep].LastStep = value;
        return AccessResult::Ok;
    }
    if (InRange(reg, kKv7Cycles, kKv7Programs)) {
        if (value > kMaxCycles) return AccessResult::IllegalValue;
        m_programs[reg - kKv7Cycles].Cycles = value;
        return AccessResult::Ok;
    }
    if (InRange(reg, kKv7Next, kKv7Programs)) {
        // Values 0..15 name a program; 16 and 17 are the two end marks.
        if (value > kKv7EndAndStop) return AccessResult::IllegalValue;
        m_programs[reg - kKv7Next].Next = value;
        return AccessResult::Ok;
    }
    return AccessResult::NotHere;
}

// Returns what a register holds, including those that ReadKvm refuses, and nullopt for registers
// that are not the store's. ReadKv7 turns that nullopt into NotHere.
std::optional<std::uint16_t> ProgramStore::Stored(std::uint16_t reg) const {
    const auto word = [](int v) {
        return std::optional<std::uint16_t>(static_cast<std::uint16_t>(v));
    };
    if (KvmLike()) {
        // Shows the word the next port read would give, without moving the position.
        if (reg == kStepImagePort)
            return static_cast<std::uint16_t>((m_stepImageIndex << 8) |
                                              StepImageByte(m_stepImageIndex));
        if (reg < kStartProgram || reg >= kStepsEnd) return std::nullopt;
        PullHeader();
        if (reg == kStartProgram) return word(m_startProgram);
        if (InRange(reg, kLastStep, kKvmPrograms))
            return word(m_programs[reg - kLastStep].LastStep);
        if (InRange(reg, kCycles, kKvmPrograms)) return word(m_programs[reg - kCycles].Cycles);
        if (InRange(reg, kNext, kKvmPrograms)) return word(m_programs[reg - kNext].Next);
        // Must split the offset the same way as WriteKvm, or values would read back from another
        // step.
        const int k = (reg - kSteps) / 2;
        const ProgramStep& s = m_programs[k / kKvmSteps].Steps[k % kKvmSteps];
        return (reg - kSteps) % 2 == 0 ? word(s.SetPoint) : word(s.Minutes);
    }
    if (m_family != Family::KV7) return std::nullopt;
    // A KV7's parameter upload reads the whole block 0x1100..0x112F, this write-only register
    // included, so it answers rather than refusing the read.
    if (reg == kKv7DownloadEnd) return word(0);
    if (reg == kStartProgram) return word(m_startProgram);
    if (reg == kKv7StartStep) return word(m_startStep);
    if (InRange(reg, kKv7Steps, kKv7LastStep - kKv7Steps)) {
        const int k = (reg - kKv7Steps) / 2;
        const ProgramStep& s = m_programs[k / kKv7StepsPer].Steps[k % kKv7StepsPer];
        return (reg - kKv7Steps) % 2 == 0 ? word(s.SetPoint) : word(s.Minutes);
    }
    if (InRange(reg, kKv7LastStep, kKv7Programs))
        return word(m_programs[reg - kKv7LastStep].LastStep);
    if (InRange(reg, kKv7Cycles, kKv7Programs)) return word(m_programs[reg - kKv7Cycles].Cycles);
    if (InRange(reg, kKv7Next, kKv7Programs)) return word(m_programs[reg - kKv7Next].Next);
    return std::nullopt;
}

}  // namespace korvex::sim
