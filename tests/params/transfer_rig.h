// The bulk transfers of the monitor against simulated controllers: the engine on its in-process
// line, the parameter panel reading the selected station, and the transfer with everything it
// shows collected. Helpers read a simulated controller's image and write .par files byte by
// byte, without the program's own file code.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "link/controller_word_defaults.h"
#include "monitor/control_names.h"
#include "monitor/monitor_engine.h"
#include "monitor/poll_table.h"
#include "params/parameter_panel.h"
#include "params/parameter_transfer.h"
#include "params/transfer_texts.h"
#include "sim/controller.h"
#include "test_support.h"

namespace korvex::params::testing {

// Hands the parameter block to the panel and counts the blocks read.
struct CountingBlockClient final : monitor::ParameterBlockClient {
    explicit CountingBlockClient(ParameterPanel& p) : panel(p) {}
    void DecodeParameterBlock(monitor::MonitorEngine& engine, int slot, int step,
                              const monitor::ReplyWords& words) override {
        if (step == monitor::kFirstParameterStep) ++blocks;
        panel.DecodeParameterBlock(engine, slot, step, words);
    }
    void DecodeAdjustBlock(monitor::MonitorEngine& engine, int slot, int step,
                           const monitor::ReplyWords& words) override {
        panel.DecodeAdjustBlock(engine, slot, step, words);
    }
    void LayoutReducedPanel(monitor::MonitorEngine& engine) override {
        ++blocks;
        panel.LayoutReducedPanel(engine);
    }
    void HideAdjustmentItems() override { panel.HideAdjustmentItems(); }
    void ModelShown(std::uint8_t model) override { panel.ModelShown(model); }

    ParameterPanel& panel;
    int blocks = 0;
};

struct TransferRig : monitor::testing::SimRig {
    explicit TransferRig(bool rtu = false) : SimRig(rtu) {
        RequestLimitMs = 120'000;
        engine.SetParameterBlockClient(&blocks);
        transfer.ShowMessage = [this](const Notice& n) { messages.push_back(n); };
        transfer.AskYesNo = [this](const Notice& n) {
            questions.push_back(n);
            return answerYes;
        };
        transfer.ReportReady = [this](const TransferReport& r) { reports.push_back(r); };
        transfer.Ended = [this](TransferEnd e) {
            ends.push_back(e);
            endedAt.push_back(port.Writes.size());
        };
    }

    // Runs until `done`, for at most RequestLimitMs of line time and kRequestLimit requests
    // (a conversation that never ends must not hold the test).
    bool Run(const std::function<bool()>& done) {
        const std::size_t limit = port.Writes.size() + kRequestLimit;
        clock.RunUntil([&] { return done() || port.Writes.size() > limit; }, RequestLimitMs);
        return done();
    }
    static constexpr std::size_t kRequestLimit = 5000;

    // Starts `slot` at `address`, selects it and runs until its parameter block has been read.
    bool Watch(int slot, int address) {
        if (!engine.Station(slot).Running) Start(slot, address);
        engine.Adr0LbClick(slot);
        return ReadBlock();
    }
    // Runs until the selected station's parameter block has been read once more.
    bool ReadBlock() {
        const int before = blocks.blocks;
        // The block ends with its adjustment steps (KVM, KVN) or its upper steps (KV7): a
        // poll cycle after the block's first step sees it whole.
        if (!Run([&] { return blocks.blocks > before; })) return false;
        int cycles = 0;
        engine.CycleCompleted = [&] { ++cycles; };
        const bool ok = Run([&] { return cycles >= 2; });
        engine.CycleCompleted = nullptr;
        return ok;
    }
    // Runs until the transfer ends `count` times in all.
    bool RunUntilEnded(std::size_t count) {
        return Run([&] { return ends.size() >= count; });
    }
    bool Upload() {
        const std::size_t before = ends.size();
        transfer.UPLOAD1Click();
        return RunUntilEnded(before + 1) && ends.back() == TransferEnd::UploadDone;
    }
    // A download to the selected station (or a broadcast), until it ended and any report that
    // follows it came.
    bool Download(bool broadcast = false) {
        const std::size_t before = ends.size();
        transfer.DOWNLOAD1Click(broadcast);
        if (!RunUntilEnded(before + 1)) return false;
        return Run([&] { return !transfer.Busy(); });
    }
    bool Enabled(const std::string& name) const { return View(name).Enabled.value_or(false); }
    bool Said(std::string_view text) const {
        for (const Notice& n : messages)
            if (n.Text.find(text) != std::string::npos) return true;
        return false;
    }

