#include "platform/widgets/message_sink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <utility>

#include "platform/widgets/application.h"
#include "platform/widgets/text.h"

namespace korvex::platform {

namespace {

// The buttons speak the windows' language whatever the system's locale is.
void OwnButtons(QMessageBox& box) {
    const std::pair<QMessageBox::StandardButton, const char*> texts[] = {
        {QMessageBox::Ok, KX_TR("确定")},
        {QMessageBox::Cancel, KX_TR("取消")},
        {QMessageBox::Yes, KX_TR("是")},
        {QMessageBox::No, KX_TR("否")}};
    for (const auto& [which, text] : texts)
        if (QAbstractButton* b = box.button(which)) b->setText(ToQt(text));
}

// Modal to the window it belongs to (and that window's parents) only, so that a window of
// its own beside them (the traffic log) stays usable; without a window, to the program.
int Run(QMessageBox& box, QWidget* parent) {
    // A box is a window of its own: it takes the font its window is scaled to.
    if (parent) box.setFont(parent->window()->font());
    box.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    return box.exec();
}

// A message under its own caption ("" for the application's title), OK the default button.
void ShowCaptioned(QWidget* parent, std::string_view text, std::string_view caption,
                   QMessageBox::StandardButtons buttons) {
    QMessageBox box(QMessageBox::NoIcon, ToQt(caption.empty() ? kApplicationTitle : caption),
                    ToQt(text), buttons, parent);
    box.setDefaultButton(QMessageBox::Ok);
    OwnButtons(box);
    Run(box, parent);
}

}  // namespace

void QtMessageSink::Show(QWidget* parent, std::string_view text) {
    QMessageBox box(QMessageBox::NoIcon, ToQt(kApplicationTitle), ToQt(text), QMessageBox::Ok,
                    parent);
    OwnButtons(box);
    Run(box, parent);
}

bool QtMessageSink::Confirm(QWidget* parent, std::string_view question) {
    QMessageBox box(QMessageBox::Question, ToQt(kApplicationTitle), ToQt(question),
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Cancel);
    OwnButtons(box);
    return Run(box, parent) == QMessageBox::Ok;
}

void QtMessageSink::ShowWithCaption(QWidget* parent, std::string_view text,
                                    std::string_view caption) {
    ShowCaptioned(parent, text, caption, QMessageBox::Ok);
}

void QtMessageSink::ShowOkCancel(QWidget* parent, std::string_view text, std::string_view caption) {
    ShowCaptioned(parent, text, caption, QMessageBox::Ok | QMessageBox::Cancel);
}

bool QtMessageSink::AskYesNo(QWidget* parent, std::string_view question, std::string_view caption) {
    QMessageBox box(QMessageBox::Question, ToQt(caption.empty() ? kApplicationTitle : caption),
                    ToQt(question), QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    OwnButtons(box);
    return Run(box, parent) == QMessageBox::Yes;
}

}  // namespace korvex::platform
