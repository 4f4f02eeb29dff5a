// The soak: four stations of four families on a line that faults one reply in twenty, and
// writes the stations refuse, for 20 000 exchanges on the manual clock. Nothing may crash or
// stall, and every error the monitor counts must be one the line caused.
//
// How each reply counts (the trace of the line says which faults struck it):
// - no-reply, and a request the line ignored: a time-out (83);
// - truncate: ASCII loses its CR LF and times out (83); RTU is cut short (80) when the header
//   tells the length, else fails its CRC (81);
// - stray-bytes: ASCII does not start with ':' (80); RTU fails its CRC (81);
// - corrupt-check: a check error (81);
// - wrong-station: a format error, shown as "功能地址错误" (80);
// - split: nothing, the reply is taken;
// - a refused write, otherwise clean: an exception reply (82).
// When several strike one reply, the first rule in this list that applies decides.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "link/clock.h"
#include "monitor/monitor_engine.h"
#include "monitor/monitor_requests.h"
#include "sim/line.h"
#include "sim/scenario.h"
#include "sim/sim_port.h"
#include "test_support.h"

namespace korvex::monitor {
namespace {

using link::ExchangeResult;

constexpr std::size_t kExchanges = 20'000;

const char* const kScenario = R"(
[line]
seed = 20261230
no-reply = 1%
corrupt-check = 1%
wrong-station = 0.75%
split = 0.75%
stray-bytes = 0.75%
truncate = 0.75%
)";

// The result a reply with these faults must give; Good for a clean answer.
ExchangeResult Expected(bool rtu, const std::string& faults, bool exception, bool lengthInHeader) {
    auto has = [&](const char* kind) { return faults.find(kind) != std::string::npos; };
    if (has("truncate"))
        return !rtu                                    ? ExchangeResult::TimeOut
               : lengthInHeader && !has("stray-bytes") ? ExchangeResult::FormatError
                                                       : ExchangeResult::ChecksumError;
    if (has("stray-bytes"))
        return rtu ? ExchangeResult::ChecksumError : ExchangeResult::FormatError;
    if (has("corrupt-check")) return ExchangeResult::ChecksumError;
    if (has("wrong-station")) return ExchangeResult::FormatError;
    return exception ? ExchangeResult::ExceptionReply : ExchangeResult::Good;
}

// A download whose second item the station refuses; abandoned after its fourth refusal.
struct RefusedDownload final : DownloadSource {
    void PrepareDownloadItem(MonitorEngine& engine) override {
        engine.RequestParameterWrite(0x4701, item == 0 ? 0x01F4 : 14000);
    }
    void AdvanceDownload(MonitorEngine&) override { ++item; }
    void DownloadAbandoned() override { ++abandoned; }
    int item = 0;
    int abandoned = 0;
};

struct SoakRig : testing::SimRig {
    explicit SoakRig(bool rtu) : SimRig(rtu), rtu(rtu) {
        WithWireTime(2);
        std::string error;
        const auto scenario = sim::ParseScenario(kScenario, "soak", &error);
        EXPECT_TRUE(scenario) << error;
        const sim::Family families[] = {sim::Family::KVL, sim::Family::KVM, sim::Family::KVN,
                                        sim::Family::KV7};
        for (int i = 0; i < 4; ++i) Add(families[i], static_cast<std::uint8_t>(i + 1));
        EXPECT_TRUE(sim::ApplyScenario(*scenario, line, &error)) << error;
        line.Trace = [this](const std::string& text) { Heard(text); };
        engine.ExchangeFailed = [this](int, int, ExchangeResult result, const std::string&) {
            ++failed[result];
        };
    }
    // One reply of the line (or one it withheld or ignored): what the monitor must make of it.
    void Heard(const std::string& text) {
        if (text.find("reply withheld") != std::string::npos ||
            text.find("busy, ignored") != std::string::npos) {
            ++expected[ExchangeResult::TimeOut];
            return;
        }
        const std::size_t at = text.find(" replies in ");
        if (at == std::string::npos) return;
        const std::size_t frame = text.find(": ", at) + 2;
        const std::size_t open = text.find(" [", frame);
        const std::string faults = open == std::string::npos ? "" : text.substr(open);
        // ":SSFF..." in ASCII, "SS FF ..." in RTU: the function's first digit at 3 either way.
        const char digit = text.size() > frame + 3 ? text[frame + 3] : '0';
        const bool exception = digit >= '8';
        const std::string function = text.substr(frame + 3, 2);
        // Reads, writes and exceptions tell their RTU length in their head.
        const bool lengthInHeader = exception || function == "03" || function == "06" ||
                                    function == "10" || function == "67" || function == "68" ||
                                    function == "77";
        if (faults.find("split") != std::string::npos) ++splits;
        const ExchangeResult r = Expected(rtu, faults, exception, lengthInHeader);
        if (r != ExchangeResult::Good) ++expected[r];
    }

