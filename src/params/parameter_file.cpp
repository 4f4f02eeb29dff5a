#include "params/parameter_file.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "link/whole_file.h"

namespace korvex::params {

std::uint16_t ParameterFileImage::Pair(int i) const {
    return static_cast<std::uint16_t>(Body(i) << 8 | Body(i + 1));
}

std::uint16_t ParameterFileImage::FirmwareVersion() const {
    return static_cast<std::uint16_t>(Bytes[kVersionHighByte] << 8 | Bytes[kVersionLowByte]);
}

bool ParameterFileImage::ChecksumGood() const {
    return Bytes[kChecksumByte] == ImageChecksum(*this);
}

void ParameterFileImage::Seal(std::uint8_t modelLetter, std::uint16_t firmwareVersion) {
    Bytes[kModelLetterByte] = modelLetter;
    Bytes[kVersionHighByte] = static_cast<std::uint8_t>(firmwareVersion >> 8);
    Bytes[kVersionLowByte] = static_cast<std::uint8_t>(firmwareVersion & 0xFF);
    Bytes[kChecksumByte] = ImageChecksum(*this);
}

std::uint16_t ParameterFileImage::Kv7Word(int k) const {
    const auto at = static_cast<std::size_t>(2 * k);
    if (k < 0 || k >= kKv7ImageWordCount) return 0;
    return static_cast<std::uint16_t>(Bytes[at] | Bytes[at + 1] << 8);
}

void ParameterFileImage::SetKv7Word(int k, std::uint16_t word) {
    if (k < 0 || k >= kKv7ImageWordCount) return;
    const auto at = static_cast<std::size_t>(2 * k);
    Bytes[at] = static_cast<std::uint8_t>(word & 0xFF);
    Bytes[at + 1] = static_cast<std::uint8_t>(word >> 8);
}

std::uint8_t ImageChecksum(const ParameterFileImage& image) {
    return static_cast<std::uint8_t>(image.Bytes[kModelLetterByte] + image.Bytes[kVersionHighByte] +
                                     image.Bytes[kVersionLowByte]);
}

std::uint16_t Kv7ImageRegister(int k) {
    return static_cast<std::uint16_t>(k < kKv7FirstBlockWords ? 0x1001 + k
                                                              : 0x1100 + (k - kKv7FirstBlockWords));
}

std::string ComposeVersionTag(const ParameterFileImage& image) {
    char low[3];
    std::snprintf(low, sizeof low, "%02X", image.Bytes[kVersionLowByte]);
    std::string tag = "KV";
    tag += static_cast<char>(image.ModelLetter());
    tag += " V" + std::to_string(image.Bytes[kVersionHighByte]) + "." + low;
    return tag;
}

FileOpenResult ReadParameterFile(const std::string& path, ParameterFileImage& image) {
    std::vector<std::uint8_t> bytes;
    switch (link::ReadWholeFile(path, kParameterFileBytes, bytes)) {
        case link::WholeFileRead::Good:
            break;
        case link::WholeFileRead::CannotOpen:
            return FileOpenResult::CannotOpen;
        case link::WholeFileRead::TooLong:
            return FileOpenResult::WrongLength;
        case link::WholeFileRead::CannotRead:
            return FileOpenResult::CannotRead;
    }
    if (bytes.size() != kParameterFileBytes) return FileOpenResult::WrongLength;
    ParameterFileImage read;
    std::copy(bytes.begin(), bytes.end(), read.Bytes.begin());
    if (!read.ChecksumGood()) {
        image.Clear();
        return FileOpenResult::BadChecksum;
    }
    image = read;
    return FileOpenResult::Good;
}

bool WriteParameterFile(const std::string& path, const ParameterFileImage& image,
                        std::string* error) {
    return link::WriteWholeFile(path, image.Bytes, ".korvex-par", error);
}

}  // namespace korvex::params
