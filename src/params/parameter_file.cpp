#include "params/parameter_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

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

namespace {

struct Fd {
    int Value = -1;
    ~Fd() {
        if (Value >= 0) ::close(Value);
    }
};

}  // namespace

FileOpenResult ReadParameterFile(const std::string& path, ParameterFileImage& image) {
    // Non-blocking: a FIFO or device named by mistake must not hang the open.
    Fd fd{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (fd.Value < 0) return FileOpenResult::CannotOpen;
    struct stat st {};
    if (::fstat(fd.Value, &st) != 0 || !S_ISREG(st.st_mode)) return FileOpenResult::CannotOpen;
    if (st.st_size != static_cast<off_t>(kParameterFileBytes)) return FileOpenResult::WrongLength;
    ParameterFileImage read;
    std::size_t got = 0;
    while (got < kParameterFileBytes) {
        const ssize_t n = ::read(fd.Value, read.Bytes.data() + got, kParameterFileBytes - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return FileOpenResult::CannotRead;
        got += static_cast<std::size_t>(n);
    }
    // The file may have grown while it was read.
    char extra = 0;
    if (::read(fd.Value, &extra, 1) != 0) return FileOpenResult::WrongLength;
    if (!read.ChecksumGood()) {
        image.Clear();
        return FileOpenResult::BadChecksum;
    }
    image = read;
    return FileOpenResult::Good;
}

bool WriteParameterFile(const std::string& path, const ParameterFileImage& image,
                        std::string* error) {
    return link::WriteWholeFile(path, image.Bytes, "par", error);
}

}  // namespace korvex::params
