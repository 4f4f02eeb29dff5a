// The windows that the main window and the monitor create and show before their own issues
// fill them: the four long-lived windows (created at start-up after the main window, in this
// order, living for the whole run). Each carries its class
// name as the window name the rest of the program looks for, its caption, and a line that
// tells the operator plainly that the feature is not there yet.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/widgets/application.h"
#include "platform/widgets/text.h"

namespace korvex::shell {

// Fills `window` with the notice and gives it its caption.
inline void MakeShell(QWidget& window, const char* name, const char* caption) {
    window.setObjectName(name);
    window.setWindowTitle(QString::fromUtf8(caption));
    auto* layout = new QVBoxLayout(&window);
    auto* notice = new QLabel(platform::ToQt(platform::kNotYetText), &window);
    notice->setObjectName("NotYetLb");
    notice->setAlignment(Qt::AlignCenter);
    notice->setMargin(24);
    layout->addWidget(notice);
}

class TKVNPassword final : public QDialog {
  public:
    explicit TKVNPassword(QWidget* parent = nullptr) : QDialog(parent) {
        MakeShell(*this, "KVNPassword", "Password Dialog");
    }
};

class TRampSoak final : public QWidget {
  public:
    explicit TRampSoak(QWidget* parent = nullptr) : QWidget(parent, Qt::Window) {
        MakeShell(*this, "RampSoak", "程序规划");
    }
};

// The menu settings window stays on top of the others.
class TLevelAndHide final : public QWidget {
  public:
    explicit TLevelAndHide(QWidget* parent = nullptr)
        : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
        MakeShell(*this, "LevelAndHide", "选单设定");
    }
};

}  // namespace korvex::shell
