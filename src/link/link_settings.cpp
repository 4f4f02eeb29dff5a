/*
 * Packs the serial link choices into one integer, unpacks them into LinkSettings, keeps the
 * integer in a text file and applies the unpacked fields to a SerialPort. Loading and saving touch
 * only Word and Loaded, so DecodeLinkSettings has to run before ApplyLinkSettings sees a new word.
 * LinkSettingsWordProblems and ReplaceUnusableFields test the raw word by the same limits, which
 * lets a caller report and repair it before decoding. The wire check option is separate and comes
 * from the configuration file.
 */
#include "link/link_settings.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "link/catalogue.h"
#include "link/config_file.h"
#include "link/system_error_text.h"

namespace korvex::link {

int MakeLinkSettingsWord(int comNumber, int baudIndex, int parityCode, int dataBitsIndex,
                         int stopBitsIndex, int framingIndex) {
    // From the lowest bit: stop bits 1 bit, data bits 1, parity 2, baud 3, framing 1, then the COM
    // number. COM 3 with baud index 2, parity 1 and zeros elsewhere gives 768 + 32 + 4 = 804.
    // Nothing is masked, so an index too large spills into the next field: baud index 8 would set
    // the framing bit.
    return comNumber * 256 + baudIndex * 16 + parityCode * 4 + dataBitsIndex * 2 + stopBitsIndex +
           framingIndex * 128;
}

int BaudIndex(int baud) {
    for (std::size_t i = 0; i < kBaudRates.size(); ++i)
        if (kBaudRates[i] == baud) return static_cast<int>(i);
    return -1;
}

int DefaultLinkSettingsWord(const ComPortTable& ports) {
    int com = 13;
    for (int n = 0; n <= kMaxComNumber; ++n) {
        if (ports.Ports[static_cast<std::size_t>(n)].Present) {
            com = n;
            break;
        }
    }
    // 36 is baud index 2 (32) plus parity code 1 (4), with all other indexes 0.
    return com * 256 + 36;
}

void DecodeLinkSettings(LinkSettings& s) {
    const int w = s.Word;
    s.ComNumber = w >> 8;
    const int baudIndex = (w >> 4) & 7;
    // Three bits can hold 5 to 7, which have no table entry. Baud then keeps its value, which is 0
    // in a fresh LinkSettings, and ApplyLinkSettings refuses that.
    if (baudIndex < static_cast<int>(kBaudRates.size()))
        s.Baud = kBaudRates[static_cast<std::size_t>(baudIndex)];
    s.DataBits = 7 + ((w >> 1) & 1);
    s.StopBits = 1 + (w & 1);
    s.ParityCode = (w >> 2) & 3;
    s.Rtu = (w & 0x80) != 0;
}

std::vector<std::string> LinkSettingsWordProblems(int word) {
    std::vector<std::string> out;
    const int com = word >> 8;
    // The right shift keeps the sign, so a negative word shows up here as a negative COM number.
    if (com < 0 || com > kMaxComNumber + 1)
        out.push_back(text::TrArg(KX_TR("通讯端口号 %1 (应为 0-%2)"),
                                  {std::to_string(com), std::to_string(kMaxComNumber + 1)}));
    const int baudIndex = (word >> 4) & 7;
    if (baudIndex >= static_cast<int>(kBaudRates.size()))
        out.push_back(text::TrArg(KX_TR("波特率索引 %1 (应为 0-4)"), {std::to_string(baudIndex)}));
    const int parity = (word >> 2) & 3;
    if (parity == 3) out.push_back(text::Tr(KX_TR("同位码 3 (应为 0-2)")));
    return out;
}

int ReplaceUnusableFields(int word, int fallback) {
    const int com = word >> 8;
    // The low byte holds all other fields, so only the COM number is taken from the fallback.
    if (com < 0 || com > kMaxComNumber + 1) word = (word & 0xFF) | (fallback & ~0xFF);
    // The mask clears the three baud bits and copies those of the fallback: 0x0374 (index 7) with
    // fallback 0x0324 becomes 0x0324.
    if (((word >> 4) & 7) >= static_cast<int>(kBaudRates.size()))
        word = (word & ~0x70) | (fallback & 0x70);
    if (((word >> 2) & 3) == 3) word = (word & ~0x0C) | (fallback & 0x0C);
    return word;
}

std::filesystem::path SettingsFilePath() { return ConfigFolder() / kSettingsFileName; }

bool LoadLinkSettings(LinkSettings& settings, const std::filesystem::path& file,
                      std::string* problem) {
    // Only a regular file is read: opening a FIFO of that name would wait for a writer for
    // ever, and a device could hand out anything.
    std::error_code ec;
    // A missing file or a failed status call passes this test and is left to the open below, which
    // reports it.
    const auto status = std::filesystem::status(file, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        if (problem) *problem = text::TrArg(KX_TR("%1: 不是一般档案, 不读取"), {file.string()});
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (problem) *problem = file.string() + ": cannot be opened";
        return false;
    }
    std::string text;
    // Reads across line ends up to the first NUL byte or the end of the file, so blank lines
    // before the number are accepted.
    std::getline(in, text, '\0');
    // "%d": leading white space, a sign, digits; anything after the number is not read.
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would look
    // like a bad number.
    errno = 0;
    const long v = std::strtol(begin, &end, 10);
    if (end == begin) {
        if (problem) *problem = file.string() + ": does not hold a number";
        return false;
    }
    // ERANGE covers what a long cannot hold; the two comparisons cover the values between int and
    // a wider long.
    if (errno == ERANGE || v < INT_MIN || v > INT_MAX) {
        if (problem) *problem = file.string() + ": the number is out of range";
        return false;
    }
    settings.Word = static_cast<int>(v);
    settings.Loaded = true;
    return true;
}

bool LoadLinkSettingsOrDefault(LinkSettings& settings, const std::filesystem::path& file,
                               const ComPortTable& ports, std::string* problem) {
    if (LoadLinkSettings(settings, file, problem)) return true;
    settings.Word = DefaultLinkSettingsWord(ports);
    // With Loaded cleared, SaveLinkSettings writes the file even when the operator keeps exactly
    // this default word.
    settings.Loaded = false;
    return false;
}

SaveOutcome SaveLinkSettings(LinkSettings& settings, int word, const std::filesystem::path& file) {
    SaveOutcome out;
    if (word == settings.Word && settings.Loaded) return out;
    // Set before the file is written, so the new word applies in this run even if the save fails.
    settings.Word = word;

    auto fail = [&](const std::string& detail) {
        out.Failed = true;
        out.Message = std::string(msg::SettingsCannotBeSaved);
        out.Detail = file.string() + ": " + detail;
        return out;
    };

    std::error_code ec;
    const auto folder = file.parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ec);
        if (ec) return fail(SystemErrorText(ec.value()));
    }
    // Written next to the old file and renamed over it, so a full disk never leaves a
    // half-written settings file behind.
    const std::filesystem::path temp = file.string() + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "w");
    if (!f) return fail(SystemErrorText(errno));
    const bool wrote = std::fprintf(f, "%d", word) > 0;
    // The data is forced to disk before the rename; otherwise a crash could leave the new name on
    // an empty file.
    const bool flushed = std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
    // Taken before fclose, which may change errno.
    const int savedErrno = errno;
    const bool closed = std::fclose(f) == 0;
    if (!wrote || !flushed || !closed) {
        std::filesystem::remove(temp, ec);
        return fail(SystemErrorText(savedErrno ? savedErrno : EIO));
    }
    // The temporary file lies in the same folder and so normally on the same file system, where
    // the rename replaces the old file in one step.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        // A second error code keeps the cleanup from overwriting the rename error that is reported
        // next.
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return fail(SystemErrorText(ec.value()));
    }
    out.Written = true;
    return out;
}

