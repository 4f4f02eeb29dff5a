// Ramp/soak programs of a simulated controller. KVM and KVN: 8 programs of 8 steps written at
// 0x4767..0x47FF and read back through the step image port 0x474D (64 steps of set point high,
// set point low, time high, time low, one byte a read). KV7: 16 programs of 16 steps in the
// block 0x1200..0x142F, read and written word by word, ended by a write of 1 to 0x1129.
//
// Access as the controllers have it: on KVM and KVN only the start program 0x4767 and the step
// image port can be read (the program registers are write only, a read of them is an illegal
// address, as is a write to the port); on a KV7 every program register reads and writes.
// Values outside their range are illegal values: start program 0..7 (KV7 0..15), KV7 start
// step 0..15, last step 0..7 (KV7 0..15), next program 0..8 (KV7 0..17), cycles 0..255 (the
// controllers keep them in one byte: the KVM/KVN parameter image byte, the byte a KV7 upload
// takes from the register's low byte). Set points and step times take any word.
//
// A KVM or KVN also keeps the start program and each program's last step, cycles and next
// program in its parameter image (bytes 231..255), which is where the program upload reads
// them. Shared with the image (ShareParameterImage), the store keeps those numbers in the
// image bytes only, so the image port and the program registers always agree.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sim/line_format.h"
#include "sim/register_access.h"

namespace korvex::sim {

class ParameterImage;

struct ProgramStep {
    std::int16_t SetPoint = 0;  // tenths
    std::uint16_t Minutes = 0;
};

struct Program {
    int LastStep = 0;
    int Cycles = 1;
    int Next = 8;  // program run after this one; the family's "end" value
    std::vector<ProgramStep> Steps;
};

// Where a KVM or KVN parameter image holds the program header.
inline constexpr int kImageStartProgram = 231;
inline constexpr int kImageLastStep = 232;  // + program
inline constexpr int kImageCycles = 240;    // + program
inline constexpr int kImageNext = 248;      // + program

// The programs a controller of the family leaves the factory with: a ramp, soak and cool-down
// chained to a short second program; the others are single empty steps that end the run.
// Empty for a KVL, which has no programs.
std::vector<Program> FactoryPrograms(Family family);
// The start program of FactoryPrograms.
inline constexpr int kFactoryStartProgram = 0;

class ProgramStore {
  public:
    explicit ProgramStore(Family family);

    // NotHere for registers outside the program registers of the family.
    AccessResult Read(std::uint16_t reg, std::uint16_t& value);  // the step image port moves on
    AccessResult Write(std::uint16_t reg, std::uint16_t value);

    // The word a program register holds, write-only ones included, without moving the step
    // image port (its next word is given); nullopt for registers that are not the store's.
    // For scenarios and tests that look at the controller from outside the line.
    std::optional<std::uint16_t> Stored(std::uint16_t reg) const;

    int ProgramCount() const;
    int StepsPerProgram() const;
    // An empty program for a number outside 0..ProgramCount() - 1.
    const Program& ProgramAt(int program) const;
    int StartProgram() const;                      // 0x4767
    int StartStep() const { return m_startStep; }  // 0x4760, KV7
    // Times a KV7 program download was ended with 0x1129.
    int DownloadsEnded() const { return m_downloadsEnded; }

    // KVM and KVN: keep the program header in `image` (bytes 231..255) from now on; the
    // store's current header is written there first. The image must outlive the store or be
    // unshared (nullptr) before it goes. Ignored for the other families.
    void ShareParameterImage(ParameterImage* image);
    // Header bytes as corrupt memory might hold them, unchecked; false for a program it does
    // not have.
    bool SetRawHeader(int program, std::optional<std::uint8_t> lastStep,
                      std::optional<std::uint8_t> cycles, std::optional<std::uint8_t> next);
    void SetRawStartProgram(std::uint8_t program);
    // The step image port starts again at index 0.
    void RewindStepImage() { m_stepImageIndex = 0; }

  private:
    bool KvmLike() const { return m_family == Family::KVM || m_family == Family::KVN; }
    // Copies the header from the shared image into the programs, so that what the store hands
    // out matches what the image port shows.
    void PullHeader() const;
    void PushHeader();
    std::uint8_t StepImageByte(int index) const;
    AccessResult ReadKvm(std::uint16_t reg, std::uint16_t& value);
    AccessResult WriteKvm(std::uint16_t reg, std::uint16_t value);
    AccessResult ReadKv7(std::uint16_t reg, std::uint16_t& value) const;
    AccessResult WriteKv7(std::uint16_t reg, std::uint16_t value);

    Family m_family;
    mutable std::vector<Program> m_programs;
    mutable int m_startProgram = 0;
    int m_startStep = 0;
    std::uint8_t m_stepImageIndex = 0;
    int m_downloadsEnded = 0;
    ParameterImage* m_image = nullptr;
};

}  // namespace korvex::sim
