// Small binary files read and written whole: a read that takes exactly the file's bytes (up to
// a limit, so that a huge or endless file named by mistake is not swallowed), and a save that
// goes through a temporary file in the same folder and a rename, so that a save that fails
// leaves the old file whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korvex::link {

enum class WholeFileRead {
    Good,        // `bytes` holds the file
    CannotOpen,  // not opened, not a regular file, or its length not taken
    TooLong,     // longer than the limit (nothing read)
    CannotRead,  // the bytes could not be read
};

// Reads the whole file into `bytes` (untouched unless Good). Non-blocking open: a FIFO or a
// device named by mistake does not hang.
WholeFileRead ReadWholeFile(const std::string& path, std::size_t maxBytes,
                            std::vector<std::uint8_t>& bytes);

// Writes `bytes` to a temporary file in the folder of `path`, flushes it to the disk and
// renames it over `path` (a link is followed: the file it names is replaced). False on
// failure, with the system's reason in `error`; the old file is then as it was and no
// temporary file is left. `tempPrefix` names the temporary file (".korvex-par").
bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes,
                    const char* tempPrefix, std::string* error = nullptr);

}  // namespace korvex::link
