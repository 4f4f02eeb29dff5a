#include "shell/tester_panel_view.h"

namespace korvex::shell {

ControlStates TesterPanelView(const TesterSession& s) {
    const std::optional<TesterCommand> command = s.Fields.Command;
    const bool user = command == TesterCommand::UserDefined;
    const TesterCommand shown = command.value_or(TesterCommand::ReadRegisters);

    ControlStates v;
    auto add = [&v](std::string name) -> ControlState& {
        v.push_back({});
        v.back().Name = std::move(name);
        return v.back();
    };
    ControlState& label = add("DataLenLb");
    label.Text = std::string(DataLenLabel(shown));
    label.Visible = !user;
    ControlState& len = add("SDataLen");
    len.Visible = !user;
    len.MaxLength = static_cast<int>(DataLenLimit(shown));
    // UserCmd lies over the command list while the user-defined command is chosen.
    add("UserCmd").Visible = user;
    add("MutiWrBox").Visible = command && ShowsDataWords(*command);
    add("SendEdit").Text = s.SendEdit;
    add("SChkSum").Text = s.SChkSum;
    add("RcvEdit").Text = s.RcvEdit;
    add("RSendBt").Text = s.RSendBtCaption;
    add("SendBt").Enabled = s.SendBtEnabled;
    return v;
}

}  // namespace korvex::shell
