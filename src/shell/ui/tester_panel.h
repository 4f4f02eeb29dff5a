// TESTPL, the single-command tester panel of the main window: hexadecimal fields, the frame
// with its checksum, the reply, and the send buttons. It forwards every edit and click to the
// tester engine and shows what the engine says.
#pragma once

#include <QGroupBox>
#include <array>
#include <functional>

#include "platform/widgets/message_sink.h"
#include "shell/tester_session.h"

class QComboBox;
class QLineEdit;

namespace korvex::shell {

class TesterPanel final : public QGroupBox {
  public:
    TesterPanel(TesterSession& session, platform::MessageSink& messages, QWidget* parent);

    void SCmdBoxSelect(int index);
    void SCOMAddrChange();
    void Edit1Change(int word, const QString& text);
    void SendBtClick();
    void RSendBtClick();
    void SClearBtClick();
    void SExitBtClick();

    // The panel was closed with its close button: the main window enables its tool bar.
    std::function<void()> Closed;

    // Shows what the engine holds now.
    void Render();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void FitWidthsToFont();
    QLineEdit* HexEdit(const QString& name, int maxLength, QWidget* parent = nullptr);
    void ShowConversionError();

    TesterSession& m_session;
    platform::MessageSink& m_messages;
    QLineEdit* m_station = nullptr;
    QComboBox* m_command = nullptr;
    QLineEdit* m_userCmd = nullptr;
    QLineEdit* m_register = nullptr;
    QLineEdit* m_dataLen = nullptr;
    QLineEdit* m_chkSum = nullptr;
    std::array<QLineEdit*, 8> m_words{};
};

}  // namespace korvex::shell
