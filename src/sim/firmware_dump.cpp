#include "sim/firmware_dump.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace korvex::sim {

bool WriteFirmwareDump(const std::string& path, std::span<const std::uint8_t> data,
                       std::string* error) {
    const std::string part = path + ".part";
    auto fail = [&](const std::string& what) {
        if (error) *error = "cannot write the firmware dump " + path + ": " + what;
        std::error_code ignored;
        std::filesystem::remove(part, ignored);
        return false;
    };
    std::FILE* f = std::fopen(part.c_str(), "wb");
    if (!f) return fail(std::strerror(errno));
    const bool written = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
    const int writeErrno = errno;
    if (std::fclose(f) != 0 || !written) return fail(std::strerror(written ? errno : writeErrno));
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    if (ec) return fail(ec.message());
    return true;
}

}  // namespace korvex::sim
