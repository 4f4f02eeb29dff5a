/*
 * Turns the command line and the settings file into an MQTT setup, and publishes the stations'
 * readings with it. A MonitorPublisher needs Start before Reading, Gone or WriteResult, because
 * these use the client that Start creates. The client's callbacks do not touch the station map
 * themselves but post their news to m_loop. Each reading refreshes the station's stored payload
 * and report, from which OnConnected restores the broker's topics after every connection.
 */
#include "cli/monitor_mqtt.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/cli_common.h"
#include "cli/monitor_discovery.h"
#include "link/config_file.h"
#include "mqtt/mqtt_texts.h"

namespace korvex::cli {

namespace {

// How long the goodbye may wait for the broker's acknowledgements.
constexpr int kGoodbyeMs = 3000;
// The limit is 24 * 3600 = 86400 seconds; the option's help and the error message spell out the
// same number and must change with it.
constexpr int kLongestIntervalS = 24 * 3600;

std::string ToStd(const QString& s) { return s.toStdString(); }

}  // namespace

void AddMqttOptions(QCommandLineParser& parser) {
    parser.addOption({"mqtt",
                      "Publish each station's state to an MQTT broker: mqtt://HOST[:PORT]/PREFIX "
                      "or mqtts://HOST[:PORT]/PREFIX (TLS). Also korvex.conf [mqtt] Url.",
                      "URL"});
    parser.addOption({"mqtt-credentials",
                      "The broker's user and password: a file of 'user = NAME' and "
                      "'password = SECRET' lines that only its owner may read. Also korvex.conf "
                      "[mqtt] Credentials.",
                      "FILE"});
    parser.addOption({"mqtt-ca",
                      "mqtts: the certificate authority of the broker's certificate (PEM); "
                      "default the system's. Also korvex.conf [mqtt] CaFile.",
                      "FILE"});
    parser.addOption({"mqtt-interval",
                      "Publish an unchanged state again after S seconds (1..86400, default 60).",
                      "S"});
    parser.addOption({"mqtt-discovery",
                      "Also publish Home Assistant discovery configs (homeassistant/...): each "
                      "station's PV, SV and alarms appear there without configuration. Also "
                      "korvex.conf [mqtt] Discovery = on."});
    parser.addOption({"mqtt-writes",
                      "Take SV and run/stop writes from STATION/sv/set and STATION/run/set, "
                      "answered on STATION/result; only with korvex.conf [mqtt] Writes = on too."});
    parser.addOption({"line",
                      "The line's name in the topics and record files (default korvex.conf "
                      "[monitor] Line, else the port's name).",
                      "NAME"});
}

// An explicit name wins even when it is empty. Otherwise the settings file is asked, then the
// device path's last part (/dev/ttyUSB0 gives ttyUSB0), then the first word of the port's label.
QString LineName(const QCommandLineParser& parser, const LinkSetup& link,
                 const link::ConfigFile& config) {
    QString line = parser.value("line");
    if (!parser.isSet("line")) {
        // [mqtt] Line is where earlier settings files name the line.
        if (const auto v = config.Value("monitor", "Line"))
            line = FromStd(*v);
        else if (const auto v = config.Value("mqtt", "Line"))
            line = FromStd(*v);
        else
            line = link.DevicePath ? QFileInfo(FromStd(*link.DevicePath)).fileName()
                                   : PortLabel(link).section(' ', 0, 0);
    }
    return FromStd(mqtt::TopicLevel(ToStd(line)));
}

MqttParse ParseMqttOptions(const QCommandLineParser& parser, const LinkSetup& link) {
    MqttParse result;
    const link::ConfigFile config = link::ConfigFile::Load(link::ConfigFilePath());
    // The command line wins over the settings file, and nullopt means that neither gives a value.
    auto setting = [&](const QString& option, const char* key) -> std::optional<QString> {
        if (parser.isSet(option)) return parser.value(option);
        if (auto v = config.Value("mqtt", key)) return FromStd(*v);
        return std::nullopt;
    };
    const std::optional<QString> url = setting("mqtt", "Url");
    if (!url) {
        // The loop does not stop at the first misplaced option, so each one gets its message.
        // Settings in the file without a Url are no error: the result then holds neither a setup
        // nor an exit code.
        for (const char* option :
             {"mqtt-credentials", "mqtt-ca", "mqtt-interval", "mqtt-discovery", "mqtt-writes"})
            if (parser.isSet(option)) {
                PrintError(QString("--%1 goes with --mqtt").arg(option));
                result.Exit = kExitUsage;
            }
        return result;
    }
    // An option with a value may be given once, as two values would leave open which one counts.
    // The discovery and writes switches are not in the list, since repeating them changes nothing.
    for (const char* option : {"mqtt", "mqtt-credentials", "mqtt-ca", "mqtt-interval", "line"})
        if (auto twice = GivenMoreThanOnce(parser, option)) {
            PrintError(*twice);
            result.Exit = kExitUsage;
            return result;
        }
    MqttSetup setup;
    std::string problem;
    const auto broker = mqtt::ParseBrokerAddress(ToStd(*url), problem);
    if (!broker) {
        PrintError(FromStd(problem));
        result.Exit = kExitUsage;
        return result;
    }
    setup.Client.Broker = *broker;
    if (const auto interval = setting("mqtt-interval", "Interval")) {
        bool ok = false;
        // Text such as 60s or 1.5 leaves ok false, and 0 fails the range check.
        setup.IntervalS = interval->trimmed().toInt(&ok);
        if (!ok || setup.IntervalS < 1 || setup.IntervalS > kLongestIntervalS) {
            PrintError("--mqtt-interval: '" + *interval + "' is not 1..86400 seconds");
            result.Exit = kExitUsage;
            return result;
        }
    }
    // Either source can turn discovery on, and the command line cannot turn off what the file
    // turns on. The file's word must be on, in any letter case; yes or 1 leaves it off.
    setup.Discovery = parser.isSet("mqtt-discovery") ||
                      QString::fromStdString(config.Value("mqtt", "Discovery").value_or(""))
                              .trimmed()
                              .toLower() == "on";
    // Writing to controllers from outside takes two decisions: the run's and the PC's owner's.
    const bool writesAllowed =
        QString::fromStdString(config.Value("mqtt", "Writes").value_or("")).trimmed().toLower() ==
        "on";
    setup.Writes = parser.isSet("mqtt-writes") && writesAllowed;
    // This is no reason to end the run: it goes on without writes after the message.
    if (parser.isSet("mqtt-writes") && !writesAllowed) PrintError(Said(mqtt::texts::kWritesOff));
    if (const auto ca = setting("mqtt-ca", "CaFile")) setup.Client.CaFile = ToStd(*ca);
    if (const auto file = setting("mqtt-credentials", "Credentials")) {
        const auto credentials = mqtt::LoadCredentials(ToStd(*file), problem);
        if (!credentials) {
            PrintError(FromStd(problem));
            result.Exit = kExitFailure;
            return result;
        }
        setup.Client.Login = *credentials;
    }
    setup.Line = LineName(parser, link, config);
    if (setup.Line.isEmpty()) {
        PrintError("--line: a line needs a name");
        result.Exit = kExitUsage;
        return result;
    }
    // The process id keeps two runs on the same line apart, because a broker drops a client when
    // another connects with the same id.
    setup.Client.ClientId = "korvex-" + ToStd(setup.Line) + "-" + std::to_string(::getpid());
    // This must stay the topic that OnConnected sets to online and Stop to offline; with any
    // other, a program that died would still be shown as online.
    setup.Client.WillTopic = setup.Client.Broker.Prefix + "/" + ToStd(setup.Line) + "/availability";
    setup.Client.WillPayload = "offline";
    result.Setup = setup;
    return result;
}

MonitorPublisher::MonitorPublisher(MqttSetup setup) : m_setup(std::move(setup)) {}

MonitorPublisher::~MonitorPublisher() {
    // m_loop is declared after m_client and so destroyed before it; the client is stopped here,
    // while its callbacks still have a receiver. No offline messages are sent on this path, only
    // by Stop.
    if (m_client) m_client->Stop();
}

std::string MonitorPublisher::Topic(const QString& tail) const {
    return m_setup.Client.Broker.Prefix + "/" + ToStd(m_setup.Line) + "/" + ToStd(tail);
}

bool MonitorPublisher::Start(QString& problem) {
    // Both hooks are set before the client starts, so that no early event finds them empty.
    m_client = std::make_unique<mqtt::Client>(m_setup.Client);
    // The client's thread hands its news to the event loop.
    m_client->Notify = [this](mqtt::ClientEvent event, const std::string& text) {
        // The text is copied into the posted call, which runs after this callback has returned.
        QMetaObject::invokeMethod(
            &m_loop,
            [this, event, text = FromStd(text)] {
                PrintError(text);
                if (event == mqtt::ClientEvent::Connected) OnConnected();
                if (event == mqtt::ClientEvent::LoginRefused && LoginRefused) LoginRefused(text);
            },
            Qt::QueuedConnection);
    };
    const std::string base = m_setup.Client.Broker.Prefix + "/" + ToStd(m_setup.Line) + "/";
    m_client->Received = [this, base](const std::string& topic, const std::string& payload) {
        // The slash at the end of base keeps a line named ovens from taking the messages of
        // ovens2. With base plant/ovens/, the topic plant/ovens/5/sv/set leaves 5, sv and set.
        if (topic.rfind(base, 0) != 0) return;
        // STATION/WHAT/set
        const QStringList levels = FromStd(topic.substr(base.size())).split('/');
        // Only the shape of the topic is checked here: the station level is handed on as text and
        // may be no number.
        if (levels.size() != 3 || levels[2] != "set") return;
        QMetaObject::invokeMethod(
            &m_loop,
            [this, levels, value = FromStd(payload)] {
                if (WriteRequested) WriteRequested(levels[0], levels[1], value);
            },
            Qt::QueuedConnection);
    };
    std::string why;
    if (!m_client->Start(why)) {
        problem = FromStd(why);
        return false;
    }
    return true;
}

void MonitorPublisher::OnConnected() {
    // Subscribed anew on each connection, since the broker may have forgotten it, and whether or
    // not Writes is set. Without a WriteRequested function the messages are dropped.
    m_client->Subscribe(Topic("+/+/set"));
    m_client->Publish(Topic("availability"), "online", true);
    // What the broker keeps for late subscribers may have been lost with it.
    for (auto& [station, s] : m_stations) {
        m_client->Publish(Topic(QString("%1/availability").arg(station)),
                          s.Online ? "online" : "offline", true);
        // Gone can add a station that was never read; it has an availability but no state to send.
        if (!s.Payload.isEmpty()) PublishStation(station, s);
        // Describe returns early for a station already described, so the flag is cleared first.
        s.Described = false;
        if (s.Report) Describe(*s.Report, s);
    }
}

void MonitorPublisher::PublishStation(int station, StationTopic& s) {
    // The time is noted only if the client took the message, so a station whose first publish
    // failed is still due at its next reading.
    if (m_client->Publish(Topic(QString("%1/state").arg(station)), s.Payload.toStdString(), true)) {
        s.PublishedAtMs = QDateTime::currentMSecsSinceEpoch();
        m_published = true;
    }
}

void MonitorPublisher::Reading(const SlotReport& report) {
    StationTopic& s = m_stations[report.Station];
    QJsonObject o = StationJson(report);
    o["line"] = m_setup.Line;
    // Taken before the time is added, or every reading would look like a change. QJsonObject keeps
    // its keys sorted, so equal contents give equal bytes.
    const QByteArray state = QJsonDocument(o).toJson(QJsonDocument::Compact);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    o["time"] = now.toString(Qt::ISODateWithMs);
    // Stored even when nothing is published now, so that a new connection sends the latest
    // reading.
    s.Payload = QJsonDocument(o).toJson(QJsonDocument::Compact);
    s.Report = report;
    Describe(report, s);
    if (!s.Online) {
        s.Online = true;
        m_client->Publish(Topic(QString("%1/availability").arg(report.Station)), "online", true);
    }
    // No timer runs for this; the age is checked at each reading. With an interval of 60, an
    // unchanged state 59900 ms old is held back, and one 60000 ms old is sent again.
    const bool due = s.PublishedAtMs < 0 ||
                     now.toMSecsSinceEpoch() - s.PublishedAtMs >= m_setup.IntervalS * 1000LL;
    if (state != s.State || due) {
        s.State = state;
        PublishStation(report.Station, s);
    }
}

// Without a connection nothing is sent; OnConnected calls this again with the stored report.
void MonitorPublisher::Describe(const SlotReport& report, StationTopic& s) {
    // The model and the unit are known from the first reading on.
    if (!m_setup.Discovery || s.Described || !m_client->Connected()) return;
    bool all = true;
    for (const auto& [topic, payload] : DiscoveryConfigs(
             m_setup.Client.Broker.Prefix + "/" + ToStd(m_setup.Line), ToStd(m_setup.Line), report))
        all = m_client->Publish(topic, payload, true) && all;
    // The loop calls Publish before looking at the earlier results, so one failure does not hold
    // back the other configs. After any failure the whole set is sent again at the next reading.
    s.Described = all;
}

void MonitorPublisher::WriteResult(int station, const QJsonObject& result) {
    // Not retained, so that a late subscriber does not take an old result for the answer to its
    // own write.
    m_client->Publish(Topic(QString("%1/result").arg(station)),
                      QJsonDocument(result).toJson(QJsonDocument::Compact).toStdString(), false);
}

void MonitorPublisher::Gone(int station) {
    StationTopic& s = m_stations[station];
    // Cleared so that the next reading of this station announces it as online again.
    s.Online = false;
    m_client->Publish(Topic(QString("%1/availability").arg(station)), "offline", true);
}

void MonitorPublisher::Stop() {
    if (!m_client) return;
    for (auto& [station, s] : m_stations)
        m_client->Publish(Topic(QString("%1/availability").arg(station)), "offline", true);
    // A broker discards the last will on a regular disconnect, so the program's offline has to be
    // published here.
    m_client->Publish(Topic("availability"), "offline", true);
    // Flushing comes before the client's Stop, to give the offline messages their chance to leave;
    // the time limit keeps a silent broker from holding up the exit.
    m_client->Flush(kGoodbyeMs);
    m_client->Stop();
}

}  // namespace korvex::cli
