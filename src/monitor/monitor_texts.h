// The monitor's own captions and labels (UTF-8). Texts the program shows elsewhere too come
// from link/catalogue.h.
#pragma once

#include <string_view>

namespace korvex::monitor::text {

inline constexpr std::string_view FileMenu = "档案";
inline constexpr std::string_view ParameterMenu = "参数";
inline constexpr std::string_view ViewMenu = "检视";
inline constexpr std::string_view MonitorMenu = "监控";
inline constexpr std::string_view LeaveMenu = "离开";
inline constexpr std::string_view Open = "开启旧档";
inline constexpr std::string_view Save = "储存档案";
inline constexpr std::string_view SaveAs = "另存新檔";
inline constexpr std::string_view Upload = "读取监控机台设定值";
inline constexpr std::string_view Download = "参数值写入监控机台";
inline constexpr std::string_view WriteAll = "广播写入";
inline constexpr std::string_view RampSoak = "过程控制规划";
inline constexpr std::string_view LevelAndHide = "选单阶层及隐藏设定";
inline constexpr std::string_view Setting = "参数设定";
inline constexpr std::string_view Record = "量测值纪录图形";
inline constexpr std::string_view CloseMonitor = "关闭监控程序";
inline constexpr std::string_view ContinueMonitor = "继续监控";

inline constexpr std::string_view StationAddress = "通讯地址";
inline constexpr std::string_view Alarm1 = "警报一";
inline constexpr std::string_view Alarm2 = "警报二";
inline constexpr std::string_view Alarm3 = "警报三";
inline constexpr std::string_view ColdJunctionTemperature = "冷接点温度";
inline constexpr std::string_view CycleTimeCaption = "周期时间";
// Headings of the counters panel: requests sent to a slot and failed exchanges charged to it.
inline constexpr std::string_view RequestCountHeading = "要求次数";
inline constexpr std::string_view ErrorCountHeading = "错误次数";
// A slot stopped by the poll after four time-outs in a row; %1 is the station's address.
inline constexpr std::string_view StationDropped = "通讯地址 %1 没有回应,已停止联机";
inline constexpr std::string_view InputVoltage = "输入电压";
inline constexpr std::string_view ColdJunctionVoltage = "冷接点电压";
// The program selector's items, in selector order.
inline constexpr std::string_view ProgramPatternStep = "样式步骤";
inline constexpr std::string_view ProgramSetValue = "设定值";
inline constexpr std::string_view ProgramRemainingTime = "剩余时间";
inline constexpr std::string_view Ct1Reset = "CT1 = 0A";
// After a refusal that follows an accepted unlock: the controller expects another unlock word.
inline constexpr std::string_view CheckUnlockWord =
    " (解锁后仍被拒绝,请检查 korvex.conf 中 [controller] 的 UnlockWord)";
// After the port's own sentence that the device went away ("<device> 设备已断线"), and after the
// device's name once it is back.
inline constexpr std::string_view DeviceGoneSuffix = ", 监控继续, 等待装置重新连接 ...";
inline constexpr std::string_view DeviceBackSuffix = " 已重新连接, 监控继续";
// A transfer given up on a line that duplicates, delays or cuts its replies too often.
inline constexpr std::string_view LineUnreliable =
    "通讯线路不可靠 (回应重复、延迟或不完整), 传输无法正确完成";

}  // namespace korvex::monitor::text
