/*
 * Checks how tapped serial traffic becomes text: single frames as display text and decoded fields,
 * whole records as a text line or a JSON line, and those lines in a trace file. The helpers at the
 * top build frames with matching checksums and blank hidden bytes as the tap does, so the
 * formatters get the input they would get from a port. The record tests share one sample record
 * and run in a fixed time zone. The first trace test drives a simulated port through a tap into a
 * writer; the others force opening and writing to fail.
 */
#include "link/traffic_format.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "link/frame_codec.h"
#include "sim/sim_port.h"

namespace korvex::link {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// The CRC goes low byte first, as Modbus RTU sends it: for 01 03 10 01 00 02 it is 0x0B91, so 91
// 0B follows.
std::vector<std::uint8_t> WithCrc(std::vector<std::uint8_t> body) {
    const std::uint16_t crc = ComputeCrc16(body);
    body.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    body.push_back(static_cast<std::uint8_t>(crc >> 8));
    return body;
}

// Appends the low 8 bits of the sum over the bytes: 01 03 01 01 gives 06, and a sum of 0x38B
// leaves 0x8B.
std::vector<std::uint8_t> BootFrame(std::vector<std::uint8_t> bytes) {
    unsigned sum = 0;
    for (std::uint8_t b : bytes) sum += b;
    bytes.push_back(static_cast<std::uint8_t>(sum));
    return bytes;
}

// A frame as the tap hands it out: the hidden bytes zeroed.
TrafficFrame Frame(std::vector<std::uint8_t> bytes, std::vector<HiddenRange> hidden = {}) {
    // Ranges are half-open: {6, 11} zeroes indexes 6 to 10. Nothing is clipped here, so a range
    // must lie within the bytes.
    for (const HiddenRange& r : hidden)
        for (std::size_t i = r.From; i < r.To; ++i) bytes[i] = 0;
    return {std::move(bytes), std::move(hidden)};
}

TrafficFrame PasswordHidden(std::vector<std::uint8_t> bytes, TrafficFraming framing) {
    // The ranges have to be found first: they depend on the register address and layout in the
    // intact frame, and the next line moves the bytes away.
    std::vector<HiddenRange> hidden = PasswordRanges(bytes, framing);
    return Frame(std::move(bytes), std::move(hidden));
}

// Joins the decoded data words with single spaces, so a whole list compares as one string; a
// hidden word shows up in it as ****.
std::string Words(const DecodedFrame& d) {
    std::string s;
    for (const DecodedWord& w : d.Words) s += (s.empty() ? "" : " ") + WordText(w);
    return s;
}

TEST(TrafficFormat, FramesReadAsTextAndAsTheirFields) {
    const std::string asciiWrite = MakeAsciiFrame(MakeRequestText(1, 0x06, 0x106B, 0x1234));
    // The frame is a colon, 12 hex digits, two check digits and CR LF. The table keeps the first
    // 15 characters and adds the line end in its escaped form.
    const std::string asciiRead = MakeAsciiFrame(MakeRequestText(1, 0x67, 0x0012, 0x0003));
    // A boot-loader record write whose data the update hides: length 4, header 0x1234.
    const auto bootWrite = BootFrame({0x01, 0x01, 0x07, 0x04, 0x12, 0x34, 0xDE, 0xAD, 0xBE, 0xEF});
    // One frame with what both views of it must give. The same bytes can mean different things as
    // request and as reply, so the direction is part of the case.
    struct Case {
        const char* name;
        TrafficFrame frame;
        TrafficFraming framing;
        bool request;
        // Empty means the display text is not compared for this case, not that it should be empty.
        std::string text;
        std::string summary;
        int station;  // -1: none
        int function;
        int reg;  // -1: none
        int count;
        std::string value;  // WordText, "" none
        std::string words;
    };
    // Hiding the value alone would not do, since the check could give it away, so the stars cover
    // both: in the 0x106A write the first word stays readable while 0x106B and the CRC are
    // starred. A wrong CRC does not stop decoding; it only adds a note to the summary. Boot frames
    // differ in byte order: the record header 12 34 reads as 0x1234, but the verify check 34 12
    // does too. Single data bytes become words with a zero high byte, so 0xAB is listed as 0x00AB.
    const Case cases[] = {
        {"ASCII read", Frame(Bytes(":010310010002E9\r\n")), TrafficFraming::Ascii, true,
         ":010310010002E9\\r\\n", "站 1 读 0x1001 数量 2", 1, 0x03, 0x1001, 2, "", ""},
        {"controller read", Frame(Bytes(asciiRead)), TrafficFraming::Ascii, true,
         asciiRead.substr(0, 15) + "\\r\\n", "站 1 读 0x0012 数量 3", 1, 0x67, 0x0012, 3, "", ""},
        {"RTU read", Frame({0x01, 0x03, 0x10, 0x01, 0x00, 0x02, 0x91, 0x0B}), TrafficFraming::Rtu,
         true, "01 03 10 01 00 02 91 0B", "站 1 读 0x1001 数量 2", 1, 0x03, 0x1001, 2, "", ""},
        {"ASCII password write", PasswordHidden(Bytes(asciiWrite), TrafficFraming::Ascii),
         TrafficFraming::Ascii, true, ":0106106B******\\r\\n", "站 1 写 0x106B 值 ****", 1, 0x06,
         0x106B, -1, "****", ""},
        {"RTU password write, controller function",
         PasswordHidden(WithCrc({0x02, 0x68, 0x10, 0x6C, 0x56, 0x78}), TrafficFraming::Rtu),
         TrafficFraming::Rtu, true, "02 68 10 6C ** ** ** **", "站 2 写 0x106C 值 ****", 2, 0x68,
         0x106C, -1, "****", ""},
        {"its echo",
         PasswordHidden(WithCrc({0x02, 0x68, 0x10, 0x6C, 0x56, 0x78}), TrafficFraming::Rtu),
         TrafficFraming::Rtu, false, "02 68 10 6C ** ** ** **", "站 2 已写 0x106C 值 ****", 2, 0x68,
         0x106C, -1, "****", ""},
        {"write of two registers",
         Frame(WithCrc({0x05, 0x10, 0x10, 0x01, 0x00, 0x02, 0x04, 0x00, 0x0A, 0x00, 0x0B})),
         TrafficFraming::Rtu, true, "", "站 5 写 0x1001 数量 2 资料 0x000A 0x000B", 5, 0x10, 0x1001,
         2, "", "0x000A 0x000B"},
        {"write of two registers, the second a password",
         PasswordHidden(WithCrc({0x05, 0x10, 0x10, 0x6A, 0x00, 0x02, 0x04, 0x00, 0x0A, 0x43, 0x21}),
                        TrafficFraming::Rtu),
         TrafficFraming::Rtu, true, "05 10 10 6A 00 02 04 00 0A ** ** ** **",
         "站 5 写 0x106A 数量 2 资料 0x000A ****", 5, 0x10, 0x106A, 2, "", "0x000A ****"},
        {"its reply", Frame(WithCrc({0x05, 0x10, 0x10, 0x01, 0x00, 0x02})), TrafficFraming::Rtu,
         false, "", "站 5 已写 0x1001 数量 2", 5, 0x10, 0x1001, 2, "", ""},
        {"ASCII read reply", Frame(Bytes(MakeAsciiFrame(":01030400FA0000"))), TrafficFraming::Ascii,
         false, "", "站 1 资料 0x00FA 0x0000", 1, 0x03, -1, -1, "", "0x00FA 0x0000"},
        {"exception reply", Frame(WithCrc({0x01, 0x83, 0x02})), TrafficFraming::Rtu, false, "",
         "站 1 异常 02 " + std::string(ExceptionCodeText(2)), 1, 0x83, -1, -1, "", ""},
        {"bit write", Frame(WithCrc({0x03, 0x05, 0x00, 0x10, 0xFF, 0x00})), TrafficFraming::Rtu,
         true, "", "站 3 写位元 0x0010 值 0xFF00", 3, 0x05, 0x0010, -1, "0xFF00", ""},
        {"bit read reply", Frame(WithCrc({0x03, 0x02, 0x01, 0x05})), TrafficFraming::Rtu, false, "",
         "站 3 位元 0x05", 3, 0x02, -1, -1, "", "0x0005"},
        {"the tester's own command", Frame(WithCrc({0x01, 0x41, 0x00, 0x01})), TrafficFraming::Rtu,
         true, "", "站 1 功能 41 资料 0x0001", 1, 0x41, -1, -1, "", "0x0001"},
        {"RTU read, CRC wrong", Frame({0x01, 0x03, 0x10, 0x01, 0x00, 0x02, 0x95, 0x0C}),
         TrafficFraming::Rtu, true, "", "站 1 读 0x1001 数量 2 (检查码错误)", 1, 0x03, 0x1001, 2,
         "", ""},
        {"boot record write", Frame(bootWrite, {{6, 11}}), TrafficFraming::BootLoader, true,
         "01 01 07 04 12 34 ** ** ** ** **", "写入纪录 长度 4 标头 0x1234", -1, 0x01, -1, 4,
         "0x1234", ""},
        {"boot erase", Frame(BootFrame({0x01, 0x03, 0x01, 0x01})), TrafficFraming::BootLoader, true,
         "01 03 01 01 06", "抹除 资料 0x01", -1, 0x03, -1, -1, "", "0x0001"},
        {"boot verify", Frame(BootFrame({0x01, 0x06, 0x02, 0x34, 0x12})),
         TrafficFraming::BootLoader, true, "", "校验 检查码 0x1234", -1, 0x06, -1, -1, "0x1234",
         ""},
        {"boot option bytes reply", Frame(BootFrame({0x01, 0x05, 0x02, 0xAB, 0xCD})),
         TrafficFraming::BootLoader, false, "", "读取选项位元组 回应 0xAB 0xCD", -1, 0x05, -1, -1,
         "", "0x00AB 0x00CD"},
        {"boot write refused", Frame(BootFrame({0x01, 0x01, 0x02, 0x11, 0x00})),
         TrafficFraming::BootLoader, false, "", "写入纪录 状态 0x11", -1, 0x01, -1, -1, "0x0011",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.text.empty()) {
            EXPECT_EQ(FrameText(c.frame, c.framing), c.text);
        }
        const DecodedFrame d = DecodeTrafficFrame(c.frame, c.framing, c.request);
        EXPECT_TRUE(d.Valid);
        EXPECT_EQ(d.Summary, c.summary);
        // Folding an absent field to -1 lets one comparison catch both a wrong number and a field
        // that should not have been filled in.
        EXPECT_EQ(d.Station ? int(*d.Station) : -1, c.station);
        EXPECT_EQ(d.Function ? int(*d.Function) : -1, c.function);
        EXPECT_EQ(d.Register ? int(*d.Register) : -1, c.reg);
        EXPECT_EQ(d.Count ? int(*d.Count) : -1, c.count);
        EXPECT_EQ(d.Value ? WordText(*d.Value) : "", c.value);
        EXPECT_EQ(Words(d), c.words);
    }
}

TEST(TrafficFormat, UnprintableAsciiBytesAreEscapedAndHiddenCharactersAreStars) {
    // Bytes without a printable form become \x and two hex digits, while CR gets its short escape.
    EXPECT_EQ(FrameText(Frame({0x01, ':', 'A', 0xFF, '\r'}, {}), TrafficFraming::Ascii),
              "\\x01:A\\xFF\\r");
    // In ASCII framing one hidden byte is one star, as each byte is one character. A real
    // backslash is doubled, so it can't be mistaken for the start of an escape.
    EXPECT_EQ(FrameText(Frame(Bytes(":01\\"), {{1, 2}}), TrafficFraming::Ascii), ":*1\\\\");
    // In RTU framing a byte takes two hex digits, so a hidden one takes two stars and the columns
    // stay aligned.
    EXPECT_EQ(FrameText(Frame({0x0A, 0xFF}, {{0, 1}}), TrafficFraming::Rtu), "** FF");
    EXPECT_EQ(FrameText({}, TrafficFraming::Rtu), "");
}

TEST(TrafficFormat, MalformedFramesAreNotDecodedAndNeverCrash) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        TrafficFraming framing;
        bool request;
    };
    // Where WithCrc or BootFrame builds the bytes, the checksum matches, so the rejection must
    // come from the shape: a byte count of 8 with two bytes following, or a boot length of 9 with
    // one. Lower-case hex digits count as malformed too.
    const Case cases[] = {
        {"empty ASCII", {}, TrafficFraming::Ascii, true},
        {"colon alone", Bytes(":"), TrafficFraming::Ascii, true},
        {"CR LF alone", Bytes("\r\n"), TrafficFraming::Ascii, false},
        {"one pair", Bytes(":01\r\n"), TrafficFraming::Ascii, true},
        {"odd digits", Bytes(":010310010002E\r\n"), TrafficFraming::Ascii, true},
        {"not hex", Bytes(":01G310010002E9\r\n"), TrafficFraming::Ascii, true},
        {"lower case", Bytes(":01031001000ae9\r\n"), TrafficFraming::Ascii, true},
        {"no colon", Bytes("010310010002E9\r\n"), TrafficFraming::Ascii, true},
        {"read request too short", WithCrc({0x01, 0x03, 0x10}), TrafficFraming::Rtu, true},
        {"read request too long", WithCrc({0x01, 0x03, 0x10, 0x01, 0x00, 0x02, 0x00}),
         TrafficFraming::Rtu, true},
        {"empty RTU", {}, TrafficFraming::Rtu, false},
        {"three RTU bytes", {0x01, 0x03, 0x00}, TrafficFraming::Rtu, false},
        {"byte count past the end", WithCrc({0x01, 0x03, 0x08, 0x00, 0x01}), TrafficFraming::Rtu,
         false},
        {"odd byte count", WithCrc({0x01, 0x03, 0x01, 0x00}), TrafficFraming::Rtu, false},
        {"exception without code", WithCrc({0x01, 0x83}), TrafficFraming::Rtu, false},
        {"write of registers, count short",
         WithCrc({0x01, 0x10, 0x10, 0x01, 0x00, 0x02, 0x04, 0x00}), TrafficFraming::Rtu, true},
        {"echo too short", WithCrc({0x01, 0x06, 0x10, 0x01}), TrafficFraming::Rtu, false},
        {"boot wrong start", BootFrame({0x02, 0x05, 0x00}), TrafficFraming::BootLoader, true},
        {"boot length past the end", BootFrame({0x01, 0x01, 0x09, 0x04}),
         TrafficFraming::BootLoader, true},
        {"boot write without header", BootFrame({0x01, 0x01, 0x01, 0x04}),
         TrafficFraming::BootLoader, true},
        {"boot three bytes", {0x01, 0x05, 0x00}, TrafficFraming::BootLoader, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedFrame d = DecodeTrafficFrame(Frame(c.bytes), c.framing, c.request);
        EXPECT_FALSE(d.Valid);
        // A rejected frame still carries a summary, so whoever displays it has a text to show.
        EXPECT_EQ(d.Summary, kUndecodableText);
    }
    // Every cut of good frames, each byte hidden in turn: whatever comes out, nothing breaks.
    const std::vector<std::pair<std::vector<std::uint8_t>, TrafficFraming>> frames = {
        {Bytes(MakeAsciiFrame(":01100001000204000A000B")), TrafficFraming::Ascii},
        {WithCrc({0x05, 0x10, 0x10, 0x01, 0x00, 0x02, 0x04, 0x00, 0x0A, 0x00, 0x0B}),
         TrafficFraming::Rtu},
        {BootFrame({0x01, 0x01, 0x07, 0x04, 0x12, 0x34, 0xDE, 0xAD, 0xBE, 0xEF}),
         TrafficFraming::BootLoader},
    };
    // Counts the variants that did decode. Without it the loops would also pass if the decoder
    // rejected every input.
    int decoded = 0;
    for (const auto& [bytes, framing] : frames) {
        // Runs from the empty frame up to and including the uncut one.
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
            const std::vector<std::uint8_t> part(bytes.begin(),
                                                 bytes.begin() + static_cast<std::ptrdiff_t>(cut));
            // The last round, hide == cut, hides nothing. A cut of 3 bytes thus gives four
            // variants, three with one zeroed byte and one untouched, each decoded as request and
            // as reply.
            for (std::size_t hide = 0; hide <= cut; ++hide) {
                const std::vector<HiddenRange> hidden =
                    hide < cut ? std::vector<HiddenRange>{{hide, hide + 1}}
                               : std::vector<HiddenRange>{};
                for (bool request : {true, false}) {
                    const DecodedFrame d =
                        DecodeTrafficFrame(Frame(part, hidden), framing, request);
                    decoded += d.Valid;
                    if (!d.Valid) {
                        EXPECT_EQ(d.Summary, kUndecodableText);
                    }
                }
            }
        }
    }
    EXPECT_GT(decoded, 0);
}

