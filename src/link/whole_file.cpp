#include "link/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace korvex::link {

namespace {

struct Fd {
    int Value = -1;
    ~Fd() {
        if (Value >= 0) ::close(Value);
    }
};

}  // namespace

WholeFileRead ReadWholeFile(const std::string& path, std::size_t limit,
                            std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    // Non-blocking: a FIFO or device named by mistake must not hang the open.
    Fd fd{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (fd.Value < 0) return WholeFileRead::CannotOpen;
    struct stat st {};
    if (::fstat(fd.Value, &st) != 0 || !S_ISREG(st.st_mode)) return WholeFileRead::CannotOpen;
    if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > limit)
        return WholeFileRead::TooLong;
    // One byte more than the limit: a file that grew while it was read is seen as too long.
    std::vector<std::uint8_t> read(limit + 1);
    std::size_t got = 0;
    while (got < read.size()) {
        const ssize_t n = ::read(fd.Value, read.data() + got, read.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return WholeFileRead::CannotRead;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > limit) return WholeFileRead::TooLong;
    read.resize(got);
    bytes = std::move(read);
    return WholeFileRead::Good;
}

bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes, const char* tag,
                    std::string* error) {
    auto fail = [&](int e) {
        if (error) *error = std::strerror(e);
        return false;
    };
    std::error_code ec;
    std::filesystem::path target(path);
    if (std::filesystem::is_symlink(target, ec)) {
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(target, ec);
        if (!ec) target = resolved;
    }
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    // A short name of its own, so that a file name near the system's limit can still be saved.
    std::string temp = (folder / (std::string(".korvex-") + tag + ".XXXXXX")).string();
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
