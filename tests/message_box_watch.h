// The message boxes that a window raises through the program's own QtMessageSink, as the
// operator sees them: caption, text and buttons. Each box is closed as Cancel would close it.
#pragma once

#include <QAbstractButton>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <vector>

#include "shell/ui/ui_support.h"

namespace korvex::testing {

struct SeenBox {
    QString Caption;
    QString Text;
    QStringList Buttons;  // OK, Cancel, Yes, No: the texts of those it has, in that order
};

class MessageBoxWatch {
  public:
    MessageBoxWatch() {
        m_modals.Act = [this](QWidget& w, std::size_t) {
            SeenBox seen{w.windowTitle(), {}, {}};
            if (auto* box = qobject_cast<QMessageBox*>(&w)) {
                seen.Text = box->text();
                for (QMessageBox::StandardButton which :
                     {QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::No})
                    if (QAbstractButton* b = box->button(which)) seen.Buttons << b->text();
            }
            Boxes.push_back(seen);
            static_cast<QDialog&>(w).reject();
        };
    }
    std::vector<SeenBox> Boxes;

  private:
    ModalWatcher m_modals;
};

}  // namespace korvex::testing
