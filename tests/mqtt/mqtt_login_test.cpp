// Logging in to the broker: the credentials file, a refused login, a broker that is not there,
// and TLS with a certificate of the test's own making.
#include <sys/stat.h>

#include <cstdlib>

#include "mqtt_fixture.h"

namespace {

using korvex::testing::MqttFixture;
using korvex::testing::Retained;
using korvex::testing::WriteFile;

// Runs korvex-cli as a child process against a password-protected broker, a TLS broker, a port
// where nobody listens and a listener that never answers. Each test starts the simulator where
// polling matters, waits for the child, and judges it by its exit status, the text in its output
// files and the messages the broker retained. Status 0 stands for a run that delivered its states,
// 1 for one that did not, and 2 for bad usage. This password goes into both the broker's password
// file and the credentials files, and must not turn up in the output.
constexpr const char* kSecret = "tr0ub4dor";

class MqttLogin : public MqttFixture {
  protected:
    // A broker that lets in "line1" with kSecret only.
    void StartPasswordBroker() {
        // The -c option creates the password file anew and -b takes the password from the command
        // line, so no prompt can hold up the test.
        const std::string passwords = (m_dir / "passwords").string();
        ASSERT_EQ(std::system(("mosquitto_passwd -c -b " + passwords + " line1 " + kSecret +
                               " >/dev/null 2>&1")
                                  .c_str()),
                  0);
        ASSERT_TRUE(
            m_broker.Start(m_dir, "allow_anonymous false\npassword_file " + passwords + "\n"))
            << m_broker.Log();
    }
    // Each call writes a new numbered file, so credentials with different contents and modes exist
    // side by side. The mode is set by chmod after writing, which makes it exact whatever the
    // umask is.
    std::string Credentials(const std::string& password, mode_t mode) {
        const auto file = m_dir / ("login-" + std::to_string(m_files++));
        WriteFile(file, "user = line1\npassword = " + password + "\n");
        ::chmod(file.c_str(), mode);
        return file.string();
    }
    int m_files = 0;
};

TEST_F(MqttLogin, OnlyAPrivateFileWithTheRightPasswordGetsIn) {
    StartPasswordBroker();
    ASSERT_TRUE(StartSimulator({"1:KVM"}));
    struct Case {
        std::string File;
        int Exit;
        const char* Says;
    };
    // The files are written while this table is built. The second case has the right password, so
    // only its mode 0644 can be the reason for the refusal; the first has a private file, so only
    // its password can be.
    const Case cases[] = {
        {Credentials("wrong-one", 0600), 1, "MQTT 代理拒绝登入"},
        {Credentials(kSecret, 0644), 1, "可被其他用户读取"},
        {(m_dir / "no-such-file").string(), 1, "无法读取 MQTT 凭证文件"},
        {Credentials(kSecret, 0600), 0, "已连线到 MQTT 代理"},
    };
    for (const Case& c : cases) {
        // Without --count: a refused login must end the run by itself.
        std::vector<std::string> args = {"monitor", "--port", m_link, "--station",
                                         "1",       "--mqtt", Url(),  "--mqtt-credentials",
                                         c.File};
        // The accepted login would poll on without end, and WaitCli would kill it after kPatience
        // and return -1; two cycles let it finish with 0.
        if (c.Exit == 0) args.insert(args.end(), {"--count", "2"});
        // The name is the same for each case, but Spawn truncates the output files, so the texts
        // searched below belong to this case alone.
        const pid_t cli = StartCli("run", args);
        EXPECT_EQ(WaitCli(cli), c.Exit) << c.File << "\n" << Err("run");
        EXPECT_NE(Err("run").find(c.Says), std::string::npos) << Err("run");
        EXPECT_EQ((Out("run") + Err("run")).find(kSecret), std::string::npos);
        EXPECT_EQ(Err("run").find("wrong-one"), std::string::npos);
    }
    // The broker refuses anonymous clients, so the subscriber logs in as well. No --line was
    // given; the level "line" in the topic equals the last part of the port's path.
    const auto retained =
        Retained(m_broker.Port(), "korvex/#", m_dir, {"-u", "line1", "-P", kSecret});
    EXPECT_EQ(retained.count("korvex/line/1/state"), 1u);
}

TEST_F(MqttLogin, KorvexConfNamesTheCredentialsFile) {
    StartPasswordBroker();
    ASSERT_TRUE(StartSimulator({"1:KVM"}));
    WriteFile(m_dir / "korvex.conf",
              "[mqtt]\nUrl = " + Url() + "\nCredentials = " + Credentials(kSecret, 0600) + "\n");
    // Neither the broker's address nor the credentials are on the command line. They can only come
    // from korvex.conf, which is found because StartCli points KORVEX_CONFIG_DIR at the test
    // folder.
    const pid_t cli = StartCli(
        "run", {"monitor", "--port", m_link, "--station", "1", "--count", "1", "--line", "conf"});
    ASSERT_EQ(WaitCli(cli), 0) << Err("run");
    const auto retained =
        Retained(m_broker.Port(), "korvex/#", m_dir, {"-u", "line1", "-P", kSecret});
    EXPECT_EQ(retained.count("korvex/conf/1/state"), 1u);
}

TEST_F(MqttLogin, ABrokerThatIsNotThereIsToldAndTheMonitorPollsOn) {
    ASSERT_TRUE(StartSimulator({"1:KVM"}));
    // The helper closes its socket before returning, so no broker of this test listens on that
    // port.
    const int port = korvex::testing::FreeLoopbackPort();
    const pid_t cli =
        StartCli("run", {"monitor", "--port", m_link, "--station", "1", "--count", "2", "--mqtt",
                         "mqtt://127.0.0.1:" + std::to_string(port) + "/korvex"});
    EXPECT_EQ(WaitCli(cli), 1);
    // The reason in the program's words, not the library's or the C library's.
    EXPECT_NE(
        Err("run").find("无法连线到 MQTT 代理 127.0.0.1:" + std::to_string(port) + ": 连线被拒绝"),
        std::string::npos)
        << Err("run");
    EXPECT_EQ(Err("run").find("Connection refused"), std::string::npos) << Err("run");
    EXPECT_NE(Err("run").find("no station state reached the MQTT broker"), std::string::npos)
        << Err("run");
    EXPECT_NE(Out("run").find("cycle 2 "), std::string::npos) << Out("run");
}

TEST_F(MqttLogin, ABrokerThatTakesTheConnectionButNeverAnswersIsGivenUp) {
    ASSERT_TRUE(StartSimulator({"1:KVM"}));
    // The kernel completes the connection; nobody ever reads from it or answers.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0 here, so bind lets the kernel choose a free one, and getsockname reads it
    // back for the address given to the program.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(listener, 8), 0);
    socklen_t len = sizeof a;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    const int port = ntohs(a.sin_port);
    const pid_t cli = StartCli("run", {"monitor", "--port", m_link, "--station", "1", "--mqtt",
                                       "mqtt://127.0.0.1:" + std::to_string(port) + "/korvex"});
    EXPECT_TRUE(korvex::testing::WaitFor([&] {
        return Err("run").find("代理未回应") != std::string::npos;
    })) << Err("run");
    // Polling went on meanwhile, and the end is not held by the broker.
    EXPECT_NE(Out("run").find("cycle 2 "), std::string::npos) << Out("run");
    ::kill(cli, SIGTERM);
    // Status 1 shows that the program handled SIGTERM and ended by itself; a death by the signal
    // would be reported as 128 + 15 = 143.
    EXPECT_EQ(WaitCli(cli), 1) << Err("run");
    EXPECT_NE(Err("run").find("no station state reached the MQTT broker"), std::string::npos);
    ::close(listener);
}

TEST_F(MqttLogin, BadAddressesAndOptionsAreBadUsage) {
    // In order: a scheme that is not accepted, an address without a topic, an interval of zero, an
    // interval that is not a number, and credentials without a broker. No simulator is started, as
    // the options must be refused before polling matters.
    const std::vector<std::vector<std::string>> cases = {
        {"--mqtt", "tcp://127.0.0.1/korvex"},
        {"--mqtt", "mqtt://127.0.0.1"},
        {"--mqtt", "mqtt://127.0.0.1/korvex", "--mqtt-interval", "0"},
        {"--mqtt", "mqtt://127.0.0.1/korvex", "--mqtt-interval", "soon"},
        {"--mqtt-credentials", "/etc/hostname"},
    };
    for (const auto& extra : cases) {
        std::vector<std::string> args = {"monitor", "--port", m_link, "--station", "1"};
        args.insert(args.end(), extra.begin(), extra.end());
        const pid_t cli = StartCli("run", args);
        EXPECT_EQ(WaitCli(cli), 2) << extra[1] << "\n" << Err("run");
        EXPECT_NE(Err("run").find("mqtt"), std::string::npos) << Err("run");
    }
}

TEST_F(MqttLogin, MqttsWithASelfMadeCertificate) {
    const std::string d = m_dir.string();
    // The program connects to an IP address, so the certificate has to name that address as a
    // subject alternative name to match.
    WriteFile(m_dir / "san.ext", "subjectAltName=IP:127.0.0.1\n");
    // Makes the authority, then the server's key and request, then signs the request with the
    // authority. The steps are joined by &&, so the first failure gives a non-zero status, and
    // -nodes leaves the keys without a passphrase that mosquitto would have to ask for.
    const std::string make =
        "cd " + d +
        " && openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 "
        "-subj '/CN=korvex test authority'"
        " && openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr "
        "-subj '/CN=127.0.0.1'"
        " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial "
        "-out server.pem -days 2 -extfile san.ext";
    ASSERT_EQ(std::system(("(" + make + ") >/dev/null 2>&1").c_str()), 0);
    ASSERT_TRUE(m_broker.Start(m_dir, "allow_anonymous true\ncafile " + d + "/ca.pem\ncertfile " +
                                          d + "/server.pem\nkeyfile " + d + "/server.key\n"))
        << m_broker.Log();
    ASSERT_TRUE(StartSimulator({"1:KVM"}));
    const std::string url = "mqtts://127.0.0.1:" + std::to_string(m_broker.Port()) + "/korvex";
    const pid_t cli = StartCli("run", {"monitor", "--port", m_link, "--station", "1", "--count",
                                       "1", "--mqtt", url, "--mqtt-ca", d + "/ca.pem"});
    ASSERT_EQ(WaitCli(cli), 0) << Err("run");
    const auto retained = Retained(m_broker.Port(), "korvex/#", m_dir, {"--cafile", d + "/ca.pem"});
    EXPECT_EQ(retained.count("korvex/line/1/state"), 1u);

    // Without the authority the broker's certificate is not trusted: nothing is published.
    const pid_t untrusting = StartCli("untrusting", {"monitor", "--port", m_link, "--station", "1",
                                                     "--count", "1", "--mqtt", url});
    // The broker still retains the state from the first run, so the refusal is judged by status
    // and message, not by topics.
    EXPECT_EQ(WaitCli(untrusting), 1) << Err("untrusting");
    EXPECT_NE(Err("untrusting").find("无法连线到 MQTT 代理"), std::string::npos)
        << Err("untrusting");
}

}  // namespace
