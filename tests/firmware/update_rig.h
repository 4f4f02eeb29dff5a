// The update sequence on the main window's firmware port: a SimPort wired to a line of
// simulated controllers and a manual clock. Images are built here from the record layout
// (length, two header bytes, data), independently of the program's image reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "firmware/update_engine.h"
#include "link/clock.h"
#include "link/port1_router.h"
#include "link/program_state.h"
#include "sim/boot_loader.h"
#include "sim/line.h"
#include "sim/sim_port.h"

namespace korvex::firmware::testing {

using Bytes = std::vector<std::uint8_t>;

// `count` records of `length` data bytes each, header words 0x8000, 0x8010, ...
inline UpdateImage MakeImage(ImageModel model, int count, int length = 16) {
    UpdateImage image;
    image.Model = model;
    unsigned sum = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned header = 0x8000u + 0x10u * static_cast<unsigned>(i);
        Bytes r{static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(header >> 8),
                static_cast<std::uint8_t>(header & 0xFF)};
        for (int k = 0; k < length; ++k) {
            r.push_back(static_cast<std::uint8_t>(0x30 + 7 * i + k));
            sum += r.back();
        }
        image.Records.push_back(r);
    }
    image.Checksum = static_cast<std::uint16_t>(sum);
    return image;
}

// Link settings 9600 7E1 ASCII on COM1, or 9600 8N1 RTU.
inline link::ProgramState UpdateProgramState(bool rtu = false) {
    link::ProgramState state;
    state.LinkSettings.ComNumber = 1;
    state.LinkSettings.Baud = 9600;
    state.LinkSettings.DataBits = rtu ? 8 : 7;
    state.LinkSettings.StopBits = 1;
    state.LinkSettings.ParityCode = rtu ? 0 : 1;
    state.LinkSettings.Rtu = rtu;
    return state;
}

struct UpdateRig {
    explicit UpdateRig(bool rtu = false) : state(UpdateProgramState(rtu)) {
        sim::Attach(port, line);
        Wire(engine);
        engine.FormShow();
    }
    void Wire(UpdateEngine& e) {
        e.ShowNotice = [this](NoticeKind kind, std::function<void()> closed) {
            Notices.push_back(kind);
            if (HoldNotice)
                Held = closed;
            else
                closed();
        };
        e.Finished = [this](bool verified) { Results.push_back(verified); };
    }
    // A controller listening with the link settings (a KVM or KVN at `station`).
    sim::Controller& Add(sim::Family family, std::uint8_t station = 1) {
        const auto& s = state.LinkSettings;
        sim::Controller& c = line.Add(
            family, station,
            {s.Baud, s.DataBits, s.ParityCode == 1 ? link::Parity::Even : link::Parity::None,
             s.StopBits, s.Rtu});
        c.SetNoise(0);
        return c;
    }
    bool Start(const UpdateImage& image, int station = 1) {
        engine.SetImage(image);
        return engine.UpDateBtClick(station);
    }
    bool RunToEnd(std::int64_t limitMs = 600'000) {
        return clock.RunUntil([&] { return !engine.Running(); }, limitMs);
    }
    // The boot-loader frames written, by command byte (0x01 write, 0x06 verify ...).
    std::vector<Bytes> FramesOf(std::uint8_t command) const {
        std::vector<Bytes> out;
        for (const auto& w : port.Writes)
            if (w.Bytes.size() >= 4 && w.Bytes[0] == 0x01 && w.Bytes[1] == command)
                out.push_back(w.Bytes);
        return out;
    }

    link::ManualClock clock{0, {8, 0, 0, 0}};
    link::ProgramState state;
    sim::SimPort port{clock};
    sim::SimLine line{clock};
    link::Port1Router router{state, port};
    UpdateEngine engine{state, router};
    std::vector<NoticeKind> Notices;
    std::vector<bool> Results;
    bool HoldNotice = false;
    std::function<void()> Held;
};

}  // namespace korvex::firmware::testing
