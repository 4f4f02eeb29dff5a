// The inside of a simulated controller. Each family of its behaviour is kept in one file:
// - controller_registers.cpp: the register rows of each family (access, value ranges, which
//   are guarded or kept by the program and menu stores), the factory words, the register file;
// - controller_guards.cpp: the unlock, the communication write permission, command registers
//   and the writes that act (key lock, set value, auto-tuning, link re-configuration);
// - controller_protection.cpp: a KVN's protection level, its passwords and its reduced set;
// - controller_ports.cpp: the image ports, the KV7 image words, the program and menu ports;
// - controller_process.cpp: the live process, lamps, status words and running programs;
// - controller_modbus.cpp: the Modbus requests, their exceptions and what follows a reply;
// - controller.cpp: the public face.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <utility>
#include <vector>

#include "link/controller_words.h"
#include "link/register_map.h"
#include "sim/boot_loader.h"
#include "sim/controller.h"
#include "sim/menu_table.h"
#include "sim/parameter_image.h"
#include "sim/process_model.h"
#include "sim/program_store.h"

namespace korvex::sim::detail {

namespace reg = link::reg;
namespace kvl = link::reg::kvl;
namespace shared = link::reg::shared;
namespace kvm = link::reg::kvm;
namespace kvn = link::reg::kvn;
namespace kv7 = link::reg::kv7;

// The controllers answer at most 8 words a read (the longest reply their buffers hold).
inline constexpr std::size_t kMaxWords = 8;

inline constexpr std::int64_t kStepMs = 100;
// One Advance covers at most a day of process time.
inline constexpr std::int64_t kMaxAdvanceMs = 24LL * 3600 * 1000;
inline constexpr std::int64_t kAutoTuneMs = 120 * 1000;
// Guards against programs whose steps all take no time and chain into each other.
inline constexpr int kMaxStepChanges = 1024;
inline constexpr double kNoiseAmplitude = 0.1;        // engineering units, either way (default)
inline constexpr double kColdJunction = 25.0;         // °C at the terminals
inline constexpr double kMicrovoltsPerDegree = 41.0;  // a type K thermocouple near room temperature

// A PV word with 0x80 in its high byte is an error word, so a value never goes that low.
inline constexpr int kLowestPvWord = -32512;

inline constexpr std::array<std::uint16_t, 3> kDefaultPasswords = {0x1111, 0x2222, 0x3333};
// A KV7 image word that mirrors no register: it reads 0 and takes only 0.
inline constexpr std::uint16_t kReservedImageWord = 0;

inline constexpr std::array<int, 5> kBaudTable = {2400, 4800, 9600, 19200, 38400};

enum class Access : std::uint8_t { Read, Write, ReadWrite };

enum RowFlag : std::uint8_t {
    kGuarded = 1,  // written only right after the unlock
    kProgram = 2,  // kept by the ProgramStore
    kMenu = 4,     // kept by the MenuTable
};

struct Row {
    std::uint16_t First = 0;
    std::uint16_t Last = 0;
    Access Acc = Access::ReadWrite;
    std::uint8_t Flags = 0;
    int Min = 0;  // value range of an index register; Min > Max: any word
    int Max = -1;
};

inline constexpr Row Rd(std::uint16_t first, std::uint16_t last = 0) {
    return {first, last ? last : first, Access::Read, 0, 0, -1};
}
inline constexpr Row Wr(std::uint16_t first, std::uint16_t last, std::uint8_t flags = 0) {
    return {first, last ? last : first, Access::Write, flags, 0, -1};
}
inline constexpr Row Rw(std::uint16_t first, std::uint16_t last = 0, std::uint8_t flags = 0,
                        int min = 0, int max = -1) {
    return {first, last ? last : first, Access::ReadWrite, flags, min, max};
}
inline constexpr Row Choice(std::uint16_t first, std::uint16_t last, int max,
                            std::uint8_t flags = 0) {
    return {first, last ? last : first, Access::ReadWrite, flags, 0, max};
}

inline constexpr std::uint16_t Last(link::RegisterBlock block) {
    return static_cast<std::uint16_t>(block.Start + block.Count - 1);
}

// The register rows of a family, in address order within each block.
std::vector<Row> RowsOf(Family family);
inline std::uint16_t Word(int value) { return static_cast<std::uint16_t>(value & 0xFFFF); }
// Plausible settings of a controller fresh from the factory.
std::map<std::uint16_t, std::uint16_t> FactoryWords(Family family, const std::vector<Row>& rows);
std::uint16_t DefaultFirmware(Family family);
// The format byte of 0x470B (KVN link re-configuration) and back.
std::uint8_t FormatByte(const LineFormat& format);
std::optional<LinkChange> DecodeLinkWord(std::uint16_t word);

}  // namespace korvex::sim::detail

namespace korvex::sim {

using namespace detail;

class Controller::Impl {
  public:
    Impl(Controller& owner, link::ControllerWords words, std::uint32_t seed);

    std::optional<std::vector<std::uint8_t>> HandleModbus(std::span<const std::uint8_t> pdu,
                                                          bool broadcast);
    void AfterReply();
    void EnterBootLoader();
    void LeaveBootLoader();
    void Advance(std::int64_t ms);

    std::optional<std::uint16_t> Peek(std::uint16_t reg);
    bool Poke(std::uint16_t reg, std::uint16_t value);
    std::optional<std::uint16_t> PokeTarget(std::uint16_t reg, std::uint16_t value) const;

    void SetShownPv(double value);
    double ShownPv() const;
    void StoreSetValue(double value) { Store(shared::Sv, ToRaw(value)); }
    std::uint16_t Output1() const;
    std::uint16_t Output2() const;

