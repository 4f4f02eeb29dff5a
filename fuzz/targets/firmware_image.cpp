// The .kvc image reader, fed a password key (the first two bytes, modulo 10000) and then the
// file's bytes. The file is handed over in a buffer of exactly its size, so that a read past
// its end shows under AddressSanitizer.
//
// What must hold: only a valid image (or one without records) is stored, and then the store
// holds the header's N records of L <= 31, each summing to 0, whose data sum is the header's
// checksum, and scrambling them again with the key gives back the file's records byte for
// byte; a refused image leaves the store empty and the update disabled; the password is asked
// only of a scrambled file; a store that held an image before gives the same result.

#include "firmware/firmware_image.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "../fuzz_support.h"

namespace {

namespace fw = korvex::firmware;

void CheckStored(const std::vector<std::uint8_t>& file, int key, const fw::FirmwareImage& store,
                 const fw::ImageDescription& d) {
    const std::string hex = korvex::fuzz::Hex(file);
    const int count = file[0] << 8 | file[1];
    KORVEX_FUZZ_CHECK(store.RecordCount() == count && count <= fw::kMaxRecords, hex);
    KORVEX_FUZZ_CHECK(store.Checksum() == (file[2] << 8 | file[3]), hex);
    KORVEX_FUZZ_CHECK(store.Model() != fw::ImageModel::Unknown, hex);
    KORVEX_FUZZ_CHECK(d.UpdateEnabled == (count > 0) && store.Updatable() == (count > 0), hex);
    KORVEX_FUZZ_CHECK(
        d.Verdict == (count > 0 ? fw::OpenVerdict::Valid : fw::OpenVerdict::NoRecords), hex);
    std::uint16_t dataSum = 0;
    std::size_t at = fw::kHeaderBytes;
    for (int i = 0; i < count; ++i) {
        const auto record = store.Record(i);
        KORVEX_FUZZ_CHECK(record.size() == record[0] + 4u && record[0] <= fw::kMaxRecordData, hex);
        KORVEX_FUZZ_CHECK(store.WritePayload(i).size() == record.size() - 1, hex);
        KORVEX_FUZZ_CHECK(at + record.size() <= file.size(), hex);
        const int raise = i < count / 2 ? key / 100 : key % 100;
        std::uint8_t sum = 0;
        for (std::size_t k = 0; k < record.size(); ++k) {
            sum = static_cast<std::uint8_t>(sum + record[k]);
            const auto scrambled =
                static_cast<std::uint8_t>(k == 0 ? record[k] : record[k] + raise);
            KORVEX_FUZZ_CHECK(scrambled == file[at + k], hex + " record " + std::to_string(i));
            if (k >= 3 && k + 1 < record.size())
                dataSum = static_cast<std::uint16_t>(dataSum + record[k]);
        }
        KORVEX_FUZZ_CHECK(sum == 0, hex);
        at += record.size();
    }
    KORVEX_FUZZ_CHECK(dataSum == store.Checksum(), hex);
    const auto data = store.DataBytes();
    KORVEX_FUZZ_CHECK(data.size() == at - fw::kHeaderBytes - 4u * static_cast<unsigned>(count),
                      hex);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    korvex::fuzz::FuzzInput in(data, size);
    const int key = in.Word() % 10000;
    const std::vector<std::uint8_t> rest = in.Rest();
    // A heap buffer of the file's size only: no slack to hide a read past the end.
    const std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[rest.size()]);
    std::copy(rest.begin(), rest.end(), buffer.get());
    const std::span<const std::uint8_t> file(buffer.get(), rest.size());

    int asked = 0;
    const auto prompt = [&] {
        ++asked;
        return key;
    };
    fw::FirmwareImage store;
    const auto d = fw::DecodeImage(file, "fuzz.kvc", prompt, store);
    const std::string hex = korvex::fuzz::Hex(rest);
    KORVEX_FUZZ_CHECK(asked == 0 || (rest.size() >= fw::kHeaderBytes && rest[8] != 0), hex);
    if (rest.size() < fw::kHeaderBytes)
        KORVEX_FUZZ_CHECK(d.Verdict == fw::OpenVerdict::DataLengthError, hex);
    if (store.Valid()) {
        CheckStored(rest, rest[8] != 0 ? key : 0, store, d);
    } else {
        KORVEX_FUZZ_CHECK(store.RecordCount() == 0 && !store.Updatable() && !d.UpdateEnabled, hex);
        KORVEX_FUZZ_CHECK(d.Verdict != fw::OpenVerdict::Valid &&
                              d.Verdict != fw::OpenVerdict::NoRecords && d.ChecksumText.empty(),
                          hex);
    }

    // Opened again into a store that held an image: the same verdict and the same records.
    static const std::vector<std::uint8_t> kGood = {0, 1, 0, 1, 11, 1, 0,   5,
                                                    0, 0, 1, 0, 0,  1, 0xFE};
    fw::FirmwareImage again;
    KORVEX_FUZZ_CHECK(fw::DecodeImage(kGood, "good.kvc", nullptr, again).UpdateEnabled, "kGood");
    const auto d2 = fw::DecodeImage(file, "fuzz.kvc", prompt, again);
    KORVEX_FUZZ_CHECK(d2.Verdict == d.Verdict && again.Valid() == store.Valid() &&
                          again.DataBytes() == store.DataBytes(),
                      hex);
    return 0;
}
