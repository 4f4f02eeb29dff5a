// The texts of the menu settings window: the controllers' program texts as the operators know
// them, and the program's own (a station that has no menu settings, a sequence broken off).
#pragma once

#include <string_view>

namespace korvex::menus::text {

inline constexpr std::string_view Caption = "选单设定";
inline constexpr std::string_view SingleGroup = "单一选单设定";
inline constexpr std::string_view MenuNumberLabel = "选单编号";
inline constexpr std::string_view Prefix = "P";
inline constexpr std::string_view Read = "读取";
inline constexpr std::string_view LevelLabel = "选单阶层";
inline constexpr std::string_view HideLabel = "属性";
inline constexpr std::string_view AllGroup = "全选单设定";
inline constexpr std::string_view ReadAll = "读取全部";
inline constexpr std::string_view ReadFile = "读取档案";
inline constexpr std::string_view SaveAs = "另存新檔";
inline constexpr std::string_view WriteAll = "写入全部";
inline constexpr std::string_view Return = "返回";
inline constexpr std::string_view EditGroup = "编辑";
inline constexpr std::string_view Enter = "输入";
inline constexpr std::string_view LevelHeading = "阶层";
inline constexpr std::string_view Reading = "正在读取";
inline constexpr std::string_view Writing = "正在写入";
inline constexpr std::string_view HintReadOne = "Enter menu number first";
inline constexpr std::string_view HintReadAll = "Load from KV7";
inline constexpr std::string_view HintWriteAll = "Write to KV7";

inline constexpr std::string_view FileFilter = "Korvex控制器选单参数设定档案 (*.m$s)|*.M$S";
inline constexpr std::string_view DefaultExtension = "m$s";
inline constexpr std::string_view WrongContent = "资料内容或档案长度错误 !";
inline constexpr std::string_view DataErrorCaption = "资料错误";
inline constexpr std::string_view CannotOpen = "无法执行下列动作: 开启档案, 读取或搜寻资料";
inline constexpr std::string_view FileErrorCaption = "档案错误";
inline constexpr std::string_view Overwrite = "覆盖档案 : ";
inline constexpr std::string_view SaveFailed = "储存档案失败";

// The program's own words.
inline constexpr std::string_view Kv7Only =
    "选单设定只适用于KV7: 请先在监控程序中选择一台联机中的KV7机台";
inline constexpr std::string_view SequenceRunning = "选单读写进行中, 请等候完成";
// A file's pair out of range, followed by the item ("P203").
inline constexpr std::string_view BadPair = "阶层或属性超出范围: ";
inline constexpr std::string_view ReadAbandoned = "选单读取中断: ";
inline constexpr std::string_view WriteAbandoned = "选单写入中断: ";
inline constexpr std::string_view StationGone = "监控机台已停止或已改选其它机台";
// Followed by the item ("P203") and the value.
inline constexpr std::string_view LevelOutOfRange = "阶层超出范围 (0 至 2): ";
inline constexpr std::string_view HideOutOfRange = "属性超出范围 (0 或 1): ";

}  // namespace korvex::menus::text
