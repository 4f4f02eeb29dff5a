#include "link/frame_codec.h"

#include <gtest/gtest.h>

#include "link/catalogue.h"

namespace korvex::link {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(FrameCodec, LrcOfTheDiscoveryProbeIsB3AndFramesTheFullRequest) {
    EXPECT_EQ(ComputeLrc(":010347010001", 13), 0xB3);
    EXPECT_EQ(MakeAsciiFrame(":010347010001"), ":010347010001B3\r\n");
    EXPECT_EQ(MakeRequestText(0x01, 0x03, 0x4701, 0x0001), ":010347010001");
    const auto wire = EncodeFrame(false, MakeRequestBody(1, 3, 0x4701, 1));
    EXPECT_EQ(std::string(wire.begin(), wire.end()), ":010347010001B3\r\n");
    EXPECT_EQ(wire.size(), 17u);
}

TEST(FrameCodec, CrcOfTheRtuProbeIs7EC1SentLowByteFirst) {
    const std::vector<std::uint8_t> body = {0x01, 0x03, 0x47, 0x01, 0x00, 0x01};
    EXPECT_EQ(ComputeCrc16(body), 0x7EC1);
    const std::vector<std::uint8_t> expected = {0x01, 0x03, 0x47, 0x01, 0x00, 0x01, 0xC1, 0x7E};
    EXPECT_EQ(MakeRtuFrame(body), expected);
    EXPECT_EQ(MakeRtuFrame(std::string_view(":010347010001")), expected);
}

TEST(FrameCodec, HexTextConversionsWorkInPlaceFromPositionOne) {
    std::string buffer = ":0103FF";
    ASSERT_TRUE(HexTextToBytes(buffer, 3));
    EXPECT_EQ(static_cast<std::uint8_t>(buffer[0]), 0x01);
    EXPECT_EQ(static_cast<std::uint8_t>(buffer[1]), 0x03);
    EXPECT_EQ(static_cast<std::uint8_t>(buffer[2]), 0xFF);
    std::string shortText = ":01";
    EXPECT_FALSE(HexTextToBytes(shortText, 2));
    EXPECT_EQ(shortText, ":01");
    EXPECT_EQ(ByteToHex(0x1AB), "AB");
    EXPECT_EQ(ByteToHex(0x0F), "0F");
    EXPECT_EQ(HexBodyToBytes(" 0A0B"), (std::vector<std::uint8_t>{0x0A, 0x0B}));
}

TEST(FrameCodec, OperatorTextHelpers) {
    EXPECT_EQ(Signed16ToText(0x7FFF), " 32767");
    EXPECT_EQ(Signed16ToText(0xFFFF), "-1");
    EXPECT_EQ(Signed16ToText(0x8000), "-32768");
    EXPECT_EQ(Signed16ToText(0), " 0");
    EXPECT_EQ(IntToFixedDecimal(7, 2), "07");
    EXPECT_EQ(IntToFixedDecimal(0, 3), "000");
    EXPECT_EQ(IntToFixedDecimal(1234567, 7), "1234567");
    EXPECT_EQ(PadHexEntry("1A", 4), "001A");
    EXPECT_EQ(PadHexEntry("G1", 4), "");
    EXPECT_EQ(PadHexEntry("", 2), "00");
    EXPECT_EQ(PadHexEntry("1a", 2), "");  // entry fields force upper case; lower case is refused
    EXPECT_EQ(DecimalPadding("2.5"), "00");
    EXPECT_EQ(DecimalPadding("25"), "");
    EXPECT_EQ(DecimalPadding(" -25"), "");
    EXPECT_EQ(DecimalPadding("-1.25"), "000");
}

TEST(FrameCodec, ParseScaledDecimal) {
    struct Case {
        const char* text;
        int decimals;
        int expected;
    };
    const Case cases[] = {
        {"12.3", 1, 123},
        {"12", 2, 1200},
        {"-0.5", 1, -5},
        {"1.5", 3, 1500},
        {"1,5", 1, kParseError},
        {"  42", 0, 42},
        {"12.", 1, 120},
        {"1.25", 1, 12},
        {"1.x", 1, kParseError},
        {"abc", 1, kParseError},
        {"", 1, 0},
        {"-", 0, 0},
        {"99999999999", 0, kParseError},
        {"2.500", 3, 2500},
        {"1.2", 4, kParseError},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseScaledDecimal(c.text, c.decimals), c.expected)
            << '"' << c.text << "\" " << c.decimals;
}

TEST(FrameCodec, ExceptionTextsByCodeAndFunction) {
    EXPECT_EQ(ExceptionReplyMessage(0x83, 0x02), "读取错误 : 非法功能地址 !!!");
    EXPECT_EQ(ExceptionReplyMessage(0xE7, 0x01), "读取错误 : 非法功能函数 !!!");
    EXPECT_EQ(ExceptionReplyMessage(0x86, 0x0E), "写入错误 : 不正确ASCII格式 !!!");
    EXPECT_EQ(ExceptionReplyMessage(0xE8, 0x0B), "写入错误 : 非法资料封包 !!!");
    EXPECT_EQ(ExceptionReplyMessage(0x86, 0x05), "写入错误 : 未知的错误   !!!");
    EXPECT_EQ(ExceptionReplyMessage(0x90, 0x01), "未知的指令   !!!");
    EXPECT_EQ(ExchangeResultText(ExchangeResult::TimeOut), "接收资料愈时");
    EXPECT_EQ(ExchangeResultText(ExchangeResult::EchoMismatch), "写入资料比对错误 !!!");
    EXPECT_EQ(static_cast<int>(ExchangeResult::ChecksumError), 81);
}

TEST(FrameCodec, CheckReplyAscii) {
    const auto request = MakeRequestBody(1, 3, 0x4700, 1);
    // :01 03 02 00 FA + LRC
    const std::string good = MakeAsciiFrame(":01030200FA");
    auto c = CheckReply(false, Bytes(good), request);
    EXPECT_EQ(c.Result, ExchangeResult::Good);
    EXPECT_EQ(c.Bytes, (std::vector<std::uint8_t>{1, 3, 2, 0, 0xFA}));

    // Without CR LF, as the link collects it.
    EXPECT_EQ(CheckReply(false, Bytes(good.substr(0, good.size() - 2)), request).Result,
              ExchangeResult::Good);

    std::string badLrc = good;
    badLrc[badLrc.size() - 3] = badLrc[badLrc.size() - 3] == '0' ? '1' : '0';
    EXPECT_EQ(CheckReply(false, Bytes(badLrc), request).Result, ExchangeResult::ChecksumError);
    EXPECT_EQ(CheckReply(false, Bytes("01030200FA"), request).Result, ExchangeResult::FormatError);
    EXPECT_EQ(CheckReply(false, Bytes(":01030200F"), request).Result, ExchangeResult::FormatError);

    auto other = CheckReply(false, Bytes(MakeAsciiFrame(":02030200FA")), request);
    EXPECT_EQ(other.Result, ExchangeResult::FormatError);
    EXPECT_TRUE(other.StationMismatch);
    EXPECT_EQ(other.Message, "功能地址错误");

    auto exception = CheckReply(false, Bytes(MakeAsciiFrame(":018302")), request);
    EXPECT_EQ(exception.Result, ExchangeResult::ExceptionReply);
    EXPECT_EQ(exception.Message, "读取错误 : 非法功能地址 !!!");
}

TEST(FrameCodec, CheckReplyRtuAndWriteEcho) {
    const auto request = MakeRequestBody(1, 6, 0x4701, 0x00FA);
    auto echo = MakeRtuFrame(request);
    EXPECT_EQ(CheckReply(true, echo, request).Result, ExchangeResult::Good);

    auto swapped = echo;
    std::swap(swapped[6], swapped[7]);
    EXPECT_EQ(CheckReply(true, swapped, request).Result, ExchangeResult::ChecksumError);

    auto lowByteDiffers = MakeRequestBody(1, 6, 0x4701, 0x00FB);
    EXPECT_EQ(CheckReply(true, MakeRtuFrame(lowByteDiffers), request).Result,
              ExchangeResult::EchoMismatch);

    const std::vector<std::uint8_t> exceptionBody = {0x01, 0x86, 0x03};
    auto ex = CheckReply(true, MakeRtuFrame(exceptionBody), request);
    EXPECT_EQ(ex.Result, ExchangeResult::ExceptionReply);
    EXPECT_EQ(ex.Message, "写入错误 : 非法资料内容 !!!");

    EXPECT_EQ(CheckReply(true, std::vector<std::uint8_t>{0x01, 0x06}, request).Result,
              ExchangeResult::FormatError);
}

TEST(Catalogue, TextsKeepTheirInnerAndTrailingBlanks) {
    EXPECT_EQ(msg::UnknownError, "未知的错误   !!!");
    EXPECT_EQ(msg::OverwriteFilePrefix.back(), ' ');
    EXPECT_EQ(msg::WriteErrorPrefix.back(), ' ');
    EXPECT_EQ(msg::ColumnAddress.front(), ' ');
    EXPECT_EQ(msg::Seconds, " 秒");
    // The catalogue lists each single text once, in order: the two "停止" entries are the
    // tester's button caption and the ramp/soak editor's step end.
    EXPECT_EQ(msg::kCatalogue.front(), msg::TesterReceiveTimeOut);
    EXPECT_EQ(msg::kCatalogue.back(), msg::FilterMenuFiles);
    EXPECT_EQ(ExceptionCodeText(0x0C), "资料量不足   !!!");
    EXPECT_EQ(msg::kFirmwareErrorTexts[3], "Option byte 错误");
    EXPECT_EQ(msg::kRampSoakTexts[4], "读取中...");
}

}  // namespace
}  // namespace korvex::link
