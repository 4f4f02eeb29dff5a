#include "platform/tcp_line.h"

#include <charconv>

namespace korvex::platform {

namespace {
constexpr const char* kTcpScheme = "tcp://";
}

bool IsNetworkPath(const std::string& path) { return path.rfind(kTcpScheme, 0) == 0; }

std::optional<NetworkAddress> ParseNetworkPath(const std::string& path) {
    if (!IsNetworkPath(path)) return std::nullopt;
    const std::string rest = path.substr(std::char_traits<char>::length(kTcpScheme));
    const auto colon = rest.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= rest.size()) return std::nullopt;
    NetworkAddress address;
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
