// Where the monitor publishes to and who it logs in as: the broker's address with the topic
// prefix, and the user and password from a file only its owner can read.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace korvex::mqtt {

inline constexpr int kDefaultPort = 1883;
inline constexpr int kDefaultTlsPort = 8883;

struct BrokerAddress {
    bool Tls = false;
    std::string Host;
    int Port = kDefaultPort;
    // Every topic starts with it ("korvex", "plant/oven-hall").
    std::string Prefix;
};

// mqtt://HOST[:PORT]/PREFIX or mqtts://HOST[:PORT]/PREFIX ([v6]:PORT for an IPv6 address);
// nullopt with `problem` set when the text is not such an address.
std::optional<BrokerAddress> ParseBrokerAddress(const std::string& text, std::string& problem);

struct Credentials {
    std::string User;
    std::string Password;
};

// A credentials file holds "user = NAME" and "password = SECRET" lines ('#' starts a comment).
// It is refused when it is not a regular file or when its group or others may read or write it:
// a password the whole machine can read is no password. `problem` names the file, never its
// contents.
std::optional<Credentials> LoadCredentials(const std::filesystem::path& path, std::string& problem);

// A topic level made of what an MQTT topic level may hold: '/', '+', '#', blanks and control
// characters become '_'. An empty name stays empty.
std::string TopicLevel(const std::string& name);

}  // namespace korvex::mqtt
