// What the tester panel TESTPL shows, by control name, for the session as it stands: the
// count/value label and limit of the chosen command, which fields are shown, the frame, the
// checksum, the reply and the state of the send buttons.
#pragma once

#include "shell/control_state.h"
#include "shell/tester_session.h"

namespace korvex::shell {

ControlStates TesterPanelView(const TesterSession& session);

}  // namespace korvex::shell