    ParameterPanel panel{engine.Display()};
    CountingBlockClient blocks{panel};
    ParameterTransfer transfer{engine, &panel};
    bool answerYes = true;
    std::vector<Notice> messages;
    std::vector<Notice> questions;
    std::vector<TransferReport> reports;
    std::vector<TransferEnd> ends;
    std::vector<std::size_t> endedAt;  // requests on the wire at each end
};

// Calls `hook` with each request the program writes, before the line hears it.
inline void BeforeEachRequest(TransferRig& rig,
                              std::function<void(const monitor::testing::WireRequest&)> hook) {
    auto line = rig.port.OnProgramWrite;
    rig.port.OnProgramWrite = [&rig, line, hook](std::span<const std::uint8_t> bytes,
                                                 const link::PortSettings& settings) {
        const sim::SimPort::WriteRecord write{0, {bytes.begin(), bytes.end()}, settings};
        if (auto request = monitor::testing::DecodeRequest(write, rig.state.LinkSettings.Rtu))
            hook(*request);
        line(bytes, settings);
    };
}

// A fresh folder under the system's temporary folder, removed with the object.
struct ScratchFolder {
    ScratchFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() /
               ("korvex-par-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" +
                test->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string File(const std::string& name) const { return (path / name).string(); }
    // Names of the entries in the folder, sorted.
    std::vector<std::string> Entries() const;
    std::filesystem::path path;
};

inline std::vector<std::string> ScratchFolder::Entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// The 260 bytes of a .par file: the body, the model letter, the firmware version high and low
// byte and their checksum, as the controllers' program lays them out.
inline std::vector<std::uint8_t> ParFile(const std::vector<std::uint8_t>& body, std::uint8_t model,
                                         std::uint16_t firmware) {
    std::vector<std::uint8_t> bytes(260, 0);
    std::copy(body.begin(), body.begin() + std::min<std::size_t>(body.size(), 256), bytes.begin());
    bytes[256] = model;
    bytes[257] = static_cast<std::uint8_t>(firmware >> 8);
    bytes[258] = static_cast<std::uint8_t>(firmware & 0xFF);
    bytes[259] = static_cast<std::uint8_t>(bytes[256] + bytes[257] + bytes[258]);
    return bytes;
}

// Reads the whole image port of a simulated KVL, KVM or KVN as a master would (256 reads of
// one word, each carrying its index in the high byte).
inline std::vector<std::uint8_t> StationImage(sim::Controller& c) {
    const std::uint16_t port = c.GetFamily() == sim::Family::KVL ? 0x472F : 0x474C;
    std::vector<std::uint8_t> bytes(256, 0);
    const std::vector<std::uint8_t> read = {0x03, static_cast<std::uint8_t>(port >> 8),
                                            static_cast<std::uint8_t>(port & 0xFF), 0x00, 0x01};
    for (int i = 0; i < 256; ++i) {
        const auto reply = c.HandleModbus(read, false);
        if (!reply || reply->size() != 4 || (*reply)[0] != 0x03) {
            ADD_FAILURE() << "the image port did not answer";
            return bytes;
        }
        bytes[(*reply)[2]] = (*reply)[3];
    }
    return bytes;
}

// A write through the controller's own Modbus handling, as a master's request.
inline bool WriteThroughModbus(sim::Controller& c, std::uint16_t reg, std::uint16_t value) {
    const std::vector<std::uint8_t> pdu = {
        0x06, static_cast<std::uint8_t>(reg >> 8), static_cast<std::uint8_t>(reg & 0xFF),
        static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value & 0xFF)};
    const auto reply = c.HandleModbus(pdu, false);
    return reply && reply->size() == 5 && (*reply)[0] == 0x06;
}

// One byte of a KVM's or KVN's image, stored through its port after the unlock.
inline bool WriteImageByte(sim::Controller& c, int index, std::uint8_t value) {
    return WriteThroughModbus(c, 0x472A, link::kDefaultUnlockWord) &&
           WriteThroughModbus(c, 0x474C, static_cast<std::uint16_t>((index << 8) | value));
}

// --- what the transfer tests compare ----------------------------------------------------

using monitor::testing::Describe;
using monitor::testing::WireRequest;

// A request as Describe shows it: "S1 03 1001x1", "S1 06 472A=5A5A".
inline std::string Request(int station, const char* function, std::uint16_t reg,
                           std::uint16_t value) {
    WireRequest r;
    r.Station = static_cast<std::uint8_t>(station);
    r.Function = static_cast<std::uint8_t>(std::stoi(function, nullptr, 16));
    r.Register = reg;
    r.CountOrValue = value;
    return Describe(r);
}
inline std::string Unlock(int station = 1) {
    return Request(station, "06", 0x472A, link::kDefaultUnlockWord);
}

// The writes (function 06) among the requests.
inline std::vector<std::string> Writes(const std::vector<std::string>& wire) {
    std::vector<std::string> out;
    for (const std::string& r : wire)
        if (r.find(" 06 ") != std::string::npos) out.push_back(r);
    return out;
}
inline std::uint16_t RegisterOf(const std::string& request) {
    return static_cast<std::uint16_t>(
        std::stoul(request.substr(request.find(' ', 3) + 1, 4), nullptr, 16));
}

// The station's image with these body bytes changed (and byte 257 or 256), opened from a file
// written by hand.
inline void OpenChanged(TransferRig& rig, const ScratchFolder& folder,
                        const std::map<int, std::uint8_t>& bytes,
                        std::optional<std::uint8_t> version = {},
                        std::optional<std::uint8_t> model = {}) {
    ParameterFileImage image = rig.transfer.Image();
    std::vector<std::uint8_t> body(image.Bytes.begin(), image.Bytes.begin() + 256);
    for (const auto& [at, value] : bytes) body[static_cast<std::size_t>(at)] = value;
    std::uint16_t firmware = image.FirmwareVersion();
    if (version) firmware = static_cast<std::uint16_t>(*version << 8 | (firmware & 0xFF));
    const std::string path = folder.File("changed.par");
    WriteBytes(path, ParFile(body, model.value_or(image.ModelLetter()), firmware));
    ASSERT_EQ(rig.transfer.OpenFile(path), FileOpenResult::Good);
}

inline void SetPair(std::map<int, std::uint8_t>& bytes, int at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value >> 8);
    bytes[at + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

inline std::vector<std::uint16_t> Registers(std::initializer_list<std::pair<int, int>> ranges,
                                            std::initializer_list<int> without = {}) {
    std::vector<std::uint16_t> out;
    for (const auto& [first, last] : ranges)
        for (int r = first; r <= last; ++r)
            if (std::find(without.begin(), without.end(), r) == without.end())
                out.push_back(static_cast<std::uint16_t>(r));
    return out;
}

// The registers each family's download writes (for a KV7 the ones its rules send for an image
// outside manual control).
inline std::vector<std::uint16_t> DownloadedRegisters(sim::Family family) {
    switch (family) {
        case sim::Family::KVL:
            return Registers({{0x4701, 0x470B},
                              {0x470E, 0x4713},
                              {0x4715, 0x4716},
                              {0x471A, 0x471A},
                              {0x4731, 0x4731}});
        case sim::Family::KVM:
            return Registers({{0x4717, 0x4722},
                              {0x4701, 0x4701},
                              {0x4704, 0x4714},
                              {0x1017, 0x101E},
                              {0x4726, 0x4726}});
        case sim::Family::KVN:
            return Registers({{0x4717, 0x471C},
                              {0x471F, 0x4721},
                              {0x4701, 0x4701},
                              {0x4704, 0x4709},
                              {0x470C, 0x4714}});
        case sim::Family::KV7:
            return Registers({{0x1001, 0x103C}, {0x1100, 0x112F}},
                             {0x1012, 0x1013, 0x1115, 0x1116, 0x1117, 0x1118, 0x1119, 0x111A,
                              0x111B, 0x1129, 0x112A, 0x112B});
    }
    return {};
}

// The image bytes only the image port carries (KVM).
inline std::vector<int> PortOnlyBytes(sim::Family family) {
    std::vector<int> out;
    if (family != sim::Family::KVM) return out;
    for (int a = 0x7C; a <= 0x8F; ++a) out.push_back(a);
    for (int a = 0xB4; a <= 0xDB; ++a) out.push_back(a);
    return out;
}

struct Held {
    std::map<std::uint16_t, std::optional<std::uint16_t>> registers;
    std::map<int, std::uint8_t> bytes;
    bool operator==(const Held&) const = default;
};
inline Held HeldBy(sim::Controller& c) {
    Held held;
    for (std::uint16_t r : DownloadedRegisters(c.GetFamily())) held.registers[r] = c.Peek(r);
    const std::vector<int> only = PortOnlyBytes(c.GetFamily());
    if (!only.empty()) {
        const std::vector<std::uint8_t> image = testing::StationImage(c);
        for (int a : only) held.bytes[a] = image[static_cast<std::size_t>(a)];
    }
    return held;
}

inline void ExpectVerified(const TransferRig& rig, int address) {
    ASSERT_FALSE(rig.reports.empty());
    const TransferReport& report = rig.reports.back();
    EXPECT_EQ(report.Address, address);
    EXPECT_TRUE(report.ReadBack);
    EXPECT_TRUE(report.Abandoned.empty()) << report.Abandoned;
    for (const ReportRow& row : report.Rows)
        EXPECT_TRUE(row.Check == ItemCheck::Equal || row.Check == ItemCheck::PassedOver)
            << row.Item.Index << " " << row.Caption;
    EXPECT_GT(report.Count(ItemCheck::Equal), 0);
    EXPECT_TRUE(report.Clean()) << report.Summary();
    EXPECT_EQ(rig.ends.back(), TransferEnd::ReportDone);
}

}  // namespace korvex::params::testing
