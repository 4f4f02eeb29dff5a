// The texts of the program window and its transfers, from the message catalogue where it has
// them, and the program's own where it does not.
#pragma once

#include <string_view>

#include "link/catalogue.h"
#include "link/tr.h"

namespace korvex::programs::text {

namespace msg = link::msg;

inline constexpr std::string_view Caption = KX_TR("程序规划");
inline constexpr std::string_view ProgramPrefix = msg::ProgramPrefix;  // "程序 "
inline constexpr std::string_view ValidSteps = msg::ValidSteps;
inline constexpr std::string_view TargetSetting = msg::kRampSoakTexts[0];
inline constexpr std::string_view SetTime = msg::kRampSoakTexts[1];
inline constexpr std::string_view Cycles = msg::kRampSoakTexts[2];
inline constexpr std::string_view LinkProgram = msg::kRampSoakTexts[3];
inline constexpr std::string_view Reading = msg::kRampSoakTexts[4];
inline constexpr std::string_view Writing = msg::Writing;
inline constexpr std::string_view End = msg::End;
inline constexpr std::string_view Stop = msg::Stop;
// "结束&停止": the ampersand comes as the value, since the catalogue's files cannot carry one in
// a text's id.
inline constexpr std::string_view EndAndStop = KX_TR("结束%1停止");
inline constexpr std::string_view StepCount = msg::StepCount;
inline constexpr std::string_view Hour = msg::Hour;
inline constexpr std::string_view Minute = KX_TR("分");
inline constexpr std::string_view FileFilter = msg::FilterProgramFiles;

inline constexpr std::string_view StartProgram = KX_TR("起始程序");
inline constexpr std::string_view StartStep = KX_TR("起始步骤");
inline constexpr std::string_view ReadSettings = KX_TR("读取设定");
inline constexpr std::string_view WriteSettings = KX_TR("写入设定");
inline constexpr std::string_view ReadFile = KX_TR("读取档案");
inline constexpr std::string_view SaveFile = KX_TR("另存新檔");
inline constexpr std::string_view StartEditing = KX_TR("开始编辑");
inline constexpr std::string_view Edit = KX_TR("编辑");
inline constexpr std::string_view Enter = KX_TR("输入");
inline constexpr std::string_view Back = KX_TR("返回");

inline constexpr std::string_view BadContent = msg::kFirmwareErrorTexts[0];  // wrong length
inline constexpr std::string_view DataErrorCaption = KX_TR("资料错误");
inline constexpr std::string_view CannotOpen = msg::FirmwareFileOpenError;
inline constexpr std::string_view FileErrorCaption = msg::FileErrorCaption;
inline constexpr std::string_view OverwritePrefix = msg::OverwriteFilePrefix;
inline constexpr std::string_view SaveFailed = msg::SaveFileFailed;

// The program's own: a transfer that stopped, and a program set of the other family.
inline constexpr std::string_view UploadAbandoned = KX_TR("程序读取中止, 画面上的程序未变更 : %1");
// %1 the item's number (and its register and value), %2 why.
inline constexpr std::string_view DownloadAbandoned = KX_TR("程序写入中止 : 项目 %1 : %2");
inline constexpr std::string_view AbandonedCaption = KX_TR("中止");
inline constexpr std::string_view SelectionChanged = KX_TR("已选择其他监控机台");
inline constexpr std::string_view StationGone = KX_TR("监控机台已停止联机");
inline constexpr std::string_view ParametersRead = KX_TR("监控机台开始读取参数");
inline constexpr std::string_view NoPrograms = KX_TR("监控机台没有程序功能");
// %1 the family of the program on the screen, %2 the monitored station's.
inline constexpr std::string_view FamilyMismatch =
    KX_TR("画面上的程序属于 %1, 监控机台为 %2: 不写入");

// Titles and sentences with a number or a name in them: the catalogue's texts with the value in
// place (ProgramNumbered is ProgramPrefix and the number, and so on).
inline constexpr std::string_view ProgramNumbered = KX_TR("程序 %1");
inline constexpr std::string_view StepNumbered = KX_TR("步骤 %1");
inline constexpr std::string_view TargetSettingOfStep = KX_TR("目标设定%1");
inline constexpr std::string_view SetTimeOfStep = KX_TR("设定时间%1");
inline constexpr std::string_view OverwriteFile = KX_TR("覆盖档案 : %1");
inline constexpr std::string_view SaveFailedBecause = KX_TR("储存档案失败 : %1");

}  // namespace korvex::programs::text
