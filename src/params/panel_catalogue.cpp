#include "params/panel_catalogue.h"

#include <algorithm>
#include <map>

#include "link/tr.h"

namespace korvex::params {

namespace {

using Items = std::vector<std::string>;

Items Numbers(int from, int to, const std::string& prefix = "") {
    Items out;
    for (int i = from; i <= to; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

const Items kInputB = {KX_TR("热电偶K"),
                       KX_TR("热电偶J"),
                       KX_TR("热电偶T"),
                       KX_TR("热电偶E"),
                       KX_TR("热电偶N"),
                       KX_TR("热电偶R"),
                       KX_TR("热电偶S"),
                       KX_TR("热电偶B"),
                       KX_TR("热电偶L"),
                       KX_TR("热电偶U"),
                       KX_TR("热电偶TXK"),
                       "JPt100",
                       "Pt100",
                       KX_TR("电压0~5V"),
                       KX_TR("电压0~10V"),
                       KX_TR("电流0~20mA"),
                       KX_TR("电流4~20mA"),
                       KX_TR("电压0~50mV")};

Items InputG() {
    Items g = kInputB;
    const auto pt = std::find(g.begin(), g.end(), "Pt100");
    g.insert(pt + 1, {"Ni120", "Cu50"});
    return g;
}

const Items kAlarmModes = {
    KX_TR("无警报功能"),     KX_TR("温度上下限"),     KX_TR("温度上限"),     KX_TR("温度下限"),
    KX_TR("逆温度上下限"),   KX_TR("绝对温度上下限"), KX_TR("绝对温度上限"), KX_TR("绝对温度下限"),
    KX_TR("待机温度上下限"), KX_TR("待机温度上限"),   KX_TR("待机温度下限"), KX_TR("磁滞上限警报"),
    KX_TR("磁滞下限警报"),   KX_TR("CT警报"),         KX_TR("程序结束阶段"), KX_TR("程序上升阶段"),
    KX_TR("程序下降阶段"),   KX_TR("程序维持阶段"),   KX_TR("程序执行阶段")};

const Items kAlarmModesX = {
    KX_TR("无警报功能"),     KX_TR("温度上下限"),   KX_TR("温度上限"),     KX_TR("温度下限"),
    KX_TR("绝对温度上下限"), KX_TR("绝对温度上限"), KX_TR("绝对温度下限"), KX_TR("磁滞上限警报"),
    KX_TR("磁滞下限警报"),   KX_TR("断线警报"),     KX_TR("计时警报"),     KX_TR("CT1警报"),
    KX_TR("CT2警报"),        KX_TR("持温警报"),     KX_TR("升温警报"),     KX_TR("降温警报"),
    KX_TR("程序执行警报"),   KX_TR("程序保持警报"), KX_TR("程序停止警报"), KX_TR("程序结束警报")};

const Items kAlarmCaptions = {KX_TR("警报一"), KX_TR("警报二"), KX_TR("警报三")};

const Items kRunStop = {KX_TR("停止"), KX_TR("执行"), KX_TR("程序停止"), KX_TR("程序暂停")};
const Items kComWrite = {KX_TR("禁止"), KX_TR("允许")};
const Items kLock = {KX_TR("正常动作"), KX_TR("全部锁定"), KX_TR("SV可设")};
const Items kAt = {KX_TR("结束"), KX_TR("开始")};
const Items kEvents = {KX_TR("无功能"), KX_TR("执行/停止"), "SV2", KX_TR("手动控制"),
                       KX_TR("程序暂停")};
const Items kCtRange = {"30A", "100A"};
const Items kPassword = {KX_TR("禁能"), KX_TR("致能")};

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
    b.Controls.push_back({"FWVersion", KX_TR("软件版本"), ControlKind::Panel, "", {}, 0});
    b.Label("PassLb", "Password");
    b.Edit("PassEdit", 0);
    b.Label("SVLb", "SV");
    b.Edit("SV");
    b.List("ProgDisp", {KX_TR("样式步骤"), KX_TR("设定值"), KX_TR("剩余时间")});

    b.Group("CtrlBox", KX_TR("控制设定"));
    b.Label("CtrlSetLb", KX_TR("控制模式"));
    b.List("CtrlSet", {KX_TR("PID控制"), KX_TR("开关控制"), KX_TR("手动控制"), KX_TR("过程控制")});
    b.Label("RunStopLb", KX_TR("执行/停止"));
    b.List("RunStop", kRunStop);
    b.Label("HeatCoolLb", KX_TR("加热/冷却"));
    b.List("HeatCool", {KX_TR("加热"), KX_TR("冷却"), KX_TR("加热/冷却"), KX_TR("冷却/加热")});
    b.List("Out1Sel", {KX_TR("加热"), KX_TR("冷却"), KX_TR("警报"), KX_TR("比例输出")});
    b.Label("ComWLb", KX_TR("通讯写入"));
    b.List("ComWrite", kComWrite);
    b.List("Out2Sel", {KX_TR("加热"), KX_TR("冷却"), KX_TR("警报")});
    b.Label("LockStatusLb", KX_TR("按键锁定"));
    b.List("LockStatus", kLock);
    b.Label("ATLb", KX_TR("自动调谐"));
    b.List("AT", kAt);

    b.Group("CtrlXBox", KX_TR("控制设定"));
    b.Label("CtrlPVSetXLb", KX_TR("控制模式"));
    b.List("CtrlPVSetX", {KX_TR("PID控制"), KX_TR("开关控制"), KX_TR("手动控制"), "FUZZY"});
    b.Label("CtrlSVSetXLb", KX_TR("SV模式"));
    b.List("CtrlSVSetX", {KX_TR("固定SV"), KX_TR("斜率SV"), KX_TR("可程序SV"), "Remote SV"});
    b.Label("RunStopXLb", KX_TR("执行/停止"));
    b.List("RunStopX", kRunStop);
    b.Label("HeatCoolXLb", KX_TR("加热/冷却"));
    b.List("HeatCoolX",
           {KX_TR("加热/加热"), KX_TR("冷却/加热"), KX_TR("加热/冷却"), KX_TR("冷却/冷却"),
            KX_TR("加热/警报三"), KX_TR("冷却/警报三"), KX_TR("加热"), KX_TR("冷却")});
    b.Label("ComWXLb", KX_TR("通讯写入"));
    b.List("ComWriteX", kComWrite);
    b.Label("LockStatusXLb", KX_TR("按键锁定"));
    b.List("LockStatusX", kLock);
    b.Label("ATXLb", KX_TR("自动调谐"));
    b.List("ATX", kAt);
    b.Label("TuneModeXLb", KX_TR("调谐模式"));
    b.List("TuneModeX", {"AT", "ST"});
    b.Label("StartPatternStepXLb", KX_TR("起始样式/步骤"));
    b.List("StartPatternX", Numbers(0, 15));
    b.List("StartStepX", Numbers(0, 15, "-"));

    b.Group("TempBox", KX_TR("温度设定"));
    b.Label("InputLb", KX_TR("输入型式"));
    b.List("InputA",
           {KX_TR("热电偶K1"), KX_TR("热电偶K2"), KX_TR("热电偶J1"), KX_TR("热电偶J2"),
            KX_TR("热电偶T1"), KX_TR("热电偶T2"), KX_TR("热电偶E"), KX_TR("热电偶N"),
            KX_TR("热电偶R"), KX_TR("热电偶S"), KX_TR("热电偶B"), "JPt100-1", "JPt100-2", "Pt100-1",
            "Pt100-2", "Pt100-3", KX_TR("热电偶L"), KX_TR("热电偶U"), KX_TR("热电偶TXK")});
    b.List("InputB", kInputB);
    b.List("InputG", InputG());
    b.Label("UnitLb", KX_TR("温度单位"));
    b.List("Unit", {KX_TR("华氏"), KX_TR("摄氏"), KX_TR("电压电流")});
    b.Label("PointerLb", KX_TR("小数点位置"));
    b.List("Pointer", {KX_TR("无小数"), KX_TR("一位小数"), KX_TR("二位小数"), KX_TR("三位小数")});
    b.Label("RangeHiLb", KX_TR("输入上限"));
    b.Edit("RangeHi");
    b.Label("RangeLoLb", KX_TR("输入下限"));
    b.Edit("RangeLo");
    b.Label("SVSlopeLb", KX_TR("SV 斜率/单位"));
    b.Edit("SVSlope");
    b.List("SlopeUnit", {KX_TR("/分"), KX_TR("/秒")});
    b.Label("WaitTemperTimeLb", KX_TR("等候温度/时间"));
    b.Edit("WaitTemper");
    b.Edit("WaitTime", 3);
    b.Label("ProgStartSlopeLb", KX_TR("开始斜率"));
    b.Edit("ProgStartSlope");
    b.Label("RemoteTypeXLb", KX_TR("远程输入型式"));
    b.List("RemoteTypeX", {"0~20mA", "4~20mA", "0~5V", "1~5V", "0~10V"});
    b.Label("RemoteTopLb", KX_TR("Remote上限"));
    b.Edit("RemoteTop");
    b.Label("RemoteBottomLb", KX_TR("Remote下限"));
    b.Edit("RemoteBottom");

    b.Group("PIDBox", KX_TR("PID参数设定"));
    b.Label("PbLb", KX_TR("比例带 P"));
    b.Edit("Pb");
    b.Label("TiLb", KX_TR("积分时间 I"));
    b.Edit("Ti");
    b.Label("TdLb", KX_TR("微分时间 D"));
    b.Edit("Td");
    b.Label("PERIOD1Lb", KX_TR("控制周期 1"));
    b.Edit("HCPeriodPID1");
    b.Label("PERIOD2Lb", KX_TR("控制周期 2"));
    b.Edit("HCPeriodPID2");
    b.Label("PDOffsetLb", "PD Offset");
    b.Edit("PDOffset");
    b.Label("IOffsetLb", KX_TR("积分默认值"));
    b.Edit("IOffset");
    b.Label("CoeffLb", KX_TR("P 系数"));
    b.Edit("Coeff");
    b.Label("DeadLb1", KX_TR("不作动区"));
    b.Edit("DeadBand1");
    b.Label("PIDitemLb", KX_TR("PID组别"));
    b.List("PIDitemX", {"0", "1", "2", "3", "4", "5", "AUTO"});
    b.Label("PidSVLb", "PID SV");
    b.Edit("PidSV");
    b.Label("FuzzyGainLb", KX_TR("Fuzzy增益"));
    b.Edit("FuzzyGain", 2);
    b.Label("FuzzyDeadbandLb", KX_TR("Fuzzy不作动区"));
    b.Edit("FuzzyDeadband");

    b.Group("OnOffBox", KX_TR("开关控制"));
    b.Label("Hyst1Lb", KX_TR("调节感度1"));
    b.Edit("Hyst1");
    b.Label("Hyst2Lb", KX_TR("调节感度2"));
    b.Edit("Hyst2");
    b.Label("DeadLb2", KX_TR("不作动区"));
    b.Edit("DeadBand2");

    b.Group("ManuBox", KX_TR("手动输出设定"));
    b.Label("OUTQ1Lb", KX_TR("输出一 %"));
    b.Edit("OUTQ1");
    b.Label("OUTQ2Lb", KX_TR("输出二 %"));
    b.Edit("OUTQ2");
    b.Label("CPeriod1Lb", KX_TR("控制周期 1"));
    b.Edit("HCPeriod1");
    b.Label("CPeriod2Lb", KX_TR("控制周期 2"));
    b.Edit("HCPeriod2");
    b.Label("CurrHiLb", KX_TR("输出上限调整"));
    b.Edit("CurrHi");
    b.Label("CurrLoLb", KX_TR("输出下限调整"));
    b.Edit("CurrLo");
    b.Inner("KVXTunePL");
    b.Label("CurrX1Lb", KX_TR("输出一上/下限"));
    b.Edit("CurrX1Hi");
    b.Edit("CurrX1Lo");
    b.Label("CurrX2Lb", KX_TR("输出二上/下限"));
    b.Edit("CurrX2Hi");
    b.Edit("CurrX2Lo");
    b.Label("CurrX3Lb", KX_TR("Retrs.上/下限"));
    b.Edit("CurrX3Hi");
    b.Edit("CurrX3Lo");
    b.End();

    b.Group("AlmBox", KX_TR("警报模式设定"));
    for (int a = 1; a <= 3; ++a) {
        const std::string n = std::to_string(a);
        b.Label("ALM" + n + "MLb", kAlarmCaptions[a - 1]);
        b.Row();
        b.List("ALM" + n + "Mode", kAlarmModes);
        b.Label("UP" + n + "LLb", KX_TR("上限"));
        b.Edit("UpLimit" + n);
        b.Label("DN" + n + "LLb", KX_TR("下限"));
        b.Edit("DnLimit" + n);
    }
    b.Label("SAlmLb", KX_TR("系统故障警报"));
    b.Row();
    b.List("SALMode", {KX_TR("无动作"), KX_TR("警报一"), KX_TR("警报二"), KX_TR("警报三")});

    b.Group("AlmXBox", KX_TR("警报模式设定"));
    for (int a = 1; a <= 3; ++a) {
        const std::string n = std::to_string(a);
        b.Label("ALMX" + n + "MLb", kAlarmCaptions[a - 1]);
        b.Row();
        b.List("ALMX" + n + "Mode", kAlarmModesX);
        b.Label("UPX" + n + "LLb", KX_TR("上限"));
        b.Edit("UpLimitX" + n);
        b.Label("DNX" + n + "LLb", KX_TR("下限"));
        b.Edit("DnLimitX" + n);
        b.Label("DLX" + n + "LLb", KX_TR("延迟"));
        b.Edit("DLSetX" + n);
        b.Switch("ALMX" + n + "SbyPL", KX_TR("待机"));
        b.Row();
        b.Switch("ALMX" + n + "InvPL", KX_TR("反向"));
        b.Switch("ALMX" + n + "HoldPL", "Hold");
        b.Switch("ALMX" + n + "PeakPL", KX_TR("峰值"));
        b.Label("PeakHX" + n, "");
        b.Label("PeakLX" + n, "");
    }

    b.Group("AdjustBox", KX_TR("温度调整"));
    b.Label("PVTuneLb", KX_TR("输入补偿值"));
    b.Edit("PVTune");
    b.Label("PVTuneXLb", KX_TR("输入补偿/增益"));
    b.Edit("PVTuneX");
    b.Edit("PVGainX");
    b.Label("OutType1LB", KX_TR("输出一型式"));
    b.List("OutputType1", {KX_TR("继电器"), KX_TR("电压脉波"), KX_TR("电流输出"), KX_TR("0~5V输出"),
                           KX_TR("0~10V输出"), KX_TR("未设定")});
    b.Label("OutType2LB", KX_TR("输出二型式"));
    b.List("OutputType2", {KX_TR("继电器"), KX_TR("电压脉波"), KX_TR("未设定")});
    b.Label("RTDOfsLb", KX_TR("RTD补偿值"));
    b.Edit("RTDOfs");
    b.Label("RTDGainLb", KX_TR("RTD增益"));
    b.Edit("RTDGain");
    b.Label("TCOfsLb", KX_TR("TC补偿值"));
    b.Edit("TCOfs");
    b.Label("TCGainLb", KX_TR("TC增益"));
    b.Edit("TCGain");
    b.Label("ColdJLb", KX_TR("冷接点补偿"));
    b.Edit("ColdJ");
    b.Label("mVOfsLb", KX_TR("模拟补偿值"));
    b.Edit("mVOfs");
    b.Label("mVGainLb", KX_TR("模拟增益"));
    b.Edit("mVGain");
    b.Button("ClearBt1", KX_TR("回复出厂设定"));
    b.Button("ClearBt2", KX_TR("清除工厂输入调整值"));

    b.Group("SecurityPL", KX_TR("TC密码功能"));
    b.Radio(
        "SLevel", KX_TR("目前防护等级"),
        {KX_TR("无防护等级"), KX_TR("可读,SV,AT可写"), KX_TR("PV,SV可擦写"), KX_TR("PV,SV可读")});
    b.Label("Pass1Lb", KX_TR("一阶密码"));
    b.List("Pass1", kPassword);
    b.Label("Pass2Lb", KX_TR("二阶密码"));
    b.List("Pass2", kPassword);
    b.Label("Pass3Lb", KX_TR("三阶密码"));
    b.List("Pass3", kPassword);

    b.Group("AddFuncPL", KX_TR("KVX其它功能"));
    b.Label("PVFilterLb", KX_TR("滤波因子/范围"));
    b.Edit("PVFilter");
    b.Edit("PVFilterRange");
    b.Label("Out1LimitLb", KX_TR("控制一上/下限"));
    b.Edit("Out1LimitH");
    b.Edit("Out1LimitL");
    b.Label("Out2LimitLb", KX_TR("控制二上/下限"));
    b.Edit("Out2LimitH");
    b.Edit("Out2LimitL");
    b.Switch("Out1InvPL", KX_TR("输出一反向"));
    b.Switch("Out2InvPL", KX_TR("输出二反向"));
    b.Switch("Exec8PL", KX_TR("Retr.反向"));
    b.Switch("Exec9PL", KX_TR("Prog.单位"));
    b.Switch("Exec10PL", KX_TR("Remo.反向"));
    b.Switch("Exec11PL", KX_TR("固定冷椄点"));
    b.Switch("Exec12PL", KX_TR("Prog.断电保持"));
    for (int e = 1; e <= 3; ++e) {
        const std::string n = std::to_string(e);
        b.Label("Evt" + n + "MXLb", "Event " + n);
        b.List("Evt" + n + "MX", kEvents);
    }
    b.Label("CT1PL", "CT1");
    b.List("CT1MX", kCtRange);
    b.Label("CT2PL", "CT2");
    b.List("CT2MX", kCtRange);
    b.Label("RemoteTuneLb", KX_TR("Remo.补偿/增益"));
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
