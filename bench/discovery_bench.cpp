// The search for controllers over the in-process line with wire time on (ManualClock): at each
// baud, how many probes a second of line time the search runs against the wire limit of the
// same probes (the request's characters, then the two-tick window in which nobody answers),
// and the time of the whole search (247 stations, every combination) against the 68 minutes
// the old estimate of 183 ms a probe announces. CPU time per probe is the benchmark's own. At the
// end, the whole search, normal and fast, beside its floor, in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "link/clock.h"
#include "link/main_port_router.h"
#include "link/program_state.h"
#include "setup/discovery.h"
#include "sim/line.h"
#include "sim/sim_port.h"

namespace {

using namespace korvex;

struct Rig {
    Rig() {
        state.LinkSettings.Word = 256 + 36;
        link::DecodeLinkSettings(state.LinkSettings);
        state.MainPortClient = link::MainPortClientKind::LinkSetup;
        sim::Attach(port, line);
        sim::LineTiming timing;
        timing.WireTime = true;
        timing.TurnaroundMs = 5;
        line.SetTiming(timing);
        router.HandleLinkSetupReply = [this] { discovery.HandleLinkSetupReply(); };
        discovery.QuickFirst = false;
    }
    // Runs one search; returns the line time it took, in ms.
    std::int64_t Search() {
        port.Writes.clear();
        const std::int64_t start = clock.NowMs();
        discovery.SetStartBtClick();
        clock.RunUntil([&] { return !discovery.Searching(); }, 24LL * 3600 * 1000);
        return clock.NowMs() - start;
    }

    link::ManualClock clock;
    link::ProgramState state;
    sim::SimPort port{clock};
    sim::SimLine line{clock};
    link::MainPortRouter router{state, port};
    setup::Discovery discovery{state, router, clock};
};

// One combination (the baud of the argument, 8E1 ASCII) over 16 stations, one of which answers.
void BM_ProbesAtBaud(benchmark::State& st) {
    const int baudPosition = static_cast<int>(st.range(0));
    const int c = setup::CombinationOf({baudPosition, 1, 1, 0, 0});
    Rig rig;
    const link::PortSettings s = setup::PortSettingsOf(c);
    rig.line.Add(sim::Family::KVN, 3, {s.Baud, 8, link::Parity::Even, 1, false});
    rig.discovery.Filters = setup::FiltersOf(c, 1);
    std::int64_t lineMs = 0;
    std::int64_t probes = 0;
    for (auto _ : st) {
        lineMs += rig.Search();
        probes += rig.discovery.ProbesSent();
    }
    st.counters["baud"] = s.Baud;
    st.counters["line_probes_per_s"] = probes * 1000.0 / static_cast<double>(lineMs);
    st.counters["wire_limit_probes_per_s"] = 1000.0 / setup::ProbeMs(c);
    st.counters["cpu_probes_per_s"] =
        benchmark::Counter(static_cast<double>(probes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProbesAtBaud)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The whole search: 22230 probes over a line with a few controllers.
void BM_FullSearch(benchmark::State& st) {
    Rig rig;
    rig.line.Add(sim::Family::KVN, 7, {19200, 7, link::Parity::Even, 1, false});
    rig.line.Add(sim::Family::KVN, 10, {9600, 8, link::Parity::None, 1, true});
    rig.line.Add(sim::Family::KVM, 1, sim::LineFormat::ProgramDefault());
    std::int64_t lineMs = 0;
    for (auto _ : st) lineMs = rig.Search();
    st.counters["probes"] = rig.discovery.ProbesSent();
    st.counters["hits"] = static_cast<double>(rig.discovery.Hits().size());
    st.counters["line_minutes"] = static_cast<double>(lineMs) / 60000.0;
    st.counters["estimate_183ms_minutes"] = 22230 * 0.183 / 60.0;
}
BENCHMARK(BM_FullSearch)->Iterations(1)->Unit(benchmark::kSecond);

// The whole search side by side with its floor, in line time: the request, the reply and the
// controller's delay for every probe, with no window at all. The normal search waits its two
// ticks where nobody answers; the fast one the reply's wire time and FastReplyMs.
struct SideBySideCase {
    const char* What;
    int TurnaroundMs;  // the controllers' delay
    int FastReplyMs;   // the fast search's allowance
};

double FloorMinutes(int turnaroundMs) {
    double ms = 0;
    for (int c : setup::SearchCombinations({}))
        ms += 247 * (setup::FastProbeMs(c, 0) + turnaroundMs);
    return ms / 60000.0;
}

double SearchMinutes(int turnaroundMs, bool fast, int fastReplyMs) {
    Rig rig;
    sim::LineTiming timing;
    timing.WireTime = true;
    timing.TurnaroundMs = turnaroundMs;
    rig.line.SetTiming(timing);
    rig.line.Add(sim::Family::KVN, 7, {19200, 7, link::Parity::Even, 1, false});
    rig.line.Add(sim::Family::KVN, 10, {9600, 8, link::Parity::None, 1, true});
    rig.line.Add(sim::Family::KVM, 1, sim::LineFormat::ProgramDefault());
    rig.discovery.Fast = fast;
    rig.state.FastReplyMs = fastReplyMs;
    return static_cast<double>(rig.Search()) / 60000.0;
}

bool SideBySide() {
    const SideBySideCase cases[] = {
        {"controllers answering in 20 ms, FastReplyMs 20 (the default)", 20, 20},
        {"controllers answering in 5 ms, FastReplyMs 5", 5, 5},
        {"controllers answering in 5 ms, FastReplyMs 20 (the default)", 5, 20},
    };
    std::printf("\nthe whole search (22230 probes, 247 stations, every combination), line time:\n");
    bool met = true;
    for (const SideBySideCase& k : cases) {
        const double floor = FloorMinutes(k.TurnaroundMs);
        const double normal = SearchMinutes(k.TurnaroundMs, false, k.FastReplyMs);
        const double fast = SearchMinutes(k.TurnaroundMs, true, k.FastReplyMs);
        const double ratio = fast / floor;
        std::printf(
            "  %s:\n    normal %.1f min (%.2fx), fast %.1f min, floor (request + reply + "
            "delay) %.1f min, fast/floor %.2f, goal <= 1.1: %s\n",
            k.What, normal, normal / floor, fast, floor, ratio, ratio <= 1.1 ? "met" : "NOT MET");
        if (k.TurnaroundMs == k.FastReplyMs) met &= ratio <= 1.1;
    }
    return met;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return SideBySide() ? 0 : 1;
}