namespace {

std::string ComLabel(int comNumber, const ComPortTable* ports) {
    std::string label = "COM" + std::to_string(comNumber);
    const std::string device = ports ? ports->DevicePath(comNumber) : std::string();
    if (!device.empty()) label += " (" + device + ")";
    return label;
}

}  // namespace

std::optional<PortError> ApplyLinkSettings(const LinkSettings& settings, SerialPort& port,
                                           const ComPortTable* ports,
                                           const std::string& devicePath) {
    // Builds the error without touching the port. The device is the given path, else the path from
    // the table, else the COM name, so it is never empty.
    auto refused = [&](const std::string& setting) {
        PortError e;
        e.Kind = PortErrorKind::BadSettings;
        e.Device = !devicePath.empty() ? devicePath
                   : ports             ? ports->DevicePath(settings.ComNumber)
                                       : std::string();
        if (e.Device.empty()) e.Device = "COM" + std::to_string(settings.ComNumber);
        const std::string label =
            devicePath.empty() ? ComLabel(settings.ComNumber, ports) : devicePath;
        e.Message =
            text::TrArg(KX_TR("%1 无法使用联机设定: %2 (设定字 %3), 请在 PC 联机设定中重新选择"),
                        {label, setting, std::to_string(settings.Word)});
        return e;
    };
    if (BaudIndex(settings.Baud) < 0) {
        // Tells apart the two ways to an unusable rate: an index in the word without a table
        // entry, or a Baud that does not come from the word.
        const int baudIndex = (settings.Word >> 4) & 7;
        if (baudIndex >= static_cast<int>(kBaudRates.size()))
            return refused(text::TrArg(KX_TR("波特率 %1, 波特率索引 %2 不在 0-4"),
                                       {std::to_string(settings.Baud), std::to_string(baudIndex)}));
        return refused(text::TrArg(KX_TR("波特率 %1"), {std::to_string(settings.Baud)}));
    }
    if ((settings.DataBits != 7 && settings.DataBits != 8) ||
        (settings.StopBits != 1 && settings.StopBits != 2))
        return refused(
            text::TrArg(KX_TR("资料位元 %1, 停止位元 %2"),
                        {std::to_string(settings.DataBits), std::to_string(settings.StopBits)}));

    // Starting from the port's current settings keeps every field that is not assigned below. The
    // port itself changes only at Configure, after the checks above have passed.
    PortSettings p = port.Settings();
    p.ComNumber = settings.ComNumber;
    p.DevicePath = devicePath;
    p.Baud = settings.Baud;
    p.DataBits = settings.DataBits;
    p.StopBits = settings.StopBits;
    switch (settings.ParityCode) {
        case 0:
            p.Parity = Parity::None;
            break;
        case 1:
            p.Parity = Parity::Even;
            break;
        case 2:
            p.Parity = Parity::Odd;
            break;
        default:
            break;
    }
    if (!port.Configure(p))
        return refused(text::TrArg(KX_TR("装置不接受 %1"), {FormatText(settings)}));
    return std::nullopt;
}

