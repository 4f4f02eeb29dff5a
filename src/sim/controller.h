// One simulated controller: its family, station address, link format, firmware version and
// register file, answering Modbus request PDUs the way the real controllers do, plus its boot
// loader and a live process (PV following SV through the output).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include "link/controller_words.h"
#include "sim/line_format.h"
#include "sim/register_access.h"

namespace korvex::sim {

class ParameterImage;
class ProgramStore;
class MenuTable;
class BootLoader;

// A KVN's new station and link format, written to 0x470B and taken once the echo is out.
struct LinkChange {
    std::uint8_t Station = 0;
    LineFormat Format;

    bool operator==(const LinkChange&) const = default;
};

// How long a controller takes over the operations that are not done in a moment. The defaults
// are longer than the program's ordinary reply timers, so that only the long ones it keeps for
// these operations see the reply: the KV7's end of a program download (answered after the
// 10-tick RTU timer's half), the boot loader's erase (longer than every other reply timer of a
// firmware update, well inside the erase's own 1080 ticks) and a KVN settling on new link
// settings (after the echo of 0x470B it hears nothing for a while; the re-configuration waits
// about half a second before its next write).
struct OperationTimes {
    int ProgramEndMs = 400;  // a write of 0x1129 is answered this much later
    int EraseMs = 12'000;    // the boot loader's erase
    int SettleMs = 200;      // a KVN deaf after taking new link settings

    bool operator==(const OperationTimes&) const = default;
};

// What a controller has been through, for tests and the simulator's status output.
struct ControllerCounters {
    std::uint32_t Requests = 0;    // Modbus request PDUs handled, broadcasts included
    std::uint32_t Broadcasts = 0;  // of those, sent to station 0
    std::uint32_t Exceptions = 0;  // exception replies (and refused broadcast writes)
    std::uint32_t Writes = 0;      // register writes accepted
};

class Controller {
  public:
    Controller(Family family, std::uint8_t station, LineFormat format,
               link::ControllerWords words = {}, std::uint32_t seed = 1);
    ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    Family GetFamily() const { return m_family; }
    std::uint8_t Station() const { return m_station; }
    // The Modbus format it answers in (its stored link settings).
    const LineFormat& Format() const { return m_format; }
    // What it listens with right now: the boot loader's 38400 8N1 while in the boot loader.
    LineFormat ListeningFormat() const;

    // A Modbus request PDU (function code and data; no station, no check) addressed to this
    // station, or to station 0 (broadcast: acted on, never answered). Returns the reply PDU,
    // an exception PDU (function | 0x80, code) included, or nullopt for no reply.
    std::optional<std::vector<std::uint8_t>> HandleModbus(std::span<const std::uint8_t> pdu,
                                                          bool broadcast);
    // Called by the line once the reply to the last request is on the wire: a pending link
    // re-configuration (0x470B) or boot-loader entry takes effect now, after the echo.
    void AfterReply();
    // How long the request just handled (HandleModbus, HandleBootFrame) keeps the controller at
    // work before its reply can start, in milliseconds; 0 for an ordinary request.
    int ActingMs() const;
    // How long the controller hears nothing once the request just handled has taken effect
    // (AfterReply; a KVN settling on new link settings), in milliseconds; 0 for most requests.
    int SettlingMs() const;
    void SetOperationTimes(const OperationTimes& times);
    const OperationTimes& Times() const;

    bool InBootLoader() const;
    // A KVM can be started in its boot loader (it has no Modbus way in).
    void EnterBootLoader();
    // A boot-loader frame (0x01, command, length, data, checksum); the reply frame or nullopt.
    std::optional<std::vector<std::uint8_t>> HandleBootFrame(std::span<const std::uint8_t> frame);
    // The boot loader of the last entry (a fresh one each time the controller enters it).
    const BootLoader* Loader() const { return m_bootLoader.get(); }
    // Called when the boot loader's verify has matched the records written.
    std::function<void(const Controller& controller)> UpdateVerified;

