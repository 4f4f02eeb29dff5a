// The monitor's own captions and labels (UTF-8). Texts the program shows elsewhere too come
// from link/catalogue.h.
#pragma once

#include <string_view>

#include "link/tr.h"

namespace korvex::monitor::text {

inline constexpr std::string_view FileMenu = KX_TR("档案");
inline constexpr std::string_view ParameterMenu = KX_TR("参数");
inline constexpr std::string_view ViewMenu = KX_TR("检视");
inline constexpr std::string_view MonitorMenu = KX_TR("监控");
inline constexpr std::string_view LeaveMenu = KX_TR("离开");
inline constexpr std::string_view Open = KX_TR("开启旧档");
inline constexpr std::string_view Save = KX_TR("储存档案");
inline constexpr std::string_view SaveAs = KX_TR("另存新檔");
inline constexpr std::string_view Upload = KX_TR("读取监控机台设定值");
inline constexpr std::string_view Download = KX_TR("参数值写入监控机台");
inline constexpr std::string_view WriteAll = KX_TR("广播写入");
inline constexpr std::string_view RampSoak = KX_TR("过程控制规划");
inline constexpr std::string_view LevelAndHide = KX_TR("选单阶层及隐藏设定");
inline constexpr std::string_view Setting = KX_TR("参数设定");
inline constexpr std::string_view Record = KX_TR("量测值纪录图形");
inline constexpr std::string_view CloseMonitor = KX_TR("关闭监控程序");
inline constexpr std::string_view ContinueMonitor = KX_TR("继续监控");

inline constexpr std::string_view StationAddress = KX_TR("通讯地址");
inline constexpr std::string_view Alarm1 = KX_TR("警报一");
inline constexpr std::string_view Alarm2 = KX_TR("警报二");
inline constexpr std::string_view Alarm3 = KX_TR("警报三");
inline constexpr std::string_view ColdJunctionTemperature = KX_TR("冷接点温度");
inline constexpr std::string_view CycleTimeCaption = KX_TR("周期时间");
// Headings of the counters panel: requests sent to a slot and failed exchanges charged to it.
inline constexpr std::string_view RequestCountHeading = KX_TR("要求次数");
inline constexpr std::string_view ErrorCountHeading = KX_TR("错误次数");
// A slot stopped by the poll after four time-outs in a row; %1 is the station's address.
inline constexpr std::string_view StationDropped = KX_TR("通讯地址 %1 没有回应,已停止联机");
inline constexpr std::string_view InputVoltage = KX_TR("输入电压");
inline constexpr std::string_view ColdJunctionVoltage = KX_TR("冷接点电压");
// The program selector's items, in selector order.
inline constexpr std::string_view ProgramPatternStep = KX_TR("样式步骤");
inline constexpr std::string_view ProgramSetValue = KX_TR("设定值");
inline constexpr std::string_view ProgramRemainingTime = KX_TR("剩余时间");
inline constexpr std::string_view Ct1Reset = "CT1 = 0A";
// After a refusal that follows an accepted unlock (%1 is the controller's exception text): the
// controller expects another unlock word.
inline constexpr std::string_view CheckUnlockWord =
    KX_TR("%1 (解锁后仍被拒绝,请检查 korvex.conf 中 [controller] 的 UnlockWord)");
// %1: the port's own sentence that the device went away ("<device> 设备已断线").
inline constexpr std::string_view DeviceGone = KX_TR("%1, 监控继续, 等待装置重新连接 ...");
// %1: the device's name, once it is back.
inline constexpr std::string_view DeviceBack = KX_TR("%1 已重新连接, 监控继续");
// A slot's item of the monitor menu (%1: the slot's number, 1 to 4), idle and polling.
inline constexpr std::string_view MonitorItem = KX_TR("监控机台 %1");
inline constexpr std::string_view MonitorItemConnected = KX_TR("监控机台 %1 (联机中)");
// A transfer given up on a line that duplicates, delays or cuts its replies too often.
inline constexpr std::string_view LineUnreliable =
    KX_TR("通讯线路不可靠 (回应重复、延迟或不完整), 传输无法正确完成");

}  // namespace korvex::monitor::text
