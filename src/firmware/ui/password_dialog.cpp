#include "firmware/ui/password_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "firmware/firmware_image.h"
#include "platform/widgets/text.h"

namespace korvex::firmware {

TPASSWORD::TPASSWORD(QWidget* parent) : QDialog(parent) {
    setObjectName("PASSWORD");
    setWindowTitle(platform::ToQt(KX_TR("密码")));
    setWindowModality(Qt::WindowModal);  // blocks the update window, not the traffic log
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(platform::ToQt(KX_TR("更新程序有密码保护,请输入密码")), this));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(platform::ToQt(KX_TR("密码输入")), this));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName("PASSEDIT");
    m_edit->setInputMask("9999");
    // Hidden like the controller password: the digits guard the controller's firmware.
    m_edit->setEchoMode(QLineEdit::Password);
    m_edit->installEventFilter(this);
    row->addWidget(m_edit);
    layout->addLayout(row);
    m_confirm = new QPushButton(platform::ToQt(KX_TR("确定")), this);
    m_confirm->setObjectName("ConfirmBt");
    // Enter in the edit only moves here; Enter on the button then presses it.
    m_confirm->setAutoDefault(true);
    layout->addWidget(m_confirm, 0, Qt::AlignHCenter);
    connect(m_confirm, &QPushButton::clicked, this, [this] { ConfirmBtClick(); });
}

void TPASSWORD::FormShow() {
    m_edit->clear();
    m_edit->setFocus();
}

void TPASSWORD::PASSEDITKeyPress(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) m_confirm->setFocus();
}

void TPASSWORD::ConfirmBtClick() {
    // The mask lets only four digits in; PasswordKey drops anything else.
    m_key = std::max(0, PasswordKey(m_edit->text().toStdString()));
    accept();
}

void TPASSWORD::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

bool TPASSWORD::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            PASSEDITKeyPress(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace korvex::firmware
