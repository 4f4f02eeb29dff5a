// The password dialog TKVNPassword ("Password Dialog"): four hex digits, masked with "*",
// upper case; OK only with all four. It is created once, shown on demand without being
// modal (the monitor keeps polling meanwhile) and stays on top. However it closes, the edit
// is emptied and the password, if four digits were there, handed on once.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>

#include "params/password_entry.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace korvex::params {

class HiddenCommands;
class KvnProtection;

// The hidden command field PassEdit behind FWVersion: it shows no more of what is typed than a
// password edit does, and Enter hands its text to `commands` and empties it at once; the
// field takes the focus when `commands` asks for it.
void ConnectHiddenCommandField(QLineEdit& edit, HiddenCommands& commands);

class TKVNPassword final : public QDialog {
  public:
    explicit TKVNPassword(QWidget* parent = nullptr);

    // Shows the dialog for `protection`'s requests and hands it each answer.
    void AttachTo(KvnProtection& protection);
    // Shown (again) centred on its owner, the edit focused.
    void ShowDialog();

    // The dialog closed: the password of four digits, or nothing.
    std::function<void(std::optional<std::uint16_t>)> PasswordEntered;

    QLineEdit* PassEdit1() const { return m_edit; }
    QPushButton* PassBt() const { return m_ok; }
    QPushButton* CancelBt() const { return m_cancel; }

    void FormShow();
    void PassEdit1Change(const QString& text);
    void PassEdit1KeyPress();
    void PassBtClick(bool cancel);
    void FormClose();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape is Cancel.
    void reject() override;

  private:
    PasswordEntry m_entry;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace korvex::params
