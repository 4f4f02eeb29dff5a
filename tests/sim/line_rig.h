// A program's in-process port on a line of simulated controllers, on a manual clock: the
// small fixture of the line tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "link/clock.h"
#include "link/frame_codec.h"
#include "sim/line.h"
#include "sim/sim_port.h"

namespace korvex::sim::rig {

using Bytes = std::vector<std::uint8_t>;

inline link::PortSettings SettingsOf(const LineFormat& f) {
    link::PortSettings s;
    s.Baud = f.Baud;
    s.DataBits = f.DataBits;
    s.Parity = f.Parity;
    s.StopBits = f.StopBits;
    return s;
}

inline Bytes Frame(bool rtu, const Bytes& body) { return link::EncodeFrame(rtu, body); }

inline Bytes AsBytes(const std::string& s) { return {s.begin(), s.end()}; }

inline const LineFormat kAscii = LineFormat::ProgramDefault();       // 9600 7E1 ASCII
inline const LineFormat kRtu{9600, 8, link::Parity::Even, 1, true};  // 9600 8E1 RTU

// A program's port on a line of simulated controllers.
struct Rig {
    link::ManualClock clock;
    SimLine line{clock};
    SimPort port{clock};
    struct Arrival {
        std::int64_t AtMs;
        Bytes Data;
    };
    std::vector<Arrival> arrivals;

    Rig() {
        Attach(port, line);
        port.OnCharactersWaiting = [this](std::span<const std::uint8_t> b) {
            arrivals.push_back({clock.NowMs(), Bytes(b.begin(), b.end())});
        };
        port.Open(nullptr);
        port.Configure(SettingsOf(kAscii));
    }
    void Use(const LineFormat& f) { port.Configure(SettingsOf(f)); }
    Bytes All() const {
        Bytes all;
        for (const auto& a : arrivals) all.insert(all.end(), a.Data.begin(), a.Data.end());
        return all;
    }
    // Writes `wire` and lets two seconds of line time pass: what came back.
    Bytes Exchange(const Bytes& wire) {
        arrivals.clear();
        port.Write(wire);
        clock.AdvanceBy(2000);
        return All();
    }
    // The standard request to `station` in the framing of `f`, with the port set to `f`.
    Bytes Request(const LineFormat& f, std::uint8_t station, std::uint8_t function,
                  std::uint16_t address, std::uint16_t value) {
        Use(f);
        return Exchange(Frame(f.Rtu, link::MakeRequestBody(station, function, address, value)));
    }
};

// The identification read of station 1.
inline const Bytes kIdentBody = link::MakeRequestBody(1, link::fn::ControllerRead, 0x0012, 3);

}  // namespace korvex::sim::rig
