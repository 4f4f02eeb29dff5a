// Turns the replies of poll steps 0 to 10 into a slot's StationStatus, and says which parts of
// the display the new values concern. The display itself is drawn by status_view.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "monitor/station_status.h"

namespace korvex::monitor {

// The data words of one reply, found by register.
class ReplyWords {
  public:
    ReplyWords(std::uint16_t start, std::span<const std::uint16_t> words)
        : m_start(start), m_words(words) {}
    // The word of register `reg`; 0 for a register outside the reply.
    std::uint16_t At(std::uint16_t reg) const;
    std::uint8_t LowByte(std::uint16_t reg) const { return static_cast<std::uint8_t>(At(reg)); }
    std::span<const std::uint16_t> All() const { return m_words; }

  private:
    std::uint16_t m_start;
    std::span<const std::uint16_t> m_words;
};

struct DecodeContext {
    bool Selected = false;
    bool AdjustmentMode = false;
};

// What a decoded reply asks of the monitor and its display.
struct DecodeOutcome {
    bool RereadParameters = false;
    bool ShowModelPanel = false;
    bool ShowProcessValues = false;
    bool ShowOutputs = false;
    bool ShowStatusLamps = false;
    bool ShowProgramStatus = false;
    bool ShowCounterValues = false;  // UV, ColdShow, ColdmVShow
    bool ShowPeaks = false;
    bool ShowCtAndEvents = false;
    bool ShowRemoteInput = false;
    bool ShowProtection = false;  // the KVN protection state
    // Menu items: "读取监控机台设定值", "过程控制规划", "选单阶层及隐藏设定".
    std::optional<bool> UploadEnabled;
    std::optional<bool> RampSoakEnabled;
    bool LevelAndHideEnabled = false;
};

// Step 0. `function` is the reply's function byte: a KVL may answer with 0x77 or 0xE7.
DecodeOutcome DecodeModelWord(StationStatus& status, std::uint8_t function,
                              std::span<const std::uint16_t> words, const DecodeContext& context);
// Step 1: decimal point, output mode (KVL), protection (KVN).
DecodeOutcome DecodeCapabilityWords(StationStatus& status, const ReplyWords& words,
                                    const DecodeContext& context);
// Steps 2 to 11.
DecodeOutcome DecodeStatusWords(StationStatus& status, int step, const ReplyWords& words,
                                const DecodeContext& context);

// The KVL's lamp byte in the bit order of the other families: bit 1 takes bit 4, bit 4 takes
// bit 5, bits 2 and 3 change places.
std::uint8_t KvlLampsToCommonOrder(std::uint8_t kvlByte);
// Whether a KVL input type puts one decimal on the display (else tenths shown whole).
bool KvlInputHasDecimal(std::uint16_t inputType);

}  // namespace korvex::monitor
