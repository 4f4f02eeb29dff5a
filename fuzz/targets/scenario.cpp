// The simulator's scenario reader, fed the input as a scenario file, and the line it sets up:
// a scenario that is read is applied to a line of the four families, which then answers a
// read of every station while its faults strike.
//
// What must hold: a file is read or refused, never both or neither; a refusal names the file
// and a line that exists; what is read is within the ranges the reader offers (probabilities
// 0 to 100 %, counts, milliseconds, chunks, stations 1 to 247, finite process values); applying
// it succeeds or names why with nothing changed; and the line then runs idle.

#include "sim/scenario.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "../fuzz_support.h"
#include "link/clock.h"
#include "link/frame_codec.h"
#include "sim/controller.h"
#include "sim/line.h"

namespace {

namespace link = korvex::link;
namespace sim = korvex::sim;

constexpr const char* kOrigin = "fuzz.scenario";
// The longest a faulty reply can take: late-by and every split gap at their limits.
constexpr std::int64_t kSettleMs = 24 * 60 * 60 * 1000;

std::size_t LineCount(std::string_view text) {
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n';
    return lines + 1;
}

void CheckFaults(const sim::FaultSettings& f, const std::string& where) {
    for (const auto& rule : f.Rules) {
        if (!rule) continue;
        KORVEX_FUZZ_CHECK(rule->Probability >= 0.0 && rule->Probability <= 1.0,
                          where + ": probability " + std::to_string(rule->Probability));
        KORVEX_FUZZ_CHECK(rule->Count >= 0, where);
    }
    if (f.LateByMs) KORVEX_FUZZ_CHECK(*f.LateByMs >= 0 && *f.LateByMs <= 600'000, where);
    if (f.SplitGapMs) KORVEX_FUZZ_CHECK(*f.SplitGapMs >= 0 && *f.SplitGapMs <= 600'000, where);
    if (f.SplitChunks) KORVEX_FUZZ_CHECK(*f.SplitChunks >= 2 && *f.SplitChunks <= 256, where);
    if (f.TruncateBy) KORVEX_FUZZ_CHECK(*f.TruncateBy >= 1 && *f.TruncateBy <= 512, where);
    if (f.StrayBytes) KORVEX_FUZZ_CHECK(!f.StrayBytes->empty(), where);
    if (f.WrongStation) KORVEX_FUZZ_CHECK(*f.WrongStation >= 1 && *f.WrongStation <= 247, where);
}

void CheckRefusal(const std::string& error, std::size_t lines) {
    const std::string prefix = std::string(kOrigin) + ":";
    KORVEX_FUZZ_CHECK(error.rfind(prefix, 0) == 0, error);
    const std::size_t number = std::strtoul(error.c_str() + prefix.size(), nullptr, 10);
    KORVEX_FUZZ_CHECK(number >= 1 && number <= lines, error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t lines = LineCount(text);
    std::string error;
    const auto scenario = sim::ParseScenario(text, kOrigin, &error);
    if (!scenario) {
        CheckRefusal(error, lines);
        return 0;
    }
    KORVEX_FUZZ_CHECK(error.empty(), "read, and refused: " + error);
    CheckFaults(scenario->LineFaults, "[line]");
    if (scenario->TurnaroundMs)
        KORVEX_FUZZ_CHECK(*scenario->TurnaroundMs >= 0 && *scenario->TurnaroundMs <= 600'000,
                          "[line] turnaround");
    for (const auto& [station, s] : scenario->Stations) {
        const std::string where = "[station " + std::to_string(station) + "]";
        KORVEX_FUZZ_CHECK(station >= 1 && station <= 247, where);
        KORVEX_FUZZ_CHECK(s.Line >= 1 && static_cast<std::size_t>(s.Line) <= lines, where);
        CheckFaults(s.Faults, where);
        if (s.ProcessValue)
            KORVEX_FUZZ_CHECK(std::isfinite(*s.ProcessValue),
                              where + " pv " + std::to_string(*s.ProcessValue));
        if (s.SetValue)
            KORVEX_FUZZ_CHECK(std::isfinite(*s.SetValue),
                              where + " sv " + std::to_string(*s.SetValue));
        if (s.PvError && *s.PvError) KORVEX_FUZZ_CHECK(**s.PvError >= 1 && **s.PvError <= 7, where);
        if (s.TurnaroundMs)
            KORVEX_FUZZ_CHECK(*s.TurnaroundMs >= 0 && *s.TurnaroundMs <= 600'000, where);
    }

    link::ManualClock clock;
    sim::SimLine line(clock);
    line.Add(sim::Family::KVL, 1);
    line.Add(sim::Family::KVM, 2);
    line.Add(sim::Family::KVN, 3);
    line.Add(sim::Family::KV7, 4);
    const auto before = line.LineFaults();
    if (!sim::ApplyScenario(*scenario, line, &error)) {
        CheckRefusal(error, lines);
        KORVEX_FUZZ_CHECK(line.LineFaults() == before, "a refused scenario changed the line");
        return 0;
    }

    int replies = 0;
    line.Transmit = [&](std::vector<std::uint8_t>, std::int64_t delayMs) {
        KORVEX_FUZZ_CHECK(delayMs >= 0, std::to_string(delayMs));
        ++replies;
    };
    const link::PortSettings master{1, "", 9600, 7, 1, link::Parity::Even};
    for (int round = 0; round < 3; ++round) {
        for (std::uint8_t station = 1; station <= 4; ++station) {
            line.Receive(link::EncodeFrame(false, link::MakeRequestBody(station, 3, 0x4700, 4)),
                         master);
            clock.RunUntil([&] { return clock.Idle(); }, kSettleMs);
            KORVEX_FUZZ_CHECK(clock.Idle(), "the line keeps something scheduled for ever");
        }
        clock.AdvanceBy(5'000);  // the live process runs on
        line.CatchUp();
    }
    const auto& c = line.Counters();
    KORVEX_FUZZ_CHECK(c.Heard == c.Answered + c.Ignored && c.Heard <= 12 && c.Answered <= replies,
                      std::to_string(c.Heard) + " heard, " + std::to_string(c.Answered) +
                          " answered, " + std::to_string(replies) + " chunks");
    return 0;
}
