// The boot loader of a KVM or KVN: binary frames at 38400 8N1, each 0x01, a command byte, a
// length n, n data bytes and a checksum (the low byte of the sum of every byte before it).
// It answers the option-byte read, erase, prepare, write-record and verify commands with
// status bytes and keeps what was written, so a test can compare it with the image file.
//
// The order it insists on is the one a flash needs: records are taken only after an erase and
// a prepare, and a verify means something only after an erase. Status bytes below 0x10 tell the
// program to go on, as it expects; the others say why a step was refused. Frames that are not
// frames (wrong start byte, wrong length, wrong checksum), unknown commands and the two
// commands without data sent with data get no answer at all, as the real loader's silence.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace korvex::sim {

inline constexpr std::uint8_t kBootFrameStart = 0x01;
inline constexpr std::uint8_t kBootWrite = 0x01;
inline constexpr std::uint8_t kBootErase = 0x03;
inline constexpr std::uint8_t kBootReadOptionBytes = 0x05;
inline constexpr std::uint8_t kBootVerify = 0x06;
inline constexpr std::uint8_t kBootPrepare = 0x07;
inline constexpr std::uint8_t kBootEraseAll = 0x01;  // the erase command's one data byte

// Status bytes of the erase, prepare and write replies.
inline constexpr std::uint8_t kBootStatusOk = 0x00;
inline constexpr std::uint8_t kBootStatusNotErased = 0x10;    // prepare or write before erase
inline constexpr std::uint8_t kBootStatusNotPrepared = 0x11;  // write before prepare
inline constexpr std::uint8_t kBootStatusBadData = 0x12;      // erase argument, record length byte
inline constexpr std::uint8_t kBootStatusFull = 0x13;         // more data than the flash holds
// The verify result: anything but 0xFF means the checksum matched.
inline constexpr std::uint8_t kBootVerifyMatched = 0x00;
inline constexpr std::uint8_t kBootVerifyFailed = 0xFF;
// Data bytes the flash holds, well above the largest image the program can send.
inline constexpr std::size_t kBootFlashBytes = 0x40000;

class BootLoader {
  public:
    explicit BootLoader(std::array<std::uint8_t, 2> optionBytes);

    // The length of the frame that starts with `head` once its length byte is known (3 bytes
    // seen), or nullopt while fewer bytes are there. The caller finds the start byte first;
    // the length is read from head[2] whatever head[0] is.
    static std::optional<std::size_t> FrameLength(std::span<const std::uint8_t> head);
    // A whole frame: start byte, command, length, data and checksum.
    static std::vector<std::uint8_t> MakeFrame(std::uint8_t command,
                                               std::span<const std::uint8_t> data);
    // A frame's checksum byte: the low byte of the sum of `bytes` (every byte before it).
    static std::uint8_t Checksum(std::span<const std::uint8_t> bytes);

    // One whole request frame; the reply frame, or nullopt when the frame is not one (bad
    // checksum, unknown command: the loader stays silent).
    std::optional<std::vector<std::uint8_t>> Handle(std::span<const std::uint8_t> frame);

    bool Erased() const { return m_erased; }
    bool Prepared() const { return m_prepared; }
    // Every record written since the erase, as sent (length byte, two header bytes, data).
    const std::vector<std::vector<std::uint8_t>>& Records() const { return m_records; }
    // The checksum the verify command compares with, computed from the records written.
    std::uint16_t ImageChecksum() const;
    bool Verified() const { return m_verified; }
    // The data bytes of every record written, in record order: what the image checksum sums.
    std::vector<std::uint8_t> StoredData() const;

  private:
    std::uint8_t WriteRecord(std::span<const std::uint8_t> data);

    std::array<std::uint8_t, 2> m_optionBytes;
    bool m_erased = false;
    bool m_prepared = false;
    bool m_verified = false;
    std::vector<std::vector<std::uint8_t>> m_records;
    std::size_t m_dataBytes = 0;
};

}  // namespace korvex::sim
