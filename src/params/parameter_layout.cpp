// The parameter panel's layout and enabling by family, and the adjustment block.
#include "link/register_map.h"
#include "monitor/control_names.h"
#include "monitor/monitor_engine.h"
#include "monitor/scaled_value.h"
#include "params/panel_catalogue.h"
#include "params/parameter_panel.h"

namespace korvex::params {

using monitor::DisplayData;
using monitor::ReplyWords;
using monitor::StationStatus;

namespace {

constexpr bool Bit(unsigned word, int bit) { return ((word >> bit) & 1U) != 0; }

void ShowAll(DisplayData& d, const std::vector<std::string>& names, bool visible) {
    for (const auto& n : names) d.SetVisible(n, visible);
}

std::vector<std::string> AlarmRow(bool kv7, int a) {
    const std::string n = std::to_string(a);
    if (kv7)
        return {"ALMX" + n + "MLb", "ALMX" + n + "Mode", "UPX" + n + "LLb", "UpLimitX" + n,
                "DNX" + n + "LLb",  "DnLimitX" + n,      "DLSetX" + n,      "DLX" + n + "LLb"};
    return {"ALM" + n + "MLb", "ALM" + n + "Mode", "UP" + n + "LLb",
            "UpLimit" + n,     "DN" + n + "LLb",   "DnLimit" + n};
}

std::vector<std::string> PeriodGroup(int n) {
    const std::string k = std::to_string(n);
    return {"CPeriod" + k + "Lb", "HCPeriod" + k,    "HCPeriodPID" + k, "PERIOD" + k + "Lb",
            "OUTQ" + k,           "OUTQ" + k + "Lb", "Hyst" + k,        "Hyst" + k + "Lb"};
}

const std::vector<std::string> kAdjustItems = {
    "OutType1LB", "OutputType1", "RTDOfsLb", "RTDOfs",  "RTDGainLb", "RTDGain",  "TCOfsLb",
    "TCOfs",      "TCGainLb",    "TCGain",   "ColdJLb", "ColdJ",     "ClearBt1", "ClearBt2"};
const std::vector<std::string> kAdjustItemsNotKvl = {"OutType2LB", "OutputType2", "mVOfsLb",
                                                     "mVOfs",      "mVGainLb",    "mVGain"};

// The items only a KV7 has, outside its own groups.
const std::vector<std::string> kKv7Items = {
    "SVSlopeLb",       "SVSlope",          "SlopeUnit",      "WaitTemperTimeLb", "WaitTemper",
    "WaitTime",        "ProgStartSlopeLb", "ProgStartSlope", "RemoteTypeXLb",    "RemoteTypeX",
    "RemoteTopLb",     "RemoteTop",        "RemoteBottomLb", "RemoteBottom",     "PIDitemLb",
    "PIDitemX",        "PidSVLb",          "PidSV",          "FuzzyGainLb",      "FuzzyGain",
    "FuzzyDeadbandLb", "FuzzyDeadband",    "KVXTunePL",      "PVTuneXLb",        "PVTuneX",
    "PVGainX"};

// The value boxes a KVN below protection level 4 cannot read.
const std::vector<std::string> kProtectedBoxes = {
    "PVTune",   "UpLimit1",     "DnLimit1",  "UpLimit2",     "DnLimit2", "UpLimit3",
    "DnLimit3", "OUTQ1",        "OUTQ2",     "CurrHi",       "CurrLo",   "Hyst1",
    "Hyst2",    "HCPeriod1",    "HCPeriod2", "DeadBand2",    "Pb",       "Ti",
    "Td",       "HCPeriodPID1", "IOffset",   "HCPeriodPID2", "Coeff",    "DeadBand1"};
// The lists that say so in words, and those that only lose their item.
const std::vector<std::string> kProtectedWordedLists = {"ALM1Mode", "ALM2Mode", "ALM3Mode",
                                                        "SALMode"};
const std::vector<std::string> kProtectedLists = {
    "InputA",   "InputB",   "InputG",    "Unit",    "Pointer", "CtrlSet", "CtrlPVSetX", "RunStop",
    "RunStopX", "HeatCool", "HeatCoolX", "Out1Sel", "Out2Sel", "AT",      "ATX"};

}  // namespace

void ParameterPanel::ModelShown(std::uint8_t model) {
    DisplayData& d = m_display;
    m_model = model;
    const bool kv7 = model == link::kModelKv7;
    d.SetVisible("CtrlXBox", kv7);
    d.SetVisible("AlmXBox", kv7);
    d.SetVisible("CtrlBox", !kv7);
    d.SetVisible("AlmBox", !kv7);
    d.SetVisible("InputA", model == link::kModelKvl);
    d.SetVisible("InputG", kv7);
    d.SetVisible("InputB", model != link::kModelKvl && !kv7);
    // The HeatCoolX list is compared on the first block of a newly selected KV7.
    if (kv7) m_image.OutputConfigLast = 8;
}

void ParameterPanel::LayoutReducedPanel(monitor::MonitorEngine& engine) {
    m_model = engine.Station(engine.State().SelectedSlot).Status.Model;
    LayoutParameterPanel(engine);
    EnableParameterPanel(engine);
}

void ParameterPanel::HideAdjustmentItems() { ShowAdjustItems(false); }

void ParameterPanel::ShowAdjustItems(bool on) {
    m_adjustShown = on;
    ShowAll(m_display, kAdjustItems, on);
    ShowAll(m_display, kAdjustItemsNotKvl, on && m_model != link::kModelKvl);
}

void ParameterPanel::DecodeAdjustBlock(monitor::MonitorEngine& engine, int slot, int step,
                                       const ReplyWords& words) {
    if (slot != engine.State().SelectedSlot) return;
    DisplayData& d = m_display;
    const StationStatus& s = engine.Station(slot).Status;
    m_model = s.Model;
    const auto w = [&](std::size_t i) -> int {
        const auto all = words.All();
        return i < all.size() ? link::ToSigned16(all[i]) : 0;
    };
    const auto show = [&](const char* name, int raw, int code) {
        d.SetText(name, monitor::FormatScaledValue(raw, code));
    };
    if (step == 25 && s.Model == link::kModelKvl) {
        Select(d, "OutputType1", w(0));
        show("RTDOfs", w(1), 1);
        show("RTDGain", w(2), 0);
        show("ColdJ", w(3), 1);
        show("TCGain", w(6), 0);
        show("TCOfs", w(7), 0);
    } else if (step == 25) {
        Select(d, "OutputType1", w(0));
        Select(d, "OutputType2", w(1));
        show("RTDOfs", w(2), 1);
        show("RTDGain", w(3), 0);
        show("TCOfs", w(4), 0);
        show("TCGain", w(5), 0);
        show("ColdJ", w(6), 1);
        if (s.Model == link::kModelKv7) {
            m_image.Output1Type = w(0);
            // A current output 1 leaves no alarm 2.
            ShowAll(d,
                    {"ALMX2MLb", "ALMX2Mode", "UPX2LLb", "DNX2LLb", "DLX2LLb", "UpLimitX2",
                     "DnLimitX2", "DLSetX2"},
                    w(0) != 2);
        }
    } else if (step == 26) {
        show("mVOfs", w(0), 0);
        show("mVGain", w(1), 0);
    } else {
        return;
    }
    if (!m_adjustShown) ShowAdjustItems(true);
}

void ParameterPanel::LayoutParameterPanel(monitor::MonitorEngine& engine) {
    DisplayData& d = m_display;
    const StationStatus& s = engine.Station(engine.State().SelectedSlot).Status;
    const std::uint8_t model = s.Model;
    m_model = model;
    const bool kvl = model == link::kModelKvl, kvm = model == link::kModelKvm;
    const bool kvn = model == link::kModelKvn, kv7 = model == link::kModelKv7;
    const unsigned config = m_image.OutputConfig;
    const unsigned f1 = s.Output1Function, f2 = s.Output2Function;
    // 1 and 2: the alarm 1 and 2 rows.
    ShowAll(d, AlarmRow(kv7, 1), !kvn || f1 == 2);
    ShowAll(d, AlarmRow(kv7, 2), !kvn || f2 == 2);
    // 3: the alarm 3 row.
    if (kv7) {
        m_image.Alarm3Shown = Bit(config, 10);
        ShowAll(d, AlarmRow(true, 3), m_image.Alarm3Shown);
        ShowAlarmOptions(d);
    } else {
        ShowAll(d, AlarmRow(false, 3), kvm && s.OutputMode < 2);
    }
    // 4 and 5.
    ShowAll(d, {"SAlmLb", "SALMode"}, kvm);
    ShowAll(d, {"PointerLb", "Pointer"}, !kvl);
    const bool kvnProtected = kvn && (Bit(s.ProtectionCode, 0) || Bit(s.ProtectionCode, 1));
    d.SetEnabled(monitor::names::RampSoakProgram1, !kvl && !kvnProtected);
    d.SetEnabled(monitor::names::Upload1, !kvnProtected);
    // 6 to 8: control period 1 and 2 groups, the dead band group.
    bool period1 = true, period2 = false, deadBand = false;
    if (kvn) {
        period1 = f1 < 2;
        period2 = f2 < 2;
        deadBand = f1 < 2 && f2 < 2 && f1 != f2;
    } else if (kv7) {
        period1 = Bit(config, 8);
        period2 = Bit(config, 9);
        deadBand = Bit(config, 4);
    } else if (kvm) {
        period2 = deadBand = s.OutputMode > 1;
    }
    ShowAll(d, PeriodGroup(1), period1);
    ShowAll(d, PeriodGroup(2), period2);
    ShowAll(d, {"DeadBand1", "DeadLb1", "DeadBand2", "DeadLb2", "Coeff", "CoeffLb"}, deadBand);
    // 9: by family.
    if (!kv7) ShowAll(d, kKv7Items, false);
    const bool accessCode = HiddenCommand == AdjustmentAccessCode;
    if (kvn) {
        if (!accessCode) d.SetVisible("SecurityPL", true);
        ShowAll(d, {"PVTuneLb", "PVTune"}, true);
        ShowAll(d, {"PVTuneXLb", "PVTuneX", "PVGainX", "AddFuncPL"}, false);
        d.SetText("HeatCoolLb", std::string(caption::Output1));
        d.SetText("ComWLb", std::string(caption::Output2));
        ShowAll(d, {"HeatCool", "ComWrite"}, false);
        ShowAll(d, {"Out1Sel", "Out2Sel"}, true);
    } else if (kv7) {
        d.SetVisible("AddFuncPL", !accessCode);
        ShowAll(d, {"PVTuneLb", "PVTune", "SecurityPL"}, false);
        d.SetText("PVTuneXLb", std::string(caption::InputOffsetGain));
        ShowAll(d, {"PVTuneXLb", "PVTuneX", "PVGainX"}, true);
        d.SetText("HeatCoolXLb", std::string(caption::HeatCool));
        d.SetText("ComWXLb", std::string(caption::CommWrite));
        ShowAll(d, {"ComWriteX", "HeatCoolX"}, true);
    } else {
        ShowAll(d, {"PVTuneLb", "PVTune"}, true);
        ShowAll(d, {"PVTuneXLb", "PVTuneX", "PVGainX", "SecurityPL", "AddFuncPL"}, false);
        d.SetText("HeatCoolLb", std::string(caption::HeatCool));
        d.SetText("ComWLb", std::string(caption::CommWrite));
        ShowAll(d, {"ComWrite", "HeatCool"}, true);
        ShowAll(d, {"Out1Sel", "Out2Sel"}, false);
    }
}

void ParameterPanel::EnableParameterPanel(monitor::MonitorEngine& engine) {
    DisplayData& d = m_display;
    const StationStatus& s = engine.Station(engine.State().SelectedSlot).Status;
    bool editable = false;
    const bool locked = s.Model == link::kModelKvn && s.ProtectionCode < 4;
    // A list shows the words only while it has no item to show.
    for (const auto& list : kProtectedWordedLists)
        d.SetText(list, locked ? caption::CannotAccess : std::string_view{});
    if (s.Model == link::kModelKvn) {
        d.SetEnabled("CtrlBox", true);
        editable = s.ProtectionCode == 8;
        if (s.ProtectionCode < 4) {
            d.SetEnabled("AT", false);
            const bool svSettable = s.ProtectionCode == 2;
            d.SetEnabled(monitor::names::ParamSv, svSettable);
            d.SetValue("LockStatus", svSettable ? 2 : 1);
            for (const auto& box : kProtectedBoxes)
                d.SetText(box, std::string(caption::CannotAccess));
            for (const auto& list : kProtectedWordedLists) d.SetValue(list, -1);
            for (const auto& list : kProtectedLists) d.SetValue(list, -1);
            d.SetText("RangeHi", "");
            d.SetText("RangeLo", "");
        } else {
            d.SetEnabled("AT", true);
            d.SetEnabled(monitor::names::ParamSv, true);
            Select(d, "Pointer", s.DecimalPoint);
        }
    } else {
        editable = s.OptionWord == 1;
        if (s.Model == link::kModelKv7) {
            for (const char* c :
                 {"ATX", "AlmXBox", "AddFuncPL", "CtrlPVSetX", "RunStopX", "HeatCoolX",
                  "LockStatusX", "CtrlSVSetX", "TuneModeX", "StartPatternX", "StartStepX"})
                d.SetEnabled(c, editable);
            d.SetEnabled("CtrlBox", false);
            d.SetEnabled("CtrlXBox", true);
        } else {
            d.SetEnabled("AT", editable);
            d.SetEnabled("CtrlBox", true);
            d.SetEnabled("CtrlXBox", false);
        }
        d.SetEnabled(monitor::names::ParamSv, editable);
    }
    for (const char* box : {"AdjustBox", "AlmBox", "ManuBox", "OnOffBox", "PIDBox", "TempBox"})
        d.SetEnabled(box, editable);
}

}  // namespace korvex::params
