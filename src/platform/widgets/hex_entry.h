// Entry fields of hexadecimal numbers: whatever the operator types appears in upper case.
#pragma once

class QLineEdit;

namespace korvex::platform {

// Upper-cases every edit the operator makes (typed or pasted) before the edit takes it.
void ForceUpperCase(QLineEdit& edit);

}  // namespace korvex::platform
