#include "params/panel_catalogue.h"

#include <algorithm>
#include <map>

namespace korvex::params {

namespace {

using Items = std::vector<std::string>;

Items Numbers(int from, int to, const std::string& prefix = "") {
    Items out;
    for (int i = from; i <= to; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

const Items kInputB = {"热电偶K",    "热电偶J",    "热电偶T",   "热电偶E",  "热电偶N",
                       "热电偶R",    "热电偶S",    "热电偶B",   "热电偶L",  "热电偶U",
                       "热电偶TXK",  "JPt100",     "Pt100",     "电压0~5V", "电压0~10V",
                       "电流0~20mA", "电流4~20mA", "电压0~50mV"};

Items InputG() {
    Items g = kInputB;
    const auto pt = std::find(g.begin(), g.end(), "Pt100");
    g.insert(pt + 1, {"Ni120", "Cu50"});
    return g;
}

const Items kAlarmModes = {"无警报功能",     "温度上下限",     "温度上限",     "温度下限",
                           "逆温度上下限",   "绝对温度上下限", "绝对温度上限", "绝对温度下限",
                           "待机温度上下限", "待机温度上限",   "待机温度下限", "磁滞上限警报",
                           "磁滞下限警报",   "CT警报",         "程序结束阶段", "程序上升阶段",
                           "程序下降阶段",   "程序维持阶段",   "程序执行阶段"};

const Items kAlarmModesX = {"无警报功能",     "温度上下限",   "温度上限",     "温度下限",
                            "绝对温度上下限", "绝对温度上限", "绝对温度下限", "磁滞上限警报",
                            "磁滞下限警报",   "断线警报",     "计时警报",     "CT1警报",
                            "CT2警报",        "持温警报",     "升温警报",     "降温警报",
                            "程序执行警报",   "程序保持警报", "程序停止警报", "程序结束警报"};

const Items kRunStop = {"停止", "执行", "程序停止", "程序暂停"};
const Items kComWrite = {"禁止", "允许"};
const Items kLock = {"正常动作", "全部锁定", "SV可设"};
const Items kAt = {"结束", "开始"};
const Items kEvents = {"无功能", "执行/停止", "SV2", "手动控制", "程序暂停"};
const Items kCtRange = {"30A", "100A"};
const Items kPassword = {"禁能", "致能"};

class Builder {
  public:
    std::vector<PanelControl> Controls;
    std::string Parent;

    void Group(const std::string& name, const std::string& caption,
               ControlKind kind = ControlKind::Group) {
        Controls.push_back({name, caption, kind, "", {}, 0});
        Parent = name;
    }
    // A panel inside the current group; Parent moves into it until End.
    void Inner(const std::string& name, const std::string& caption = "") {
        m_outer = Parent;
        Controls.push_back({name, caption, ControlKind::Panel, Parent, {}, 0});
        Parent = name;
    }
    void End() { Parent = m_outer; }
    void Label(const std::string& name, const std::string& caption) {
        Controls.push_back({name, caption, ControlKind::Label, Parent, {}, 0});
    }
    void Edit(const std::string& name, int maxLength = kDefaultMaxLength) {
        Controls.push_back({name, "", ControlKind::Edit, Parent, {}, maxLength});
    }
    void List(const std::string& name, Items items) {
        Controls.push_back({name, "", ControlKind::List, Parent, std::move(items), 0});
    }
    void Button(const std::string& name, const std::string& caption) {
        Controls.push_back({name, caption, ControlKind::Button, Parent, {}, 0});
    }
    void Switch(const std::string& name, const std::string& caption) {
        Controls.push_back({name, caption, ControlKind::Switch, Parent, {}, 0});
    }
    void Radio(const std::string& name, const std::string& caption, Items items) {
        Controls.push_back({name, caption, ControlKind::Radio, Parent, std::move(items), 0});
    }

    // The control added last starts a row of its own.
    void Row() { Controls.back().NewRow = true; }

  private:
    std::string m_outer;
};

std::vector<PanelControl> Build() {
    Builder b;
    // Directly in ParaPL: the firmware version panel with the hidden command field behind it,
    // the SV box and the program display selector.
    b.Parent = "";
    b.Controls.push_back({"FWVersion", "软件版本", ControlKind::Panel, "", {}, 0});
    b.Label("PassLb", "Password");
    b.Edit("PassEdit", 0);
    b.Label("SVLb", "SV");
    b.Edit("SV");
    b.List("ProgDisp", {"样式步骤", "设定值", "剩余时间"});

    b.Group("CtrlBox", "控制设定");
    b.Label("CtrlSetLb", "控制模式");
    b.List("CtrlSet", {"PID控制", "开关控制", "手动控制", "过程控制"});
    b.Label("RunStopLb", "执行/停止");
    b.List("RunStop", kRunStop);
    b.Label("HeatCoolLb", "加热/冷却");
    b.List("HeatCool", {"加热", "冷却", "加热/冷却", "冷却/加热"});
    b.List("Out1Sel", {"加热", "冷却", "警报", "比例输出"});
    b.Label("ComWLb", "通讯写入");
    b.List("ComWrite", kComWrite);
    b.List("Out2Sel", {"加热", "冷却", "警报"});
    b.Label("LockStatusLb", "按键锁定");
    b.List("LockStatus", kLock);
    b.Label("ATLb", "自动调谐");
    b.List("AT", kAt);

    b.Group("CtrlXBox", "控制设定");
    b.Label("CtrlPVSetXLb", "控制模式");
    b.List("CtrlPVSetX", {"PID控制", "开关控制", "手动控制", "FUZZY"});
    b.Label("CtrlSVSetXLb", "SV模式");
    b.List("CtrlSVSetX", {"固定SV", "斜率SV", "可程序SV", "Remote SV"});
    b.Label("RunStopXLb", "执行/停止");
    b.List("RunStopX", kRunStop);
    b.Label("HeatCoolXLb", "加热/冷却");
    b.List("HeatCoolX", {"加热/加热", "冷却/加热", "加热/冷却", "冷却/冷却", "加热/警报三",
                         "冷却/警报三", "加热", "冷却"});
    b.Label("ComWXLb", "通讯写入");
    b.List("ComWriteX", kComWrite);
    b.Label("LockStatusXLb", "按键锁定");
    b.List("LockStatusX", kLock);
    b.Label("ATXLb", "自动调谐");
    b.List("ATX", kAt);
    b.Label("TuneModeXLb", "调谐模式");
    b.List("TuneModeX", {"AT", "ST"});
    b.Label("StartPatternStepXLb", "起始样式/步骤");
    b.List("StartPatternX", Numbers(0, 15));
    b.List("StartStepX", Numbers(0, 15, "-"));

    b.Group("TempBox", "温度设定");
    b.Label("InputLb", "输入型式");
    b.List("InputA", {"热电偶K1", "热电偶K2", "热电偶J1", "热电偶J2", "热电偶T1", "热电偶T2",
                      "热电偶E", "热电偶N", "热电偶R", "热电偶S", "热电偶B", "JPt100-1", "JPt100-2",
                      "Pt100-1", "Pt100-2", "Pt100-3", "热电偶L", "热电偶U", "热电偶TXK"});
    b.List("InputB", kInputB);
    b.List("InputG", InputG());
    b.Label("UnitLb", "温度单位");
    b.List("Unit", {"华氏", "摄氏", "电压电流"});
    b.Label("PointerLb", "小数点位置");
    b.List("Pointer", {"无小数", "一位小数", "二位小数", "三位小数"});
    b.Label("RangeHiLb", "输入上限");
    b.Edit("RangeHi");
    b.Label("RangeLoLb", "输入下限");
    b.Edit("RangeLo");
    b.Label("SVSlopeLb", "SV 斜率/单位");
    b.Edit("SVSlope");
    b.List("SlopeUnit", {"/分", "/秒"});
    b.Label("WaitTemperTimeLb", "等候温度/时间");
    b.Edit("WaitTemper");
    b.Edit("WaitTime", 3);
    b.Label("ProgStartSlopeLb", "开始斜率");
    b.Edit("ProgStartSlope");
    b.Label("RemoteTypeXLb", "远程输入型式");
    b.List("RemoteTypeX", {"0~20mA", "4~20mA", "0~5V", "1~5V", "0~10V"});
    b.Label("RemoteTopLb", "Remote上限");
    b.Edit("RemoteTop");
    b.Label("RemoteBottomLb", "Remote下限");
    b.Edit("RemoteBottom");

    b.Group("PIDBox", "PID参数设定");
    b.Label("PbLb", "比例带 P");
    b.Edit("Pb");
    b.Label("TiLb", "积分时间 I");
    b.Edit("Ti");
    b.Label("TdLb", "微分时间 D");
    b.Edit("Td");
    b.Label("PERIOD1Lb", "控制周期 1");
    b.Edit("HCPeriodPID1");
    b.Label("PERIOD2Lb", "控制周期 2");
    b.Edit("HCPeriodPID2");
    b.Label("PDOffsetLb", "PD Offset");
    b.Edit("PDOffset");
    b.Label("IOffsetLb", "积分默认值");
    b.Edit("IOffset");
    b.Label("CoeffLb", "P 系数");
    b.Edit("Coeff");
    b.Label("DeadLb1", "不作动区");
    b.Edit("DeadBand1");
    b.Label("PIDitemLb", "PID组别");
    b.List("PIDitemX", {"0", "1", "2", "3", "4", "5", "AUTO"});
    b.Label("PidSVLb", "PID SV");
    b.Edit("PidSV");
    b.Label("FuzzyGainLb", "Fuzzy增益");
    b.Edit("FuzzyGain", 2);
    b.Label("FuzzyDeadbandLb", "Fuzzy不作动区");
    b.Edit("FuzzyDeadband");

    b.Group("OnOffBox", "开关控制");
    b.Label("Hyst1Lb", "调节感度1");
    b.Edit("Hyst1");
    b.Label("Hyst2Lb", "调节感度2");
    b.Edit("Hyst2");
    b.Label("DeadLb2", "不作动区");
    b.Edit("DeadBand2");

    b.Group("ManuBox", "手动输出设定");
    b.Label("OUTQ1Lb", "输出一 %");
    b.Edit("OUTQ1");
    b.Label("OUTQ2Lb", "输出二 %");
    b.Edit("OUTQ2");
    b.Label("CPeriod1Lb", "控制周期 1");
    b.Edit("HCPeriod1");
    b.Label("CPeriod2Lb", "控制周期 2");
    b.Edit("HCPeriod2");
    b.Label("CurrHiLb", "输出上限调整");
    b.Edit("CurrHi");
    b.Label("CurrLoLb", "输出下限调整");
    b.Edit("CurrLo");
    b.Inner("KVXTunePL");
    b.Label("CurrX1Lb", "输出一上/下限");
    b.Edit("CurrX1Hi");
    b.Edit("CurrX1Lo");
    b.Label("CurrX2Lb", "输出二上/下限");
    b.Edit("CurrX2Hi");
    b.Edit("CurrX2Lo");
    b.Label("CurrX3Lb", "Retrs.上/下限");
    b.Edit("CurrX3Hi");
    b.Edit("CurrX3Lo");
    b.End();

    b.Group("AlmBox", "警报模式设定");
    for (int a = 1; a <= 3; ++a) {
        const std::string n = std::to_string(a);
        b.Label("ALM" + n + "MLb", "警报" + std::string(a == 1 ? "一" : a == 2 ? "二" : "三"));
        b.Row();
        b.List("ALM" + n + "Mode", kAlarmModes);
        b.Label("UP" + n + "LLb", "上限");
        b.Edit("UpLimit" + n);
        b.Label("DN" + n + "LLb", "下限");
        b.Edit("DnLimit" + n);
    }
    b.Label("SAlmLb", "系统故障警报");
    b.Row();
    b.List("SALMode", {"无动作", "警报一", "警报二", "警报三"});

    b.Group("AlmXBox", "警报模式设定");
    for (int a = 1; a <= 3; ++a) {
        const std::string n = std::to_string(a);
        b.Label("ALMX" + n + "MLb", "警报" + std::string(a == 1 ? "一" : a == 2 ? "二" : "三"));
        b.Row();
        b.List("ALMX" + n + "Mode", kAlarmModesX);
        b.Label("UPX" + n + "LLb", "上限");
        b.Edit("UpLimitX" + n);
        b.Label("DNX" + n + "LLb", "下限");
        b.Edit("DnLimitX" + n);
        b.Label("DLX" + n + "LLb", "延迟");
        b.Edit("DLSetX" + n);
        b.Switch("ALMX" + n + "SbyPL", "待机");
        b.Row();
        b.Switch("ALMX" + n + "InvPL", "反向");
        b.Switch("ALMX" + n + "HoldPL", "Hold");
        b.Switch("ALMX" + n + "PeakPL", "峰值");
        b.Label("PeakHX" + n, "");
        b.Label("PeakLX" + n, "");
    }

    b.Group("AdjustBox", "温度调整");
    b.Label("PVTuneLb", "输入补偿值");
    b.Edit("PVTune");
    b.Label("PVTuneXLb", "输入补偿/增益");
    b.Edit("PVTuneX");
    b.Edit("PVGainX");
    b.Label("OutType1LB", "输出一型式");
    b.List("OutputType1", {"继电器", "电压脉波", "电流输出", "0~5V输出", "0~10V输出", "未设定"});
    b.Label("OutType2LB", "输出二型式");
    b.List("OutputType2", {"继电器", "电压脉波", "未设定"});
    b.Label("RTDOfsLb", "RTD补偿值");
    b.Edit("RTDOfs");
    b.Label("RTDGainLb", "RTD增益");
    b.Edit("RTDGain");
    b.Label("TCOfsLb", "TC补偿值");
    b.Edit("TCOfs");
    b.Label("TCGainLb", "TC增益");
    b.Edit("TCGain");
    b.Label("ColdJLb", "冷接点补偿");
    b.Edit("ColdJ");
    b.Label("mVOfsLb", "模拟补偿值");
    b.Edit("mVOfs");
    b.Label("mVGainLb", "模拟增益");
    b.Edit("mVGain");
    b.Button("ClearBt1", "回复出厂设定");
    b.Button("ClearBt2", "清除工厂输入调整值");

    b.Group("SecurityPL", "TC密码功能");
    b.Radio("SLevel", "目前防护等级", {"无防护等级", "可读,SV,AT可写", "PV,SV可擦写", "PV,SV可读"});
    b.Label("Pass1Lb", "一阶密码");
    b.List("Pass1", kPassword);
    b.Label("Pass2Lb", "二阶密码");
    b.List("Pass2", kPassword);
    b.Label("Pass3Lb", "三阶密码");
    b.List("Pass3", kPassword);

    b.Group("AddFuncPL", "KVX其它功能");
    b.Label("PVFilterLb", "滤波因子/范围");
    b.Edit("PVFilter");
    b.Edit("PVFilterRange");
    b.Label("Out1LimitLb", "控制一上/下限");
    b.Edit("Out1LimitH");
    b.Edit("Out1LimitL");
    b.Label("Out2LimitLb", "控制二上/下限");
    b.Edit("Out2LimitH");
    b.Edit("Out2LimitL");
    b.Switch("Out1InvPL", "输出一反向");
    b.Switch("Out2InvPL", "输出二反向");
    b.Switch("Exec8PL", "Retr.反向");
    b.Switch("Exec9PL", "Prog.单位");
    b.Switch("Exec10PL", "Remo.反向");
    b.Switch("Exec11PL", "固定冷椄点");
    b.Switch("Exec12PL", "Prog.断电保持");
    for (int e = 1; e <= 3; ++e) {
        const std::string n = std::to_string(e);
        b.Label("Evt" + n + "MXLb", "Event " + n);
        b.List("Evt" + n + "MX", kEvents);
    }
    b.Label("CT1PL", "CT1");
    b.List("CT1MX", kCtRange);
    b.Label("CT2PL", "CT2");
    b.List("CT2MX", kCtRange);
    b.Label("RemoteTuneLb", "Remo.补偿/增益");
    b.Edit("RemoteOfs");
    b.Edit("RemoteGain");
    return std::move(b.Controls);
}

}  // namespace

const std::vector<PanelControl>& PanelControls() {
    static const std::vector<PanelControl> controls = Build();
    return controls;
}

const PanelControl* FindControl(std::string_view name) {
    static const std::map<std::string, const PanelControl*, std::less<>> index = [] {
        std::map<std::string, const PanelControl*, std::less<>> m;
        for (const PanelControl& c : PanelControls()) m.emplace(c.Name, &c);
        return m;
    }();
    const auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

const std::vector<std::string>& ListItems(std::string_view name) {
    static const std::vector<std::string> none;
    const PanelControl* c = FindControl(name);
    return c ? c->Items : none;
}

std::string LabelOf(const PanelControl& control) {
    if (control.Kind == ControlKind::Label || control.Kind == ControlKind::Group ||
        control.Kind == ControlKind::Panel)
        return "";
    // The label laid out just before the value names it (a second value of a pair shares it).
    const auto& all = PanelControls();
    const auto self =
        std::find_if(all.begin(), all.end(), [&](const PanelControl& c) { return &c == &control; });
    for (auto it = self; it != all.begin();) {
        --it;
        if (it->Parent != control.Parent) break;
        if (it->Kind == ControlKind::Label) return it->Name;
    }
    return "";
}

std::string CaptionOf(const PanelControl& control) {
    if (!control.Caption.empty()) return control.Caption;
    const std::string label = LabelOf(control);
    if (const PanelControl* l = label.empty() ? nullptr : FindControl(label)) return l->Caption;
    return control.Name;
}

const std::vector<std::vector<std::string>>& PanelPlaces() {
    static const std::vector<std::vector<std::string>> places = {
        {"CtrlBox", "CtrlXBox"},
        {"TempBox"},
        {"PIDBox", "OnOffBox", "ManuBox"},
        {"AlmBox", "AlmXBox"},
        {"AdjustBox", "SecurityPL", "AddFuncPL"},
    };
    return places;
}

std::vector<std::string> GroupsInFrontOf(std::string_view group) {
    for (const auto& place : PanelPlaces()) {
        const auto at = std::find(place.begin(), place.end(), group);
        if (at != place.end()) return {at + 1, place.end()};
    }
    return {};
}

bool ShownByDesign(std::string_view name) {
    // The adjustment items wait for the adjustment block, and the PD offset for a block whose
    // integral time is zero: a KVN at a protection level reads neither.
    static const std::vector<std::string_view> hidden = {
        "CtrlXBox",   "OnOffBox", "ManuBox",    "AlmXBox",     "SecurityPL", "AddFuncPL",
        "PassEdit",   "PassLb",   "ProgDisp",   "InputB",      "InputG",     "KVXTunePL",
        "PeakHX1",    "PeakLX1",  "PeakHX2",    "PeakLX2",     "PeakHX3",    "PeakLX3",
        "PDOffsetLb", "PDOffset", "OutType1LB", "OutputType1", "OutType2LB", "OutputType2",
        "RTDOfsLb",   "RTDOfs",   "RTDGainLb",  "RTDGain",     "TCOfsLb",    "TCOfs",
        "TCGainLb",   "TCGain",   "ColdJLb",    "ColdJ",       "mVOfsLb",    "mVOfs",
        "mVGainLb",   "mVGain",   "ClearBt1",   "ClearBt2"};
    return std::find(hidden.begin(), hidden.end(), name) == hidden.end();
}

}  // namespace korvex::params
