// How much of the line's time the frame codec and the reply routing cost: every benchmark
// reports its rate next to the rate the wire allows at 38400 baud, the fastest the
// controllers run, so a ratio far above 1 means the program never holds the line up.
#include <benchmark/benchmark.h>

#include "link/clock.h"
#include "link/frame_codec.h"
#include "link/main_port_router.h"
#include "sim/sim_port.h"

namespace {

using namespace korvex;

// Characters a second at 38400 baud with 10 or 11 bits a character.
constexpr double kCharsPerSecond = 38400.0 / 11.0;

void SetWireRatio(benchmark::State& state, double charsPerItem) {
    state.counters["items_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["wire_items_per_s"] = kCharsPerSecond / charsPerItem;
}

void BM_RtuRequest(benchmark::State& state) {
    for (auto _ : state) {
        auto frame = link::EncodeFrame(true, link::MakeRequestBody(1, 3, 0x4700, 10));
        benchmark::DoNotOptimize(frame);
    }
    SetWireRatio(state, 8);
}
BENCHMARK(BM_RtuRequest);

void BM_AsciiRequest(benchmark::State& state) {
    for (auto _ : state) {
        auto frame = link::EncodeFrame(false, link::MakeRequestBody(1, 3, 0x4700, 10));
        benchmark::DoNotOptimize(frame);
    }
    SetWireRatio(state, 17);
}
BENCHMARK(BM_AsciiRequest);

void BM_CheckAsciiReplyOfTenRegisters(benchmark::State& state) {
    std::string body = ":010314";
    for (int i = 0; i < 20; ++i) body += link::ByteToHex(static_cast<unsigned>(i));
    const std::string reply = link::MakeAsciiFrame(body);
    const std::vector<std::uint8_t> raw(reply.begin(), reply.end());
    const auto request = link::MakeRequestBody(1, 3, 0x4700, 10);
    for (auto _ : state) {
        auto c = link::CheckReply(false, raw, request);
        benchmark::DoNotOptimize(c);
    }
    SetWireRatio(state, static_cast<double>(raw.size()));
}
BENCHMARK(BM_CheckAsciiReplyOfTenRegisters);

// A whole tester exchange through the router and the in-process port: request, reply in three
// chunks, completion.
void BM_TesterExchangeThroughTheRouter(benchmark::State& state) {
    link::ManualClock clock;
    link::ProgramState program;
    sim::SimPort port(clock);
    link::MainPortRouter router(program, port);
    int ended = 0;
    router.TesterExchangeEnded = [&](link::TesterOutcome) { ++ended; };
    router.TesterRepeating = true;
    router.OpenFor(link::owner::Tester, nullptr);
    const std::string request = ":010347010001B3\r\n";
    const std::vector<std::uint8_t> requestBytes(request.begin(), request.end());
    for (auto _ : state) {
        program.ReceiveText.clear();
        router.TesterWaiting = true;
        port.SendRequest(requestBytes);
        port.ArmTimer(router.TesterTimer(), link::kTesterTimerTicks);
        port.DeliverToProgram(std::string_view(":0103"), 2);
        port.DeliverToProgram(std::string_view("0200FA"), 4);
        port.DeliverToProgram(std::string_view("02\r\n"), 6);
        clock.AdvanceBy(6);
        port.Writes.clear();
    }
    benchmark::DoNotOptimize(ended);
    SetWireRatio(state, 17 + 15);
}
BENCHMARK(BM_TesterExchangeThroughTheRouter);

}  // namespace
