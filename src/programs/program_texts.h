// The texts of the program window and its transfers, from the message catalogue where it has
// them, and the program's own where it does not.
#pragma once

#include <string_view>

#include "link/catalogue.h"

namespace korvex::programs::text {

namespace msg = link::msg;

inline constexpr std::string_view Caption = "程序规划";
inline constexpr std::string_view ProgramPrefix = msg::ProgramPrefix;  // "程序 "
inline constexpr std::string_view StepPrefix = "步骤 ";
inline constexpr std::string_view ValidSteps = msg::ValidSteps;
inline constexpr std::string_view TargetSetting = msg::kRampSoakTexts[0];
inline constexpr std::string_view SetTime = msg::kRampSoakTexts[1];
inline constexpr std::string_view Cycles = msg::kRampSoakTexts[2];
inline constexpr std::string_view LinkProgram = msg::kRampSoakTexts[3];
inline constexpr std::string_view Reading = msg::kRampSoakTexts[4];
inline constexpr std::string_view Writing = msg::Writing;
inline constexpr std::string_view End = msg::End;
inline constexpr std::string_view Stop = msg::Stop;
inline constexpr std::string_view EndAndStop = "结束&停止";
inline constexpr std::string_view StepCount = msg::StepCount;
inline constexpr std::string_view Hour = msg::Hour;
inline constexpr std::string_view Minute = "分";
inline constexpr std::string_view FileFilter = msg::FilterProgramFiles;

inline constexpr std::string_view StartProgram = "起始程序";
inline constexpr std::string_view StartStep = "起始步骤";
inline constexpr std::string_view ReadSettings = "读取设定";
inline constexpr std::string_view WriteSettings = "写入设定";
inline constexpr std::string_view ReadFile = "读取档案";
inline constexpr std::string_view SaveFile = "另存新檔";
inline constexpr std::string_view StartEditing = "开始编辑";
inline constexpr std::string_view Edit = "编辑";
inline constexpr std::string_view Enter = "输入";
inline constexpr std::string_view Back = "返回";

inline constexpr std::string_view BadContent = msg::kFirmwareErrorTexts[0];  // wrong length
inline constexpr std::string_view DataErrorCaption = "资料错误";
inline constexpr std::string_view CannotOpen = msg::FirmwareFileOpenError;
inline constexpr std::string_view FileErrorCaption = msg::FileErrorCaption;
inline constexpr std::string_view OverwritePrefix = msg::OverwriteFilePrefix;
inline constexpr std::string_view SaveFailed = msg::SaveFileFailed;

// The program's own: a transfer that stopped, and a program set of the other family.
inline constexpr std::string_view UploadAbandoned = "程序读取中止, 画面上的程序未变更 : ";
inline constexpr std::string_view DownloadAbandoned = "程序写入中止 : ";
inline constexpr std::string_view AbandonedCaption = "中止";
inline constexpr std::string_view SelectionChanged = "已选择其他监控机台";
inline constexpr std::string_view StationGone = "监控机台已停止联机";
inline constexpr std::string_view ParametersRead = "监控机台开始读取参数";
inline constexpr std::string_view NoPrograms = "监控机台没有程序功能";
inline constexpr std::string_view FamilyMismatchPrefix = "画面上的程序属于 ";
inline constexpr std::string_view FamilyMismatchMiddle = ", 监控机台为 ";
inline constexpr std::string_view FamilyMismatchEnd = ": 不写入";
inline constexpr std::string_view Item = "项目 ";

}  // namespace korvex::programs::text
