#include "firmware/firmware_image.h"

#include <new>

#include "link/whole_file.h"

namespace korvex::firmware {

std::span<const std::uint8_t> FirmwareImage::Record(int i) const {
    const auto& slot = m_slots.at(static_cast<std::size_t>(i));
    return {slot.data(), static_cast<std::size_t>(slot[0]) + 4};
}

std::span<const std::uint8_t> FirmwareImage::WritePayload(int i) const {
    return Record(i).first(Record(i).size() - 1);
}

std::vector<std::uint8_t> FirmwareImage::DataBytes() const {
    std::vector<std::uint8_t> out;
    for (const auto& slot : m_slots)
        out.insert(out.end(), slot.begin() + 3, slot.begin() + 3 + slot[0]);
    return out;
}

void FirmwareImage::Invalidate() {
    m_slots.clear();
    m_checksum = 0;
    m_model = ImageModel::Unknown;
    m_valid = false;
}

int PasswordKey(std::string_view text) {
    int key = 0;
    int digits = 0;
    for (char c : text) {
        if (c < '0' || c > '9') continue;
        if (++digits > 4) return -1;
        key = key * 10 + (c - '0');
    }
    return key;
}

std::string VersionText(std::uint8_t major, std::uint8_t minor1, std::uint8_t minor2) {
    const unsigned minor = (minor1 * 16u + minor2) & 0xFFu;
    std::string out = "V" + std::to_string(major) + ".";
    out += link::msg::kHexDigits[minor >> 4];
    out += link::msg::kHexDigits[minor & 0xF];
    return out;
}

namespace {

std::string HexByte(std::uint8_t b) {
    return {link::msg::kHexDigits[b >> 4], link::msg::kHexDigits[b & 0xF]};
}

std::uint16_t BigEndian(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

const std::string kDataLengthText{link::msg::kFirmwareErrorTexts[0]};

// Every record's L fits a slot, N fits the store and the last record ends where the file does.
// L is never scrambled, so this holds before any password is asked.
bool RecordsFit(std::span<const std::uint8_t> bytes, int count) {
    if (count > kMaxRecords) return false;
    std::size_t at = kHeaderBytes;
    for (int i = 0; i < count; ++i) {
        if (at >= bytes.size() || bytes[at] > kMaxRecordData) return false;
        at += bytes[at] + 4u;
        if (at > bytes.size()) return false;
    }
    // An image is exactly its records: anything after the last one (a second copy, padding,
    // a file cut together from two) is no image the boot loader should be given.
    return at == bytes.size();
}

}  // namespace

// Fills the store from bytes already known to fit it.
class ImageDecoder {
  public:
    static bool Unscramble(std::span<const std::uint8_t> bytes, int count, int key,
                           FirmwareImage& store, std::uint16_t& dataSum) {
        const auto firstHalf = static_cast<std::uint8_t>(key / 100);
        const auto secondHalf = static_cast<std::uint8_t>(key % 100);
        store.m_slots.assign(static_cast<std::size_t>(count), {});
        dataSum = 0;
        std::size_t at = kHeaderBytes;
        for (int i = 0; i < count; ++i) {
            auto& slot = store.m_slots[static_cast<std::size_t>(i)];
            const std::size_t length = bytes[at] + 4u;
            const std::uint8_t offset = i < count / 2 ? firstHalf : secondHalf;
            std::uint8_t sum = 0;
            for (std::size_t k = 0; k < length; ++k) {
                slot[k] = k == 0 ? bytes[at] : static_cast<std::uint8_t>(bytes[at + k] - offset);
                sum = static_cast<std::uint8_t>(sum + slot[k]);
                if (k >= 3 && k < length - 1)
                    dataSum = static_cast<std::uint16_t>(dataSum + slot[k]);
            }
            if (sum != 0) return false;
            at += length;
        }
        return true;
    }

