// korvex-sim --firmware-dump FILE: after each verified update the data bytes the boot loader
// stored, in record order (the bytes the image checksum sums), so that they can be compared
// with the image file's. The file is replaced whole: a reader never sees half a dump.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace korvex::sim {

// Writes `data` to `path` through a temporary file beside it, renamed over it when complete.
// False with `error` (the path and the reason) when it cannot; an old dump is then kept.
bool WriteFirmwareDump(const std::string& path, std::span<const std::uint8_t> data,
                       std::string* error);

}  // namespace korvex::sim
