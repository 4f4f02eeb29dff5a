// The monitor's reply assembly and check, driven by a hostile line: the engine polls a line of
// simulated controllers on an in-process port, and for every request it sends the input says
// what comes back: the controller's own reply, nothing, a copy of an old reply, a framed PDU
// of the input's choosing (its check correct), raw bytes, the reply with a byte changed, the
// request echoed by a 2-wire adapter, the reply in pieces; each at a delay of the input's
// choosing, before or after the time-out. Between requests the operator clicks (start and
// stop slots, select, write a parameter, close and reopen the window).
//
// What must hold: no read outside a buffer (ASan); every slot keeps a station address; and once
// the input is used up and the line falls silent, or answers only with broken checks (setup
// bit 6), the monitor winds down within the drop rule (four time-outs or four unusable replies
// in a row a slot): no request left outstanding, no slot running, the port closed and
// free, a requested close carried out, no timer left armed.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "../fuzz_support.h"
#include "link/catalogue.h"
#include "link/clock.h"
#include "link/frame_codec.h"
#include "link/program_state.h"
#include "monitor/monitor_engine.h"
#include "sim/line.h"
#include "sim/sim_port.h"

namespace {

using korvex::fuzz::FuzzInput;
namespace link = korvex::link;
namespace monitor = korvex::monitor;
namespace sim = korvex::sim;

constexpr std::array<int, 4> kBauds = {9600, 19200, 38400, 2400};
constexpr std::array<sim::Family, 4> kFamilies = {sim::Family::KVL, sim::Family::KVM,
                                                  sim::Family::KVN, sim::Family::KV7};
// Registers an operator's parameter write may name: set value, alarm, a guarded one, the
// link word of a KVN, and whatever the input says.
constexpr std::array<std::uint16_t, 4> kWriteRegisters = {0x4701, 0x4707, 0x4710, 0x470B};
// Long enough for four time-outs of the longest reply timer on each slot, several times over.
constexpr std::int64_t kWindDownMs = 10 * 60 * 1000;
// Bounds one input's work, whatever it does.
constexpr std::int64_t kRunLimitMs = 6 * 60 * 60 * 1000;
// Far more events than any input can cause: more means the engine spins without waiting.
constexpr long kEventLimit = 2'000'000;

link::ProgramState MakeState(bool rtu, int baud) {
    link::ProgramState state;
    auto& s = state.LinkSettings;
    s.ComNumber = 1;
    s.Baud = baud;
    s.DataBits = rtu ? 8 : 7;
    s.StopBits = 1;
    s.ParityCode = rtu ? 0 : 1;
    s.Rtu = rtu;
    return state;
}

struct Rig {
    Rig(FuzzInput& in, bool rtu, int baud, bool wireTime) : input(in), state(MakeState(rtu, baud)) {
        sim::LineTiming timing;
        timing.WireTime = wireTime;
        line.SetTiming(timing);
        line.Transmit = [this](std::vector<std::uint8_t> bytes, std::int64_t delayMs) {
            captured.push_back({bytes, delayMs});
            if (!holdReplies) port.DeliverToProgram(std::move(bytes), delayMs);
        };
        port.OnProgramWrite = [this](std::span<const std::uint8_t> bytes,
                                     const link::PortSettings& settings) {
            Answer(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), settings);
        };
        engine.DisplayChanged = [this] { engine.Display().TakeChanges(); };
        engine.CloseWindow = [this] {
            closePending = false;
            windowOpen = false;
        };
    }

    // The controllers' reply with its last check digit (ASCII) or CRC byte (RTU) changed.
    void AnswerGarbage(const std::vector<std::uint8_t>& request, const link::PortSettings& settings) {
        auto reply = Genuine(request, settings, true);
        if (reply.empty()) return;
        std::vector<std::uint8_t> bytes;
        for (const auto& c : reply) bytes.insert(bytes.end(), c.Bytes.begin(), c.Bytes.end());
        const std::size_t at = state.LinkSettings.Rtu ? bytes.size() - 1 : bytes.size() - 3;
        if (at < bytes.size()) bytes[at] ^= 0x01;
        port.DeliverToProgram(std::move(bytes), reply.front().DelayMs);
    }

    struct Chunk {
        std::vector<std::uint8_t> Bytes;
        std::int64_t DelayMs = 0;
    };

    std::int64_t Delay() { return static_cast<std::int64_t>(input.Byte()) * 4; }

