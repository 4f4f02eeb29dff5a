// korvex-cli monitor --mqtt against the simulator and a real broker: what a plant's systems
// read from the broker is what the monitor decodes, and it stays there when the program or the
// broker goes away.
#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <sstream>

#include "monitor_json_lines.h"
#include "mqtt_fixture.h"

namespace {

using korvex::testing::Json;
using korvex::testing::LastCycle;
using korvex::testing::MqttFixture;
using korvex::testing::Retained;
using korvex::testing::WaitFor;

// Runs korvex-cli monitor against simulated stations and compares its outputs with each other: the
// JSON and text it prints, the messages a broker retains, and the day files it records. Tests with
// a fixed --count wait for the child to end before they read, so its output is complete. Tests
// that kill the program or stop the broker instead poll the broker and the growing output files
// until the expected state appears. Counting the lines that begin with "cycle " is how one of them
// sees that polling goes on while the broker is away.
int CyclesPrinted(const std::string& out) {
    int cycles = 0;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("cycle ", 0) == 0) ++cycles;
    return cycles;
}

class MqttMonitor : public MqttFixture {
  protected:
    // Each call runs a new subscriber that listens for up to two seconds and returns what is
    // retained at that moment. It can therefore be repeated inside WaitFor, but a result kept in a
    // variable does not follow later changes.
    std::map<std::string, std::string> Broker() {
        return Retained(m_broker.Port(), "korvex/#", m_dir);
    }
};

TEST_F(MqttMonitor, EveryStationsStateIsWhatMonitorJsonPrintsAndStaysRetained) {
    ASSERT_TRUE(m_broker.Start(m_dir)) << m_broker.Log();
    const std::vector<int> stations = {1, 2, 3, 4};
    // Programs running on the KVM (its status block showing the time left) and on the KVN
    // (showing pattern and step), a stopped KVL with an open sensor, a KV7 told to stop its
    // program.
    const std::string scenario = (m_dir / "plant.ini").string();
    korvex::testing::WriteFile(scenario,
                               "[station 1]\nregister 4719 = 3\nregister 4762 = 2\n"
                               "[station 2]\nregister 4719 = 0\npv-error = 3\n"
                               "[station 3]\nregister 4719 = 3\nregister 4762 = 0\n"
                               "[station 4]\nregister 4723 = 2\n");
    ASSERT_TRUE(StartSimulator({"--scenario", scenario, "1:KVM", "2:KVL", "3:KVN", "4:KV7"}));
    const pid_t cli = StartCli(
        "run", {"monitor", "--port", m_link, "--station", "1", "--station", "2", "--station", "3",
                "--station", "4", "--count", "3", "--json", "--mqtt", Url(), "--line", "line1"});
    ASSERT_EQ(WaitCli(cli), 0) << Err("run");

    // Three cycles are printed, but only the last object of each station is kept. The broker
    // likewise holds one retained message per topic, the latest, so the two can be compared.
    const std::map<int, QJsonObject> printed = LastCycle(Out("run"));
    ASSERT_EQ(printed.size(), stations.size()) << Out("run");
    const auto retained = Broker();
    // Taken after the program has ended, so it is an upper limit for the time stamp of each
    // published state.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    for (int station : stations) {
        const std::string base = "korvex/line1/" + std::to_string(station);
        ASSERT_TRUE(retained.count(base + "/state")) << base;
        const QJsonObject state = Json(retained.at(base + "/state"));
        // The published state is the printed object without the fields that describe the polling
        // itself, plus the line's name and a time. Both sides are brought to the same set of keys
        // and compared whole, so a field added to only one of the two outputs fails here.
        QJsonObject expected = printed.at(station);
        for (const char* cycleOnly : {"cycle", "slot", "requests", "errors", "cycleMs"})
            expected.remove(cycleOnly);
        expected["line"] = "line1";
        QJsonObject withoutTime = state;
        withoutTime.remove("time");
        EXPECT_EQ(withoutTime, expected) << retained.at(base + "/state");
        // Qt reads an ISO time without a zone as local time, so the check for UTC also demands
        // that the published text carries its zone.
        const QDateTime read = QDateTime::fromString(state["time"].toString(), Qt::ISODateWithMs);
        EXPECT_TRUE(read.isValid() && read.timeSpec() == Qt::UTC && read <= before)
            << retained.at(base + "/state");
        // The run ended: the stations are no longer watched.
        EXPECT_EQ(retained.at(base + "/availability"), "offline");
    }
    EXPECT_EQ(printed.at(4)["model"].toString(), "KV7");
    EXPECT_EQ(retained.at("korvex/line1/availability"), "offline");

    // What a dashboard reads of each: run/stop, the program, the PV error, in plain numbers.
    auto state = [&](int station) {
        return Json(retained.at("korvex/line1/" + std::to_string(station) + "/state"));
    };
    const QJsonObject kvm = state(1);
    EXPECT_EQ(kvm["runStop"].toString(), "run");
    // The default of -1 keeps a missing key apart from a real 0: without it, an absent pattern or
    // step would pass as program 0, step 0.
    EXPECT_EQ(kvm["programPattern"].toInt(-1), 0);
    EXPECT_EQ(kvm["programStep"].toInt(-1), 0);
    // Program 0 begins with a 10-minute ramp.
    const int left = kvm["programRemainingS"].toInt(-1);
    // Ten minutes are 600 seconds, the most that can be left. The lower limit also rejects the -1
    // that stands for a missing key.
    EXPECT_TRUE(left > 0 && left <= 600) << left;
    const QJsonObject kvl = state(2);
    EXPECT_EQ(kvl["runStop"].toString(), "stop");
    EXPECT_EQ(kvl["pvErrorCode"].toInt(), 3);
    EXPECT_EQ(kvl["pvErrorText"].toString(), QString::fromUtf8("传感器未接"));
    // A value that does not apply is left out, not sent as 0, so a reader has to test for the key:
    // this stopped KVL has no programStep at all.
    EXPECT_FALSE(kvl.contains("programStep"));
    const QJsonObject kvn = state(3);
    EXPECT_EQ(kvn["runStopCode"].toInt(), 1);
    // The same position is given twice, as the text "00-00" and as two plain numbers, so a reader
    // need not take the text apart.
    EXPECT_EQ(kvn["program"].toString(), "00-00");
    EXPECT_EQ(kvn["programPattern"].toInt(-1), 0);
    EXPECT_EQ(kvn["programStep"].toInt(-1), 0);
    EXPECT_TRUE(kvn.contains("programRemainingS"));
    const QJsonObject kv7 = state(4);
    EXPECT_EQ(kv7["runStop"].toString(), "programStop");
    EXPECT_FALSE(kv7.contains("programStep"));
    EXPECT_FALSE(kv7.contains("pvErrorCode"));
}

