// Scripted stations for the exchange tests: what a controller must answer for one edge case
// (an exception, a wrong station, a short echo, silence), on a SimPort with the manual clock.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "link/clock.h"
#include "link/program_state.h"
#include "monitor/display_data.h"
#include "monitor/monitor_engine.h"
#include "sim/line.h"
#include "sim/sim_port.h"

namespace korvex::monitor::testing {

// A request as it went out on the wire.
struct WireRequest {
    std::int64_t AtMs = 0;
    std::uint8_t Station = 0;
    std::uint8_t Function = 0;
    std::uint16_t Register = 0;
    std::uint16_t CountOrValue = 0;
    std::vector<std::uint8_t> Bytes;
};

// Decodes what the program wrote: a 17-character ASCII request or an 8-byte RTU request.
std::optional<WireRequest> DecodeRequest(const sim::SimPort::WriteRecord& write, bool rtu);
std::vector<WireRequest> WireRequests(const sim::SimPort& port, bool rtu);
// "S2 03 4700x4" / "S1 67 0012x3" / "S1 06 4701=00FA": one request as the tests compare it.
std::string Describe(const WireRequest& r);

// A station of registers: reads return its words, writes store and echo. A test changes how
// it answers through Silent, Reply and the identification index.
struct ScriptedStation {
    std::uint8_t Address = 1;
    std::uint8_t IdentIndex = 1;  // 0 KVL, 1 KVM, 2 KVN, 6 KV7
    std::map<std::uint16_t, std::uint16_t> Registers;
    bool Silent = false;
    // Returns the PDU (function and data) to answer instead of the regular one; nullopt keeps
    // the regular answer; an empty PDU answers nothing.
    std::function<std::optional<std::vector<std::uint8_t>>(const WireRequest&)> Reply;
};

class ScriptedLine {
  public:
    ScriptedLine(sim::SimPort& port, link::ProgramState& state);
    ScriptedStation& Add(std::uint8_t address, std::uint8_t identIndex);
    ScriptedStation* Find(std::uint8_t address);
    // Delay from the request to the reply.
    int ReplyDelayMs = 5;
    // Frames the bytes of `pdu` from `station` as the link settings say and delivers them.
    void Deliver(std::uint8_t station, const std::vector<std::uint8_t>& pdu, int delayMs);

  private:
    void Heard(const WireRequest& request);
    std::vector<std::uint8_t> Answer(ScriptedStation& station, const WireRequest& request);

    sim::SimPort& m_port;
    link::ProgramState& m_state;
    std::deque<ScriptedStation> m_stations;  // references stay valid as stations are added
};

// Program state of a test: 9600 baud, 7E1 ASCII, or 8N1 RTU.
link::ProgramState TestProgramState(bool rtu, int baud = 9600);

// The monitor engine on its own in-process port and a manual clock, with what every engine
// test drives it by; a test adds the far side of the port (simulated or scripted stations).
struct EngineRig {
    // The in-process line costs no wire time unless a test switches it on (WithWireTime).
    explicit EngineRig(link::ProgramState initial) : state(std::move(initial)) {}
    void Start(int slot, int address) {
        engine.ComAddr0Change(slot, address);
        engine.RunBt0Click(slot);
    }
    // Runs until `count` requests went out (or RequestLimitMs of line time passed).
    void RunRequests(std::size_t count) {
        clock.RunUntil([&] { return port.Writes.size() >= count; }, RequestLimitMs);
    }
    std::vector<std::string> Wire(std::size_t from = 0) const {
        std::vector<std::string> out;
        const auto requests = WireRequests(port, state.LinkSettings.Rtu);
        for (std::size_t i = from; i < requests.size(); ++i) out.push_back(Describe(requests[i]));
        return out;
    }
    const ControlView& View(const std::string& name) const { return engine.Display().At(name); }

    std::int64_t RequestLimitMs = 60'000;
    link::ManualClock clock;
    link::ProgramState state;
    sim::SimPort port{clock};
    MonitorEngine engine{state, port, clock};
};

// The character format of the link settings, for a simulated controller that must hear them.
sim::LineFormat FormatOf(const link::ProgramState& state);

// The monitor on its own port, wired to a line of simulated controllers.
struct SimRig : EngineRig {
    explicit SimRig(bool rtu = false) : EngineRig(TestProgramState(rtu)) {
        sim::Attach(port, line);
        engine.FormShow();
    }
    sim::Controller& Add(sim::Family family, std::uint8_t address) {
        return line.Add(family, address, FormatOf(state));
    }
    // Characters take their time at the baud, each controller turns around in `turnaroundMs`,
    // and the port tells the monitor that the line takes wire time.
    void WithWireTime(int turnaroundMs = 5) {
        sim::LineTiming timing;
        timing.WireTime = true;
        timing.TurnaroundMs = turnaroundMs;
        line.SetTiming(timing);
    }

    sim::SimLine line{clock};
};

// A device server between the monitor and the line, as the simulator's faults make one: every
// reply sent twice (the copy `value` ms after the first ended), or the reply before replayed
// right ahead of one reply in `value`.
enum class Replay { Duplicate, Previous };
inline void ReplayReplies(SimRig& rig, Replay kind, int value) {
    sim::FaultConfig& faults = rig.line.LineFaults();
    if (kind == Replay::Duplicate) {
        faults.Rule(sim::FaultKind::Duplicate).Probability = 1.0;
        faults.DuplicateByMs = value;
    } else {
        faults.Rule(sim::FaultKind::Previous).Probability = 1.0 / value;
    }
}

// The monitor against scripted stations.
struct ScriptRig : EngineRig {
    explicit ScriptRig(bool rtu = false, int baud = 9600) : EngineRig(TestProgramState(rtu, baud)) {
        engine.FormShow();
    }
    // A KVM at `address` whose registers read as zero, except a plausible status.
    ScriptedStation& AddKvm(std::uint8_t address) {
        ScriptedStation& s = line.Add(address, 1);
        s.Registers[0x4724] = 1;     // °C
        s.Registers[0x4725] = 1;     // one decimal
        s.Registers[0x4729] = 0x01;  // nothing changing on the front panel
        s.Registers[0x4700] = 250;
        s.Registers[0x4701] = 300;
        return s;
    }

    ScriptedLine line{port, state};
};

}  // namespace korvex::monitor::testing
