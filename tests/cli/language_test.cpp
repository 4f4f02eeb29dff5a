// korvex-cli in each language: what it says to a person follows --lang, what a script reads
// (JSON, the per-cycle line's form) does not.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "monitor_json_lines.h"
#include "simulated_line.h"

namespace {

using korvex::testing::CliRun;

bool HasChinese(const std::string& text) {
    // Every CJK ideograph and full-width sign starts with one of these UTF-8 lead bytes.
    for (unsigned char c : text)
        if (c >= 0xE3 && c <= 0xEF) return true;
    return false;
}

std::vector<std::string> Lines(const std::string& text, const std::string& start) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(start, 0) == 0) lines.push_back(line);
    return lines;
}

class LanguageTest : public korvex::testing::SimulatedLineFixture {
  protected:
    void SetUp() override {
        SimulatedLineFixture::SetUp();
        const std::string scenario = File("steady.ini");
        std::ofstream(scenario) << "[station 1]\npv = 40.0\nsv = 40.0\npv-noise = off\n"
                                   "[station 5]\npv-error = 3\n[station 7]\nexception = 100%\n";
        StartLine({"--scenario", scenario, "1:KVM", "5:KVL", "7:KVM"});
    }
};

TEST_F(LanguageTest, AVerbsErrorComesInTheChosenLanguage) {
    struct Case {
        std::vector<std::string> Args;
        int Exit;
        std::string Chinese, English;  // the whole of standard error
    };
    const Case cases[] = {
        {{"monitor", "--port", m_link, "--station", "1", "--mqtt", "mqtt://localhost"},
         2,
         "korvex-cli: MQTT 地址缺少主题前缀 (例如 mqtt://localhost/korvex): mqtt://localhost\n",
         "korvex-cli: The MQTT address has no topic prefix (e.g. mqtt://localhost/korvex): "
         "mqtt://localhost\n"},
    };
    for (const Case& c : cases) {
        for (const bool english : {false, true}) {
            std::vector<std::string> args = c.Args;
            args.insert(args.end(), {"--lang", english ? "en" : "zh"});
            const CliRun r = Run(args);
            EXPECT_EQ(r.Exit, c.Exit) << c.Args[0] << " " << english;
            EXPECT_EQ(r.Err, english ? c.English : c.Chinese);
        }
    }
    // A language we have no catalogue for is bad usage, and the message names those we have.
    const CliRun unknown = Run({"ports", "--lang", "xx"});
    EXPECT_EQ(unknown.Exit, 2);
    EXPECT_NE(unknown.Err.find("--lang takes zh, en, not 'xx'"), std::string::npos) << unknown.Err;
    // A value the box cannot take: the sentence of korvex-cli's own, in each language.
    for (const bool english : {false, true}) {
        const CliRun r = Run({"params", "set", "--port", m_link, "--station", "1", "SV", "1234567",
                              "--lang", english ? "en" : "zh"});
        EXPECT_EQ(r.Exit, 1) << r.Err;
        EXPECT_NE(r.Out.find(english ? "SV 1234567: More than 5 characters"
                                     : "SV 1234567: 输入超过 5 个字元"),
                  std::string::npos)
            << r.Out;
    }
}

TEST_F(LanguageTest, APortOrAStationThatFailsIsToldInTheChosenLanguage) {
    const std::string missing = File("no-such-tty");
    for (const bool english : {false, true}) {
        const char* lang = english ? "en" : "zh";
        const CliRun port = Run({"monitor", "--port", missing, "--station", "1", "--lang", lang});
        EXPECT_EQ(port.Exit, 1) << port.Err;
        if (english) {
            EXPECT_NE(port.Err.find("korvex-cli: " + missing), std::string::npos) << port.Err;
            EXPECT_FALSE(HasChinese(port.Err)) << port.Err;
        } else {
            EXPECT_EQ(port.Err, "korvex-cli: " + missing + " 无法开启: 设备不存在\n");
        }
        // Every request refused: the controller's exception text after the station.
        const CliRun refused =
            Run({"params", "show", "--port", m_link, "--station", "7", "--lang", lang});
        EXPECT_EQ(refused.Exit, 1) << refused.Err;
        EXPECT_NE(refused.Err.find("korvex-cli: station 7: "), std::string::npos) << refused.Err;
        if (english)
            EXPECT_FALSE(HasChinese(refused.Err)) << refused.Err;
        else
            EXPECT_TRUE(HasChinese(refused.Err)) << refused.Err;
    }
}

TEST_F(LanguageTest, MonitorInEnglishKeepsTheLinesFormAndItsJsonIsTheSameInBothLanguages) {
    std::map<int, QJsonObject> json[2];
    std::vector<std::string> text[2];
    for (const int english : {0, 1}) {
        const char* lang = english ? "en" : "zh";
        const CliRun j = Run({"monitor", "--port", m_link, "--station", "1", "--station", "5",
                              "--count", "2", "--json", "--lang", lang});
        ASSERT_EQ(j.Exit, 0) << j.Err;
        json[english] = korvex::testing::LastCycle(j.Out);
        const CliRun t =
            Run({"monitor", "--port", m_link, "--station", "1", "--count", "2", "--lang", lang});
        ASSERT_EQ(t.Exit, 0) << t.Err;
        text[english] = Lines(t.Out, "cycle ");
        EXPECT_FALSE(HasChinese(t.Out + t.Err)) << lang << ": " << t.Out << t.Err;
        // The PV error's words are for the person reading the line.
        const CliRun e =
            Run({"monitor", "--port", m_link, "--station", "5", "--count", "1", "--lang", lang});
        ASSERT_EQ(e.Exit, 0) << e.Err;
        const std::vector<std::string> line = Lines(e.Out, "cycle 1 slot 1 station 5 KVL  PV ");
        ASSERT_EQ(line.size(), 1u) << e.Out;
        EXPECT_EQ(HasChinese(line[0]), !english) << line[0];
        if (!english) EXPECT_NE(line[0].find("  PV 传感器未接  SV "), std::string::npos) << line[0];
    }
    // What the controller shows for its PV error is a value for scripts: unchanged.
    ASSERT_EQ(json[1].size(), 2u);
    EXPECT_EQ(json[1][5]["pv"].toString().toStdString(), "传感器未接");
    EXPECT_EQ(json[1][5]["pvErrorCode"].toInt(), 3);
    // The same objects, keys and values, but for what the process and the timing move.
    ASSERT_EQ(json[0].size(), 2u);
    for (auto& language : json)
        for (auto& [station, o] : language)
            for (const char* moving : {"cycleMs", "pv", "output1", "output2"})
                if (station == 1 || std::string(moving) != "pv") o.remove(moving);
    for (const int station : {1, 5})
        EXPECT_EQ(json[0][station], json[1][station])
            << QJsonDocument(json[0][station]).toJson().toStdString()
            << QJsonDocument(json[1][station]).toJson().toStdString();

    // The per-cycle line: the same words and fields in the same places in both languages.
    const std::regex form(
        "cycle [0-9]+ slot 1 station 1 KVM  PV [0-9.]+  SV 40\\.0 C  out1 [0-9.]+%  out2 - "
        " alarms [-A-L0-9,]+  lamp [a-z]+  requests [0-9]+  errors 0( +cycle-time [0-9]+ ms)?");
    ASSERT_EQ(text[0].size(), 2u);
    ASSERT_EQ(text[1].size(), 2u);
    for (const auto& language : text)
        for (const std::string& line : language) EXPECT_TRUE(std::regex_match(line, form)) << line;
}

}  // namespace
