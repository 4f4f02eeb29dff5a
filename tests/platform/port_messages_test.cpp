// The sentences a port that cannot be used is reported with: one sentence each, the COM number,
// the device and the reason in place, in Chinese as it always was and in English.
#include "platform/port_messages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/translation.h"

namespace korvex::platform {
namespace {

// One built error with the text it must carry in each language. The error is composed under
// whichever language is installed at that moment, so a single row can match only one of its two
// texts.
struct Sentence {
    link::PortError error;
    const char* chinese;
    const char* english;
};

std::vector<Sentence> Sentences() {
    // A refusal names just the values at fault: this one has baud 0 and 9 data bits, and its stop
    // bit of 1 goes unmentioned. When each value is acceptable by itself, as in the second set,
    // the whole line is spelled out.
    link::PortSettings bad;
    bad.Baud = 0;
    bad.DataBits = 9;
    bad.StopBits = 1;
    link::PortSettings line;
    line.Baud = 9600;
    line.DataBits = 7;
    line.Parity = link::Parity::Even;
    line.StopBits = 1;
    return {
        {InUse(3, "/dev/ttyUSB0"), "COM3 (/dev/ttyUSB0) 无法开启: 已被其它程序使用",
         "COM3 (/dev/ttyUSB0) cannot be opened: another program is using it"},
        {NotMapped(5), "COM5 没有对应的串口设备", "COM5 has no serial device mapped to it"},
        {SettingsRefused(2, "/dev/ttyS1", line),
         "COM2 (/dev/ttyS1) 不接受通讯设定: 9600 bps, 7 位, 偶同位, 1 停止位",
         "COM2 (/dev/ttyS1) does not accept the link settings: 9600 bps, 7 data bits, even "
         "parity, stop bits 1"},
        {SettingsRefused(0, "/dev/pts/4", bad),
         "/dev/pts/4 不接受通讯设定: 传输速度 0 bps, 位长度 9",
         "/dev/pts/4 does not accept the link settings: baud rate 0 bps, data bits 9"},
        {ServerUnreachable(4, "tcp://plc:4001", std::string(kHostNotFound)),
         "COM4 (tcp://plc:4001) 无法连线到串口服务器: 找不到这台主机",
         "COM4 (tcp://plc:4001) cannot connect to the serial device server: host not found"},
    };
}

TEST(PortMessages, AreWholeSentencesInChineseAsBeforeAndInEnglish) {
    for (const Sentence& s : Sentences()) EXPECT_EQ(s.error.Message, s.chinese);
    ASSERT_TRUE(InstallLanguageCode(*QCoreApplication::instance(), "en"));
    // The errors are built again because a finished message keeps its language. Chinese is back
    // before the checks run, since other tests compare against Chinese texts.
    const std::vector<Sentence> english = Sentences();
    InstallLanguageCode(*QCoreApplication::instance(), "zh");
    for (const Sentence& s : english) EXPECT_EQ(s.error.Message, s.english);
}

}  // namespace
}  // namespace korvex::platform