TEST_F(MqttMonitor, TheBrokersLastWillSaysOfflineWhenTheProgramIsKilled) {
    ASSERT_TRUE(m_broker.Start(m_dir)) << m_broker.Log();
    ASSERT_TRUE(StartSimulator({"1:KVM", "5:KVL"}));
    const pid_t cli = StartCli("run", {"monitor", "--port", m_link, "--station", "1", "--station",
                                       "5", "--mqtt", Url(), "--line", "oven"});
    std::map<std::string, std::string> retained;
    // Looking up a topic that has not arrived yet adds an empty string to the map, which simply
    // compares unequal and lets the wait go on. The map is replaced on each round, so these empty
    // entries do not pile up.
    ASSERT_TRUE(WaitFor([&] {
        retained = Broker();
        return retained["korvex/oven/availability"] == "online" &&
               retained["korvex/oven/1/availability"] == "online" &&
               retained["korvex/oven/5/availability"] == "online" &&
               retained.count("korvex/oven/5/state");
    })) << Err("run");
    ::kill(cli, SIGKILL);
    // SIGKILL cannot be caught, so the status is 128 + 9 = 137 and the program has no chance to
    // publish anything more. The "offline" that follows can only come from the broker.
    EXPECT_EQ(WaitCli(cli), 128 + SIGKILL);
    // An MQTT connection carries a single will message, so it is the line's topic that turns
    // offline. The stations' own topics are not checked, and a reader has to look at both levels.
    EXPECT_TRUE(WaitFor([&] { return Broker()["korvex/oven/availability"] == "offline"; }));
}

