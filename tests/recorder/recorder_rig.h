// The recording engine on the main window's recorder port: a SimPort wired to a line of
// simulated controllers, a manual clock, and a temporary folder for record files.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "link/clock.h"
#include "link/port1_router.h"
#include "link/program_state.h"
#include "recorder/recording_engine.h"
#include "sim/line.h"
#include "sim/sim_port.h"

namespace korvex::recorder::testing {

// A folder of its own for each test, removed afterwards.
struct TempFolder {
    TempFolder() {
        // mkdtemp replaces the six X's in place, so it needs a writable buffer, and afterwards
        // pattern itself holds the real folder name. If it fails, Path is empty and the
        // destructor's remove_all finds nothing to delete.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "korvex-recorder-XXXXXX").string();
        Path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder() {
        // With an error_code, a folder that can't be removed is passed over. The throwing overload
        // would end the whole test program from inside a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
    std::string File(const std::string& name) const { return Path + "/" + name; }
    std::string Path;
};

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    // A path that can't be opened gives an empty vector, the same as an empty file, so a test that
    // cares about the difference has to check for the file itself.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// RTU needs all 8 data bits and runs here without parity. ASCII frames are plain text and run with
// 7 bits and even parity (code 1, as Add maps it).
inline link::ProgramState RecorderProgramState(bool rtu, int baud = 9600) {
    link::ProgramState state;
    state.LinkSettings.ComNumber = 1;
    state.LinkSettings.Baud = baud;
    state.LinkSettings.DataBits = rtu ? 8 : 7;
    state.LinkSettings.StopBits = 1;
    state.LinkSettings.ParityCode = rtu ? 0 : 1;
    state.LinkSettings.Rtu = rtu;
    return state;
}

struct RecorderRig {
    explicit RecorderRig(bool rtu = false, int baud = 9600)
        : state(RecorderProgramState(rtu, baud)) {
        sim::Attach(port, line);
        // The lambda reads Answer when the question comes, so a test can set it to false at any
        // time before the step that asks. Both callbacks hold this, so a rig must stay where it
        // was built.
        engine.ConfirmOverwrite = [this](const std::string& q) {
            Questions.push_back(q);
            return Answer;
        };
        engine.CycleCompleted = [this](const CycleReport& r) { Cycles.push_back(r); };
        engine.FormShow();
    }
    // The controller gets the port's own line settings, so both ends frame and check bytes alike.
    sim::Controller& Add(std::uint8_t address, sim::Family family = sim::Family::KVM) {
        const auto& s = state.LinkSettings;
        sim::Controller& c = line.Add(
            family, address,
            {s.Baud, s.DataBits, s.ParityCode == 1 ? link::Parity::Even : link::Parity::None,
             s.StopBits, s.Rtu});
        c.SetNoise(0);
        return c;
    }
    // Only `slot` (0..9) holds an address, or the slots listed.
    void Addresses(const std::vector<int>& addresses) {
        // Every slot is set on each call: slots past the end of the list get 0, which clears an
        // address left by an earlier call.
        for (int i = 0; i < kSlotCount; ++i)
            engine.ComAddrChange(i, i < static_cast<int>(addresses.size())
                                        ? addresses[static_cast<std::size_t>(i)]
                                        : 0);
    }
    // Runs until `count` cycles are complete (or the limit of clock time has passed).
    bool RunCycles(std::size_t count, std::int64_t limitMs = 600'000) {
        // Cycles is counted from the rig's creation, not from this call: after RunCycles(2),
        // RunCycles(3) waits for one more cycle unless the test clears Cycles.
        return clock.RunUntil([&] { return Cycles.size() >= count; }, limitMs);
    }
    // The stations the requests went to, in order.
    std::vector<int> RequestStations() const {
        std::vector<int> out;
        for (const auto& w : port.Writes) {
            // An RTU frame starts with the raw station byte. An ASCII frame starts with a colon
            // and then two hex digits, so "C8" in characters 1 and 2 is station 200.
            if (state.LinkSettings.Rtu)
                out.push_back(w.Bytes.at(0));
            else
                out.push_back(
                    std::stoi(std::string(w.Bytes.begin() + 1, w.Bytes.begin() + 3), nullptr, 16));
        }
        return out;
    }

    // Members are built in this order and destroyed in reverse: port, line, router and engine
    // refer to the clock or to members above them, so the clock stays first and the engine after
    // the router.
    link::ManualClock clock{0, {8, 0, 0, 0}};
    link::ProgramState state;
    sim::SimPort port{clock};
    sim::SimLine line{clock};
    link::Port1Router router{state, port, &clock};
    RecordingEngine engine{state, router, clock};
    std::vector<CycleReport> Cycles;
    std::vector<std::string> Questions;
    bool Answer = true;
};

}  // namespace korvex::recorder::testing
