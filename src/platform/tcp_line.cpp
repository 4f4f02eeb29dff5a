#include "platform/tcp_line.h"

#include <charconv>
#include <string_view>

namespace korvex::platform {

namespace {

constexpr std::string_view kTcpScheme = "tcp://";
constexpr std::string_view kComPortScheme = "rfc2217://";

bool StartsWith(const std::string& path, std::string_view prefix) {
    return path.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

bool IsNetworkPath(const std::string& path) {
    return StartsWith(path, kTcpScheme) || StartsWith(path, kComPortScheme);
}

std::optional<NetworkAddress> ParseNetworkPath(const std::string& path) {
    NetworkAddress address;
    address.ComPortControl = StartsWith(path, kComPortScheme);
    if (!address.ComPortControl && !StartsWith(path, kTcpScheme)) return std::nullopt;
    const std::string rest =
        path.substr((address.ComPortControl ? kComPortScheme : kTcpScheme).size());
    const auto colon = rest.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= rest.size()) return std::nullopt;
    address.Host = rest.substr(0, colon);
    // An IPv6 literal comes in brackets: tcp://[::1]:4001.
    if (address.Host.front() == '[') {
        if (address.Host.size() < 3 || address.Host.back() != ']') return std::nullopt;
        address.Host = address.Host.substr(1, address.Host.size() - 2);
    }
    const char* first = rest.data() + colon + 1;
    const char* last = rest.data() + rest.size();
    const auto [end, ec] = std::from_chars(first, last, address.Port);
    if (ec != std::errc() || end != last || address.Port < 1 || address.Port > 65535)
        return std::nullopt;
    return address;
}

}  // namespace korvex::platform
