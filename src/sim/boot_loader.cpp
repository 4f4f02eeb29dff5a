#include "sim/boot_loader.h"

#include <numeric>

namespace korvex::sim {
namespace {

constexpr std::size_t kHeadBytes = 3;   // start byte, command, length
constexpr std::size_t kRecordHead = 3;  // a record's length byte and two header bytes

}  // namespace

std::uint8_t BootLoader::Checksum(std::span<const std::uint8_t> bytes) {
    return static_cast<std::uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0u));
}

BootLoader::BootLoader(std::array<std::uint8_t, 2> optionBytes) : m_optionBytes(optionBytes) {}

std::optional<std::size_t> BootLoader::FrameLength(std::span<const std::uint8_t> head) {
    if (head.size() < kHeadBytes) return std::nullopt;
    return kHeadBytes + head[2] + 1;
}

std::vector<std::uint8_t> BootLoader::MakeFrame(std::uint8_t command,
                                                std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> frame;
    frame.reserve(data.size() + kHeadBytes + 1);
    frame.push_back(kBootFrameStart);
    frame.push_back(command);
    frame.push_back(static_cast<std::uint8_t>(data.size()));
    for (std::uint8_t b : data) frame.push_back(b);
    frame.push_back(Checksum(frame));
    return frame;
}

std::optional<std::vector<std::uint8_t>> BootLoader::Handle(std::span<const std::uint8_t> frame) {
    if (frame.size() < kHeadBytes + 1 || frame[0] != kBootFrameStart) return std::nullopt;
    if (frame.size() != FrameLength(frame)) return std::nullopt;
    if (Checksum(frame.first(frame.size() - 1)) != frame.back()) return std::nullopt;
    const std::uint8_t command = frame[1];
    const std::span<const std::uint8_t> data = frame.subspan(kHeadBytes, frame[2]);
    const auto status = [command](std::uint8_t s) {
        const std::uint8_t one[] = {s};
        return MakeFrame(command, one);
    };
    switch (command) {
        case kBootReadOptionBytes:
            if (!data.empty()) return std::nullopt;
            return MakeFrame(command, m_optionBytes);
        case kBootErase:
            if (data.size() != 1 || data[0] != kBootEraseAll) return status(kBootStatusBadData);
            m_records.clear();
            m_dataBytes = 0;
            m_erased = true;
            m_prepared = false;
            m_verified = false;
            return status(kBootStatusOk);
        case kBootPrepare: {
            if (!data.empty()) return std::nullopt;
            m_prepared = m_erased;
            const std::uint8_t reply[] = {m_erased ? kBootStatusOk : kBootStatusNotErased, 0};
            return MakeFrame(command, reply);
        }
        case kBootWrite:
            return status(WriteRecord(data));
        case kBootVerify: {
            // Nothing to compare before an erase: the flash holds whatever it held.
            const bool matched =
                m_erased && data.size() == 2 && ImageChecksum() == ((data[1] << 8) | data[0]);
            m_verified = matched;
            return status(matched ? kBootVerifyMatched : kBootVerifyFailed);
        }
        default:
            return std::nullopt;
    }
}

std::uint8_t BootLoader::WriteRecord(std::span<const std::uint8_t> data) {
    if (!m_erased) return kBootStatusNotErased;
    if (!m_prepared) return kBootStatusNotPrepared;
    if (data.size() < kRecordHead || std::size_t{data[0]} != data.size() - kRecordHead)
        return kBootStatusBadData;
    if (m_dataBytes + data[0] > kBootFlashBytes) return kBootStatusFull;
    m_records.emplace_back(data.begin(), data.end());
    m_dataBytes += data[0];
    m_verified = false;
    return kBootStatusOk;
}

std::uint16_t BootLoader::ImageChecksum() const {
    unsigned sum = 0;
    for (const auto& record : m_records)
        for (std::size_t i = kRecordHead; i < record.size(); ++i) sum += record[i];
    return static_cast<std::uint16_t>(sum);
}

std::vector<std::uint8_t> BootLoader::StoredData() const {
    std::vector<std::uint8_t> data;
    for (const auto& r : m_records) data.insert(data.end(), r.begin() + kRecordHead, r.end());
    return data;
}

}  // namespace korvex::sim
