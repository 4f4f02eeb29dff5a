// Replay of large record files: the time to open one (header, size, first window), to load
// the window at the middle and at the end, and the memory the reader holds, against the
// file's size. The reader keeps one window of 4096 records, so its memory stays the same for
// a file of ten thousand records and for one of a million (25 MB).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "recorder/record_file.h"

namespace {

using namespace korvex::recorder;

// A record file of `records` records in the temporary folder, written once per run.
const std::string& RecordFileOf(std::int64_t records) {
    static std::map<std::int64_t, std::string> files;
    auto it = files.find(records);
    if (it != files.end()) return it->second;
    const std::string path =
        (std::filesystem::temp_directory_path() /
         ("korvex-bench-" + std::to_string(::getpid()) + "-" + std::to_string(records) + ".rec"))
            .string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    RecordHeader header;
    header.Addresses = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const HeaderBytes h = EncodeHeader(header);
    out.write(reinterpret_cast<const char*>(h.data()), h.size());
    std::vector<std::uint8_t> block;
    block.reserve(4096 * kRecordSize);
    for (std::int64_t n = 0; n < records; ++n) {
        for (int s = 0; s < kSlotCount; ++s) {
            const auto v = static_cast<std::uint16_t>(n % 2000 + s);
            block.push_back(static_cast<std::uint8_t>(v >> 8));
            block.push_back(static_cast<std::uint8_t>(v & 0xFF));
        }
        block.insert(
            block.end(),
            {static_cast<std::uint8_t>(n / 3600 % 24), static_cast<std::uint8_t>(n / 60 % 60),
             static_cast<std::uint8_t>(n % 60), static_cast<std::uint8_t>(n % 256), kEndMark});
        if (block.size() >= 4096 * kRecordSize) {
            out.write(reinterpret_cast<const char*>(block.data()),
                      static_cast<std::streamsize>(block.size()));
            block.clear();
        }
    }
    out.write(reinterpret_cast<const char*>(block.data()),
              static_cast<std::streamsize>(block.size()));
    out.close();
    static struct Cleanup {
        ~Cleanup() {
            for (const auto& [n, p] : files) std::remove(p.c_str());
        }
    } cleanup;
    return files.emplace(records, path).first->second;
}

// Heap bytes in use (glibc), so that what the reader holds is counted exactly.
long HeapInUse() { return static_cast<long>(::mallinfo2().uordblks); }

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
}

void BM_Open(benchmark::State& state) {
    const std::string& path = RecordFileOf(state.range(0));
    for (auto _ : state) {
        RecordReader reader;
        if (!reader.OpenRecordFile(path)) state.SkipWithError("open failed");
        benchmark::DoNotOptimize(reader.Value(0, 0));
    }
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}
BENCHMARK(BM_Open)->Apply(Sizes);

// `where` 0: the middle, 1: the last window.
void Seek(benchmark::State& state, int where) {
    const std::string& path = RecordFileOf(state.range(0));
    RecordReader reader;
    if (!reader.OpenRecordFile(path)) state.SkipWithError("open failed");
    const std::int64_t first = where == 0 ? reader.Total() / 2 : reader.Total() - kWindowRecords;
    for (auto _ : state) {
        // Back to the first window in between, so every load really reads.
        if (!reader.LoadRecordWindow(0) || !reader.LoadRecordWindow(first))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(reader.Value(0, first));
    }
    state.counters["loads_per_iteration"] = 2;
}
void BM_SeekMiddle(benchmark::State& state) { Seek(state, 0); }
void BM_SeekEnd(benchmark::State& state) { Seek(state, 1); }
BENCHMARK(BM_SeekMiddle)->Apply(Sizes);
BENCHMARK(BM_SeekEnd)->Apply(Sizes);

// The memory a reader holds after opening the file and loading windows across all of it.
void BM_ReaderMemory(benchmark::State& state) {
    const std::string& path = RecordFileOf(state.range(0));
    long grown = 0;
    for (auto _ : state) {
        const long before = HeapInUse();
        auto reader = std::make_unique<RecordReader>();
        if (!reader->OpenRecordFile(path)) state.SkipWithError("open failed");
        for (std::int64_t first = 0; first < reader->Total(); first += reader->Total() / 8 + 1)
            reader->LoadRecordWindow(first);
        grown = HeapInUse() - before;
        benchmark::DoNotOptimize(reader.get());
    }
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    state.counters["reader_kB"] = static_cast<double>(grown) / 1024.0;
    state.counters["window_kB"] =
        static_cast<double>(sizeof(RecordWindow) + kWindowRecords * kRecordSize) / 1024.0;
}
BENCHMARK(BM_ReaderMemory)->Apply(Sizes)->Iterations(1);

}  // namespace
