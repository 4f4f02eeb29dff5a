// The discovery engine on an in-process line of simulated controllers, driven by a manual
// clock: what the discovery tests share.
#pragma once

#include <set>
#include <utility>
#include <vector>

#include "link/clock.h"
#include "link/frame_codec.h"
#include "link/main_port_router.h"
#include "link/program_state.h"
#include "setup/discovery.h"
#include "sim/line.h"
#include "sim/sim_port.h"

namespace korvex::setup::testing {

// One probe as it went out: the station and the combination of the port's settings.
struct SentProbe {
    int Station = 0;
    int Combination = 0;
    bool operator<(const SentProbe& o) const {
        return std::pair(Station, Combination) < std::pair(o.Station, o.Combination);
    }
    bool operator==(const SentProbe&) const = default;
};

// The combination a port's settings and a request's framing name.
inline int CombinationOfPort(const link::PortSettings& s, bool rtu) {
    CombinationDigits d;
    for (std::size_t i = 0; i < kProbeBauds.size(); ++i)
        if (kProbeBauds[i] == s.Baud) d.Baud = static_cast<int>(i);
    d.Parity = s.Parity == link::Parity::Odd ? 0 : s.Parity == link::Parity::Even ? 1 : 2;
    d.DataBits = s.DataBits - 7;
    d.StopBits = s.StopBits - 1;
    d.Framing = rtu ? 1 : 0;
    return CombinationOf(d);
}

// The line format a combination names, for a controller that must hear it.
inline sim::LineFormat FormatOfCombination(int c) {
    const link::PortSettings s = PortSettingsOf(c);
    return {s.Baud, s.DataBits, s.Parity, s.StopBits, IsRtuCombination(c)};
}

struct DiscoveryRig {
    // `word`: the PC's link settings word (COM1, 9600 7E1 ASCII unless given).
    explicit DiscoveryRig(int word = 256 + 36) {
        state.LinkSettings.Word = word;
        link::DecodeLinkSettings(state.LinkSettings);
        state.MainPortClient = link::MainPortClientKind::LinkSetup;
        sim::Attach(port, line);
        router.HandleLinkSetupReply = [this] { discovery.HandleLinkSetupReply(); };
    }
    void WithWireTime(int turnaroundMs = 5) {
        sim::LineTiming timing;
        timing.WireTime = true;
        timing.TurnaroundMs = turnaroundMs;
        line.SetTiming(timing);
    }
    // Starts the search and runs the clock until it ends.
    bool Search() {
        discovery.SetStartBtClick();
        return clock.RunUntil([&] { return !discovery.Searching(); }, 10LL * 3600 * 1000);
    }
    // The probes (reads of 0x4701) that went out, in order.
    std::vector<SentProbe> Probes() const {
        std::vector<SentProbe> out;
        for (const auto& w : port.Writes) {
            const bool rtu = !w.Bytes.empty() && w.Bytes[0] != ':';
            const bool probe = rtu ? w.Bytes.size() == 8 && w.Bytes[1] == 0x03
                                   : w.Bytes.size() == 17 && w.Bytes[3] == '0' && w.Bytes[4] == '3';
            if (!probe) continue;
            const int station = rtu ? w.Bytes[0]
                                    : link::HexPairToByte(static_cast<char>(w.Bytes[1]),
                                                          static_cast<char>(w.Bytes[2]));
            out.push_back({station, CombinationOfPort(w.Settings, rtu)});
        }
        return out;
    }

    link::ManualClock clock;
    link::ProgramState state;
    sim::SimPort port{clock};
    sim::SimLine line{clock};
    link::MainPortRouter router{state, port, &clock};
    Discovery discovery{state, router, clock};
};

}  // namespace korvex::setup::testing
