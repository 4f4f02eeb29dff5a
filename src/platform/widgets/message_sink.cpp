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

}  // namespace korvex::platform
