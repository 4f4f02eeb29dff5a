/*
 * Builds the messages from which Home Assistant sets up one device per station, with two sensors
 * and three binary sensors. The report supplies the address, the model and the unit, while the
 * readings come later from the state topic through the templates. The two lambdas share one id, so
 * the entities and their config topics stay the same between runs as long as the line's name does.
 */
#include "cli/monitor_discovery.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/cli_common.h"
#include "mqtt/mqtt_settings.h"

namespace korvex::cli {

namespace {

// The controllers show "C" or "F"; Home Assistant wants the degree sign.
QString TemperatureUnit(const QString& unit) {
    if (unit == "C") return QString::fromUtf8("°C");
    if (unit == "F") return QString::fromUtf8("°F");
    return {};
}

}  // namespace

std::vector<std::pair<std::string, std::string>> DiscoveryConfigs(const std::string& base,
                                                                  const std::string& line,
                                                                  const SlotReport& report) {
    const QString station = QString::number(report.Station);
    const QString stationBase = FromStd(base) + "/" + station;
    // If TopicLevel leaves the name as it is, line ovens and station 5 give korvex_ovens_5, the
    // PV's unique id is korvex_ovens_5_pv and its config goes to
    // homeassistant/sensor/korvex_ovens_5/pv/config.
    const QString id = FromStd(mqtt::TopicLevel("korvex_" + line)) + "_" + station;
    const QJsonObject device{
        {"identifiers", QJsonArray{id}},
        {"name", FromStd(line) + " " + station + " " + report.Model},
        {"model", report.Model},
        {"manufacturer", "Korvex"},
    };
    // The first topic carries the program's last will, so when the program dies its stations
    // become unavailable even though their own topics still say online.
    const QJsonArray availability{QJsonObject{{"topic", FromStd(base) + "/availability"}},
                                  QJsonObject{{"topic", stationBase + "/availability"}}};
    auto config = [&](const QString& object, const QString& name, const QString& value) {
        QJsonObject c{
            {"name", name},
            {"unique_id", id + "_" + object},
            {"object_id", id + "_" + object},
            {"state_topic", stationBase + "/state"},
            {"value_template", value},
            {"availability", availability},
            {"availability_mode", "all"},
            {"device", device},
        };
        return c;
    };
    std::vector<std::pair<std::string, std::string>> configs;
    auto add = [&](const char* component, const QString& object, const QJsonObject& c) {
        configs.emplace_back(std::string(kDiscoveryPrefix) + "/" + component + "/" +
                                 id.toStdString() + "/" + object.toStdString() + "/config",
                             QJsonDocument(c).toJson(QJsonDocument::Compact).toStdString());
    };
    const QString unit = TemperatureUnit(report.Unit);
    for (const char* value : {"pv", "sv"}) {
        // A PV the controller reports as an error is no number: the sensor shows it unknown.
        QJsonObject c = config(value, QString(value).toUpper(),
                               QString("{{ value_json.%1 | float(None) }}").arg(value));
        c["state_class"] = "measurement";
        // TemperatureUnit gives an empty text for anything but C and F; the sensor then stays a
        // plain number, since the temperature class needs a temperature unit.
        if (!unit.isEmpty()) {
            c["unit_of_measurement"] = unit;
            c["device_class"] = "temperature";
        }
        add("sensor", value, c);
    }
    // Names count from 1 and the JSON array from 0: a = 0 gives alarm1, AL1 and alarms[0]. ON and
    // OFF are the payloads a binary sensor expects by default.
    for (int a = 0; a < 3; ++a) {
        const QString object = QString("alarm%1").arg(a + 1);
        QJsonObject c = config(object, QString("AL%1").arg(a + 1),
                               QString("{{ 'ON' if value_json.alarms[%1] else 'OFF' }}").arg(a));
        c["device_class"] = "problem";
        add("binary_sensor", object, c);
    }
    return configs;
}

}  // namespace korvex::cli
