// TPASSWORD ("密码"): asks the password of a scrambled firmware image. Four digits in the
// masked edit PASSEDIT; Enter moves to ConfirmBt ("确定"), which closes the dialog. Key() is
// the number the digits make (0 when none were typed). Nothing is stored or compared here.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace korvex::firmware {

class TPASSWORD final : public QDialog {
  public:
    explicit TPASSWORD(QWidget* parent = nullptr);

    void FormShow();
    void PASSEDITKeyPress(int key);
    void ConfirmBtClick();
    int Key() const { return m_key; }

    QLineEdit* PASSEDIT() const { return m_edit; }
    QPushButton* ConfirmBt() const { return m_confirm; }

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLineEdit* m_edit = nullptr;
    QPushButton* m_confirm = nullptr;
    int m_key = 0;
};

}  // namespace korvex::firmware
