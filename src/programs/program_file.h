// Program files (.r$s): the program set of one family, whole. All bytes unsigned, words high
// byte first; the end mark 0x55 0xAA 0x12 0x34 closes both layouts.
//
// KV7, 1078 bytes: the step image (1024), last step (16), cycles (16, low byte), link (16) of
// programs 0..15, the start program (1072), the start step (1073), the end mark (1074).
// KVM/KVN, 285 bytes: last step (8), cycles (8), link (8) of programs 0..7, the step image
// (256) at 24, the start program (280), the end mark (281).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "programs/program_set.h"

namespace korvex::programs {

inline constexpr std::size_t kKv7FileBytes = 1078;
inline constexpr std::size_t kKvmFileBytes = 285;
std::size_t ProgramFileBytes(Family family);

std::vector<std::uint8_t> EncodeProgramFile(const ProgramSet& set);

enum class ProgramFileResult {
    Good,        // the set holds the file
    BadContent,  // wrong length for the family or no end mark; the set untouched
    CannotOpen,  // not opened or not read; the set untouched
};
// Decodes a file of `family`; the set is changed only when Good.
ProgramFileResult DecodeProgramFile(const std::vector<std::uint8_t>& bytes, Family family,
                                    ProgramSet& set);
ProgramFileResult ReadProgramFile(const std::string& path, Family family, ProgramSet& set);
// Written whole through a temporary file and a rename; false (the old file whole) on failure,
// with the system's reason in `error`.
bool WriteProgramFile(const std::string& path, const ProgramSet& set, std::string* error = nullptr);

}  // namespace korvex::programs
