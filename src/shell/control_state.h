// What a window must show in one of its controls, found by the control's objectName: only the
// parts that are set are applied, so an engine states exactly the rules it owns.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace korvex::shell {

struct ControlState {
    std::string Name;
    std::optional<std::string> Text;  // an edit's text, a label's or button's caption
    std::optional<bool> Visible;
    std::optional<bool> Enabled;
    std::optional<int> MaxLength;  // entry fields

    bool operator==(const ControlState&) const = default;
};

using ControlStates = std::vector<ControlState>;

// The state of `name` in `states`, nullptr when it has none.
const ControlState* FindControl(const ControlStates& states, const std::string& name);

}  // namespace korvex::shell
