#include "shell/tester_frame.h"

#include <algorithm>

#include "link/catalogue.h"
#include "link/frame_codec.h"

namespace korvex::shell {

using link::ByteToHex;
using link::PadHexEntry;

std::string_view DataLenLabel(TesterCommand command) {
    switch (command) {
        case TesterCommand::ReadRegisters:
            return link::msg::LabelReadLength;
        case TesterCommand::WriteRegister:
            return link::msg::LabelWriteValue;
        case TesterCommand::WriteRegisters:
            return link::msg::LabelReadLength;
        case TesterCommand::ReadBits:
            return link::msg::LabelReadBitLength;
        case TesterCommand::WriteBit:
            return link::msg::LabelDataValue;
        case TesterCommand::UserDefined:
            return link::msg::LabelData;
    }
    return {};
}

std::size_t DataLenLimit(TesterCommand command) {
    switch (command) {
        case TesterCommand::WriteRegister:
            return 4;
        case TesterCommand::ReadBits:
            return 2;
        default:
            return 1;
    }
}

std::string_view FunctionDigits(TesterCommand command) {
    switch (command) {
        case TesterCommand::ReadRegisters:
            return "03";
        case TesterCommand::WriteRegister:
            return "06";
        case TesterCommand::WriteRegisters:
            return "10";
        case TesterCommand::ReadBits:
            return "02";
        case TesterCommand::WriteBit:
            return "05";
        case TesterCommand::UserDefined:
            return {};
    }
    return {};
}

bool ShowsDataWords(TesterCommand command) {
    return command == TesterCommand::WriteRegisters || command == TesterCommand::UserDefined;
}

std::string DataWord(std::string_view fieldText) {
    if (fieldText.empty()) return {};
    return PadHexEntry(fieldText, 4);
}

TesterBuild BuildTesterFrame(const TesterFields& f, bool rtu) {
    TesterBuild out;
    if (f.Station.empty() || !f.Command || f.Register.empty()) return out;
    const TesterCommand command = *f.Command;
    std::array<std::string, 8> words;
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = DataWord(f.DataWords[i]);
    if (ShowsDataWords(command) && words[0].empty()) return out;
    if (command != TesterCommand::UserDefined && f.DataLen.empty()) return out;

    // A field with a character other than 0-9 and A-F counts as not filled.
    const std::string station = PadHexEntry(f.Station, 2);
    const std::string function = command == TesterCommand::UserDefined
                                     ? PadHexEntry(f.UserCmd, 2)
                                     : std::string(FunctionDigits(command));
    const std::string address = PadHexEntry(f.Register, 4);
    if (station.empty() || function.empty() || address.empty()) return out;

    std::size_t count = 0;
    if (command == TesterCommand::WriteRegisters) {
        // The count is read as a decimal number; more than 8 writes 8 words.
        for (char c : f.DataLen) {
            if (c < '0' || c > '9') {
                out.ConversionError = text::TrArg(KX_TR("'%1' 不是有效的十进制数量"), {f.DataLen});
                return out;
            }
            count = std::min<std::size_t>(count * 10 + static_cast<std::size_t>(c - '0'), 100);
        }
        count = std::min<std::size_t>(count, words.size());
    }

    std::string text = ":" + station + function + address;
    switch (command) {
        case TesterCommand::WriteBit:
            text += f.DataLen == "0" ? "0000" : "FF00";
            break;
        case TesterCommand::UserDefined:
            break;
        default: {
            const std::string field = PadHexEntry(f.DataLen, 4);
            if (field.empty()) return out;
            text += field;
            break;
        }
    }
    if (command == TesterCommand::WriteRegisters) {
        text += ByteToHex(static_cast<unsigned>(2 * count));
        for (std::size_t i = 0; i < count; ++i) text += words[i].empty() ? "0000" : words[i];
    } else if (command == TesterCommand::UserDefined) {
        for (const auto& w : words) {
            if (w.empty()) break;
            text += w;
        }
    }

    TesterFrame frame;
    if (rtu) {
        const auto bytes = link::HexBodyToBytes(text);
        const std::uint16_t crc = link::ComputeCrc16(bytes);
        frame.ChkSum = ByteToHex(crc & 0xFF) + ByteToHex(crc >> 8);
        frame.SendEdit = " " + text.substr(1) + frame.ChkSum;
    } else {
        frame.ChkSum = ByteToHex(link::ComputeLrc(text, text.size()));
        frame.SendEdit = text + frame.ChkSum;
    }
    out.Frame = std::move(frame);
    return out;
}

std::string TesterWireBytes(std::string_view sendEdit, bool rtu) {
    if (rtu) {
        const auto bytes = link::HexBodyToBytes(sendEdit);
        return {bytes.begin(), bytes.end()};
    }
    std::string s(sendEdit);
    s += "\r\n";
    return s;
}

}  // namespace korvex::shell
