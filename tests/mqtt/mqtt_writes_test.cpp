// Writes over MQTT: only with both --mqtt-writes and korvex.conf [mqtt] Writes = on, through the
// parameter panel's checks and the controller's own, each answered on STATION/result.
#include <QJsonDocument>
#include <QJsonObject>
#include <map>
#include <sstream>

#include "mqtt_fixture.h"

namespace {

using korvex::testing::Json;
using korvex::testing::MqttFixture;
using korvex::testing::ReadFile;
using korvex::testing::Retained;
using korvex::testing::Spawn;
using korvex::testing::WaitExit;
using korvex::testing::WaitFor;
using korvex::testing::WriteFile;

class MqttWrites : public MqttFixture {
  protected:
    void SetUp() override {
        MqttFixture::SetUp();
        ASSERT_TRUE(m_broker.Start(m_dir)) << m_broker.Log();
        // Station 3 is a KVN locked against the PC's writes.
        WriteFile(m_dir / "scenario.ini", "[station 3]\nprotection = 3\n");
        ASSERT_TRUE(
            StartSimulator({"--scenario", (m_dir / "scenario.ini").string(), "1:KVM", "3:KVN"}));
    }
    // Starts the monitor and waits until both stations' states are on the broker.
    void StartMonitor(bool writesOption) {
        std::vector<std::string> args = {"monitor", "--port", m_link, "--station", "1", "--station",
                                         "3",       "--mqtt", Url(),  "--line",    "w"};
        if (writesOption) args.push_back("--mqtt-writes");
        StartCli("run", args);
        ASSERT_TRUE(WaitFor([&] {
            const auto r = Retained(m_broker.Port(), "korvex/w/+/state", m_dir);
            return r.count("korvex/w/1/state") && r.count("korvex/w/3/state");
        })) << Err("run");
    }
    // Publishes each TOPIC-under-korvex/w PAYLOAD and collects one result per request, keyed by
    // "STATION request value".
    std::map<std::string, QJsonObject> Send(
        const std::vector<std::pair<std::string, std::string>>& requests) {
        auto subscriptions = [&] {
            const std::string log = ReadFile(m_broker.LogPath());
            int n = 0;
            for (auto at = log.find(" korvex/w/+/result"); at != std::string::npos;
                 at = log.find(" korvex/w/+/result", at + 1))
                ++n;
            return n;
        };
        const int before = subscriptions();
        const pid_t sub =
            Spawn({"mosquitto_sub", "-h", "127.0.0.1", "-p", std::to_string(m_broker.Port()), "-t",
                   "korvex/w/+/result", "-v", "-C", std::to_string(requests.size()), "-W", "60"},
                  m_dir / "results.out", m_dir / "results.err");
        // The subscription stands before the first request goes out.
        WaitFor([&] { return subscriptions() > before; });
        for (const auto& [topic, payload] : requests)
            WaitExit(
                Spawn({"mosquitto_pub", "-h", "127.0.0.1", "-p", std::to_string(m_broker.Port()),
                       "-q", "1", "-t", "korvex/w/" + topic, "-m", payload},
                      m_dir / "pub.out", m_dir / "pub.err"));
        WaitExit(sub);
        std::map<std::string, QJsonObject> results;
        std::istringstream in(ReadFile(m_dir / "results.out"));
        for (std::string line; std::getline(in, line);) {
            const auto space = line.find(' ');
            const std::string station = line.substr(9, line.find('/', 9) - 9);
            const QJsonObject o = Json(line.substr(space + 1));
            results[station + " " + o["request"].toString().toStdString() + " " +
                    o["value"].toString().toStdString()] = o;
        }
        return results;
    }
    std::string Sv(int station) {
        return Json(Retained(m_broker.Port(), "korvex/w/" + std::to_string(station) + "/state",
                             m_dir)["korvex/w/" + std::to_string(station) + "/state"])["sv"]
            .toString()
            .toStdString();
    }
};

TEST_F(MqttWrites, EachWriteGoesThroughThePanelsChecksAndIsAnswered) {
    WriteFile(m_dir / "korvex.conf", "[mqtt]\nWrites = on\n");
    StartMonitor(true);
    struct Case {
        const char* Topic;
        const char* Value;
        const char* Result;
        const char* Error;  // a part of the error text
    };
    const Case cases[] = {
        {"1/sv/set", "80.0", "written", nullptr},
        {"1/sv/set", "1500", "refused", "非法资料内容"},     // the controller's exception
        {"1/sv/set", "99999", "refused", "超出暂存器范围"},  // the program's own range
        {"1/sv/set", "warm", "refused", "无法识别"},
        {"3/sv/set", "50", "refused", "通讯写入未允许"},  // the locked KVN
        {"7/sv/set", "50", "refused", "未在监控中"},
        {"1/run/set", "maybe", "refused", "run 或 stop"},
        {"1/mode/set", "1", "refused", "无此写入项目"},
        {"1/run/set", "stop", "written", nullptr},
    };
    std::vector<std::pair<std::string, std::string>> requests;
    for (const Case& c : cases) requests.emplace_back(c.Topic, c.Value);
    const auto results = Send(requests);
    for (const Case& c : cases) {
        const std::string topic = c.Topic;
        const std::string key =
            topic.substr(0, topic.find('/')) + " " +
            topic.substr(topic.find('/') + 1, topic.rfind('/') - topic.find('/') - 1) + " " +
            c.Value;
        ASSERT_TRUE(results.count(key)) << key << "\n" << ReadFile(m_dir / "results.out");
        const QJsonObject r = results.at(key);
        EXPECT_EQ(r["result"].toString().toStdString(), c.Result) << key;
        if (c.Error) {
            EXPECT_NE(r["error"].toString().toStdString().find(c.Error), std::string::npos)
                << key << ": " << r["error"].toString().toStdString();
        } else {
            EXPECT_TRUE(r["error"].isNull()) << key;
        }
    }
    EXPECT_TRUE(WaitFor([&] { return Sv(1) == "80.0"; })) << Sv(1);
}

TEST_F(MqttWrites, WithoutBothSwitchesNothingIsWritten) {
    struct Case {
        bool Option;
        const char* Conf;
    };
    for (const Case& c : {Case{false, "[mqtt]\nWrites = on\n"},
                          Case{true, "[mqtt]\nWrites = off\n"}, Case{true, ""}}) {
        WriteFile(m_dir / "korvex.conf", c.Conf);
        StartMonitor(c.Option);
        const std::string before = Sv(1);
        const auto results = Send({{"1/sv/set", "55.5"}});
        ASSERT_TRUE(results.count("1 sv 55.5")) << ReadFile(m_dir / "results.out");
        EXPECT_EQ(results.at("1 sv 55.5")["result"].toString(), "refused");
        EXPECT_NE(results.at("1 sv 55.5")["error"].toString().toStdString().find("写入未开启"),
                  std::string::npos);
        if (c.Option) {
            EXPECT_NE(Err("run").find("写入未开启"), std::string::npos) << Err("run");
        }
        EXPECT_EQ(Sv(1), before);
        for (pid_t pid : m_children) ::kill(pid, SIGTERM);
        for (pid_t pid : std::vector<pid_t>(m_children)) WaitCli(pid);
    }
}

}  // namespace
