#include "mqtt/mqtt_settings.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "mqtt/mqtt_texts.h"

namespace korvex::mqtt {

namespace {

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Files of a few lines; anything longer is not a credentials file.
constexpr std::streamsize kMaxCredentialsBytes = 64 * 1024;

}  // namespace

std::optional<BrokerAddress> ParseBrokerAddress(const std::string& text, std::string& problem) {
    BrokerAddress a;
    std::string rest;
    if (text.rfind("mqtt://", 0) == 0) {
        rest = text.substr(7);
    } else if (text.rfind("mqtts://", 0) == 0) {
        a.Tls = true;
        a.Port = kDefaultTlsPort;
        rest = text.substr(8);
    } else {
        problem = korvex::text::Tr(texts::kBadUrl) + ": " + text;
        return std::nullopt;
    }
    const auto slash = rest.find('/');
    std::string hostPort = rest.substr(0, slash);
    a.Prefix = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    while (!a.Prefix.empty() && a.Prefix.back() == '/') a.Prefix.pop_back();
    std::string portText;
    if (!hostPort.empty() && hostPort.front() == '[') {
        const auto close = hostPort.find(']');
        if (close == std::string::npos) {
            problem = korvex::text::Tr(texts::kBadUrl) + ": " + text;
            return std::nullopt;
        }
        a.Host = hostPort.substr(1, close - 1);
        const std::string after = hostPort.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                problem = korvex::text::Tr(texts::kBadUrl) + ": " + text;
                return std::nullopt;
            }
            portText = after.substr(1);
            if (portText.empty()) portText = "x";
        }
    } else {
        const auto colon = hostPort.find(':');
        a.Host = hostPort.substr(0, colon);
        if (colon != std::string::npos) portText = hostPort.substr(colon + 1);
        if (colon != std::string::npos && portText.empty()) portText = "x";
    }
    if (rest.substr(0, slash).find('@') != std::string::npos) {
        // A password in the address would stand in the process list; it is not repeated here.
        problem = korvex::text::Tr(texts::kLoginInUrl);
        return std::nullopt;
    }
    if (a.Host.empty()) {
        problem = korvex::text::Tr(texts::kBadUrl) + ": " + text;
        return std::nullopt;
    }
    if (!portText.empty()) {
        int port = 0;
        for (char c : portText) {
            if (c < '0' || c > '9' || port > 65535) {
                port = -1;
                break;
            }
            port = port * 10 + (c - '0');
        }
        if (port < 1 || port > 65535) {
            problem = korvex::text::Tr(texts::kBadPort) + ": " + text;
            return std::nullopt;
        }
        a.Port = port;
    }
    if (a.Prefix.empty()) {
        problem = korvex::text::Tr(texts::kNoPrefix) + ": " + text;
        return std::nullopt;
    }
    if (a.Prefix.find_first_of("+#") != std::string::npos) {
        problem = korvex::text::Tr(texts::kBadPrefix) + ": " + text;
        return std::nullopt;
    }
    return a;
}

std::optional<Credentials> LoadCredentials(const std::filesystem::path& path,
                                           std::string& problem) {
    const std::string name = path.string();
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0) {
        problem = korvex::text::Tr(texts::kCredentialsUnreadable) + ": " + name;
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        problem = korvex::text::Tr(texts::kCredentialsNotRegular) + ": " + name;
        return std::nullopt;
    }
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        std::ostringstream mode;
        mode << std::oct << (st.st_mode & 0777);
        problem =
            korvex::text::Tr(texts::kCredentialsOpen) + ": " + name + " (0" + mode.str() + ")";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string content(static_cast<std::size_t>(kMaxCredentialsBytes) + 1, '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    if (in.bad() || in.gcount() > kMaxCredentialsBytes) {
        problem = korvex::text::Tr(texts::kCredentialsUnreadable) + ": " + name;
        return std::nullopt;
    }
    content.resize(static_cast<std::size_t>(in.gcount()));
    Credentials c;
    std::istringstream lines(content);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        const std::string t = Trimmed(line);
        if (t.empty() || t.front() == '#') continue;
        const auto eq = t.find('=');
        const std::string key =
            eq == std::string::npos ? std::string() : Lower(Trimmed(t.substr(0, eq)));
        if (key == "user") {
            c.User = Trimmed(t.substr(eq + 1));
        } else if (key == "password") {
            c.Password = Trimmed(t.substr(eq + 1));
        } else {
            // The line itself may hold the secret: only its number is told.
            problem = korvex::text::Tr(texts::kCredentialsLine) + ": " + name + ":" +
                      std::to_string(number);
            return std::nullopt;
        }
    }
    if (c.User.empty()) {
        problem = korvex::text::Tr(texts::kCredentialsNoUser) + ": " + name;
        return std::nullopt;
    }
    return c;
}

std::string TopicLevel(const std::string& name) {
    std::string s = name;
    for (char& c : s)
        if (c == '/' || c == '+' || c == '#' || static_cast<unsigned char>(c) <= ' ' || c == 0x7F)
            c = '_';
    return s;
}

}  // namespace korvex::mqtt