    Controller& m_owner;
    const Family m_family;
    const std::uint8_t m_model;
    const link::ControllerWords m_words;
    const std::vector<Row> m_rows;
    std::map<std::uint16_t, std::uint16_t> m_store;
    std::unique_ptr<ParameterImage> m_image;  // none on a KV7
    ProgramStore m_programs;
    MenuTable m_menu;
    ProcessModel m_process;
    std::mt19937 m_rng;
    double m_noise = 0;
    double m_noiseAmplitude = kNoiseAmplitude;
    std::int64_t m_carryMs = 0;

    std::optional<std::uint16_t> m_pvError;
    std::uint8_t m_kvlIdentFunction = reg::IdentFunction;
    OperationTimes m_times;
    int m_actingMs = 0;    // of the request just handled
    int m_settlingMs = 0;  // once the request just handled took effect
    bool m_unlocked = false;
    bool m_adjustmentOpen = false;  // the unlock opened the adjustment block for reading
    std::optional<LinkChange> m_pendingLink;
    bool m_pendingBootEntry = false;
    bool m_pendingBootLeave = false;
    bool m_inBootLoader = false;
    std::optional<std::pair<std::uint16_t, std::uint16_t>> m_pinned;
    std::int64_t m_autoTuneLeftMs = 0;
    double m_peakHigh = 0;
    double m_peakLow = 0;

    int m_protectionLevel = 0;
    std::uint8_t m_passwordBits = 0;
    std::array<std::uint16_t, 3> m_passwords = kDefaultPasswords;

    struct ProgramRun {
        enum class State { Idle, Running, Finished };
        State Phase = State::Idle;
        int Pattern = 0;
        int Step = 0;
        int Cycle = 0;
        // Whole milliseconds, so that the remaining time counts down without drift.
        std::int64_t ElapsedMs = 0;
        std::int64_t DurationMs = 0;
        double From = 0;  // engineering units at the step's start
        double To = 0;    // the step's target
    };
    ProgramRun m_run;

    ControllerCounters m_counters;

  private:
    // --- register file
    const Row* FindRow(std::uint16_t reg) const;
    std::uint16_t Stored(std::uint16_t reg) const;
    int StoredSigned(std::uint16_t reg) const { return link::ToSigned16(Stored(reg)); }
    AccessResult Store(std::uint16_t reg, std::uint16_t value);
    // --- image and program ports (nullopt: not a port, the register file answers)
    bool IsImagePort(std::uint16_t reg) const;
    // The register a KV7 image word (0x1001..0x103C) mirrors, kReservedImageWord for a word
    // that mirrors none; nullopt for any other register or family.
    std::optional<std::uint16_t> Kv7ImageTarget(std::uint16_t reg) const;
    std::optional<AccessResult> ReadPort(const Row& row, std::uint16_t reg, std::uint16_t& value,
                                         bool fromLine);
    std::optional<AccessResult> WritePort(const Row& row, std::uint16_t reg, std::uint16_t value);
    bool PortTakes(const Row& row, std::uint16_t reg, std::uint16_t value) const;
    AccessResult ReadRegister(std::uint16_t reg, std::uint16_t& value, bool fromLine);
    std::optional<std::uint16_t> LiveValue(std::uint16_t reg) const;
    bool ReadAllowed(std::uint16_t reg) const;
    AccessResult WriteRegister(std::uint16_t reg, std::uint16_t value, bool unlocked,
                               bool broadcast);
    AccessResult WriteActingRegister(std::uint16_t reg, std::uint16_t value, bool broadcast,
                                     bool& handled);
    AccessResult WritePassword(std::uint16_t reg, std::uint16_t value);
    bool PermissionOn() const;
    bool AdjustmentReadable(std::uint16_t reg) const;
    bool ProtectionAllows(std::uint16_t reg, std::uint16_t value) const;
    void RestoreFactory();
    void ClearAdjustments();

    // --- Modbus
    std::vector<std::uint8_t> Read(std::uint8_t function, std::span<const std::uint8_t> pdu);
    std::vector<std::uint8_t> Identification(std::uint16_t count);
    std::vector<std::uint8_t> WriteOne(std::uint8_t function, std::span<const std::uint8_t> pdu,
                                       bool broadcast);
    std::vector<std::uint8_t> WriteMany(std::uint8_t function, std::span<const std::uint8_t> pdu,
                                        bool broadcast);

    // --- process
    double Scale() const;
    std::uint16_t ToRaw(double value) const;
    double PvOffset() const { return StoredSigned(link::PvOffsetRegister(m_model)) / 10.0; }
    std::uint16_t PvWord() const;
    double ControlSv() const;
    ControlSettings Settings() const;
    void UpdateAmbient();
    bool AlarmOn(int alarm) const;
    std::uint16_t LampByte() const;
    std::uint16_t SecondStatusByte() const;
    std::uint16_t ProtectionWord() const;
    void Step(std::int64_t ms);

    // --- programs
    bool HasPrograms() const { return m_family != Family::KVL; }
    bool ProgramSelected() const;
    int RunStop() const { return Stored(link::RunStopRegister(m_model)); }
    void UpdateProgramState();
    void StartProgram();
    bool SetUpStep(double from);
    void NextStep();
    void FinishProgram(int next);
    void AdvanceProgram(std::int64_t ms);
    double ProgramSv() const;
    ProgramPhase Phase() const;
    int RemainingSeconds() const;

    friend class Controller;
};

}  // namespace korvex::sim
