// The rules of the PC link settings dialog (TProtocol in PC mode): the radio groups hold the
// fields of the link settings word by position, the COM choice lives in
// LinkSettings.ComNumber while the dialog is open, and saving goes through SaveLinkSettings.
// The window shows what this engine holds and forwards the operator's clicks to it.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "link/com_port_table.h"
#include "link/link_settings.h"
#include "link/main_port_router.h"
#include "link/program_state.h"
#include "setup/link_setup_mode.h"

namespace korvex::setup {

// The items of the radio groups, in position order: the position is the field's value in the
// link settings word.
inline constexpr std::array<std::string_view, 5> kBaudrateItems = {"2400bps", "4800bps", "9600bps",
                                                                   "19200bps", "38400bps"};
inline constexpr std::array<std::string_view, 3> kParityItems = {"None", "Even", "Odd"};
inline constexpr std::array<std::string_view, 2> kDataLenItems = {"7 Bits", "8 Bits"};
inline constexpr std::array<std::string_view, 2> kStopBitItems = {"1 Bit", "2 Bits"};
inline constexpr std::array<std::string_view, 2> kFormatItems = {"ASCII", "RTU"};

inline constexpr int kFormatAscii = 0;
inline constexpr int kFormatRtu = 1;
inline constexpr int kDataLen8Bits = 1;

struct RadioPositions {
    int Baudrate = 2;
    int Parity = 1;
    int DataLen = 0;
    int StopBit = 0;
    int Format = 0;

    bool operator==(const RadioPositions&) const = default;
};

// Bits 4-6 of a word are the baud position; 5 to 7 are never written and show no choice (-1),
// as does a parity code of 3.
RadioPositions PositionsFromWord(int word);
int WordFromPositions(int comNumber, const RadioPositions& positions);
// The lowest present COM number 1..12, 0 when none is present.
int FirstPresentPort(const link::ComPortTable& ports);

class PcLinkSettings {
  public:
    // `router` serves the main window's tester/link-setup port: the cancel button closes it
    // when a discovery left it open.
    PcLinkSettings(link::ProgramState& state, link::MainPortRouter& router,
                   std::filesystem::path settingsFile, LinkSetupMode mode = LinkSetupMode::Pc);

    void FormShow();
    // All twelve COM buttons: the button's tag is its COM number.
    void COM1Click(int tag);
    void BaudrateClick(int position) { Positions.Baudrate = position; }
    void ParityClick(int position) { Positions.Parity = position; }
    void DataLenClick(int position);
    void StopBitClick(int position) { Positions.StopBit = position; }
    void FormatClick(int position);
    // Builds the word from the positions and saves it; the window closes after it either way.
    link::SaveOutcome OKBtClick();
    void CancelBtClick();

    LinkSetupMode Mode() const { return m_mode; }

    // --- what the window shows ------------------------------------------------------------
    RadioPositions Positions;
    bool DataLenEnabled = true;
    // Index 1..12: the button of that COM number is enabled (its port is present).
    std::array<bool, link::kMaxComNumber + 1> ComEnabled{};
    // The checked COM button, 0 for none.
    int ComChecked() const { return m_state.LinkSettings.ComNumber; }
    // "COM3 (/dev/ttyUSB0)": where the button's port leads.
    std::string ComLabel(int comNumber) const { return m_state.ComPorts.Label(comNumber); }
    // A message for the operator raised by FormShow ("通讯端口不存在"), empty when none.
    std::string Message;

  private:
    link::ProgramState& m_state;
    link::MainPortRouter& m_router;
    std::filesystem::path m_settingsFile;
    LinkSetupMode m_mode;
};

}  // namespace korvex::setup
