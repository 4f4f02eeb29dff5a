// The monitor's display rules: from a slot's decoded status to the texts, colours, visibility
// and font heights of its controls and, for the selected slot, of the large face.
#pragma once

#include <cstdint>
#include <string>

#include "monitor/display_data.h"
#include "monitor/station_status.h"

namespace korvex::monitor {

// The height the window was designed at; fonts and layout scale by height / this.
inline constexpr int kDesignHeight = 658;

struct ViewContext {
    int Slot = 0;
    bool Selected = false;
    bool AdjustmentMode = false;
    int ScaleHeight = kDesignHeight;  // H

    // A font height given for the design height, at this height.
    int Font(int designPixels) const { return ScaleHeight * designPixels / kDesignHeight; }
};

// The PV text: the error state's words while the PV is in error, else the scaled value.
std::string PvText(const StationStatus& status);
// The program status as step 8 shows it in place of the SV ("03-07", a set value, "HH:MM:SS").
std::string ProgramStatusText(const StationStatus& status, bool adjustmentMode);
// The time left in the program's step, in seconds, from the status block's remaining minutes
// (whose hours count) and seconds (within the hour).
int ProgramRemainingSeconds(const StationStatus& status);

// After steps 3 and 5: PV and SV of the slot and, when selected, of the face.
void ShowProcessValues(DisplayData& d, const StationStatus& s, const ViewContext& v);
// Gauges, output labels and alarm lamp visibility, by family and output configuration.
void ShowOutputs(DisplayData& d, const StationStatus& s, const ViewContext& v);
// Lamp colours and the unit label from the lamp byte (a KVL's byte rearranged first).
void ShowStatusLamps(DisplayData& d, const StationStatus& s, const ViewContext& v);
// Step 8: the program status in the slot's SV edit and, when selected, in the face.
void ShowProgramStatus(DisplayData& d, const StationStatus& s, const ViewContext& v);
// The counters panel's readings of the selected slot.
void ShowCounterValues(DisplayData& d, const StationStatus& s);
// KV7 step 7: the alarm peak values of the parameter panel.
void ShowPeaks(DisplayData& d, const StationStatus& s);
// KV7 steps 9 and 10.
void ShowCtAndEvents(DisplayData& d, const StationStatus& s, int slot);
void ShowRemoteInput(DisplayData& d, const StationStatus& s, int slot);
// KV7: which items of the slot's status panel the station has, by its hardware option word
// (bit 0 CT1, bit 1 remote input, bits 2, 5, 8 events 1 to 3, bit 3 CT2 with an output mode
// word below 4).
void ShowStatusPanelItems(DisplayData& d, int slot, std::uint16_t hardwareOptions,
                          std::uint16_t outputMode);
// The face of the selected slot's family.
void ShowModelPanel(DisplayData& d, std::uint8_t model);
void ClearMainDisplay(DisplayData& d);
void ResetSlotDisplay(DisplayData& d, int slot);

// Slot frame and lamps.
void ShowSlotConnection(DisplayData& d, int slot, bool on);
void MarkSelectedSlot(DisplayData& d, int slot, bool on);
void SetSlotLed(DisplayData& d, int slot, Colour colour);
void ShowSlotCounters(DisplayData& d, int slot, const MonitorStation& station);

}  // namespace korvex::monitor
