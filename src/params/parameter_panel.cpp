// The parameter block decoder: poll steps 15 to 24 and 27 to 32 of the selected station.
#include "params/parameter_panel.h"

#include <cstdio>

#include "link/register_map.h"
#include "monitor/control_names.h"
#include "monitor/monitor_engine.h"
#include "monitor/scaled_value.h"
#include "monitor/status_view.h"
#include "params/panel_catalogue.h"

namespace korvex::params {

using monitor::DisplayData;
using monitor::ReplyWords;
using monitor::StationStatus;

namespace {

constexpr bool Bit(unsigned word, int bit) { return ((word >> bit) & 1U) != 0; }
int Signed(std::uint16_t w) { return link::ToSigned16(w); }

// The words of a reply by position (the reply starts at the request's register).
std::uint16_t W(const ReplyWords& words, std::size_t i) {
    const auto all = words.All();
    return i < all.size() ? all[i] : 0;
}

void ShowAll(DisplayData& d, std::initializer_list<const char*> names, bool visible) {
    for (const char* n : names) d.SetVisible(n, visible);
}

}  // namespace

int KeyLockIndex(std::uint16_t word) {
    // The controllers keep "only SV settable" as 11 (a KV7 as 2): tens plus units.
    const int index = word / 10 + word % 10;
    return index <= 2 ? index : -1;
}

std::string FirmwareVersionText(std::uint16_t word) {
    char low[3];
    std::snprintf(low, sizeof low, "%02X", word & 0xFF);
    return text::TrArg(caption::FirmwareVersion, {std::to_string(word >> 8) + "." + low});
}

const std::vector<std::string>& ParameterPanel::Items(const std::string& name) const {
    if (name == "HeatCoolX" && m_heatCoolXItemsSet) return m_heatCoolXItems;
    return ListItems(name);
}

int ParameterPanel::MaxLength(const std::string& name) const {
    const PanelControl* c = FindControl(name);
    if (!c || c->Kind != ControlKind::Edit) return 0;
    if (m_wideBoxes)
        for (const auto& wide : kWidenedBoxes)
            if (wide == name) return kWideMaxLength;
    return c->MaxLength;
}

void ParameterPanel::SetMaxLengths(bool wide) {
    if (wide == m_wideBoxes) return;
    m_wideBoxes = wide;
    if (MaxLengthChanged)
        for (const auto& name : kWidenedBoxes) MaxLengthChanged(name, MaxLength(name));
}

void ParameterPanel::Select(DisplayData& d, const std::string& name, int value) const {
    const int count = static_cast<int>(Items(name).size());
    d.SetValue(name, value >= 0 && value < count ? value : -1);
}

void ParameterPanel::ShowValue(DisplayData& d, const std::string& name, int raw, int code) {
    d.SetText(name, monitor::FormatScaledValue(raw, code));
}

void ParameterPanel::DecodeParameterBlock(monitor::MonitorEngine& engine, int slot, int step,
                                          const ReplyWords& words) {
    // A block of a station no longer selected is not this panel's.
    if (slot != engine.State().SelectedSlot) return;
    StationStatus& s = engine.Station(slot).Status;
    m_model = s.Model;
    DisplayData& d = engine.Display();
    switch (step) {
        case 15:
            Step15(engine, s, words);
            return;
        case 16:
            Step16(d, s, words);
            return;
        case 17:
            Step17(d, s, words);
            return;
        case 18:
            Step18(d, s, words);
            return;
        case 19:
            Step19(engine, s, words);
            return;
        default:
            if (s.Model == link::kModelKv7) Kv7Step(engine, slot, step, words);
            return;
    }
}

void ParameterPanel::Step15(monitor::MonitorEngine& e, StationStatus& s, const ReplyWords& w) {
    DisplayData& d = e.Display();
    const bool kv7 = s.Model == link::kModelKv7;
    if (s.Model == link::kModelKvl) {
        m_image.KeyLockIndex = KeyLockIndex(W(w, 0));
    } else {
        m_image.AlarmMode[0] = Signed(W(w, 0));
        m_image.AlarmMode[1] = Signed(W(w, 1));
        s.LastChangeWord2 = W(w, 3);  // run/stop
        m_image.Unit = Signed(W(w, 4));
        if (s.Model == link::kModelKvm || kv7) {
            m_image.AlarmMode[2] = Signed(W(w, 2));
            Select(d, kv7 ? "ALMX3Mode" : "ALM3Mode", m_image.AlarmMode[2]);
            m_image.DecimalPointSetting = Signed(W(w, 5));
            s.DecimalPoint = m_image.DecimalPointSetting;
            Select(d, "Pointer", m_image.DecimalPointSetting);
        } else {
            // A KVN's decimal point is the one picked in the panel, one decimal until then.
            const int picked = d.At("Pointer").Value.value_or(-1);
            if (picked >= 0) s.DecimalPoint = picked;
        }
        if (kv7) SetMaxLengths(m_image.DecimalPointSetting == 3);
        s.OptionWord = W(w, 6);
        s.LastChangeWord1 = W(w, 7);  // auto-tuning
        if (s.DecimalPoint == 0 && m_image.Unit < 2) s.DecimalPoint = monitor::kWholeFromTenths;
    }
    Select(d, kv7 ? "ATX" : "AT", s.LastChangeWord1);
    d.SetText("FWVersion", FirmwareVersionText(s.FirmwareVersion));
}

void ParameterPanel::Step16(DisplayData& d, StationStatus& s, const ReplyWords& w) {
    const bool kv7 = s.Model == link::kModelKv7;
    const int code = s.DecimalPoint;
    if (s.Model == link::kModelKvl) {
        m_image.InputType = Signed(W(w, 0));
        Select(d, "InputA", m_image.InputType);
        s.DecimalPoint = monitor::KvlInputHasDecimal(W(w, 0)) ? 1 : monitor::kWholeFromTenths;
        m_image.ControlMode = Signed(W(w, 1));
        m_image.ControlPeriod1 = Signed(W(w, 2));
        m_image.PdOffset = Signed(W(w, 3)) * 10;
        m_image.PvOffset = Signed(W(w, 4));
        m_image.AlarmMode[0] = Signed(W(w, 5));
        m_image.AlarmMode[1] = Signed(W(w, 6));
        m_image.Unit = Signed(W(w, 7));
    } else {
        m_image.PdOffset = Signed(W(w, 0));
        m_image.PCoefficient = Signed(W(w, 1));
        ShowValue(d, "Coeff", m_image.PCoefficient, 2);
        m_image.DeadBand = Signed(W(w, 2));
        ShowValue(d, "DeadBand1", m_image.DeadBand, 1);
        d.SetText("DeadBand2", d.At("DeadBand1").Text.value_or(""));
        m_image.Hysteresis1 = Signed(W(w, 3));
        m_image.Hysteresis2 = Signed(W(w, 4));
        ShowValue(d, "Hyst2", m_image.Hysteresis2, code);
        if (kv7) {
            s.Output1Level = W(w, 5);
            s.Output2Level = W(w, 6);
            m_image.FunctionBits = W(w, 7);
            Select(d, "SlopeUnit", Bit(m_image.FunctionBits, 9) ? 1 : 0);
            const char* exec[] = {"Exec8PL", "Exec9PL", "Exec10PL", "Exec11PL", "Exec12PL"};
            for (int b = 8; b <= 12; ++b) d.SetChecked(exec[b - 8], Bit(m_image.FunctionBits, b));
            ShowValue(d, "OUTQ1", s.Output1Level, 1);
            ShowValue(d, "OUTQ2", s.Output2Level, 1);
        } else {
            m_image.OutputUpperLimit = Signed(W(w, 5));
            m_image.OutputLowerLimit = Signed(W(w, 6));
        }
    }
    ShowValue(d, "PDOffset", m_image.PdOffset, 1);
    Select(d, kv7 ? "ALMX1Mode" : "ALM1Mode", m_image.AlarmMode[0]);
    Select(d, kv7 ? "ALMX2Mode" : "ALM2Mode", m_image.AlarmMode[1]);
    Select(d, "Unit", m_image.Unit);
}

void ParameterPanel::Step17(DisplayData& d, StationStatus& s, const ReplyWords& w) {
    const bool kv7 = s.Model == link::kModelKv7;
    if (s.Model == link::kModelKvl) {
        s.OutputMode = W(w, 0);
        s.LastChangeWord2 = W(w, 1);
        s.OptionWord = W(w, 2);
        s.Output1Level = W(w, 6) * 10;
    } else {
        m_image.InputType = Signed(W(w, 0));
        m_image.ControlMode = Signed(W(w, 1));
        m_image.ControlPeriod1 = Signed(W(w, 3));
        m_image.ControlPeriod2 = Signed(W(w, 4));
        m_image.PvOffset = Signed(W(w, 5));
        Select(d, kv7 ? "InputG" : "InputB", m_image.InputType);
        ShowValue(d, "HCPeriod2", m_image.ControlPeriod2, kv7 ? 1 : 0);
        d.SetText("HCPeriodPID2", d.At("HCPeriod2").Text.value_or(""));
        if (s.Model == link::kModelKvn) {
            s.Output1Function = W(w, 2);
            s.Output2Function = W(w, 7);
            Select(d, "Out1Sel", s.Output1Function);
            Select(d, "Out2Sel", s.Output2Function);
            const unsigned f1 = s.Output1Function, f2 = s.Output2Function;
            s.OutputMode = static_cast<std::uint16_t>((f1 < 2 ? f1 : 0) | (f2 < 2 ? 2 * f2 : 0));
            m_image.KeyLockIndex = Bit(s.ProtectionCode, 0)                               ? 1
                                   : Bit(s.ProtectionCode, 1) || Bit(s.ProtectionCode, 2) ? 2
                                                                                          : 0;
        } else {
            s.OutputMode = W(w, 2);
            m_image.KeyLockIndex = KeyLockIndex(W(w, 6));
            if (s.Model == link::kModelKvm) {
                m_image.SystemFaultAlarm = Signed(W(w, 7));
                Select(d, "SALMode", m_image.SystemFaultAlarm);
            } else {
                m_image.OutputConfig = W(w, 7);
                s.OutputConfig = m_image.OutputConfig;
                if (m_image.OutputConfig != m_image.OutputConfigLast) ApplyHeatCoolXItems(d);
                m_image.OutputConfigLast = m_image.OutputConfig;
                ShowAll(d, {"CurrX1Hi", "CurrX1Lo", "CurrX1Lb"}, !Bit(m_image.OutputConfig, 0));
                ShowAll(d, {"CurrX2Hi", "CurrX2Lo", "CurrX2Lb"},
                        (m_image.OutputConfig & 0x402) == 0);
            }
        }
    }
    ShowControlMode(d, s.Model);
    ShowValue(d, kv7 ? "PVTuneX" : "PVTune", m_image.PvOffset, 1);
    Select(d, kv7 ? "HeatCoolX" : "HeatCool", s.OutputMode);
    ShowValue(d, "HCPeriod1", m_image.ControlPeriod1, kv7 ? 1 : 0);
    d.SetText("HCPeriodPID1", d.At("HCPeriod1").Text.value_or(""));
    Select(d, kv7 ? "LockStatusX" : "LockStatus", m_image.KeyLockIndex);
    const int runStop = s.LastChangeWord2 == 4 ? 0 : s.LastChangeWord2;
    Select(d, kv7 ? "RunStopX" : "RunStop", runStop);
    Select(d, kv7 ? "ComWriteX" : "ComWrite", s.OptionWord);
}

// The single-output choices go with output configuration bit 3 and come back without it.
void ParameterPanel::ApplyHeatCoolXItems(DisplayData& d) {
    if (!m_heatCoolXItemsSet) {
        m_heatCoolXItems = ListItems("HeatCoolX");
        m_heatCoolXItemsSet = true;
    }
    const bool twoOutputsOnly = Bit(m_image.OutputConfig, 3);
    if (twoOutputsOnly && m_heatCoolXItems.size() > kHeatCoolXTwoOutputCount) {
        m_heatCoolXItems.resize(kHeatCoolXTwoOutputCount);
        d.SetItems("HeatCoolX", m_heatCoolXItems);
    } else if (!twoOutputsOnly && m_heatCoolXItems.size() == kHeatCoolXTwoOutputCount) {
        for (const auto& item : kHeatCoolXSingleOutputItems) m_heatCoolXItems.push_back(item);
        d.SetItems("HeatCoolX", m_heatCoolXItems);
    }
}

// Which of PIDBox, OnOffBox and ManuBox is in front, and the PID-only items.
void ParameterPanel::ShowControlMode(DisplayData& d, std::uint8_t model) {
    const int mode = m_image.ControlMode;
    auto front = [&](const char* box) {
        for (const char* b : {"PIDBox", "OnOffBox", "ManuBox"}) d.SetVisible(b, b == box);
    };
    if (model == link::kModelKv7) {
        Select(d, "CtrlPVSetX", mode);
        const bool pid = mode == 0, fuzzy = mode == 3, manual = mode == 2;
        const bool pidItems = pid || fuzzy;
        front(mode == 1 ? "OnOffBox" : manual ? "ManuBox" : "PIDBox");
        d.SetVisible("KVXTunePL", manual);
        ShowAll(d, {"ATX", "ATXLb"}, mode != 1 && !manual);
        ShowAll(d, {"TuneModeX", "TuneModeXLb"}, pid);
        ShowAll(d, {"PIDitemX", "PIDitemLb", "PidSV", "PidSVLb"}, pidItems);
        ShowAll(d, {"FuzzyGain", "FuzzyGainLb", "FuzzyDeadband", "FuzzyDeadbandLb"}, fuzzy);
        return;
    }
    Select(d, "CtrlSet", mode);
    if (mode == 0) {
        front("PIDBox");
        ShowAll(d, {"AT", "ATLb"}, true);
    } else if (mode == 1) {
        front("OnOffBox");
        d.SetVisible("AT", false);
    } else if (mode == 2) {
        front("ManuBox");
        d.SetVisible("KVXTunePL", false);
        d.SetVisible("AT", false);
    } else {
        front("PIDBox");
    }
}

void ParameterPanel::Step18(DisplayData& d, StationStatus& s, const ReplyWords& w) {
    const bool kv7 = s.Model == link::kModelKv7;
    if (s.Model == link::kModelKvl) {
        m_image.P = Signed(W(w, 0));
        m_image.I = Signed(W(w, 1));
        m_image.D = Signed(W(w, 2));
        m_image.Hysteresis1 = Signed(W(w, 3));
        m_image.OutputUpperLimit = Signed(W(w, 4));
        m_image.OutputLowerLimit = Signed(W(w, 5));
        m_image.IntegralDefault = Signed(W(w, 6)) * 10;
    } else {
        m_image.AlarmUpper[1] = Signed(W(w, 0));
        m_image.AlarmLower[1] = Signed(W(w, 1));
        m_image.AlarmUpper[2] = Signed(W(w, 2));
        m_image.AlarmLower[2] = Signed(W(w, 3));
        ShowValue(d, kv7 ? "UpLimitX3" : "UpLimit3", m_image.AlarmUpper[2], s.DecimalPoint);
        ShowValue(d, kv7 ? "DnLimitX3" : "DnLimit3", m_image.AlarmLower[2], s.DecimalPoint);
        m_image.P = Signed(W(w, 4));
        m_image.I = Signed(W(w, 5));
        m_image.D = Signed(W(w, 6));
        m_image.IntegralDefault = Signed(W(w, 7));
    }
    ShowValue(d, "Pb", m_image.P, 1);
    ShowValue(d, "Ti", m_image.I, 0);
    ShowValue(d, "Td", m_image.D, 0);
    ShowValue(d, "IOffset", m_image.IntegralDefault, 1);
    const bool integral = m_image.I != 0;
    ShowAll(d, {"IOffsetLb", "IOffset"}, integral);
    ShowAll(d, {"PDOffsetLb", "PDOffset"}, !integral);
    ShowValue(d, "Hyst1", m_image.Hysteresis1, s.DecimalPoint);
    ShowValue(d, "CurrHi", m_image.OutputUpperLimit, 0);
    ShowValue(d, "CurrLo", m_image.OutputLowerLimit, 0);
}

void ParameterPanel::Step19(monitor::MonitorEngine& e, StationStatus& s, const ReplyWords& w) {
    DisplayData& d = e.Display();
    const bool kvl = s.Model == link::kModelKvl;
    const bool kv7 = s.Model == link::kModelKv7;
    s.SvRaw = W(w, 0);
    if (kvl) {
        m_image.AlarmUpper[0] = Signed(W(w, 1));
        m_image.AlarmLower[0] = Signed(W(w, 2));
        m_image.AlarmUpper[1] = Signed(W(w, 3));
        m_image.AlarmLower[1] = Signed(W(w, 4));
        m_image.RangeUpper = Signed(W(w, 5));
        m_image.RangeLower = Signed(W(w, 6));
    } else {
        m_image.RangeUpper = Signed(W(w, 3));
        m_image.RangeLower = Signed(W(w, 4));
        m_image.AlarmUpper[0] = Signed(W(w, 5));
        m_image.AlarmLower[0] = Signed(W(w, 6));
    }
    const int code = s.DecimalPoint;
    ShowValue(d, "RangeHi", m_image.RangeUpper, code);
    ShowValue(d, "RangeLo", m_image.RangeLower, code);
    for (int a = 0; a < 2; ++a) {
        const std::string n = std::to_string(a + 1);
        ShowValue(d, (kv7 ? "UpLimitX" : "UpLimit") + n, m_image.AlarmUpper[a], code);
        ShowValue(d, (kv7 ? "DnLimitX" : "DnLimit") + n, m_image.AlarmLower[a], code);
    }
    ShowValue(d, "SV", Signed(W(w, 0)), code);
    if (m_image.ControlMode == 2) {
        if (kvl) {
            ShowValue(d, "OUTQ1", s.Output1Level, monitor::kWholeFromTenths);
        } else if (!kv7) {
            ShowValue(d, "OUTQ1", s.Output1Level, 1);
            ShowValue(d, "OUTQ2", s.Output2Level, 1);
        }
    }
    LayoutParameterPanel(e);
    EnableParameterPanel(e);
    if (!e.State().ParameterPanelShown && !e.State().TrendView) {
        e.SetParameterPanelShown(true);
        d.SetVisible(monitor::names::ParaPl, true);
    }
}

void ParameterPanel::Kv7Step(monitor::MonitorEngine& e, int slot, int step, const ReplyWords& w) {
    DisplayData& d = e.Display();
    StationStatus& s = e.Station(slot).Status;
    SlotParameterWords& sw = m_slotWords.at(slot & 3);
    const int code = s.DecimalPoint;
    switch (step) {
        case 20:
            for (int a = 0; a < 3; ++a) {
                m_image.AlarmOptions[a] = static_cast<std::uint8_t>(W(w, a));
                m_image.AlarmDelay[a] = Signed(W(w, 3 + a));
                ShowValue(d, "DLSetX" + std::to_string(a + 1), m_image.AlarmDelay[a], 0);
            }
            ShowAlarmOptions(d);
            break;
        case 21: {
            const char* boxes[] = {"CurrX1Hi", "CurrX1Lo", "CurrX2Hi",
                                   "CurrX2Lo", "CurrX3Hi", "CurrX3Lo"};
            for (std::size_t i = 0; i < 6; ++i) {
                m_image.AdjustLimits[i] = Signed(W(w, i));
                ShowValue(d, boxes[i], m_image.AdjustLimits[i], 0);
            }
            break;
        }
        case 22: {
            m_image.SvMode = Signed(W(w, 0));
            m_image.RemoteOffset = Signed(W(w, 1));
            m_image.RemoteGain = Signed(W(w, 2));
            m_image.FuzzyGain = Signed(W(w, 7));
            Select(d, "CtrlSVSetX", m_image.SvMode);
            ShowValue(d, "RemoteOfs", m_image.RemoteOffset, 0);
            ShowValue(d, "RemoteGain", m_image.RemoteGain, 0);
            ShowValue(d, "FuzzyGain", m_image.FuzzyGain, 0);
            const int mode = m_image.SvMode;
            ShowAll(d, {"SVSlopeLb", "SVSlope", "SlopeUnit"}, mode == 1);
            ShowAll(d,
                    {"StartPatternStepXLb", "StartPatternX", "StartStepX", "WaitTemperTimeLb",
                     "WaitTemper", "WaitTime", "ProgStartSlopeLb", "ProgStartSlope", "Exec9PL",
                     "Exec12PL"},
                    mode == 2);
            ShowAll(d,
                    {"Exec10PL", "RemoteTuneLb", "RemoteOfs", "RemoteGain", "RemoteTypeXLb",
                     "RemoteTypeX", "RemoteTopLb", "RemoteBottomLb", "RemoteTop", "RemoteBottom"},
                    mode == 3);
            break;
        }
        case 23:
            m_image.PvGain = Signed(W(w, 0));
            m_image.PvFilterRange = Signed(W(w, 1));
            m_image.PvFilter = Signed(W(w, 2));
            m_image.OutputInverse = W(w, 3);
            m_image.SvSlope = Signed(W(w, 4));
            m_image.RemoteType = Signed(W(w, 5));
            m_image.TuningMode = Signed(W(w, 6));
            s.RemoteInputType = m_image.RemoteType;
            ShowValue(d, "PVGainX", m_image.PvGain, 3);
            ShowValue(d, "PVFilterRange", m_image.PvFilterRange, 2);
            ShowValue(d, "PVFilter", m_image.PvFilter, 0);
            d.SetChecked("Out1InvPL", Bit(m_image.OutputInverse, 0));
            d.SetChecked("Out2InvPL", Bit(m_image.OutputInverse, 1));
            ShowValue(d, "SVSlope", m_image.SvSlope, code);
            Select(d, "RemoteTypeX", m_image.RemoteType);
            Select(d, "TuneModeX", m_image.TuningMode);
            d.SetText("ATXLb",
                      std::string(m_image.TuningMode ? caption::SelfTuning : caption::AutoTuning));
            break;
        case 24:
            m_image.PidGroup = Signed(W(w, 0));
            Select(d, "PIDitemX", m_image.PidGroup);
            break;
        case 27:
            m_image.FuzzyDeadBand = Signed(W(w, 0));
            m_image.Ct1Range100 = W(w, 4) != 0;
            m_image.Ct2Range100 = W(w, 5) != 0;
            m_image.RemoteUpper = Signed(W(w, 6));
            m_image.RemoteLower = Signed(W(w, 7));
            ShowValue(d, "FuzzyDeadband", m_image.FuzzyDeadBand, code);
            Select(d, "CT1MX", m_image.Ct1Range100 ? 1 : 0);
            Select(d, "CT2MX", m_image.Ct2Range100 ? 1 : 0);
            ShowValue(d, "RemoteTop", m_image.RemoteUpper, code);
            ShowValue(d, "RemoteBottom", m_image.RemoteLower, code);
            break;
        case 28:
            m_image.StartStep = Signed(W(w, 0));
            m_image.StartPattern = Signed(W(w, 7));
            Select(d, "StartStepX", m_image.StartStep);
            Select(d, "StartPatternX", m_image.StartPattern);
            break;
        case 29: {
            sw.HardwareOptions = W(w, 0);
            const unsigned h = sw.HardwareOptions;
            ShowAll(d, {"Evt1MXLb", "Evt1MX"}, Bit(h, 2));
            ShowAll(d, {"Evt2MXLb", "Evt2MX"}, Bit(h, 5));
            ShowAll(d, {"Evt3MXLb", "Evt3MX"}, Bit(h, 8));
            d.SetVisible("Exec8PL", Bit(h, 4));
            ShowAll(d, {"CT1PL", "CT1MX"}, Bit(h, 0));
            ShowAll(d, {"CT2PL", "CT2MX"}, Bit(h, 3) && s.OutputMode < 4);
            monitor::ShowStatusPanelItems(d, slot, sw.HardwareOptions, s.OutputMode);
            break;
        }
        case 30:
            for (int i = 0; i < 3; ++i) {
                sw.EventFunctions[i] = W(w, i);
                Select(d, "Evt" + std::to_string(i + 1) + "MX", sw.EventFunctions[i]);
            }
            break;
        case 31: {
            const char* limits[] = {"Out1LimitH", "Out1LimitL", "Out2LimitH", "Out2LimitL"};
            for (std::size_t i = 0; i < 4; ++i) {
                sw.OutputLimits[i] = W(w, i);
                ShowValue(d, limits[i], Signed(sw.OutputLimits[i]), 1);
            }
            m_image.WaitTemperature = Signed(W(w, 4));
            m_image.WaitTime = Signed(W(w, 5));
            m_image.ProgramStartSlope = Signed(W(w, 6));
            ShowValue(d, "WaitTemper", m_image.WaitTemperature, code);
            ShowValue(d, "WaitTime", m_image.WaitTime, 0);
            ShowValue(d, "ProgStartSlope", m_image.ProgramStartSlope, code);
            break;
        }
        case 32: {
            const int group = m_image.PidGroup;
            const int sv = Signed(W(w, 0));
            // A group the list does not have indexes nothing.
            if (group >= 0 && group < kPidGroups) m_image.PidSv[group] = sv;
            d.SetText("PidSVLb", group == 6
                                     ? std::string(caption::PidSvAuto)
                                     : std::string(caption::PidSvPrefix) + std::to_string(group));
            ShowValue(d, "PidSV", sv, code);
            break;
        }
        default:
            break;
    }
}

// KV7 step 20: the four option switches of each alarm and its peak boxes.
void ParameterPanel::ShowAlarmOptions(DisplayData& d) {
    const char* kinds[] = {"Sby", "Inv", "Hold", "Peak"};
    for (int a = 0; a < 3; ++a) {
        const std::string n = std::to_string(a + 1);
        const std::uint8_t options = m_image.AlarmOptions[a];
        const bool rowShown = a < 2 || m_image.Alarm3Shown;
        const bool shown = rowShown && m_image.AlarmMode[a] != 0;
        for (int bit = 0; bit < 4; ++bit) {
            const std::string panel = "ALMX" + n + kinds[bit] + "PL";
            d.SetChecked(panel, Bit(options, bit));
            d.SetVisible(panel, shown);
        }
        const bool peak = rowShown && Bit(options, 3);
        d.SetVisible("PeakHX" + n, peak);
        d.SetVisible("PeakLX" + n, peak);
    }
}

}  // namespace korvex::params
