#include "platform/widgets/application.h"

#include <QApplication>
#include <QWidget>

namespace korvex::platform {

void NameApplication(const char* version) {
    QApplication::setApplicationName("korvex");
    QApplication::setApplicationVersion(version);
}

void BringToFront(QWidget& window) {
    // show() and raise() leave a minimised window minimised.
    if (window.isMinimized()) window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

namespace {
int g_programEnding = 0;
}  // namespace

ProgramEnding::ProgramEnding() { ++g_programEnding; }
ProgramEnding::~ProgramEnding() { --g_programEnding; }
bool ProgramEnding::Now() { return g_programEnding > 0; }

}  // namespace korvex::platform
