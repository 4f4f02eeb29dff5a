/*
 * Runs one MQTT connection as a loop on its own thread. Start prepares the mosquitto handle and
 * launches Run, which connects, drives the network with mosquitto_loop and waits between attempts
 * until Stop sets m_stop. The static callbacks are called from inside that loop: OnConnect leaves
 * the broker's answer in m_connack for Run to act on, OnPublish crosses acknowledged messages off
 * m_unacknowledged, and OnMessage hands the payload on. Publish, Subscribe and Flush can be used
 * from other threads, so m_mutex guards the set of open message ids and m_changed wakes those who
 * wait. Notify and Received are read without a lock and must be set before Start.
 */
#include "mqtt/mqtt_client.h"

#include <mosquitto.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "mqtt/mqtt_result_text.h"
#include "mqtt/mqtt_texts.h"

namespace korvex::mqtt {

namespace {

std::once_flag g_libraryReady;

// CONNACK codes of MQTT 3.1.1 that a new attempt cannot change.
constexpr int kBadUserOrPassword = 4;
constexpr int kNotAuthorised = 5;
// An attempt without the broker's answer (CONNACK) by then is given up.
constexpr int kConnectS = 15;

}  // namespace

Client::Client(ClientOptions options) : m_options(std::move(options)) {
    // The library's set-up belongs to the whole process, so it runs once however many clients
    // there are, and before any mosquitto_new.
    std::call_once(g_libraryReady, [] { mosquitto_lib_init(); });
}

Client::~Client() {
    // The thread uses m_mosq until Run returns, so it has to be joined before the handle is
    // destroyed.
    Stop();
    if (m_mosq) mosquitto_destroy(m_mosq);
}

std::string Client::BrokerLabel() const {
    return m_options.Broker.Host + ":" + std::to_string(m_options.Broker.Port);
}

bool Client::Start(std::string& problem) {
    // An empty client id is passed as null, for which libmosquitto makes up a random one; it
    // allows that only with a clean session (true). `this` comes back as `self` in the callbacks.
    m_mosq = mosquitto_new(m_options.ClientId.empty() ? nullptr : m_options.ClientId.c_str(), true,
                           this);
    if (!m_mosq) {
        problem = korvex::text::TrArg(texts::kCannotConnect, {BrokerLabel()});
        return false;
    }
    // The thread here is our own, not the library's, so libmosquitto must be told that other
    // threads call it too.
    mosquitto_threaded_set(m_mosq, true);
    mosquitto_int_option(m_mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_connect_callback_set(m_mosq, &Client::OnConnect);
    mosquitto_publish_callback_set(m_mosq, &Client::OnPublish);
    mosquitto_message_callback_set(m_mosq, &Client::OnMessage);
    // Login and last will travel in the CONNECT packet, so both are set before the thread makes
    // its first attempt.
    if (m_options.Login)
        mosquitto_username_pw_set(m_mosq, m_options.Login->User.c_str(),
                                  m_options.Login->Password.c_str());
    if (!m_options.WillTopic.empty())
        mosquitto_will_set(m_mosq, m_options.WillTopic.c_str(),
                           static_cast<int>(m_options.WillPayload.size()),
                           m_options.WillPayload.data(), 1, true);
    if (m_options.Broker.Tls) {
        const char* caFile = m_options.CaFile.empty() ? nullptr : m_options.CaFile.c_str();
        const char* caPath = caFile ? nullptr : "/etc/ssl/certs";
        const int rc = mosquitto_tls_set(m_mosq, caFile, caPath, nullptr, nullptr, nullptr);
        if (rc != MOSQ_ERR_SUCCESS) {
            problem = korvex::text::Tr(texts::kTlsSetup) + ": " +
                      korvex::text::Tr(ResultText(rc, errno)) +
                      (caFile ? std::string(" (") + caFile + ")" : std::string());
            return false;
        }
    }
    m_thread = std::thread([this] { Run(); });
    return true;
}

// Joins the client's thread, so it must not be called from Notify or Received. Without a running
// thread it does nothing, so the destructor may call it again.
void Client::Stop() {
    if (!m_thread.joinable()) return;
    m_stop = true;
    m_changed.notify_all();
    m_thread.join();
    m_connected = false;
}

void Client::Tell(ClientEvent event, const std::string& text) {
    if (Notify) Notify(event, text);
}

void Client::WaitRetry(int seconds) {
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_stop.load(); });
}

