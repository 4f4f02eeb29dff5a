// Writes .kvc firmware images for the tests, straight from the byte layout and independently
// of the reader: a 10-byte big-endian header, then per record L, the header word, L data
// bytes and the byte that makes the record's 8-bit sum 0; with a password every record byte
// but the first is raised by the password's first two digits (records i < N / 2) or its last
// two digits (the rest), modulo 256.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace korvex::firmware::testing {

struct TestRecord {
    std::uint16_t Header = 0;
    std::vector<std::uint8_t> Data;
};

struct ImageBuilder {
    std::uint8_t ModelCode = 12;
    std::uint8_t Major = 1, Minor1 = 0, Minor2 = 5;
    std::string Password;  // four digits, or empty for a plain image
    std::vector<TestRecord> Records;
    // Changes made after the layout is written, to make bad files.
    int CountOverride = -1;          // header N
    int ChecksumDelta = 0;           // added to the header checksum
    int BreakRecordSum = -1;         // this record's checksum byte is off by one
    std::size_t CutTail = 0;         // bytes removed from the end of the file
    std::vector<std::uint8_t> Tail;  // bytes appended after the last record

    std::uint16_t DataSum() const {
        std::uint16_t sum = 0;
        for (const auto& r : Records)
            for (auto b : r.Data) sum = static_cast<std::uint16_t>(sum + b);
        return sum;
    }

    std::vector<std::uint8_t> Bytes() const {
        const int n = CountOverride >= 0 ? CountOverride : static_cast<int>(Records.size());
        const auto checksum = static_cast<std::uint16_t>(DataSum() + ChecksumDelta);
        std::vector<std::uint8_t> out = {static_cast<std::uint8_t>(n >> 8),
                                         static_cast<std::uint8_t>(n),
                                         static_cast<std::uint8_t>(checksum >> 8),
                                         static_cast<std::uint8_t>(checksum),
                                         ModelCode,
                                         Major,
                                         Minor1,
                                         Minor2,
                                         static_cast<std::uint8_t>(Password.empty() ? 0 : 1),
                                         0};
        const int size = static_cast<int>(Records.size());
        for (int i = 0; i < size; ++i) {
            const auto& r = Records[static_cast<std::size_t>(i)];
            std::vector<std::uint8_t> rec = {static_cast<std::uint8_t>(r.Data.size()),
                                             static_cast<std::uint8_t>(r.Header >> 8),
                                             static_cast<std::uint8_t>(r.Header)};
            rec.insert(rec.end(), r.Data.begin(), r.Data.end());
            std::uint8_t sum = 0;
            for (auto b : rec) sum = static_cast<std::uint8_t>(sum + b);
            rec.push_back(static_cast<std::uint8_t>(0x100 - sum));
            if (i == BreakRecordSum) ++rec.back();
            if (!Password.empty()) {
                const auto& digits = i < size / 2 ? Password.substr(0, 2) : Password.substr(2, 2);
                const int raise = std::stoi(digits);
                for (std::size_t k = 1; k < rec.size(); ++k)
                    rec[k] = static_cast<std::uint8_t>(rec[k] + raise);
            }
            out.insert(out.end(), rec.begin(), rec.end());
        }
        out.resize(out.size() - CutTail);
        out.insert(out.end(), Tail.begin(), Tail.end());
        return out;
    }

    void WriteTo(const std::string& path) const {
        const auto bytes = Bytes();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
};

// `count` records of `length` data bytes each: record i holds i + k + 1 at data byte k, and
// header word 0x1000 + i, so every record differs from the others.
inline std::vector<TestRecord> CountingRecords(int count, int length) {
    std::vector<TestRecord> out;
    for (int i = 0; i < count; ++i) {
        TestRecord r{static_cast<std::uint16_t>(0x1000 + i), {}};
        for (int k = 0; k < length; ++k) r.Data.push_back(static_cast<std::uint8_t>(i + k + 1));
        out.push_back(r);
    }
    return out;
}

}  // namespace korvex::firmware::testing
