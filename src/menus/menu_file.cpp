/*
 * Converts the menu attributes to and from their file image and leaves the disk work to
 * ReadWholeFile and WriteWholeFile. Decoding tests size and trailer, then unpacks the pairs, then
 * checks their ranges, and assigns the caller's table only after that. FirstInvalidIndex is the
 * range check shared by decoding and by callers about to save or send a table.
 */
#include "menus/menu_file.h"

#include <algorithm>
#include <vector>

#include "link/whole_file.h"

namespace korvex::menus {

std::optional<int> FirstInvalidIndex(const MenuAttributes& attributes) {
    for (int i = 0; i < kMenuItemCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (!ValidLevel(attributes.Level[at]) || !ValidHide(attributes.Hide[at])) return i;
    }
    return std::nullopt;
}

std::array<std::uint8_t, kMenuFileBytes> EncodeMenuFile(const MenuAttributes& attributes) {
    std::array<std::uint8_t, kMenuFileBytes> bytes{};
    for (std::size_t i = 0; i < kMenuItemCount; ++i) {
        // Index 28 (item 203) lands in bytes 56 and 57.
        bytes[2 * i] = attributes.Level[i];
        bytes[2 * i + 1] = attributes.Hide[i];
    }
    std::copy(kMenuFileTrailer.begin(), kMenuFileTrailer.end(), bytes.begin() + kTrailerOffset);
    return bytes;
}

MenuFileRead DecodeMenuFile(std::span<const std::uint8_t> bytes, MenuAttributes& attributes) {
    // The size is tested first: std::equal reads four bytes from offset 186 and would run past the
    // end of a shorter span.
    if (bytes.size() != kMenuFileBytes ||
        !std::equal(kMenuFileTrailer.begin(), kMenuFileTrailer.end(),
                    bytes.begin() + kTrailerOffset))
        return {MenuFileResult::WrongContent, std::nullopt};
    MenuAttributes read;
    for (std::size_t i = 0; i < kMenuItemCount; ++i) {
        read.Level[i] = bytes[2 * i];
        read.Hide[i] = bytes[2 * i + 1];
    }
    if (const std::optional<int> bad = FirstInvalidIndex(read))
        return {MenuFileResult::BadAttribute, bad};
    attributes = read;
    return {};
}

MenuFileRead ReadMenuFile(const std::string& path, MenuAttributes& attributes) {
    std::vector<std::uint8_t> bytes;
    // The limit is the exact file size, so a longer file is TooLong; a shorter one comes back Good
    // and fails the size test in DecodeMenuFile.
    switch (link::ReadWholeFile(path, kMenuFileBytes, bytes)) {
        case link::WholeFileRead::Good:
            return DecodeMenuFile(bytes, attributes);
        case link::WholeFileRead::TooLong:
            return {MenuFileResult::WrongContent, std::nullopt};
        default:
            return {MenuFileResult::CannotOpen, std::nullopt};
    }
}

bool WriteMenuFile(const std::string& path, const MenuAttributes& attributes, std::string* error) {
    return link::WriteWholeFile(path, EncodeMenuFile(attributes), "menu", error);
}

}  // namespace korvex::menus
