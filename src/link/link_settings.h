// The link settings word: COM port, baud rate, parity, data bits, stop bits and framing packed
// into one integer, kept in the one-number settings file SETKV.$$$ and decoded into the
// program-wide LinkSettings that every window uses when it opens a port.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "link/com_port_table.h"
#include "link/config_file.h"
#include "link/serial_port.h"

namespace korvex::link {

inline constexpr std::array<int, 5> kBaudRates = {2400, 4800, 9600, 19200, 38400};
inline constexpr const char* kSettingsFileName = "SETKV.$$$";

struct LinkSettings {
    int Word = 0;       // the word last read or saved
    int ComNumber = 0;  // Word >> 8
    int Baud = 0;       // a baud index of 5..7 leaves the previous value
    int DataBits = 7;
    int StopBits = 1;
    int ParityCode = 0;  // 0 none, 1 even, 2 odd
    bool Rtu = false;    // discovery and re-configuration overwrite it; the next decode restores it
    bool Loaded = false;  // the word came from the settings file at the last activation
};

// port x 256 + baud index x 16 + parity code x 4 + data-bits index x 2 + stop-bits index +
// framing index x 128: the indexes of the settings dialog's choices.
int MakeLinkSettingsWord(int comNumber, int baudIndex, int parityCode, int dataBitsIndex,
                         int stopBitsIndex, int framingIndex);
// Index of a baud rate in kBaudRates, -1 for any other rate.
int BaudIndex(int baud);

// The lowest present COM number x 256 + 36 (9600, even, 7 data bits, 1 stop bit, ASCII);
// COM number 13 when no port is present.
int DefaultLinkSettingsWord(const ComPortTable& ports);
void DecodeLinkSettings(LinkSettings& settings);

// The fields of a word that lie outside what the settings dialog writes: a COM number below 0
// or above 13 (13: no port present), a baud index 5 to 7, parity code 3. One text per field,
// naming it, its value and the values it may take; empty when every field is usable.
std::vector<std::string> LinkSettingsWordProblems(int word);
// `word` with each field that LinkSettingsWordProblems names replaced by that field of
// `fallback` (a usable word, e.g. the default word).
int ReplaceUnusableFields(int word, int fallback);

// The settings file in the configuration folder.
std::filesystem::path SettingsFilePath();

// Reads the word from the file into settings.Word and sets Loaded. False (settings unchanged)
// when the file is missing, is not a regular file (a FIFO or a device would block the read),
// is unreadable, or does not start with a decimal number that fits an int; `problem` then
// says which.
bool LoadLinkSettings(LinkSettings& settings, const std::filesystem::path& file,
                      std::string* problem = nullptr);

// LoadLinkSettings, or, when the file gives no word, the default word with Loaded cleared: what
// the program takes at every activation and every korvex-cli verb at its start. Returns whether
// the word came from the file.
bool LoadLinkSettingsOrDefault(LinkSettings& settings, const std::filesystem::path& file,
                               const ComPortTable& ports, std::string* problem = nullptr);

struct SaveOutcome {
    bool Written = false;  // the file was (re)written
    bool Failed = false;   // it could not be: Message holds the operator's text
    std::string Message;
    std::string Detail;  // why, from the system, for logs and the CLI
};

// When `word` differs from settings.Word or the word was not loaded from the file: stores it in
// settings.Word and writes the file (the word only, "%d", no line end), replacing the old file
// whole. When the file cannot be written the word stays changed in memory only and the outcome
// carries "资料无法储存 !!! 磁盘已满或写保护保护.".
SaveOutcome SaveLinkSettings(LinkSettings& settings, int word, const std::filesystem::path& file);

// Configures a closed port from the settings: COM number, baud, data bits, stop bits, parity
// (code 3 leaves the port's parity as it was). Any device path override is cleared.
// A setting the controllers cannot use (a baud of 0 left by a baud index 5 to 7 at the first
// decode) or that the port refuses is reported: Kind BadSettings, the device, and a sentence
// naming the COM number, the device and the setting; the port then keeps its old settings
// and must not be opened. `ports` (when given) names the device behind the COM number;
// `devicePath` (when not empty) is opened instead of the COM number's device.
std::optional<PortError> ApplyLinkSettings(const LinkSettings& settings, SerialPort& port,
                                           const ComPortTable* ports = nullptr,
                                           const std::string& devicePath = {});

// "auto", "on" or "off" (any case); nullopt for anything else.
std::optional<WireCheck> ParseWireCheck(const std::string& text);
// [link] WireCheck; a value that cannot be read keeps Auto and is described in warnings.
WireCheck LoadWireCheck(const ConfigFile& config, std::vector<std::string>* warnings);

// "9600 7E1 ASCII" style summary of the character format.
std::string FormatText(const LinkSettings& settings);

}  // namespace korvex::link
