// Small binary files read and written whole (parameter, program and menu files): a read that
// cannot hang on a FIFO or device named by mistake and takes no more than the format's size,
// and a save that leaves the old file whole when anything fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korvex::link {

enum class WholeFileRead {
    Good,        // `bytes` holds the whole file
    CannotOpen,  // not opened, not a regular file, or its length not taken
    TooLong,     // longer than the limit; `bytes` holds nothing
    CannotRead,  // the bytes could not be read
};

// Reads the file at `path` into `bytes` when it is at most `limit` bytes long.
WholeFileRead ReadWholeFile(const std::string& path, std::size_t limit,
                            std::vector<std::uint8_t>& bytes);

// Writes `bytes` to a temporary file in the same folder (named after `tag`), flushes it to the
// disk and renames it over `path`: the old file stays whole when anything fails. A link is
// followed: the file it names is replaced, the link stays. False on failure, with the system's
// reason in `error`.
bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes, const char* tag,
                    std::string* error = nullptr);

}  // namespace korvex::link
