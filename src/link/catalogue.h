// Every text the operator sees, once, in catalogue order (UTF-8).
// Windows and engines refer to the entries by name; the three indexed tables keep their order.
#pragma once

#include <array>
#include <string_view>

#include "link/tr.h"

namespace korvex::link::msg {

// receive time-out (tester)
inline constexpr std::string_view TesterReceiveTimeOut = "接收资料愈时 !";
// the COM port is in use, end the other program first
inline constexpr std::string_view PortInUse = KX_TR("通讯端口使用中,请先结束其它程序!!!");
// read data length (label)
inline constexpr std::string_view LabelReadLength = "读取资料长度";
// data to write (label)
inline constexpr std::string_view LabelWriteValue = "写入资料内容";
// number of bits to read (label)
inline constexpr std::string_view LabelReadBitLength = "读取位长度";
// data (label)
inline constexpr std::string_view LabelDataValue = "资料内容";
// data (label)
inline constexpr std::string_view LabelData = "资料";
// stop (button caption)
inline constexpr std::string_view CaptionStop = "停止";
// repeat send (button caption)
inline constexpr std::string_view CaptionRepeatSend = "重复传送";
// file filter: controller update software files
inline constexpr std::string_view FilterFirmwareFiles = "Korvex控制器更新软件档案(*.kvc)|*.KVC";
// cannot open the file, or read or search its data
inline constexpr std::string_view FirmwareFileOpenError =
    "无法执行下列动作: 开启档案, 读取或搜寻资料";
// file error (box caption)
inline constexpr std::string_view FileErrorCaption = "档案错误";
// cannot read the file data into memory
inline constexpr std::string_view FirmwareFileMemoryError = "无法执行将档案资料读入计算机内存中";
// memory error (box caption)
inline constexpr std::string_view MemoryErrorCaption = "内存错误";
// unknown
inline constexpr std::string_view Unknown = "未知";
// program checksum error
inline constexpr std::string_view ProgramChecksumError = "程序检查码错误 !";
// memory checksum error
inline constexpr std::string_view MemoryChecksumError = "记忆体检查码错误";
// received data checksum error
inline constexpr std::string_view ReceivedChecksumError = "接收资料检查码错误";
// software updated successfully
inline constexpr std::string_view SoftwareUpdated = "软件成功更新";
// reading the option byte
inline constexpr std::string_view ReadingOptionByte = "读取 option byte";
// erasing memory
inline constexpr std::string_view ErasingMemory = "清除内存内容";
// verifying the memory checksum
inline constexpr std::string_view VerifyingMemoryChecksum = "验证记忆体检查码";
// writing data ...
inline constexpr std::string_view WritingData = "写入资料中 ...";
//  does not exist
inline constexpr std::string_view DoesNotExist = " 不存在 !";
// ready to update the KVN software (notice)
inline constexpr std::string_view NoticeBeforeBootLoader1 = "准备开始更新KVN 软件";
// please wait, the KVN is starting its update program (notice)
inline constexpr std::string_view NoticeBeforeBootLoader2 = "请稍待一会,KVN正在启动更新程序";
// the software is updated and running (notice)
inline constexpr std::string_view NoticeDoneKvn2 = "软件已经更新完成且开始动作,谢谢使用Korvex产品";
// software update finished (notice)
inline constexpr std::string_view NoticeDone1 = "软件更新完成";
// switch the controller off and on again to use the new software (notice)
inline constexpr std::string_view NoticeDoneKvm2 = "请关闭Korvex控制器电源并重新开机以使用新的软件";
// switch the KVN off, connect the KVN2000 and switch it on again to use the automatic setting
// (notice)
inline constexpr std::string_view NoticeSyncSet2 =
    "请关闭KVN电源,连接KVN2000后重新开机以使用自动设定功能";
// automatic synchronisation set (notice)
inline constexpr std::string_view NoticeSyncSet1 = "自动同步功能设定完成...";
// changing the settings (notice)
inline constexpr std::string_view NoticeChanging1 = "设定更改中...";
// this takes a few seconds, please wait (notice)
inline constexpr std::string_view NoticeChanging2 = "会使用几秒时间,请耐心等候!";
// overwrite file: (prefix of a file name)
inline constexpr std::string_view OverwriteFilePrefix = "覆盖档案 : ";
// parameters saved
inline constexpr std::string_view ParametersSaved = "参数存盘完成";
// parameters read
inline constexpr std::string_view ParametersRead = "参数成功读取完成";
// parameters uploaded into the PC
inline constexpr std::string_view ParametersUploaded = "成功将参数上载至计算机内存中";
// function address error
inline constexpr std::string_view FunctionAddressError = "功能地址错误";
// write error: (prefix)
inline constexpr std::string_view WriteErrorPrefix = "写入错误 : ";
// read error: (prefix)
inline constexpr std::string_view ReadErrorPrefix = "读取错误 : ";
// unknown error
inline constexpr std::string_view UnknownError = "未知的错误   !!!";
// unknown command
inline constexpr std::string_view UnknownCommand = "未知的指令   !!!";
// checksum error in received data
inline constexpr std::string_view ReplyChecksumError = "接收资料中检查码错误 !!!";
// format error in received data
inline constexpr std::string_view ReplyFormatError = "接收资料中格式错误 !!!";
// written data does not compare
inline constexpr std::string_view WriteEchoMismatch = "写入资料比对错误 !!!";
// software version (prefix)
inline constexpr std::string_view SoftwareVersionPrefix = "软件版本 ";
// not accessible
inline constexpr std::string_view NotAccessible = "无法存取";
// output 1
inline constexpr std::string_view Output1 = "输出一";
// output 2
inline constexpr std::string_view Output2 = "输出二";
// heating/cooling
inline constexpr std::string_view HeatingCooling = "加热/冷却";
// communication write
inline constexpr std::string_view CommunicationWrite = "通讯写入";
// monitored unit (prefix)
inline constexpr std::string_view MonitoredUnitPrefix = "监控机台 ";
// disconnect
inline constexpr std::string_view CaptionDisconnect = "取消联机";
//  (connected)
inline constexpr std::string_view ConnectedSuffix = " (联机中)";
// connect
inline constexpr std::string_view CaptionConnect = "开始联机";
// please wait...
inline constexpr std::string_view PleaseWait = "请稍待...";
// sensor not connected
inline constexpr std::string_view SensorNotConnected = "传感器未接";
// signal error
inline constexpr std::string_view SignalError = "信号错误";
// out of range
inline constexpr std::string_view OutOfRange = "超过范围";
// memory failure
inline constexpr std::string_view MemoryFailure = "内存失效";
// illegal function or wrong model
inline constexpr std::string_view IllegalFunctionOrModel = "非法功能函数或不正确的机种";
// factory settings will be restored, continue?
inline constexpr std::string_view ConfirmFactoryRestore = "将会回复出厂设定参数,是否继续执行 ?";
// input adjustments will be cleared, continue?
inline constexpr std::string_view ConfirmClearAdjustments = "将会清除输入调整参数,是否继续执行 ?";
// all normal
inline constexpr std::string_view AllNormal = "一切正常";
// file filter: controller parameter files
inline constexpr std::string_view FilterParameterFiles = "Korvex控制器设定参数档案(*.par)|*.PAR";
// saving the file failed
inline constexpr std::string_view SaveFileFailed = "储存档案失败";
// the data in memory is for another model than the one to be written, continue?
inline constexpr std::string_view ConfirmOtherModel =
    "计算机内存内资料与将写入的机种不同, 是否要继续执行 ?";
// every connected unit will be set, check model and version, continue?
inline constexpr std::string_view ConfirmBroadcastDownload =
    "通讯连接的机台都将被设定,请确定机种及版本,是否要继续 ?";
// model confirmation (box caption)
inline constexpr std::string_view ModelConfirmCaption = "机种确认";
// switch communication write on first
inline constexpr std::string_view SwitchCommWriteOnFirst = "请先将通讯写入功能打开";
// first switch [SV control] to fixed SV or slope SV
inline constexpr std::string_view SwitchSvControlFirst = "请先将【SV控制】切换为固定SV或斜率SV ";
// start (button caption)
inline constexpr std::string_view CaptionStart = "开始";
// click to start recording
inline constexpr std::string_view HintStartRecording = "按此资料开始纪录";
// click to stop data capture
inline constexpr std::string_view HintStopRecording = "按此停止资料撷取";
// file filter: controller record files
inline constexpr std::string_view FilterRecordFiles = "Korvex控制器记录档案 (*.rec)|*.REC";
// received data incorrect
inline constexpr std::string_view ReceivedDataIncorrect = "接收资料不正确";
// input measurement unstable or unit damaged
inline constexpr std::string_view MeasurementUnstable = "输入量测位稳定或机台损坏";
// press [start] to begin automatic detection
inline constexpr std::string_view PressStartToDetect = "按下 [开始] 启动自动侦测";
// cancel (button caption)
inline constexpr std::string_view CaptionCancel = "取消";
// the COM port does not exist
inline constexpr std::string_view ComPortDoesNotExist = "通讯端口不存在";
// press the set button to change the KVN link settings
inline constexpr std::string_view PressSetToChangeKvnLink = "按下设定按键变更KVN通讯协议";
// data cannot be saved, the disk is full or write-protected
inline constexpr std::string_view SettingsCannotBeSaved = "资料无法储存 !!! 磁盘已满或写保护保护.";
//  address (column title)
inline constexpr std::string_view ColumnAddress = " 通讯地址";
//  link settings (column title)
inline constexpr std::string_view ColumnLinkSettings = " 通讯协议";
// data error, setting failed
inline constexpr std::string_view DataErrorSettingFailed = "资料错误,设定失败";
// receive time-out, setting failed
inline constexpr std::string_view TimeOutSettingFailed = "接收愈时,设定失败";
// estimated time left:
inline constexpr std::string_view EstimatedTimeLeft = "预估完成剩余时间:";
// minutes
inline constexpr std::string_view Minutes = "分";
//  seconds
inline constexpr std::string_view Seconds = " 秒";
// search finished, found
inline constexpr std::string_view SearchFinishedFound = "搜寻完毕,发现 ";
// search abandoned, found
inline constexpr std::string_view SearchAbandonedFound = "放弃搜寻,发现 ";
//  entries
inline constexpr std::string_view EntriesSuffix = " 笔资料";
// setting the KVN link
inline constexpr std::string_view KvnLinkSetting = "KVN 通讯协议设定中";
// KVN link set
inline constexpr std::string_view KvnLinkSet = "KVN 通讯协议设定完成";
// valid steps
inline constexpr std::string_view ValidSteps = "有效步骤";
// program (prefix)
inline constexpr std::string_view ProgramPrefix = "程序 ";
// writing...
inline constexpr std::string_view Writing = "写入中...";
// file filter: controller program files
inline constexpr std::string_view FilterProgramFiles = "Korvex控制器程序参数设定档案 (*.r$s)|*.R$S";
// end
inline constexpr std::string_view End = "结束";
// stop
inline constexpr std::string_view Stop = "停止";
// number of steps
inline constexpr std::string_view StepCount = "步骤数目";
// hour
inline constexpr std::string_view Hour = "时";
// file filter: controller menu files
inline constexpr std::string_view FilterMenuFiles = "Korvex控制器选单参数设定档案 (*.m$s)|*.M$S";

// The single texts above, in catalogue order.
inline constexpr std::array<std::string_view, 103> kCatalogue = {
    TesterReceiveTimeOut,
    PortInUse,
    LabelReadLength,
    LabelWriteValue,
    LabelReadBitLength,
    LabelDataValue,
    LabelData,
    CaptionStop,
    CaptionRepeatSend,
    FilterFirmwareFiles,
    FirmwareFileOpenError,
    FileErrorCaption,
    FirmwareFileMemoryError,
    MemoryErrorCaption,
    Unknown,
    ProgramChecksumError,
    MemoryChecksumError,
    ReceivedChecksumError,
    SoftwareUpdated,
    ReadingOptionByte,
    ErasingMemory,
    VerifyingMemoryChecksum,
    WritingData,
    DoesNotExist,
    NoticeBeforeBootLoader1,
    NoticeBeforeBootLoader2,
    NoticeDoneKvn2,
    NoticeDone1,
    NoticeDoneKvm2,
    NoticeSyncSet2,
    NoticeSyncSet1,
    NoticeChanging1,
    NoticeChanging2,
    OverwriteFilePrefix,
    ParametersSaved,
    ParametersRead,
    ParametersUploaded,
    FunctionAddressError,
    WriteErrorPrefix,
    ReadErrorPrefix,
    UnknownError,
    UnknownCommand,
    ReplyChecksumError,
    ReplyFormatError,
    WriteEchoMismatch,
    SoftwareVersionPrefix,
    NotAccessible,
    Output1,
    Output2,
    HeatingCooling,
    CommunicationWrite,
    MonitoredUnitPrefix,
    CaptionDisconnect,
    ConnectedSuffix,
    CaptionConnect,
    PleaseWait,
    SensorNotConnected,
    SignalError,
    OutOfRange,
    MemoryFailure,
    IllegalFunctionOrModel,
    ConfirmFactoryRestore,
    ConfirmClearAdjustments,
    AllNormal,
    FilterParameterFiles,
    SaveFileFailed,
    ConfirmOtherModel,
    ConfirmBroadcastDownload,
    ModelConfirmCaption,
    SwitchCommWriteOnFirst,
    SwitchSvControlFirst,
    CaptionStart,
    HintStartRecording,
    HintStopRecording,
    FilterRecordFiles,
    ReceivedDataIncorrect,
    MeasurementUnstable,
    PressStartToDetect,
    CaptionCancel,
    ComPortDoesNotExist,
    PressSetToChangeKvnLink,
    SettingsCannotBeSaved,
    ColumnAddress,
    ColumnLinkSettings,
    DataErrorSettingFailed,
    TimeOutSettingFailed,
    EstimatedTimeLeft,
    Minutes,
    Seconds,
    SearchFinishedFound,
    SearchAbandonedFound,
    EntriesSuffix,
    KvnLinkSetting,
    KvnLinkSet,
    ValidSteps,
    ProgramPrefix,
    Writing,
    FilterProgramFiles,
    End,
    Stop,
    StepCount,
    Hour,
    FilterMenuFiles,
};

// Exception texts by position; exception codes 0x01..0x04 map to positions 0..3 and
// 0x0B..0x0E to positions 4..7.
inline constexpr std::array<std::string_view, 8> kExceptionTexts = {
    "非法功能函数 !!!",     // illegal function
    "非法功能地址 !!!",     // illegal register address
    "非法资料内容 !!!",     // illegal data value
    "不合法的指令 !!!",     // illegal command
    "非法资料封包 !!!",     // illegal data packet
    "资料量不足   !!!",     // too little data
    "资料内容过多 !!!",     // too much data
    "不正确ASCII格式 !!!",  // incorrect ASCII format
};

// Firmware update error texts by error number; position 1 is also the time-out text of the
// monitor and the recorder.
inline constexpr std::array<std::string_view, 6> kFirmwareErrorTexts = {
    "资料内容或档案长度错误 !",  // data content or file length error
    "接收资料愈时",              // receive time-out
    "启动更新程序功能失败",      // starting the update program failed
    "Option byte 错误",          // option byte error
    "清除内存动作失败",          // erasing memory failed
    "写入内存动作失败",          // writing memory failed
};
inline constexpr std::string_view ReceiveTimeOut = kFirmwareErrorTexts[1];

// Ramp/soak column texts, in order.
inline constexpr std::array<std::string_view, 5> kRampSoakTexts = {
    "目标设定",   // target setting
    "设定时间",   // set time
    "执行循环",   // cycles to run
    "连结程序",   // linked program
    "读取中...",  // reading...
};

// The digits of every hexadecimal text the program produces.
inline constexpr std::string_view kHexDigits = "0123456789ABCDEF";

}  // namespace korvex::link::msg

namespace korvex::link {

// Which window holds the PC's COM port (PortOwner).
namespace owner {
inline constexpr int None = 0;
inline constexpr int Tester = 1;
inline constexpr int LinkSetup = 2;
inline constexpr int Monitor = 3;
inline constexpr int Recorder = 4;
inline constexpr int Firmware = 5;
}  // namespace owner

}  // namespace korvex::link
