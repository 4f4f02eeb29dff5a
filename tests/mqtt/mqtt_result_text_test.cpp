// libmosquitto's result codes and the broker's refusals in the program's words.
#include "mqtt/mqtt_result_text.h"

#include <gtest/gtest.h>
#include <mosquitto.h>

#include <cerrno>
#include <string>

namespace {

using korvex::mqtt::ConnackText;
using korvex::mqtt::ResultText;

bool HasChinese(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0x80) return true;
    return false;
}

TEST(MqttResultText, EveryCodeOfTheLibraryHasOurOwnWordsAndNotTheLibrarysEnglish) {
    for (int code = MOSQ_ERR_NOMEM; code <= MOSQ_ERR_ALREADY_EXISTS; ++code) {
        if (code == MOSQ_ERR_ERRNO) continue;
        const std::string text = ResultText(code);
        const std::string library = mosquitto_strerror(code);
        EXPECT_TRUE(HasChinese(text)) << code << ": " << text;
        // Only a code the table does not name keeps the library's words, as a detail.
        if (text.find("代码") == std::string::npos) {
            EXPECT_EQ(text.find(library), std::string::npos) << code << ": " << text;
        }
    }
    EXPECT_EQ(ResultText(MOSQ_ERR_CONN_LOST), "连线已中断");
    EXPECT_EQ(ResultText(MOSQ_ERR_ERRNO, ECONNREFUSED), "连线被拒绝");
    EXPECT_EQ(ResultText(MOSQ_ERR_ERRNO, EHOSTUNREACH), "无法到达主机");
    // A code of a newer library: its number, and the library's words to look it up by.
    const std::string unknown = ResultText(250);
    EXPECT_NE(unknown.find("代码 250"), std::string::npos) << unknown;
    EXPECT_NE(unknown.find(mosquitto_strerror(250)), std::string::npos) << unknown;
}

TEST(MqttResultText, TheBrokersRefusalsAreNamed) {
    for (int code = 1; code <= 5; ++code) {
        EXPECT_TRUE(HasChinese(ConnackText(code))) << code;
        EXPECT_EQ(ConnackText(code).find(mosquitto_connack_string(code)), std::string::npos);
    }
    EXPECT_EQ(ConnackText(4), "用户名称或密码错误");
    EXPECT_EQ(ConnackText(9), "MQTT 代理拒绝连线 (代码 9)");
}

}  // namespace
