// TFWUpdate ("KVM/KVN软件版本更新程序"), modal, created for one use: opens a firmware image
// (OpenBt, the main window's open dialog with the image filter, TPASSWORD for a scrambled
// one), shows what it holds, and writes it into one controller (UpDateBt) through the
// UpdateEngine on the main window's firmware port. It holds no protocol logic of its own.
//
// Replies are routed to it from FormShow to FormClose. Closing it while an update runs asks
// first; confirmed, the update stops, the port gets its settings back and is closed.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "firmware/firmware_image.h"
#include "firmware/update_engine.h"
#include "link/port1_router.h"
#include "link/program_state.h"
#include "platform/widgets/file_dialog.h"
#include "shell/window_timer.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace korvex::platform {
class MessageSink;
class PathLabel;
}  // namespace korvex::platform

namespace korvex::firmware {

// Asked before the window closes on an update that runs.
inline constexpr std::string_view kCloseWhileUpdating =
    KX_TR("软件更新进行中, 关闭视窗将中断更新, 控制器可能停在更新程序中. 确定要关闭吗 ?");

class TFWUpdate final : public QDialog {
  public:
    // `router` is the main window's ApdComPort1 with its firmware branch; `timer1` is the main
    // window's Timer1, the notices' display time; `messages` shows the boxes (null: none).
    TFWUpdate(link::ProgramState& state, link::Port1Router& router, shell::WindowTimer& timer1,
              platform::MessageSink* messages, QWidget* parent = nullptr);
    ~TFWUpdate() override;

    // The main window's open dialog.
    void SetOpenDialog(platform::FileDialog* open) { m_openDialog = open; }
    // The open dialog's answer; the main window's dialog unless a test answers instead.
    std::function<std::string(std::string_view filter)> ChooseFile;
    // The password dialog's key; TPASSWORD unless a test answers instead.
    std::function<int()> AskPassword;
    // Shows a notice and returns when it has closed; TDISPUPDATE unless a test answers.
    std::function<void(NoticeKind kind)> RunNotice;

    void OpenBtClick();
    void UpDateBtClick();
    void CloseBtClick();
    void FormShow();
    void FormClose();

    UpdateEngine& Engine() { return m_engine; }
    const ImageDescription& Description() const { return m_description; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    void Render();
    // True when the window may close now (nothing runs, or the operator agreed to stop it).
    bool MayClose();

    link::ProgramState& m_state;
    UpdateEngine m_engine;
    shell::WindowTimer& m_timer1;
    platform::MessageSink* m_messages;
    platform::FileDialog* m_openDialog = nullptr;
    FirmwareImage m_store;
    ImageDescription m_description;
    bool m_routing = false;
    // The question whether to break off the update is open.
    bool m_asking = false;

    QPushButton* m_openBt = nullptr;
    QPushButton* m_updateBt = nullptr;
    QPushButton* m_closeBt = nullptr;
    platform::PathLabel* m_fileName = nullptr;
    QLabel* m_modelN = nullptr;
    QLabel* m_checksumN = nullptr;
    QLabel* m_fwVer = nullptr;
    QLabel* m_addrLb = nullptr;
    QSpinBox* m_addr1 = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_errMess = nullptr;
};

}  // namespace korvex::firmware
