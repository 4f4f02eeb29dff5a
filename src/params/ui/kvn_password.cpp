#include "params/ui/kvn_password.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "params/hidden_commands.h"
#include "params/protection.h"

namespace korvex::params {

TKVNPassword::TKVNPassword(QWidget* parent) : QDialog(parent) {
    setObjectName("KVNPassword");
    setWindowTitle("Password Dialog");
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* line1 = new QLabel("Enter 4 digits of password ", this);
    auto* line2 = new QLabel("with 0~9, A~F", this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName("PassEdit1");
    m_edit->setMaxLength(static_cast<int>(kPasswordDigits));
    m_edit->setEchoMode(QLineEdit::Password);
    m_edit->setStyleSheet("lineedit-password-character: 42;");  // '*'
    m_ok = new QPushButton("OK", this);
    m_ok->setObjectName("PassBt");
    m_cancel = new QPushButton("Cancel", this);
    m_cancel->setObjectName("CancelBt");
    // Enter belongs to the edit, not to a default button.
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    m_ok->setEnabled(false);
    layout->addWidget(line1);
    layout->addWidget(line2);
    layout->addWidget(m_edit);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_edit, &QLineEdit::textChanged, this, &TKVNPassword::PassEdit1Change);
    connect(m_edit, &QLineEdit::returnPressed, this, &TKVNPassword::PassEdit1KeyPress);
    connect(m_ok, &QPushButton::clicked, this, [this] { PassBtClick(false); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { PassBtClick(true); });
}

void TKVNPassword::AttachTo(KvnProtection& protection) {
    protection.ShowPasswordDialog = [this] { ShowDialog(); };
    PasswordEntered = [&protection](std::optional<std::uint16_t> password) {
        protection.PasswordDialogClosed(password);
    };
}

void TKVNPassword::ShowDialog() {
    if (QWidget* owner = parentWidget()) {
        adjustSize();
        const QPoint centre = owner->mapToGlobal(owner->rect().center());
        move(centre - rect().center());
    }
    show();
    raise();
    activateWindow();
}

void TKVNPassword::FormShow() { m_edit->setFocus(); }

void TKVNPassword::PassEdit1Change(const QString& text) {
    const std::string& shown = m_entry.Change(text.toStdString());
    const QString now = QString::fromStdString(shown);
    if (now != text) {
        const QSignalBlocker block(m_edit);
        m_edit->setText(now);
    }
    m_ok->setEnabled(m_entry.OkEnabled());
}

void TKVNPassword::PassEdit1KeyPress() { close(); }

void TKVNPassword::PassBtClick(bool cancel) {
    if (cancel) {
        m_entry.Cancel();
        const QSignalBlocker block(m_edit);
        m_edit->clear();
    }
    close();
}

void TKVNPassword::FormClose() {
    const std::optional<std::uint16_t> password = m_entry.Close();
    {
        const QSignalBlocker block(m_edit);
        m_edit->clear();
    }
    m_ok->setEnabled(false);
    if (PasswordEntered) PasswordEntered(password);
}

void TKVNPassword::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TKVNPassword::closeEvent(QCloseEvent* event) {
    // Not QDialog's: it would take the close for a Cancel.
    FormClose();
    event->accept();
}

void TKVNPassword::reject() { PassBtClick(true); }

void ConnectHiddenCommandField(QLineEdit& edit, HiddenCommands& commands) {
    edit.setObjectName(hidden_names::PassEdit);
    edit.setEchoMode(QLineEdit::Password);
    edit.setStyleSheet("lineedit-password-character: 42;");
    QObject::connect(&edit, &QLineEdit::returnPressed, &edit, [&edit, &commands] {
        const std::string text = edit.text().toStdString();
        edit.clear();
        commands.PassEditKeyPress('\r', text);
    });
    commands.FocusPassEdit = [&edit] { edit.setFocus(); };
}

}  // namespace korvex::params
