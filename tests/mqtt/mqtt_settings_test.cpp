// The broker address and the credentials file, as korvex-cli monitor --mqtt reads them.
#include "mqtt/mqtt_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace {

using korvex::mqtt::LoadCredentials;
using korvex::mqtt::ParseBrokerAddress;

TEST(BrokerAddress, TakesHostPortAndPrefixAndRefusesWhatIsNotAnAddress) {
    struct Case {
        const char* Text;
        bool Good;
        bool Tls;
        const char* Host;
        int Port;
        const char* Prefix;
    };
    const Case cases[] = {
        {"mqtt://broker/korvex", true, false, "broker", 1883, "korvex"},
        {"mqtts://broker.plant/korvex", true, true, "broker.plant", 8883, "korvex"},
        {"mqtt://127.0.0.1:1884/plant/oven-hall/", true, false, "127.0.0.1", 1884,
         "plant/oven-hall"},
        {"mqtts://[::1]:9000/k", true, true, "::1", 9000, "k"},
        {"mqtt://broker", false, false, "", 0, ""},
        {"mqtt://broker/", false, false, "", 0, ""},
        {"mqtt://:1883/korvex", false, false, "", 0, ""},
        {"mqtt://broker:0/korvex", false, false, "", 0, ""},
        {"mqtt://broker:65536/korvex", false, false, "", 0, ""},
        {"mqtt://broker:/korvex", false, false, "", 0, ""},
        {"mqtt://broker:12a/korvex", false, false, "", 0, ""},
        {"mqtt://user:secret@broker/korvex", false, false, "", 0, ""},
        {"mqtt://broker/korvex/#", false, false, "", 0, ""},
        {"http://broker/korvex", false, false, "", 0, ""},
        {"broker/korvex", false, false, "", 0, ""},
    };
    for (const Case& c : cases) {
        std::string problem;
        const auto a = ParseBrokerAddress(c.Text, problem);
        ASSERT_EQ(a.has_value(), c.Good) << c.Text << ": " << problem;
        if (!c.Good) {
            EXPECT_FALSE(problem.empty()) << c.Text;
            EXPECT_EQ(problem.find("secret"), std::string::npos) << problem;
            continue;
        }
        EXPECT_EQ(a->Tls, c.Tls) << c.Text;
        EXPECT_EQ(a->Host, c.Host) << c.Text;
        EXPECT_EQ(a->Port, c.Port) << c.Text;
        EXPECT_EQ(a->Prefix, c.Prefix) << c.Text;
    }
}

class CredentialsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/korvex-credentials-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        m_file = m_dir / "mqtt.credentials";
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    void Write(const std::string& text, mode_t mode) {
        std::ofstream(m_file) << text;
        ::chmod(m_file.c_str(), mode);
    }
    std::filesystem::path m_dir, m_file;
};

TEST_F(CredentialsFile, ReadsUserAndPasswordOfAPrivateFile) {
    Write("# the plant's broker\nuser = oven-line\n  password =  s3cr=t \n", 0600);
    std::string problem;
    const auto c = LoadCredentials(m_file, problem);
    ASSERT_TRUE(c) << problem;
    EXPECT_EQ(c->User, "oven-line");
    EXPECT_EQ(c->Password, "s3cr=t");
}

TEST_F(CredentialsFile, RefusesAFileOthersMayReadAndNeverTellsItsSecret) {
    struct Case {
        const char* Text;
        mode_t Mode;
        const char* Says;
    };
    const Case cases[] = {
        {"user = a\npassword = hunter2\n", 0644, "可被其他用户读取"},
        {"user = a\npassword = hunter2\n", 0640, "可被其他用户读取"},
        {"user = a\npassword = hunter2\n", 0602, "可被其他用户读取"},
        {"password = hunter2\n", 0600, "缺少 user"},
        {"user = a\nhunter2\n", 0600, ":2"},
    };
    for (const Case& c : cases) {
        Write(c.Text, c.Mode);
        std::string problem;
        EXPECT_FALSE(LoadCredentials(m_file, problem)) << c.Text;
        EXPECT_NE(problem.find(c.Says), std::string::npos) << problem;
        EXPECT_NE(problem.find(m_file.string()), std::string::npos) << problem;
        EXPECT_EQ(problem.find("hunter2"), std::string::npos) << problem;
    }
    std::string problem;
    EXPECT_FALSE(LoadCredentials(m_dir / "missing", problem));
    EXPECT_NE(problem.find("missing"), std::string::npos) << problem;
    EXPECT_FALSE(LoadCredentials(m_dir, problem));
    EXPECT_NE(problem.find("不是一般文件"), std::string::npos) << problem;
}

}  // namespace
