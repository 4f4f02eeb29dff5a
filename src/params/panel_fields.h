// The fields ParaPL shows for the selected station, as text: what `korvex-cli params show`
// prints and what a test compares with the window.
#pragma once

#include <string>
#include <vector>

#include "monitor/display_data.h"
#include "params/parameter_panel.h"

namespace korvex::params {

struct PanelField {
    std::string Name;     // object name
    std::string Caption;  // its label's text as shown now
    std::string Value;    // the value text exactly as the panel shows it
};

// Whether the control is on screen: itself and every group it lies in shown, and none of
// those groups covered by a group shown in front of it.
bool FieldShown(const monitor::DisplayData& d, const std::string& name);
// The text a value control shows: an edit's text, a list's selected item ("" for none), a
// switch "on" or "off".
std::string FieldValue(const ParameterPanel& panel, const monitor::DisplayData& d,
                       const std::string& name);
// Every value control shown, in the panel's order.
std::vector<PanelField> ShownFields(const ParameterPanel& panel, const monitor::DisplayData& d);

}  // namespace korvex::params
