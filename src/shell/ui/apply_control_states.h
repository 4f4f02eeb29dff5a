// Applies what an engine says of each control, by objectName, to a window's widgets.
#pragma once

#include <string>
#include <vector>

#include "shell/control_state.h"

class QWidget;

namespace korvex::shell {

// Returns the names that no child of `root` carries (empty when every one was found).
std::vector<std::string> ApplyControlStates(QWidget& root, const ControlStates& states);

}  // namespace korvex::shell
