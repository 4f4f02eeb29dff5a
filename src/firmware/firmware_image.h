// A controller firmware image (.kvc) and how it is read, checked and described.
//
// Layout (all multi-byte numbers big-endian): a 10-byte header, then N records back to back.
//   header: 0..1 record count N; 2..3 image checksum (16-bit sum of every data byte of every
//           record, unscrambled); 4 model code (11 KVM, 12 KVN, anything else unknown);
//           5 major version; 6 and 7 the two minor digits (0..15); 8 password flag (0 plain,
//           else the records are scrambled with a 4-digit password); 9 unused.
//   record: 0 L, the number of data bytes (never scrambled); 1..2 the record header word sent
//           to the boot loader ahead of the data; 3..2+L the data; 3+L the record checksum,
//           which makes the 8-bit sum of all L + 4 bytes 0.
// Scrambling with key K (0..9999, the password's digits as a number): every record byte but
// byte 0 is larger (modulo 256) by K / 100 in records i < N / 2 and by K % 100 in the others.
//
// The store keeps at most 5119 records of L <= 31 (a 35-byte slot each). A file whose header
// is short, whose N or any L does not fit the store, or whose last record does not end exactly
// where the file ends is refused before anything is stored; a file longer than the largest
// image is refused by its length, before it is read. Every open starts by marking the store
// invalid, so a failed open never leaves the previous image armed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "link/catalogue.h"

namespace korvex::firmware {

inline constexpr std::size_t kHeaderBytes = 10;
inline constexpr std::size_t kSlotBytes = 35;
inline constexpr int kMaxRecordData = 31;  // L
inline constexpr int kMaxRecords = 5119;   // N
// The largest file that can be an image: the header and 5119 records of 31 data bytes.
inline constexpr std::size_t kMaxImageFileBytes = kHeaderBytes + kMaxRecords * kSlotBytes;
inline constexpr std::uint8_t kModelCodeKvm = 11;
inline constexpr std::uint8_t kModelCodeKvn = 12;

// The open dialog's filter.
inline constexpr std::string_view kFileFilter = link::msg::FilterFirmwareFiles;
// Shown in the status panel for an image that holds no records: it is described, but there
// is nothing to write, and the boot loader would be told to erase the controller for nothing.
inline constexpr std::string_view kNoRecordsText = KX_TR("档案中没有可写入的资料, 无法更新 !");

enum class ImageModel { Kvm, Kvn, Unknown };

// The records of the last good open, unscrambled. Read by the update sequence.
class FirmwareImage {
  public:
    // True only after an open that ended in OpenVerdict::Valid or OpenVerdict::NoRecords.
    bool Valid() const { return m_valid; }
    // Valid and holding at least one record: the only image the update may start from.
    bool Updatable() const { return m_valid && !m_slots.empty(); }
    ImageModel Model() const { return m_model; }
    int RecordCount() const { return static_cast<int>(m_slots.size()); }
    // The header's image checksum (equal to the sum of the data bytes in a valid image).
    std::uint16_t Checksum() const { return m_checksum; }
    // Record i (0 .. RecordCount() - 1), all L + 4 bytes as unscrambled.
    std::span<const std::uint8_t> Record(int i) const;
    // The data of the boot loader's write for record i: its length byte, its two header bytes
    // and its L data bytes (L + 3 bytes; the record checksum is not sent).
    std::span<const std::uint8_t> WritePayload(int i) const;
    // Every record's data bytes in record order (the bytes the image checksum sums).
    std::vector<std::uint8_t> DataBytes() const;
    void Invalidate();

  private:
    friend class ImageDecoder;
    std::vector<std::array<std::uint8_t, kSlotBytes>> m_slots;
    std::uint16_t m_checksum = 0;
    ImageModel m_model = ImageModel::Unknown;
    bool m_valid = false;
};

enum class OpenVerdict {
    Valid,            // the image is stored and may be written
    NoRecords,        // N = 0 with header checksum 0: stored and described, not updatable
    DataLengthError,  // short header, unknown model, bad record sum, record past the end,
                      // bytes after the last record, N > 5119 or L > 31, a file longer
                      // than the largest image: "资料内容或档案长度错误 !"
    ChecksumMismatch,  // records good, their data sum differs from the header: "程序检查码错误 !"
    CannotOpen,        // the file could not be opened, sized or read (box "档案错误")
    NoMemory,          // no memory for the file's bytes (box "内存错误")
};

// What the window shows after an open. Fields the open never reached are left empty.
struct ImageDescription {
    OpenVerdict Verdict = OpenVerdict::CannotOpen;
    std::string FileNameText;     // `FileName`: the path, or the error text of steps that fail
    std::string ModelText;        // `ModelN`: "KVM", "KVN" or "未知"
    bool AddressVisible = false;  // `Addr1` and `AddrLb`: shown for a KVN image only
    std::string VersionText;      // `FWVER`: e.g. "V1.05"
    std::string ChecksumText;     // `ChecksumN`: header bytes 2 and 3, e.g. "A1 3C"
    std::string StatusText;       // `ErrMess`: empty, or kNoRecordsText
    bool UpdateEnabled = false;   // `UpDateBt`
    // For CannotOpen and NoMemory: the message box's text and caption.
    std::string BoxText;
    std::string BoxCaption;
};

// Asked only when the password flag is set and the file fits the store; gives the key K
// (0..9999). Any other value (e.g. -1: no password could be had) refuses the image.
using PasswordPrompt = std::function<int()>;

// The key of a password text: its digits in order, every other character dropped; no digits
// give 0. More than four digits is no password (-1): the password edit takes four.
int PasswordKey(std::string_view text);

// "V" major "." and (digit6 * 16 + digit7) as two uppercase hex digits: 1, 0, 5 give "V1.05".
std::string VersionText(std::uint8_t major, std::uint8_t minor1, std::uint8_t minor2);

// Checks and stores an image from the bytes of a file (the path is only shown). `store` is
// invalidated first and filled only when the whole file was read and checked.
ImageDescription DecodeImage(std::span<const std::uint8_t> bytes, const std::string& path,
                             const PasswordPrompt& askPassword, FirmwareImage& store);

// Reads the file whole (none longer than kMaxImageFileBytes), then DecodeImage. A file that
// cannot be read leaves the store invalid.
ImageDescription OpenImageFile(const std::string& path, const PasswordPrompt& askPassword,
                               FirmwareImage& store);

}  // namespace korvex::firmware
