#include "link/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "link/system_error_text.h"

namespace korvex::link {

namespace {

struct Fd {
    int Value = -1;
    ~Fd() {
        if (Value >= 0) ::close(Value);
    }
};

}  // namespace

WholeFileRead ReadWholeFile(const std::string& path, std::size_t maxBytes,
                            std::vector<std::uint8_t>& bytes) {
    Fd fd{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (fd.Value < 0) return WholeFileRead::CannotOpen;
    struct stat st {};
    if (::fstat(fd.Value, &st) != 0 || !S_ISREG(st.st_mode)) return WholeFileRead::CannotOpen;
    if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        return WholeFileRead::TooLong;
    // One byte more than the length taken: a file that grew while it was read shows it.
    std::vector<std::uint8_t> read(maxBytes + 1);
    std::size_t got = 0;
    while (got < read.size()) {
        const ssize_t n = ::read(fd.Value, read.data() + got, read.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return WholeFileRead::CannotRead;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) return WholeFileRead::TooLong;
    read.resize(got);
    bytes = std::move(read);
    return WholeFileRead::Good;
}

bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes,
                    const char* tempPrefix, std::string* error) {
    auto fail = [&](int e) {
        if (error) *error = SystemErrorText(e);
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
    std::string temp = (folder / (std::string(tempPrefix) + ".XXXXXX")).string();
    Fd fd{::mkstemp(temp.data())};
    if (fd.Value < 0) return fail(errno);
    auto discard = [&](int e) {
        ::unlink(temp.c_str());
        return fail(e);
    };
    std::size_t put = 0;
    while (put < bytes.size()) {
        const ssize_t n = ::write(fd.Value, bytes.data() + put, bytes.size() - put);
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

}  // namespace korvex::link