TEST_F(MqttMonitor, PollingGoesOnWhileTheBrokerIsAwayAndTheStatesAreRepublishedWhenItIsBack) {
    ASSERT_TRUE(m_broker.Start(m_dir)) << m_broker.Log();
    ASSERT_TRUE(StartSimulator({"1:KVM", "5:KVL"}));
    // The run has no --count and its process id is not kept here; TearDown kills it through
    // m_children. With so long an interval, a state that appears after the broker's restart is not
    // the work of an interval that ran out.
    StartCli("run", {"monitor", "--port", m_link, "--station", "1", "--station", "5", "--mqtt",
                     Url(), "--line", "line2", "--mqtt-interval", "3600"});
    ASSERT_TRUE(WaitFor([&] { return Broker().count("korvex/line2/5/state") == 1; })) << Err("run");

    m_broker.Stop();
    ASSERT_TRUE(WaitFor([&] {
        return Err("run").find("与 MQTT 代理的连线中断") != std::string::npos;
    })) << Err("run");
    // Why, in the program's words: the library's English stays out of the journal.
    for (const char* english : {"The connection was lost", "Connection refused", "Unknown error"})
        EXPECT_EQ(Err("run").find(english), std::string::npos) << Err("run");
    // Counted after the loss has been reported. Two more cycles are required because the next one
    // to be printed may have begun before the loss.
    const int cyclesThen = CyclesPrinted(Out("run"));
    EXPECT_TRUE(WaitFor([&] { return CyclesPrinted(Out("run")) >= cyclesThen + 2; })) << Out("run");

    // The broker keeps nothing over a restart: what it holds afterwards came from the program,
    // and a station's availability is published only when it changes or the broker is back.
    ASSERT_TRUE(m_broker.Start(m_dir)) << m_broker.Log();
    std::map<std::string, std::string> retained;
    EXPECT_TRUE(WaitFor([&] {
        retained = Broker();
        return retained["korvex/line2/availability"] == "online" &&
               retained["korvex/line2/1/availability"] == "online" &&
               retained.count("korvex/line2/1/state") && retained.count("korvex/line2/5/state");
    })) << Err("run");
    EXPECT_EQ(Json(retained["korvex/line2/1/state"])["model"].toString(), "KVM");
    const std::string told = Err("run");
    // The first and the last place of the message differ only if it was written at least twice,
    // once for the first connection and once for the second. If it were missing, both searches
    // would give npos and the check would fail too.
    EXPECT_NE(told.find("已连线到 MQTT 代理"), told.rfind("已连线到 MQTT 代理")) << told;
}

class MqttDiscovery : public MqttFixture {};

TEST_F(MqttDiscovery, HomeAssistantIsToldOfEachStationsPvSvAndAlarmsOnlyWhenAsked) {
    ASSERT_TRUE(m_broker.Start(m_dir)) << m_broker.Log();
    ASSERT_TRUE(StartSimulator({"1:KVM", "4:KV7"}));
    const std::vector<std::string> run = {"monitor",   "--port", m_link,    "--station", "1",
                                          "--station", "4",      "--count", "2",         "--mqtt",
                                          Url(),       "--line", "hall"};
    // The run without discovery has to come first. Discovery messages are retained and outlive the
    // program, so after the other run the homeassistant topics would not be empty.
    ASSERT_EQ(WaitCli(StartCli("plain", run)), 0) << Err("plain");
    EXPECT_TRUE(Retained(m_broker.Port(), "homeassistant/#", m_dir).empty());

    std::vector<std::string> discovering = run;
    discovering.push_back("--mqtt-discovery");
    ASSERT_EQ(WaitCli(StartCli("run", discovering)), 0) << Err("run");
    const auto configs = Retained(m_broker.Port(), "homeassistant/#", m_dir);
    const auto states = Retained(m_broker.Port(), "korvex/#", m_dir);
    for (const auto& [station, model] : {std::pair{1, "KVM"}, std::pair{4, "KV7"}}) {
        const std::string id = "korvex_hall_" + std::to_string(station);
        const std::string stateTopic = "korvex/hall/" + std::to_string(station) + "/state";
        const QJsonObject state = Json(states.at(stateTopic));
        for (const char* object : {"sensor/%s/pv", "sensor/%s/sv", "binary_sensor/%s/alarm1",
                                   "binary_sensor/%s/alarm2", "binary_sensor/%s/alarm3"}) {
            // Puts the station's id in place of the %s. For station 1, "sensor/%s/pv" becomes
            // "sensor/korvex_hall_1/pv", and the topic is
            // homeassistant/sensor/korvex_hall_1/pv/config.
            std::string path = object;
            path.replace(path.find("%s"), 2, id);
            const std::string configTopic = "homeassistant/" + path + "/config";
            ASSERT_TRUE(configs.count(configTopic)) << configTopic;
            const QJsonObject c = Json(configs.at(configTopic));
            EXPECT_EQ(c["state_topic"].toString().toStdString(), stateTopic);
            EXPECT_EQ(c["device"].toObject()["model"].toString(), model);
            EXPECT_EQ(
                c["device"].toObject()["identifiers"].toArray().first().toString().toStdString(),
                id);
            // The order is fixed by the checks below: first the topic of the whole line, which the
            // broker's will covers, then the topic of the single station.
            const QJsonArray availability = c["availability"].toArray();
            ASSERT_EQ(availability.size(), 2);
            EXPECT_EQ(availability[0].toObject()["topic"].toString(), "korvex/hall/availability");
            EXPECT_EQ(availability[1].toObject()["topic"].toString().toStdString(),
                      "korvex/hall/" + std::to_string(station) + "/availability");
            // The template reads a key the state has.
            const QString key = c["value_template"]
                                    .toString()
                                    .section("value_json.", 1)
                                    .section(QRegularExpression("[^a-z]"), 0, 0);
            EXPECT_TRUE(state.contains(key)) << c["value_template"].toString().toStdString();
        }
        const QJsonObject pv = Json(configs.at("homeassistant/sensor/" + id + "/pv/config"));
        EXPECT_EQ(pv["unit_of_measurement"].toString(), QString::fromUtf8("°C"));
        EXPECT_EQ(pv["device_class"].toString(), "temperature");
    }
}

}  // namespace

