// A serial line reached through a serial device server over TCP: "tcp://HOST:PORT" names a
// raw server, which carries the bytes of the line and keeps its own line settings.
#pragma once

#include <optional>
#include <string>

namespace korvex::platform {

struct NetworkAddress {
    std::string Host;
    int Port = 0;
};

// True when `path` names a line behind a device server rather than a local device.
bool IsNetworkPath(const std::string& path);
// "tcp://HOST:PORT" -> host and port (1..65535); nothing when the text is not of that form.
std::optional<NetworkAddress> ParseNetworkPath(const std::string& path);

// How long opening waits for the server to accept the connection.
inline constexpr int kConnectTimeoutMs = 5000;

}  // namespace korvex::platform
