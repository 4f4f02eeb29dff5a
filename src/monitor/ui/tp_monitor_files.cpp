// The monitor's "档案" and "参数" menu items of the parameter image: the file dialogs, the
// transfer's messages and questions, and its report windows.
#include <QAction>
#include <QFileInfo>
#include <QMetaObject>

#include "monitor/control_names.h"
#include "monitor/ui/tp_monitor.h"
#include "params/transfer_texts.h"
#include "params/ui/transfer_report.h"
#include "platform/widgets/file_dialog.h"
#include "platform/widgets/message_sink.h"
#include "platform/widgets/text.h"

namespace korvex::monitor {

void TPMonitor::ConnectTransfer() {
    // A box waits for the operator; the transfer's messages often come from within a reply
    // of the engine, which must not wait there. They are shown once the event at hand is done.
    m_transfer.ShowMessage = [this](const params::Notice& notice) {
        QMetaObject::invokeMethod(
            this,
            [this, notice] {
                if (m_messages) m_messages->ShowWithCaption(this, notice.Text, notice.Caption);
            },
            Qt::QueuedConnection);
    };
    m_transfer.AskYesNo = [this](const params::Notice& notice) {
        return m_messages && m_messages->AskYesNo(this, notice.Text, notice.Caption);
    };
    m_transfer.ReportReady = [this](const params::TransferReport& report) { ShowReport(report); };
    m_transfer.Ended = [this](params::TransferEnd end) {
        Render();
        if (end == params::TransferEnd::BroadcastDone)
            QMetaObject::invokeMethod(
                this, [this] { AskReadBackAfterBroadcast(); }, Qt::QueuedConnection);
    };
}

void TPMonitor::SetFileDialogs(platform::FileDialog* open, platform::FileDialog* save) {
    m_openDialog = open;
    m_saveDialog = save;
}

params::TTransferReport* TPMonitor::ReportWindow(int slot) const {
    if (slot < 0 || slot >= kSlotCount) return nullptr;
    return m_reports[static_cast<std::size_t>(slot)];
}

// One window per slot: after a broadcast's read-back every station's report stays in view.
void TPMonitor::ShowReport(const params::TransferReport& report) {
    const auto slot = static_cast<std::size_t>(report.Slot & (kSlotCount - 1));
    params::TTransferReport*& window = m_reports[slot];
    if (!window) window = new params::TTransferReport(this);
    window->setFont(font());  // the monitor's scale
    window->ShowReport(report);
}

void TPMonitor::AskReadBackAfterBroadcast() {
    std::vector<int> running;
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (m_engine.Station(slot).Running) running.push_back(slot);
    if (running.empty() || !m_messages) return;
    if (!m_messages->AskYesNo(this, params::transfer_text::ReadBackAfterBroadcast,
                              params::transfer_text::VerifyCaption))
        return;
    m_transfer.VerifySlots(std::move(running));
    Render();
}

void TPMonitor::OPEN1Click() {
    if (!m_openDialog) return;
    // A download, read-back or comparison reads the image item by item: another file must
    // not take its place half way (the line goes on while the dialog is open, too).
    auto running = [this] {
        if (!m_transfer.Busy()) return false;
        if (m_messages) m_messages->Show(this, params::transfer_text::TransferRunning);
        return true;
    };
    if (running()) return;
    const std::string path = m_openDialog->Execute(this, params::transfer_text::FileFilter, "par");
    if (path.empty() || running()) return;
    m_transfer.OpenFile(path);
    Render();
}

void TPMonitor::SAVE1Click() {
    m_transfer.Save();
    Render();
}

void TPMonitor::SAVEAS1Click() {
    if (!m_saveDialog) return;
    const std::string path = m_saveDialog->Execute(this, params::transfer_text::FileFilter, "par");
    if (path.empty()) return;
    if (QFileInfo::exists(platform::ToQt(path))) {
        if (!m_messages ||
            !m_messages->Confirm(this,
                                 korvex::text::TrArg(params::transfer_text::OverwriteFile, {path})))
            return;
    }
    m_transfer.SaveAs(path);
    Render();
}

void TPMonitor::COMPARE1Click() {
    m_transfer.CompareClick();
    Render();
}

void TPMonitor::UPLOAD1Click() {
    m_transfer.UPLOAD1Click();
    Render();
}

void TPMonitor::DOWNLOAD1Click(QObject* sender) {
    const bool broadcast = sender && sender->objectName() == names::WriteAll;
    m_transfer.DOWNLOAD1Click(broadcast);
    Render();
}

}  // namespace korvex::monitor
