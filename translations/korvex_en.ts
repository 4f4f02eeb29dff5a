<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name></name>
    <message id="通讯端口使用中,请先结束其它程序!!!">
        <source></source>
        <translation>The COM port is in use: close the other program first.</translation>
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
    <message id="站号 %1 (%2) %3">
        <source></source>
        <translation>Station %1 (%2) %3</translation>
    </message>
    <message id="通讯埠无法设定, 未搜寻: %1">
        <source></source>
        <translation>The COM port cannot take these settings, not searched: %1</translation>
    </message>
    <message id="通讯埠无法设定, 未搜寻: %1 (原始串口服务器保持自己的通讯设定, 只搜寻 PC 联机设定 %2 %3%4%5)">
        <source></source>
        <translation>The COM port cannot take these settings, not searched: %1 (a raw device server keeps its own line settings; only the PC&apos;s link settings %2 %3%4%5 are searched)</translation>
    </message>
    <message id="读取全部">
        <source></source>
        <translation>Read all</translation>
    </message>
    <message id="写入全部">
        <source></source>
        <translation>Write all</translation>
    </message>
    <message id="读取监控机台设定值">
        <source></source>
        <translation>Read parameters from the station</translation>
    </message>
    <message id="参数值写入监控机台">
        <source></source>
        <translation>Download parameters to the station</translation>
    </message>
    <message id="比较档案与监控机台">
        <source></source>
        <translation>Compare file with station</translation>
    </message>
    <message id="广播写入">
        <source></source>
        <translation>Broadcast download</translation>
    </message>
    <message id="读取设定">
        <source></source>
        <translation>Read settings</translation>
    </message>
    <message id="写入设定">
        <source></source>
        <translation>Write settings</translation>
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
    <message id="离开">
        <source></source>
        <translation>Exit</translation>
    </message>
    <message id="开启旧档">
        <source></source>
        <translation>Open...</translation>
    </message>
    <message id="储存档案">
        <source></source>
        <translation>Save</translation>
    </message>
    <message id="另存新檔">
        <source></source>
        <translation>Save as...</translation>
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
    <message id="通讯地址">
        <source></source>
        <translation>Station</translation>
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
    <message id="样式步骤">
        <source></source>
        <translation>Pattern step</translation>
    </message>
    <message id="设定值">
        <source></source>
        <translation>Set value</translation>
    </message>
    <message id="剩余时间">
        <source></source>
        <translation>Remaining time</translation>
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
    <message id="监控机台 %1">
        <source></source>
        <translation>Monitor slot %1</translation>
    </message>
    <message id="监控机台 %1 (联机中)">
        <source></source>
        <translation>Monitor slot %1 (connected)</translation>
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
    <message id="不是一般档案">
        <source></source>
        <translation>not a regular file</translation>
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
    <message id="无法写入 CSV 档案 %1">
        <source></source>
        <translation>Cannot write the CSV file %1</translation>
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
    <message id="导出CSV">
        <source></source>
        <translation>Export CSV</translation>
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
    <message id="暂停">
        <source></source>
        <translation>Pause</translation>
    </message>
    <message id="停止">
        <source></source>
        <translation>Stop</translation>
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
    <message id="Korvex控制器记录档案 (*.rec)|*.REC">
        <source></source>
        <translation>Korvex record files (*.rec)|*.REC</translation>
    </message>
    <message id="MQTT 代理拒绝连线">
        <source></source>
        <translation>The MQTT broker refuses the connection</translation>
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
</context>
</TS>
