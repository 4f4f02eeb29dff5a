// The menu settings against simulated controllers: the monitor engine on its in-process line
// and the menu transfer with everything it says collected. The helpers reach a simulated KV7's
// menu table the way any master would (select, then read), and lay out .m$s files byte by
// byte, without the program's own code.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "menus/menu_transfer.h"
#include "sim/controller.h"
#include "test_support.h"

namespace korvex::menus::testing {

// Level and hide of every item, in the index order 101..126, 201..235, 301..332.
struct SimTable {
    std::array<int, 93> Level{};
    std::array<int, 93> Hide{};
    bool operator==(const SimTable&) const = default;
};

inline int ItemOf(int index) {
    if (index < 26) return 101 + index;
    if (index < 61) return 201 + index - 26;
    return 301 + index - 61;
}

// Reads the controller's table through its Modbus requests: 0x112A <- item | 0x2000, then the
// low bytes of 0x112B and 0x112A.
inline SimTable ReadSimTable(sim::Controller& c) {
    SimTable t;
    auto word = [&c](std::uint16_t reg) {
        const std::vector<std::uint8_t> read{0x03, static_cast<std::uint8_t>(reg >> 8),
                                             static_cast<std::uint8_t>(reg & 0xFF), 0, 1};
        const auto reply = c.HandleModbus(read, false);
        return reply && reply->size() == 4 ? (*reply)[3] : -1;
    };
    for (int i = 0; i < 93; ++i) {
        const int select = ItemOf(i) | 0x2000;
        const std::vector<std::uint8_t> write{0x06, 0x11, 0x2A,
                                              static_cast<std::uint8_t>(select >> 8),
                                              static_cast<std::uint8_t>(select & 0xFF)};
        c.HandleModbus(write, false);
        t.Level[static_cast<std::size_t>(i)] = word(0x112B);
        t.Hide[static_cast<std::size_t>(i)] = word(0x112A);
    }
    return t;
}

inline SimTable FromAttributes(const MenuAttributes& a) {
    SimTable t;
    for (std::size_t i = 0; i < 93; ++i) {
        t.Level[i] = a.Level[i];
        t.Hide[i] = a.Hide[i];
    }
    return t;
}

// The 190 bytes of a .m$s file: level and hide of index i at 2i and 2i + 1, then 55 AA 12 34.
inline std::vector<std::uint8_t> MenuFileBytes(const SimTable& t) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < 93; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(t.Level[i]));
        bytes.push_back(static_cast<std::uint8_t>(t.Hide[i]));
    }
    for (std::uint8_t b : {0x55, 0xAA, 0x12, 0x34}) bytes.push_back(b);
    return bytes;
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder under the system's temporary folder, removed with the object.
struct ScratchFolder {
    ScratchFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() /
               ("korvex-menu-" + std::to_string(::getpid()) + "-" + test->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string File(const std::string& name) const { return (path / name).string(); }
    std::filesystem::path path;
};

struct MenuRig : monitor::testing::SimRig {
    MenuRig() {
        RequestLimitMs = 120'000;
        transfer.ShowMessage = [this](const MenuNotice& n) { messages.push_back(n); };
        transfer.Ended = [this](MenuSequence s, bool done) { ends.push_back({s, done}); };
        transfer.DisplayChanged = [this] {
            barMaximum =
                std::max(barMaximum, transfer.Display().At(names::MenuBar).Value.value_or(0));
        };
    }
    // Runs until `done`, within RequestLimitMs of line time and a bound on the requests.
    bool Run(const std::function<bool()>& done) {
        const std::size_t limit = port.Writes.size() + 2000;
        clock.RunUntil([&] { return done() || port.Writes.size() > limit; }, RequestLimitMs);
        return done();
    }
    // Starts `slot` at `address`, selects it and runs until it has been identified and polled.
    bool Watch(int slot, int address) {
        if (!engine.Station(slot).Running) Start(slot, address);
        engine.Adr0LbClick(slot);
        int cycles = 0;
        engine.CycleCompleted = [&] { ++cycles; };
        const bool ok = Run([&] { return cycles >= 2; });
        engine.CycleCompleted = nullptr;
        return ok && engine.Station(slot).Status.Model != 0xFF;
    }
    bool RunSequence() {
        const std::size_t before = ends.size();
        return Run([&] { return ends.size() > before; }) && ends.back().second;
    }
    // The requests to 0x112A and 0x112B on the wire from request `from` on.
    std::vector<monitor::testing::WireRequest> MenuRequests(std::size_t from = 0) const {
        std::vector<monitor::testing::WireRequest> out;
        const auto all = monitor::testing::WireRequests(port, state.LinkSettings.Rtu);
        for (std::size_t i = from; i < all.size(); ++i)
            if (all[i].Register == 0x112A || all[i].Register == 0x112B) out.push_back(all[i]);
        return out;
    }
    bool Said(std::string_view text) const {
        for (const MenuNotice& n : messages)
            if (n.Text.find(text) != std::string::npos) return true;
        return false;
    }
    // Requests for which `drop` holds get no answer (the station did not hear them).
    void DropRequests(std::function<bool(const monitor::testing::WireRequest&)> drop) {
        auto line = port.OnProgramWrite;
        port.OnProgramWrite = [this, line, drop](std::span<const std::uint8_t> bytes,
                                                 const link::PortSettings& settings) {
            const sim::SimPort::WriteRecord write{0, {bytes.begin(), bytes.end()}, settings};
            const auto request = monitor::testing::DecodeRequest(write, state.LinkSettings.Rtu);
            if (request && drop(*request)) return;
            line(bytes, settings);
        };
    }

    MenuTransfer transfer{engine};
    std::vector<MenuNotice> messages;
    std::vector<std::pair<MenuSequence, bool>> ends;
    int barMaximum = 0;
};

}  // namespace korvex::menus::testing
