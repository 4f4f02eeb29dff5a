// korvex-cli monitor --mqtt: each monitored station's state published to an MQTT broker,
// retained, on change and at least every --mqtt-interval seconds, with its availability and
// the program's own (the broker's last will says offline when the program dies).
//
//   PREFIX/LINE/availability              online / offline (last will), retained
//   PREFIX/LINE/STATION/state             the station as korvex-cli monitor --json shows it
//   PREFIX/LINE/STATION/availability      online while it answers, offline once dropped
#pragma once

#include <QCommandLineParser>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "cli/monitor_report.h"
#include "mqtt/mqtt_client.h"

namespace korvex::link {
class ConfigFile;
}

namespace korvex::cli {

struct LinkSetup;

inline constexpr int kDefaultMqttIntervalS = 60;

struct MqttSetup {
    mqtt::ClientOptions Client;
    QString Line;
    int IntervalS = kDefaultMqttIntervalS;
    // Home Assistant discovery configs as well.
    bool Discovery = false;
    // Writes over MQTT are taken (--mqtt-writes and korvex.conf [mqtt] Writes = on).
    bool Writes = false;
};

void AddMqttOptions(QCommandLineParser& parser);
// --line, else korvex.conf [mqtt] Line, else the port's name; fit for a topic level and a file
// name.
QString LineName(const QCommandLineParser& parser, const LinkSetup& link,
                 const link::ConfigFile& config);
// nullopt without --mqtt; else the setup, or the exit code after a message (bad usage, a
// credentials file that cannot be used).
struct MqttParse {
    std::optional<MqttSetup> Setup;
    std::optional<int> Exit;
};
MqttParse ParseMqttOptions(const QCommandLineParser& parser, const LinkSetup& link);

class MonitorPublisher {
  public:
    explicit MonitorPublisher(MqttSetup setup);
    ~MonitorPublisher();
    MonitorPublisher(const MonitorPublisher&) = delete;
    MonitorPublisher& operator=(const MonitorPublisher&) = delete;

    bool Start(QString& problem);
    // A poll cycle's report of a running station.
    void Reading(const SlotReport& report);
    // A station no longer answers (dropped by the monitor's rules).
    void Gone(int station);
    // Marks every station and the program offline, waits a moment for the broker to take it,
    // and disconnects.
    void Stop();
    // True once a station's state reached the broker.
    bool Published() const { return m_published; }

    // The outcome of a write that came over MQTT (not retained).
    void WriteResult(int station, const QJsonObject& result);
    // On the event loop: a message on STATION/WHAT/set.
    std::function<void(const QString& station, const QString& what, const QString& value)>
        WriteRequested;
    // On the event loop: the broker refused the login; the run cannot go on.
    std::function<void(const QString& text)> LoginRefused;

  private:
    struct StationTopic {
        QByteArray State;  // without the time, to tell a change
        QByteArray Payload;
        qint64 PublishedAtMs = -1;
        bool Online = false;
        std::optional<SlotReport> Report;  // the last reading
        bool Described = false;            // its discovery configs are with the broker
    };
    void Describe(const SlotReport& report, StationTopic& s);
    std::string Topic(const QString& tail) const;
    void PublishStation(int station, StationTopic& s);
    void OnConnected();

    MqttSetup m_setup;
    std::unique_ptr<mqtt::Client> m_client;
    QObject m_loop;  // the receiver of the client's events on the event loop
    std::map<int, StationTopic> m_stations;
    bool m_published = false;
};

}  // namespace korvex::cli