    // The controllers' genuine answer, caught instead of sent when `hold`.
    std::vector<Chunk> Genuine(const std::vector<std::uint8_t>& request,
                               const link::PortSettings& settings, bool hold) {
        captured.clear();
        holdReplies = hold;
        line.Receive(request, settings);
        holdReplies = false;
        if (!captured.empty()) {
            lastReply.clear();
            for (const auto& c : captured)
                lastReply.insert(lastReply.end(), c.Bytes.begin(), c.Bytes.end());
        }
        return captured;
    }

    void Answer(const std::vector<std::uint8_t>& request, const link::PortSettings& settings) {
        ++requests;
        if (input.Empty()) {
            // The line falls silent, or keeps answering but only ever with a broken check.
            if (garbageAtTheEnd) AnswerGarbage(request, settings);
            return;
        }
        const std::uint8_t action = input.Byte();
        if (action >> 3 >= 24) Operate(action >> 3);
        switch (action & 7) {
            case 0:
                Genuine(request, settings, false);
                break;
            case 1: {  // the reply, and the same frame again later: a stale copy
                const auto reply = Genuine(request, settings, false);
                const std::int64_t later = Delay();
                for (const auto& c : reply) port.DeliverToProgram(c.Bytes, c.DelayMs + later);
                break;
            }
            case 2:  // silence
                break;
            case 3: {  // a frame with a good check, of the input's making
                std::vector<std::uint8_t> body{input.Byte() < 224 ? StationOf(request)
                                                                  : input.Byte()};
                const auto pdu = input.Bytes(64);
                body.insert(body.end(), pdu.begin(), pdu.end());
                port.DeliverToProgram(link::EncodeFrame(state.LinkSettings.Rtu, body), Delay());
                break;
            }
            case 4:  // raw bytes
                port.DeliverToProgram(input.Bytes(255), Delay());
                break;
            case 5: {  // the reply with one byte changed
                auto reply = Genuine(request, settings, true);
                const std::size_t at = input.Byte();
                const std::uint8_t flip = input.Byte() | 1;
                // The line answers in one piece: the first chunk is the whole reply.
                if (!reply.empty() && !reply.front().Bytes.empty()) {
                    auto& bytes = reply.front().Bytes;
                    bytes[at % bytes.size()] ^= flip;
                    port.DeliverToProgram(bytes, reply.front().DelayMs);
                }
                break;
            }
            case 6:  // a 2-wire adapter's echo of the request, then the reply; or an old reply
                if (input.Byte() & 1) {
                    port.DeliverToProgram(request, 0);
                    Genuine(request, settings, false);
                } else {
                    port.DeliverToProgram(lastReply, Delay());
                }
                break;
            case 7: {  // the reply in pieces, at delays of the input's choosing
                const auto reply = Genuine(request, settings, true);
                std::vector<std::uint8_t> all;
                std::int64_t at = reply.empty() ? 0 : reply.front().DelayMs;
                for (const auto& c : reply) all.insert(all.end(), c.Bytes.begin(), c.Bytes.end());
                std::size_t sent = 0;
                while (sent < all.size()) {
                    const std::size_t n = 1 + input.Byte() % 16;
                    const std::size_t end = std::min(all.size(), sent + n);
                    port.DeliverToProgram(
                        std::vector<std::uint8_t>(all.begin() + sent, all.begin() + end), at);
                    sent = end;
                    at += input.Byte() % 64;
                }
                break;
            }
        }
    }

    std::uint8_t StationOf(const std::vector<std::uint8_t>& request) const {
        if (state.LinkSettings.Rtu) return request.empty() ? 0 : request[0];
        if (request.size() < 3) return 0;
        return link::HexPairToByte(static_cast<char>(request[1]), static_cast<char>(request[2]));
    }

    // The operator's click, after the engine's current work, as a window event would come.
    void Operate(int what) {
        const std::uint8_t a = input.Byte();
        const std::uint16_t value = input.Word();
        clock.Schedule(Delay(), [this, what, a, value] {
            if (!windowOpen) {
                if (what == 31) Show();
                return;
            }
            const int slot = a & 3;
            switch (what) {
                case 24:
                    engine.RunBt0Click(slot);
                    break;
                case 25:
                    engine.Adr0LbClick(slot);
                    break;
                case 26:
                    engine.RequestParameterWrite((a & 4) ? value : kWriteRegisters[(a >> 3) & 3],
                                                 value, (a & 0x20) != 0);
                    break;
                case 27:
                    engine.ComAddr0Change(slot, 1 + (a >> 2) % 8);
                    break;
                case 28:
                    engine.SetAdjustmentMode((a & 4) != 0);
                    break;
                case 29:
                    engine.ClrBt0MouseDown(slot);
                    break;
                case 30:
                    engine.SetCountersPanelVisible((a & 4) != 0);
                    break;
                case 31:
                    if (engine.Close2Click()) {
                        windowOpen = false;
                    } else {
                        closePending = true;
                    }
                    break;
            }
        });
    }

