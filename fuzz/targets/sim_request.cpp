// The simulator's request parser: a line of the four families (ASCII, RTU, and one that the
// boot loader's 38400 8N1 reaches) fed the input's bytes, raw or as frames with a good check
// around a PDU of the input's choosing, at the master's settings of the input's choosing, with
// time passing between them.
//
// What must hold: every reply on the wire is a whole frame whose check is right (ASCII LRC,
// RTU CRC-16, or a boot-loader frame from a controller in its boot loader), from a station on
// the line, never before its request; the line's counts add up (each request heard is answered
// or ignored, once); and afterwards the line runs idle (nothing stays scheduled).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "../fuzz_support.h"
#include "link/clock.h"
#include "link/frame_codec.h"
#include "sim/controller.h"
#include "sim/line.h"

namespace {

using korvex::fuzz::FuzzInput;
namespace link = korvex::link;
namespace sim = korvex::sim;

constexpr std::int64_t kSettleMs = 24 * 60 * 60 * 1000;

// Settings a master may use: each reaches some of the line's controllers, the last none.
const std::array<link::PortSettings, 6> kMasters = {{
    {1, "", 9600, 7, 1, link::Parity::Even},
    {1, "", 9600, 8, 1, link::Parity::None},
    {1, "", 19200, 8, 1, link::Parity::Even},
    {1, "", 38400, 8, 1, link::Parity::None},
    {1, "", 2400, 7, 2, link::Parity::Odd},
    {1, "", 4800, 8, 2, link::Parity::None},
}};

bool GoodAscii(const std::vector<std::uint8_t>& f, std::uint8_t& station) {
    if (f.size() < 9 || f.front() != ':' || f[f.size() - 2] != '\r' || f.back() != '\n')
        return false;
    const std::string_view digits(reinterpret_cast<const char*>(f.data()) + 1, f.size() - 3);
    if (digits.size() % 2 != 0) return false;
    for (char c : digits)
        if (!link::IsUpperHexDigit(c)) return false;
    const auto bytes = link::HexBodyToBytes(std::string(":") + std::string(digits));
    unsigned sum = 0;
    for (auto b : bytes) sum += b;
    station = bytes.empty() ? 0 : bytes[0];
    return (sum & 0xFF) == 0;
}

bool GoodRtu(const std::vector<std::uint8_t>& f, std::uint8_t& station) {
    if (f.size() < 4) return false;
    const std::uint16_t crc =
        link::ComputeCrc16(std::span<const std::uint8_t>(f.data(), f.size() - 2));
    station = f[0];
    return f[f.size() - 2] == (crc & 0xFF) && f[f.size() - 1] == (crc >> 8);
}

struct Rig {
    link::ManualClock clock;
    sim::SimLine line{clock};
    std::vector<sim::Controller*> units;
    int replies = 0;

    Rig() {
        units.push_back(&line.Add(sim::Family::KVL, 1));
        units.push_back(&line.Add(sim::Family::KVM, 2));
        units.push_back(&line.Add(sim::Family::KVN, 3));
        units.push_back(&line.Add(sim::Family::KV7, 4));
        units.push_back(&line.Add(sim::Family::KVN, 5, {9600, 8, link::Parity::None, 1, true}));
        units.push_back(&line.Add(sim::Family::KVM, 6, {19200, 8, link::Parity::Even, 1, true}));
        units.push_back(&line.Add(sim::Family::KV7, 7, {38400, 8, link::Parity::None, 1, true}));
        line.Transmit = [this](std::vector<std::uint8_t> bytes, std::int64_t delayMs) {
            Heard(bytes, delayMs);
        };
    }

    bool OnLine(std::uint8_t station) const {
        for (const auto* u : units)
            if (u->Station() == station) return true;
        return false;
    }
    bool AnyInBootLoader() const {
        for (const auto* u : units)
            if (u->InBootLoader()) return true;
        return false;
    }

    void Heard(const std::vector<std::uint8_t>& frame, std::int64_t delayMs) {
        ++replies;
        KORVEX_FUZZ_CHECK(delayMs >= 0, std::to_string(delayMs));
        std::uint8_t station = 0;
        if (GoodAscii(frame, station) || GoodRtu(frame, station)) {
            KORVEX_FUZZ_CHECK(OnLine(station), "a reply from station " + std::to_string(station) +
                                                   ": " + korvex::fuzz::Hex(frame));
            return;
        }
        KORVEX_FUZZ_CHECK(AnyInBootLoader() && !frame.empty() && frame[0] == 0x01,
                          "a reply that is no whole frame: " + korvex::fuzz::Hex(frame));
    }

    void CheckCounts() const {
        const auto& c = line.Counters();
        KORVEX_FUZZ_CHECK(c.Heard == c.Answered + c.Ignored,
                          std::to_string(c.Heard) + " heard, " + std::to_string(c.Answered) +
                              " answered, " + std::to_string(c.Ignored) + " ignored");
        KORVEX_FUZZ_CHECK(c.Answered == replies, std::to_string(c.Answered) + " answered, " +
                                                     std::to_string(replies) + " on the wire");
        KORVEX_FUZZ_CHECK(c.Busy <= c.Ignored && c.Broadcasts <= c.Heard, "busy or broadcasts");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    Rig rig;
    const std::uint8_t setup = input.Byte();
    sim::LineTiming timing;
    timing.WireTime = (setup & 1) != 0;
    timing.TurnaroundMs = (setup >> 1) & 7;
    rig.line.SetTiming(timing);
    rig.line.SeesCharacterFormat = (setup & 0x10) == 0;
    link::PortSettings master = kMasters[0];

    while (!input.Empty()) {
        const std::uint8_t op = input.Byte();
        switch (op & 3) {
            case 0:  // raw bytes
                rig.line.Receive(input.Bytes(255), master);
                break;
            case 1: {  // a frame with a good check around the input's PDU
                std::vector<std::uint8_t> body{input.Byte()};
                const auto pdu = input.Bytes(80);
                body.insert(body.end(), pdu.begin(), pdu.end());
                rig.line.Receive(link::EncodeFrame((op & 4) != 0, body), master);
                break;
            }
            case 2:
                rig.clock.AdvanceBy(static_cast<std::int64_t>(input.Byte()) << ((op >> 2) & 3));
                break;
            case 3:
                master = kMasters[(op >> 2) % kMasters.size()];
                break;
        }
        rig.CheckCounts();
    }
    rig.clock.RunUntil([&] { return rig.clock.Idle(); }, kSettleMs);
    KORVEX_FUZZ_CHECK(rig.clock.Idle(), "the line keeps something scheduled for ever");
    rig.CheckCounts();
    return 0;
}
