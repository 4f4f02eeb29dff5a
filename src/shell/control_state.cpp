/*
 * Searches in order, and the first exact match wins. The pointer is into `states`, so changing the
 * vector may invalidate it.
 */
#include "shell/control_state.h"

namespace korvex::shell {

const ControlState* FindControl(const ControlStates& states, const std::string& name) {
    for (const auto& s : states)
        if (s.Name == name) return &s;
    return nullptr;
}

}  // namespace korvex::shell