    void Show() {
        windowOpen = true;
        engine.FormShow();
    }

    FuzzInput& input;
    link::ManualClock clock;
    link::ProgramState state;
    sim::SimPort port{clock};
    monitor::MonitorEngine engine{state, port, clock};
    sim::SimLine line{clock};
    std::vector<Chunk> captured;
    std::vector<std::uint8_t> lastReply;
    bool holdReplies = false;
    bool windowOpen = false;
    bool garbageAtTheEnd = false;
    bool closePending = false;
    std::size_t requests = 0;
};

std::string Describe(const Rig& rig) {
    const auto& s = rig.engine.State();
    std::string text = "at " + std::to_string(rig.clock.NowMs()) + " ms after " +
                       std::to_string(rig.requests) + " requests: outstanding " +
                       std::to_string(s.RequestOutstanding) + ", port open " +
                       std::to_string(rig.port.IsOpen()) + ", owner " +
                       std::to_string(rig.state.PortOwner) + ", running";
    for (int slot = 0; slot < monitor::kSlotCount; ++slot)
        text += " " + std::to_string(rig.engine.Station(slot).Running);
    text += ", window open " + std::to_string(rig.windowOpen) + ", close pending " +
            std::to_string(rig.closePending) + ", tasks " +
            std::to_string(rig.clock.PendingTasks());
    return text;
}

void CheckCounts(const Rig& rig) {
    for (int slot = 0; slot < monitor::kSlotCount; ++slot) {
        const auto& station = rig.engine.Station(slot);
        KORVEX_FUZZ_CHECK(station.Address >= 1 && station.Address <= 247, Describe(rig));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::uint8_t setup = input.Byte();
    Rig rig(input, (setup & 1) != 0, kBauds[(setup >> 1) & 3], (setup & 8) != 0);
    rig.garbageAtTheEnd = (setup & 0x40) != 0;
    const int slots = 1 + ((setup >> 4) & 3);
    const std::uint8_t families = input.Byte();
    for (int slot = 0; slot < slots; ++slot) {
        const auto family = kFamilies[(families >> (2 * slot)) & 3];
        const auto address = static_cast<std::uint8_t>(slot + 1);
        const auto& s = rig.state.LinkSettings;
        rig.line.Add(family, address,
                     {s.Baud, s.DataBits, s.Rtu ? link::Parity::None : link::Parity::Even,
                      s.StopBits, s.Rtu});
    }
    rig.Show();
    for (int slot = 0; slot < slots; ++slot) {
        rig.engine.ComAddr0Change(slot, slot + 1);
        rig.engine.RunBt0Click(slot);
    }

    // The input decides each answer; when the engine has nothing left to do the input may
    // start a slot again.
    long events = 0;
    while (!input.Empty() && rig.clock.NowMs() < kRunLimitMs) {
        KORVEX_FUZZ_CHECK(++events < kEventLimit, "the engine spins: " + Describe(rig));
        if (rig.clock.RunNext()) {
            CheckCounts(rig);
            continue;
        }
        const std::uint8_t again = input.Byte();
        if (!rig.windowOpen) rig.Show();
        rig.engine.RunBt0Click(again & 3);
    }

    // The line is silent or answers only garbage from here on: everything must wind down.
    const std::int64_t until = rig.clock.NowMs() + kWindDownMs;
    rig.clock.RunUntil([&] { return rig.clock.Idle(); }, kWindDownMs);
    CheckCounts(rig);
    const auto& state = rig.engine.State();
    KORVEX_FUZZ_CHECK(rig.clock.Idle(), "nothing settles within the drop rule: " + Describe(rig));
    KORVEX_FUZZ_CHECK(rig.clock.NowMs() <= until, Describe(rig));
    KORVEX_FUZZ_CHECK(!state.RequestOutstanding, Describe(rig));
    KORVEX_FUZZ_CHECK(!rig.closePending, "the deferred close never came: " + Describe(rig));
    KORVEX_FUZZ_CHECK(!rig.port.IsOpen(), Describe(rig));
    KORVEX_FUZZ_CHECK(rig.state.PortOwner != korvex::link::owner::Monitor, Describe(rig));
    for (int slot = 0; slot < monitor::kSlotCount; ++slot)
        KORVEX_FUZZ_CHECK(!rig.windowOpen || !rig.engine.Station(slot).Running, Describe(rig));
    return 0;
}
