#include "params/parameter_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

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

std::string SystemReason(int error) { return std::strerror(error); }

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
    auto fail = [&](int e) {
        if (error) *error = SystemReason(e);
        return false;
    };
    // A link is followed: the file it names is replaced, the link stays.
    std::error_code ec;
    std::filesystem::path target(path);
    if (std::filesystem::is_symlink(target, ec)) {
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(target, ec);
        if (!ec) target = resolved;
    }
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    // A short name of its own, so that a file name near the system's limit can still be saved.
    std::string temp = (folder / ".korvex-par.XXXXXX").string();
    Fd fd{::mkstemp(temp.data())};
    if (fd.Value < 0) return fail(errno);
    auto discard = [&](int e) {
        ::unlink(temp.c_str());
        return fail(e);
    };
    std::size_t put = 0;
    while (put < kParameterFileBytes) {
        const ssize_t n = ::write(fd.Value, image.Bytes.data() + put, kParameterFileBytes - put);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return discard(n < 0 ? errno : EIO);
        put += static_cast<std::size_t>(n);
    }
    // The file takes the folder's usual permissions, not mkstemp's private ones.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat old {};
    const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~mask);
    if (::fchmod(fd.Value, mode) != 0) return discard(errno);
    if (::fsync(fd.Value) != 0) return discard(errno);
    const int closing = ::close(fd.Value);
    fd.Value = -1;
    if (closing != 0) return discard(errno);
    if (::rename(temp.c_str(), target.c_str()) != 0) return discard(errno);
    // The rename itself reaches the disk with the folder.
    Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.Value >= 0) ::fsync(dir.Value);
    return true;
}

}  // namespace korvex::params
