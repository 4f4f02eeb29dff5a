// With --json every line a verb prints on standard output is one JSON object, whatever the
// verb: each verb's --json path against the simulator that korvex-cli serves, every line of
// its output through a JSON parser.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <sstream>
#include <string>
#include <vector>

#include "simulated_line.h"

namespace {

using korvex::testing::CliRun;

class JsonLinesTest : public korvex::testing::SimulatedLineFixture {
  protected:
    void SetUp() override {
        SimulatedLineFixture::SetUp();
        StartLine(
            {"1:KVM:ascii:38400", "2:KVM:ascii:38400", "4:KVN:ascii:38400", "8:KV7:ascii:38400"});
    }

    // Runs each command with --json (on the simulated line when it talks to one); each must
    // succeed and print only JSON objects, one a line, at least one.
    struct Command {
        std::vector<std::string> Args;
        int Exit = 0;  // a refusal prints its JSON too
    };
    void ExpectJsonLines(const std::vector<Command>& commands) {
        for (const Command& command : commands) {
            std::vector<std::string> args = command.Args;
            std::string shown;
            for (const auto& a : args) shown += a + " ";
            SCOPED_TRACE(shown);
            args.push_back("--json");
            const bool offline = args[0] == "ports" || (args[0] == "params" && args[1] == "info") ||
                                 (args[0] == "menu" && args[1] == "show");
            if (!offline)
                for (const char* a : {"--port", m_link.c_str(), "--baud", "38400"})
                    args.push_back(a);
            const CliRun r = Run(args);
            EXPECT_EQ(r.Exit, command.Exit) << r.Err << r.Out;
            EXPECT_FALSE(r.Out.empty()) << r.Err;
            std::istringstream out(r.Out);
            for (std::string line; std::getline(out, line);) {
                QJsonParseError error{};
                const QJsonDocument doc = QJsonDocument::fromJson(
                    QByteArray(line.data(), static_cast<qsizetype>(line.size())), &error);
                EXPECT_EQ(error.error, QJsonParseError::NoError) << "not JSON: " << line;
                EXPECT_TRUE(doc.isObject()) << "not one object: " << line;
            }
        }
    }
};

TEST_F(JsonLinesTest, TheLineAndStationVerbs) {
    ExpectJsonLines({
        {{"ports"}},
        {{"send", "--station", "01", "--function", "03", "--register", "4701", "--count", "1"}},
        {{"monitor", "--station", "1", "--station", "2", "--count", "2", "--write", "4701=0384"}},
        {{"params", "show", "--station", "1"}},
        {{"params", "set", "--station", "1", "SV", "12.5", "ALM1Mode", "3"}},
        // Level 3 without an enabled password is refused, as an object.
        {{"params", "password", "--station", "4", "--level", "3"}, 1},
        {{"record", "--station", "1", "--station", "2", "--count", "2", "-o", File("r.rec")}},
    });
}

TEST_F(JsonLinesTest, TheParameterFileTransfers) {
    const std::string par = File("kvm.par");
    ExpectJsonLines({
        {{"params", "upload", "--station", "1", "-o", par}},
        {{"params", "download", par, "--station", "2"}},
        {{"params", "download", par, "--station", "2", "--no-verify"}},
        {{"params", "compare", par, "--station", "2"}},
        {{"params", "broadcast", par, "--station", "1", "--verify", "2"}},
        {{"params", "info", par}},
    });
}

TEST_F(JsonLinesTest, TheProgramAndMenuTransfers) {
    const std::string programs = File("kvm.r$s");
    const std::string menu = File("kv7.m$s");
    ExpectJsonLines({
        {{"program", "upload", "--station", "1", "-o", programs}},
        {{"program", "download", programs, "--station", "2"}},
        {{"menu", "read", "--station", "8", "-o", menu}},
        {{"menu", "write", menu, "--station", "8"}},
        {{"menu", "show", menu}},
    });
}

// The verbs that print no results for scripts say so, and refuse --json as an unknown option.
TEST_F(JsonLinesTest, VerbsWithoutJsonSayItInTheirHelp) {
    for (const std::vector<std::string>& verb :
         {std::vector<std::string>{"reconfig"}, std::vector<std::string>{"firmware", "update"}}) {
        std::vector<std::string> help = verb;
        help.push_back("--help");
        const CliRun h = Run(help);
        EXPECT_EQ(h.Exit, 0);
        EXPECT_NE(h.Out.find("no --json"), std::string::npos) << h.Out;
    }
    const CliRun general = Run({"--help"});
    EXPECT_EQ(general.Out.find("to come"), std::string::npos) << general.Out;
    // The usage texts are English in either language, and so are Qt's headings beside them.
    const CliRun monitor = Run({"monitor", "--help"});
    EXPECT_NE(monitor.Out.find("Options:"), std::string::npos) << monitor.Out;
    EXPECT_EQ(monitor.Out.find("选项"), std::string::npos) << monitor.Out;
    EXPECT_NE(general.Out.find("upload, download"), std::string::npos) << general.Out;
}

}  // namespace
