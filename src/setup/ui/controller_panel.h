// The controller mode of the link setup window: the controller's station and settings as they
// are now (BeforeAddr and the discovery panel's lists), the new ones (KVNAfterPL "变更 KVN 通讯
// 协议"), the synchronisation box, SETBt "设定" running the re-configuration and SetCloseBt
// "关闭" closing the window. The notices of the sequence are the notice window TDISPUPDATE,
// closed by the main window's Timer1.
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "link/main_port_router.h"
#include "link/program_state.h"
#include "platform/qt_scheduler.h"
#include "platform/widgets/message_sink.h"
#include "setup/reconfig.h"
#include "setup/ui/controller_lists.h"
#include "shell/window_timer.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace korvex::firmware {
class TDISPUPDATE;
}

namespace korvex::setup {

class ControllerPanel final : public QWidget {
  public:
    ControllerPanel(link::ProgramState& state, link::MainPortRouter& router,
                    platform::MessageSink& messages, QWidget* parent);
    ~ControllerPanel() override;

    Reconfiguration& Engine() { return *m_engine; }
    // The timer that closes the notices (the main window's Timer1); the panel's own otherwise.
    void SetNoticeTimer(shell::WindowTimer* timer) { m_timer1 = timer ? timer : &m_ownTimer; }

    void FormShow();
    void BeforeAddrChange(QLineEdit* field);
    void AddrPreSetCloseUp();
    void SETBtClick();
    void SetCloseBtClick();

    const ControllerLists& Lists() const { return m_lists; }
    // SetCloseBt: the window closes.
    std::function<void()> CloseWindow;

  private:
    QComboBox* List(const char* name, auto items);
    QLineEdit* StationField(const char* name, int& accepted);
    void ReadLists();
    void Render();
    void ShowNotice(ReconfigNotice notice);

    link::ProgramState& m_state;
    link::MainPortRouter& m_router;
    platform::MessageSink& m_messages;
    platform::QtScheduler m_scheduler;
    shell::WindowTimer m_ownTimer{m_scheduler};
    shell::WindowTimer* m_timer1 = &m_ownTimer;
    std::unique_ptr<Reconfiguration> m_engine;
    ControllerLists m_lists;
    int m_before = 1;
    int m_after = 1;
    bool m_setEnabled = true;
    std::array<QComboBox*, 5> m_current{};
    std::array<QComboBox*, 5> m_new{};
    QLineEdit* m_beforeAddr = nullptr;
    QLineEdit* m_afterAddr = nullptr;
    QCheckBox* m_sync = nullptr;
    QPushButton* m_setBt = nullptr;
    QPushButton* m_closeBt = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_bar = nullptr;
    QWidget* m_inputs = nullptr;
    QPointer<firmware::TDISPUPDATE> m_notice;
    std::function<void()> m_previousReply;
    std::function<void(const link::PortError&)> m_previousPortLost;
};

}  // namespace korvex::setup
