/*
 * Turns a slot's decoded StationStatus into texts, colours and visibility in DisplayData. Each
 * slot has its own set of controls, named by slot number, and the selected station is also written
 * to the single large face display, which is why many functions return early when the slot is not
 * selected. The SV fields have two writers: ShowProcessValues while no program runs and
 * ShowProgramStatus while one does, and they hand the face over by switching ParamSv and ProgDisp.
 * ResetSlotDisplay hides a slot's outputs and alarms, and ShowOutputs brings back those that fit
 * the next station.
 */
#include "monitor/status_view.h"

#include "link/catalogue.h"
#include "link/frame_codec.h"
#include "monitor/control_names.h"
#include "monitor/monitor_texts.h"
#include "monitor/scaled_value.h"
#include "monitor/status_decoder.h"

namespace korvex::monitor {

namespace {

// Output label and gauge colours: heating red on fuchsia, cooling blue on sky blue.
void ColourOutput(DisplayData& d, const std::string& label, const std::string& gauge, bool cools) {
    d.SetFontColour(label, cools ? Colour::Blue : Colour::Red);
    d.SetColour(gauge, cools ? Colour::SkyBlue : Colour::Fuchsia);
}

std::string TwoDigits(int n) { return link::IntToFixedDecimal(n, 2); }

bool Bit(unsigned value, int n) { return ((value >> n) & 1U) != 0; }

}  // namespace

std::string PvText(const StationStatus& s) {
    // An error word takes precedence over the number, since on the shared families the PV word is
    // then the error code itself.
    if (s.PvError == 0) return FormatScaledValue(static_cast<int>(s.PvRaw), s.DecimalPoint);
    // The low four bits select the message: 0x8003 gives 3, sensor not connected. A code without a
    // case yields an empty text.
    switch (s.PvError & 0x0F) {
        case 1:
        case 2:
            return std::string(link::msg::PleaseWait);
        case 3:
            return std::string(link::msg::SensorNotConnected);
        case 4:
        case 6:
            return std::string(link::msg::SignalError);
        case 5:
            return std::string(link::msg::OutOfRange);
        case 7:
            return std::string(link::msg::MemoryFailure);
        default:
            return {};
    }
}

// The first status word selects what is shown: 0 the position in the program, 1 a set value, 2 the
// time left. Any other value gives an empty text.
std::string ProgramStatusText(const StationStatus& s, bool adjustmentMode) {
    const auto& w = s.ProgramStatus;
    switch (w[0]) {
        case 0:
            // With w[4] = 1 and w[3] = 12 this reads "01-12".
            return "0" + std::to_string(w[4]) + "-" + TwoDigits(w[3]);
        case 1:
            return FormatScaledValue(
                static_cast<int>(adjustmentMode ? s.ProgramDisplayValue : s.SvRaw), s.DecimalPoint);
        case 2: {
            const int left = ProgramRemainingSeconds(s);
            return TwoDigits(left / 3600) + ":" + TwoDigits(left % 3600 / 60) + ":" +
                   TwoDigits(left % 60);
        }
        default:
            return {};
    }
}

int ProgramRemainingSeconds(const StationStatus& s) {
    namespace shared = link::reg::shared;
    const auto& w = s.ProgramStatus;
    // Whole hours come from the minutes word and the rest from the seconds word. With 125 minutes
    // and 7530 seconds, 125 / 60 * 3600 = 7200 and 7530 % 3600 = 330, together 7530, shown as
    // 02:05:30.
    return w[shared::ProgramStatusMinutes] / 60 * 3600 + w[shared::ProgramStatusSeconds] % 3600;
}

void ShowProcessValues(DisplayData& d, const StationStatus& s, const ViewContext& v) {
    const std::string pv = PvText(s);
    const bool error = s.PvError != 0;
    d.SetText(names::Pv(v.Slot), pv);
    // Messages are longer than numbers, so an error uses the smaller font here and on the face.
    d.SetFontHeight(names::Pv(v.Slot), v.Font(error ? 8 : 10));
    const std::string sv = FormatScaledValue(static_cast<int>(s.SvRaw), s.DecimalPoint);
    // A running program owns the SV edit (step 8).
    if (s.ProgramFlag == 0) d.SetText(names::Sv(v.Slot), sv);
    if (!v.Selected) return;
    d.SetText(names::PvDisp, pv);
    d.SetAlignment(names::PvDisp, error ? Align::Centre : Align::Right);
    d.SetFontHeight(names::PvDisp, v.Font(error ? 14 : 26));
    // Leaves the SV part of the face to ShowProgramStatus while a program runs.
    if (s.ProgramFlag != 0) return;
    d.SetText(names::SvDisp, sv);
    // A hidden ParamSv shows that a program had the face, so it is handed back once, and the font
    // returns to 26 in case the time display had set 24. A visibility that was never set counts as
    // visible, so nothing is switched at the start.
    if (!d.At(names::ParamSv).Visible.value_or(true)) {
        d.SetFontHeight(names::SvDisp, v.Font(26));
        d.SetVisible(names::ProgDisp, false);
        d.SetVisible(names::ParamSv, true);
    }
}

void ShowOutputs(DisplayData& d, const StationStatus& s, const ViewContext& v) {
    // Starting point for the models below: two outputs and alarms 1 and 2, without alarm 3. Each
    // case changes what differs.
    bool out1 = true, out2 = true, alarm1 = true, alarm2 = true, alarm3 = false;
    bool cools1 = false, cools2 = true;
    const unsigned mode = s.OutputMode;
    switch (s.Model) {
        case link::kModelKvn:
            // On a KVN, output and alarm of the same number exclude each other: function 2 shows
            // alarm 1 and hides output 1, other functions do the reverse.
            if (s.Output1Function == 2)
                out1 = false;
            else
                alarm1 = false;
            if (s.Output2Function == 2)
                out2 = false;
            else
                alarm2 = false;
            // Function 2 also counts as cooling here, which does not show because that output is
            // hidden.
            cools1 = s.Output1Function != 0;
            cools2 = s.Output2Function != 0;
            break;
        case link::kModelKv7:
            // OutputConfig comes from the parameter block and starts at 0, so the output 1 gauge
            // stays hidden until that block has supplied the bit.
            out1 = (s.OutputConfig & link::reg::kv7::OutputConfigOutput1Gauge) != 0;
            // Modes 0 to 3 keep both outputs, one action bit each: mode 2 is output 1 heating and
            // output 2 cooling. Modes 4 and 5 replace output 2 by alarm 3 if the firmware has it;
            // from 6 on neither is shown.
            if (mode > 3) {
                out2 = false;
                // Output 2 serves as alarm 3, which older firmware does not have.
                alarm3 = s.FirmwareVersion >= link::reg::kv7::Alarm3FirmwareVersion && mode < 6;
            }
            cools1 = Bit(mode, 0);
            cools2 = Bit(mode, 1);
            break;
        case link::kModelKvl:
            out2 = false;
            cools1 = Bit(mode, 0);
            cools2 = !cools1;
            break;
        default:  // KVM, and a station not identified
            // Modes 0 and 1 have one output, and alarm 3 takes the other place. In the other modes
            // the two outputs act in opposite directions: mode 2 has bit 0 clear, so output 1
            // heats and output 2 cools.
            if (mode == 0 || mode == 1) {
                out2 = false;
                alarm3 = true;
            }
            cools1 = Bit(mode, 0);
            cools2 = !cools1;
            break;
    }
    const int slot = v.Slot;
    d.SetVisible(names::Out1(slot), out1);
    d.SetVisible(names::O1Lb(slot), out1);
    d.SetVisible(names::Out2(slot), out2);
    d.SetVisible(names::O2Lb(slot), out2);
    ColourOutput(d, names::O1Lb(slot), names::Out1(slot), cools1);
    ColourOutput(d, names::O2Lb(slot), names::Out2(slot), cools2);
    // A hidden gauge is not written and keeps its last value until it is shown again.
    if (out1) d.SetValue(names::Out1(slot), s.Output1Level);
    if (out2) d.SetValue(names::Out2(slot), s.Output2Level);
    const bool alarms[] = {alarm1, alarm2, alarm3};
    for (int a = 1; a <= 3; ++a) {
        d.SetVisible(names::AlmLed(a, slot), alarms[a - 1]);
        d.SetVisible(names::AlmLb(a, slot), alarms[a - 1]);
    }
    // The face alarm lamps are not switched here; ShowModelPanel decides on alarm 3 by model.
    if (!v.Selected) return;
    d.SetVisible(names::FaceO1Lb, out1);
    d.SetVisible(names::Out1Qty, out1);
    d.SetVisible(names::FaceO2Lb, out2);
    d.SetVisible(names::Out2Qty, out2);
    ColourOutput(d, names::FaceO1Lb, names::Out1Qty, cools1);
    ColourOutput(d, names::FaceO2Lb, names::Out2Qty, cools2);
    if (out1) d.SetValue(names::Out1Qty, s.Output1Level);
    if (out2) d.SetValue(names::Out2Qty, s.Output2Level);
}

void ShowStatusLamps(DisplayData& d, const StationStatus& s, const ViewContext& v) {
    std::uint8_t b = static_cast<std::uint8_t>(s.LampByte);
    // Must come before the bit tests, which expect the common order. A raw KVL byte of 0x50
    // becomes 0x42, which lights output 1 and alarm 2; unconverted it would light alarm 1.
    if (s.Model == link::kModelKvl) b = KvlLampsToCommonOrder(b);
    const int slot = v.Slot;
    auto lit = [](bool on, Colour colour, Colour off) { return on ? colour : off; };
    d.SetColour(names::AlmLed(1, slot), lit(Bit(b, 4), Colour::Red, Colour::Silver));
    d.SetColour(names::AlmLed(2, slot), lit(Bit(b, 1), Colour::Red, Colour::Silver));
    d.SetColour(names::AlmLed(3, slot), lit(Bit(b, 0), Colour::Red, Colour::Silver));
    // Celsius wins if both unit bits are set; with neither, the unit is EU.
    d.SetText(names::DegLb(slot), Bit(b, 2) ? "C" : Bit(b, 3) ? "F" : "EU");
    if (!v.Selected) return;
    d.SetColour(names::Alm1Led, lit(Bit(b, 4), Colour::Red, Colour::Grey));
    d.SetColour(names::Alm2Led, lit(Bit(b, 1), Colour::Red, Colour::Grey));
    d.SetColour(names::Alm3Led, lit(Bit(b, 0), Colour::Red, Colour::Grey));
    d.SetColour(names::DegC, lit(Bit(b, 2), Colour::Yellow, Colour::Grey));
    d.SetColour(names::DegF, lit(Bit(b, 3), Colour::Yellow, Colour::Grey));
    d.SetColour(names::O1Led, lit(Bit(b, 6), Colour::Lime, Colour::Grey));
    d.SetColour(names::O2Led, lit(Bit(b, 5), Colour::Lime, Colour::Grey));
    d.SetColour(names::AtLed, lit(Bit(b, 7), Colour::Lime, Colour::Grey));
}

void ShowProgramStatus(DisplayData& d, const StationStatus& s, const ViewContext& v) {
    const std::string text = ProgramStatusText(s, v.AdjustmentMode);
    // Takes over the slot's SV text, which ShowProcessValues leaves alone while ProgramFlag is
    // nonzero.
    d.SetText(names::Sv(v.Slot), text);
    if (!v.Selected) return;
    const std::uint16_t selector = s.ProgramStatus[0];
    d.SetText(names::SvDisp, text);
    // The time has eight characters and needs a slightly smaller font than a number.
    d.SetFontHeight(names::SvDisp, v.Font(selector == 2 ? 24 : 26));
    // The switch to the program view happens once, when ProgDisp is not yet visible, and its value
    // is set at that moment. A selector above 2 matches no choice and gives -1. Hiding ParamSv is
    // what later tells ShowProcessValues to switch back.
    if (!d.At(names::ProgDisp).Visible.value_or(false)) {
        d.SetVisible(names::ProgDisp, true);
        d.SetValue(names::ProgDisp, selector <= 2 ? selector : -1);
        d.SetVisible(names::ParamSv, false);
    }
}

void ShowCounterValues(DisplayData& d, const StationStatus& s) {
    // The input voltage is shown as a plain integer, while the cold junction values are tenths:
    // 253 reads 25.3.
    d.SetText(names::Uv, std::to_string(s.InputVoltage));
    d.SetText(names::ColdShow, FormatScaledValue(s.ColdJunctionTemperature, 1));
    d.SetText(names::ColdmVShow, FormatScaledValue(s.ColdJunctionVoltage, 1));
}

void ShowPeaks(DisplayData& d, const StationStatus& s) {
    for (int a = 1; a <= 3; ++a) {
        // Alarm 2 gives index 2, so its high is Peaks[2] and its low Peaks[3], the order in which
        // step 7 stored them.
        const auto i = static_cast<std::size_t>(2 * (a - 1));
        d.SetText(names::PeakHigh(a), FormatScaledValue(s.Peaks[i], 1));
        d.SetText(names::PeakLow(a), FormatScaledValue(s.Peaks[i + 1], 1));
    }
}

void ShowCtAndEvents(DisplayData& d, const StationStatus& s, int slot) {
    // Event 1 is bit 0, so an EventBits value of 5 turns lamps 1 and 3 red.
    for (int e = 1; e <= 3; ++e)
        d.SetColour(names::EvLed(e, slot), Bit(s.EventBits, e - 1) ? Colour::Red : Colour::Silver);
    d.SetText(names::Ct1Dev(slot), "CT1= " + FormatScaledValue(s.Ct1Current, 1) + " A");
    d.SetText(names::Ct2Dev(slot), "CT2= " + FormatScaledValue(s.Ct2Current, 1) + " A");
}

void ShowRemoteInput(DisplayData& d, const StationStatus& s, int slot) {
    // Remote input types 0 and 1 are current loops, the others voltages.
    const char* unit = s.RemoteInputType <= 1 ? "mA" : "V";
    // The value is in thousandths, so 4000 appears as 4.000. RemoteInputType starts at 0, which
    // gives mA until the parameter block supplies the type.
    d.SetText(names::RemoteDev(slot), "Rm= " + FormatScaledValue(s.RemoteInputValue, 3) + unit);
}

void ShowStatusPanelItems(DisplayData& d, int slot, std::uint16_t hardwareOptions,
                          std::uint16_t outputMode) {
    const unsigned h = hardwareOptions;
    // The mask 0x12F is bits 0, 1, 2, 3, 5 and 8, the same bits tested one by one below. An item
    // added on a new bit must be added to the mask too, or its panel can stay hidden.
    d.SetVisible(names::StatusPl(slot), (h & 0x12F) != 0);
    const int eventBits[] = {2, 5, 8};
    for (int e = 1; e <= 3; ++e) {
        d.SetVisible(names::EvLed(e, slot), Bit(h, eventBits[e - 1]));
        d.SetVisible(names::EvLb(e, slot), Bit(h, eventBits[e - 1]));
    }
    d.SetVisible(names::Ct1Dev(slot), Bit(h, 0));
    // From mode 4 on, CT2 is left out even if fitted; ShowOutputs hides output 2 of a KV7 in the
    // same modes.
    d.SetVisible(names::Ct2Dev(slot), Bit(h, 3) && outputMode < 4);
    d.SetVisible(names::RemoteDev(slot), Bit(h, 1));
}

void ShowModelPanel(DisplayData& d, std::uint8_t model) {
    // Anything that is not a KVL, an unidentified station included, gets the other face.
    const bool kvl = model == link::kModelKvl;
    d.SetVisible(names::FaceKvl, kvl);
    d.SetVisible(names::FaceKvx, !kvl);
    // The KVL has no alarm 3 and no output 2 lamp; the other face is one lamp wider, so its
    // lamps sit a little further left.
    d.SetVisible(names::Alm3Led, !kvl);
    d.SetVisible(names::O2Led, !kvl);
    // Offsets are set for both faces, so changing back to a KVL returns the lamps to 0.
    d.SetOffsetX(names::AtLed, kvl ? 0 : -5);
    d.SetOffsetX(names::Alm2Led, kvl ? 0 : -5);
    d.SetOffsetX(names::O1Led, kvl ? 0 : -15);
}

void ClearMainDisplay(DisplayData& d) {
    d.SetText(names::PvDisp, "");
    d.SetText(names::SvDisp, "");
    for (const char* lamp : {names::AtLed, names::O1Led, names::O2Led, names::Alm1Led,
                             names::Alm2Led, names::Alm3Led, names::DegC, names::DegF})
        d.SetColour(lamp, Colour::Grey);
    // ShowOutputs makes the output labels and gauges hidden below visible again for the next
    // selected station, as its outputs require.
    d.SetVisible(names::ParaPl, false);
    d.SetVisible(names::DrawIme, false);
    for (const char* c : {names::FaceO1Lb, names::FaceO2Lb, names::Out1Qty, names::Out2Qty})
        d.SetVisible(c, false);
}

// Puts a slot back to its unconnected look. The request and error counts are not touched;
// ShowSlotCounters writes those.
void ResetSlotDisplay(DisplayData& d, int slot) {
    ShowSlotConnection(d, slot, false);
    d.SetText(names::Pv(slot), "0");
    d.SetText(names::Sv(slot), "0");
    // The unit belongs to the station that was there; the next one shows its own.
    d.SetText(names::DegLb(slot), "");
    for (const std::string& c :
         {names::Out1(slot), names::Out2(slot), names::O1Lb(slot), names::O2Lb(slot)})
        d.SetVisible(c, false);
    d.SetValue(names::Out1(slot), 0);
    d.SetValue(names::Out2(slot), 0);
    d.SetVisible(names::StatusPl(slot), false);
    for (int a = 1; a <= 3; ++a) {
        d.SetVisible(names::AlmLed(a, slot), false);
        d.SetVisible(names::AlmLb(a, slot), false);
        d.SetColour(names::AlmLed(a, slot), Colour::Silver);
    }
    d.SetColour(names::EvLed(1, slot), Colour::Silver);
    d.SetColour(names::EvLed(2, slot), Colour::Silver);
    // Every slot's CT1 label returns to its design text (it is hidden with its status panel
    // until step 9 data arrives).
    d.SetText(names::Ct1Dev(slot), text::Ct1Reset);
    d.SetColour(names::SelPanel(slot), Colour::Silver);
}

void ShowSlotConnection(DisplayData& d, int slot, bool on) {
    // Slots count from 0 in the code and from 1 on the screen, so slot 0 is shown as 1.
    const std::string number = std::to_string(slot + 1);
    const std::string item =
        korvex::text::TrArg(on ? text::MonitorItemConnected : text::MonitorItem, {number});
    // The button names the action it offers, so a connected slot reads disconnect.
    d.SetText(names::RunBt(slot), on ? link::msg::CaptionDisconnect : link::msg::CaptionConnect);
    d.SetText(names::MonitorItem(slot), item);
    d.SetColour(names::AdrLb(slot), on ? Colour::SkyBlue : Colour::Grey);
    d.SetColour(names::RunLed(slot), on ? Colour::Lime : Colour::Grey);
}

void MarkSelectedSlot(DisplayData& d, int slot, bool on) {
    d.SetColour(names::SelPanel(slot), on ? Colour::Yellow : Colour::Silver);
    // The LED turns lime whether the slot is being marked or unmarked, so call this for connected
    // slots; an unconnected one would look connected.
    d.SetColour(names::RunLed(slot), Colour::Lime);
}

// Writes the same LED as ShowSlotConnection and MarkSelectedSlot, so the last call decides the
// colour.
void SetSlotLed(DisplayData& d, int slot, Colour colour) {
    d.SetColour(names::RunLed(slot), colour);
}

void ShowSlotCounters(DisplayData& d, int slot, const MonitorStation& station) {
    d.SetText(names::ExecCnt(slot), std::to_string(station.RequestCount));
    d.SetText(names::ErrCnt(slot), std::to_string(station.ErrorCount));
}

}  // namespace korvex::monitor