    static void Arm(FirmwareImage& store, ImageModel model, std::uint16_t checksum) {
        store.m_model = model;
        store.m_checksum = checksum;
        store.m_valid = true;
    }
};

ImageDescription DecodeImage(std::span<const std::uint8_t> bytes, const std::string& path,
                             const PasswordPrompt& askPassword, FirmwareImage& store) {
    store.Invalidate();
    ImageDescription d;
    d.FileNameText = path;
    d.Verdict = OpenVerdict::DataLengthError;
    if (bytes.size() < kHeaderBytes) {
        d.FileNameText = kDataLengthText;
        return d;
    }
    const std::uint8_t modelCode = bytes[4];
    const ImageModel model = modelCode == kModelCodeKvm   ? ImageModel::Kvm
                             : modelCode == kModelCodeKvn ? ImageModel::Kvn
                                                          : ImageModel::Unknown;
    d.ModelText = model == ImageModel::Kvm   ? "KVM"
                  : model == ImageModel::Kvn ? "KVN"
                                             : std::string(link::msg::Unknown);
    d.AddressVisible = model == ImageModel::Kvn;
    d.VersionText = VersionText(bytes[5], bytes[6], bytes[7]);

    const int count = BigEndian(bytes, 0);
    if (!RecordsFit(bytes, count)) {
        d.FileNameText = kDataLengthText;
        return d;
    }
    const int key = bytes[8] != 0 && askPassword ? askPassword() : 0;
    std::uint16_t dataSum = 0;
    // A key outside 0..9999 is no password at all: no record can be read with it.
    const bool recordsGood =
        key >= 0 && key <= 9999 && ImageDecoder::Unscramble(bytes, count, key, store, dataSum);
    if (!recordsGood || model == ImageModel::Unknown) {
        store.Invalidate();
        d.FileNameText = kDataLengthText;
        return d;
    }
    const std::uint16_t checksum = BigEndian(bytes, 2);
    if (dataSum != checksum) {
        store.Invalidate();
        d.Verdict = OpenVerdict::ChecksumMismatch;
        d.FileNameText = std::string(link::msg::ProgramChecksumError);
        return d;
    }
    ImageDecoder::Arm(store, model, checksum);
    d.ChecksumText = HexByte(bytes[2]) + " " + HexByte(bytes[3]);
    if (count == 0) {
        d.Verdict = OpenVerdict::NoRecords;
        d.StatusText = kNoRecordsText;
        return d;
    }
    d.Verdict = OpenVerdict::Valid;
    d.UpdateEnabled = true;
    return d;
}

ImageDescription OpenImageFile(const std::string& path, const PasswordPrompt& askPassword,
                               FirmwareImage& store) {
    store.Invalidate();
    ImageDescription d;
    d.FileNameText = path;
    d.Verdict = OpenVerdict::CannotOpen;
    d.BoxText = std::string(link::msg::FirmwareFileOpenError);
    d.BoxCaption = std::string(link::msg::FileErrorCaption);
    std::vector<std::uint8_t> bytes;
    link::WholeFileRead read = link::WholeFileRead::CannotOpen;
    try {
        read = link::ReadWholeFile(path, kMaxImageFileBytes, bytes);
    } catch (const std::bad_alloc&) {
        d.Verdict = OpenVerdict::NoMemory;
        d.BoxText = std::string(link::msg::FirmwareFileMemoryError);
        d.BoxCaption = std::string(link::msg::MemoryErrorCaption);
        return d;
    }
    switch (read) {
        case link::WholeFileRead::Good:
            return DecodeImage(bytes, path, askPassword, store);
        case link::WholeFileRead::TooLong:
            // Larger than the largest image the store holds: refused by its length alone,
            // without reading it.
            d.Verdict = OpenVerdict::DataLengthError;
            d.FileNameText = kDataLengthText;
            d.BoxText.clear();
            d.BoxCaption.clear();
            return d;
        case link::WholeFileRead::CannotOpen:
        case link::WholeFileRead::CannotRead:
            break;
    }
    return d;
}

}  // namespace korvex::firmware
