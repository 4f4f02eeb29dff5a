// A serial line reached through a serial device server over TCP: "tcp://HOST:PORT" names a
// raw server, which carries the bytes of the line and keeps its own line settings;
// "rfc2217://HOST:PORT" names a server that takes the line settings from the program (Telnet
// COM-port control) and carries the bytes inside a Telnet stream.
#pragma once

#include <cstddef>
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
// A connection that a server ends before it carried any line byte is made again, at the next
// request, after this delay, doubled each time it ends so again, up to the last.
inline constexpr int kFirstReconnectMs = 1000;
inline constexpr int kLastReconnectMs = 30000;
// What a server may send while the program waits for that answer: the negotiation and a few
// replies of the line take some hundred bytes; a server that sends more is not negotiating.
inline constexpr long long kNegotiationByteLimit = 64 * 1024;
// Line bytes kept while the program waits for a server (they are handed on after the wait);
// a reply of the controllers is under 600 bytes.
inline constexpr std::size_t kHeldLineBytes = 4096;
// What may wait to be sent to a server; a server that does not take it (it stopped reading
// while it still makes the program answer) has stopped serving the line.
inline constexpr long long kServerBacklogBytes = 64 * 1024;
// What the program reads from a server ahead of the line's handling.
inline constexpr long long kServerReadBufferBytes = 64 * 1024;

}  // namespace korvex::platform
