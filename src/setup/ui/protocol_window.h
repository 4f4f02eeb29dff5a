// TProtocol: the link settings window, modal, created for one use. In PC mode it edits the
// PC's link settings word; the discovery panel DetectPL lies over its groups. In controller
// mode the controller's re-configuration panel takes the window's place. It has no
// title-bar buttons: it closes through its own buttons only.
#pragma once

#include <QDialog>
#include <array>
#include <filesystem>

#include "link/main_port_router.h"
#include "link/program_state.h"
#include "platform/widgets/message_sink.h"
#include "setup/link_setup_mode.h"
#include "setup/pc_link_settings.h"
#include "shell/window_timer.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QWidget;

namespace korvex::setup {

class ControllerPanel;
class DetectPanel;

class TProtocol final : public QDialog {
  public:
    TProtocol(link::ProgramState& state, link::MainPortRouter& router,
              std::filesystem::path settingsFile, LinkSetupMode mode,
              platform::MessageSink& messages, QWidget* parent = nullptr);

    PcLinkSettings& Engine() { return m_engine; }

    void FormShow();
    void COM1Click(int tag);
    void FormatClick(int position);
    void OKBtClick();
    void CancelBtClick();
    // The discovery panel over the groups (PC mode).
    void AutoDetectBtClick();
    DetectPanel& Detect() { return *m_detect; }
    // The controller re-configuration (controller mode only, else null).
    ControllerPanel* Controller() { return m_controller; }
    // The timer that closes the re-configuration's notices: the main window's Timer1.
    void SetNoticeTimer(shell::WindowTimer* timer);

  protected:
    void showEvent(QShowEvent* event) override;
    // The window's size follows its panels: it grows and shrinks about its centre.
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    QGroupBox* RadioGroup(const char* name, const char* title, auto items, QButtonGroup*& group);
    void Render();
    void CloseBy(int result);
    void ConnectDetectPanel();

    PcLinkSettings m_engine;
    platform::MessageSink& m_messages;
    std::array<QRadioButton*, link::kMaxComNumber + 1> m_com{};
    QButtonGroup* m_comGroup = nullptr;
    QButtonGroup* m_baudrate = nullptr;
    QButtonGroup* m_parity = nullptr;
    QButtonGroup* m_dataLen = nullptr;
    QButtonGroup* m_stopBit = nullptr;
    QButtonGroup* m_format = nullptr;
    QGroupBox* m_dataLenBox = nullptr;
    QWidget* m_settingsArea = nullptr;
    QPushButton* m_okBt = nullptr;
    DetectPanel* m_detect = nullptr;
    ControllerPanel* m_controller = nullptr;
    bool m_closing = false;
};

}  // namespace korvex::setup
