// Where a top-level window opens: inside the screen's available area with its frame, so that a
// window manager's title bar stays on the screen and the window can still be moved and closed.
#pragma once

class QSize;
class QWidget;

namespace korvex::platform {

// Shrinks the window to the available area (its frame included) where it is larger, and moves
// it so that its frame lies inside that area.
void KeepOnScreen(QWidget& window);

// Resizes the window to `wanted`, at most the available area less the frame, and keeps it on
// the screen; a window that does not fit is also asked to be maximised, so that a window
// manager fits it to the screen with its title bar.
void OpenOnScreen(QWidget& window, const QSize& wanted);

}  // namespace korvex::platform
