// The main window's rules: which entry may open while a window holds the COM port, and the
// first-start rule that takes the operator through the PC link settings dialog until a
// settings file exists. TMainForm forwards its menu, tool bar and activation events here.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "link/program_state.h"
#include "setup/link_setup_mode.h"

namespace korvex::shell {

// The entries of the menu and the tool bar that open a window.
enum class MainEntry {
    PcLink,          // PROTOCOL1Click
    ControllerLink,  // KVNSET1Click
    Monitor,         // MONITOR1Click
    Recorder,        // ToolButton3Click
    Tester,          // ToolButton4Click
    Firmware,        // FWUPDATE1Click
    About,           // ABOUT1Click
};

inline constexpr std::array<MainEntry, 7> kMainEntries = {
    MainEntry::PcLink, MainEntry::ControllerLink, MainEntry::Monitor, MainEntry::Recorder,
    MainEntry::Tester, MainEntry::Firmware,       MainEntry::About,
};

// Whether the entry may open while `portOwner` holds the COM port. The PC link entry needs a
// free port even against the link setup window itself; every other window that talks to
// controllers may come back to the port it holds; the about box never talks.
bool EntryAllowed(MainEntry entry, int portOwner);

class MainFormRules {
  public:
    MainFormRules(link::ProgramState& state, std::filesystem::path settingsFile);

    // Runs the link setup window modally in the given mode and frees it.
    std::function<void(setup::LinkSetupMode)> RunLinkSetup;
    // A message box for the operator.
    std::function<void(std::string_view)> ShowMessage;

    // Every activation of the main window: the settings file is read; without one the PC link
    // settings dialog opens; then the word is decoded. An activation that arrives while one
    // is being handled (the dialog's closing re-activates the window) is ignored.
    void FormActivate();
    bool Activating() const { return m_activating; }

    // Shows the port-in-use message and returns false when the entry is refused.
    bool Admit(MainEntry entry);
    // PROTOCOL1Click and KVNSET1Click after admission: the link setup window as the main
    // port's LinkSetup client, then the settings decoded again.
    void OpenLinkSetup(setup::LinkSetupMode mode);

    // The mode the link setup window was last opened in (it reads it while open).
    setup::LinkSetupMode LinkSetupMode = setup::LinkSetupMode::Pc;
    bool LinkSetupOpen() const { return m_linkSetupOpen; }

    const std::filesystem::path& SettingsFile() const { return m_settingsFile; }

  private:
    void RunLinkSetupWindow(setup::LinkSetupMode mode);

    link::ProgramState& m_state;
    std::filesystem::path m_settingsFile;
    bool m_activating = false;
    bool m_linkSetupOpen = false;
};

}  // namespace korvex::shell
