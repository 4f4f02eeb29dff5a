// The operator's events of ParaPL's protection group and hidden command field, handed to the
// KVN protection, the hidden commands and the password dialog: SLevel's buttons, the password
// lists Pass1..Pass3 opening and closing, a double click on FWVersion, a click on PassLb and
// Enter in PassEdit.
#pragma once

class QWidget;

namespace korvex::params {

class HiddenCommands;
class KvnProtection;
class ParameterPanel;
class TKVNPassword;

void ConnectProtectionControls(QWidget& paraPanel, KvnProtection& protection,
                               HiddenCommands& commands, ParameterPanel& panel,
                               TKVNPassword& dialog);

}  // namespace korvex::params
