// A connection to an MQTT broker over libmosquitto, kept by a thread of its own: it connects,
// reconnects with back-off (1 s doubling to 30 s) after the broker went away or could not be
// reached, and tells what happened through Notify. The broker's last will marks the program
// offline when the connection ends without a goodbye (the program killed, the PC gone).
//
// Publish may be called from any thread; it publishes only while connected, so nothing piles
// up while the broker is away: the caller republishes what must be retained when Connected
// comes again. Notify and Received run on the client's thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "mqtt/mqtt_settings.h"

struct mosquitto;
struct mosquitto_message;

namespace korvex::mqtt {

inline constexpr int kFirstRetryS = 1;
inline constexpr int kLongestRetryS = 30;

struct ClientOptions {
    BrokerAddress Broker;
    std::optional<mqtt::Credentials> Login;
    // mqtts: the certificate authority that signed the broker's certificate (a PEM file);
    // empty: the system's authorities.
    std::string CaFile;
    std::string ClientId;
    // Published (retained, QoS 1) by the broker when the connection breaks without a goodbye.
    std::string WillTopic;
    std::string WillPayload;
    int KeepAliveS = 30;
};

enum class ClientEvent {
    Connected,
    // The broker could not be reached or refused for a passing reason; tried again later.
    CannotConnect,
    ConnectionLost,
    // The broker refused the user and password (or the user may not connect): not tried again.
    LoginRefused,
};

class Client {
  public:
    explicit Client(ClientOptions options);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Starts connecting; false with `problem` when the client cannot be set up at all (TLS).
    bool Start(std::string& problem);
    // QoS 1. False when not connected (nothing is queued).
    bool Publish(const std::string& topic, const std::string& payload, bool retain);
    bool Subscribe(const std::string& topic);
    // Waits until the broker acknowledged every message published so far, or `timeoutMs`.
    bool Flush(int timeoutMs);
    // Says goodbye (the last will is not published) and ends the thread.
    void Stop();
    bool Connected() const { return m_connected; }
    // "HOST:PORT", for messages.
    std::string BrokerLabel() const;

    std::function<void(ClientEvent event, const std::string& text)> Notify;
    std::function<void(const std::string& topic, const std::string& payload)> Received;

  private:
    void Run();
    void WaitRetry(int seconds);
    static void OnConnect(mosquitto*, void* self, int rc);
    static void OnPublish(mosquitto*, void* self, int mid);
    static void OnMessage(mosquitto*, void* self, const mosquitto_message* message);
    void Tell(ClientEvent event, const std::string& text);

    ClientOptions m_options;
    mosquitto* m_mosq = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_connected{false};
    // The CONNACK of the current attempt: -1 not yet, else its return code.
    std::atomic<int> m_connack{-1};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::set<int> m_unacknowledged;
};

}  // namespace korvex::mqtt