    bool rtu;
    std::map<ExchangeResult, int> expected, failed;
    int splits = 0;
};

void Soak(bool rtu) {
    SoakRig rig(rtu);
    for (int slot = 0; slot < 4; ++slot) rig.Start(slot, slot + 1);
    rig.engine.Adr0LbClick(1);  // the KVM takes the writes
    RefusedDownload download;
    std::int64_t longestPause = 0;
    std::array<std::size_t, 4> lastVisit{};
    std::size_t longestAbsence = 0;
    for (std::size_t n = 1; n <= kExchanges; ++n) {
        const std::int64_t before = rig.clock.NowMs();
        rig.RunRequests(n);
        ASSERT_EQ(rig.port.Writes.size(), n) << "polling stopped";
        longestPause = std::max(longestPause, rig.clock.NowMs() - before);
        const auto request = testing::DecodeRequest(rig.port.Writes.back(), rtu);
        ASSERT_TRUE(request);
        if (request->Station >= 1 && request->Station <= 4) {
            const std::size_t slot = request->Station - 1u;
            if (lastVisit[slot]) longestAbsence = std::max(longestAbsence, n - lastVisit[slot]);
            lastVisit[slot] = n;
        }
        if (n % 400 == 0) rig.engine.RequestParameterWrite(0x4701, 14000);  // refused
        if (n % 5000 == 2500) {
            download.item = 0;
            rig.engine.StartBulkDownload(download, false);
        }
    }
    // Every slot still runs: no fault run was long enough to drop a station.
    for (int slot = 0; slot < 4; ++slot) EXPECT_TRUE(rig.engine.Station(slot).Running) << slot;
    EXPECT_EQ(download.abandoned, 4);
    // An exchange ends by its reply, or at the latest at a write's 50-tick time-out and the
    // tick of quiet line after it.
    EXPECT_LE(longestPause, (50 + 1) * link::kTickMs + 50);
    EXPECT_LT(longestAbsence, 200u);
    EXPECT_GT(rig.splits, 100);  // split replies came, and cost nothing (not in `expected`)

    std::map<ExchangeResult, int> errors = rig.failed;
    EXPECT_EQ(errors, rig.expected);
    std::uint32_t counted = 0;
    for (int slot = 0; slot < 4; ++slot) counted += rig.engine.Station(slot).ErrorCount;
    int total = 0;
    for (const auto& [result, count] : rig.expected) total += count;
    EXPECT_EQ(counted, static_cast<std::uint32_t>(total));
    EXPECT_GT(rig.expected[ExchangeResult::ExceptionReply], 40);

    // Stopping every slot leaves nothing outstanding.
    for (int slot = 0; slot < 4; ++slot) rig.engine.RunBt0Click(slot);
    rig.clock.RunUntil([&] { return !rig.port.IsOpen(); }, 10'000);
    rig.clock.AdvanceBy(10'000);
    EXPECT_FALSE(rig.engine.State().RequestOutstanding);
    EXPECT_FALSE(rig.port.IsOpen());
    EXPECT_EQ(rig.state.PortOwner, link::owner::None);
}

TEST(Soak, TwentyThousandExchangesOnAFaultyLineInAscii) { Soak(false); }
TEST(Soak, TwentyThousandExchangesOnAFaultyLineInRtu) { Soak(true); }

}  // namespace
}  // namespace korvex::monitor
