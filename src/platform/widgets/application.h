// The program's name towards the desktop, and the title of its message boxes.
#pragma once

#include <string_view>

#include "link/tr.h"

class QWidget;

namespace korvex::platform {

// The application's title: the caption of its message boxes.
inline constexpr std::string_view kApplicationTitle = KX_TR("Korvex温控器通讯程序");

// Names the program ("korvex", its version). The title above is not made Qt's display
// name: the window system would append it to every window's caption, and each window's
// caption is exactly its own.
void NameApplication(const char* version);

// Shows a window that may be hidden, minimised or behind others, in front and active; a
// maximised window comes back maximised.
void BringToFront(QWidget& window);

// The program is ending: while one lives, a window asked to close ends what it runs at once
// instead of waiting for a reply on the line.
class ProgramEnding {
  public:
    ProgramEnding();
    ~ProgramEnding();
    ProgramEnding(const ProgramEnding&) = delete;
    ProgramEnding& operator=(const ProgramEnding&) = delete;
    static bool Now();
};

}  // namespace korvex::platform
