<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
    <context>
        <name />
        <message id="通讯端口使用中,请先结束其它程序!!!">
            <source />
            <translation>The COM port is in use: close the other program first.</translation>
        </message>
        <message id="接收资料愈时 !">
            <source />
            <translation>No reply (time-out)</translation>
        </message>
        <message id="读取资料长度">
            <source />
            <translation>Words to read</translation>
        </message>
        <message id="写入资料内容">
            <source />
            <translation>Data to write</translation>
        </message>
        <message id="读取位长度">
            <source />
            <translation>Bits to read</translation>
        </message>
        <message id="资料内容">
            <source />
            <translation>Data</translation>
        </message>
        <message id="资料">
            <source />
            <translation>Data</translation>
        </message>
        <message id="停止">
            <source />
            <translation>Stop</translation>
        </message>
        <message id="重复传送">
            <source />
            <translation>Repeat</translation>
        </message>
        <message id="Korvex控制器更新软件档案(*.kvc)|*.KVC">
            <source />
            <translation>Korvex controller firmware files (*.kvc)|*.KVC</translation>
        </message>
        <message id="无法执行下列动作: 开启档案, 读取或搜寻资料">
            <source />
            <translation>Could not open, read or seek in the file</translation>
        </message>
        <message id="档案错误">
            <source />
            <translation>File error</translation>
        </message>
        <message id="无法执行将档案资料读入计算机内存中">
            <source />
            <translation>Could not read the file into memory</translation>
        </message>
        <message id="内存错误">
            <source />
            <translation>Memory error</translation>
        </message>
        <message id="未知">
            <source />
            <translation>Unknown</translation>
        </message>
        <message id="程序检查码错误 !">
            <source />
            <translation>Program checksum error</translation>
        </message>
        <message id="记忆体检查码错误">
            <source />
            <translation>Memory checksum error</translation>
        </message>
        <message id="接收资料检查码错误">
            <source />
            <translation>Checksum error in the reply</translation>
        </message>
        <message id="软件成功更新">
            <source />
            <translation>Firmware updated</translation>
        </message>
        <message id="读取 option byte">
            <source />
            <translation>Reading the option byte</translation>
        </message>
        <message id="清除内存内容">
            <source />
            <translation>Erasing memory</translation>
        </message>
        <message id="验证记忆体检查码">
            <source />
            <translation>Verifying the memory checksum</translation>
        </message>
        <message id="写入资料中 ...">
            <source />
            <translation>Writing data ...</translation>
        </message>
        <message id=" 不存在 !">
            <source />
            <translation> does not exist</translation>
        </message>
        <message id="准备开始更新KVN 软件">
            <source />
            <translation>Ready to update the KVN firmware</translation>
        </message>
        <message id="请稍待一会,KVN正在启动更新程序">
            <source />
            <translation>Please wait: the KVN is starting its boot loader</translation>
        </message>
        <message id="软件已经更新完成且开始动作,谢谢使用Korvex产品">
            <source />
            <translation>The firmware is updated and running. Thank you for using Korvex products.</translation>
        </message>
        <message id="软件更新完成">
            <source />
            <translation>Firmware update finished</translation>
        </message>
        <message id="请关闭Korvex控制器电源并重新开机以使用新的软件">
            <source />
            <translation>Switch the Korvex controller off and on again to use the new firmware</translation>
        </message>
        <message id="请关闭KVN电源,连接KVN2000后重新开机以使用自动设定功能">
            <source />
            <translation>Switch the KVN off, connect the KVN2000 and switch it on again to use automatic setting</translation>
        </message>
        <message id="自动同步功能设定完成...">
            <source />
            <translation>Automatic synchronisation set...</translation>
        </message>
        <message id="设定更改中...">
            <source />
            <translation>Changing the settings...</translation>
        </message>
        <message id="会使用几秒时间,请耐心等候!">
            <source />
            <translation>This takes a few seconds, please wait.</translation>
        </message>
        <message id="覆盖档案 : ">
            <source />
            <translation>Overwrite file: </translation>
        </message>
        <message id="参数存盘完成">
            <source />
            <translation>Parameters saved</translation>
        </message>
        <message id="参数成功读取完成">
            <source />
            <translation>Parameters read</translation>
        </message>
        <message id="成功将参数上载至计算机内存中">
            <source />
            <translation>Parameters read into the PC</translation>
        </message>
        <message id="功能地址错误">
            <source />
            <translation>Illegal data address</translation>
        </message>
        <message id="写入错误 : ">
            <source />
            <translation>Write error: </translation>
        </message>
        <message id="读取错误 : ">
            <source />
            <translation>Read error: </translation>
        </message>
        <message id="未知的错误   !!!">
            <source />
            <translation>Unknown error</translation>
        </message>
        <message id="未知的指令   !!!">
            <source />
            <translation>Unknown command</translation>
        </message>
        <message id="接收资料中检查码错误 !!!">
            <source />
            <translation>Checksum error in the reply</translation>
        </message>
        <message id="接收资料中格式错误 !!!">
            <source />
            <translation>Format error in the reply</translation>
        </message>
        <message id="写入资料比对错误 !!!">
            <source />
            <translation>Written data does not match</translation>
        </message>
        <message id="软件版本 ">
            <source />
            <translation>Firmware version </translation>
        </message>
        <message id="无法存取">
            <source />
            <translation>No access</translation>
        </message>
        <message id="输出一">
            <source />
            <translation>Output 1</translation>
        </message>
        <message id="输出二">
            <source />
            <translation>Output 2</translation>
        </message>
        <message id="加热/冷却">
            <source />
            <translation>Heat/cool</translation>
        </message>
        <message id="通讯写入">
            <source />
            <translation>Comm write</translation>
        </message>
        <message id="监控机台 ">
            <source />
            <translation>Monitor slot </translation>
        </message>
        <message id="取消联机">
            <source />
            <translation>Disconnect</translation>
        </message>
        <message id=" (联机中)">
            <source />
            <translation> (connected)</translation>
        </message>
        <message id="开始联机">
            <source />
            <translation>Connect</translation>
        </message>
        <message id="请稍待...">
            <source />
            <translation>Please wait...</translation>
        </message>
        <message id="传感器未接">
            <source />
            <translation>Sensor open</translation>
        </message>
        <message id="信号错误">
            <source />
            <translation>Signal error</translation>
        </message>
        <message id="超过范围">
            <source />
            <translation>Out of range</translation>
        </message>
        <message id="内存失效">
            <source />
            <translation>Memory failure</translation>
        </message>
        <message id="非法功能函数或不正确的机种">
            <source />
            <translation>Illegal function or wrong model</translation>
        </message>
        <message id="将会回复出厂设定参数,是否继续执行 ?">
            <source />
            <translation>The factory settings will be restored. Continue?</translation>
        </message>
        <message id="将会清除输入调整参数,是否继续执行 ?">
            <source />
            <translation>The input adjustments will be cleared. Continue?</translation>
        </message>
        <message id="一切正常">
            <source />
            <translation>All normal</translation>
        </message>
        <message id="Korvex控制器设定参数档案(*.par)|*.PAR">
            <source />
            <translation>Korvex controller parameter files (*.par)|*.PAR</translation>
        </message>
        <message id="储存档案失败">
            <source />
            <translation>Could not save the file</translation>
        </message>
        <message id="计算机内存内资料与将写入的机种不同, 是否要继续执行 ?">
            <source />
            <translation>The parameters in memory are for another model. Continue?</translation>
        </message>
        <message id="通讯连接的机台都将被设定,请确定机种及版本,是否要继续 ?">
            <source />
            <translation>Every connected station will be set. Check the model and version. Continue?</translation>
        </message>
        <message id="机种确认">
            <source />
            <translation>Model check</translation>
        </message>
        <message id="请先将通讯写入功能打开">
            <source />
            <translation>Enable comm write first</translation>
        </message>
        <message id="请先将【SV控制】切换为固定SV或斜率SV ">
            <source />
            <translation>Set [SV mode] to Fixed SV or Ramp SV first</translation>
        </message>
        <message id="开始">
            <source />
            <translation>Start</translation>
        </message>
        <message id="按此资料开始纪录">
            <source />
            <translation>Click to start recording</translation>
        </message>
        <message id="按此停止资料撷取">
            <source />
            <translation>Click to stop recording</translation>
        </message>
        <message id="Korvex控制器记录档案 (*.rec)|*.REC">
            <source />
            <translation>Korvex record files (*.rec)|*.REC</translation>
        </message>
        <message id="接收资料不正确">
            <source />
            <translation>Reply not valid</translation>
        </message>
        <message id="输入量测位稳定或机台损坏">
            <source />
            <translation>Input unstable or controller damaged</translation>
        </message>
        <message id="按下 [开始] 启动自动侦测">
            <source />
            <translation>Press [Start] to search for controllers</translation>
        </message>
        <message id="取消">
            <source />
            <translation>Cancel</translation>
        </message>
        <message id="通讯端口不存在">
            <source />
            <translation>The COM port does not exist</translation>
        </message>
        <message id="按下设定按键变更KVN通讯协议">
            <source />
            <translation>Press Set to change the KVN's link settings</translation>
        </message>
        <message id="资料无法储存 !!! 磁盘已满或写保护保护.">
            <source />
            <translation>The data cannot be saved: the disk is full or write-protected.</translation>
        </message>
        <message id=" 通讯地址">
            <source />
            <translation> Station</translation>
        </message>
        <message id=" 通讯协议">
            <source />
            <translation> Link settings</translation>
        </message>
        <message id="资料错误,设定失败">
            <source />
            <translation>Data error, setting failed</translation>
        </message>
        <message id="接收愈时,设定失败">
            <source />
            <translation>No reply (time-out), setting failed</translation>
        </message>
        <message id="预估完成剩余时间:">
            <source />
            <translation>Estimated time left: </translation>
        </message>
        <message id="分">
            <source />
            <translation>min</translation>
        </message>
        <message id=" 秒">
            <source />
            <translation> s</translation>
        </message>
        <message id="搜寻完毕,发现 ">
            <source />
            <translation>Search finished, found </translation>
        </message>
        <message id="放弃搜寻,发现 ">
            <source />
            <translation>Search abandoned, found </translation>
        </message>
        <message id=" 笔资料">
            <source />
            <translation> controller(s)</translation>
        </message>
        <message id="KVN 通讯协议设定中">
            <source />
            <translation>Setting the KVN's link settings</translation>
        </message>
        <message id="KVN 通讯协议设定完成">
            <source />
            <translation>KVN link settings set</translation>
        </message>
        <message id="有效步骤">
            <source />
            <translation>Valid steps</translation>
        </message>
        <message id="程序 ">
            <source />
            <translation>Program </translation>
        </message>
        <message id="写入中...">
            <source />
            <translation>Writing...</translation>
        </message>
        <message id="Korvex控制器程序参数设定档案 (*.r$s)|*.R$S">
            <source />
            <translation>Korvex controller program files (*.r$s)|*.R$S</translation>
        </message>
        <message id="结束">
            <source />
            <translation>End</translation>
        </message>
        <message id="步骤数目">
            <source />
            <translation>Number of steps</translation>
        </message>
        <message id="时">
            <source />
            <translation>h</translation>
        </message>
        <message id="Korvex控制器选单参数设定档案 (*.m$s)|*.M$S">
            <source />
            <translation>Korvex controller menu files (*.m$s)|*.M$S</translation>
        </message>
        <message id="读取错误 : %1">
            <source />
            <translation>Read error: %1</translation>
        </message>
        <message id="写入错误 : %1">
            <source />
            <translation>Write error: %1</translation>
        </message>
        <message id="覆盖档案 : %1">
            <source />
            <translation>Overwrite the file %1?</translation>
        </message>
        <message id="软件版本 %1">
            <source />
            <translation>Firmware version %1</translation>
        </message>
        <message id="监控机台 %1">
            <source />
            <translation>Monitor slot %1</translation>
        </message>
        <message id="监控机台 %1 (联机中)">
            <source />
            <translation>Monitor slot %1 (connected)</translation>
        </message>
        <message id="预估完成剩余时间:%1 分,%2 秒">
            <source />
            <translation>Time left: about %1 min %2 s</translation>
        </message>
        <message id="预估完成剩余时间:%1 秒">
            <source />
            <translation>Time left: about %1 s</translation>
        </message>
        <message id="搜寻完毕,发现 %1 笔资料">
            <source />
            <translation>Search finished: %1 found</translation>
        </message>
        <message id="放弃搜寻,发现 %1 笔资料">
            <source />
            <translation>Search abandoned: %1 found</translation>
        </message>
        <message id="程序 %1">
            <source />
            <translation>Program %1</translation>
        </message>
        <message id="非法功能函数 !!!">
            <source />
            <translation>Illegal function</translation>
        </message>
        <message id="非法功能地址 !!!">
            <source />
            <translation>Illegal data address</translation>
        </message>
        <message id="非法资料内容 !!!">
            <source />
            <translation>Illegal data value</translation>
        </message>
        <message id="不合法的指令 !!!">
            <source />
            <translation>Illegal command</translation>
        </message>
        <message id="非法资料封包 !!!">
            <source />
            <translation>Illegal data packet</translation>
        </message>
        <message id="资料量不足   !!!">
            <source />
            <translation>Too little data</translation>
        </message>
        <message id="资料内容过多 !!!">
            <source />
            <translation>Too much data</translation>
        </message>
        <message id="不正确ASCII格式 !!!">
            <source />
            <translation>Incorrect ASCII format</translation>
        </message>
        <message id="资料内容或档案长度错误 !">
            <source />
            <translation>Wrong data or file length</translation>
        </message>
        <message id="接收资料愈时">
            <source />
            <translation>No reply (time-out)</translation>
        </message>
        <message id="启动更新程序功能失败">
            <source />
            <translation>Starting the boot loader failed</translation>
        </message>
        <message id="Option byte 错误">
            <source />
            <translation>Option byte error</translation>
        </message>
        <message id="清除内存动作失败">
            <source />
            <translation>Erasing memory failed</translation>
        </message>
        <message id="写入内存动作失败">
            <source />
            <translation>Writing memory failed</translation>
        </message>
        <message id="目标设定">
            <source />
            <translation>Target SV</translation>
        </message>
        <message id="设定时间">
            <source />
            <translation>Time</translation>
        </message>
        <message id="执行循环">
            <source />
            <translation>Cycles</translation>
        </message>
        <message id="连结程序">
            <source />
            <translation>Linked program</translation>
        </message>
        <message id="读取中...">
            <source />
            <translation>Reading...</translation>
        </message>
        <message id="档案中没有可写入的资料, 无法更新 !">
            <source />
            <translation>The file holds no data to write: no update</translation>
        </message>
        <message id="KVM/KVN软件版本更新程序">
            <source />
            <translation>KVM/KVN Firmware Update</translation>
        </message>
        <message id="开启档案">
            <source />
            <translation>Open file</translation>
        </message>
        <message id="机种名称">
            <source />
            <translation>Model</translation>
        </message>
        <message id="检查码">
            <source />
            <translation>Checksum</translation>
        </message>
        <message id="软件版本">
            <source />
            <translation>Firmware version</translation>
        </message>
        <message id="通讯地址">
            <source />
            <translation>Station</translation>
        </message>
        <message id="软件更新">
            <source />
            <translation>Update</translation>
        </message>
        <message id="关闭">
            <source />
            <translation>Close</translation>
        </message>
        <message id="软件更新进行中, 关闭视窗将中断更新, 控制器可能停在更新程序中. 确定要关闭吗 ?">
            <source />
            <translation>The firmware update is running. Closing the window stops it and may leave the controller in its boot loader. Close anyway?</translation>
        </message>
        <message id="讯息提醒">
            <source />
            <translation>Notice</translation>
        </message>
        <message id="确定">
            <source />
            <translation>OK</translation>
        </message>
        <message id="密码">
            <source />
            <translation>Password</translation>
        </message>
        <message id="更新程序有密码保护,请输入密码">
            <source />
            <translation>The firmware update is protected by a password. Enter the password.</translation>
        </message>
        <message id="密码输入">
            <source />
            <translation>Password</translation>
        </message>
        <message id="Option byte 错误: 控制器回应 %1, 设定值 (korvex.conf [controller] OptionBytes) 为 %2, 未清除内存">
            <source />
            <translation>Option byte error: the controller answered %1, the setting (korvex.conf [controller] OptionBytes) is %2; memory not erased</translation>
        </message>
        <message id="软件更新已中断, 控制器可能停在更新程序中, 请重新执行软件更新">
            <source />
            <translation>Firmware update stopped. The controller may be left in its boot loader: run the firmware update again.</translation>
        </message>
        <message id="COM Port %1 不存在 !">
            <source />
            <translation>COM port %1 does not exist</translation>
        </message>
        <message id="站号 %1 是 %2, 不是更新档案的机种 KVN: 未写入任何资料">
            <source />
            <translation>Station %1 is a %2, not a KVN as the update file needs: nothing written</translation>
        </message>
        <message id="站号 %1 的回应不是 KVN 的识别资料: 未写入任何资料">
            <source />
            <translation>Station %1 did not answer as a KVN: nothing written</translation>
        </message>
        <message id="启动更新程序功能失败: %1 设备已断线, 无法切换到更新程序的 38400 8N1">
            <source />
            <translation>Starting the boot loader failed: %1 was disconnected and cannot switch to the boot loader's 38400 8N1</translation>
        </message>
        <message id="启动更新程序功能失败: %1 无法切换到更新程序的 38400 8N1 (设备不接受此设定或已断线)">
            <source />
            <translation>Starting the boot loader failed: %1 cannot switch to the boot loader's 38400 8N1 (the device refuses the setting or was disconnected)</translation>
        </message>
        <message id="%1: 不是一般档案, 不读取">
            <source />
            <translation>%1: not a regular file, not read</translation>
        </message>
        <message id="%1: 档案超过 %2 MB, 不读取; 使用预设设定">
            <source />
            <translation>%1: the file is larger than %2 MB, not read; using the default settings</translation>
        </message>
        <message id="%1:%2: 段落标题应写成 [名称], 此行略过">
            <source />
            <translation>%1:%2: a section heading is written [name]; line skipped</translation>
        </message>
        <message id="%1:%2: 应写成 %3名称 = 值%3, 此行略过">
            <source />
            <translation>%1:%2: write it as %3name = value%3; line skipped</translation>
        </message>
        <message id="[%1] %2 = %3 不是0 到 0xFFFF 的数字, 使用 %4">
            <source />
            <translation>[%1] %2 = %3 is not a number from 0 to 0xFFFF; using %4</translation>
        </message>
        <message id="[%1] %2 = %3 不是两个字节 (例如 0xAA,0x55), 使用 %4">
            <source />
            <translation>[%1] %2 = %3 is not two bytes (such as 0xAA,0x55); using %4</translation>
        </message>
        <message id="[%1] %2 为空, 使用默认值">
            <source />
            <translation>[%1] %2 is empty; using the default</translation>
        </message>
        <message id="通讯端口号 %1 (应为 0-%2)">
            <source />
            <translation>COM port number %1 (must be 0-%2)</translation>
        </message>
        <message id="波特率索引 %1 (应为 0-4)">
            <source />
            <translation>Baud rate index %1 (must be 0-4)</translation>
        </message>
        <message id="同位码 3 (应为 0-2)">
            <source />
            <translation>Parity code 3 (must be 0-2)</translation>
        </message>
        <message id="%1 无法使用联机设定: %2 (设定字 %3), 请在 PC 联机设定中重新选择">
            <source />
            <translation>%1 cannot use the link settings: %2 (settings word %3). Choose them again in the PC link settings.</translation>
        </message>
        <message id="波特率 %1, 波特率索引 %2 不在 0-4">
            <source />
            <translation>baud rate %1, baud rate index %2 not in 0-4</translation>
        </message>
        <message id="波特率 %1">
            <source />
            <translation>baud rate %1</translation>
        </message>
        <message id="资料位元 %1, 停止位元 %2">
            <source />
            <translation>data bits %1, stop bits %2</translation>
        </message>
        <message id="装置不接受 %1">
            <source />
            <translation>the device does not accept %1</translation>
        </message>
        <message id="[link] WireCheck = %1 不是 auto, on 或 off, 使用 auto">
            <source />
            <translation>[link] WireCheck = %1 is not auto, on or off; using auto</translation>
        </message>
        <message id="接收资料超过 Modbus 最大长度 256 字节, 已停止接收 !">
            <source />
            <translation>The reply is longer than Modbus allows (256 bytes): receiving stopped</translation>
        </message>
        <message id="接收资料超过 Modbus 最大长度 513 字元, 已停止接收 !">
            <source />
            <translation>The reply is longer than Modbus allows (513 characters): receiving stopped</translation>
        </message>
        <message id="广播指令已送出 (站号 00 不回应)">
            <source />
            <translation>Broadcast sent (station 00 does not reply)</translation>
        </message>
        <message id="回应早于请求送完, 已丢弃">
            <source />
            <translation>A reply came before the request was sent: dropped</translation>
        </message>
        <message id="回应早于请求送完, 已丢弃; 线路另一端若不经实体线路即时回应 (虚拟终端), 请将 korvex.conf [link] WireCheck 设为 off (或 --wire-check off)">
            <source />
            <translation>A reply came before the request was sent: dropped. If the far end answers at once without a real line (a pseudo-terminal), set korvex.conf [link] WireCheck to off (or --wire-check off)</translation>
        </message>
        <message id="[link] RtuGapMs = %1 不是 0 至 %2 的毫秒数, 使用 %3">
            <source />
            <translation>[link] RtuGapMs = %1 is not a number of milliseconds from 0 to %2; using %3</translation>
        </message>
        <message id="磁盘已满">
            <source />
            <translation>the disk is full</translation>
        </message>
        <message id="文件夹不存在">
            <source />
            <translation>the folder does not exist</translation>
        </message>
        <message id="没有存取权限">
            <source />
            <translation>permission denied</translation>
        </message>
        <message id="磁盘为只读">
            <source />
            <translation>the disk is read-only</translation>
        </message>
        <message id="是文件夹, 不是一般档案">
            <source />
            <translation>a folder, not a regular file</translation>
        </message>
        <message id="不是一般档案">
            <source />
            <translation>not a regular file</translation>
        </message>
        <message id="磁盘读写错误">
            <source />
            <translation>disk read/write error</translation>
        </message>
        <message id="符号链接形成循环">
            <source />
            <translation>too many levels of symbolic links</translation>
        </message>
        <message id="档名过长">
            <source />
            <translation>the file name is too long</translation>
        </message>
        <message id="档案已存在">
            <source />
            <translation>the file already exists</translation>
        </message>
        <message id="档案正被执行, 无法写入">
            <source />
            <translation>the file is being run and cannot be written</translation>
        </message>
        <message id="开启的档案过多">
            <source />
            <translation>too many open files</translation>
        </message>
        <message id="记忆体不足">
            <source />
            <translation>out of memory</translation>
        </message>
        <message id="设备忙碌中">
            <source />
            <translation>the device is busy</translation>
        </message>
        <message id="设备不存在">
            <source />
            <translation>the device does not exist</translation>
        </message>
        <message id="不是串口设备">
            <source />
            <translation>not a serial device</translation>
        </message>
        <message id="设备不接受这项设定">
            <source />
            <translation>the device does not accept this setting</translation>
        </message>
        <message id="设备暂时无法使用">
            <source />
            <translation>the device is not available for now</translation>
        </message>
        <message id="设备已关闭">
            <source />
            <translation>the device is closed</translation>
        </message>
        <message id="连线已中断">
            <source />
            <translation>connection lost</translation>
        </message>
        <message id="连线被拒绝">
            <source />
            <translation>connection refused</translation>
        </message>
        <message id="连线被对方中断">
            <source />
            <translation>the connection was reset by the far end</translation>
        </message>
        <message id="连线被中止">
            <source />
            <translation>the connection was aborted</translation>
        </message>
        <message id="没有回应">
            <source />
            <translation>no response</translation>
        </message>
        <message id="无法到达主机">
            <source />
            <translation>the host cannot be reached</translation>
        </message>
        <message id="网络无法到达">
            <source />
            <translation>the network cannot be reached</translation>
        </message>
        <message id="网络无法使用">
            <source />
            <translation>the network is down</translation>
        </message>
        <message id="地址无法使用">
            <source />
            <translation>the address is not available</translation>
        </message>
        <message id="系统错误 %1">
            <source />
            <translation>system error %1</translation>
        </message>
        <message id="其它">
            <source />
            <translation>Other</translation>
        </message>
        <message id="单一指令测试">
            <source />
            <translation>Frame tester</translation>
        </message>
        <message id="通讯协议设定">
            <source />
            <translation>Link settings</translation>
        </message>
        <message id="监控程序">
            <source />
            <translation>Monitor</translation>
        </message>
        <message id="参数传输">
            <source />
            <translation>Parameters</translation>
        </message>
        <message id="程序规划">
            <source />
            <translation>Ramp/Soak Programs</translation>
        </message>
        <message id="选单设定">
            <source />
            <translation>Menu Settings</translation>
        </message>
        <message id="纪录程序">
            <source />
            <translation>Recorder</translation>
        </message>
        <message id="机台搜寻">
            <source />
            <translation>Search</translation>
        </message>
        <message id="机台设定变更">
            <source />
            <translation>Station reconfiguration</translation>
        </message>
        <message id="轫体更新程序">
            <source />
            <translation>Firmware update</translation>
        </message>
        <message id="进行中">
            <source />
            <translation>Running</translation>
        </message>
        <message id="正常">
            <source />
            <translation>Good</translation>
        </message>
        <message id="逾时">
            <source />
            <translation>timed out</translation>
        </message>
        <message id="检查码错误">
            <source />
            <translation>Checksum error</translation>
        </message>
        <message id="格式错误">
            <source />
            <translation>Format error</translation>
        </message>
        <message id="异常回应">
            <source />
            <translation>Exception</translation>
        </message>
        <message id="回应不符">
            <source />
            <translation>Echo mismatch</translation>
        </message>
        <message id="站号不符">
            <source />
            <translation>Wrong station</translation>
        </message>
        <message id="广播">
            <source />
            <translation>Broadcast</translation>
        </message>
        <message id="丢弃的资料">
            <source />
            <translation>Dropped data</translation>
        </message>
        <message id="未完成">
            <source />
            <translation>Unfinished</translation>
        </message>
        <message id="设备断线">
            <source />
            <translation>Port lost</translation>
        </message>
        <message id="站 %1 读 %2 数量 %3">
            <source />
            <translation>Station %1 read %2 count %3</translation>
        </message>
        <message id="站 %1 读位元 %2 数量 %3">
            <source />
            <translation>Station %1 read bits %2 count %3</translation>
        </message>
        <message id="站 %1 写 %2 值 %3">
            <source />
            <translation>Station %1 write %2 value %3</translation>
        </message>
        <message id="站 %1 写位元 %2 值 %3">
            <source />
            <translation>Station %1 write bit %2 value %3</translation>
        </message>
        <message id="站 %1 写 %2 数量 %3">
            <source />
            <translation>Station %1 write %2 count %3</translation>
        </message>
        <message id="站 %1 写 %2 数量 %3 资料 %4">
            <source />
            <translation>Station %1 write %2 count %3 data %4</translation>
        </message>
        <message id="站 %1 功能 %2">
            <source />
            <translation>Station %1 function %2</translation>
        </message>
        <message id="站 %1 功能 %2 资料 %3">
            <source />
            <translation>Station %1 function %2 data %3</translation>
        </message>
        <message id="站 %1 异常 %2 %3">
            <source />
            <translation>Station %1 exception %2 %3</translation>
        </message>
        <message id="站 %1 位元 %2">
            <source />
            <translation>Station %1 bits %2</translation>
        </message>
        <message id="站 %1 资料 %2">
            <source />
            <translation>Station %1 data %2</translation>
        </message>
        <message id="站 %1 已写 %2 数量 %3">
            <source />
            <translation>Station %1 written %2 count %3</translation>
        </message>
        <message id="站 %1 已写 %2 值 %3">
            <source />
            <translation>Station %1 written %2 value %3</translation>
        </message>
        <message id="写入纪录 长度 %1 标头 %2">
            <source />
            <translation>Write record length %1 header %2</translation>
        </message>
        <message id="校验 检查码 %1">
            <source />
            <translation>Verify checksum %1</translation>
        </message>
        <message id="%1 资料 %2">
            <source />
            <translation>%1 data %2</translation>
        </message>
        <message id="读取选项位元组 回应 %1">
            <source />
            <translation>Read option bytes reply %1</translation>
        </message>
        <message id="%1 状态 0x%2">
            <source />
            <translation>%1 status 0x%2</translation>
        </message>
        <message id="%1 (检查码错误)">
            <source />
            <translation>%1 (checksum error)</translation>
        </message>
        <message id="写入纪录">
            <source />
            <translation>Write record</translation>
        </message>
        <message id="抹除">
            <source />
            <translation>Erase</translation>
        </message>
        <message id="读取选项位元组">
            <source />
            <translation>Read option bytes</translation>
        </message>
        <message id="校验">
            <source />
            <translation>Verify</translation>
        </message>
        <message id="准备写入">
            <source />
            <translation>Prepare write</translation>
        </message>
        <message id="命令 %1">
            <source />
            <translation>Command %1</translation>
        </message>
        <message id="异常">
            <source />
            <translation>Exception</translation>
        </message>
        <message id="读位元">
            <source />
            <translation>Read bits</translation>
        </message>
        <message id="读取">
            <source />
            <translation>Read</translation>
        </message>
        <message id="写位元">
            <source />
            <translation>Write bit</translation>
        </message>
        <message id="写入">
            <source />
            <translation>Write</translation>
        </message>
        <message id="多笔写入">
            <source />
            <translation>Write multiple</translation>
        </message>
        <message id="控制器读取">
            <source />
            <translation>Controller read</translation>
        </message>
        <message id="控制器写入">
            <source />
            <translation>Controller write</translation>
        </message>
        <message id="自订指令">
            <source />
            <translation>Custom command</translation>
        </message>
        <message id="无法建立通讯记录档 %1 : %2">
            <source />
            <translation>Cannot create the traffic log file %1: %2</translation>
        </message>
        <message id="通讯记录档 %1 写入失败: %2, 之后的通讯记录不再写入">
            <source />
            <translation>Writing the traffic log file %1 failed: %2; no further traffic is logged</translation>
        </message>
        <message id="(标准错误)">
            <source />
            <translation>(standard error)</translation>
        </message>
        <message id="无法解码">
            <source />
            <translation>Cannot be decoded</translation>
        </message>
        <message id="运转阶层">
            <source />
            <translation>Operation level</translation>
        </message>
        <message id="调整阶层">
            <source />
            <translation>Adjustment level</translation>
        </message>
        <message id="设定阶层">
            <source />
            <translation>Setting level</translation>
        </message>
        <message id="运转">
            <source />
            <translation>Oper</translation>
        </message>
        <message id="调整">
            <source />
            <translation>Adj</translation>
        </message>
        <message id="设定">
            <source />
            <translation>Set</translation>
        </message>
        <message id="隐藏">
            <source />
            <translation>Hidden</translation>
        </message>
        <message id="显示">
            <source />
            <translation>Shown</translation>
        </message>
        <message id="单一选单设定">
            <source />
            <translation>Single Menu Item</translation>
        </message>
        <message id="选单编号">
            <source />
            <translation>Menu number</translation>
        </message>
        <message id="选单阶层">
            <source />
            <translation>Menu level</translation>
        </message>
        <message id="属性">
            <source />
            <translation>Attribute</translation>
        </message>
        <message id="全选单设定">
            <source />
            <translation>All Menu Items</translation>
        </message>
        <message id="读取全部">
            <source />
            <translation>Read all</translation>
        </message>
        <message id="读取档案">
            <source />
            <translation>Read file</translation>
        </message>
        <message id="另存新檔">
            <source />
            <translation>Save as...</translation>
        </message>
        <message id="写入全部">
            <source />
            <translation>Write all</translation>
        </message>
        <message id="返回">
            <source />
            <translation>Back</translation>
        </message>
        <message id="编辑">
            <source />
            <translation>Edit</translation>
        </message>
        <message id="输入">
            <source />
            <translation>Enter</translation>
        </message>
        <message id="阶层">
            <source />
            <translation>Level</translation>
        </message>
        <message id="正在读取">
            <source />
            <translation>Reading</translation>
        </message>
        <message id="正在写入">
            <source />
            <translation>Writing</translation>
        </message>
        <message id="资料错误">
            <source />
            <translation>Data error</translation>
        </message>
        <message id="选单设定只适用于KV7: 请先在监控程序中选择一台联机中的KV7机台">
            <source />
            <translation>Menu settings are for the KV7 only: first choose a connected KV7 in the monitor</translation>
        </message>
        <message id="选单读写进行中, 请等候完成">
            <source />
            <translation>The menu items are being read or written: wait until it is done</translation>
        </message>
        <message id="阶层或属性超出范围: %1">
            <source />
            <translation>Level or attribute out of range: %1</translation>
        </message>
        <message id="选单读取中断: %1, %2">
            <source />
            <translation>Reading the menu stopped at %1: %2</translation>
        </message>
        <message id="选单写入中断: %1, %2">
            <source />
            <translation>Writing the menu stopped at %1: %2</translation>
        </message>
        <message id="监控机台已停止或已改选其它机台">
            <source />
            <translation>The monitor slot was stopped or another station was chosen</translation>
        </message>
        <message id="阶层超出范围 (0 至 2): %1 = %2">
            <source />
            <translation>Level out of range (0 to 2): %1 = %2</translation>
        </message>
        <message id="属性超出范围 (0 或 1): %1 = %2">
            <source />
            <translation>Attribute out of range (0 or 1): %1 = %2</translation>
        </message>
        <message id="%1 设备已断线">
            <source />
            <translation>%1: the device was disconnected</translation>
        </message>
        <message id="; 线路另一端若不经实体线路即时回应 (虚拟终端), 请将 korvex.conf [link] WireCheck 设为 off (或 --wire-check off)">
            <source />
            <translation>. If the far end answers at once without a real line (a pseudo-terminal), set korvex.conf [link] WireCheck to off (or --wire-check off)</translation>
        </message>
        <message id="阶层或属性超出范围: ">
            <source />
            <translation>Level or attribute out of range: </translation>
        </message>
    </context>
</TS>
