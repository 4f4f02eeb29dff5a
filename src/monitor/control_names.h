// The objectNames of the monitor window's controls. Controls that exist once per slot carry
// the slot number (0..3) in their name, as the window designer numbered them.
#pragma once

#include <string>
#include <string_view>

namespace korvex::monitor::names {

inline constexpr int kSlotCount = 4;

// prefix + slot + suffix: Slot("Adr", 2, "Lb") is "Adr2Lb", Slot("OUT1", 0) is "OUT10".
inline std::string Slot(std::string_view prefix, int slot, std::string_view suffix = {}) {
    std::string name(prefix);
    name += static_cast<char>('0' + slot);
    name += suffix;
    return name;
}

// --- per slot ---------------------------------------------------------------------------------
inline std::string ComAddr(int s) { return Slot("ComAddr", s); }
inline std::string RunBt(int s) { return Slot("RunBt", s); }
inline std::string AdrLb(int s) { return Slot("Adr", s, "Lb"); }
inline std::string RunLed(int s) { return Slot("RunLED", s); }
inline std::string SelPanel(int s) { return Slot("SelPanel", s); }
inline std::string Pv(int s) { return Slot("PV", s); }
inline std::string Sv(int s) { return Slot("SV", s); }
inline std::string DegLb(int s) { return Slot("DegLb", s); }
inline std::string Out1(int s) { return Slot("OUT1", s); }
inline std::string Out2(int s) { return Slot("OUT2", s); }
inline std::string O1Lb(int s) { return Slot("O1Lb", s); }
inline std::string O2Lb(int s) { return Slot("O2Lb", s); }
inline std::string AlarmPl(int s) { return Slot("AlarmPl", s); }
// Alarm lamps 1..3 and their captions "警报一".."警报三".
inline std::string AlmLed(int alarm, int s) {
    return Slot("ALM" + std::to_string(alarm) + "LED", s);
}
inline std::string AlmLb(int alarm, int s) { return Slot("ALM" + std::to_string(alarm) + "Lb", s); }
inline std::string StatusPl(int s) { return Slot("StatusPl", s); }
// Event lamps 1..3.
inline std::string EvLed(int event, int s) { return Slot("EV" + std::to_string(event) + "LED", s); }
inline std::string EvLb(int event, int s) { return Slot("EV" + std::to_string(event) + "Lb", s); }
inline std::string Ct1Dev(int s) { return Slot("CT1Dev", s); }
inline std::string Ct2Dev(int s) { return Slot("CT2Dev", s); }
inline std::string RemoteDev(int s) { return Slot("RemoteDev", s); }
inline std::string ExecCnt(int s) { return Slot("ExecCnt", s); }
inline std::string ErrCnt(int s) { return Slot("ErrCnt", s); }
inline std::string ClrBt(int s) { return Slot("ClrBt", s); }
// The "监控" menu's items "监控机台 1".."监控机台 4".
inline std::string MonitorItem(int s) { return Slot("MonUnit", s); }

// --- the large face of the selected slot ------------------------------------------------------
inline constexpr const char* Face = "KVL1";
// The two face pictures the program draws: the KVL's, and the one of KVM, KVN and KV7.
inline constexpr const char* FaceKvl = "KVLFace";
inline constexpr const char* FaceKvx = "KVXFace";
inline constexpr const char* PvDisp = "PVDisp";
inline constexpr const char* SvDisp = "SVDisp";
inline constexpr const char* AtLed = "ATLED";
inline constexpr const char* O1Led = "O1LED";
inline constexpr const char* O2Led = "O2LED";
inline constexpr const char* Alm1Led = "ALM1LED";
inline constexpr const char* Alm2Led = "ALM2LED";
inline constexpr const char* Alm3Led = "ALM3LED";
inline constexpr const char* DegC = "DegC";
inline constexpr const char* DegF = "DegF";
inline constexpr const char* FaceO1Lb = "O1Lb";
inline constexpr const char* Out1Qty = "Out1Qty";
inline constexpr const char* FaceO2Lb = "O2Lb";
inline constexpr const char* Out2Qty = "Out2Qty";

// --- message line and counters panel ----------------------------------------------------------
inline constexpr const char* ErrMessage = "ErrMessage";
inline constexpr const char* DebugPl = "DebugPL";
inline constexpr const char* ColdShow = "ColdShow";
inline constexpr const char* Uv = "UV";
inline constexpr const char* ColdmVShow = "ColdmVShow";
inline constexpr const char* CycleTime = "CycleTime";  // the last poll cycle's time

// --- the parameter panel's controls the status rules touch (the panel is laid out elsewhere) ----
inline constexpr const char* ParaPl = "ParaPL";
inline constexpr const char* ProgDisp = "ProgDisp";  // program selector
inline constexpr const char* ParamSv = "SV";         // the panel's SV edit
inline constexpr const char* DrawIme = "DrawIme";    // trend chart
// Peak values of alarms 1..3, high and low: "PeakHX1", "PeakLX1", ...
inline std::string PeakHigh(int alarm) { return "PeakHX" + std::to_string(alarm); }
inline std::string PeakLow(int alarm) { return "PeakLX" + std::to_string(alarm); }

// --- menus ------------------------------------------------------------------------------------
inline constexpr const char* FileMenu = "File1";        // "档案"
inline constexpr const char* ParameterMenu = "Para1";   // "参数"
inline constexpr const char* ViewMenu = "View1";        // "检视"
inline constexpr const char* MonitorMenu = "Monitor1";  // "监控"
inline constexpr const char* LeaveMenu = "Exit1";       // "离开"
inline constexpr const char* Open1 = "OPEN1";
inline constexpr const char* Save1 = "SAVE1";
inline constexpr const char* SaveAs1 = "SAVEAS1";
inline constexpr const char* Upload1 = "UPLOAD1";
inline constexpr const char* Download1 = "DOWNLOAD1";
inline constexpr const char* WriteAll = "WRITEALL";
inline constexpr const char* Compare1 = "COMPARE1";
// The transfer progress below the menus.
inline constexpr const char* ProgressLb = "ProgressLb";
inline constexpr const char* ProgressBar = "ProgressBar";
inline constexpr const char* RampSoakProgram1 = "RampSoakprogram1";
inline constexpr const char* LevelAndHide = "LevelAndHide";
inline constexpr const char* Setting1 = "SETTING1";
inline constexpr const char* Record1 = "RECORD1";
inline constexpr const char* Close2 = "Close2";
inline constexpr const char* Continue1 = "Continue1";

}  // namespace korvex::monitor::names
