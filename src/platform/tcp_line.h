// A serial line reached through a serial device server over TCP: "tcp://HOST:PORT" names a
// raw server, which carries the bytes of the line and keeps its own line settings;
// "rfc2217://HOST:PORT" names a server that takes the line settings from the program (Telnet
// COM-port control) and carries the bytes inside a Telnet stream.
#pragma once

#include <optional>
#include <string>

namespace korvex::platform {

struct NetworkAddress {
    std::string Host;
    int Port = 0;
    // rfc2217://: the line settings go to the server, the bytes are Telnet data.
    bool ComPortControl = false;
};

// True when `path` names a line behind a device server rather than a local device.
bool IsNetworkPath(const std::string& path);
// "tcp://HOST:PORT" or "rfc2217://HOST:PORT" -> host and port (1..65535); nothing when the
// text is not of that form.
std::optional<NetworkAddress> ParseNetworkPath(const std::string& path);

// How long opening waits for the server to accept the connection.
inline constexpr int kConnectTimeoutMs = 5000;
// How long opening (and a change of the line settings) waits for an RFC 2217 server to
// answer the negotiation and acknowledge the settings.
inline constexpr int kNegotiationTimeoutMs = 3000;

}  // namespace korvex::platform
