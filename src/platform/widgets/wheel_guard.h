// The mouse wheel over a form that scrolls: it scrolls the form, and changes a list or a number
// box only when that control has the focus.
#pragma once

class QWidget;

namespace korvex::platform {

// Every list, spin box and edit field under `root` (also those added later) leaves a wheel
// turn to the scrolling area around it unless it has the focus.
void KeepWheelForScrolling(QWidget& root);

}  // namespace korvex::platform
