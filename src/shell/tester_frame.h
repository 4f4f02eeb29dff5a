// The single-command tester's frame: the operator's hexadecimal fields become one Modbus
// request text with its LRC or CRC digits, exactly as the tester panel shows it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "link/tr.h"

namespace korvex::shell {

// The entries of the command list, in list order.
enum class TesterCommand {
    ReadRegisters = 0,   // 03
    WriteRegister = 1,   // 06
    WriteRegisters = 2,  // 10
    ReadBits = 3,        // 02
    WriteBit = 4,        // 05
    UserDefined = 5,     // the function code typed in UserCmd
};

// The list's texts, in order.
inline constexpr std::array<std::string_view, 6> kTesterCommandTexts = {
    KX_TR("讀取暫存器"), KX_TR("寫入暫存器"), KX_TR("多筆寫入"),
    KX_TR("位元讀取"),   KX_TR("位元寫入"),   KX_TR("使用者定義"),
};

// The label of SDataLen for the command (hidden for user-defined).
std::string_view DataLenLabel(TesterCommand command);
// The number of characters SDataLen takes for the command.
std::size_t DataLenLimit(TesterCommand command);
// "03", "06", "10", "02", "05"; empty for user-defined.
std::string_view FunctionDigits(TesterCommand command);
// Whether MutiWrBox (the eight data words) is shown.
bool ShowsDataWords(TesterCommand command);

struct TesterFields {
    std::string Station;  // SCOMAddr, 2 hex characters
    std::optional<TesterCommand> Command = TesterCommand::ReadRegisters;  // nullopt: none selected
    std::string UserCmd = "03";  // function code of a user-defined command
    std::string Register;        // SFunc, 4 hex characters
    std::string DataLen;         // SDataLen: count or value
    // Edit1..Edit8 as typed: words 1-4 are the left column, 5-8 the right, top to bottom.
    std::array<std::string, 8> DataWords;
};

struct TesterFrame {
    std::string SendEdit;  // ":" + digits + LRC digits (ASCII) or " " + digits + CRC digits (RTU)
    std::string ChkSum;    // SChkSum
};

struct TesterBuild {
    // nullopt when the fields are not complete enough for a frame (the panel keeps the old one).
    std::optional<TesterFrame> Frame;
    // Set when the write-several count is not a decimal number: the operator sees it and the
    // previous frame stays.
    std::string ConversionError;
};

// A data field's stored word: exactly 4 hex digits, or empty for an empty or invalid entry.
std::string DataWord(std::string_view fieldText);

TesterBuild BuildTesterFrame(const TesterFields& fields, bool rtu);

// The bytes TransmitTesterFrame writes for a send field as it stands (edited or not): RTU
// converts (length - 1) / 2 bytes from the second character on; ASCII appends CR LF.
std::string TesterWireBytes(std::string_view sendEdit, bool rtu);

}  // namespace korvex::shell
