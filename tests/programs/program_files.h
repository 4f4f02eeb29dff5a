// Program files laid out byte by byte in the test, without the program's own file code, and
// the scratch folder the file tests write in.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace korvex::programs::testing {

// Builds expected program files in memory and gives the file tests a folder of their own to keep
// them in. A test fills FileContents, LayOut turns it into the exact bytes of one of the two
// formats, and WriteBytes and ReadBytes carry such bytes to and from a path made by Scratch. Set
// points and minutes are stored as 16-bit words with the high byte first.
struct Step {
    int SetPoint;  // tenths
    int Minutes;
};

// A KV7 file (1078 bytes) or a KVM/KVN file (285 bytes): `steps` gives step k; the program
// header bytes are given per program.
struct FileContents {
    // Picks the format: 16 programs and 256 steps when true, 8 programs and 64 steps when false.
    // Steps may hold no more than that, as LayOut does not check the count.
    bool Kv7 = false;
    std::vector<Step> Steps;  // step k, the rest 0
    std::vector<std::uint8_t> LastStep, Cycles, Link;
    std::uint8_t StartProgram = 0;
    std::uint8_t StartStep = 0;
};

inline std::vector<std::uint8_t> LayOut(const FileContents& f) {
    const std::size_t programs = f.Kv7 ? 16 : 8;
    std::vector<std::uint8_t> b(f.Kv7 ? 1078 : 285, 0);
    // The two formats order their parts differently: KV7 has steps at 0 and the header at 1024,
    // the other has the header at 0 and steps at 24.
    const std::size_t image = f.Kv7 ? 0 : 24;
    const std::size_t header = f.Kv7 ? 1024 : 0;
    for (std::size_t k = 0; k < f.Steps.size(); ++k) {
        // Through uint16_t a negative set point keeps its two's complement bits: -15 is stored as
        // FF F1.
        const auto sp = static_cast<std::uint16_t>(f.Steps[k].SetPoint);
        b[image + 4 * k] = static_cast<std::uint8_t>(sp >> 8);
        b[image + 4 * k + 1] = static_cast<std::uint8_t>(sp);
        b[image + 4 * k + 2] = static_cast<std::uint8_t>(f.Steps[k].Minutes >> 8);
        b[image + 4 * k + 3] = static_cast<std::uint8_t>(f.Steps[k].Minutes);
    }
    for (std::size_t p = 0; p < programs; ++p) {
        b[header + p] = p < f.LastStep.size() ? f.LastStep[p] : 0;
        b[header + programs + p] = p < f.Cycles.size() ? f.Cycles[p] : 0;
        // A program without a given link gets the program count, one past the last program, which
        // ends the chain.
        b[header + 2 * programs + p] = p < f.Link.size() ? f.Link[p] : (f.Kv7 ? 16 : 8);
    }
    const std::size_t tail = f.Kv7 ? 1072 : 280;
    b[tail] = f.StartProgram;
    if (f.Kv7) b[1073] = f.StartStep;
    const std::size_t mark = f.Kv7 ? 1074 : 281;
    b[mark] = 0x55;
    b[mark + 1] = 0xAA;
    b[mark + 2] = 0x12;
    b[mark + 3] = 0x34;
    return b;
}

struct Scratch {
    // Needs a running test, since current_test_info() is null outside one. Process id and test
    // name keep parallel runs apart.
    Scratch() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() /
               ("korvex-rs-" + std::to_string(::getpid()) + "-" + test->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~Scratch() {
        // The error_code overloads keep the destructor from throwing, and the owner's rights come
        // back first so that a folder a test made read-only can be removed.
        std::error_code ignored;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path, ignored);
    }
    std::string File(const std::string& name) const { return (path / name).string(); }
    std::filesystem::path path;
};

// A file that cannot be opened reads as an empty vector.
inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace korvex::programs::testing
