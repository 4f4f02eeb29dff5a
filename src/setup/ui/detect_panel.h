// DetectPL: the discovery panel of the link setup window, lying over its groups and buttons.
// It shows what the Discovery engine holds: the six filter lists, the start/cancel, close,
// set and CSV buttons, the result grid, the status line, the progress bar and the
// remaining-time line.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "link/main_port_router.h"
#include "link/program_state.h"
#include "platform/qt_scheduler.h"
#include "platform/widgets/file_dialog.h"
#include "platform/widgets/message_sink.h"
#include "setup/discovery.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace korvex::setup {

class DetectPanel final : public QWidget {
  public:
    DetectPanel(link::ProgramState& state, link::MainPortRouter& router,
                platform::MessageSink& messages, QWidget* parent);
    ~DetectPanel() override;

    Discovery& Engine() { return m_engine; }
    // The save dialog of "导出CSV" (the panel's own modal dialog unless a test gives one).
    void SetSaveDialog(platform::FileDialog* dialog) { m_saveDialog = dialog; }

    void AutoDetectBtClick();
    void SetStartBtClick();
    void SetCloseBtClick();
    void SETBtClick();
    void ResultTableSelectCell(int row);
    void AddrPreSetCloseUp();
    void ExportBtClick();

    // SETBt: the chosen settings go into the dialog's radio groups.
    std::function<void(const RadioPositions&)> CopyToDialog;
    // The panel was closed: the dialog's groups come back.
    std::function<void()> Closed;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    QComboBox* FilterList(const char* name, auto items);
    // The grid's titles, rows and columns in the panel's text size.
    void FitGrid();
    QFont SettingsFont() const;
    void ReadFilters();
    void Render();

    link::MainPortRouter& m_router;
    platform::MessageSink& m_messages;
    platform::QtScheduler m_scheduler;
    Discovery m_engine;
    platform::QtFileDialog m_ownSaveDialog{platform::QtFileDialog::Kind::Save};
    platform::FileDialog* m_saveDialog = &m_ownSaveDialog;
    std::array<QComboBox*, 6> m_filters{};
    QCheckBox* m_fastCheck = nullptr;
    QPushButton* m_startBt = nullptr;
    QPushButton* m_closeBt = nullptr;
    QPushButton* m_setBt = nullptr;
    QPushButton* m_exportBt = nullptr;
    QTableWidget* m_table = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_timeStamp = nullptr;
    QLabel* m_refused = nullptr;  // the settings the port would not take, not searched
    bool m_rendering = false;
    // What the router did before the panel took its events; given back when the panel goes.
    bool m_routed = false;
    std::function<void()> m_previousReply;
    std::function<void(const link::PortError&)> m_previousPortLost;
};

}  // namespace korvex::setup