// The record behind the line, JSON and full-disk tests. Its values are written out again in their
// expected strings, so a change here must be carried over there.
TrafficRecord SampleRecord() {
    TrafficRecord r;
    r.Sequence = 17;
    r.MonoUs = 812034517;
    r.WallMs = 1798629601123;  // 2026-12-30 11:20:01.123 UTC
    // The JSON line gives this as the difference reply_us, 12500, not as a time of its own.
    r.ReplyMonoUs = r.MonoUs + 12500;
    r.Port = "/dev/ttyUSB0";
    r.Settings.Baud = 9600;
    r.Settings.DataBits = 7;
    r.Settings.Parity = Parity::Even;
    r.Settings.StopBits = 1;
    r.Source = TrafficSource::Monitor;
    r.Framing = TrafficFraming::Ascii;
    // A write to a password register, so the value 0x1234 and its check must come out as stars in
    // both formats.
    r.Request = PasswordHidden(Bytes(MakeAsciiFrame(MakeRequestText(1, 0x06, 0x106B, 0x1234))),
                               TrafficFraming::Ascii);
    // Function 0x86 is the write, 0x06, with the exception bit 0x80 set; 02 is the exception code.
    r.Reply =
        Frame(Bytes(MakeAsciiFrame(":0186"
                                   "02")));
    r.Outcome = TrafficOutcome::Exception;
    // Holds one of each thing the quoting must handle: multi-byte UTF-8, a quote, a backslash, a
    // newline, a tab and a control character. The space after \x01 is needed, or the e of "end"
    // would be read as a further hex digit.
    r.Detail = "写入错误 : \"x\"\\\n\t\x01 end";
    return r;
}

