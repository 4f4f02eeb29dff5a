// One monitor slot: the station it watches, its counters, and what the poll cycle has decoded
// from the station's status registers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "link/register_map.h"

namespace korvex::monitor {

inline constexpr int kSlotCount = 4;
inline constexpr std::uint8_t kNoSlot = 255;

// Decoded from poll steps 0 to 10 (and the few parameter-block words the status display uses).
// Raw values are the register words as read.
struct StationStatus {
    std::uint8_t Model = link::kModelUnknown;
    // KVN protection word (steps 1 and 7).
    std::uint8_t ProtectionCode = 0;
    std::uint8_t PasswordBits = 0;
    // 0..3 digits after the point, or kWholeFromTenths.
    int DecimalPoint = 1;
    std::uint32_t PvRaw = 0;
    std::uint32_t SvRaw = 0;
    std::uint16_t PvError = 0;  // 0, or a word whose high byte is 0x80
    int Output1Level = 0;       // 0..1000, tenths of a percent
    int Output2Level = 0;
    std::uint16_t OutputMode = 0;
    std::uint16_t Output1Function = 0;  // KVN: 0 heating, 1 cooling, 2 alarm
    std::uint16_t Output2Function = 0;
    // The last lamp byte received; the lamps are redrawn only when it changes.
    std::uint16_t LampByte = 255;
    std::uint16_t FirmwareVersion = 0;
    std::uint16_t ProgramFlag = 0;  // nonzero while a ramp/soak program runs
    std::uint16_t ProgramDisplayValue = 0;
    // Words 0..5 of the program status block (step 8), and whether they were read while the
    // present program runs (the block is not polled without one).
    std::array<std::uint16_t, 6> ProgramStatus{};
    bool ProgramStatusRead = false;
    // The run/stop word (KVL 0x4719, the others 0x4723): 0 stop, 1 run, 2 program stop,
    // 3 program pause; none until read, and never from a KVN that keeps it to itself.
    std::optional<std::uint16_t> RunStop;
    // The communication write permission: 1 = the PC may write. 255 until read.
    std::uint16_t OptionWord = 255;
    int ColdJunctionTemperature = 0;  // tenths
    int ColdJunctionVoltage = 0;      // tenths
    int InputVoltage = 0;
    // KV7 only.
    std::uint16_t Ct1Current = 0;  // tenths of an ampere
    std::uint16_t Ct2Current = 0;
    std::uint16_t EventBits = 0;
    std::uint16_t RemoteInputValue = 0;  // thousandths
    std::array<std::uint16_t, 6> Peaks{};
    // Last-known values of the two words whose change makes the selected station's
    // parameters be read again (KVL 0x4729 and 0x4719; the others 0x4727 and 0x4723). The
    // parameter block stores the same registers here.
    std::uint16_t LastChangeWord1 = 0;
    std::uint16_t LastChangeWord2 = 0;
    // From the parameter block: the KV7 output configuration word (0x471F; bit 2 shows the
    // output 1 gauge) and the remote input type (index of the panel's list).
    std::uint16_t OutputConfig = 0;
    int RemoteInputType = 0;

    bool KvnReduced() const {
        return Model == link::kModelKvn && link::ReducedRegisterSet(ProtectionCode);
    }
};

struct MonitorStation {
    int Address = 1;  // 1..247, from the slot's spin edit
    bool Running = false;
    bool NeedsIdentification = false;
    std::uint32_t RequestCount = 0;
    std::uint32_t ErrorCount = 0;
    StationStatus Status;
};

}  // namespace korvex::monitor
