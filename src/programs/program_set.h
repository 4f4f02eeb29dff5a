// The ramp/soak programs of one controller: per program its last step, cycles and link, per
// step a set point (signed tenths) and a time (minutes), and where execution begins. A set
// keeps the family it belongs to (a KV7's 16 programs of 16 steps, a KVM's or KVN's 8 of 8).
//
// The bytes that come from a file or a controller are kept as they came, so that a round trip
// gives them back unchanged; whatever uses one of them to index or to count bounds it first
// (the Effective* accessors): an out-of-range link counts as end, a last step beyond the
// program's steps is the program's last step.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvex::programs {

enum class Family { Kv7, Kvm };  // Kvm: KVM and KVN alike

inline constexpr int kMaxPrograms = 16;
inline constexpr int kMaxSteps = 256;
// The editor offers 00:00 to 15:00.
inline constexpr int kLongestStepMinutes = 15 * 60;
// The file keeps a program's cycles in one byte.
inline constexpr int kMaxCycles = 255;
// Set points the editor takes, in tenths: a result below -10000 counts as unreadable, and a
// register holds no more than a signed 16-bit number.
inline constexpr int kLowestSetPoint = -10000;
inline constexpr int kHighestSetPoint = 32767;

int ProgramCount(Family family);     // 16, 8
int StepsPerProgram(Family family);  // 16, 8
int StepCount(Family family);        // 256, 64
// The link value that means end (16, 8); a KV7 also has 17, end and stop.
int EndLink(Family family);
// The family of a controller's model letter; nullopt for one without programs (KVL, unknown).
std::optional<Family> FamilyOfModel(std::uint8_t model);
std::string FamilyName(Family family);  // "KV7", "KVM/KVN"

struct ProgramSet {
    Family Kind = Family::Kvm;
    int StartProgram = 0;
    int StartStep = 0;  // KV7 only
    std::array<int, kMaxPrograms> LastStep{};
    std::array<int, kMaxPrograms> Cycles{};
    std::array<int, kMaxPrograms> Link{};
    std::array<int, kMaxSteps> SetPoint{};  // tenths, signed
    std::array<int, kMaxSteps> Time{};      // minutes

    // An empty set of the family: every program a single step of 0 for 0 minutes that ends.
    static ProgramSet Empty(Family family);

    int Programs() const { return ProgramCount(Kind); }
    int Steps() const { return StepsPerProgram(Kind); }
    // Step k of program p (k = p x steps per program + s); -1 outside the family's ranges.
    int StepIndex(int program, int step) const;
    // The last step bounded to the program's steps.
    int EffectiveLastStep(int program) const;
    // The link, or nullopt when it ends the run (end, end and stop, or out of range).
    std::optional<int> NextProgram(int program) const;
    // The start program bounded to the programs (0 when out of range).
    int EffectiveStartProgram() const;
    bool operator==(const ProgramSet&) const = default;
};

// The step image: per step set point high, low, time high, low (1024 or 256 bytes).
std::vector<std::uint8_t> StepImage(const ProgramSet& set);
// Takes the set points (signed) and times from an image of the family's length.
void ApplyStepImage(ProgramSet& set, const std::vector<std::uint8_t>& image);

// --- texts -------------------------------------------------------------------------------------

// 1234 -> "123.4", -15 -> "-1.5".
std::string SetPointText(int tenths);
// 90 -> "01:30".
std::string TimeText(int minutes);
// "程序 3", "结束", on a KV7 "停止" for 17; an out-of-range link shows as end.
std::string LinkText(Family family, int link);
std::string ProgramTitle(int program);  // "程序 3"
std::string StepTitle(int step);        // "步骤 3"

// The editor's readings: nullopt keeps the old value.
// One decimal, "-" allowed; below -10000 or beyond a signed 16-bit register is refused.
std::optional<int> ParseSetPoint(const std::string& text);
// Whole cycles 0..255.
std::optional<int> ParseCycles(const std::string& text);

}  // namespace korvex::programs
