// The single-command tester's behaviour: fields to frame, send once or every 1500 ms, the raw
// reply or the time-out text. The tester panel and `korvex-cli send` both drive this class;
// it talks to the main window's tester/link-setup port through MainPortRouter.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "link/main_port_router.h"
#include "link/program_state.h"
#include "shell/tester_frame.h"

namespace korvex::shell {

inline constexpr int kRepeatIntervalMs = 1500;

class TesterSession {
  public:
    TesterSession(link::ProgramState& state, link::MainPortRouter& router);
    TesterSession(const TesterSession&) = delete;
    TesterSession& operator=(const TesterSession&) = delete;

    enum class SendResult { Sent, Ignored, PortError };

    // The operator's fields; FieldsChanged rebuilds the frame after every change.
    TesterFields Fields;
    void FieldsChanged();
    // SCmdBoxSelect: the command list's choice (nullopt: none); the label and the limit of the
    // count/value field follow it (TesterPanelView), then the frame is rebuilt.
    void SCmdBoxSelect(std::optional<TesterCommand> command);

    // The panel's fields as the engine keeps them.
    std::string SendEdit;  // editable: SetSendEdit keeps the old checksum
    std::string SChkSum;
    std::string RcvEdit;
    std::string ConversionError;  // set when the last change could not be converted
    std::string RSendBtCaption;   // "重复传送", or "停止" while repeating
    bool SendBtEnabled = true;

    void SetSendEdit(std::string text) { SendEdit = std::move(text); }

    // The device to open instead of the COM port of the link settings (korvex-cli --port PATH).
    std::optional<std::string> DevicePathOverride;

    SendResult SendBtClick(link::PortError* error = nullptr);
    SendResult RSendBtClick(link::PortError* error = nullptr);
    void SClearBtClick();
    void SExitBtClick();
    // The main window's 1500 ms timer while repeat sending is on.
    void Timer1Timer();
    void TransmitTesterFrame();

    bool Repeating() const { return m_router.TesterRepeating; }
    bool Waiting() const { return m_router.TesterWaiting; }

    // --- what the window (or the CLI) does about it -------------------------------------------
    std::function<void(bool enabled)> SetToolBarEnabled;
    // Timer1 on with the interval, or off.
    std::function<void(bool enabled, int intervalMs)> SetTimer1;
    // RcvEdit, SendEdit, the caption or an enabled state changed.
    std::function<void()> ViewChanged;
    // One exchange ended: a reply, the time-out text or the too-long text is in RcvEdit.
    std::function<void(link::TesterOutcome)> ExchangeEnded;
    // The port went away during a send, could not be opened, or refused the link settings
    // (Kind BadSettings); the message names the COM number, the device and the reason.
    std::function<void(const link::PortError&)> PortFailed;

  private:
    bool OpenPort(link::PortError* error);
    // An exchange that could not start: no old reply may stay in view as if it answered.
    void FailStart(const link::PortError& error, link::PortError* out);
    void Changed() {
        if (ViewChanged) ViewChanged();
    }

    link::ProgramState& m_state;
    link::MainPortRouter& m_router;
};

}  // namespace korvex::shell