void Client::Run() {
    int retryS = kFirstRetryS;
    const std::string label = BrokerLabel();
    while (!m_stop) {
        // Forgets the previous attempt's answer, which would otherwise be taken for this one's.
        m_connack = -1;
        // Not blocking: a broker whose host does not answer must not hold the program's end.
        int rc = mosquitto_connect_async(m_mosq, m_options.Broker.Host.c_str(),
                                         m_options.Broker.Port, m_options.KeepAliveS);
        // The system's reason, before anything else can overwrite it.
        int error = rc == MOSQ_ERR_ERRNO ? errno : 0;
        bool wasConnected = false;
        // Kept apart from rc, which is still MOSQ_ERR_SUCCESS when the time runs out and would
        // give no reason to show.
        bool timedOut = false;
        const auto attempt = std::chrono::steady_clock::now();
        if (rc == MOSQ_ERR_SUCCESS) {
            while (!m_stop) {
                // Waits at most 200 ms for traffic, so that m_stop and the connect timeout are
                // looked at regularly.
                rc = mosquitto_loop(m_mosq, 200, 1);
                if (rc != MOSQ_ERR_SUCCESS) {
                    error = rc == MOSQ_ERR_ERRNO ? errno : 0;
                    break;
                }
                if (!m_connected &&
                    std::chrono::steady_clock::now() - attempt > std::chrono::seconds(kConnectS)) {
                    timedOut = true;
                    break;
                }
                const int connack = m_connack;
                if (connack == 0 && !m_connected) {
                    // Set before Tell, so that the handler of Connected can already publish and
                    // subscribe.
                    m_connected = true;
                    wasConnected = true;
                    retryS = kFirstRetryS;
                    Tell(ClientEvent::Connected, korvex::text::TrArg(texts::kConnected, {label}));
                } else if (connack > 0) {
                    break;
                }
            }
            // m_connected stays as it is here, so that the goodbye after the loop is still sent.
            if (m_stop) break;
            m_connected = false;
            {
                std::lock_guard lock(m_mutex);
                m_unacknowledged.clear();
            }
            m_changed.notify_all();
            mosquitto_disconnect(m_mosq);
        }
        // Read again, because the mosquitto_loop call that delivered the answer may itself have
        // returned an error and left the loop before the check above.
        const int connack = m_connack;
        if (connack == kBadUserOrPassword || connack == kNotAuthorised) {
            Tell(ClientEvent::LoginRefused, korvex::text::Tr(texts::kLoginRefused) + ": " + label);
            return;
        }
        std::string why;
        if (connack > 0)
            why = korvex::text::TrArg(texts::kRefusedBy, {label}) + ": " +
                  korvex::text::Tr(ConnackText(connack));
        else if (wasConnected)
            why = korvex::text::TrArg(texts::kConnectionLost, {label}) + ": " +
                  korvex::text::Tr(ResultText(rc, error));
        else
            why =
                korvex::text::TrArg(texts::kCannotConnect, {label}) + ": " +
                korvex::text::Tr(timedOut ? std::string(texts::kNoAnswer) : ResultText(rc, error));
        Tell(wasConnected ? ClientEvent::ConnectionLost : ClientEvent::CannotConnect,
             korvex::text::TrArg(texts::kRetryIn, {why, std::to_string(retryS)}));
        WaitRetry(retryS);
        // Failed attempts wait 1, 2, 4, 8, 16 and then 30 s (32 is capped). A connection that had
        // been up restarts at 1 s and does not double, so the first failure after it waits 1 s
        // again.
        if (!wasConnected) retryS = std::min(retryS * 2, kLongestRetryS);
    }
    if (m_connected) {
        // The goodbye: the broker keeps the last will to itself.
        mosquitto_disconnect(m_mosq);
        // mosquitto_loop writes the goodbye out; ten rounds of 50 ms bound this to about half a
        // second.
        for (int i = 0; i < 10 && mosquitto_loop(m_mosq, 50, 1) == MOSQ_ERR_SUCCESS; ++i) {
        }
    }
}

bool Client::Publish(const std::string& topic, const std::string& payload, bool retain) {
    if (!m_connected) return false;
    int mid = 0;
    // Held across the publish and the insert: otherwise OnPublish could handle the acknowledgement
    // first, and the id inserted afterwards would never be erased.
    std::lock_guard lock(m_mutex);
    const int rc = mosquitto_publish(m_mosq, &mid, topic.c_str(), static_cast<int>(payload.size()),
                                     payload.data(), 1, retain);
    if (rc != MOSQ_ERR_SUCCESS) return false;
    m_unacknowledged.insert(mid);
    return true;
}

// The session is clean, so the broker forgets subscriptions with the connection; the caller
// subscribes again at each Connected.
bool Client::Subscribe(const std::string& topic) {
    if (!m_connected) return false;
    return mosquitto_subscribe(m_mosq, nullptr, topic.c_str(), 1) == MOSQ_ERR_SUCCESS;
}

// Not for use in Notify or Received: they run on the thread that reads the acknowledgements, so
// the wait would only use up its time.
bool Client::Flush(int timeoutMs) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] {
        return m_unacknowledged.empty() || !m_connected;
    }) && m_unacknowledged.empty();
}

void Client::OnConnect(mosquitto*, void* self, int rc) {
    static_cast<Client*>(self)->m_connack = rc;
}

void Client::OnPublish(mosquitto*, void* self, int mid) {
    auto* client = static_cast<Client*>(self);
    {
        std::lock_guard lock(client->m_mutex);
        client->m_unacknowledged.erase(mid);
    }
    client->m_changed.notify_all();
}

void Client::OnMessage(mosquitto*, void* self, const mosquitto_message* message) {
    auto* client = static_cast<Client*>(self);
    if (!client->Received || !message->topic) return;
    // The payload is bytes with a length, not a terminated string, so it is copied by payloadlen.
    client->Received(message->topic,
                     std::string(static_cast<const char*>(message->payload),
                                 static_cast<std::size_t>(std::max(0, message->payloadlen))));
}

}  // namespace korvex::mqtt
