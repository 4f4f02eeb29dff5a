// The parameter panel ParaPL as widgets, built from the panel catalogue: every group and
// control with its object name, caption and choice list, the overlapping groups sharing their
// places. What it shows comes from the monitor's display data by control name.
#pragma once

class QGroupBox;
class QWidget;

namespace korvex::params {

class ParameterPanel;

// ParaPL, hidden until the first parameter block has been shown. The panel's maximum input
// lengths follow `panel` (a KV7 with three decimals widens six boxes).
QGroupBox* BuildParaPanel(ParameterPanel& panel, QWidget* parent);

}  // namespace korvex::params
