// What an operator's change in the parameter panel writes to the selected station: the
// register, the 16-bit value and whether the unlock goes first, or why nothing is written.
// These are decisions only; ParameterEditor (parameter_write_editor.h) hands them to the
// monitor's exchange engine.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "link/register_map.h"

namespace korvex::params {

// What the decisions need to know of the selected station: its family and write permission
// from the monitor, the rest from its last parameter block.
struct WriteContext {
    std::uint8_t Model = link::kModelUnknown;
    // The communication write permission: 1 = the PC may write (255 until read).
    std::uint16_t OptionWord = 255;
    // KV7: the decimal-point setting (0x4725) and the input unit (0x4724, 2 = linear).
    int DecimalSetting = 1;
    std::uint16_t InputUnit = 1;
    // KV7: the option bits of alarms 1 to 3 (0x1108..0x110A), the function bits (0x4717) and
    // the output inverse bits (0x1103).
    std::array<std::uint16_t, 3> AlarmOptions{};
    std::uint16_t FunctionBits = 0;
    std::uint16_t OutputInverse = 0;

    bool WritePermitted() const { return OptionWord == 1; }
};

enum class WriteVerdict {
    Write,             // Register and Value go out (after the unlock when Guarded)
    Unreadable,        // the typed text is not a number for its box, or no item was picked
    TooLarge,          // the number does not fit the 16-bit register
    NoRegister,        // this family has no register for the control
    NotPermitted,      // the communication write permission is off
    DecimalPointOnly,  // a KVN's decimal point: the program takes it, the station is not written
    Cancelled,         // the operator said no to a factory button's question
    NoStation,         // no running station is selected
    UnknownControl,    // the control writes nothing
};

struct WriteDecision {
    WriteVerdict Verdict = WriteVerdict::UnknownControl;
    std::uint16_t Register = 0;
    std::uint16_t Value = 0;
    bool Guarded = false;
    // A switch panel: its name and whether its bit is set after the click.
    std::string Panel;
    bool BitSet = false;

    bool Writes() const { return Verdict == WriteVerdict::Write; }
};

// The places a typed box reads its text with on this station (0..3).
int TypedPlaces(const WriteContext& context, std::string_view box);

// Enter in an edit box (RangeHiKeyPress).
WriteDecision DecideTypedValue(const WriteContext& context, std::string_view box,
                               std::string_view text);
// An item picked in a list (CtrlSetCloseUp); `index` is the list's new item index.
WriteDecision DecideListChoice(const WriteContext& context, std::string_view list, int index);
// The KV7 PID group list PIDitemX (PIDSetCloseUp): 0..5, 6 for "AUTO".
WriteDecision DecidePidGroup(const WriteContext& context, int index);
// A click on one of the KV7 switch panels (ALMX1SbyPLClick, Exec8PLClick, Out1InvPLClick),
// found by its object name: ALMX<n>SbyPL/InvPL/HoldPL/PeakPL, Exec8PL..Exec12PL,
// Out1InvPL/Out2InvPL. They sit in the groups that are disabled without write permission.
WriteDecision DecideSwitch(const WriteContext& context, std::string_view panel);

// The switch panels' object names from the tags the window gives them.
std::string AlarmOptionPanelName(int tag);    // tags 0..3, 10..13, 20..23
std::string ExecPanelName(int tag);           // tags 8, 109, 210, 311, 412
std::string OutputInversePanelName(int tag);  // tags 0, 1

// What the program says about a write it did not send (empty for Write and Cancelled).
std::string_view VerdictText(WriteVerdict verdict);

inline constexpr std::string_view kPidGroupList = "PIDitemX";

}  // namespace korvex::params
