// The line's own sentences with their values in place, in Chinese as they always were and in
// English from the catalogue compiled in: an exception reply, the traffic log's summaries, the
// settings file's warnings and a system error inside them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cerrno>
#include <string>
#include <vector>

#include "link/config_file.h"
#include "link/frame_codec.h"
#include "link/system_error_text.h"
#include "link/traffic_format.h"
#include "platform/translation.h"

namespace korvex::link {
namespace {

// Appends the CRC with its low byte first, as Modbus RTU sends it, so the decoder sees an intact
// frame. The body is taken by value because it is extended here.
TrafficFrame RtuFrame(std::vector<std::uint8_t> body) {
    const std::uint16_t crc = ComputeCrc16(std::span<const std::uint8_t>(body));
    body.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    body.push_back(static_cast<std::uint8_t>(crc >> 8));
    return TrafficFrame{body, {}};
}

// The sentences of one language, held as finished strings, so they stay as they were when the
// language is switched again.
struct Texts {
    std::string ReadException, WriteException, ReadRequest, WrittenReply, ExceptionReply,
        CheckError, BadSection, BadLine, SystemError;
};

// Installs the language, produces each sentence under it and then goes back to Chinese, so that
// tests running later in this process do not inherit English.
Texts InLanguage(const char* code) {
    platform::InstallLanguageCode(*QCoreApplication::instance(), code);
    Texts t;
    // In an exception reply the function code has its top bit set: 0x83 is 0x03, a read, and 0x86
    // is 0x06, a write. That bit-stripped code selects the read or write wording, and the second
    // argument selects the reason.
    t.ReadException = ExceptionReplyMessage(0x83, 0x02);
    t.WriteException = ExceptionReplyMessage(0x86, 0x03);
    // The bytes are station 1, function 03, register 0x1001 and count 2. The last argument is true
    // for a request and false for a reply.
    t.ReadRequest = DecodeTrafficFrame(RtuFrame({0x01, 0x03, 0x10, 0x01, 0x00, 0x02}),
                                       TrafficFraming::Rtu, true)
                        .Summary;
    // A reply to function 06 repeats the request byte for byte, so the direction flag alone tells
    // "written" from a write request.
    t.WrittenReply = DecodeTrafficFrame(RtuFrame({0x05, 0x06, 0x10, 0x6A, 0x00, 0x0A}),
                                        TrafficFraming::Rtu, false)
                         .Summary;
    t.ExceptionReply =
        DecodeTrafficFrame(RtuFrame({0x01, 0x83, 0x02}), TrafficFraming::Rtu, false).Summary;
    TrafficFrame wrong = RtuFrame({0x01, 0x03, 0x10, 0x01, 0x00, 0x02});
    // Flipping all bits of the last byte changes the CRC's high half, so it can no longer match.
    // Station, register and count are untouched, and the summary must still show them ahead of the
    // checksum remark.
    wrong.Bytes.back() ^= 0xFF;
    t.CheckError = DecodeTrafficFrame(wrong, TrafficFraming::Rtu, true).Summary;
    // The first line lacks its closing bracket and the second has no equals sign, so each gives
    // one warning. The name passed here is the prefix of both, as in "korvex.conf:1:".
    const ConfigFile cfg = ConfigFile::Parse("[link\nRtuGapMs\n", "korvex.conf");
    // With another number of warnings the two strings stay empty, and the comparisons fail cleanly
    // instead of indexing past the end.
    if (cfg.Warnings.size() == 2) {
        t.BadSection = cfg.Warnings[0];
        t.BadLine = cfg.Warnings[1];
    }
    // One error with a sentence of its own and one number that has none, which falls back to the
    // general text with the number in it.
    t.SystemError = SystemErrorText(ENOSPC) + " / " + SystemErrorText(123456);
    platform::InstallLanguageCode(*QCoreApplication::instance(), "zh");
    return t;
}

TEST(LinkTextsLanguage, ChineseAsBeforeAndEnglishAsWholeSentences) {
    const Texts zh = InLanguage("zh");
    EXPECT_EQ(zh.ReadException, "读取错误 : 非法功能地址 !!!");
    EXPECT_EQ(zh.WriteException, "写入错误 : 非法资料内容 !!!");
    EXPECT_EQ(zh.ReadRequest, "站 1 读 0x1001 数量 2");
    EXPECT_EQ(zh.WrittenReply, "站 5 已写 0x106A 值 0x000A");
    EXPECT_EQ(zh.ExceptionReply, "站 1 异常 02 非法功能地址 !!!");
    EXPECT_EQ(zh.CheckError, "站 1 读 0x1001 数量 2 (检查码错误)");
    EXPECT_EQ(zh.BadSection, "korvex.conf:1: 段落标题应写成 [名称], 此行略过");
    EXPECT_EQ(zh.BadLine, "korvex.conf:2: 应写成 \"名称 = 值\", 此行略过");
    EXPECT_EQ(zh.SystemError, "磁盘已满 / 系统错误 123456");

    // The English frames are built from the same bytes, so stations, registers and counts must
    // match the Chinese ones while the wording and word order change.
    const Texts en = InLanguage("en");
    EXPECT_EQ(en.ReadException, "Read error: Illegal data address");
    EXPECT_EQ(en.WriteException, "Write error: Illegal data value");
    EXPECT_EQ(en.ReadRequest, "Station 1 read 0x1001 count 2");
    EXPECT_EQ(en.WrittenReply, "Station 5 written 0x106A value 0x000A");
    EXPECT_EQ(en.ExceptionReply, "Station 1 exception 02 Illegal data address");
    EXPECT_EQ(en.CheckError, "Station 1 read 0x1001 count 2 (checksum error)");
    EXPECT_EQ(en.BadSection, "korvex.conf:1: a section heading is written [name]; line skipped");
    EXPECT_EQ(en.BadLine, "korvex.conf:2: write it as \"name = value\"; line skipped");
    EXPECT_EQ(en.SystemError, "the disk is full / system error 123456");
}

}  // namespace
}  // namespace korvex::link
