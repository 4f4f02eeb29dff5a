// korvex-cli export of a record file of a million records (ten stations, a recording that runs
// past midnight, a dropped station now and then) against a plain C reader writing the same
// bytes (export_floor.c), both as processes, measured in the same run: the median of RUNS
// timings of each, the two CSV files compared byte for byte.
//   korvex_export_bench [RECORDS] [RUNS]
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "process_timing.h"

namespace {

using namespace korvex::bench;

// A recording of `records` samples of ten stations every half second, from 22:00 on.
void WriteRecordFile(const std::string& path, std::int64_t records) {
    std::vector<std::uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0};
    bytes.reserve(12 + static_cast<std::size_t>(records) * 25);
    for (std::int64_t n = 0; n < records; ++n) {
        std::uint8_t rec[25] = {};
        for (int s = 0; s < 10; ++s) {
            int v = static_cast<int>(2500 + 400 * s + 1500 * std::sin(n / 700.0 + s)) - 3000;
            if ((n + s) % 977 == 0) v = 0x80A5;
            const auto w = static_cast<std::uint16_t>(v);
            rec[2 * s] = static_cast<std::uint8_t>(w >> 8);
            rec[2 * s + 1] = static_cast<std::uint8_t>(w & 0xFF);
        }
        const std::int64_t ms = 22LL * 3600 * 1000 + n * 500;
        const std::int64_t second = ms / 1000 % 86400;
        rec[20] = static_cast<std::uint8_t>(second / 3600);
        rec[21] = static_cast<std::uint8_t>(second / 60 % 60);
        rec[22] = static_cast<std::uint8_t>(second % 60);
        rec[23] = static_cast<std::uint8_t>(ms % 1000 % 256);
        rec[24] = 0x5A;
        bytes.insert(bytes.end(), rec, rec + 25);
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

int main(int argc, char** argv) {
    const std::int64_t records = argc > 1 ? std::atoll(argv[1]) : 1'000'000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
    char folderTemplate[] = "/tmp/korvex-export-bench-XXXXXX";
    if (!mkdtemp(folderTemplate)) return 1;
    const std::string folder = folderTemplate;
    const std::string rec = folder + "/line.rec";
    WriteRecordFile(rec, records);
    const std::string viaCli = folder + "/cli.csv";
    const std::string viaFloor = folder + "/floor.csv";
    const std::vector<std::string> env = {"KORVEX_CONFIG_DIR=" + folder};

    std::vector<double> cli;
    std::vector<double> floor;
    for (int i = 0; i < runs; ++i) {
        cli.push_back(TimeToExit({KORVEX_CLI_PATH, "export", rec, "-o", viaCli}, env));
        floor.push_back(TimeToExit({KORVEX_EXPORT_FLOOR_PATH, rec, viaFloor}));
    }
    const bool same = Contents(viaCli) == Contents(viaFloor);
    const auto size = std::filesystem::file_size(viaCli);
    std::printf("export of %lld records (%.1f MB of CSV), median of %d runs; the same bytes: %s\n",
                static_cast<long long>(records), size / 1e6, runs, same ? "yes" : "NO");
    const bool met = PrintRatio("korvex-cli export FILE.rec -o FILE.csv", Median(cli) / 1000,
                                Median(floor) / 1000, 2.0, "s");
    std::filesystem::remove_all(folder);
    return met && same ? 0 : 1;
}
