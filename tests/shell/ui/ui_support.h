// What the offscreen window tests share: a message sink that records instead of waiting for a
// click, and a watcher that deals with each modal window as it comes up.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/widgets/message_sink.h"

namespace korvex::testing {

class RecordingSink final : public platform::MessageSink {
  public:
    void Show(QWidget*, std::string_view text) override { Texts.emplace_back(text); }
    std::vector<std::string> Texts;
};

// While it lives, every modal window that comes up is recorded by objectName and handed to
// `Act`, which must close it (the default presses its cancel button or rejects it).
class ModalWatcher {
  public:
    ModalWatcher() {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || m_acting) return;
            m_acting = true;
            Seen.push_back(w->objectName().toStdString());
            if (Act)
                Act(*w, Seen.size());
            else if (auto* cancel = w->findChild<QPushButton*>("CancelBt"))
                cancel->click();
            else if (auto* dialog = qobject_cast<QDialog*>(w))
                dialog->reject();
            else
                w->close();
            m_acting = false;
        });
        m_timer.start();
    }
    // The window and how many have come up so far, this one included.
    std::function<void(QWidget&, std::size_t)> Act;
    std::vector<std::string> Seen;

  private:
    QTimer m_timer;
    bool m_acting = false;
};

}  // namespace korvex::testing
