#include "platform/widgets/message_sink.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/widgets/application.h"
#include "platform/widgets/text.h"

namespace korvex::platform {

void QtMessageSink::Show(QWidget* parent, std::string_view text) {
    QMessageBox box(QMessageBox::NoIcon, ToQt(kApplicationTitle), ToQt(text), QMessageBox::Ok,
                    parent);
    box.exec();
}

bool QtMessageSink::Confirm(QWidget* parent, std::string_view question) {
    QMessageBox box(QMessageBox::Question, ToQt(kApplicationTitle), ToQt(question),
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

void QtMessageSink::ShowWithCaption(QWidget* parent, std::string_view text,
                                    std::string_view caption) {
    QMessageBox box(QMessageBox::NoIcon, ToQt(caption.empty() ? kApplicationTitle : caption),
                    ToQt(text), QMessageBox::Ok, parent);
    box.exec();
}

bool QtMessageSink::AskYesNo(QWidget* parent, std::string_view question, std::string_view caption) {
    QMessageBox box(QMessageBox::Question, ToQt(caption.empty() ? kApplicationTitle : caption),
                    ToQt(question), QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace korvex::platform