namespace {

using korvex::testing::MqttFixture;

class ServiceLog : public MqttFixture {};

TEST_F(ServiceLog, OneLinePerStationChangeOfStateNotPerCycle) {
    ASSERT_TRUE(StartSimulator({"1:KVM", "5:KVL"}));
    // Station 7 is not simulated and never answers, yet the run still ends with 0. Four cycles
    // over the two answering stations have to give 2 lines with --changes, not 8.
    const pid_t cli = StartCli("run", {"monitor", "--port", m_link, "--station", "1", "--station",
                                       "5", "--station", "7", "--count", "4", "--changes"});
    ASSERT_EQ(WaitCli(cli), 0) << Err("run");
    std::vector<std::string> lines;
    std::istringstream out(Out("run"));
    // Lines about the port are set aside, and the rest is compared as a whole, so one extra or
    // repeated station line is enough to fail the test.
    for (std::string line; std::getline(out, line);)
        if (line.rfind("port: ", 0) != 0) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"station 1 KVM: answers, alarms -  run",
                                               "station 5 KVL: answers, alarms -  run"}))
        << Out("run");
    EXPECT_NE(Err("run").find("station 7: no usable reply, dropped"), std::string::npos)
        << Err("run");
}

TEST_F(ServiceLog, TheServicesCommandWithOneSettingsFilePublishesTheLine) {
    ASSERT_TRUE(m_broker.Start(m_dir)) << m_broker.Log();
    ASSERT_TRUE(StartSimulator({"1:KVM", "5:KVL"}));
    // As /etc/korvex/line1.conf would say it; the service adds only its name and --changes.
    const std::string conf = (m_dir / "line1.conf").string();
    korvex::testing::WriteFile(conf, "[monitor]\nPort = " + m_link +
                                         "\nStations = 1, 5\n[mqtt]\nUrl = " + Url() +
                                         "\nInterval = 30\n");
    // The port, the stations and the broker's address come from the settings file alone. The list
    // "1, 5" must lead to the same topics as two --station options would.
    const pid_t cli = StartCli(
        "run", {"--config", conf, "monitor", "--line", "line1", "--changes", "--count", "3"});
    ASSERT_EQ(WaitCli(cli), 0) << Err("run");
    const auto retained = Retained(m_broker.Port(), "korvex/#", m_dir);
    EXPECT_EQ(Json(retained.at("korvex/line1/1/state"))["model"].toString(), "KVM");
    EXPECT_EQ(Json(retained.at("korvex/line1/5/state"))["model"].toString(), "KVL");
    EXPECT_NE(Out("run").find("station 5 KVL: answers"), std::string::npos) << Out("run");
}

}  // namespace

