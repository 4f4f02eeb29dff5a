// The texts of the menu settings window: the controllers' program texts as the operators know
// them, and the program's own (a station that has no menu settings, a sequence broken off).
#pragma once

#include <string_view>

#include "link/tr.h"

namespace korvex::menus::text {

inline constexpr std::string_view Caption = KX_TR("选单设定");
inline constexpr std::string_view SingleGroup = KX_TR("单一选单设定");
inline constexpr std::string_view MenuNumberLabel = KX_TR("选单编号");
inline constexpr std::string_view Prefix = "P";
inline constexpr std::string_view Read = KX_TR("读取");
inline constexpr std::string_view LevelLabel = KX_TR("选单阶层");
inline constexpr std::string_view HideLabel = KX_TR("属性");
inline constexpr std::string_view AllGroup = KX_TR("全选单设定");
inline constexpr std::string_view ReadAll = KX_TR("读取全部");
inline constexpr std::string_view ReadFile = KX_TR("读取档案");
inline constexpr std::string_view SaveAs = KX_TR("另存新檔");
inline constexpr std::string_view WriteAll = KX_TR("写入全部");
inline constexpr std::string_view Return = KX_TR("返回");
inline constexpr std::string_view EditGroup = KX_TR("编辑");
inline constexpr std::string_view Enter = KX_TR("输入");
inline constexpr std::string_view LevelHeading = KX_TR("阶层");
inline constexpr std::string_view Reading = KX_TR("正在读取");
inline constexpr std::string_view Writing = KX_TR("正在写入");
inline constexpr std::string_view HintReadOne = "Enter menu number first";
inline constexpr std::string_view HintReadAll = "Load from KV7";
inline constexpr std::string_view HintWriteAll = "Write to KV7";

inline constexpr std::string_view FileFilter = KX_TR("Korvex控制器选单参数设定档案 (*.m$s)|*.M$S");
inline constexpr std::string_view DefaultExtension = "m$s";
inline constexpr std::string_view WrongContent = KX_TR("资料内容或档案长度错误 !");
inline constexpr std::string_view DataErrorCaption = KX_TR("资料错误");
inline constexpr std::string_view CannotOpen = KX_TR("无法执行下列动作: 开启档案, 读取或搜寻资料");
inline constexpr std::string_view FileErrorCaption = KX_TR("档案错误");
inline constexpr std::string_view Overwrite = KX_TR("覆盖档案 : ");
inline constexpr std::string_view SaveFailed = KX_TR("储存档案失败");

// The program's own words.
inline constexpr std::string_view Kv7Only =
    KX_TR("选单设定只适用于KV7: 请先在监控程序中选择一台联机中的KV7机台");
inline constexpr std::string_view SequenceRunning = KX_TR("选单读写进行中, 请等候完成");
// A file's pair out of range: the item ("P203").
inline constexpr std::string_view BadPairPattern = KX_TR("阶层或属性超出范围: %1");
// A sequence broken off: the item it stopped at ("P203") and why.
inline constexpr std::string_view ReadAbandonedPattern = KX_TR("选单读取中断: %1, %2");
inline constexpr std::string_view WriteAbandonedPattern = KX_TR("选单写入中断: %1, %2");
inline constexpr std::string_view StationGone = KX_TR("监控机台已停止或已改选其它机台");
// A value out of range: the item ("P203") and the value.
inline constexpr std::string_view LevelOutOfRangePattern = KX_TR("阶层超出范围 (0 至 2): %1 = %2");
inline constexpr std::string_view HideOutOfRangePattern = KX_TR("属性超出范围 (0 或 1): %1 = %2");
// The file name of an overwrite question.
inline constexpr std::string_view OverwritePattern = KX_TR("覆盖档案 : %1");

// The beginnings of the sentences above: what a reader of the Chinese looks for.
inline constexpr std::string_view ReadAbandoned = KX_NOTR("选单读取中断: ");
inline constexpr std::string_view WriteAbandoned = KX_NOTR("选单写入中断: ");

}  // namespace korvex::menus::text
