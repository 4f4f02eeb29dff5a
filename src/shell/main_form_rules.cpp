/*
 * Decides which entries may open for the current port owner, and sets the program state around
 * each run of the link setup window. Admission and opening are separate steps: OpenLinkSetup()
 * does not check the port, so Admit() has to be asked first.
 */
#include "shell/main_form_rules.h"

#include "link/catalogue.h"
#include "link/link_settings.h"

namespace korvex::shell {

bool EntryAllowed(MainEntry entry, int portOwner) {
    using namespace link::owner;
    auto freeOr = [portOwner](int own) { return portOwner == None || portOwner == own; };
    switch (entry) {
        case MainEntry::PcLink:
            return portOwner == None;
        case MainEntry::ControllerLink:
            return freeOr(LinkSetup);
        case MainEntry::Monitor:
            return freeOr(Monitor);
        case MainEntry::Recorder:
            return freeOr(Recorder);
        case MainEntry::Tester:
            return freeOr(Tester);
        case MainEntry::Firmware:
            return freeOr(Firmware);
        case MainEntry::About:
            return true;
    }
    // Reached only by a value outside the enumeration, which is refused.
    return false;
}

MainFormRules::MainFormRules(link::ProgramState& state, std::filesystem::path settingsFile)
    : m_state(state), m_settingsFile(std::move(settingsFile)) {}

void MainFormRules::FormActivate() {
    if (m_activating) return;
    m_activating = true;
    link::LinkSettings& s = m_state.LinkSettings;
    if (!link::LoadLinkSettingsOrDefault(s, m_settingsFile, m_state.ComPorts))
        RunLinkSetupWindow(setup::LinkSetupMode::Pc);
    // `s` refers to the shared settings, so this decodes the word as the dialog left it if one was
    // opened.
    link::DecodeLinkSettings(s);
    m_activating = false;
}

bool MainFormRules::Admit(MainEntry entry) {
    if (EntryAllowed(entry, m_state.PortOwner)) return true;
    if (ShowMessage) ShowMessage(link::msg::PortInUse);
    return false;
}

void MainFormRules::OpenLinkSetup(setup::LinkSetupMode mode) {
    RunLinkSetupWindow(mode);
    link::DecodeLinkSettings(m_state.LinkSettings);
}

// RunLinkSetup must not return before the window has closed, because the open flag and the port
// client are reset right after it. The client becomes Tester whatever it was before; the earlier
// value is not restored.
void MainFormRules::RunLinkSetupWindow(setup::LinkSetupMode mode) {
    m_state.MainPortClient = link::MainPortClientKind::LinkSetup;
    LinkSetupMode = mode;
    m_linkSetupOpen = true;
    if (RunLinkSetup) RunLinkSetup(mode);
    m_linkSetupOpen = false;
    m_state.MainPortClient = link::MainPortClientKind::Tester;
}

}  // namespace korvex::shell
