// The monitor window with its parameter panel, offscreen against simulated controllers on the
// manual clock.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <cstdio>
#include <string>

#include "link/clock.h"
#include "monitor/ui/tp_monitor.h"
#include "platform/widgets/message_sink.h"
#include "sim/line.h"
#include "sim/sim_port.h"
#include "test_support.h"

namespace korvex::params::testing {

// The operator's answer to every question: OK.
struct AnsweringOk final : platform::MessageSink {
    void Show(QWidget*, std::string_view) override {}
    bool Confirm(QWidget*, std::string_view) override { return true; }
    bool AskYesNo(QWidget*, std::string_view, std::string_view) override { return true; }
};

struct WindowRig {
    WindowRig() : state(monitor::testing::TestProgramState(false)) { sim::Attach(port, line); }
    // Starts slot 0 on the station and runs through its first parameter block.
    void Read(std::uint8_t address) {
        window.show();
        window.Engine().ComAddr0Change(0, address);
        window.Engine().RunBt0Click(0);
        const std::size_t target = port.Writes.size() + 70;
        clock.RunUntil([&] { return port.Writes.size() >= target; }, 600'000);
    }
    template <typename W>
    W* Child(const std::string& name) {
        W* w = window.findChild<W*>(QString::fromStdString(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Two parameter blocks' worth of requests.
    void Run() {
        const std::size_t target = port.Writes.size() + 70;
        clock.RunUntil([&] { return port.Writes.size() >= target; }, 600'000);
    }
    // Whether a single-register write of `value` to `reg` went out since write `from` (the
    // line speaks Modbus ASCII: ":" address, function, register, value in hex digits).
    bool WroteWord(std::size_t from, std::uint16_t reg, std::uint16_t value) const {
        char expected[16];
        std::snprintf(expected, sizeof expected, "06%04X%04X", reg, value);
        for (std::size_t i = from; i < port.Writes.size(); ++i) {
            const auto& bytes = port.Writes[i].Bytes;
            const std::string frame(bytes.begin(), bytes.end());
            if (frame.size() > 13 && frame[0] == ':' && frame.compare(3, 10, expected) == 0)
                return true;
        }
        return false;
    }

    link::ManualClock clock;
    link::ProgramState state;
    sim::SimPort port{clock};
    sim::SimLine line{clock};
    AnsweringOk answers;
    monitor::TPMonitor window{state, port, clock, &answers};
};

}  // namespace korvex::params::testing
