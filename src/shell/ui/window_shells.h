// A window the program creates before its feature is there: it carries its class name as the
// window name the rest of the program looks for, its caption, and a line that tells the
// operator plainly that the feature is not there yet.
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

}  // namespace korvex::shell
