<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name></name>
    <message id="通讯端口使用中,请先结束其它程序!!!">
        <source></source>
        <translation>The COM port is in use: close the other program first.</translation>
    </message>
    <message id="COM1 至 COM12 都已使用: 模拟线路没有通讯端口号码">
        <source></source>
        <translation>COM1 to COM12 are all in use: the simulated line has no COM port number</translation>
    </message>
    <message id="[ports] NetworkReplyMs: %1 不是 0 至 10000 的毫秒数, 使用预设值 %2">
        <source></source>
        <translation>[ports] NetworkReplyMs: %1 is not a number of milliseconds from 0 to 10000; using the default, %2</translation>
    </message>
    <message id="[ports] %1: 不是通讯端口名称 (COM1 至 COM12), 已略过">
        <source></source>
        <translation>[ports] %1: not a COM port name (COM1 to COM12); skipped</translation>
    </message>
    <message id="[ports] %1: 没有指定设备路径, 已略过">
        <source></source>
        <translation>[ports] %1: no device path given; skipped</translation>
    </message>
    <message id="[ports] %1: COM%2 已由另一项设定对应, 已略过">
        <source></source>
        <translation>[ports] %1: COM%2 is mapped by another entry already; skipped</translation>
    </message>
    <message id="无同位">
        <source></source>
        <translation>no parity</translation>
    </message>
    <message id="偶同位">
        <source></source>
        <translation>even parity</translation>
    </message>
    <message id="奇同位">
        <source></source>
        <translation>odd parity</translation>
    </message>
    <message id="同位码 %1">
        <source></source>
        <translation>parity code %1</translation>
    </message>
    <message id="%1 bps, %2 位, %3, %4 停止位">
        <source></source>
        <translation>%1 bps, %2 data bits, %3, stop bits %4</translation>
    </message>
    <message id="传输速度 %1 bps">
        <source></source>
        <translation>baud rate %1 bps</translation>
    </message>
    <message id="位长度 %1">
        <source></source>
        <translation>data bits %1</translation>
    </message>
    <message id="停止位 %1">
        <source></source>
        <translation>stop bits %1</translation>
    </message>
    <message id="没有选择通讯端口">
        <source></source>
        <translation>No COM port selected</translation>
    </message>
    <message id="%1 没有对应的串口设备">
        <source></source>
        <translation>%1 has no serial device mapped to it</translation>
    </message>
    <message id="%1 无法开启: 设备不存在">
        <source></source>
        <translation>%1 cannot be opened: no such device</translation>
    </message>
    <message id="%1 无法开启: 已被其它程序使用">
        <source></source>
        <translation>%1 cannot be opened: another program is using it</translation>
    </message>
    <message id="%1 无法开启: 没有使用权限, 请将使用者加入 dialout 群组 (sudo usermod -aG dialout $USER) 后重新登入">
        <source></source>
        <translation>%1 cannot be opened: permission denied. Add the user to the dialout group (sudo usermod -aG dialout $USER) and log in again</translation>
    </message>
    <message id="%1 无法作为串口开启: %2">
        <source></source>
        <translation>%1 cannot be opened as a serial port: %2</translation>
    </message>
    <message id="%1 不接受通讯设定: %2">
        <source></source>
        <translation>%1 does not accept the link settings: %2</translation>
    </message>
    <message id="%1 设备已断线">
        <source></source>
        <translation>%1: the device was disconnected</translation>
    </message>
    <message id="%1 无法连线到串口服务器: %2">
        <source></source>
        <translation>%1 cannot connect to the serial device server: %2</translation>
    </message>
    <message id="找不到这台主机">
        <source></source>
        <translation>host not found</translation>
    </message>
    <message id="%1 的串口服务器 %2 拒绝 RFC 2217 串口控制 (COM-PORT-OPTION), 无法设定通讯参数; 不接受参数的原始串口服务器请用 tcp://%2">
        <source></source>
        <translation>%1: the serial device server %2 refuses RFC 2217 COM port control (COM-PORT-OPTION), so the link settings cannot be set; for a raw server that takes no settings use tcp://%2</translation>
    </message>
    <message id="地址应为 tcp://主机:端口 或 rfc2217://主机:端口">
        <source></source>
        <translation>the address must be tcp://host:port or rfc2217://host:port</translation>
    </message>
    <message id="连线中断">
        <source></source>
        <translation>connection lost</translation>
    </message>
    <message id="串口服务器送来大量资料却不完成 RFC 2217 的协商">
        <source></source>
        <translation>the server sends much data but does not complete the RFC 2217 negotiation</translation>
    </message>
    <message id="已中断">
        <source></source>
        <translation>interrupted</translation>
    </message>
    <message id="没有回应 RFC 2217 串口控制的协商">
        <source></source>
        <translation>no answer to the RFC 2217 COM port control negotiation</translation>
    </message>
    <message id="没有回应通讯参数的设定">
        <source></source>
        <translation>no answer to the link settings</translation>
    </message>
    <message id="Korvex温控器通讯程序">
        <source></source>
        <translation>Korvex Temperature Controllers</translation>
    </message>
    <message id="确定">
        <source></source>
        <translation>OK</translation>
    </message>
    <message id="取消">
        <source></source>
        <translation>Cancel</translation>
    </message>
    <message id="是">
        <source></source>
        <translation>Yes</translation>
    </message>
    <message id="否">
        <source></source>
        <translation>No</translation>
    </message>
    <message id="程序规划">
        <source></source>
        <translation>Ramp/Soak Programs</translation>
    </message>
    <message id="结束%1停止">
        <source></source>
        <translation>End and stop</translation>
    </message>
    <message id="分">
        <source></source>
        <translation>min</translation>
    </message>
    <message id="起始程序">
        <source></source>
        <translation>Start program</translation>
    </message>
    <message id="起始步骤">
        <source></source>
        <translation>Start step</translation>
    </message>
    <message id="读取设定">
        <source></source>
        <translation>Read settings</translation>
    </message>
    <message id="写入设定">
        <source></source>
        <translation>Write settings</translation>
    </message>
    <message id="读取档案">
        <source></source>
        <translation>Read file</translation>
    </message>
    <message id="另存新檔">
        <source></source>
        <translation>Save as</translation>
    </message>
    <message id="开始编辑">
        <source></source>
        <translation>Start editing</translation>
    </message>
    <message id="编辑">
        <source></source>
        <translation>Edit</translation>
    </message>
    <message id="输入">
        <source></source>
        <translation>Enter</translation>
    </message>
    <message id="返回">
        <source></source>
        <translation>Back</translation>
    </message>
    <message id="资料错误">
        <source></source>
        <translation>Data error</translation>
    </message>
    <message id="程序读取中止, 画面上的程序未变更 : %1">
        <source></source>
        <translation>Program read stopped; the programs on the screen are unchanged: %1</translation>
    </message>
    <message id="程序写入中止 : 项目 %1 : %2">
        <source></source>
        <translation>Program write stopped at item %1: %2</translation>
    </message>
    <message id="中止">
        <source></source>
        <translation>Stopped</translation>
    </message>
    <message id="已选择其他监控机台">
        <source></source>
        <translation>another monitor slot was selected</translation>
    </message>
    <message id="监控机台已停止联机">
        <source></source>
        <translation>the monitor slot was disconnected</translation>
    </message>
    <message id="监控机台开始读取参数">
        <source></source>
        <translation>the monitor slot started reading the parameters</translation>
    </message>
    <message id="监控机台没有程序功能">
        <source></source>
        <translation>The monitored controller has no ramp/soak programs</translation>
    </message>
    <message id="画面上的程序属于 %1, 监控机台为 %2: 不写入">
        <source></source>
        <translation>The programs on the screen are for a %1, the monitored controller is a %2: nothing written</translation>
    </message>
    <message id="程序 %1">
        <source></source>
        <translation>Program %1</translation>
    </message>
    <message id="步骤 %1">
        <source></source>
        <translation>Step %1</translation>
    </message>
    <message id="目标设定%1">
        <source></source>
        <translation>SV %1</translation>
    </message>
    <message id="设定时间%1">
        <source></source>
        <translation>Time %1</translation>
    </message>
    <message id="覆盖档案 : %1">
        <source></source>
        <translation>Overwrite the file %1?</translation>
    </message>
    <message id="储存档案失败 : %1">
        <source></source>
        <translation>The file could not be saved: %1</translation>
    </message>
    <message id="无法写入 CSV 档案 %1">
        <source></source>
        <translation>Cannot write the CSV file %1</translation>
    </message>
    <message id="全部搜尋">
        <source></source>
        <translation>All</translation>
    </message>
    <message id="全部搜寻">
        <source></source>
        <translation>All</translation>
    </message>
    <message id="奇同位Odd">
        <source></source>
        <translation>Odd</translation>
    </message>
    <message id="偶同位Even">
        <source></source>
        <translation>Even</translation>
    </message>
    <message id="無同位位元">
        <source></source>
        <translation>None</translation>
    </message>
    <message id="7 位元">
        <source></source>
        <translation>7 bits</translation>
    </message>
    <message id="8 位元">
        <source></source>
        <translation>8 bits</translation>
    </message>
    <message id="1 停止位">
        <source></source>
        <translation>1 stop bit</translation>
    </message>
    <message id="2 停止位">
        <source></source>
        <translation>2 stop bits</translation>
    </message>
    <message id="RTU 使用 8 位资料位元">
        <source></source>
        <translation>RTU uses 8 data bits</translation>
    </message>
    <message id="8 位资料位元有同位位时使用 1 停止位">
        <source></source>
        <translation>8 data bits with parity use 1 stop bit</translation>
    </message>
    <message id="7 位资料位元无同位位时使用 2 停止位">
        <source></source>
        <translation>7 data bits without parity use 2 stop bits</translation>
    </message>
    <message id="站号 %1 超出范围: 须为 1 到 247">
        <source></source>
        <translation>station %1 out of range: must be 1 to 247</translation>
    </message>
    <message id="波特率 %1 不是 2400, 4800, 9600, 19200, 38400">
        <source></source>
        <translation>baud rate %1 is not 2400, 4800, 9600, 19200 or 38400</translation>
    </message>
    <message id="资料位元 %1 不是 7 或 8">
        <source></source>
        <translation>data bits %1 is not 7 or 8</translation>
    </message>
    <message id="停止位元 %1 不是 1 或 2">
        <source></source>
        <translation>stop bits %1 is not 1 or 2</translation>
    </message>
    <message id="同位位须为无, 偶或奇">
        <source></source>
        <translation>parity must be none, even or odd</translation>
    </message>
    <message id="RTU 须使用 8 位资料位元">
        <source></source>
        <translation>RTU needs 8 data bits</translation>
    </message>
    <message id="站号 %1 是 %2, 不是 KVN: 未写入任何设定">
        <source></source>
        <translation>Station %1 is a %2, not a KVN: no settings written</translation>
    </message>
    <message id="站号 %1 未识别为 KVN: 未写入任何设定">
        <source></source>
        <translation>Station %1 was not identified as a KVN: no settings written</translation>
    </message>
    <message id="站号 %1 是 KVN">
        <source></source>
        <translation>Station %1 is a KVN</translation>
    </message>
    <message id="7 位">
        <source></source>
        <translation>7 bits</translation>
    </message>
    <message id="8 位">
        <source></source>
        <translation>8 bits</translation>
    </message>
    <message id="无同位位">
        <source></source>
        <translation>None</translation>
    </message>
    <message id="通讯协议及站号自动同步功能开启">
        <source></source>
        <translation>Synchronise the link settings and station addresses</translation>
    </message>
    <message id="线上所有控制器设为相同的通讯协议, 站号依序递增">
        <source></source>
        <translation>Every controller on the line gets the same link settings, the station addresses counting up</translation>
    </message>
    <message id="传输速度">
        <source></source>
        <translation>Baud rate</translation>
    </message>
    <message id="位长度">
        <source></source>
        <translation>Data bits</translation>
    </message>
    <message id="同位位">
        <source></source>
        <translation>Parity</translation>
    </message>
    <message id="停止位">
        <source></source>
        <translation>Stop bits</translation>
    </message>
    <message id="通讯格式">
        <source></source>
        <translation>Framing</translation>
    </message>
    <message id="目前 KVN 通讯协议">
        <source></source>
        <translation>Current KVN link settings</translation>
    </message>
    <message id="变更 KVN 通讯协议">
        <source></source>
        <translation>New KVN link settings</translation>
    </message>
    <message id="站号">
        <source></source>
        <translation>Station</translation>
    </message>
    <message id="设定">
        <source></source>
        <translation>Set</translation>
    </message>
    <message id="关闭">
        <source></source>
        <translation>Close</translation>
    </message>
    <message id="导出CSV">
        <source></source>
        <translation>Export CSV</translation>
    </message>
    <message id="CSV 档案 (*.csv)|*.csv">
        <source></source>
        <translation>CSV files (*.csv)|*.csv</translation>
    </message>
    <message id="通讯埠无法设定, 未搜寻: %1">
        <source></source>
        <translation>The COM port cannot be set up, nothing searched: %1</translation>
    </message>
    <message id="通讯地址">
        <source></source>
        <translation>Station</translation>
    </message>
    <message id="Korvex控制器通讯协议设定">
        <source></source>
        <translation>Korvex Controller Link Settings</translation>
    </message>
    <message id="通讯端口">
        <source></source>
        <translation>COM port</translation>
    </message>
    <message id="储存">
        <source></source>
        <translation>Save</translation>
    </message>
    <message id="侦测通讯协议">
        <source></source>
        <translation>Search for controllers</translation>
    </message>
    <message id="无法读取设定档 %1, 语言设定未储存">
        <source></source>
        <translation>Cannot read the settings file %1: the language was not saved</translation>
    </message>
    <message id="无法写入设定档 %1, 语言设定未储存: %2">
        <source></source>
        <translation>Cannot write the settings file %1: the language was not saved (%2)</translation>
    </message>
    <message id="'%1' 不是有效的十进制数量">
        <source></source>
        <translation>&apos;%1&apos; is not a valid decimal count</translation>
    </message>
    <message id="讀取暫存器">
        <source></source>
        <translation>Read registers</translation>
    </message>
    <message id="寫入暫存器">
        <source></source>
        <translation>Write register</translation>
    </message>
    <message id="多筆寫入">
        <source></source>
        <translation>Write registers</translation>
    </message>
    <message id="位元讀取">
        <source></source>
        <translation>Read bits</translation>
    </message>
    <message id="位元寫入">
        <source></source>
        <translation>Write bit</translation>
    </message>
    <message id="使用者定義">
        <source></source>
        <translation>User-defined</translation>
    </message>
    <message id="关于本程序">
        <source></source>
        <translation>About Korvex</translation>
    </message>
    <message id="Korvex数字控制器通讯程序">
        <source></source>
        <translation>Korvex digital controller communication program</translation>
    </message>
    <message id="仅供KVL,KVM,KVN.KV7系列使用">
        <source></source>
        <translation>For the KVL, KVM, KVN and KV7 series only</translation>
    </message>
    <message id="软件版本 1.0.0.17">
        <source></source>
        <translation>Software version 1.0.0.17</translation>
    </message>
    <message id="建议使用最佳屏幕分辨率 800 x 600">
        <source></source>
        <translation>Best viewed at a screen resolution of 800 x 600</translation>
    </message>
    <message id="中文">
        <source></source>
        <translation>Chinese</translation>
    </message>
    <message id="跟随系统">
        <source></source>
        <translation>System language</translation>
    </message>
    <message id="语言">
        <source></source>
        <translation>Language</translation>
    </message>
    <message id="Korvex控制器通讯程序 1.0017 版">
        <source></source>
        <translation>Korvex Controller Communication 1.0017</translation>
    </message>
    <message id="计算机通讯协议">
        <source></source>
        <translation>PC link settings</translation>
    </message>
    <message id="计算机通讯协议设定">
        <source></source>
        <translation>PC link settings</translation>
    </message>
    <message id="KVN通讯协议">
        <source></source>
        <translation>KVN link settings</translation>
    </message>
    <message id="KVN通讯协议设定">
        <source></source>
        <translation>KVN link settings</translation>
    </message>
    <message id="监控程序">
        <source></source>
        <translation>Monitor</translation>
    </message>
    <message id="纪录程序">
        <source></source>
        <translation>Recorder</translation>
    </message>
    <message id="单一指令测试">
        <source></source>
        <translation>Frame tester</translation>
    </message>
    <message id="轫体更新程序">
        <source></source>
        <translation>Firmware update</translation>
    </message>
    <message id="离开">
        <source></source>
        <translation>Exit</translation>
    </message>
    <message id="关闭本程序">
        <source></source>
        <translation>Close the program</translation>
    </message>
    <message id="关于">
        <source></source>
        <translation>About</translation>
    </message>
    <message id="通讯设定">
        <source></source>
        <translation>Communication</translation>
    </message>
    <message id="程序集">
        <source></source>
        <translation>Programs</translation>
    </message>
    <message id="通讯记录">
        <source></source>
        <translation>Traffic log</translation>
    </message>
    <message id="单一指令测试 (十六进制格式)">
        <source></source>
        <translation>Frame tester (hexadecimal)</translation>
    </message>
    <message id="通讯指令">
        <source></source>
        <translation>Command</translation>
    </message>
    <message id="功能地址">
        <source></source>
        <translation>Register</translation>
    </message>
    <message id="多笔资料内容">
        <source></source>
        <translation>Data words</translation>
    </message>
    <message id="LRC检查码">
        <source></source>
        <translation>LRC checksum</translation>
    </message>
    <message id="传送">
        <source></source>
        <translation>Send</translation>
    </message>
    <message id="清除">
        <source></source>
        <translation>Clear</translation>
    </message>
    <message id="关闭本窗口">
        <source></source>
        <translation>Close</translation>
    </message>
    <message id="通讯记录档 (*.txt)|*.TXT">
        <source></source>
        <translation>Traffic log files (*.txt)|*.TXT</translation>
    </message>
    <message id="全部">
        <source></source>
        <translation>All</translation>
    </message>
    <message id="正常">
        <source></source>
        <translation>Good</translation>
    </message>
    <message id="异常">
        <source></source>
        <translation>Failed</translation>
    </message>
    <message id="窗口">
        <source></source>
        <translation>Window</translation>
    </message>
    <message id="结果">
        <source></source>
        <translation>Result</translation>
    </message>
    <message id="暂停">
        <source></source>
        <translation>Pause</translation>
    </message>
    <message id="无法储存通讯记录档 %1 : %2">
        <source></source>
        <translation>Cannot save the traffic log %1: %2</translation>
    </message>
    <message id="共 %1 笔记录, 显示 %2 笔">
        <source></source>
        <translation>%1 records, %2 shown</translation>
    </message>
    <message id="已舍弃最早的 %1 笔 (最多保留 %2 笔)">
        <source></source>
        <translation>the oldest %1 dropped (%2 kept at most)</translation>
    </message>
    <message id="暂停中, %1 笔等待显示">
        <source></source>
        <translation>paused, %1 waiting</translation>
    </message>
    <message id="未在记录">
        <source></source>
        <translation>not recording</translation>
    </message>
    <message id="序号">
        <source></source>
        <translation>No.</translation>
    </message>
    <message id="时间">
        <source></source>
        <translation>Time</translation>
    </message>
    <message id="埠">
        <source></source>
        <translation>Port</translation>
    </message>
    <message id="功能">
        <source></source>
        <translation>Function</translation>
    </message>
    <message id="暂存器">
        <source></source>
        <translation>Register</translation>
    </message>
    <message id="数量/值">
        <source></source>
        <translation>Count/value</translation>
    </message>
    <message id="资料">
        <source></source>
        <translation>Data</translation>
    </message>
    <message id="请求">
        <source></source>
        <translation>Request</translation>
    </message>
    <message id="回应">
        <source></source>
        <translation>Reply</translation>
    </message>
    <message id="回应时间">
        <source></source>
        <translation>Reply time</translation>
    </message>
    <message id="搜寻完毕,发现 %1 笔资料">
        <source></source>
        <translation>Search finished: %1 found</translation>
    </message>
    <message id="放弃搜寻,发现 %1 笔资料">
        <source></source>
        <translation>Search abandoned: %1 found</translation>
    </message>
    <message id="预估完成剩余时间:%1 分,%2 秒">
        <source></source>
        <translation>Time left: about %1 min %2 s</translation>
    </message>
    <message id="预估完成剩余时间:%1 秒">
        <source></source>
        <translation>Time left: about %1 s</translation>
    </message>
    <message id="记忆体不足">
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="MQTT 通讯协定错误">
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="MQTT 函式库不接受这项设定">
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="未连线到 MQTT 代理">
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="找不到所要的项目">
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="连线已中断">
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TLS 加密连线错误 (凭证或设定不符)">
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="讯息过长">
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="MQTT 代理或函式库不支援这项功能">
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="MQTT 认证失败">
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="MQTT 代理不允许这个主题">
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="找不到主机名称 (名称解析失败)">
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="代理伺服器 (proxy) 错误">
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="收到格式错误的 MQTT 资料">
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="MQTT 代理在保持连线时间内未回应">
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="TLS 交握失败 (凭证不受信任或主机名称不符)">
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="逾时">
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="MQTT 代理的管理者中断了连线">
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="MQTT 函式库错误 (代码 %1)">
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="MQTT 代理不接受此通讯协定版本">
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="MQTT 代理不接受此用户端识别码">
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="MQTT 代理暂时无法服务">
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="用户名称或密码错误">
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="未获授权">
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="MQTT 代理拒绝连线 (代码 %1)">
        <source></source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
