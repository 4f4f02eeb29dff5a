// The parameter panel ParaPL as data: every group and control with its object name, caption,
// kind, parent and choice-list items, written once for the widgets, the decoders and the CLI.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "link/tr.h"

namespace korvex::params {

enum class ControlKind {
    Group,   // a captioned group box
    Panel,   // a plain panel holding other controls
    Label,   // a caption beside a value
    Edit,    // a value box
    List,    // a choice list (combo box)
    Button,  // a push button
    Switch,  // a panel that toggles one bit and turns purple while the bit is set
    Radio,   // a radio group (its items are the choices)
};

struct PanelControl {
    std::string Name;
    std::string Caption;  // design text; an edit's or list's caption is its label's
    ControlKind Kind = ControlKind::Label;
    std::string Parent;  // "" for the panel ParaPL itself
    std::vector<std::string> Items;
    int MaxLength = 0;    // edits only; 0 for no limit
    bool NewRow = false;  // laid out at the start of a row of its group (an alarm's row)
    // Whether the panel shows the control's value (the CLI prints these).
    bool ShowsValue() const {
        return Kind == ControlKind::Edit || Kind == ControlKind::List ||
               Kind == ControlKind::Switch || Kind == ControlKind::Radio;
    }
};

// Every control of ParaPL, parents before their children, in the order they are laid out.
const std::vector<PanelControl>& PanelControls();
// The control of that name; null for a name the panel does not have.
const PanelControl* FindControl(std::string_view name);
// The items of a choice list or radio group; empty for any other name.
const std::vector<std::string>& ListItems(std::string_view name);
// The caption shown for a value control: its own, or else its label's.
std::string CaptionOf(const PanelControl& control);
// The name of the label that captions a value control; "" when it has none.
std::string LabelOf(const PanelControl& control);
// The places of ParaPL, each holding the groups that lie on top of each other there, back to
// front. A group is out of sight and out of reach while a group in front of it is shown: the
// KVN's password group and the KV7's other functions cover the temperature adjustment, so
// its factory buttons are reached only once the hidden field took the adjustment access code.
const std::vector<std::vector<std::string>>& PanelPlaces();
// The groups lying in front of `group` in its place, nearest first; empty for a front group.
std::vector<std::string> GroupsInFrontOf(std::string_view group);
// Whether the window shows the control before any rule has touched it (the second and third
// groups of a shared place, the KV7 and adjustment items, the hidden command field are not).
bool ShownByDesign(std::string_view name);

// The two single-output HeatCoolX choices as the KV7 panel adds them back after its output
// configuration allowed only the six two-output ones: "加熱", "冷卻" (heat, cool), written in
// the other character form.
inline const std::vector<std::string> kHeatCoolXSingleOutputItems = {KX_TR("加熱"), KX_TR("冷卻")};
inline constexpr std::size_t kHeatCoolXTwoOutputCount = 6;
// Value boxes take 5 characters, except these; the KV7 widens six boxes to 6 characters when
// its decimal-point setting is 3.
inline constexpr int kDefaultMaxLength = 5;
inline constexpr int kWideMaxLength = 6;
inline const std::vector<std::string> kWidenedBoxes = {"SV",      "PidSV",     "RangeHi",
                                                       "RangeLo", "RemoteTop", "RemoteBottom"};

namespace caption {
inline constexpr std::string_view CannotAccess = KX_TR("无法存取");
// The firmware version panel's text, %1 the version ("1.05").
inline constexpr std::string_view FirmwareVersion = KX_TR("软件版本 %1");
inline constexpr std::string_view SelfTuning = KX_TR("自我调谐");
inline constexpr std::string_view AutoTuning = KX_TR("自动调谐");
inline constexpr std::string_view PidSvAuto = "PID SV(auto)";
inline constexpr std::string_view PidSvPrefix = "PID SV";
inline constexpr std::string_view Output1 = KX_TR("输出一");
inline constexpr std::string_view Output2 = KX_TR("输出二");
inline constexpr std::string_view HeatCool = KX_TR("加热/冷却");
inline constexpr std::string_view CommWrite = KX_TR("通讯写入");
inline constexpr std::string_view InputOffsetGain = KX_TR("输入补偿/增益");
inline constexpr std::string_view IntegralDefault = KX_TR("积分默认值");
inline constexpr std::string_view PdOffset = "PD Offset";
}  // namespace caption

}  // namespace korvex::params
