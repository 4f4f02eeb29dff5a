// What the MQTT client tells the operator.
#pragma once

namespace korvex::mqtt::texts {

inline constexpr const char* kBadUrl =
    "MQTT 地址须为 mqtt://主机[:端口]/前缀 或 mqtts://主机[:端口]/前缀";
inline constexpr const char* kLoginInUrl =
    "MQTT 地址不可含用户名称或密码: 请用凭证文件 (--mqtt-credentials)";
inline constexpr const char* kBadPort = "MQTT 地址的端口须为 1..65535";
inline constexpr const char* kNoPrefix = "MQTT 地址缺少主题前缀 (例如 mqtt://localhost/korvex)";
inline constexpr const char* kBadPrefix = "MQTT 主题前缀不可含 + 或 #";
inline constexpr const char* kCredentialsUnreadable = "无法读取 MQTT 凭证文件";
inline constexpr const char* kCredentialsOpen =
    "MQTT 凭证文件可被其他用户读取, 不予使用 (请执行 chmod 600)";
inline constexpr const char* kCredentialsNotRegular = "MQTT 凭证文件不是一般文件";
inline constexpr const char* kCredentialsNoUser = "MQTT 凭证文件缺少 user = 名称";
inline constexpr const char* kCredentialsLine = "MQTT 凭证文件中无法读取的一行";
inline constexpr const char* kCannotConnect = "无法连线到 MQTT 代理";
inline constexpr const char* kNoAnswer = "代理未回应";
inline constexpr const char* kRetryIn = "秒后重试";
inline constexpr const char* kConnectionLost = "与 MQTT 代理的连线中断";
inline constexpr const char* kConnected = "已连线到 MQTT 代理";
inline constexpr const char* kLoginRefused = "MQTT 代理拒绝登入 (用户名称或密码错误, 或未获授权)";
inline constexpr const char* kRefused = "MQTT 代理拒绝连线";
inline constexpr const char* kTlsSetup = "无法设定 MQTT 的 TLS";

// Writes that come over MQTT.
inline constexpr const char* kWritesOff =
    "写入未开启 (须同时有 --mqtt-writes 与 korvex.conf [mqtt] Writes = on)";
inline constexpr const char* kNotMonitored = "此站号未在监控中";
inline constexpr const char* kUnknownRequest = "无此写入项目 (sv/set 或 run/set)";
inline constexpr const char* kRunOrStop = "须为 run 或 stop";
inline constexpr const char* kBusy = "等候中的写入过多";
inline constexpr const char* kTooLong = "输入超过可用的字元数";
inline constexpr const char* kNoBlock = "未能读取此站的参数";
inline constexpr const char* kGone = "站台不再回应";

}  // namespace korvex::mqtt::texts