// Fixes the local time zone for each test, since wall times are printed as local time and the
// expected strings would otherwise depend on the machine. The old setting is put back afterwards
// because the environment is shared by the whole test process.
class TrafficTime : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        m_hadTz = tz != nullptr;
        // Copied, because the setenv below may invalidate the pointer getenv returned.
        if (tz) m_tz = tz;
        ::setenv("TZ", "UTC-8", 1);  // eight hours east of UTC
        ::tzset();
    }
    // An unset TZ is not the same as an empty one, so a variable that was absent is removed rather
    // than set to an empty string.
    void TearDown() override {
        if (m_hadTz)
            ::setenv("TZ", m_tz.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

  private:
    bool m_hadTz = false;
    std::string m_tz;
};

TEST_F(TrafficTime, ALineHoldsTheRecordInAFixedOrder) {
    TrafficRecord r = SampleRecord();
    // The monotonic time is microseconds printed as seconds, 812034517 as 812.034517. 9600-7E1
    // packs baud, data bits, parity letter and stop bits. Ticks are 0 in this record and so are
    // left out.
    EXPECT_EQ(FormatTrafficLine(r),
              "2026-12-30 19:20:01.123 812.034517 #17 /dev/ttyUSB0 9600-7E1 monitor exception "
              "TX :0106106B******\\r\\n RX :01860277\\r\\n "
              "detail=\"写入错误 : \\\"x\\\"\\\\\\n\\t\\u0001 end\"");
    // The same record with its optional parts emptied. Port and reply keep their place as a dash,
    // so the fields before the trailing ones stay in fixed positions; the detail disappears, and
    // ticks appear once they are not 0.
    r.Reply = {};
    r.Outcome = TrafficOutcome::TimeOut;
    r.Ticks = 18;
    r.Detail.clear();
    r.Settings = {};
    r.Port.clear();
    r.Framing = TrafficFraming::Rtu;
    r.Request = Frame({0x01, 0x03, 0x10, 0x01, 0x00, 0x02, 0x95, 0x0B});
    EXPECT_EQ(FormatTrafficLine(r),
              "2026-12-30 19:20:01.123 812.034517 #17 - 9600-8N1 monitor timeout "
              "TX 01 03 10 01 00 02 95 0B RX - ticks=18");
}

// Parses one JSON line. A raw newline inside would break the rule of one record per line, so it is
// checked before parsing. The checks don't stop the test: text that fails to parse comes back as
// an empty object, and the caller's own checks then fail as well.
QJsonObject ParseLine(const std::string& line) {
    EXPECT_EQ(line.find('\n'), std::string::npos);
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray(line.data(), static_cast<qsizetype>(line.size())), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line;
    EXPECT_TRUE(doc.isObject());
    return doc.object();
}

TEST_F(TrafficTime, AJsonLineParsesAndCarriesEveryField) {
    const TrafficRecord r = SampleRecord();
    const QJsonObject o = ParseLine(FormatTrafficJson(r));
    EXPECT_EQ(o["seq"].toInt(), 17);
    EXPECT_EQ(o["mono_us"].toInteger(), 812034517);
    EXPECT_EQ(o["wall"].toString(), "2026-12-30T19:20:01.123+08:00");
    EXPECT_EQ(o["port"].toString(), "/dev/ttyUSB0");
    EXPECT_EQ(o["baud"].toInt(), 9600);
    EXPECT_EQ(o["data_bits"].toInt(), 7);
    EXPECT_EQ(o["parity"].toString(), "even");
    EXPECT_EQ(o["stop_bits"].toInt(), 1);
    EXPECT_EQ(o["source"].toString(), "monitor");
    EXPECT_EQ(o["framing"].toString(), "ascii");
    // The frame was escaped as display text before it was escaped as JSON, so after parsing the
    // string still holds a backslash and an r, not a carriage return.
    EXPECT_EQ(o["request"].toString(), ":0106106B******\\r\\n");
    EXPECT_EQ(o["reply"].toString(), ":01860277\\r\\n");
    EXPECT_EQ(o["outcome"].toString(), "exception");
    EXPECT_EQ(o["ticks"].toInt(), 0);
    EXPECT_EQ(o["detail"].toString(), QString::fromUtf8("写入错误 : \"x\"\\\n\t\x01 end"));
    EXPECT_EQ(o["reply_us"].toInt(), 12500);
    const QJsonObject request = o["decoded"]["request"].toObject();
    EXPECT_EQ(request["station"].toInt(), 1);
    EXPECT_EQ(request["function"].toInt(), 6);
    EXPECT_EQ(request["register"].toInt(), 0x106B);
    // Fields that do not apply are present as null rather than left out: a write of a single
    // register has no count.
    EXPECT_TRUE(request["count"].isNull());
    EXPECT_TRUE(request["value"].isNull());  // the password
    const QJsonObject reply = o["decoded"]["reply"].toObject();
    // The function keeps its exception bit, and the code stands in a field of its own.
    EXPECT_EQ(reply["function"].toInt(), 0x86);
    EXPECT_EQ(reply["exception"].toInt(), 2);

    TrafficRecord read;
    read.Framing = TrafficFraming::Rtu;
    read.Request = Frame({0x01, 0x03, 0x10, 0x01, 0x00, 0x02, 0x91, 0x0B});
    read.Reply = Frame(WithCrc({0x01, 0x03, 0x04, 0x00, 0xFA, 0x00, 0x00}));
    read.Outcome = TrafficOutcome::Good;
    // Neither byte is valid UTF-8: 0xFF can't occur in it, and 0xC3 needs a continuation byte
    // where a space follows. Each must turn into one replacement character, EF BF BD, or the line
    // would not be valid JSON.
    read.Port = std::string("bad \xFF\xC3 port");
    const QJsonObject g = ParseLine(FormatTrafficJson(read));
    // No reply time was set in this record, so there is no delay to report, although a reply is
    // there.
    EXPECT_TRUE(g["reply_us"].isNull());
    EXPECT_EQ(g["port"].toString(), QString::fromUtf8("bad \xEF\xBF\xBD\xEF\xBF\xBD port"));
    EXPECT_EQ(g["decoded"]["request"]["count"].toInt(), 2);
    EXPECT_EQ(g["decoded"]["reply"]["words"].toArray(), (QJsonArray{0xFA, 0}));

    // Stale bytes belong to no request, so both forms of the request must be null, while the reply
    // is still listed and marked as not valid.
    TrafficRecord stale;
    stale.Outcome = TrafficOutcome::Stale;
    stale.Reply = Frame(Bytes("\x7F"));
    const QJsonObject s = ParseLine(FormatTrafficJson(stale));
    EXPECT_TRUE(s["request"].isNull());
    EXPECT_TRUE(s["decoded"]["request"].isNull());
    EXPECT_FALSE(s["decoded"]["reply"]["valid"].toBool());
}

// --- the trace file ---------------------------------------------------------------------------

std::string ReadText(const std::string& path) {
    // Binary mode keeps the bytes as written, which the exact comparisons need. A file that cannot
    // be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A temporary folder that lives as long as the object; the destructor removes it with everything
// the test left in it.
struct TraceFolder {
    TraceFolder() {
        // mkdtemp writes the generated name over the X characters, so this has to be a writable
        // array and not a string literal.
        char pattern[] = "/tmp/korvex-trace-XXXXXX";
        Path = ::mkdtemp(pattern);
    }
    ~TraceFolder() { std::system(("rm -rf '" + Path + "'").c_str()); }
    // Only builds the path; no file is created.
    std::string File(const char* name) const { return Path + "/" + name; }
    std::string Path;
};

TEST(TraceWriter, WritesEachExchangeOfAPortAsOneFlushedLine) {
    TraceFolder folder;
    for (bool json : {false, true}) {
        SCOPED_TRACE(json ? "json" : "text");
        const std::string path = folder.File(json ? "trace.json" : "trace.txt");
        // The temporary stream closes at the end of this statement, so the old text is on disk
        // before Open. The exact comparison further down then shows that Open starts the file
        // afresh.
        std::ofstream(path) << "an old trace\n";
        std::string error;
        auto writer = TraceWriter::Open(path, json, &error);
        ASSERT_TRUE(writer) << error;
        TrafficTap tap;
        ManualClock clock;
        sim::SimPort port(clock, "sim:trace");
        port.AttachTraffic(&tap);
        // The far side echoes each write 5 ms later.
        port.OnProgramWrite = [&](std::span<const std::uint8_t> bytes, const PortSettings&) {
            port.DeliverToProgram(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), 5);
        };
        // The arrival of the echo ends the exchange, and that is what makes the tap hand out its
        // record.
        port.OnCharactersWaiting = [&](std::span<const std::uint8_t>) {
            port.ReportTraffic(TrafficOutcome::Good);
        };
        std::vector<TrafficRecord> heard;
        // Collects the same records the writer gets, so the expected file can be built from them
        // with the formatters, times included.
        tap.AddListener([&](const TrafficRecord& r) { heard.push_back(r); });
        writer->Attach(tap);
        ASSERT_TRUE(port.Open(nullptr));
        auto send = [&](std::uint16_t value) {
            // The clock moves 10 ms, past the 5 ms delay of the echo, so the exchange is complete
            // when send returns.
            port.SendRequest(EncodeFrame(true, MakeRequestBody(1, 0x06, 0x0100, value)));
            clock.AdvanceBy(10);
        };
        send(1);
        send(2);
        ASSERT_EQ(heard.size(), 2u);
        std::string expected;
        for (const TrafficRecord& r : heard)
            expected += (json ? FormatTrafficJson(r) : FormatTrafficLine(r)) + "\n";
        // Flushed line by line: readable while the writer is still open.
        EXPECT_EQ(ReadText(path), expected);
        // The expected text comes from the same formatters as the file, so one known piece, the
        // second request, is checked literally.
        EXPECT_NE(expected.find("01 06 01 00 00 02"), std::string::npos);
        // Destroying the writer must also detach it from the tap: the third exchange still reaches
        // the other listener but adds nothing to the file.
        writer.reset();
        send(3);
        EXPECT_EQ(heard.size(), 3u);
        EXPECT_EQ(ReadText(path), expected);
    }
}

TEST(TraceWriter, AFileThatCannotBeCreatedIsNamedWithItsReason) {
    TraceFolder folder;
    std::string error;
    // The parent folder is missing, so the file can't be created; the message must give the path
    // and that reason.
    EXPECT_FALSE(TraceWriter::Open(folder.File("gone/trace.txt"), false, &error));
    EXPECT_EQ(error, "无法建立通讯记录档 " + folder.File("gone/trace.txt") + " : 文件夹不存在");
    // Here the path is an existing folder, which has its own reason in the message.
    EXPECT_FALSE(TraceWriter::Open(folder.Path, false, &error));
    EXPECT_NE(error.find(folder.Path), std::string::npos);
    EXPECT_NE(error.find("是文件夹"), std::string::npos);
}

TEST(TraceWriter, AFullDiskIsToldOnceAndTheFileKeepsWholeLines) {
    TraceFolder folder;
    const std::string path = folder.File("trace.txt");
    const std::string errors = folder.File("stderr.txt");
    const std::string line = FormatTrafficLine(SampleRecord()) + "\n";
    // The file size limit and the ignored signal hold for a whole process, so they are set in a
    // child, and the other tests run without them. The child reports by exit code: 0 for the
    // expected result, 3 if its setup failed, 4 if the writer behaved otherwise.
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write beyond the limit returns an error instead of ending the
        // process. The child's stderr goes to a file so that the parent can read the message.
        const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err < 0 || ::dup2(err, STDERR_FILENO) < 0) ::_exit(3);
        std::string error;
        auto writer = TraceWriter::Open(path, false, &error);
        if (!writer) ::_exit(3);
        // Room for two and a half lines.
        const rlim_t limit = line.size() * 5 / 2;
        // Set only after Open. With a line of 200 bytes the limit is 500: two lines take 400, and
        // the third stops halfway. It holds for the stderr file as well, so the message has to fit
        // within it.
        const rlimit small{limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0) ::_exit(3);
        int written = 0;
        // Counts the successful writes. The eight tries after the second line must fail, which
        // also gives the message ample chance to appear more than once.
        for (int i = 0; i < 10; ++i) written += writer->Write(SampleRecord());
        ::_exit(written == 2 && writer->Failed() ? 0 : 4);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Tells a child killed by a signal from one that finished with a wrong result.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Exactly two lines: what fitted of the third must not stay in the file.
    EXPECT_EQ(ReadText(path), line + line);
    const std::string told = ReadText(errors);
    EXPECT_EQ(told, "通讯记录档 " + path + " 写入失败: 磁盘已满, 之后的通讯记录不再写入\n");
}

}  // namespace
}  // namespace korvex::link
