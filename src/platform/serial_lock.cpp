#include "platform/serial_lock.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>

namespace korvex::platform {

namespace {

// Qt's lock folders, in its order of preference.
constexpr const char* kLockFolders[] = {
    "/var/lock", "/etc/locks", "/var/spool/locks",  "/var/spool/uucp",
    "/tmp",      "/var/tmp",   "/var/lock/lockdev", "/run/lock",
};

// The device's name in a lock file's name: the path below /dev/, else the whole path, with
// each '/' made '_'.
std::string LockName(const std::string& devicePath) {
    std::string name = devicePath;
    constexpr std::string_view kDev = "/dev/";
    if (name.compare(0, kDev.size(), kDev) == 0) name.erase(0, kDev.size());
    for (char& c : name)
        if (c == '/') c = '_';
    return "LCK.." + name;
}

bool OwnerGone(const std::string& lockPath) {
    std::ifstream in(lockPath, std::ios::binary);
    if (!in) return false;
    std::string text;
    std::getline(in, text);
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return true;  // empty: killed before it wrote its owner
    long pid = 0;
    const char* begin = text.data() + first;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(begin, end, pid);
    if (ec != std::errc() || pid <= 0) return true;
    for (const char* c = stop; c != end; ++c)
        if (*c != ' ' && *c != '\r') return true;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

std::vector<std::string> SerialLockFilePaths(const std::string& devicePath) {
    const std::string name = LockName(devicePath);
    std::vector<std::string> writable, others;
    for (const char* folder : kLockFolders) {
        if (::access(folder, R_OK) != 0) continue;
        (::access(folder, W_OK) == 0 ? writable : others)
            .push_back(std::string(folder) + "/" + name);
    }
    writable.insert(writable.end(), others.begin(), others.end());
    return writable;
}

void RemoveAbandonedSerialLocks(const std::string& devicePath) {
    for (const std::string& path : SerialLockFilePaths(devicePath))
        if (OwnerGone(path)) ::unlink(path.c_str());
}

}  // namespace korvex::platform
