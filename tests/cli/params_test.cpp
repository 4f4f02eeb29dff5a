// korvex-cli params show against the simulator that korvex-cli serves on a pseudo-terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "cli_fixture.h"
#include "params/box_labels.h"
#include "simulator_child.h"

namespace {

using korvex::testing::CliFixture;
using korvex::testing::CliRun;

// Runs params show and params set against one simulated station of each family and checks the
// printed text, the JSON and the exit code. SetUp starts the simulator on a link inside the
// fixture's directory, and the tests pass that link as the port. Run then hands back the exit
// code, output and errors, which are searched as plain text. The simulator lives for one test, so
// commands within a test meet the same stations one after another. TearDown stops it before the
// base fixture cleans up.
class ParamsShowTest : public CliFixture {
  protected:
    void SetUp() override {
        CliFixture::SetUp();
        m_link = (m_config / "line").string();
        ASSERT_TRUE(m_sim.Start(m_link, {"1:KVM", "5:KVL", "7:KV7", "9:KVN"}))
            << "the simulator published no link";
    }
    void TearDown() override {
        m_sim.Stop();
        CliFixture::TearDown();
    }
    // The newline fixes the end of the line but nothing fixes its start: "SV\tSV\t100.0" does not
    // match a value of 100.05, yet it would match a longer name that ends in SV.
    bool Has(const CliRun& r, const std::string& line) const {
        return r.Out.find(line + "\n") != std::string::npos;
    }
    std::string m_link;
    korvex::testing::SimulatorChild m_sim;
};

TEST_F(ParamsShowTest, PrintsEachFieldTheFamilysPanelShows) {
    struct Case {
        const char* station;
        std::vector<std::string> lines;   // name, caption, value
        std::vector<std::string> absent;  // names the family's panel does not show
    };
    const std::vector<Case> cases = {
        {"1",
         {"station 1 KVM", "InputB\t输入型式\t热电偶K", "RunStop\t执行/停止\t执行",
          "Pointer\t小数点位置\t一位小数", "SV\tSV\t100.0"},
         {"InputG", "CtrlPVSetX", "PIDitemX", "ALMX1Mode"}},
        {"5", {"station 5 KVL", "ComWrite\t通讯写入\t允许"}, {"Pointer", "SALMode", "InputB"}},
        {"7",
         {"station 7 KV7", "CtrlPVSetX\t控制模式\tPID控制", "InputG\t输入型式\t热电偶K",
          "ALMX1SbyPL\t待机\toff"},
         {"CtrlSet", "ALM1Mode", "PVTune\t"}},
        // An unprotected KVN: its protection group as the window shows it.
        {"9",
         {"station 9 KVN", "SLevel\t目前防护等级\t无防护等级", "Pass1\t一阶密码\t禁能",
          "Pass2\t二阶密码\t禁能", "Pass3\t三阶密码\t禁能", "Out1Sel\t输出一\t加热"},
         {"HeatCool", "PVTuneX", "AddFuncPL"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station);
        const CliRun r = Run({"params", "show", "--port", m_link, "--station", c.station});
        // ASSERT leaves the whole test, so after a failed run the later stations are not tried;
        // the EXPECTs below let one run report several wrong lines.
        ASSERT_EQ(r.Exit, 0) << r.Err;
        for (const auto& line : c.lines) EXPECT_TRUE(Has(r, line)) << line << "\n" << r.Out;
        // The newline before the name and the tab after it make this a whole first column, so a
        // longer name that contains this one does not count.
        for (const auto& name : c.absent)
            EXPECT_EQ(r.Out.find("\n" + name + "\t"), std::string::npos) << name;
    }
}

// Every field printed is captioned by the label the operators know its box by.
TEST_F(ParamsShowTest, CaptionsAreTheOperatorsLabels) {
    struct Case {
        const char* station;
        // These must turn up in the output, or the test would pass on a listing that holds no
        // known box at all.
        std::vector<std::string> present;  // boxes the family's panel shows
    };
    for (const Case& c : {Case{"1", {"Pb", "RangeHi", "UpLimit1"}},
                          Case{"7", {"PVFilterRange", "Out1LimitH", "Out2LimitL"}}}) {
        SCOPED_TRACE(c.station);
        const CliRun r = Run({"params", "show", "--port", m_link, "--station", c.station});
        ASSERT_EQ(r.Exit, 0) << r.Err;
        std::vector<std::string> seen;
        std::size_t at = 0;
        while (at < r.Out.size()) {
            const std::size_t end = r.Out.find('\n', at);
            const std::string line = r.Out.substr(at, end - at);
            // A last line without a newline leaves end at npos: substr then takes the rest, and at
            // jumps to the size to end the loop.
            at = end == std::string::npos ? r.Out.size() : end + 1;
            const std::size_t tab1 = line.find('\t');
            const std::size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
            // Fewer than two tabs means no name, caption and value, as in the heading "station 1
            // KVM".
            if (tab2 == std::string::npos) continue;
            const std::string name = line.substr(0, tab1);
            for (const auto& [box, label] : korvex::params::testing::OperatorBoxLabels())
                if (box == name) {
                    // In "SV\tSV\t100.0" the tabs are at 2 and 5, so the caption is the 2
                    // characters from 3. A name missing from the table is passed over without a
                    // check.
                    EXPECT_EQ(line.substr(tab1 + 1, tab2 - tab1 - 1), label) << line;
                    seen.push_back(name);
                }
        }
        for (const auto& box : c.present)
            EXPECT_NE(std::find(seen.begin(), seen.end(), box), seen.end()) << box << "\n" << r.Out;
    }
}

TEST_F(ParamsShowTest, JsonPrintsOneObjectPerFieldAndASilentStationFails) {
    const CliRun r = Run({"params", "show", "--json", "--port", m_link, "--station", "1"});
    ASSERT_EQ(r.Exit, 0) << r.Err;
    // Matched as exact text, so key order, spacing and the value being a string are all part of
    // the check.
    EXPECT_NE(r.Out.find(R"({"caption":"SV","name":"SV","station":1,"value":"100.0"})"),
              std::string::npos)
        << r.Out;
    // No station 3 was started in SetUp, so nothing answers and the command fails with 1; the two
    // usage errors below end with 2.
    const CliRun silent = Run({"params", "show", "--port", m_link, "--station", "3"});
    EXPECT_EQ(silent.Exit, 1);
    EXPECT_NE(silent.Err.find("station 3"), std::string::npos) << silent.Err;
    EXPECT_EQ(Run({"params", "show", "--port", m_link, "--station", "0x10"}).Exit, 2);
    EXPECT_EQ(Run({"params", "set", "--station", "1", "SV"}).Exit, 2);  // a name without its value
}

// A register the family lacks and a write permission that is off are one refusal, said in the
// window's words.
TEST_F(ParamsShowTest, SetRefusesInTheWindowsWords) {
    const std::string refusal = "非法功能函数或不正确的机种";
    const struct {
        std::vector<std::string> pairs;
        std::string refused;  // the edit refused, as printed before its result
    } cases[] = {
        {{"Coeff", "1.0"}, "Coeff 1.0: "},           // a KVL has no P coefficient
        {{"ComWrite", "0", "SV", "10"}, "SV 10: "},  // permission switched off first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        // The number of arguments picks the station: one name and value goes to the KVL at 5, two
        // go to the KVM at 1.
        std::vector<std::string> args = {"params", "set",       "--port",
                                         m_link,   "--station", c.pairs.size() == 2 ? "5" : "1"};
        args.insert(args.end(), c.pairs.begin(), c.pairs.end());
        const CliRun r = Run(args);
        EXPECT_EQ(r.Exit, 1) << r.Err;
        EXPECT_TRUE(Has(r, c.refused + refusal)) << r.Out;
        args.push_back("--json");
        const CliRun j = Run(args);
        EXPECT_NE(j.Out.find("\"error\":\"" + refusal + "\""), std::string::npos) << j.Out;
    }
}

}  // namespace
