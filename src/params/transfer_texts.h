// The texts of the parameter files and the bulk transfer: the controllers' program texts as
// the operators know them, and the program's own (the verify report, an abandoned download).
#pragma once

#include <string_view>

namespace korvex::params::transfer_text {

inline constexpr std::string_view FileFilter = "Korvex控制器设定参数档案(*.par)|*.PAR";

inline constexpr std::string_view WritePermissionFirst = "请先将通讯写入功能打开";
inline constexpr std::string_view UploadDone = "成功将参数上载至计算机内存中";
inline constexpr std::string_view UploadDoneCaption = "上载完成";
inline constexpr std::string_view Overwrite = "覆盖档案 : ";
inline constexpr std::string_view SaveDone = "参数存盘完成";
inline constexpr std::string_view DoneCaption = "完成";
inline constexpr std::string_view SaveFailed = "储存档案失败";
inline constexpr std::string_view CannotOpen = "无法执行下列动作: 开启档案, 读取或搜寻资料";
inline constexpr std::string_view FileErrorCaption = "档案错误";
inline constexpr std::string_view WrongLength = "资料内容或档案长度错误 !";
inline constexpr std::string_view CannotRead = "无法执行将档案资料读入计算机内存中";
inline constexpr std::string_view MemoryErrorCaption = "内存错误";
inline constexpr std::string_view ReadDone = "参数成功读取完成";
inline constexpr std::string_view BroadcastConfirm =
    "通讯连接的机台都将被设定,请确定机种及版本,是否要继续 ?";
inline constexpr std::string_view ModelCheckCaption = "机种确认";
inline constexpr std::string_view ModelMismatch =
    "计算机内存内资料与将写入的机种不同, 是否要继续执行 ?";
inline constexpr std::string_view Kv7SvModeFirst = "请先将【SV控制】切换为固定SV或斜率SV ";
inline constexpr std::string_view UploadLabel = "读取监控机台设定值";
inline constexpr std::string_view DownloadLabel = "参数值写入监控机台";
inline constexpr std::string_view BroadcastLabel = "广播写入";

// The program's own.
inline constexpr std::string_view CompareMenu = "比较档案与监控机台";
inline constexpr std::string_view CompareLabel = "比较档案与监控机台";
inline constexpr std::string_view VerifyLabel = "读回核对";
inline constexpr std::string_view VerifyCaption = "写入核对";
inline constexpr std::string_view CompareCaption = "档案比较";
inline constexpr std::string_view ItemEqual = "相同";
inline constexpr std::string_view ItemDiffers = "不同";
inline constexpr std::string_view ItemRefused = "被拒绝";
inline constexpr std::string_view ItemPassedOver = "略过";
inline constexpr std::string_view ItemNotWritten = "未写入";
inline constexpr std::string_view ItemNotRead = "未读回";
inline constexpr std::string_view StationWord = "站号 ";
inline constexpr std::string_view ItemsWord = " 项";
inline constexpr std::string_view SelectionChanged = "已选择其他监控机台";
inline constexpr std::string_view ReportAllEqual = "所有写入项目与控制器相同";
inline constexpr std::string_view ReportDiffers = "有项目与控制器不同 !";
inline constexpr std::string_view ReportRefused = "有项目被控制器拒绝 !";
inline constexpr std::string_view ReportNotRead = "无法读回控制器的设定值, 未能核对 !";
inline constexpr std::string_view DownloadAbandoned = "参数写入中止 : ";
inline constexpr std::string_view DownloadAbandonedCaption = "写入中止";
inline constexpr std::string_view ItemWord = "第 ";
inline constexpr std::string_view ItemWordEnd = " 项 ";
inline constexpr std::string_view StationGone = "监控机台已停止联机";
inline constexpr std::string_view ImageIncomplete = "控制器未送出完整的参数映像";
inline constexpr std::string_view UploadAbandoned = "参数上载中止, 计算机内存中的资料未变更 : ";
inline constexpr std::string_view ReadBackAfterBroadcast = "要读回各监控机台的设定值核对吗 ?";
inline constexpr std::string_view NoImageYet = "计算机内存中尚无参数资料";
inline constexpr std::string_view TransferRunning = "参数传输中, 请等传输完成后再开启档案";
inline constexpr std::string_view ImagePortCaption = "参数映像 ";
inline constexpr std::string_view ImageWordCaption = "参数字 ";
inline constexpr std::string_view RegisterCaption = "暂存器 ";
inline constexpr std::string_view ExtendedCaption = "扩充参数 ";
inline constexpr std::string_view FunctionBitsCaption = "功能位元 (通讯写入等)";

}  // namespace korvex::params::transfer_text