std::string FormatText(const LinkSettings& s) {
    // Indexed by parity code; the mask below keeps the index within the four entries, and code 3
    // prints as '?'.
    static const char parity[] = {'N', 'E', 'O', '?'};
    std::ostringstream o;
    o << s.Baud << ' ' << s.DataBits << parity[s.ParityCode & 3] << s.StopBits << ' '
      << (s.Rtu ? "RTU" : "ASCII");
    return o.str();
}

std::optional<WireCheck> ParseWireCheck(const std::string& text) {
    std::string lower;
    // tolower is undefined for negative values other than EOF, and a plain char above 0x7F may be
    // negative, hence the cast.
    for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "auto") return WireCheck::Auto;
    if (lower == "on") return WireCheck::On;
    if (lower == "off") return WireCheck::Off;
    return std::nullopt;
}

WireCheck LoadWireCheck(const ConfigFile& config, std::vector<std::string>* warnings) {
    const auto value = config.Value("link", "WireCheck");
    // A missing entry is normal and gives no warning; only a value that is present but not
    // understood does.
    if (!value) return WireCheck::Auto;
    if (auto check = ParseWireCheck(*value)) return *check;
    if (warnings)
        warnings->push_back(
            text::TrArg(KX_TR("[link] WireCheck = %1 不是 auto, on 或 off, 使用 auto"),
                        {"\"" + *value + "\""}));
    return WireCheck::Auto;
}

}  // namespace korvex::link