    // The live process: moves PV towards SV through the output level, with a little noise.
    void Advance(std::int64_t ms);
    // How far the noise moves the PV either way, in engineering units (0.1 by default); 0 gives
    // a PV that follows the process alone, the same on every run.
    void SetNoise(double amplitude);
    double Noise() const;
    // Register counts per engineering unit of a family with this decimal-point and input-unit
    // word: a KVL and a KVN always work in tenths; a KVM or KV7 follows its decimal point, except
    // that a temperature input with no decimal is still kept in tenths.
    static double CountsPerUnit(Family family, std::uint16_t decimalPoint, std::uint16_t inputUnit);

    // Direct register access for scenarios and tests: no guard, no permission, no exceptions.
    // Poke is false, changing nothing, for a register it cannot set (write-only, an image port,
    // a computed value, a program or menu word outside its range); CanPoke says so beforehand.
    std::optional<std::uint16_t> Peek(std::uint16_t reg) const;
    bool Poke(std::uint16_t reg, std::uint16_t value);
    bool CanPoke(std::uint16_t reg, std::uint16_t value) const;

    // What corrupt memory might hold, for the program's handling of it: the header of a
    // ramp/soak program (last step, execution cycles, next program, each any byte), the start
    // program, and a KV7 menu item's level and hide attribute. False, changing nothing, for a
    // family without programs or menus, a program or item it does not have.
    bool SetRawProgramHeader(int program, std::optional<std::uint8_t> lastStep,
                             std::optional<std::uint8_t> cycles, std::optional<std::uint8_t> next);
    bool SetRawStartProgram(std::uint8_t program);
    bool SetRawMenuAttributes(int item, std::optional<std::uint8_t> level,
                              std::optional<std::uint8_t> hide);

    // A PV error in place of the value (0x8000 | code; 3 sensor not connected ...), or none.
    void SetPvError(std::optional<std::uint8_t> code);
    // A KVL may answer identification with the function byte 0x77 or 0xE7 instead of 0x67.
    void SetKvlIdentificationFunction(std::uint8_t functionByte);
    void SetFirmwareVersion(std::uint16_t version);
    std::uint16_t FirmwareVersion() const { return m_firmwareVersion; }
    // The process value in engineering units as the controller shows it (PV offset included;
    // scaled by the decimal point when read). Setting it clears the noise until the next Advance.
    void SetProcessValue(double value);
    double ProcessValue() const;
    // The set value in engineering units, stored as the front panel would (no checks).
    void SetSetValue(double value);
    // Holds the outputs at these levels (percent x10) whatever the control mode, until
    // ReleaseOutputLevels; the process follows them.
    void SetOutputLevels(std::uint16_t output1, std::uint16_t output2);
    void ReleaseOutputLevels();
    std::uint16_t Output1Level() const;
    std::uint16_t Output2Level() const;

    // KVN protection: level 0 (none) to 3, and which of the passwords of levels 1..3 are
    // enabled (bits 0..2). False, changing nothing, for another family or a level above 3.
    bool SetProtection(int level, std::uint8_t passwordBits);
    // The password of level 1..3 (four hex digits as one word); false for another level.
    bool SetPassword(int level, std::uint16_t password);
    std::uint16_t Password(int level) const;  // 0 for a level that has none
    int ProtectionLevel() const;
    std::uint8_t PasswordBits() const;  // bits 0..2: the passwords of levels 1..3 enabled

    // A 0x470B re-configuration echoed but not yet taken (AfterReply takes it).
    std::optional<LinkChange> PendingLinkChange() const;
    // Boot-loader entry echoed but not yet taken.
    bool BootLoaderPending() const;
    // Back to Modbus, as after switching the controller off and on (a KVN also leaves by
    // itself once a verified image is in and the verify reply is out).
    void LeaveBootLoader();

    // A ramp/soak program runs (paused included).
    bool ProgramRunning() const;
    // The guard is open: the unlock word was written and no write has used it yet.
    bool Unlocked() const;
    const ControllerCounters& Counters() const;

  private:
    class Impl;
    Family m_family;
    std::uint8_t m_station;
    LineFormat m_format;
    std::uint16_t m_firmwareVersion = 0;
    std::unique_ptr<BootLoader> m_bootLoader;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace korvex::sim
