// The texts of the parameter files and the bulk transfer: the controllers' program texts as
// the operators know them, and the program's own (the verify report, an abandoned download).
// A sentence that carries values is one pattern: %1 is the controller's tag ("KVN V1.05"), a
// file name, a count or a reason, as each text says.
#pragma once

#include <string_view>

#include "link/tr.h"

namespace korvex::params::transfer_text {

inline constexpr std::string_view FileFilter = KX_TR("Korvex控制器设定参数档案(*.par)|*.PAR");

inline constexpr std::string_view WritePermissionFirst = KX_TR("请先将通讯写入功能打开");
inline constexpr std::string_view UploadDoneFor = KX_TR("%1成功将参数上载至计算机内存中");
inline constexpr std::string_view UploadDoneCaption = KX_TR("上载完成");
inline constexpr std::string_view OverwriteFile = KX_TR("覆盖档案 : %1");
inline constexpr std::string_view SaveDoneFor = KX_TR("%1参数存盘完成");
inline constexpr std::string_view DoneCaption = KX_TR("完成");
inline constexpr std::string_view SaveFailed = KX_TR("储存档案失败");
inline constexpr std::string_view CannotOpen = KX_TR("无法执行下列动作: 开启档案, 读取或搜寻资料");
inline constexpr std::string_view FileErrorCaption = KX_TR("档案错误");
inline constexpr std::string_view WrongLength = KX_TR("资料内容或档案长度错误 !");
inline constexpr std::string_view CannotRead = KX_TR("无法执行将档案资料读入计算机内存中");
inline constexpr std::string_view MemoryErrorCaption = KX_TR("内存错误");
inline constexpr std::string_view ReadDoneFor = KX_TR("%1参数成功读取完成");
inline constexpr std::string_view BroadcastConfirm =
    KX_TR("通讯连接的机台都将被设定,请确定机种及版本,是否要继续 ?");
inline constexpr std::string_view ModelCheckCaption = KX_TR("机种确认");
inline constexpr std::string_view ModelMismatch =
    KX_TR("计算机内存内资料与将写入的机种不同, 是否要继续执行 ?");
inline constexpr std::string_view Kv7SvModeFirst = KX_TR("请先将【SV控制】切换为固定SV或斜率SV ");
inline constexpr std::string_view UploadLabel = KX_TR("读取监控机台设定值");
inline constexpr std::string_view DownloadLabel = KX_TR("参数值写入监控机台");
inline constexpr std::string_view BroadcastLabel = KX_TR("广播写入");

// The program's own.
inline constexpr std::string_view CompareMenu = KX_TR("比较档案与监控机台");
inline constexpr std::string_view CompareLabel = KX_TR("比较档案与监控机台");
inline constexpr std::string_view VerifyLabel = KX_TR("读回核对");
inline constexpr std::string_view VerifyCaption = KX_TR("写入核对");
inline constexpr std::string_view CompareCaption = KX_TR("档案比较");
inline constexpr std::string_view ItemEqual = KX_TR("相同");
inline constexpr std::string_view ItemDiffers = KX_TR("不同");
inline constexpr std::string_view ItemRefused = KX_TR("被拒绝");
inline constexpr std::string_view ItemPassedOver = KX_TR("略过");
inline constexpr std::string_view ItemNotWritten = KX_TR("未写入");
inline constexpr std::string_view ItemNotRead = KX_TR("未读回");
// The report's summary: %1 the station address, %2 its model, %3 what the report found.
inline constexpr std::string_view ReportSummary = KX_TR("站号 %1 (%2) : %3");
inline constexpr std::string_view SelectionChanged = KX_TR("已选择其他监控机台");
// The report window: its title (%1 the station address) and the line under the summary (%1
// the monitor slot 1..4, %2 the station address, %3 the model).
inline constexpr std::string_view VerifyTitle = KX_TR("写入核对 - 站号 %1");
inline constexpr std::string_view CompareTitle = KX_TR("档案比较 - 站号 %1");
inline constexpr std::string_view VerifyStationLine =
    KX_TR("写入核对    监控机台 %1    站号 : %2    机种 : %3");
inline constexpr std::string_view CompareStationLine =
    KX_TR("档案比较    监控机台 %1    站号 : %2    机种 : %3");
// A report's first line where it is printed (korvex-cli): %1 the station address, %2 the model.
inline constexpr std::string_view VerifyReportHead = KX_TR("站号 %1 (%2) 写入核对");
inline constexpr std::string_view CompareReportHead = KX_TR("站号 %1 (%2) 档案比较");
inline constexpr std::string_view ReportAllEqual = KX_TR("所有写入项目与控制器相同");
// %1 the number of items that differ.
inline constexpr std::string_view ReportDiffersCount = KX_TR("有项目与控制器不同 ! (%1 项)");
inline constexpr std::string_view ReportRefused = KX_TR("有项目被控制器拒绝 !");
inline constexpr std::string_view ReportNotRead = KX_TR("无法读回控制器的设定值, 未能核对 !");
// %1 the item number, %2 its register, %3 its caption, %4 the reason.
inline constexpr std::string_view DownloadAbandonedAtItem =
    KX_TR("参数写入中止 : 第 %1 项 (%2 %3) %4");
// %1 the item number, %2 the reason (an item beyond the image's).
inline constexpr std::string_view DownloadAbandonedAt = KX_TR("参数写入中止 : 第 %1 项 %2");
inline constexpr std::string_view DownloadAbandonedCaption = KX_TR("写入中止");
inline constexpr std::string_view StationGone = KX_TR("监控机台已停止联机");
inline constexpr std::string_view ImageIncomplete = KX_TR("控制器未送出完整的参数映像");
inline constexpr std::string_view UploadAbandonedBecause =
    KX_TR("参数上载中止, 计算机内存中的资料未变更 : %1");
inline constexpr std::string_view ReadBackAfterBroadcast =
    KX_TR("要读回各监控机台的设定值核对吗 ?");
inline constexpr std::string_view NoImageYet = KX_TR("计算机内存中尚无参数资料");
inline constexpr std::string_view TransferRunning = KX_TR("参数传输中, 请等传输完成后再开启档案");
// The captions of download items the panel has no field for: %1 the image port's index, the
// word's number or the register.
inline constexpr std::string_view ImagePortCaption = KX_TR("参数映像 %1");
inline constexpr std::string_view ImageWordCaption = KX_TR("参数字 %1");
inline constexpr std::string_view RegisterCaption = KX_TR("暂存器 %1");
inline constexpr std::string_view ExtendedCaption = KX_TR("扩充参数 %1");
inline constexpr std::string_view FunctionBitsCaption = KX_TR("功能位元 (通讯写入等)");

}  // namespace korvex::params::transfer_text
