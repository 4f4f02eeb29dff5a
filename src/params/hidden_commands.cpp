#include "params/hidden_commands.h"

#include "link/register_map.h"

namespace korvex::params {

namespace names = hidden_names;

HiddenCommand ClassifyHiddenCommand(std::string_view text, const link::HiddenCommandTexts& texts) {
    if (text == texts.AdjustAccessCode) return HiddenCommand::AdjustAccess;
    if (text == texts.CountersOnCommand) return HiddenCommand::CountersOn;
    if (text == texts.CountersOffCommand) return HiddenCommand::CountersOff;
    return HiddenCommand::Other;
}

HiddenCommands::HiddenCommands(monitor::MonitorEngine& engine, link::HiddenCommandTexts texts)
    : m_engine(engine), m_texts(std::move(texts)) {}

void HiddenCommands::Publish() {
    if (m_engine.Display().HasChanges() && m_engine.DisplayChanged) m_engine.DisplayChanged();
}

void HiddenCommands::ShowFront(bool passEdit) {
    monitor::DisplayData& d = m_engine.Display();
    d.SetVisible(names::FwVersion, !passEdit);
    d.SetVisible(names::PassEdit, passEdit);
    d.SetVisible(names::PassLb, passEdit);
}

void HiddenCommands::FWVersionDblClick() {
    ShowFront(true);
    Publish();
    if (FocusPassEdit) FocusPassEdit();
}

void HiddenCommands::PassLbClick() {
    ShowFront(false);
    Publish();
}

void HiddenCommands::PassEditKeyPress(char key, std::string_view text) {
    if (key != '\r' && key != '\n') return;
    const monitor::MonitorState& state = m_engine.State();
    const bool selected = state.SelectedSlot < monitor::kSlotCount;
    const monitor::StationStatus* status =
        selected ? &m_engine.Station(state.SelectedSlot).Status : nullptr;
    const std::uint8_t model = status ? status->Model : link::kModelUnknown;
    monitor::DisplayData& d = m_engine.Display();
    switch (ClassifyHiddenCommand(text, m_texts)) {
        case HiddenCommand::AdjustAccess:
            if (model == link::kModelKvn || (status && status->OptionWord == 1)) {
                m_engine.SetAdjustmentMode(true);
                d.SetVisible(names::SecurityPl, false);
                d.SetVisible(names::AddFuncPl, false);
            }
            break;
        case HiddenCommand::CountersOn:
            m_engine.SetCountersPanelVisible(true);
            break;
        case HiddenCommand::CountersOff:
            m_engine.SetCountersPanelVisible(false);
            break;
        case HiddenCommand::Other:
            m_engine.SetAdjustmentMode(false);
            if (model == link::kModelKvn) d.SetVisible(names::SecurityPl, true);
            if (model == link::kModelKv7) d.SetVisible(names::AddFuncPl, true);
            break;
    }
    ShowFront(false);
    Publish();
}

}  // namespace korvex::params
