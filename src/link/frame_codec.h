// Modbus ASCII and RTU frames: hexadecimal text, LRC and CRC-16, request building, reply
// checks and exception texts, and the number texts the operator types or reads. Free
// functions without state; nothing here touches a device.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvex::link {

// Function codes the program sends.
namespace fn {
inline constexpr std::uint8_t ReadBits = 0x02;
inline constexpr std::uint8_t ReadRegisters = 0x03;
inline constexpr std::uint8_t WriteBit = 0x05;
inline constexpr std::uint8_t WriteRegister = 0x06;
inline constexpr std::uint8_t WriteRegisters = 0x10;
inline constexpr std::uint8_t ControllerRead = 0x67;   // the controllers' own read
inline constexpr std::uint8_t ControllerWrite = 0x68;  // the controllers' own write
}  // namespace fn

// Error value of ParseScaledDecimal (0x8007 as a 16-bit word).
inline constexpr int kParseError = -32761;

// Reply check results, as the monitor counts them.
enum class ExchangeResult : int {
    Good = 0,
    FormatError = 80,
    ChecksumError = 81,
    ExceptionReply = 82,  // also a reply with an unknown function byte
    TimeOut = 83,
    EchoMismatch = 84,
};

// --- hexadecimal text -------------------------------------------------------------------
// c - 0x30 below ':', else c - 0x37: right for "0"-"9" and "A"-"F" only.
int HexDigitValue(char c);
std::uint8_t HexPairToByte(char hi, char lo);
bool IsUpperHexDigit(char c);
// The two upper-case digits of the low 8 bits of v.
std::string ByteToHex(unsigned v);
// In place: byte i = the pair at positions 2i+1, 2i+2, for i < n. Position 0 holds the ":"
// of an ASCII frame or any placeholder. Returns false (buffer unchanged) when the text is too
// short for n bytes.
bool HexTextToBytes(std::string& buffer, std::size_t n);
// The (length - 1) / 2 bytes of a ":"-prefixed (or blank-prefixed) hex text.
std::vector<std::uint8_t> HexBodyToBytes(std::string_view text);
std::string BytesToHex(std::span<const std::uint8_t> bytes);

// --- checks -------------------------------------------------------------------------------
// LRC of an ASCII frame text of `length` characters starting with ":": the negated 8-bit sum of
// the pairs at 1..length-1.
std::uint8_t ComputeLrc(std::string_view text, std::size_t length);
std::uint8_t ComputeLrc(std::span<const std::uint8_t> bytes);
std::uint16_t ComputeCrc16(std::span<const std::uint8_t> bytes);

// --- frames -------------------------------------------------------------------------------
// ":" + body digits + LRC digits + CR LF.
std::string MakeAsciiFrame(std::string_view body);
// The bytes of a ":"-prefixed hex body followed by its CRC-16, low byte first.
std::vector<std::uint8_t> MakeRtuFrame(std::string_view body);
std::vector<std::uint8_t> MakeRtuFrame(std::span<const std::uint8_t> body);
// ":" + station + function + register + count-or-value, every field as hex digits.
std::string MakeRequestText(std::uint8_t station, std::uint8_t function, std::uint16_t address,
                            std::uint16_t countOrValue);
// The standard 6-byte request body.
std::vector<std::uint8_t> MakeRequestBody(std::uint8_t station, std::uint8_t function,
                                          std::uint16_t address, std::uint16_t countOrValue);
// The bytes on the wire for a body: the 17-character ASCII frame or the 8 RTU bytes.
std::vector<std::uint8_t> EncodeFrame(bool rtu, std::span<const std::uint8_t> body);

// --- operator texts -------------------------------------------------------------------------
// Left-pads with "0" to `width`; empty when any of the first `width` characters is not
// "0"-"9" or "A"-"F".
std::string PadHexEntry(std::string_view text, std::size_t width);
// `width` decimal digits with leading zeros (values 0 .. 10^width - 1).
std::string IntToFixedDecimal(int value, int width);
// " 123" below 0x8000, "-123" (of 0x10000 - value) from 0x8000 on.
std::string Signed16ToText(std::uint16_t value);
// The "0"s to append so that ParseScaledDecimal with three decimals reads the text.
std::string DecimalPadding(std::string_view text);
// Operator text scaled by 10^decimals (0..3); kParseError when not acceptable.
int ParseScaledDecimal(std::string_view text, int decimals);

// --- exceptions and results ---------------------------------------------------------------
// 0x83, 0xE7 (failed reads), 0x86, 0xE8 (failed writes).
bool IsExceptionFunction(std::uint8_t function);
std::string_view ExceptionCodeText(std::uint8_t code);
// "读取错误 : " or "写入错误 : " + the code's text; "未知的指令   !!!" for any other function.
std::string ExceptionReplyMessage(std::uint8_t function, std::uint8_t code);
// The catalogue text of a result; an exception reply has no single text and gives `detail`.
std::string ExchangeResultText(ExchangeResult result, std::string_view detail = {});

struct ReplyCheck {
    ExchangeResult Result = ExchangeResult::Good;
    bool StationMismatch = false;     // counted as a format error
    std::vector<std::uint8_t> Bytes;  // the reply's bytes without LRC or CRC
    std::string Message;              // the text to show when Result is not Good
};

// Checks a complete reply to `request` (the 6-byte or longer request body): framing and
// check digits, station, exception and function, and the echo of a write (06 and 0x68).
// An ASCII reply is its characters with or without CR LF; an RTU reply its bytes.
ReplyCheck CheckReply(bool rtu, std::span<const std::uint8_t> raw,
                      std::span<const std::uint8_t> request);

}  // namespace korvex::link
