/*
 * Turns the saved link settings word into radio positions for the dialog and back into a word when
 * the operator confirms. FormShow has to run first: it loads the positions and the COM number from
 * the word, and the click handlers then edit those. The COM choice is kept in the shared program
 * state rather than in the positions, so OKBtClick joins the two again.
 */
#include "setup/pc_link_settings.h"

#include "link/catalogue.h"

namespace korvex::setup {

// The COM number sits above bit 7 and is not read here. 0x0324 gives format 0, baud 2 (9600bps),
// parity 1 (Even), 7 data bits and 1 stop bit; a baud field of 6 gives -1.
RadioPositions PositionsFromWord(int word) {
    RadioPositions p;
    p.Format = (word >> 7) & 1;
    p.StopBit = word & 1;
    const int baud = (word >> 4) & 7;
    p.Baudrate = baud < static_cast<int>(kBaudrateItems.size()) ? baud : -1;
    const int parity = (word >> 2) & 3;
    p.Parity = parity < static_cast<int>(kParityItems.size()) ? parity : -1;
    p.DataLen = (word >> 1) & 1;
    return p;
}

int WordFromPositions(int comNumber, const RadioPositions& p) {
    // A group without a choice counts as its first item, as an unset radio group's index
    // would if it were read as a position.
    auto pos = [](int v) { return v < 0 ? 0 : v; };
    return link::MakeLinkSettingsWord(comNumber, pos(p.Baudrate), pos(p.Parity), pos(p.DataLen),
                                      pos(p.StopBit), pos(p.Format));
}

int FirstPresentPort(const link::ComPortTable& ports) {
    for (int n = 1; n <= link::kMaxComNumber; ++n)
        if (ports.IsPresent(n)) return n;
    return 0;
}

PcLinkSettings::PcLinkSettings(link::ProgramState& state, link::MainPortRouter& router,
                               std::filesystem::path settingsFile, LinkSetupMode mode)
    : m_state(state), m_router(router), m_settingsFile(std::move(settingsFile)), m_mode(mode) {}

void PcLinkSettings::FormShow() {
    const int word = m_state.LinkSettings.Word;
    Positions = PositionsFromWord(word);
    // A reference, so the fallback below changes the shared COM number while the saved word stays
    // as it was.
    int& com = m_state.LinkSettings.ComNumber;
    com = word >> 8;
    Message.clear();
    if (!m_state.ComPorts.IsPresent(com)) {
        com = FirstPresentPort(m_state.ComPorts);
        if (com == 0) Message = std::string(link::msg::ComPortDoesNotExist);
    }
    for (int n = 1; n <= link::kMaxComNumber; ++n)
        ComEnabled[static_cast<std::size_t>(n)] = m_state.ComPorts.IsPresent(n);
    // A word with RTU shows the data bits the way choosing RTU leaves them.
    FormatClick(Positions.Format);
}

void PcLinkSettings::COM1Click(int tag) {
    if (tag >= 1 && tag <= link::kMaxComNumber && m_state.ComPorts.IsPresent(tag))
        m_state.LinkSettings.ComNumber = tag;
}

void PcLinkSettings::DataLenClick(int position) {
    if (DataLenEnabled) Positions.DataLen = position;
}

void PcLinkSettings::FormatClick(int position) {
    Positions.Format = position;
    // The controllers frame RTU in 8 data bits only.
    if (position == kFormatRtu) {
        Positions.DataLen = kDataLen8Bits;
        DataLenEnabled = false;
    } else {
        // Only the lock is lifted: the data bits stay at 8 until the operator picks another
        // length.
        DataLenEnabled = true;
    }
}

link::SaveOutcome PcLinkSettings::OKBtClick() {
    const int word = WordFromPositions(m_state.LinkSettings.ComNumber, Positions);
    return link::SaveLinkSettings(m_state.LinkSettings, word, m_settingsFile);
}

void PcLinkSettings::CancelBtClick() {
    if (m_router.Port().IsOpen()) {
        m_state.PortOwner = link::owner::None;
        m_router.Port().Close();
    }
}

}  // namespace korvex::setup
