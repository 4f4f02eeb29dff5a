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
inline constexpr const char* kRefused = KX_TR("MQTT 代理拒绝连线 %1");
inline constexpr const char* kTlsSetup = KX_TR("无法设定 MQTT 的 TLS");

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
