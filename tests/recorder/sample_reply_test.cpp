// The check of one process-value reply, frame by frame: each reply is judged by the check of
// the frame that came (a 5-byte RTU exception reply by its own CRC, an ASCII frame by its own
// LRC), then by station, exception code, function and byte count, then the error code.
#include <gtest/gtest.h>

#include "link/frame_codec.h"
#include "recorder/recording_engine.h"

namespace korvex::recorder {
namespace {

std::vector<std::uint8_t> Rtu(std::vector<std::uint8_t> body) { return link::MakeRtuFrame(body); }
std::vector<std::uint8_t> Ascii(const std::vector<std::uint8_t>& body) {
    // The frame maker gets the colon and the hex text and adds the check and line end. For 01 03
    // 04 00 FA 00 00 the sum is 0x102, and its low byte negated gives the LRC FE.
    const std::string text = link::MakeAsciiFrame(":" + link::BytesToHex(body));
    return {text.begin(), text.end()};
}
// Takes the characters as they are, for ASCII frames whose form or check is wrong on purpose.
std::vector<std::uint8_t> Text(std::string_view text) { return {text.begin(), text.end()}; }
std::vector<std::uint8_t> BadCheck(std::vector<std::uint8_t> frame) {
    // In an RTU frame the last byte belongs to the CRC, so the body stays intact and only the
    // check fails. An ASCII frame ends in a line feed, which is why its bad LRC is written out by
    // hand below.
    frame.back() ^= 0x01;
    return frame;
}

// Value is compared only where Status is Good; in the other rows it is a filler.
struct ReplyCase {
    const char* Name;
    bool IsRtu;
    std::vector<std::uint8_t> Reply;
    std::uint8_t Address;
    int Status;
    int Value;
};

TEST(SampleReply, EachReplyIsJudgedByTheFrameThatCame) {
    // The value is the first data word, high byte first and signed: 0x00FA is 250 and 0xFF9C is
    // -100. The second word does not count, as 0x1234 shows. An exception's code becomes the
    // status itself, so 0x0B gives 11, except 0, which is a format error.
    const std::vector<ReplyCase> cases = {
        {"rtu value", true, Rtu({1, 0x03, 4, 0x00, 0xFA, 0x00, 0x00}), 1, status::Good, 250},
        {"rtu negative", true, Rtu({1, 0x03, 4, 0xFF, 0x9C, 0x12, 0x34}), 1, status::Good, -100},
        {"rtu exception 2", true, Rtu({1, 0x83, 2}), 1, 2, 0},
        {"rtu exception 0 is no value", true, Rtu({1, 0x83, 0}), 1, status::Format, 0},
        {"rtu exception, bad crc", true, BadCheck(Rtu({1, 0x83, 2})), 1, status::Checksum, 0},
        // A full reply whose check fails is not turned into an exception by its function byte.
        {"rtu 0x83 full frame, bad crc", true, BadCheck(Rtu({1, 0x83, 2, 0, 0, 0, 0})), 1,
         status::Checksum, 0},
        {"rtu other station", true, Rtu({2, 0x03, 4, 0, 1, 0, 0}), 1, status::Format, 0},
        {"rtu function 04", true, Rtu({1, 0x04, 4, 0, 1, 0, 0}), 1, status::Format, 0},
        {"rtu byte count 2", true, Rtu({1, 0x03, 2, 0, 1}), 1, status::Format, 0},
        {"rtu 4 bytes", true, {1, 0x83, 2, 0}, 1, status::Format, 0},
        {"rtu error code 0x8003", true, Rtu({1, 0x03, 4, 0x80, 0x03, 0, 0}), 1,
         status::MeasurementError, 0},
        {"ascii value at 200", false, Ascii({200, 0x03, 4, 0x01, 0x00, 0, 0}), 200, status::Good,
         256},
        {"ascii exception 2 with its own lrc", false, Ascii({1, 0x83, 2}), 1, 2, 0},
        {"ascii exception 11", false, Ascii({1, 0x83, 0x0B}), 1, 11, 0},
        {"ascii bad lrc", false, Text(":01030400FA0000FF\r\n"), 1, status::Checksum, 0},
        {"ascii without colon", false, Text("01030400FA0000FE\r\n"), 1, status::Format, 0},
        {"ascii lower case", false, Text(":01030400fa0000fe\r\n"), 1, status::Format, 0},
        {"ascii odd digits", false, Text(":01030400FA0000F\r\n"), 1, status::Format, 0},
        {"ascii other station", false, Ascii({3, 0x03, 4, 0, 1, 0, 0}), 1, status::Format, 0},
        {"ascii error code 0x8003", false, Ascii({1, 0x03, 4, 0x80, 0x03, 0, 0}), 1,
         status::MeasurementError, 0},
    };
    for (const ReplyCase& k : cases) {
        // Starts at 0 for each row, so a value from the row before can't pass for this one's.
        int value = 0;
        EXPECT_EQ(CheckSampleReply(k.IsRtu, k.Reply, k.Address, &value), k.Status) << k.Name;
        if (k.Status == status::Good) {
            EXPECT_EQ(value, k.Value) << k.Name;
        }
    }
}

TEST(SampleReply, StatusTexts) {
    // Codes 5 and 31 have no text of their own and show the fallback for unknown errors. The
    // literals are the Chinese texts, so this test needs Chinese as the current language.
    const std::vector<std::pair<int, std::string_view>> texts = {
        {1, "非法功能函数 !!!"},
        {2, "非法功能地址 !!!"},
        {3, "非法资料内容 !!!"},
        {4, "不合法的指令 !!!"},
        {11, "非法资料封包 !!!"},
        {12, "资料量不足   !!!"},
        {13, "资料内容过多 !!!"},
        {14, "不正确ASCII格式 !!!"},
        {15, "接收资料愈时"},
        {30, "接收资料不正确"},
        {32, "接收资料中检查码错误 !!!"},
        {33, "输入量测位稳定或机台损坏"},
        {5, "未知的错误   !!!"},
        {31, "未知的错误   !!!"},
    };
    for (const auto& [code, text] : texts) EXPECT_EQ(StatusText(code), text) << code;
    // Slots count from 0 in the code and from 1 on the screen: slot 9 is shown as 10.
    EXPECT_EQ(SlotErrorText(9, 2), "监控机台  10非法功能地址 !!!");
    // A leading space, then the count filled up with zeros to seven digits.
    EXPECT_EQ(LoopCountText(12), " 0000012");
    // The setting is in seconds, 99 giving 99000 ms, but 0 stands for half a second.
    EXPECT_EQ(SampleIntervalMs(0), 500);
    EXPECT_EQ(SampleIntervalMs(99), 99000);
}

}  // namespace
}  // namespace korvex::recorder
