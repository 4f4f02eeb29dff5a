// The main window's 语言 menu: Chinese, English or the system's language, saved in korvex.conf
// for the next start.
#pragma once

#include <filesystem>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace korvex::platform {
class MessageSink;
}

namespace korvex::shell {

// Puts the menu on `bar` before `before` (at the end when null). Its entry of the language the
// settings file names now is checked; choosing one saves it into `configFile` and says that it
// takes effect at the next start, or why it could not be saved (the check then stays where it
// was).
QMenu* AddLanguageMenu(QMenuBar& bar, QAction* before, platform::MessageSink& messages,
                       QWidget& window, const std::filesystem::path& configFile);

}  // namespace korvex::shell
