<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name></name>
    <message id="通讯端口使用中,请先结束其它程序!!!">
        <source></source>
        <translation>The COM port is in use: close the other program first.</translation>
    </message>
    <message id="接收资料愈时 !">
        <source></source>
        <translation>No reply (time-out)</translation>
    </message>
    <message id="读取资料长度">
        <source></source>
        <translation>Words to read</translation>
    </message>
    <message id="写入资料内容">
        <source></source>
        <translation>Data to write</translation>
    </message>
    <message id="读取位长度">
        <source></source>
        <translation>Bits to read</translation>
    </message>
    <message id="资料内容">
        <source></source>
        <translation>Data</translation>
    </message>
    <message id="资料">
        <source></source>
        <translation>Data</translation>
    </message>
    <message id="停止">
        <source></source>
        <translation>Stop</translation>
    </message>
    <message id="重复传送">
        <source></source>
        <translation>Repeat</translation>
    </message>
    <message id="Korvex控制器更新软件档案(*.kvc)|*.KVC">
        <source></source>
        <translation>Korvex controller firmware files (*.kvc)|*.KVC</translation>
    </message>
    <message id="无法执行下列动作: 开启档案, 读取或搜寻资料">
        <source></source>
        <translation>Could not open the file, or read or search its data</translation>
    </message>
    <message id="档案错误">
        <source></source>
        <translation>File Error</translation>
    </message>
    <message id="无法执行将档案资料读入计算机内存中">
        <source></source>
        <translation>Could not read the file&apos;s data into memory</translation>
    </message>
    <message id="内存错误">
        <source></source>
        <translation>Memory Error</translation>
    </message>
    <message id="未知">
        <source></source>
        <translation>Unknown</translation>
    </message>
    <message id="程序检查码错误 !">
        <source></source>
        <translation>Program checksum error</translation>
    </message>
    <message id="记忆体检查码错误">
        <source></source>
        <translation>Memory checksum error</translation>
    </message>
    <message id="接收资料检查码错误">
        <source></source>
        <translation>Checksum error in the reply</translation>
    </message>
    <message id="软件成功更新">
        <source></source>
        <translation>Firmware updated</translation>
    </message>
    <message id="读取 option byte">
        <source></source>
        <translation>Reading the option byte</translation>
    </message>
    <message id="清除内存内容">
        <source></source>
        <translation>Erasing memory</translation>
    </message>
    <message id="验证记忆体检查码">
        <source></source>
        <translation>Verifying the memory checksum</translation>
    </message>
    <message id="写入资料中 ...">
        <source></source>
        <translation>Writing data ...</translation>
    </message>
    <message id=" 不存在 !">
        <source></source>
        <translation> does not exist</translation>
    </message>
    <message id="准备开始更新KVN 软件">
        <source></source>
        <translation>Ready to update the KVN firmware</translation>
    </message>
    <message id="请稍待一会,KVN正在启动更新程序">
        <source></source>
        <translation>Please wait: the KVN is starting its boot loader</translation>
    </message>
    <message id="软件已经更新完成且开始动作,谢谢使用Korvex产品">
        <source></source>
        <translation>The firmware is updated and running. Thank you for using Korvex products.</translation>
    </message>
    <message id="软件更新完成">
        <source></source>
        <translation>Firmware update finished</translation>
    </message>
    <message id="请关闭Korvex控制器电源并重新开机以使用新的软件">
        <source></source>
        <translation>Switch the Korvex controller off and on again to use the new firmware</translation>
    </message>
    <message id="请关闭KVN电源,连接KVN2000后重新开机以使用自动设定功能">
        <source></source>
        <translation>Switch the KVN off, connect the KVN2000 and switch it on again to use automatic setting</translation>
    </message>
    <message id="自动同步功能设定完成...">
        <source></source>
        <translation>Automatic synchronisation set...</translation>
    </message>
    <message id="设定更改中...">
        <source></source>
        <translation>Changing the settings...</translation>
    </message>
    <message id="会使用几秒时间,请耐心等候!">
        <source></source>
        <translation>This takes a few seconds, please wait.</translation>
    </message>
    <message id="覆盖档案 : ">
        <source></source>
        <translation>Overwrite file: </translation>
    </message>
    <message id="参数存盘完成">
        <source></source>
        <translation>Parameters saved</translation>
    </message>
    <message id="参数成功读取完成">
        <source></source>
        <translation>Parameters read</translation>
    </message>
    <message id="成功将参数上载至计算机内存中">
        <source></source>
        <translation>Parameters read into the PC</translation>
    </message>
    <message id="功能地址错误">
        <source></source>
        <translation>Illegal data address</translation>
    </message>
    <message id="写入错误 : ">
        <source></source>
        <translation>Write error: </translation>
    </message>
    <message id="读取错误 : ">
        <source></source>
        <translation>Read error: </translation>
    </message>
    <message id="未知的错误   !!!">
        <source></source>
        <translation>Unknown error</translation>
    </message>
    <message id="未知的指令   !!!">
        <source></source>
        <translation>Unknown command</translation>
    </message>
    <message id="接收资料中检查码错误 !!!">
        <source></source>
        <translation>Checksum error in the reply</translation>
    </message>
    <message id="接收资料中格式错误 !!!">
        <source></source>
        <translation>Format error in the reply</translation>
    </message>
    <message id="写入资料比对错误 !!!">
        <source></source>
        <translation>Written data does not match</translation>
    </message>
    <message id="软件版本 ">
        <source></source>
        <translation>Firmware version </translation>
    </message>
    <message id="无法存取">
        <source></source>
        <translation>Not accessible</translation>
    </message>
    <message id="输出一">
        <source></source>
        <translation>Output 1</translation>
    </message>
    <message id="输出二">
        <source></source>
        <translation>Output 2</translation>
    </message>
    <message id="加热/冷却">
        <source></source>
        <translation>Heating/cooling</translation>
    </message>
    <message id="通讯写入">
        <source></source>
        <translation>Communication write</translation>
    </message>
    <message id="监控机台 ">
        <source></source>
        <translation>Monitor slot </translation>
    </message>
    <message id="取消联机">
        <source></source>
        <translation>Disconnect</translation>
    </message>
    <message id=" (联机中)">
        <source></source>
        <translation> (connected)</translation>
    </message>
    <message id="开始联机">
        <source></source>
        <translation>Connect</translation>
    </message>
    <message id="请稍待...">
        <source></source>
        <translation>Please wait...</translation>
    </message>
    <message id="传感器未接">
        <source></source>
        <translation>Sensor open</translation>
    </message>
    <message id="信号错误">
        <source></source>
        <translation>Signal error</translation>
    </message>
    <message id="超过范围">
        <source></source>
        <translation>Out of range</translation>
    </message>
    <message id="内存失效">
        <source></source>
        <translation>Memory failure</translation>
    </message>
    <message id="非法功能函数或不正确的机种">
        <source></source>
        <translation>Illegal function or wrong model</translation>
    </message>
    <message id="将会回复出厂设定参数,是否继续执行 ?">
        <source></source>
        <translation>The factory settings will be restored. Continue?</translation>
    </message>
    <message id="将会清除输入调整参数,是否继续执行 ?">
        <source></source>
        <translation>The input adjustments will be cleared. Continue?</translation>
    </message>
    <message id="一切正常">
        <source></source>
        <translation>All normal</translation>
    </message>
    <message id="Korvex控制器设定参数档案(*.par)|*.PAR">
        <source></source>
        <translation>Korvex controller parameter files (*.par)|*.PAR</translation>
    </message>
    <message id="储存档案失败">
        <source></source>
        <translation>Saving the file failed</translation>
    </message>
    <message id="计算机内存内资料与将写入的机种不同, 是否要继续执行 ?">
        <source></source>
        <translation>The data in the PC is for another model than the one to be written. Continue?</translation>
    </message>
    <message id="通讯连接的机台都将被设定,请确定机种及版本,是否要继续 ?">
        <source></source>
        <translation>Every connected station will be set: check the model and version. Continue?</translation>
    </message>
    <message id="机种确认">
        <source></source>
        <translation>Confirm Model</translation>
    </message>
    <message id="请先将通讯写入功能打开">
        <source></source>
        <translation>Switch communication write on first</translation>
    </message>
    <message id="请先将【SV控制】切换为固定SV或斜率SV ">
        <source></source>
        <translation>First switch [SV control] to fixed SV or ramp SV</translation>
    </message>
    <message id="开始">
        <source></source>
        <translation>Start</translation>
    </message>
    <message id="按此资料开始纪录">
        <source></source>
        <translation>Click to start recording</translation>
    </message>
    <message id="按此停止资料撷取">
        <source></source>
        <translation>Click to stop recording</translation>
    </message>
    <message id="Korvex控制器记录档案 (*.rec)|*.REC">
        <source></source>
        <translation>Korvex controller record files (*.rec)|*.REC</translation>
    </message>
    <message id="接收资料不正确">
        <source></source>
        <translation>Reply not valid</translation>
    </message>
    <message id="输入量测位稳定或机台损坏">
        <source></source>
        <translation>Input unstable or controller damaged</translation>
    </message>
    <message id="按下 [开始] 启动自动侦测">
        <source></source>
        <translation>Press [Start] to search for controllers</translation>
    </message>
    <message id="取消">
        <source></source>
        <translation>Cancel</translation>
    </message>
    <message id="通讯端口不存在">
        <source></source>
        <translation>The COM port does not exist</translation>
    </message>
    <message id="按下设定按键变更KVN通讯协议">
        <source></source>
        <translation>Press Set to change the KVN&apos;s link settings</translation>
    </message>
    <message id="资料无法储存 !!! 磁盘已满或写保护保护.">
        <source></source>
        <translation>The data cannot be saved: the disk is full or write-protected.</translation>
    </message>
    <message id=" 通讯地址">
        <source></source>
        <translation> Station</translation>
    </message>
    <message id=" 通讯协议">
        <source></source>
        <translation> Link settings</translation>
    </message>
    <message id="资料错误,设定失败">
        <source></source>
        <translation>Data error, setting failed</translation>
    </message>
    <message id="接收愈时,设定失败">
        <source></source>
        <translation>No reply (time-out), setting failed</translation>
    </message>
    <message id="预估完成剩余时间:">
        <source></source>
        <translation>Estimated time left: </translation>
    </message>
    <message id="分">
        <source></source>
        <translation>min</translation>
    </message>
    <message id=" 秒">
        <source></source>
        <translation> s</translation>
    </message>
    <message id="搜寻完毕,发现 ">
        <source></source>
        <translation>Search finished, found </translation>
    </message>
    <message id="放弃搜寻,发现 ">
        <source></source>
        <translation>Search abandoned, found </translation>
    </message>
    <message id=" 笔资料">
        <source></source>
        <translation> controller(s)</translation>
    </message>
    <message id="KVN 通讯协议设定中">
        <source></source>
        <translation>Setting the KVN&apos;s link settings</translation>
    </message>
    <message id="KVN 通讯协议设定完成">
        <source></source>
        <translation>KVN link settings set</translation>
    </message>
    <message id="有效步骤">
        <source></source>
        <translation>Valid steps</translation>
    </message>
    <message id="程序 ">
        <source></source>
        <translation>Program </translation>
    </message>
    <message id="写入中...">
        <source></source>
        <translation>Writing...</translation>
    </message>
    <message id="Korvex控制器程序参数设定档案 (*.r$s)|*.R$S">
        <source></source>
        <translation>Korvex controller program files (*.r$s)|*.R$S</translation>
    </message>
    <message id="结束">
        <source></source>
        <translation>End</translation>
    </message>
    <message id="步骤数目">
        <source></source>
        <translation>Number of steps</translation>
    </message>
    <message id="时">
        <source></source>
        <translation>h</translation>
    </message>
    <message id="Korvex控制器选单参数设定档案 (*.m$s)|*.M$S">
        <source></source>
        <translation>Korvex controller menu files (*.m$s)|*.M$S</translation>
    </message>
    <message id="读取错误 : %1">
        <source></source>
        <translation>Read error: %1</translation>
    </message>
    <message id="写入错误 : %1">
        <source></source>
        <translation>Write error: %1</translation>
    </message>
    <message id="覆盖档案 : %1">
        <source></source>
        <translation>Overwrite file: %1</translation>
    </message>
    <message id="软件版本 %1">
        <source></source>
        <translation>Firmware version %1</translation>
    </message>
    <message id="监控机台 %1">
        <source></source>
        <translation>Monitor slot %1</translation>
    </message>
    <message id="监控机台 %1 (联机中)">
        <source></source>
        <translation>Monitor slot %1 (connected)</translation>
    </message>
    <message id="预估完成剩余时间:%1 分,%2 秒">
        <source></source>
        <translation>Estimated time left: %1 min %2 s</translation>
    </message>
    <message id="预估完成剩余时间:%1 秒">
        <source></source>
        <translation>Estimated time left: %1 s</translation>
    </message>
    <message id="搜寻完毕,发现 %1 笔资料">
        <source></source>
        <translation>Search finished: %1 controller(s) found</translation>
    </message>
    <message id="放弃搜寻,发现 %1 笔资料">
        <source></source>
        <translation>Search abandoned: %1 controller(s) found</translation>
    </message>
    <message id="程序 %1">
        <source></source>
        <translation>Program %1</translation>
    </message>
    <message id="非法功能函数 !!!">
        <source></source>
        <translation>Illegal function</translation>
    </message>
    <message id="非法功能地址 !!!">
        <source></source>
        <translation>Illegal data address</translation>
    </message>
    <message id="非法资料内容 !!!">
        <source></source>
        <translation>Illegal data value</translation>
    </message>
    <message id="不合法的指令 !!!">
        <source></source>
        <translation>Illegal command</translation>
    </message>
    <message id="非法资料封包 !!!">
        <source></source>
        <translation>Illegal data packet</translation>
    </message>
    <message id="资料量不足   !!!">
        <source></source>
        <translation>Too little data</translation>
    </message>
    <message id="资料内容过多 !!!">
        <source></source>
        <translation>Too much data</translation>
    </message>
    <message id="不正确ASCII格式 !!!">
        <source></source>
        <translation>Incorrect ASCII format</translation>
    </message>
    <message id="资料内容或档案长度错误 !">
        <source></source>
        <translation>Data or file length error</translation>
    </message>
    <message id="接收资料愈时">
        <source></source>
        <translation>No reply (time-out)</translation>
    </message>
    <message id="启动更新程序功能失败">
        <source></source>
        <translation>Starting the boot loader failed</translation>
    </message>
    <message id="Option byte 错误">
        <source></source>
        <translation>Option byte error</translation>
    </message>
    <message id="清除内存动作失败">
        <source></source>
        <translation>Erasing memory failed</translation>
    </message>
    <message id="写入内存动作失败">
        <source></source>
        <translation>Writing memory failed</translation>
    </message>
    <message id="目标设定">
        <source></source>
        <translation>Target SV</translation>
    </message>
    <message id="设定时间">
        <source></source>
        <translation>Time</translation>
    </message>
    <message id="执行循环">
        <source></source>
        <translation>Cycles</translation>
    </message>
    <message id="连结程序">
        <source></source>
        <translation>Linked program</translation>
    </message>
    <message id="读取中...">
        <source></source>
        <translation>Reading...</translation>
    </message>
</context>
</TS>
