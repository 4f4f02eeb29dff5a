// The parameter image of the monitor's "档案" and "参数" menus: 260 bytes, filled by an upload
// or a .par file (the file holds exactly these bytes), and what is read from and written to
// such a file.
//
// Bytes 0..255 are the image body. KVL, KVM, KVN: the controller's 256 parameter bytes, byte i
// at offset i. KV7: 108 register words, word k low byte at 2k and high byte at 2k + 1 (words
// 0..59 are registers 0x1001..0x103C, words 60..107 registers 0x1100..0x112F); 216..255 unused.
// Byte 256 is the model letter of the station it came from, 257 and 258 the high and low byte
// of its firmware version word, 259 the low 8 bits of the sum of bytes 256..258.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace korvex::params {

inline constexpr std::size_t kParameterFileBytes = 260;
inline constexpr int kImageBodyBytes = 256;
inline constexpr int kKv7ImageWordCount = 108;
// KV7 words 0..59 are 0x1001..0x103C, the rest 0x1100 onwards.
inline constexpr int kKv7FirstBlockWords = 60;
inline constexpr std::size_t kModelLetterByte = 256;
inline constexpr std::size_t kVersionHighByte = 257;
inline constexpr std::size_t kVersionLowByte = 258;
inline constexpr std::size_t kChecksumByte = 259;

struct ParameterFileImage {
    std::array<std::uint8_t, kParameterFileBytes> Bytes{};

    std::uint8_t Body(int i) const { return Bytes[static_cast<std::size_t>(i & 0xFF)]; }
    // body[i] * 256 + body[i + 1].
    std::uint16_t Pair(int i) const;
    std::uint8_t ModelLetter() const { return Bytes[kModelLetterByte]; }
    std::uint16_t FirmwareVersion() const;
    // Byte 259 matches bytes 256..258.
    bool ChecksumGood() const;
    // Bytes 256..259 from the station the body came from.
    void Seal(std::uint8_t modelLetter, std::uint16_t firmwareVersion);
    // KV7 word k (0..107).
    std::uint16_t Kv7Word(int k) const;
    void SetKv7Word(int k, std::uint16_t word);
    void Clear() { Bytes.fill(0); }
    bool operator==(const ParameterFileImage&) const = default;
};

// The low 8 bits of the sum of bytes 256..258.
std::uint8_t ImageChecksum(const ParameterFileImage& image);
// The register of KV7 image word k: 0x1001 + k below 60, else 0x1100 + (k - 60).
std::uint16_t Kv7ImageRegister(int k);
// "KVB V1.05": "KV", the model letter, " V", byte 257 in decimal, ".", byte 258 as two hex
// digits (the way the panel shows a firmware version word).
std::string ComposeVersionTag(const ParameterFileImage& image);

enum class FileOpenResult {
    Good,         // `image` holds the file
    CannotOpen,   // not opened, or its length not taken; `image` untouched
    WrongLength,  // not 260 bytes; `image` untouched
    CannotRead,   // the bytes could not be read; `image` untouched
    BadChecksum,  // byte 259 does not match; `image` cleared
};
FileOpenResult ReadParameterFile(const std::string& path, ParameterFileImage& image);

// Writes the 260 bytes to a temporary file in the same folder, flushes it to the disk and
// renames it over `path`: the old file stays whole when anything fails. False on failure, with
// the system's reason in `error`.
bool WriteParameterFile(const std::string& path, const ParameterFileImage& image,
                        std::string* error = nullptr);

}  // namespace korvex::params
