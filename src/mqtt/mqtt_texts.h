// What the MQTT client tells the operator.
#pragma once

#include "link/tr.h"

namespace korvex::mqtt::texts {

inline constexpr const char* kBadUrl =
    KX_TR("MQTT 地址须为 mqtt://主机[:端口]/前缀 或 mqtts://主机[:端口]/前缀");
inline constexpr const char* kLoginInUrl =
    KX_TR("MQTT 地址不可含用户名称或密码: 请用凭证文件 (--mqtt-credentials)");
inline constexpr const char* kBadPort = KX_TR("MQTT 地址的端口须为 1..65535");
inline constexpr const char* kNoPrefix =
    KX_TR("MQTT 地址缺少主题前缀 (例如 mqtt://localhost/korvex)");
inline constexpr const char* kBadPrefix = KX_TR("MQTT 主题前缀不可含 + 或 #");
inline constexpr const char* kCredentialsUnreadable = KX_TR("无法读取 MQTT 凭证文件");
inline constexpr const char* kCredentialsOpen =
    KX_TR("MQTT 凭证文件可被其他用户读取, 不予使用 (请执行 chmod 600)");
inline constexpr const char* kCredentialsNotRegular = KX_TR("MQTT 凭证文件不是一般文件");
inline constexpr const char* kCredentialsNoUser = KX_TR("MQTT 凭证文件缺少 user = 名称");
inline constexpr const char* kCredentialsLine = KX_TR("MQTT 凭证文件中无法读取的一行");
// %1: the broker, host:port.
inline constexpr const char* kCannotConnect = KX_TR("无法连线到 MQTT 代理 %1");
inline constexpr const char* kNoAnswer = KX_TR("代理未回应");
// %1: what went wrong, %2: the seconds until the next attempt.
inline constexpr const char* kRetryIn = KX_TR("%1, %2 秒后重试");
inline constexpr const char* kConnectionLost = KX_TR("与 MQTT 代理的连线中断 %1");
inline constexpr const char* kConnected = KX_TR("已连线到 MQTT 代理 %1");
inline constexpr const char* kLoginRefused =
    KX_TR("MQTT 代理拒绝登入 (用户名称或密码错误, 或未获授权)");
inline constexpr const char* kRefused = KX_TR("MQTT 代理拒绝连线");
// %1: the broker, host:port.
inline constexpr const char* kRefusedBy = KX_TR("MQTT 代理拒绝连线 %1");
inline constexpr const char* kTlsSetup = KX_TR("无法设定 MQTT 的 TLS");

// Why libmosquitto gave up, by its result code (ResultText).
inline constexpr const char* kOutOfMemory = KX_TR("记忆体不足");
inline constexpr const char* kProtocolError = KX_TR("MQTT 通讯协定错误");
inline constexpr const char* kInvalidInput = KX_TR("MQTT 函式库不接受这项设定");
inline constexpr const char* kNotConnected = KX_TR("未连线到 MQTT 代理");
inline constexpr const char* kNotFound = KX_TR("找不到所要的项目");
inline constexpr const char* kLost = KX_TR("连线已中断");
inline constexpr const char* kTlsError = KX_TR("TLS 加密连线错误 (凭证或设定不符)");
inline constexpr const char* kPayloadSize = KX_TR("讯息过长");
inline constexpr const char* kNotSupported = KX_TR("MQTT 代理或函式库不支援这项功能");
inline constexpr const char* kAuthFailed = KX_TR("MQTT 认证失败");
inline constexpr const char* kAclDenied = KX_TR("MQTT 代理不允许这个主题");
inline constexpr const char* kLookupFailed = KX_TR("找不到主机名称 (名称解析失败)");
inline constexpr const char* kProxyError = KX_TR("代理伺服器 (proxy) 错误");
inline constexpr const char* kMalformed = KX_TR("收到格式错误的 MQTT 资料");
inline constexpr const char* kKeepAlive = KX_TR("MQTT 代理在保持连线时间内未回应");
inline constexpr const char* kTlsHandshake = KX_TR("TLS 交握失败 (凭证不受信任或主机名称不符)");
inline constexpr const char* kTimeout = KX_TR("逾时");
inline constexpr const char* kAdministrative = KX_TR("MQTT 代理的管理者中断了连线");
inline constexpr const char* kLibraryError = KX_TR("MQTT 函式库错误 (代码 %1)");
// The broker's CONNACK codes of MQTT 3.1.1 (ConnackText).
inline constexpr const char* kConnackProtocol = KX_TR("MQTT 代理不接受此通讯协定版本");
inline constexpr const char* kConnackClientId = KX_TR("MQTT 代理不接受此用户端识别码");
inline constexpr const char* kConnackUnavailable = KX_TR("MQTT 代理暂时无法服务");
inline constexpr const char* kConnackLogin = KX_TR("用户名称或密码错误");
inline constexpr const char* kConnackNotAuthorised = KX_TR("未获授权");
inline constexpr const char* kConnackOther = KX_TR("MQTT 代理拒绝连线 (代码 %1)");

// Writes that come over MQTT.
inline constexpr const char* kWritesOff =
    KX_TR("写入未开启 (须同时有 --mqtt-writes 与 korvex.conf [mqtt] Writes = on)");
inline constexpr const char* kNotMonitored = KX_TR("此站号未在监控中");
inline constexpr const char* kUnknownRequest = KX_TR("无此写入项目 (sv/set 或 run/set)");
inline constexpr const char* kRunOrStop = KX_TR("须为 run 或 stop");
inline constexpr const char* kBusy = KX_TR("等候中的写入过多");
inline constexpr const char* kTooLong = KX_TR("输入超过可用的字元数");
inline constexpr const char* kNoBlock = KX_TR("未能读取此站的参数");
inline constexpr const char* kGone = KX_TR("站台不再回应");

}  // namespace korvex::mqtt::texts
