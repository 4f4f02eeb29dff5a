// How many poll cycles a second the monitor's engine runs against simulated controllers when
// the line costs no time (ManualClock, no wire time), next to how many the wire allows at 9600
// and 38400 baud for the same frames (10 bits a character: 7E1 or 8N1) and, with several RTU
// stations, the pause between their requests at that baud (the third argument, RtuGapMs). A
// ratio far above 1 means the engine never holds the line up; the line, not the program, sets
// the pace.
//
// The fourth argument puts the traffic log on the line: 0 nobody listens (the tap's cost is one
// flag test per request and event), 1 a listener that keeps every record as the log window does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "link/clock.h"
#include "link/program_state.h"
#include "link/rtu_gap.h"
#include "link/traffic.h"
#include "monitor/monitor_engine.h"
#include "sim/line.h"
#include "sim/sim_port.h"

namespace {

using namespace korvex;

constexpr double kBitsPerCharacter = 10.0;

struct Bench {
    Bench(bool rtu, int stations, int gapMs) : rtu(rtu), stations(stations) {
        state.RtuGapMs = gapMs;
        auto& s = state.LinkSettings;
        s.ComNumber = 1;
        s.Baud = 9600;
        s.DataBits = rtu ? 8 : 7;
        s.ParityCode = rtu ? 0 : 1;
        s.StopBits = 1;
        s.Rtu = rtu;
        sim::Attach(port, line);
        // Count what the line sends back, so that the wire's share is computed from the frames.
        auto transmit = line.Transmit;
        line.Transmit = [this, transmit](std::vector<std::uint8_t> bytes, std::int64_t delayMs) {
            replyBytes += bytes.size();
            transmit(std::move(bytes), delayMs);
        };
        auto heard = port.OnProgramWrite;
        port.OnProgramWrite = [this, heard](std::span<const std::uint8_t> bytes,
                                            const link::PortSettings& settings) {
            requestBytes += bytes.size();
            ++requests;
            heard(bytes, settings);
        };
        const sim::LineFormat format{9600, s.DataBits,
                                     rtu ? link::Parity::None : link::Parity::Even, 1, rtu};
        const sim::Family families[] = {sim::Family::KVM, sim::Family::KV7, sim::Family::KVN,
                                        sim::Family::KVL};
        engine.CycleCompleted = [this] { ++cycles; };
        engine.FormShow();
        for (int i = 0; i < stations; ++i) {
            line.Add(families[i % 4], static_cast<std::uint8_t>(i + 1), format);
            engine.ComAddr0Change(i, i + 1);
            engine.RunBt0Click(i);
        }
        RunCycles(3);  // identified, capability read, parameter block read once
    }
    void RunCycles(std::uint64_t n) {
        const std::uint64_t target = cycles + n;
        clock.RunUntil([&] { return cycles >= target; }, 3'600'000);
    }
    std::uint64_t LineBytes() const { return requestBytes + replyBytes; }

    // The wire's milliseconds for one cycle at `baud`: the characters and the RTU gaps.
    double WireMsPerCycle(double baud, double bytesPerCycle, double requestsPerCycle) const {
        double ms = bytesPerCycle * kBitsPerCharacter * 1000.0 / baud;
        if (rtu && stations > 1) {
            link::PortSettings at;
            at.Baud = static_cast<int>(baud);
            ms += requestsPerCycle * link::RtuGapAt(state.RtuGapMs, at);
        }
        return ms;
    }

    bool rtu;
    int stations;
    link::ManualClock clock;
    link::ProgramState state;
    sim::SimPort port{clock};
    sim::SimLine line{clock};
    monitor::MonitorEngine engine{state, port, clock};
    std::uint64_t cycles = 0;
    std::uint64_t requestBytes = 0;
    std::uint64_t replyBytes = 0;
    std::uint64_t requests = 0;
};

// A listener that keeps the records, at most as many as the log window does.
struct LogListener {
    LogListener() {
        id = link::Traffic().AddListener([this](const link::TrafficRecord& r) {
            records.push_back(r);
            if (records.size() > 100'000) records.pop_front();
        });
    }
    ~LogListener() { link::Traffic().RemoveListener(id); }
    std::deque<link::TrafficRecord> records;
    link::TrafficTap::ListenerId id = 0;
};

// Arguments: framing (0 ASCII, 1 RTU), number of stations, RTU gap in milliseconds, traffic
// log (0 nobody listens, 1 a listener keeps the records).
void BM_PollCycles(benchmark::State& st) {
    std::optional<LogListener> log;
    if (st.range(3) != 0) log.emplace();
    Bench bench(st.range(0) != 0, static_cast<int>(st.range(1)), static_cast<int>(st.range(2)));
    const std::uint64_t cyclesBefore = bench.cycles;
    const std::uint64_t bytesBefore = bench.LineBytes();
    const std::uint64_t requestsBefore = bench.requests;
    double seconds = 0;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        bench.RunCycles(1);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // The port keeps every write for the tests; a long run must not grow without end.
        if (bench.port.Writes.size() > 100'000) bench.port.Writes.clear();
    }
    const double cycles = static_cast<double>(bench.cycles - cyclesBefore);
    const double bytesPerCycle =
        cycles > 0 ? static_cast<double>(bench.LineBytes() - bytesBefore) / cycles : 0;
    const double requestsPerCycle =
        cycles > 0 ? static_cast<double>(bench.requests - requestsBefore) / cycles : 0;
    const double engineRate = seconds > 0 ? cycles / seconds : 0;
    st.counters["cycles_per_s"] = engineRate;
    st.counters["chars_per_cycle"] = bytesPerCycle;
    for (const double baud : {9600.0, 38400.0}) {
        const double wireMs = bench.WireMsPerCycle(baud, bytesPerCycle, requestsPerCycle);
        const double wireRate = wireMs > 0 ? 1000.0 / wireMs : 0;
        const char* wireName = baud < 10000 ? "wire_cycles_per_s_9600" : "wire_cycles_per_s_38400";
        const char* ratioName = baud < 10000 ? "ratio_9600" : "ratio_38400";
        st.counters[wireName] = wireRate;
        st.counters[ratioName] = wireRate > 0 ? engineRate / wireRate : 0;
    }
}
BENCHMARK(BM_PollCycles)
    ->ArgNames({"rtu", "stations", "gap_ms", "log"})
    ->Args({0, 1, link::kDefaultRtuGapMs, 0})
    ->Args({0, 4, link::kDefaultRtuGapMs, 0})
    ->Args({0, 4, link::kDefaultRtuGapMs, 1})
    ->Args({1, 1, link::kDefaultRtuGapMs, 0})
    ->Args({1, 4, link::kDefaultRtuGapMs, 0})
    ->Args({1, 4, link::kDefaultRtuGapMs, 1})
    ->Args({1, 4, 0, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
