// korvex-cli monitor --json: the run/stop word, a running program's pattern, step and time left
// and the PV error state, each present exactly when the station reports it.
#include <gtest/gtest.h>

#include <QJsonObject>
#include <QString>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "cli_fixture.h"
#include "monitor_json_lines.h"
#include "simulator_child.h"

namespace {

using korvex::testing::CliFixture;
using korvex::testing::CliRun;
using korvex::testing::LastCycle;

QString Clock(int seconds) {
    return QString("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QChar('0'))
        .arg(seconds % 3600 / 60, 2, 10, QChar('0'))
        .arg(seconds % 60, 2, 10, QChar('0'));
}

class MonitorStateTest : public CliFixture {
  protected:
    void TearDown() override {
        m_sim.Stop();
        CliFixture::TearDown();
    }
    korvex::testing::SimulatorChild m_sim;
};

TEST_F(MonitorStateTest, RunStopProgramAndPvErrorOnlyWhereTheStationReportsThem) {
    const std::string link = (m_config / "line").string();
    const std::string scenario = (m_config / "plant.ini").string();
    // A KVM in program control whose status block shows the time left; a stopped KVL with an
    // open sensor; a KVN at protection level 2, which answers no run/stop word; a KV7 told to
    // stop its program.
    std::ofstream(scenario) << "[station 1]\nregister 4719 = 3\nregister 4762 = 2\n"
                               "[station 2]\nregister 4719 = 0\npv-error = 3\n"
                               "[station 3]\nprotection = 2\npasswords-enabled = 1\n"
                               "[station 4]\nregister 4723 = 2\n";
    ASSERT_TRUE(m_sim.Start(link, {"--scenario", scenario, "1:KVM", "2:KVL", "3:KVN", "4:KV7"}));
    const CliRun r = Run({"monitor", "--port", link, "--station", "1", "--station", "2",
                          "--station", "3", "--station", "4", "--count", "3", "--json"});
    ASSERT_EQ(r.Exit, 0) << r.Err;
    const std::map<int, QJsonObject> last = LastCycle(r.Out);
    ASSERT_EQ(last.size(), 4u) << r.Out;

    const QJsonObject kvm = last.at(1);
    EXPECT_EQ(kvm["runStop"].toString(), "run");
    EXPECT_EQ(kvm["runStopCode"].toInt(), 1);
    // Program 0 begins with a 10-minute ramp.
    EXPECT_EQ(kvm["programPattern"].toInt(-1), 0);
    EXPECT_EQ(kvm["programStep"].toInt(-1), 0);
    const int left = kvm["programRemainingS"].toInt(-1);
    EXPECT_GT(left, 0);
    EXPECT_LE(left, 600);
    EXPECT_EQ(kvm["program"].toString(), Clock(left)) << r.Out;
    EXPECT_FALSE(kvm.contains("pvErrorCode"));

    const QJsonObject kvl = last.at(2);
    EXPECT_EQ(kvl["runStop"].toString(), "stop");
    EXPECT_EQ(kvl["runStopCode"].toInt(-1), 0);
    EXPECT_EQ(kvl["pvErrorCode"].toInt(), 3);
    EXPECT_EQ(kvl["pvErrorText"].toString(), QString::fromUtf8("传感器未接"));
    EXPECT_EQ(kvl["pv"].toString(), QString::fromUtf8("传感器未接"));
    EXPECT_EQ(kvl["pvError"].toInt(), 0x8003);

    const QJsonObject kvn = last.at(3);
    EXPECT_EQ(kvn["model"].toString(), "KVN");
    EXPECT_FALSE(kvn["pv"].toString().isEmpty()) << r.Out;

    const QJsonObject kv7 = last.at(4);
    EXPECT_EQ(kv7["runStop"].toString(), "programStop");
    EXPECT_EQ(kv7["runStopCode"].toInt(), 2);

    // A KVL runs no programs; the protected KVN keeps its run/stop word to itself; a stopped
    // program has no step; no PV error but the KVL's.
    for (const auto& [station, keys] : std::map<int, std::vector<const char*>>{
             {1, {"pvErrorCode", "pvErrorText"}},
             {2, {"programPattern", "programStep", "programRemainingS"}},
             {3,
              {"runStop", "runStopCode", "programPattern", "programStep", "programRemainingS",
               "pvErrorCode", "pvErrorText"}},
             {4, {"programPattern", "programStep", "programRemainingS", "pvErrorCode"}}})
        for (const char* key : keys)
            EXPECT_FALSE(last.at(station).contains(key)) << "station " << station << ": " << key;
}

}  // namespace
