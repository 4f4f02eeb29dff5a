// TDISPUPDATE ("讯息提醒"): the borderless notice of the firmware update and of the controller
// link re-configuration. Two centred lines (PWRLB1, PWRLB2) and the button Button1 ("确定"),
// which only the kinds the operator closes show; the others close at the next tick of the
// main window's Timer1, which the notice sets to its display time and starts.
//
// Use:
//   firmware::TDISPUPDATE::ShowModal(firmware::NoticeKind::SettingsChanging, mainForm.Timer1,
//                                    this);
// returns when the notice has closed. Timer1's handler (the main window's) calls CloseShown()
// while the firmware update or the controller re-configuration is active, and disables Timer1.
#pragma once

#include <QDialog>

#include "firmware/update_notice.h"
#include "shell/window_timer.h"

class QLabel;
class QPushButton;

namespace korvex::firmware {

// The design width the notice is scaled against when shown.
inline constexpr int kNoticeDesignWidth = 384;
inline constexpr int kNoticeDesignHeight = 120;

class TDISPUPDATE final : public QDialog {
  public:
    explicit TDISPUPDATE(NoticeKind kind, QWidget* parent = nullptr);
    ~TDISPUPDATE() override;

    // Shows the notice modally; a kind that closes by itself sets `timer1` to its display time
    // and starts it. Returns when the notice has closed.
    static void ShowModal(NoticeKind kind, shell::WindowTimer& timer1, QWidget* parent);
    // Closes the notice that is shown, if any.
    static void CloseShown();
    // The notice shown now, or null.
    static TDISPUPDATE* Shown();

    // Lines and button for the kind, then everything scaled by width / 384.
    void FormShow();
    void Button1Click();

    NoticeKind Kind() const { return m_kind; }
    QLabel* PWRLB1() const { return m_line1; }
    QLabel* PWRLB2() const { return m_line2; }
    QPushButton* Button1() const { return m_button; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    NoticeKind m_kind;
    QLabel* m_line1 = nullptr;
    QLabel* m_line2 = nullptr;
    QPushButton* m_button = nullptr;
};

}  // namespace korvex::firmware