namespace {

using korvex::testing::Json;
using korvex::testing::MqttFixture;
using korvex::testing::ReadFile;

class ServiceRecords : public MqttFixture {
  protected:
    // A directory is listed in no particular order, so the paths are sorted to give the same
    // result each time.
    std::vector<std::filesystem::path> Files(const std::filesystem::path& dir) {
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::directory_iterator(dir)) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        return files;
    }
};

TEST_F(ServiceRecords, ADayFileThatExportReadsWithTheValuesTheMonitorPrinted) {
    ASSERT_TRUE(StartSimulator({"1:KVM", "5:KVL"}));
    const auto dir = m_dir / "records";
    // The program does not create this folder: the last run of the test names one that is missing
    // and is refused with status 2.
    std::filesystem::create_directory(dir);
    // The folder must stay the last argument, because the final run replaces it through
    // missing.back().
    const std::vector<std::string> run = {
        "monitor", "--port", m_link,   "--station", "1",     "--station",    "5",
        "--count", "3",      "--json", "--line",    "line1", "--record-dir", dir.string()};
    // The file is named after the day, and midnight may pass during the run, so the day is read
    // before and after it and either one is accepted.
    const QString dayBefore = QDate::currentDate().toString(Qt::ISODate);
    ASSERT_EQ(WaitCli(StartCli("run", run)), 0) << Err("run");
    const QString dayAfter = QDate::currentDate().toString(Qt::ISODate);
    auto files = Files(dir);
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files[0].filename().string();
    EXPECT_TRUE(name == "line1-" + dayBefore.toStdString() + ".rec" ||
                name == "line1-" + dayAfter.toStdString() + ".rec")
        << name;

    // One record per cycle, each with the PV of both stations as the cycle printed them.
    std::vector<std::string> printed;
    std::istringstream out(Out("run"));
    for (std::string line; std::getline(out, line);) {
        const QJsonObject o = Json(line);
        // Slot 0 opens a record and slot 1 adds to it, so this relies on slot 0 being printed
        // first in each cycle. PVs of "25.0" and "30.0" become "25.0,30.0", the form the exported
        // lines are cut down to.
        if (o["slot"].toInt() == 0) printed.push_back(o["pv"].toString().toStdString());
        if (o["slot"].toInt() == 1) printed.back() += "," + o["pv"].toString().toStdString();
    }
    ASSERT_EQ(WaitCli(StartCli("export", {"export", files[0].string()})), 0) << Err("export");
    std::vector<std::string> exported;
    std::istringstream csv(Out("export"));
    // CSV lines end in CR LF.
    std::string head;
    std::getline(csv, head);
    // Reading a line removes only the LF, so the header is compared with its CR still in place,
    // while the data lines lose theirs below.
    EXPECT_EQ(head, "time,sub-second,station 1,station 5\r");
    // The two nested searches find the second comma, and what follows it is kept: "T,0,25.0,30.0"
    // gives "25.0,30.0". The time columns are not compared, as the monitor's output is matched by
    // PV and order alone.
    for (std::string line; std::getline(csv, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // time,sub-second,PV,PV
        exported.push_back(line.substr(line.find(',', line.find(',') + 1) + 1));
    }
    EXPECT_EQ(exported, printed);

    // A service started again the same day keeps the day's file and starts the next.
    const auto first = files[0];
    // Remembered before the second run, so that records added to the old file would show as a
    // change in size.
    const auto size = std::filesystem::file_size(first);
    ASSERT_EQ(WaitCli(StartCli("again", run)), 0) << Err("again");
    files = Files(dir);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(std::filesystem::file_size(first), size);
    // The new file is not simply the last one: "-" sorts before ".", so a name ending in "-2.rec"
    // comes ahead of the same name ending in ".rec".
    const auto second = files[0] == first ? files[1] : files[0];
    // Cutting off the 4 characters of ".rec" and adding "-2.rec" turns "line1-DAY.rec" into
    // "line1-DAY-2.rec".
    EXPECT_EQ(second.string(), first.string().substr(0, first.string().size() - 4) + "-2.rec");

    std::vector<std::string> missing = run;
    missing.back() = (m_dir / "no-such-folder").string();
    EXPECT_EQ(WaitCli(StartCli("missing", missing)), 2);
    EXPECT_NE(Err("missing").find("--record-dir"), std::string::npos) << Err("missing");
}

}  // namespace
