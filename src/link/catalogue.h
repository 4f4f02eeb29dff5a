// Every text the operator sees, once, in catalogue order (UTF-8).
// Windows and engines refer to the entries by name; the three indexed tables keep their order.
#pragma once

#include <array>
#include <string_view>

#include "link/tr.h"

namespace korvex::link::msg {

// receive time-out (tester)
inline constexpr std::string_view TesterReceiveTimeOut = KX_TR("接收资料愈时 !");
// the COM port is in use, end the other program first
inline constexpr std::string_view PortInUse = KX_TR("通讯端口使用中,请先结束其它程序!!!");
// read data length (label)
inline constexpr std::string_view LabelReadLength = KX_TR("读取资料长度");
// data to write (label)
inline constexpr std::string_view LabelWriteValue = KX_TR("写入资料内容");
// number of bits to read (label)
inline constexpr std::string_view LabelReadBitLength = KX_TR("读取位长度");
// data (label)
inline constexpr std::string_view LabelDataValue = KX_TR("资料内容");
// data (label)
inline constexpr std::string_view LabelData = KX_TR("资料");
// stop (button caption)
inline constexpr std::string_view CaptionStop = KX_TR("停止");
// repeat send (button caption)
inline constexpr std::string_view CaptionRepeatSend = KX_TR("重复传送");
// file filter: controller update software files
inline constexpr std::string_view FilterFirmwareFiles =
    KX_TR("Korvex控制器更新软件档案(*.kvc)|*.KVC");
// cannot open the file, or read or search its data
inline constexpr std::string_view FirmwareFileOpenError =
    KX_TR("无法执行下列动作: 开启档案, 读取或搜寻资料");
// file error (box caption)
inline constexpr std::string_view FileErrorCaption = KX_TR("档案错误");
// cannot read the file data into memory
inline constexpr std::string_view FirmwareFileMemoryError =
    KX_TR("无法执行将档案资料读入计算机内存中");
// memory error (box caption)
inline constexpr std::string_view MemoryErrorCaption = KX_TR("内存错误");
// unknown
inline constexpr std::string_view Unknown = KX_TR("未知");
// program checksum error
inline constexpr std::string_view ProgramChecksumError = KX_TR("程序检查码错误 !");
// memory checksum error
inline constexpr std::string_view MemoryChecksumError = KX_TR("记忆体检查码错误");
// received data checksum error
inline constexpr std::string_view ReceivedChecksumError = KX_TR("接收资料检查码错误");
// software updated successfully
inline constexpr std::string_view SoftwareUpdated = KX_TR("软件成功更新");
// reading the option byte
inline constexpr std::string_view ReadingOptionByte = KX_TR("读取 option byte");
// erasing memory
inline constexpr std::string_view ErasingMemory = KX_TR("清除内存内容");
// verifying the memory checksum
inline constexpr std::string_view VerifyingMemoryChecksum = KX_TR("验证记忆体检查码");
// writing data ...
inline constexpr std::string_view WritingData = KX_TR("写入资料中 ...");
//  does not exist
inline constexpr std::string_view DoesNotExist = KX_TR(" 不存在 !");
// ready to update the KVN software (notice)
inline constexpr std::string_view NoticeBeforeBootLoader1 = KX_TR("准备开始更新KVN 软件");
// please wait, the KVN is starting its update program (notice)
inline constexpr std::string_view NoticeBeforeBootLoader2 = KX_TR("请稍待一会,KVN正在启动更新程序");
// the software is updated and running (notice)
inline constexpr std::string_view NoticeDoneKvn2 =
    KX_TR("软件已经更新完成且开始动作,谢谢使用Korvex产品");
// software update finished (notice)
inline constexpr std::string_view NoticeDone1 = KX_TR("软件更新完成");
// switch the controller off and on again to use the new software (notice)
inline constexpr std::string_view NoticeDoneKvm2 =
    KX_TR("请关闭Korvex控制器电源并重新开机以使用新的软件");
// switch the KVN off, connect the KVN2000 and switch it on again to use the automatic setting
// (notice)
inline constexpr std::string_view NoticeSyncSet2 =
    KX_TR("请关闭KVN电源,连接KVN2000后重新开机以使用自动设定功能");
// automatic synchronisation set (notice)
inline constexpr std::string_view NoticeSyncSet1 = KX_TR("自动同步功能设定完成...");
// changing the settings (notice)
inline constexpr std::string_view NoticeChanging1 = KX_TR("设定更改中...");
// this takes a few seconds, please wait (notice)
inline constexpr std::string_view NoticeChanging2 = KX_TR("会使用几秒时间,请耐心等候!");
// overwrite file: (prefix of a file name)
inline constexpr std::string_view OverwriteFilePrefix = KX_TR("覆盖档案 : ");
// parameters saved
inline constexpr std::string_view ParametersSaved = KX_TR("参数存盘完成");
// parameters read
inline constexpr std::string_view ParametersRead = KX_TR("参数成功读取完成");
// parameters uploaded into the PC
inline constexpr std::string_view ParametersUploaded = KX_TR("成功将参数上载至计算机内存中");
// function address error
inline constexpr std::string_view FunctionAddressError = KX_TR("功能地址错误");
// write error: (prefix)
inline constexpr std::string_view WriteErrorPrefix = KX_TR("写入错误 : ");
// read error: (prefix)
inline constexpr std::string_view ReadErrorPrefix = KX_TR("读取错误 : ");
// unknown error
inline constexpr std::string_view UnknownError = KX_TR("未知的错误   !!!");
// unknown command
inline constexpr std::string_view UnknownCommand = KX_TR("未知的指令   !!!");
// checksum error in received data
inline constexpr std::string_view ReplyChecksumError = KX_TR("接收资料中检查码错误 !!!");
// format error in received data
inline constexpr std::string_view ReplyFormatError = KX_TR("接收资料中格式错误 !!!");
// written data does not compare
inline constexpr std::string_view WriteEchoMismatch = KX_TR("写入资料比对错误 !!!");
// software version (prefix)
inline constexpr std::string_view SoftwareVersionPrefix = KX_TR("软件版本 ");
// not accessible
inline constexpr std::string_view NotAccessible = KX_TR("无法存取");
// output 1
inline constexpr std::string_view Output1 = KX_TR("输出一");
// output 2
inline constexpr std::string_view Output2 = KX_TR("输出二");
// heating/cooling
inline constexpr std::string_view HeatingCooling = KX_TR("加热/冷却");
// communication write
inline constexpr std::string_view CommunicationWrite = KX_TR("通讯写入");
// monitored unit (prefix)
inline constexpr std::string_view MonitoredUnitPrefix = KX_TR("监控机台 ");
// disconnect
inline constexpr std::string_view CaptionDisconnect = KX_TR("取消联机");
//  (connected)
inline constexpr std::string_view ConnectedSuffix = KX_TR(" (联机中)");
// connect
inline constexpr std::string_view CaptionConnect = KX_TR("开始联机");
// please wait...
inline constexpr std::string_view PleaseWait = KX_TR("请稍待...");
// sensor not connected
inline constexpr std::string_view SensorNotConnected = KX_TR("传感器未接");
// signal error
inline constexpr std::string_view SignalError = KX_TR("信号错误");
// out of range
inline constexpr std::string_view OutOfRange = KX_TR("超过范围");
// memory failure
inline constexpr std::string_view MemoryFailure = KX_TR("内存失效");
// illegal function or wrong model
inline constexpr std::string_view IllegalFunctionOrModel = KX_TR("非法功能函数或不正确的机种");
// factory settings will be restored, continue?
inline constexpr std::string_view ConfirmFactoryRestore =
    KX_TR("将会回复出厂设定参数,是否继续执行 ?");
// input adjustments will be cleared, continue?
inline constexpr std::string_view ConfirmClearAdjustments =
    KX_TR("将会清除输入调整参数,是否继续执行 ?");
// all normal
inline constexpr std::string_view AllNormal = KX_TR("一切正常");
// file filter: controller parameter files
inline constexpr std::string_view FilterParameterFiles =
    KX_TR("Korvex控制器设定参数档案(*.par)|*.PAR");
// saving the file failed
inline constexpr std::string_view SaveFileFailed = KX_TR("储存档案失败");
// the data in memory is for another model than the one to be written, continue?
inline constexpr std::string_view ConfirmOtherModel =
    KX_TR("计算机内存内资料与将写入的机种不同, 是否要继续执行 ?");
// every connected unit will be set, check model and version, continue?
inline constexpr std::string_view ConfirmBroadcastDownload =
    KX_TR("通讯连接的机台都将被设定,请确定机种及版本,是否要继续 ?");
// model confirmation (box caption)
inline constexpr std::string_view ModelConfirmCaption = KX_TR("机种确认");
// switch communication write on first
inline constexpr std::string_view SwitchCommWriteOnFirst = KX_TR("请先将通讯写入功能打开");
// first switch [SV control] to fixed SV or slope SV
inline constexpr std::string_view SwitchSvControlFirst =
    KX_TR("请先将【SV控制】切换为固定SV或斜率SV ");
// start (button caption)
inline constexpr std::string_view CaptionStart = KX_TR("开始");
// click to start recording
inline constexpr std::string_view HintStartRecording = KX_TR("按此资料开始纪录");
// click to stop data capture
inline constexpr std::string_view HintStopRecording = KX_TR("按此停止资料撷取");
// file filter: controller record files
inline constexpr std::string_view FilterRecordFiles = KX_TR("Korvex控制器记录档案 (*.rec)|*.REC");
// received data incorrect
inline constexpr std::string_view ReceivedDataIncorrect = KX_TR("接收资料不正确");
// input measurement unstable or unit damaged
inline constexpr std::string_view MeasurementUnstable = KX_TR("输入量测位稳定或机台损坏");
// press [start] to begin automatic detection
inline constexpr std::string_view PressStartToDetect = KX_TR("按下 [开始] 启动自动侦测");
// cancel (button caption)
inline constexpr std::string_view CaptionCancel = KX_TR("取消");
// the COM port does not exist
inline constexpr std::string_view ComPortDoesNotExist = KX_TR("通讯端口不存在");
// press the set button to change the KVN link settings
inline constexpr std::string_view PressSetToChangeKvnLink = KX_TR("按下设定按键变更KVN通讯协议");
// data cannot be saved, the disk is full or write-protected
inline constexpr std::string_view SettingsCannotBeSaved =
    KX_TR("资料无法储存 !!! 磁盘已满或写保护保护.");
//  address (column title)
inline constexpr std::string_view ColumnAddress = KX_TR(" 通讯地址");
//  link settings (column title)
inline constexpr std::string_view ColumnLinkSettings = KX_TR(" 通讯协议");
// data error, setting failed
inline constexpr std::string_view DataErrorSettingFailed = KX_TR("资料错误,设定失败");
// receive time-out, setting failed
inline constexpr std::string_view TimeOutSettingFailed = KX_TR("接收愈时,设定失败");
// estimated time left:
inline constexpr std::string_view EstimatedTimeLeft = KX_TR("预估完成剩余时间:");
// minutes
inline constexpr std::string_view Minutes = KX_TR("分");
//  seconds
inline constexpr std::string_view Seconds = KX_TR(" 秒");
// search finished, found
inline constexpr std::string_view SearchFinishedFound = KX_TR("搜寻完毕,发现 ");
// search abandoned, found
inline constexpr std::string_view SearchAbandonedFound = KX_TR("放弃搜寻,发现 ");
//  entries
inline constexpr std::string_view EntriesSuffix = KX_TR(" 笔资料");
// setting the KVN link
inline constexpr std::string_view KvnLinkSetting = KX_TR("KVN 通讯协议设定中");
// KVN link set
inline constexpr std::string_view KvnLinkSet = KX_TR("KVN 通讯协议设定完成");
// valid steps
inline constexpr std::string_view ValidSteps = KX_TR("有效步骤");
// program (prefix)
inline constexpr std::string_view ProgramPrefix = KX_TR("程序 ");
// writing...
inline constexpr std::string_view Writing = KX_TR("写入中...");
// file filter: controller program files
inline constexpr std::string_view FilterProgramFiles =
    KX_TR("Korvex控制器程序参数设定档案 (*.r$s)|*.R$S");
// end
inline constexpr std::string_view End = KX_TR("结束");
// stop
inline constexpr std::string_view Stop = KX_TR("停止");
// number of steps
inline constexpr std::string_view StepCount = KX_TR("步骤数目");
// hour
inline constexpr std::string_view Hour = KX_TR("时");
// file filter: controller menu files
inline constexpr std::string_view FilterMenuFiles =
    KX_TR("Korvex控制器选单参数设定档案 (*.m$s)|*.M$S");

// Whole sentences built on the texts above, for the places that put a value into them: the
// Chinese they give is the prefix or suffix text with the value, byte for byte, and the English
// has its own word order.
// "读取错误 : " / "写入错误 : " with an exception text
inline constexpr std::string_view ReadErrorPattern = KX_TR("读取错误 : %1");
inline constexpr std::string_view WriteErrorPattern = KX_TR("写入错误 : %1");
// "覆盖档案 : " with a file name
inline constexpr std::string_view OverwriteFilePattern = KX_TR("覆盖档案 : %1");
// "软件版本 " with a version
inline constexpr std::string_view SoftwareVersionPattern = KX_TR("软件版本 %1");
// "监控机台 " with a slot number, and with " (联机中)"
inline constexpr std::string_view MonitoredUnitPattern = KX_TR("监控机台 %1");
inline constexpr std::string_view MonitoredUnitConnectedPattern = KX_TR("监控机台 %1 (联机中)");
// "预估完成剩余时间:" with minutes and seconds, or seconds alone
inline constexpr std::string_view TimeLeftMinutesPattern = KX_TR("预估完成剩余时间:%1 分,%2 秒");
inline constexpr std::string_view TimeLeftSecondsPattern = KX_TR("预估完成剩余时间:%1 秒");
// "搜寻完毕,发现 " / "放弃搜寻,发现 " with the number of controllers found and " 笔资料"
inline constexpr std::string_view SearchFinishedPattern = KX_TR("搜寻完毕,发现 %1 笔资料");
inline constexpr std::string_view SearchAbandonedPattern = KX_TR("放弃搜寻,发现 %1 笔资料");
// "程序 " with a program number
inline constexpr std::string_view ProgramPattern = KX_TR("程序 %1");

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
    KX_TR("非法功能函数 !!!"),     // illegal function
    KX_TR("非法功能地址 !!!"),     // illegal register address
    KX_TR("非法资料内容 !!!"),     // illegal data value
    KX_TR("不合法的指令 !!!"),     // illegal command
    KX_TR("非法资料封包 !!!"),     // illegal data packet
    KX_TR("资料量不足   !!!"),     // too little data
    KX_TR("资料内容过多 !!!"),     // too much data
    KX_TR("不正确ASCII格式 !!!"),  // incorrect ASCII format
};

// Firmware update error texts by error number; position 1 is also the time-out text of the
// monitor and the recorder.
inline constexpr std::array<std::string_view, 6> kFirmwareErrorTexts = {
    KX_TR("资料内容或档案长度错误 !"),  // data content or file length error
    KX_TR("接收资料愈时"),              // receive time-out
    KX_TR("启动更新程序功能失败"),      // starting the update program failed
    KX_TR("Option byte 错误"),          // option byte error
    KX_TR("清除内存动作失败"),          // erasing memory failed
    KX_TR("写入内存动作失败"),          // writing memory failed
};
inline constexpr std::string_view ReceiveTimeOut = kFirmwareErrorTexts[1];

// Ramp/soak column texts, in order.
inline constexpr std::array<std::string_view, 5> kRampSoakTexts = {
    KX_TR("目标设定"),   // target setting
    KX_TR("设定时间"),   // set time
    KX_TR("执行循环"),   // cycles to run
    KX_TR("连结程序"),   // linked program
    KX_TR("读取中..."),  // reading...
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
