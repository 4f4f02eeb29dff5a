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
        <translation>Another monitor slot was selected</translation>
    </message>
    <message id="监控机台已停止联机">
        <source></source>
        <translation>The station is no longer connected</translation>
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
        <translation>Error</translation>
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
        <translation>out of memory</translation>
    </message>
    <message id="MQTT 通讯协定错误">
        <source></source>
        <translation>MQTT protocol error</translation>
    </message>
    <message id="MQTT 函式库不接受这项设定">
        <source></source>
        <translation>the MQTT library does not take this setting</translation>
    </message>
    <message id="未连线到 MQTT 代理">
        <source></source>
        <translation>not connected to the MQTT broker</translation>
    </message>
    <message id="找不到所要的项目">
        <source></source>
        <translation>not found</translation>
    </message>
    <message id="连线已中断">
        <source></source>
        <translation>connection lost</translation>
    </message>
    <message id="TLS 加密连线错误 (凭证或设定不符)">
        <source></source>
        <translation>TLS error (certificate or settings do not match)</translation>
    </message>
    <message id="讯息过长">
        <source></source>
        <translation>message too long</translation>
    </message>
    <message id="MQTT 代理或函式库不支援这项功能">
        <source></source>
        <translation>the MQTT broker or library does not support this</translation>
    </message>
    <message id="MQTT 认证失败">
        <source></source>
        <translation>MQTT authentication failed</translation>
    </message>
    <message id="MQTT 代理不允许这个主题">
        <source></source>
        <translation>the MQTT broker does not allow this topic</translation>
    </message>
    <message id="找不到主机名称 (名称解析失败)">
        <source></source>
        <translation>host name not found (name lookup failed)</translation>
    </message>
    <message id="代理伺服器 (proxy) 错误">
        <source></source>
        <translation>proxy error</translation>
    </message>
    <message id="收到格式错误的 MQTT 资料">
        <source></source>
        <translation>malformed MQTT data received</translation>
    </message>
    <message id="MQTT 代理在保持连线时间内未回应">
        <source></source>
        <translation>the MQTT broker did not answer within the keep-alive time</translation>
    </message>
    <message id="TLS 交握失败 (凭证不受信任或主机名称不符)">
        <source></source>
        <translation>TLS handshake failed (certificate not trusted or host name does not match)</translation>
    </message>
    <message id="逾时">
        <source></source>
        <translation>timed out</translation>
    </message>
    <message id="MQTT 代理的管理者中断了连线">
        <source></source>
        <translation>the MQTT broker&apos;s administrator closed the connection</translation>
    </message>
    <message id="MQTT 函式库错误 (代码 %1)">
        <source></source>
        <translation>MQTT library error (code %1)</translation>
    </message>
    <message id="MQTT 代理不接受此通讯协定版本">
        <source></source>
        <translation>the MQTT broker does not accept this protocol version</translation>
    </message>
    <message id="MQTT 代理不接受此用户端识别码">
        <source></source>
        <translation>the MQTT broker does not accept this client id</translation>
    </message>
    <message id="MQTT 代理暂时无法服务">
        <source></source>
        <translation>the MQTT broker is unavailable</translation>
    </message>
    <message id="用户名称或密码错误">
        <source></source>
        <translation>wrong user name or password</translation>
    </message>
    <message id="未获授权">
        <source></source>
        <translation>not authorised</translation>
    </message>
    <message id="MQTT 代理拒绝连线 (代码 %1)">
        <source></source>
        <translation>the MQTT broker refuses the connection (code %1)</translation>
    </message>
    <message id="警报一上限">
        <source></source>
        <translation>Alarm 1 high limit</translation>
    </message>
    <message id="警报二上限">
        <source></source>
        <translation>Alarm 2 high limit</translation>
    </message>
    <message id="警报三上限">
        <source></source>
        <translation>Alarm 3 high limit</translation>
    </message>
    <message id="警报一下限">
        <source></source>
        <translation>Alarm 1 low limit</translation>
    </message>
    <message id="警报二下限">
        <source></source>
        <translation>Alarm 2 low limit</translation>
    </message>
    <message id="警报三下限">
        <source></source>
        <translation>Alarm 3 low limit</translation>
    </message>
    <message id="热电偶K">
        <source></source>
        <translation>Thermocouple K</translation>
    </message>
    <message id="热电偶J">
        <source></source>
        <translation>Thermocouple J</translation>
    </message>
    <message id="热电偶T">
        <source></source>
        <translation>Thermocouple T</translation>
    </message>
    <message id="热电偶E">
        <source></source>
        <translation>Thermocouple E</translation>
    </message>
    <message id="热电偶N">
        <source></source>
        <translation>Thermocouple N</translation>
    </message>
    <message id="热电偶R">
        <source></source>
        <translation>Thermocouple R</translation>
    </message>
    <message id="热电偶S">
        <source></source>
        <translation>Thermocouple S</translation>
    </message>
    <message id="热电偶B">
        <source></source>
        <translation>Thermocouple B</translation>
    </message>
    <message id="热电偶L">
        <source></source>
        <translation>Thermocouple L</translation>
    </message>
    <message id="热电偶U">
        <source></source>
        <translation>Thermocouple U</translation>
    </message>
    <message id="热电偶TXK">
        <source></source>
        <translation>Thermocouple TXK</translation>
    </message>
    <message id="电压0~5V">
        <source></source>
        <translation>Voltage 0~5V</translation>
    </message>
    <message id="电压0~10V">
        <source></source>
        <translation>Voltage 0~10V</translation>
    </message>
    <message id="电流0~20mA">
        <source></source>
        <translation>Current 0~20mA</translation>
    </message>
    <message id="电流4~20mA">
        <source></source>
        <translation>Current 4~20mA</translation>
    </message>
    <message id="电压0~50mV">
        <source></source>
        <translation>Voltage 0~50mV</translation>
    </message>
    <message id="无警报功能">
        <source></source>
        <translation>No alarm</translation>
    </message>
    <message id="温度上下限">
        <source></source>
        <translation>Deviation high/low</translation>
    </message>
    <message id="温度上限">
        <source></source>
        <translation>Deviation high</translation>
    </message>
    <message id="温度下限">
        <source></source>
        <translation>Deviation low</translation>
    </message>
    <message id="逆温度上下限">
        <source></source>
        <translation>Inverse deviation high/low</translation>
    </message>
    <message id="绝对温度上下限">
        <source></source>
        <translation>Absolute high/low</translation>
    </message>
    <message id="绝对温度上限">
        <source></source>
        <translation>Absolute high</translation>
    </message>
    <message id="绝对温度下限">
        <source></source>
        <translation>Absolute low</translation>
    </message>
    <message id="待机温度上下限">
        <source></source>
        <translation>Standby deviation high/low</translation>
    </message>
    <message id="待机温度上限">
        <source></source>
        <translation>Standby deviation high</translation>
    </message>
    <message id="待机温度下限">
        <source></source>
        <translation>Standby deviation low</translation>
    </message>
    <message id="磁滞上限警报">
        <source></source>
        <translation>Hysteresis high alarm</translation>
    </message>
    <message id="磁滞下限警报">
        <source></source>
        <translation>Hysteresis low alarm</translation>
    </message>
    <message id="CT警报">
        <source></source>
        <translation>CT alarm</translation>
    </message>
    <message id="程序结束阶段">
        <source></source>
        <translation>Program end</translation>
    </message>
    <message id="程序上升阶段">
        <source></source>
        <translation>Program ramp up</translation>
    </message>
    <message id="程序下降阶段">
        <source></source>
        <translation>Program ramp down</translation>
    </message>
    <message id="程序维持阶段">
        <source></source>
        <translation>Program soak</translation>
    </message>
    <message id="程序执行阶段">
        <source></source>
        <translation>Program running</translation>
    </message>
    <message id="断线警报">
        <source></source>
        <translation>Sensor break alarm</translation>
    </message>
    <message id="计时警报">
        <source></source>
        <translation>Timer alarm</translation>
    </message>
    <message id="CT1警报">
        <source></source>
        <translation>CT1 alarm</translation>
    </message>
    <message id="CT2警报">
        <source></source>
        <translation>CT2 alarm</translation>
    </message>
    <message id="持温警报">
        <source></source>
        <translation>Soak alarm</translation>
    </message>
    <message id="升温警报">
        <source></source>
        <translation>Ramp-up alarm</translation>
    </message>
    <message id="降温警报">
        <source></source>
        <translation>Ramp-down alarm</translation>
    </message>
    <message id="程序执行警报">
        <source></source>
        <translation>Program run alarm</translation>
    </message>
    <message id="程序保持警报">
        <source></source>
        <translation>Program hold alarm</translation>
    </message>
    <message id="程序停止警报">
        <source></source>
        <translation>Program stop alarm</translation>
    </message>
    <message id="程序结束警报">
        <source></source>
        <translation>Program end alarm</translation>
    </message>
    <message id="警报一">
        <source></source>
        <translation>Alarm 1</translation>
    </message>
    <message id="警报二">
        <source></source>
        <translation>Alarm 2</translation>
    </message>
    <message id="警报三">
        <source></source>
        <translation>Alarm 3</translation>
    </message>
    <message id="停止">
        <source></source>
        <translation>Stop</translation>
    </message>
    <message id="执行">
        <source></source>
        <translation>Run</translation>
    </message>
    <message id="程序停止">
        <source></source>
        <translation>Program stop</translation>
    </message>
    <message id="程序暂停">
        <source></source>
        <translation>Program hold</translation>
    </message>
    <message id="禁止">
        <source></source>
        <translation>Disabled</translation>
    </message>
    <message id="允许">
        <source></source>
        <translation>Enabled</translation>
    </message>
    <message id="正常动作">
        <source></source>
        <translation>Normal</translation>
    </message>
    <message id="全部锁定">
        <source></source>
        <translation>All locked</translation>
    </message>
    <message id="SV可设">
        <source></source>
        <translation>SV settable</translation>
    </message>
    <message id="结束">
        <source></source>
        <translation>End</translation>
    </message>
    <message id="开始">
        <source></source>
        <translation>Start</translation>
    </message>
    <message id="无功能">
        <source></source>
        <translation>None</translation>
    </message>
    <message id="执行/停止">
        <source></source>
        <translation>Run/stop</translation>
    </message>
    <message id="手动控制">
        <source></source>
        <translation>Manual control</translation>
    </message>
    <message id="禁能">
        <source></source>
        <translation>Disabled</translation>
    </message>
    <message id="致能">
        <source></source>
        <translation>Enabled</translation>
    </message>
    <message id="软件版本">
        <source></source>
        <translation>Firmware version</translation>
    </message>
    <message id="样式步骤">
        <source></source>
        <translation>Pattern/step</translation>
    </message>
    <message id="设定值">
        <source></source>
        <translation>Set value</translation>
    </message>
    <message id="剩余时间">
        <source></source>
        <translation>Remaining time</translation>
    </message>
    <message id="控制设定">
        <source></source>
        <translation>Control settings</translation>
    </message>
    <message id="控制模式">
        <source></source>
        <translation>Control mode</translation>
    </message>
    <message id="PID控制">
        <source></source>
        <translation>PID control</translation>
    </message>
    <message id="开关控制">
        <source></source>
        <translation>ON/OFF control</translation>
    </message>
    <message id="过程控制">
        <source></source>
        <translation>Process control</translation>
    </message>
    <message id="加热/冷却">
        <source></source>
        <translation>Heat/cool</translation>
    </message>
    <message id="加热">
        <source></source>
        <translation>Heat</translation>
    </message>
    <message id="冷却">
        <source></source>
        <translation>Cool</translation>
    </message>
    <message id="冷却/加热">
        <source></source>
        <translation>Cool/heat</translation>
    </message>
    <message id="警报">
        <source></source>
        <translation>Alarm</translation>
    </message>
    <message id="比例输出">
        <source></source>
        <translation>Proportional output</translation>
    </message>
    <message id="通讯写入">
        <source></source>
        <translation>Comm write</translation>
    </message>
    <message id="按键锁定">
        <source></source>
        <translation>Key lock</translation>
    </message>
    <message id="自动调谐">
        <source></source>
        <translation>Auto-tuning</translation>
    </message>
    <message id="SV模式">
        <source></source>
        <translation>SV mode</translation>
    </message>
    <message id="固定SV">
        <source></source>
        <translation>Fixed SV</translation>
    </message>
    <message id="斜率SV">
        <source></source>
        <translation>Ramp SV</translation>
    </message>
    <message id="可程序SV">
        <source></source>
        <translation>Program SV</translation>
    </message>
    <message id="加热/加热">
        <source></source>
        <translation>Heat/heat</translation>
    </message>
    <message id="冷却/冷却">
        <source></source>
        <translation>Cool/cool</translation>
    </message>
    <message id="加热/警报三">
        <source></source>
        <translation>Heat/alarm 3</translation>
    </message>
    <message id="冷却/警报三">
        <source></source>
        <translation>Cool/alarm 3</translation>
    </message>
    <message id="调谐模式">
        <source></source>
        <translation>Tuning mode</translation>
    </message>
    <message id="起始样式/步骤">
        <source></source>
        <translation>Start pattern/step</translation>
    </message>
    <message id="温度设定">
        <source></source>
        <translation>Temperature settings</translation>
    </message>
    <message id="输入型式">
        <source></source>
        <translation>Input type</translation>
    </message>
    <message id="热电偶K1">
        <source></source>
        <translation>Thermocouple K1</translation>
    </message>
    <message id="热电偶K2">
        <source></source>
        <translation>Thermocouple K2</translation>
    </message>
    <message id="热电偶J1">
        <source></source>
        <translation>Thermocouple J1</translation>
    </message>
    <message id="热电偶J2">
        <source></source>
        <translation>Thermocouple J2</translation>
    </message>
    <message id="热电偶T1">
        <source></source>
        <translation>Thermocouple T1</translation>
    </message>
    <message id="热电偶T2">
        <source></source>
        <translation>Thermocouple T2</translation>
    </message>
    <message id="温度单位">
        <source></source>
        <translation>Unit</translation>
    </message>
    <message id="华氏">
        <source></source>
        <translation>°F</translation>
    </message>
    <message id="摄氏">
        <source></source>
        <translation>°C</translation>
    </message>
    <message id="电压电流">
        <source></source>
        <translation>Voltage/current</translation>
    </message>
    <message id="小数点位置">
        <source></source>
        <translation>Decimal point</translation>
    </message>
    <message id="无小数">
        <source></source>
        <translation>No decimals</translation>
    </message>
    <message id="一位小数">
        <source></source>
        <translation>1 decimal</translation>
    </message>
    <message id="二位小数">
        <source></source>
        <translation>2 decimals</translation>
    </message>
    <message id="三位小数">
        <source></source>
        <translation>3 decimals</translation>
    </message>
    <message id="输入上限">
        <source></source>
        <translation>Input high</translation>
    </message>
    <message id="输入下限">
        <source></source>
        <translation>Input low</translation>
    </message>
    <message id="SV 斜率/单位">
        <source></source>
        <translation>SV ramp/unit</translation>
    </message>
    <message id="/分">
        <source></source>
        <translation>/min</translation>
    </message>
    <message id="/秒">
        <source></source>
        <translation>/s</translation>
    </message>
    <message id="等候温度/时间">
        <source></source>
        <translation>Wait band/time</translation>
    </message>
    <message id="开始斜率">
        <source></source>
        <translation>Start ramp</translation>
    </message>
    <message id="远程输入型式">
        <source></source>
        <translation>Remote input type</translation>
    </message>
    <message id="Remote上限">
        <source></source>
        <translation>Remote high</translation>
    </message>
    <message id="Remote下限">
        <source></source>
        <translation>Remote low</translation>
    </message>
    <message id="PID参数设定">
        <source></source>
        <translation>PID parameters</translation>
    </message>
    <message id="比例带 P">
        <source></source>
        <translation>Proportional band P</translation>
    </message>
    <message id="积分时间 I">
        <source></source>
        <translation>Integral time I</translation>
    </message>
    <message id="微分时间 D">
        <source></source>
        <translation>Derivative time D</translation>
    </message>
    <message id="控制周期 1">
        <source></source>
        <translation>Cycle time 1</translation>
    </message>
    <message id="控制周期 2">
        <source></source>
        <translation>Cycle time 2</translation>
    </message>
    <message id="积分默认值">
        <source></source>
        <translation>Integral preset</translation>
    </message>
    <message id="P 系数">
        <source></source>
        <translation>P coefficient</translation>
    </message>
    <message id="不作动区">
        <source></source>
        <translation>Dead band</translation>
    </message>
    <message id="PID组别">
        <source></source>
        <translation>PID group</translation>
    </message>
    <message id="Fuzzy增益">
        <source></source>
        <translation>Fuzzy gain</translation>
    </message>
    <message id="Fuzzy不作动区">
        <source></source>
        <translation>Fuzzy dead band</translation>
    </message>
    <message id="调节感度1">
        <source></source>
        <translation>Hysteresis 1</translation>
    </message>
    <message id="调节感度2">
        <source></source>
        <translation>Hysteresis 2</translation>
    </message>
    <message id="手动输出设定">
        <source></source>
        <translation>Manual output</translation>
    </message>
    <message id="输出一 %">
        <source></source>
        <translation>Output 1 %</translation>
    </message>
    <message id="输出二 %">
        <source></source>
        <translation>Output 2 %</translation>
    </message>
    <message id="输出上限调整">
        <source></source>
        <translation>Output high adjust</translation>
    </message>
    <message id="输出下限调整">
        <source></source>
        <translation>Output low adjust</translation>
    </message>
    <message id="输出一上/下限">
        <source></source>
        <translation>Output 1 high/low</translation>
    </message>
    <message id="输出二上/下限">
        <source></source>
        <translation>Output 2 high/low</translation>
    </message>
    <message id="Retrs.上/下限">
        <source></source>
        <translation>Retrans. high/low</translation>
    </message>
    <message id="警报模式设定">
        <source></source>
        <translation>Alarm settings</translation>
    </message>
    <message id="上限">
        <source></source>
        <translation>High limit</translation>
    </message>
    <message id="下限">
        <source></source>
        <translation>Low limit</translation>
    </message>
    <message id="系统故障警报">
        <source></source>
        <translation>System fault alarm</translation>
    </message>
    <message id="无动作">
        <source></source>
        <translation>None</translation>
    </message>
    <message id="延迟">
        <source></source>
        <translation>Delay</translation>
    </message>
    <message id="待机">
        <source></source>
        <translation>Standby</translation>
    </message>
    <message id="反向">
        <source></source>
        <translation>Inverse</translation>
    </message>
    <message id="峰值">
        <source></source>
        <translation>Peak</translation>
    </message>
    <message id="温度调整">
        <source></source>
        <translation>Temperature adjustment</translation>
    </message>
    <message id="输入补偿值">
        <source></source>
        <translation>Input offset</translation>
    </message>
    <message id="输入补偿/增益">
        <source></source>
        <translation>Input offset/gain</translation>
    </message>
    <message id="输出一型式">
        <source></source>
        <translation>Output 1 type</translation>
    </message>
    <message id="继电器">
        <source></source>
        <translation>Relay</translation>
    </message>
    <message id="电压脉波">
        <source></source>
        <translation>Voltage pulse</translation>
    </message>
    <message id="电流输出">
        <source></source>
        <translation>Current</translation>
    </message>
    <message id="0~5V输出">
        <source></source>
        <translation>0~5V</translation>
    </message>
    <message id="0~10V输出">
        <source></source>
        <translation>0~10V</translation>
    </message>
    <message id="未设定">
        <source></source>
        <translation>Not set</translation>
    </message>
    <message id="输出二型式">
        <source></source>
        <translation>Output 2 type</translation>
    </message>
    <message id="RTD补偿值">
        <source></source>
        <translation>RTD offset</translation>
    </message>
    <message id="RTD增益">
        <source></source>
        <translation>RTD gain</translation>
    </message>
    <message id="TC补偿值">
        <source></source>
        <translation>TC offset</translation>
    </message>
    <message id="TC增益">
        <source></source>
        <translation>TC gain</translation>
    </message>
    <message id="冷接点补偿">
        <source></source>
        <translation>Cold-junction comp.</translation>
    </message>
    <message id="模拟补偿值">
        <source></source>
        <translation>Analog offset</translation>
    </message>
    <message id="模拟增益">
        <source></source>
        <translation>Analog gain</translation>
    </message>
    <message id="回复出厂设定">
        <source></source>
        <translation>Factory reset</translation>
    </message>
    <message id="清除工厂输入调整值">
        <source></source>
        <translation>Clear adjustment</translation>
    </message>
    <message id="TC密码功能">
        <source></source>
        <translation>Controller password</translation>
    </message>
    <message id="目前防护等级">
        <source></source>
        <translation>Protection level</translation>
    </message>
    <message id="无防护等级">
        <source></source>
        <translation>No protection</translation>
    </message>
    <message id="可读,SV,AT可写">
        <source></source>
        <translation>Read all, write SV and AT</translation>
    </message>
    <message id="PV,SV可擦写">
        <source></source>
        <translation>PV and SV read/write</translation>
    </message>
    <message id="PV,SV可读">
        <source></source>
        <translation>PV and SV read only</translation>
    </message>
    <message id="一阶密码">
        <source></source>
        <translation>Level 1 password</translation>
    </message>
    <message id="二阶密码">
        <source></source>
        <translation>Level 2 password</translation>
    </message>
    <message id="三阶密码">
        <source></source>
        <translation>Level 3 password</translation>
    </message>
    <message id="KVX其它功能">
        <source></source>
        <translation>Other KVX functions</translation>
    </message>
    <message id="滤波因子/范围">
        <source></source>
        <translation>Filter factor/range</translation>
    </message>
    <message id="控制一上/下限">
        <source></source>
        <translation>Control 1 high/low</translation>
    </message>
    <message id="控制二上/下限">
        <source></source>
        <translation>Control 2 high/low</translation>
    </message>
    <message id="输出一反向">
        <source></source>
        <translation>Output 1 inverse</translation>
    </message>
    <message id="输出二反向">
        <source></source>
        <translation>Output 2 inverse</translation>
    </message>
    <message id="Retr.反向">
        <source></source>
        <translation>Retr. inverse</translation>
    </message>
    <message id="Prog.单位">
        <source></source>
        <translation>Prog. unit</translation>
    </message>
    <message id="Remo.反向">
        <source></source>
        <translation>Remote inverse</translation>
    </message>
    <message id="固定冷椄点">
        <source></source>
        <translation>Fixed cold junction</translation>
    </message>
    <message id="Prog.断电保持">
        <source></source>
        <translation>Prog. power-fail hold</translation>
    </message>
    <message id="Remo.补偿/增益">
        <source></source>
        <translation>Remote offset/gain</translation>
    </message>
    <message id="加熱">
        <source></source>
        <translation>Heat</translation>
    </message>
    <message id="冷卻">
        <source></source>
        <translation>Cool</translation>
    </message>
    <message id="无法存取">
        <source></source>
        <translation>No access</translation>
    </message>
    <message id="软件版本 %1">
        <source></source>
        <translation>Firmware version %1</translation>
    </message>
    <message id="自我调谐">
        <source></source>
        <translation>Self-tuning</translation>
    </message>
    <message id="输出一">
        <source></source>
        <translation>Output 1</translation>
    </message>
    <message id="输出二">
        <source></source>
        <translation>Output 2</translation>
    </message>
    <message id="输入的数值无法识别">
        <source></source>
        <translation>The value entered is not a number</translation>
    </message>
    <message id="输入的数值超出暂存器范围">
        <source></source>
        <translation>The value entered is out of the register&apos;s range</translation>
    </message>
    <message id="此机种没有这个参数">
        <source></source>
        <translation>This model has no such parameter</translation>
    </message>
    <message id="通讯写入未允许">
        <source></source>
        <translation>Comm write is not enabled</translation>
    </message>
    <message id="没有选定的监控机台">
        <source></source>
        <translation>No station is selected</translation>
    </message>
    <message id="没有这个参数名称">
        <source></source>
        <translation>No parameter has that name</translation>
    </message>
    <message id="没有联机中的温控器">
        <source></source>
        <translation>No controller is connected</translation>
    </message>
    <message id="只有 KVN 温控器有密码功能">
        <source></source>
        <translation>Only KVN controllers have passwords</translation>
    </message>
    <message id="没有这个等级">
        <source></source>
        <translation>No such level</translation>
    </message>
    <message id="等级 %1 需要%2阶密码致能">
        <source></source>
        <translation>Level %1 needs the level %2 password enabled</translation>
    </message>
    <message id="没有致能的密码, 不能进入等级 3">
        <source></source>
        <translation>No password is enabled: level 3 cannot be set</translation>
    </message>
    <message id="没有输入密码">
        <source></source>
        <translation>No password was entered</translation>
    </message>
    <message id="温控器未接受等级变更">
        <source></source>
        <translation>The controller did not take the level change</translation>
    </message>
    <message id="Korvex控制器设定参数档案(*.par)|*.PAR">
        <source></source>
        <translation>Korvex controller parameter files (*.par)|*.PAR</translation>
    </message>
    <message id="请先将通讯写入功能打开">
        <source></source>
        <translation>Enable comm write first</translation>
    </message>
    <message id="%1成功将参数上载至计算机内存中">
        <source></source>
        <translation>%1: parameters read from the controller into memory</translation>
    </message>
    <message id="上载完成">
        <source></source>
        <translation>Read complete</translation>
    </message>
    <message id="%1参数存盘完成">
        <source></source>
        <translation>%1: parameters saved</translation>
    </message>
    <message id="完成">
        <source></source>
        <translation>Done</translation>
    </message>
    <message id="储存档案失败">
        <source></source>
        <translation>Could not save the file</translation>
    </message>
    <message id="无法执行下列动作: 开启档案, 读取或搜寻资料">
        <source></source>
        <translation>Could not open, read or seek in the file</translation>
    </message>
    <message id="档案错误">
        <source></source>
        <translation>File error</translation>
    </message>
    <message id="资料内容或档案长度错误 !">
        <source></source>
        <translation>Wrong data or file length</translation>
    </message>
    <message id="无法执行将档案资料读入计算机内存中">
        <source></source>
        <translation>Could not read the file into memory</translation>
    </message>
    <message id="内存错误">
        <source></source>
        <translation>Memory error</translation>
    </message>
    <message id="%1参数成功读取完成">
        <source></source>
        <translation>%1: parameters read from the file</translation>
    </message>
    <message id="通讯连接的机台都将被设定,请确定机种及版本,是否要继续 ?">
        <source></source>
        <translation>Every connected station will be set. Check the model and version. Continue?</translation>
    </message>
    <message id="机种确认">
        <source></source>
        <translation>Model check</translation>
    </message>
    <message id="计算机内存内资料与将写入的机种不同, 是否要继续执行 ?">
        <source></source>
        <translation>The parameters in memory are for another model. Continue?</translation>
    </message>
    <message id="请先将【SV控制】切换为固定SV或斜率SV ">
        <source></source>
        <translation>Set [SV mode] to Fixed SV or Ramp SV first</translation>
    </message>
    <message id="读取监控机台设定值">
        <source></source>
        <translation>Read parameters from the station</translation>
    </message>
    <message id="参数值写入监控机台">
        <source></source>
        <translation>Download parameters to the station</translation>
    </message>
    <message id="广播写入">
        <source></source>
        <translation>Broadcast download</translation>
    </message>
    <message id="比较档案与监控机台">
        <source></source>
        <translation>Compare file with station</translation>
    </message>
    <message id="读回核对">
        <source></source>
        <translation>Reading back to verify</translation>
    </message>
    <message id="写入核对">
        <source></source>
        <translation>Download check</translation>
    </message>
    <message id="档案比较">
        <source></source>
        <translation>File comparison</translation>
    </message>
    <message id="相同">
        <source></source>
        <translation>Same</translation>
    </message>
    <message id="不同">
        <source></source>
        <translation>Differs</translation>
    </message>
    <message id="被拒绝">
        <source></source>
        <translation>Refused</translation>
    </message>
    <message id="略过">
        <source></source>
        <translation>Skipped</translation>
    </message>
    <message id="未写入">
        <source></source>
        <translation>Not written</translation>
    </message>
    <message id="未读回">
        <source></source>
        <translation>Not read back</translation>
    </message>
    <message id="站号 %1 (%2) : %3">
        <source></source>
        <translation>Station %1 (%2): %3</translation>
    </message>
    <message id="写入核对 - 站号 %1">
        <source></source>
        <translation>Download Check - Station %1</translation>
    </message>
    <message id="档案比较 - 站号 %1">
        <source></source>
        <translation>File Comparison - Station %1</translation>
    </message>
    <message id="写入核对    监控机台 %1    站号 : %2    机种 : %3">
        <source></source>
        <translation>Download check    Monitor slot %1    Station: %2    Model: %3</translation>
    </message>
    <message id="档案比较    监控机台 %1    站号 : %2    机种 : %3">
        <source></source>
        <translation>File comparison    Monitor slot %1    Station: %2    Model: %3</translation>
    </message>
    <message id="站号 %1 (%2) 写入核对">
        <source></source>
        <translation>Station %1 (%2) download check</translation>
    </message>
    <message id="站号 %1 (%2) 档案比较">
        <source></source>
        <translation>Station %1 (%2) file comparison</translation>
    </message>
    <message id="所有写入项目与控制器相同">
        <source></source>
        <translation>Every item written matches the controller</translation>
    </message>
    <message id="有项目与控制器不同 ! (%1 项)">
        <source></source>
        <translation>Some items differ from the controller! (%1 items)</translation>
    </message>
    <message id="有项目被控制器拒绝 !">
        <source></source>
        <translation>The controller refused an item!</translation>
    </message>
    <message id="无法读回控制器的设定值, 未能核对 !">
        <source></source>
        <translation>Could not read back the controller&apos;s settings: not verified!</translation>
    </message>
    <message id="参数写入中止 : 第 %1 项 (%2 %3) %4">
        <source></source>
        <translation>Download stopped at item %1 (%2 %3): %4</translation>
    </message>
    <message id="参数写入中止 : 第 %1 项 %2">
        <source></source>
        <translation>Download stopped at item %1: %2</translation>
    </message>
    <message id="写入中止">
        <source></source>
        <translation>Download Stopped</translation>
    </message>
    <message id="控制器未送出完整的参数映像">
        <source></source>
        <translation>The controller did not send the whole parameter image</translation>
    </message>
    <message id="参数上载中止, 计算机内存中的资料未变更 : %1">
        <source></source>
        <translation>Read stopped, the parameters in memory are unchanged: %1</translation>
    </message>
    <message id="要读回各监控机台的设定值核对吗 ?">
        <source></source>
        <translation>Read back every station&apos;s settings to verify?</translation>
    </message>
    <message id="计算机内存中尚无参数资料">
        <source></source>
        <translation>There are no parameters in memory yet</translation>
    </message>
    <message id="参数传输中, 请等传输完成后再开启档案">
        <source></source>
        <translation>Parameters are being transferred: open the file when the transfer is done</translation>
    </message>
    <message id="参数映像 %1">
        <source></source>
        <translation>Parameter image %1</translation>
    </message>
    <message id="参数字 %1">
        <source></source>
        <translation>Parameter word %1</translation>
    </message>
    <message id="暂存器 %1">
        <source></source>
        <translation>Register %1</translation>
    </message>
    <message id="扩充参数 %1">
        <source></source>
        <translation>Extended parameter %1</translation>
    </message>
    <message id="功能位元 (通讯写入等)">
        <source></source>
        <translation>Function bits (comm write etc.)</translation>
    </message>
    <message id="项目">
        <source></source>
        <translation>Item</translation>
    </message>
    <message id="名称">
        <source></source>
        <translation>Name</translation>
    </message>
    <message id="写入值">
        <source></source>
        <translation>Written</translation>
    </message>
    <message id="控制器值">
        <source></source>
        <translation>Controller</translation>
    </message>
    <message id="核对">
        <source></source>
        <translation>Check</translation>
    </message>
    <message id="快速搜寻">
        <source></source>
        <translation>Fast search</translation>
    </message>
    <message id="[discovery] FastReplyMs = %1 不是 0 至 %2 的毫秒数, 使用 %3">
        <source></source>
        <translation>[discovery] FastReplyMs = %1 is not a number of milliseconds from 0 to %2; using %3</translation>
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
    <message id="重复传送">
        <source></source>
        <translation>Repeat</translation>
    </message>
    <message id="Korvex控制器更新软件档案(*.kvc)|*.KVC">
        <source></source>
        <translation>Korvex controller firmware files (*.kvc)|*.KVC</translation>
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
        <translation>Korvex record files (*.rec)|*.REC</translation>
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
    <message id="监控机台 %1">
        <source></source>
        <translation>Monitor slot %1</translation>
    </message>
    <message id="监控机台 %1 (联机中)">
        <source></source>
        <translation>Monitor slot %1 (connected)</translation>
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
    <message id="档案中没有可写入的资料, 无法更新 !">
        <source></source>
        <translation>The file holds no data to write: no update</translation>
    </message>
    <message id="KVM/KVN软件版本更新程序">
        <source></source>
        <translation>KVM/KVN Firmware Update</translation>
    </message>
    <message id="开启档案">
        <source></source>
        <translation>Open file</translation>
    </message>
    <message id="机种名称">
        <source></source>
        <translation>Model</translation>
    </message>
    <message id="检查码">
        <source></source>
        <translation>Checksum</translation>
    </message>
    <message id="软件更新">
        <source></source>
        <translation>Update</translation>
    </message>
    <message id="软件更新进行中, 关闭视窗将中断更新, 控制器可能停在更新程序中. 确定要关闭吗 ?">
        <source></source>
        <translation>The firmware update is running. Closing the window stops it and may leave the controller in its boot loader. Close anyway?</translation>
    </message>
    <message id="讯息提醒">
        <source></source>
        <translation>Notice</translation>
    </message>
    <message id="密码">
        <source></source>
        <translation>Password</translation>
    </message>
    <message id="更新程序有密码保护,请输入密码">
        <source></source>
        <translation>The firmware update is protected by a password. Enter the password.</translation>
    </message>
    <message id="密码输入">
        <source></source>
        <translation>Password</translation>
    </message>
    <message id="Option byte 错误: 控制器回应 %1, 设定值 (korvex.conf [controller] OptionBytes) 为 %2, 未清除内存">
        <source></source>
        <translation>Option byte error: the controller answered %1, the setting (korvex.conf [controller] OptionBytes) is %2; memory not erased</translation>
    </message>
    <message id="软件更新已中断, 控制器可能停在更新程序中, 请重新执行软件更新">
        <source></source>
        <translation>Firmware update stopped. The controller may be left in its boot loader: run the firmware update again.</translation>
    </message>
    <message id="COM Port %1 不存在 !">
        <source></source>
        <translation>COM port %1 does not exist</translation>
    </message>
    <message id="站号 %1 是 %2, 不是更新档案的机种 KVN: 未写入任何资料">
        <source></source>
        <translation>Station %1 is a %2, not a KVN as the update file needs: nothing written</translation>
    </message>
    <message id="站号 %1 的回应不是 KVN 的识别资料: 未写入任何资料">
        <source></source>
        <translation>Station %1 did not answer as a KVN: nothing written</translation>
    </message>
    <message id="启动更新程序功能失败: %1 设备已断线, 无法切换到更新程序的 38400 8N1">
        <source></source>
        <translation>Starting the boot loader failed: %1 was disconnected and cannot switch to the boot loader&apos;s 38400 8N1</translation>
    </message>
    <message id="启动更新程序功能失败: %1 无法切换到更新程序的 38400 8N1 (设备不接受此设定或已断线)">
        <source></source>
        <translation>Starting the boot loader failed: %1 cannot switch to the boot loader&apos;s 38400 8N1 (the device refuses the setting or was disconnected)</translation>
    </message>
    <message id="%1: 不是一般档案, 不读取">
        <source></source>
        <translation>%1: not a regular file, not read</translation>
    </message>
    <message id="%1: 档案超过 %2 MB, 不读取; 使用预设设定">
        <source></source>
        <translation>%1: the file is larger than %2 MB, not read; using the default settings</translation>
    </message>
    <message id="%1:%2: 段落标题应写成 [名称], 此行略过">
        <source></source>
        <translation>%1:%2: a section heading is written [name]; line skipped</translation>
    </message>
    <message id="%1:%2: 应写成 %3名称 = 值%3, 此行略过">
        <source></source>
        <translation>%1:%2: write it as %3name = value%3; line skipped</translation>
    </message>
    <message id="[%1] %2 = %3 不是0 到 0xFFFF 的数字, 使用 %4">
        <source></source>
        <translation>[%1] %2 = %3 is not a number from 0 to 0xFFFF; using %4</translation>
    </message>
    <message id="[%1] %2 = %3 不是两个字节 (例如 0xAA,0x55), 使用 %4">
        <source></source>
        <translation>[%1] %2 = %3 is not two bytes (such as 0xAA,0x55); using %4</translation>
    </message>
    <message id="[%1] %2 为空, 使用默认值">
        <source></source>
        <translation>[%1] %2 is empty; using the default</translation>
    </message>
    <message id="通讯端口号 %1 (应为 0-%2)">
        <source></source>
        <translation>COM port number %1 (must be 0-%2)</translation>
    </message>
    <message id="波特率索引 %1 (应为 0-4)">
        <source></source>
        <translation>Baud rate index %1 (must be 0-4)</translation>
    </message>
    <message id="同位码 3 (应为 0-2)">
        <source></source>
        <translation>Parity code 3 (must be 0-2)</translation>
    </message>
    <message id="%1 无法使用联机设定: %2 (设定字 %3), 请在 PC 联机设定中重新选择">
        <source></source>
        <translation>%1 cannot use the link settings: %2 (settings word %3). Choose them again in the PC link settings.</translation>
    </message>
    <message id="波特率 %1, 波特率索引 %2 不在 0-4">
        <source></source>
        <translation>baud rate %1, baud rate index %2 not in 0-4</translation>
    </message>
    <message id="波特率 %1">
        <source></source>
        <translation>baud rate %1</translation>
    </message>
    <message id="资料位元 %1, 停止位元 %2">
        <source></source>
        <translation>data bits %1, stop bits %2</translation>
    </message>
    <message id="装置不接受 %1">
        <source></source>
        <translation>the device does not accept %1</translation>
    </message>
    <message id="[link] WireCheck = %1 不是 auto, on 或 off, 使用 auto">
        <source></source>
        <translation>[link] WireCheck = %1 is not auto, on or off; using auto</translation>
    </message>
    <message id="接收资料超过 Modbus 最大长度 256 字节, 已停止接收 !">
        <source></source>
        <translation>The reply is longer than Modbus allows (256 bytes): receiving stopped</translation>
    </message>
    <message id="接收资料超过 Modbus 最大长度 513 字元, 已停止接收 !">
        <source></source>
        <translation>The reply is longer than Modbus allows (513 characters): receiving stopped</translation>
    </message>
    <message id="广播指令已送出 (站号 00 不回应)">
        <source></source>
        <translation>Broadcast sent (station 00 does not reply)</translation>
    </message>
    <message id="回应早于请求送完, 已丢弃">
        <source></source>
        <translation>A reply came before the request was sent: dropped</translation>
    </message>
    <message id="回应早于请求送完, 已丢弃; 线路另一端若不经实体线路即时回应 (虚拟终端), 请将 korvex.conf [link] WireCheck 设为 off (或 --wire-check off)">
        <source></source>
        <translation>A reply came before the request was sent: dropped. If the far end answers at once without a real line (a pseudo-terminal), set korvex.conf [link] WireCheck to off (or --wire-check off)</translation>
    </message>
    <message id="[link] RtuGapMs = %1 不是 0 至 %2 的毫秒数, 使用 %3">
        <source></source>
        <translation>[link] RtuGapMs = %1 is not a number of milliseconds from 0 to %2; using %3</translation>
    </message>
    <message id="磁盘已满">
        <source></source>
        <translation>the disk is full</translation>
    </message>
    <message id="文件夹不存在">
        <source></source>
        <translation>the folder does not exist</translation>
    </message>
    <message id="没有存取权限">
        <source></source>
        <translation>permission denied</translation>
    </message>
    <message id="磁盘为只读">
        <source></source>
        <translation>the disk is read-only</translation>
    </message>
    <message id="是文件夹, 不是一般档案">
        <source></source>
        <translation>a folder, not a regular file</translation>
    </message>
    <message id="不是一般档案">
        <source></source>
        <translation>not a regular file</translation>
    </message>
    <message id="磁盘读写错误">
        <source></source>
        <translation>disk read/write error</translation>
    </message>
    <message id="符号链接形成循环">
        <source></source>
        <translation>too many levels of symbolic links</translation>
    </message>
    <message id="档名过长">
        <source></source>
        <translation>the file name is too long</translation>
    </message>
    <message id="档案已存在">
        <source></source>
        <translation>the file already exists</translation>
    </message>
    <message id="档案正被执行, 无法写入">
        <source></source>
        <translation>the file is being run and cannot be written</translation>
    </message>
    <message id="开启的档案过多">
        <source></source>
        <translation>too many open files</translation>
    </message>
    <message id="设备忙碌中">
        <source></source>
        <translation>the device is busy</translation>
    </message>
    <message id="设备不存在">
        <source></source>
        <translation>the device does not exist</translation>
    </message>
    <message id="不是串口设备">
        <source></source>
        <translation>not a serial device</translation>
    </message>
    <message id="设备不接受这项设定">
        <source></source>
        <translation>the device does not accept this setting</translation>
    </message>
    <message id="设备暂时无法使用">
        <source></source>
        <translation>the device is not available for now</translation>
    </message>
    <message id="设备已关闭">
        <source></source>
        <translation>the device is closed</translation>
    </message>
    <message id="连线被拒绝">
        <source></source>
        <translation>connection refused</translation>
    </message>
    <message id="连线被对方中断">
        <source></source>
        <translation>the connection was reset by the far end</translation>
    </message>
    <message id="连线被中止">
        <source></source>
        <translation>the connection was aborted</translation>
    </message>
    <message id="没有回应">
        <source></source>
        <translation>no response</translation>
    </message>
    <message id="无法到达主机">
        <source></source>
        <translation>the host cannot be reached</translation>
    </message>
    <message id="网络无法到达">
        <source></source>
        <translation>the network cannot be reached</translation>
    </message>
    <message id="网络无法使用">
        <source></source>
        <translation>the network is down</translation>
    </message>
    <message id="地址无法使用">
        <source></source>
        <translation>the address is not available</translation>
    </message>
    <message id="系统错误 %1">
        <source></source>
        <translation>system error %1</translation>
    </message>
    <message id="其它">
        <source></source>
        <translation>Other</translation>
    </message>
    <message id="通讯协议设定">
        <source></source>
        <translation>Link settings</translation>
    </message>
    <message id="参数传输">
        <source></source>
        <translation>Parameters</translation>
    </message>
    <message id="选单设定">
        <source></source>
        <translation>Menu Settings</translation>
    </message>
    <message id="机台搜寻">
        <source></source>
        <translation>Search</translation>
    </message>
    <message id="机台设定变更">
        <source></source>
        <translation>Station reconfiguration</translation>
    </message>
    <message id="进行中">
        <source></source>
        <translation>Running</translation>
    </message>
    <message id="检查码错误">
        <source></source>
        <translation>Checksum error</translation>
    </message>
    <message id="格式错误">
        <source></source>
        <translation>Format error</translation>
    </message>
    <message id="异常回应">
        <source></source>
        <translation>Exception</translation>
    </message>
    <message id="回应不符">
        <source></source>
        <translation>Echo mismatch</translation>
    </message>
    <message id="站号不符">
        <source></source>
        <translation>Wrong station</translation>
    </message>
    <message id="广播">
        <source></source>
        <translation>Broadcast</translation>
    </message>
    <message id="丢弃的资料">
        <source></source>
        <translation>Dropped data</translation>
    </message>
    <message id="未完成">
        <source></source>
        <translation>Unfinished</translation>
    </message>
    <message id="设备断线">
        <source></source>
        <translation>Port lost</translation>
    </message>
    <message id="站 %1 读 %2 数量 %3">
        <source></source>
        <translation>Station %1 read %2 count %3</translation>
    </message>
    <message id="站 %1 读位元 %2 数量 %3">
        <source></source>
        <translation>Station %1 read bits %2 count %3</translation>
    </message>
    <message id="站 %1 写 %2 值 %3">
        <source></source>
        <translation>Station %1 write %2 value %3</translation>
    </message>
    <message id="站 %1 写位元 %2 值 %3">
        <source></source>
        <translation>Station %1 write bit %2 value %3</translation>
    </message>
    <message id="站 %1 写 %2 数量 %3">
        <source></source>
        <translation>Station %1 write %2 count %3</translation>
    </message>
    <message id="站 %1 写 %2 数量 %3 资料 %4">
        <source></source>
        <translation>Station %1 write %2 count %3 data %4</translation>
    </message>
    <message id="站 %1 功能 %2">
        <source></source>
        <translation>Station %1 function %2</translation>
    </message>
    <message id="站 %1 功能 %2 资料 %3">
        <source></source>
        <translation>Station %1 function %2 data %3</translation>
    </message>
    <message id="站 %1 异常 %2 %3">
        <source></source>
        <translation>Station %1 exception %2 %3</translation>
    </message>
    <message id="站 %1 位元 %2">
        <source></source>
        <translation>Station %1 bits %2</translation>
    </message>
    <message id="站 %1 资料 %2">
        <source></source>
        <translation>Station %1 data %2</translation>
    </message>
    <message id="站 %1 已写 %2 数量 %3">
        <source></source>
        <translation>Station %1 written %2 count %3</translation>
    </message>
    <message id="站 %1 已写 %2 值 %3">
        <source></source>
        <translation>Station %1 written %2 value %3</translation>
    </message>
    <message id="写入纪录 长度 %1 标头 %2">
        <source></source>
        <translation>Write record length %1 header %2</translation>
    </message>
    <message id="校验 检查码 %1">
        <source></source>
        <translation>Verify checksum %1</translation>
    </message>
    <message id="%1 资料 %2">
        <source></source>
        <translation>%1 data %2</translation>
    </message>
    <message id="读取选项位元组 回应 %1">
        <source></source>
        <translation>Read option bytes reply %1</translation>
    </message>
    <message id="%1 状态 0x%2">
        <source></source>
        <translation>%1 status 0x%2</translation>
    </message>
    <message id="%1 (检查码错误)">
        <source></source>
        <translation>%1 (checksum error)</translation>
    </message>
    <message id="写入纪录">
        <source></source>
        <translation>Write record</translation>
    </message>
    <message id="抹除">
        <source></source>
        <translation>Erase</translation>
    </message>
    <message id="读取选项位元组">
        <source></source>
        <translation>Read option bytes</translation>
    </message>
    <message id="校验">
        <source></source>
        <translation>Verify</translation>
    </message>
    <message id="准备写入">
        <source></source>
        <translation>Prepare write</translation>
    </message>
    <message id="命令 %1">
        <source></source>
        <translation>Command %1</translation>
    </message>
    <message id="读位元">
        <source></source>
        <translation>Read bits</translation>
    </message>
    <message id="读取">
        <source></source>
        <translation>Read</translation>
    </message>
    <message id="写位元">
        <source></source>
        <translation>Write bit</translation>
    </message>
    <message id="写入">
        <source></source>
        <translation>Write</translation>
    </message>
    <message id="多笔写入">
        <source></source>
        <translation>Write multiple</translation>
    </message>
    <message id="控制器读取">
        <source></source>
        <translation>Controller read</translation>
    </message>
    <message id="控制器写入">
        <source></source>
        <translation>Controller write</translation>
    </message>
    <message id="自订指令">
        <source></source>
        <translation>Custom command</translation>
    </message>
    <message id="无法建立通讯记录档 %1 : %2">
        <source></source>
        <translation>Cannot create the traffic log file %1: %2</translation>
    </message>
    <message id="通讯记录档 %1 写入失败: %2, 之后的通讯记录不再写入">
        <source></source>
        <translation>Writing the traffic log file %1 failed: %2; no further traffic is logged</translation>
    </message>
    <message id="(标准错误)">
        <source></source>
        <translation>(standard error)</translation>
    </message>
    <message id="无法解码">
        <source></source>
        <translation>Cannot be decoded</translation>
    </message>
    <message id="运转阶层">
        <source></source>
        <translation>Operation level</translation>
    </message>
    <message id="调整阶层">
        <source></source>
        <translation>Adjustment level</translation>
    </message>
    <message id="设定阶层">
        <source></source>
        <translation>Setting level</translation>
    </message>
    <message id="运转">
        <source></source>
        <translation>Oper</translation>
    </message>
    <message id="调整">
        <source></source>
        <translation>Adj</translation>
    </message>
    <message id="隐藏">
        <source></source>
        <translation>Hidden</translation>
    </message>
    <message id="显示">
        <source></source>
        <translation>Shown</translation>
    </message>
    <message id="单一选单设定">
        <source></source>
        <translation>Single Menu Item</translation>
    </message>
    <message id="选单编号">
        <source></source>
        <translation>Menu number</translation>
    </message>
    <message id="选单阶层">
        <source></source>
        <translation>Menu level</translation>
    </message>
    <message id="属性">
        <source></source>
        <translation>Attribute</translation>
    </message>
    <message id="全选单设定">
        <source></source>
        <translation>All Menu Items</translation>
    </message>
    <message id="读取全部">
        <source></source>
        <translation>Read all</translation>
    </message>
    <message id="写入全部">
        <source></source>
        <translation>Write all</translation>
    </message>
    <message id="阶层">
        <source></source>
        <translation>Level</translation>
    </message>
    <message id="正在读取">
        <source></source>
        <translation>Reading</translation>
    </message>
    <message id="正在写入">
        <source></source>
        <translation>Writing</translation>
    </message>
    <message id="选单设定只适用于KV7: 请先在监控程序中选择一台联机中的KV7机台">
        <source></source>
        <translation>Menu settings are for the KV7 only: first choose a connected KV7 in the monitor</translation>
    </message>
    <message id="选单读写进行中, 请等候完成">
        <source></source>
        <translation>The menu items are being read or written: wait until it is done</translation>
    </message>
    <message id="阶层或属性超出范围: %1">
        <source></source>
        <translation>Level or attribute out of range: %1</translation>
    </message>
    <message id="选单读取中断: %1, %2">
        <source></source>
        <translation>Reading the menu stopped at %1: %2</translation>
    </message>
    <message id="选单写入中断: %1, %2">
        <source></source>
        <translation>Writing the menu stopped at %1: %2</translation>
    </message>
    <message id="监控机台已停止或已改选其它机台">
        <source></source>
        <translation>The monitor slot was stopped or another station was chosen</translation>
    </message>
    <message id="阶层超出范围 (0 至 2): %1 = %2">
        <source></source>
        <translation>Level out of range (0 to 2): %1 = %2</translation>
    </message>
    <message id="属性超出范围 (0 或 1): %1 = %2">
        <source></source>
        <translation>Attribute out of range (0 or 1): %1 = %2</translation>
    </message>
    <message id="%1: 联机设定字 %2 的栏位超出范围: %3; 这些栏位改用预设值 (使用设定字 %4)">
        <source></source>
        <translation>%1: link settings word %2 has fields out of range: %3; those fields take their defaults (using word %4)</translation>
    </message>
    <message id="更新程序有密码保护,请输入密码: ">
        <source></source>
        <translation>The firmware update is protected by a password. Password: </translation>
    </message>
    <message id="密码 (4 位十六进制数字): ">
        <source></source>
        <translation>Password (4 hexadecimal digits): </translation>
    </message>
    <message id="输入超过 %1 个字元">
        <source></source>
        <translation>More than %1 characters</translation>
    </message>
    <message id="%1 是 (%2)">
        <source></source>
        <translation>%1 Yes (%2)</translation>
    </message>
    <message id="%1 否 (%2)">
        <source></source>
        <translation>%1 No (%2)</translation>
    </message>
    <message id="通讯埠无法设定, 未搜寻: %1 (原始串口服务器保持自己的通讯设定, 只搜寻 PC 联机设定 %2 %3%4%5)">
        <source></source>
        <translation>The COM port cannot take these settings, not searched: %1 (a raw device server keeps its own line settings; only the PC&apos;s link settings %2 %3%4%5 are searched)</translation>
    </message>
    <message id="档案">
        <source></source>
        <translation>File</translation>
    </message>
    <message id="参数">
        <source></source>
        <translation>Parameters</translation>
    </message>
    <message id="检视">
        <source></source>
        <translation>View</translation>
    </message>
    <message id="监控">
        <source></source>
        <translation>Monitor</translation>
    </message>
    <message id="开启旧档">
        <source></source>
        <translation>Open...</translation>
    </message>
    <message id="储存档案">
        <source></source>
        <translation>Save</translation>
    </message>
    <message id="过程控制规划">
        <source></source>
        <translation>Ramp/soak programs</translation>
    </message>
    <message id="选单阶层及隐藏设定">
        <source></source>
        <translation>Menu levels and hiding</translation>
    </message>
    <message id="参数设定">
        <source></source>
        <translation>Parameter settings</translation>
    </message>
    <message id="量测值纪录图形">
        <source></source>
        <translation>PV recorder</translation>
    </message>
    <message id="关闭监控程序">
        <source></source>
        <translation>Close the monitor</translation>
    </message>
    <message id="继续监控">
        <source></source>
        <translation>Continue monitoring</translation>
    </message>
    <message id="冷接点温度">
        <source></source>
        <translation>CJ temperature</translation>
    </message>
    <message id="周期时间">
        <source></source>
        <translation>Poll cycle</translation>
    </message>
    <message id="要求次数">
        <source></source>
        <translation>Requests</translation>
    </message>
    <message id="错误次数">
        <source></source>
        <translation>Errors</translation>
    </message>
    <message id="通讯地址 %1 没有回应,已停止联机">
        <source></source>
        <translation>Station %1 does not answer: polling stopped</translation>
    </message>
    <message id="输入电压">
        <source></source>
        <translation>Input voltage</translation>
    </message>
    <message id="冷接点电压">
        <source></source>
        <translation>CJ voltage</translation>
    </message>
    <message id="%1 (解锁后仍被拒绝,请检查 korvex.conf 中 [controller] 的 UnlockWord)">
        <source></source>
        <translation>%1 (refused after the unlock: check UnlockWord under [controller] in korvex.conf)</translation>
    </message>
    <message id="%1, 监控继续, 等待装置重新连接 ...">
        <source></source>
        <translation>%1; monitoring goes on, waiting for the device to come back...</translation>
    </message>
    <message id="%1 已重新连接, 监控继续">
        <source></source>
        <translation>%1 is back; monitoring goes on</translation>
    </message>
    <message id="通讯线路不可靠 (回应重复、延迟或不完整), 传输无法正确完成">
        <source></source>
        <translation>The line is unreliable (replies duplicated, late or incomplete): the transfer could not be completed</translation>
    </message>
    <message id="MQTT 地址须为 mqtt://主机[:端口]/前缀 或 mqtts://主机[:端口]/前缀">
        <source></source>
        <translation>The MQTT address must be mqtt://HOST[:PORT]/PREFIX or mqtts://HOST[:PORT]/PREFIX</translation>
    </message>
    <message id="MQTT 地址不可含用户名称或密码: 请用凭证文件 (--mqtt-credentials)">
        <source></source>
        <translation>The MQTT address must not hold a user name or password: use a credentials file (--mqtt-credentials)</translation>
    </message>
    <message id="MQTT 地址的端口须为 1..65535">
        <source></source>
        <translation>The MQTT address&apos;s port must be 1..65535</translation>
    </message>
    <message id="MQTT 地址缺少主题前缀 (例如 mqtt://localhost/korvex)">
        <source></source>
        <translation>The MQTT address has no topic prefix (e.g. mqtt://localhost/korvex)</translation>
    </message>
    <message id="MQTT 主题前缀不可含 + 或 #">
        <source></source>
        <translation>The MQTT topic prefix must not contain + or #</translation>
    </message>
    <message id="无法读取 MQTT 凭证文件">
        <source></source>
        <translation>Cannot read the MQTT credentials file</translation>
    </message>
    <message id="MQTT 凭证文件可被其他用户读取, 不予使用 (请执行 chmod 600)">
        <source></source>
        <translation>The MQTT credentials file can be read by other users and is not used (run chmod 600)</translation>
    </message>
    <message id="MQTT 凭证文件不是一般文件">
        <source></source>
        <translation>The MQTT credentials file is not a regular file</translation>
    </message>
    <message id="MQTT 凭证文件缺少 user = 名称">
        <source></source>
        <translation>The MQTT credentials file has no user = NAME</translation>
    </message>
    <message id="MQTT 凭证文件中无法读取的一行">
        <source></source>
        <translation>Unreadable line in the MQTT credentials file</translation>
    </message>
    <message id="无法连线到 MQTT 代理 %1">
        <source></source>
        <translation>Cannot connect to the MQTT broker %1</translation>
    </message>
    <message id="代理未回应">
        <source></source>
        <translation>the broker does not answer</translation>
    </message>
    <message id="%1, %2 秒后重试">
        <source></source>
        <translation>%1; retrying in %2 s</translation>
    </message>
    <message id="与 MQTT 代理的连线中断 %1">
        <source></source>
        <translation>Connection to the MQTT broker %1 lost</translation>
    </message>
    <message id="已连线到 MQTT 代理 %1">
        <source></source>
        <translation>Connected to the MQTT broker %1</translation>
    </message>
    <message id="MQTT 代理拒绝登入 (用户名称或密码错误, 或未获授权)">
        <source></source>
        <translation>The MQTT broker refuses the login (wrong user name or password, or not authorised)</translation>
    </message>
    <message id="MQTT 代理拒绝连线 %1">
        <source></source>
        <translation>The MQTT broker %1 refuses the connection</translation>
    </message>
    <message id="无法设定 MQTT 的 TLS">
        <source></source>
        <translation>Cannot set up TLS for MQTT</translation>
    </message>
    <message id="写入未开启 (须同时有 --mqtt-writes 与 korvex.conf [mqtt] Writes = on)">
        <source></source>
        <translation>Writes are off (they need both --mqtt-writes and korvex.conf [mqtt] Writes = on)</translation>
    </message>
    <message id="此站号未在监控中">
        <source></source>
        <translation>This station is not monitored</translation>
    </message>
    <message id="无此写入项目 (sv/set 或 run/set)">
        <source></source>
        <translation>No such write (sv/set or run/set)</translation>
    </message>
    <message id="须为 run 或 stop">
        <source></source>
        <translation>must be run or stop</translation>
    </message>
    <message id="等候中的写入过多">
        <source></source>
        <translation>Too many writes waiting</translation>
    </message>
    <message id="输入超过可用的字元数">
        <source></source>
        <translation>More characters than the controller takes</translation>
    </message>
    <message id="未能读取此站的参数">
        <source></source>
        <translation>The station&apos;s parameters could not be read</translation>
    </message>
    <message id="站台不再回应">
        <source></source>
        <translation>The station no longer answers</translation>
    </message>
    <message id="无法建立纪录档案 %1: %2">
        <source></source>
        <translation>Cannot create the record file %1: %2</translation>
    </message>
    <message id="无法写入纪录档案 %1: %2">
        <source></source>
        <translation>Cannot write the record file %1: %2</translation>
    </message>
    <message id="%1, 已停止存盘, 纪录继续">
        <source></source>
        <translation>%1; saving stopped, recording goes on</translation>
    </message>
    <message id="档案短于 12 字节, 不是纪录档案">
        <source></source>
        <translation>shorter than 12 bytes: not a record file</translation>
    </message>
    <message id="档案在重播中变短或已被删除">
        <source></source>
        <translation>the file became shorter or was deleted during the replay</translation>
    </message>
    <message id="档案不存在">
        <source></source>
        <translation>the file does not exist</translation>
    </message>
    <message id="纪录编号超出档案">
        <source></source>
        <translation>record number beyond the end of the file</translation>
    </message>
    <message id="无法写入 CSV 档案">
        <source></source>
        <translation>Cannot write the CSV file</translation>
    </message>
    <message id="%1, 纪录继续 (无数值), 等待装置重新连接 ...">
        <source></source>
        <translation>%1; recording goes on (no values), waiting for the device to come back...</translation>
    </message>
    <message id="%1 已重新连接, 纪录继续">
        <source></source>
        <translation>%1 is back; recording goes on</translation>
    </message>
    <message id="监控机台  %1%2">
        <source></source>
        <translation>Slot %1: %2</translation>
    </message>
    <message id="黑">
        <source></source>
        <translation>Black</translation>
    </message>
    <message id="褐红">
        <source></source>
        <translation>Maroon</translation>
    </message>
    <message id="绿">
        <source></source>
        <translation>Green</translation>
    </message>
    <message id="橄榄">
        <source></source>
        <translation>Olive</translation>
    </message>
    <message id="海军蓝">
        <source></source>
        <translation>Navy</translation>
    </message>
    <message id="紫">
        <source></source>
        <translation>Purple</translation>
    </message>
    <message id="青">
        <source></source>
        <translation>Teal</translation>
    </message>
    <message id="灰">
        <source></source>
        <translation>Grey</translation>
    </message>
    <message id="银">
        <source></source>
        <translation>Silver</translation>
    </message>
    <message id="红">
        <source></source>
        <translation>Red</translation>
    </message>
    <message id="黄绿">
        <source></source>
        <translation>Lime</translation>
    </message>
    <message id="黄">
        <source></source>
        <translation>Yellow</translation>
    </message>
    <message id="蓝">
        <source></source>
        <translation>Blue</translation>
    </message>
    <message id="紫红">
        <source></source>
        <translation>Fuchsia</translation>
    </message>
    <message id="水绿">
        <source></source>
        <translation>Aqua</translation>
    </message>
    <message id="白">
        <source></source>
        <translation>White</translation>
    </message>
    <message id="通讯地址 %1">
        <source></source>
        <translation>Address %1</translation>
    </message>
    <message id="Korvex控制器记录程序">
        <source></source>
        <translation>Korvex Controller Recorder</translation>
    </message>
    <message id="纪录资料存盘">
        <source></source>
        <translation>Save the recording to a file</translation>
    </message>
    <message id="显示记录资料">
        <source></source>
        <translation>Replay a record file</translation>
    </message>
    <message id="把重播中的纪录档案导出为 CSV 档案">
        <source></source>
        <translation>Export the record file being replayed as CSV</translation>
    </message>
    <message id="取样时间">
        <source></source>
        <translation>Sample time</translation>
    </message>
    <message id="执行次数">
        <source></source>
        <translation>Records</translation>
    </message>
    <message id="播放">
        <source></source>
        <translation>Play</translation>
    </message>
    <message id="离开温度记录程序">
        <source></source>
        <translation>Exit the recorder</translation>
    </message>
    <message id="显示方式">
        <source></source>
        <translation>Scale</translation>
    </message>
    <message id="自动刻度">
        <source></source>
        <translation>Automatic</translation>
    </message>
    <message id="固定刻度">
        <source></source>
        <translation>Fixed</translation>
    </message>
    <message id="最大刻度">
        <source></source>
        <translation>Max</translation>
    </message>
    <message id="最小刻度">
        <source></source>
        <translation>Min</translation>
    </message>
    <message id="背景颜色">
        <source></source>
        <translation>Background</translation>
    </message>
    <message id="已导出 %1 笔纪录至 %2">
        <source></source>
        <translation>%1 records exported to %2</translation>
    </message>
    <message id="MQTT 代理拒绝连线">
        <source></source>
        <translation>The MQTT broker refuses the connection</translation>
    </message>
</context>
</TS>
