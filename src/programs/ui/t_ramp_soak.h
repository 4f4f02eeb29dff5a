// The program window TRampSoak ("程序规划"): the grid of the program set, the editor group,
// the start program and step, the preview and the buttons that upload, download, open and
// save. Non-modal and on top; it lives as long as the program and keeps its set between
// showings. What it shows comes from the program transfer and the editor by control name.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "link/program_state.h"
#include "monitor/display_data.h"
#include "monitor/ui/display_renderer.h"
#include "programs/program_editor.h"
#include "programs/program_preview.h"
#include "programs/program_set.h"
#include "programs/program_transfer.h"

class QLabel;
class QTableWidget;

namespace korvex::monitor {
class MonitorEngine;
}
namespace korvex::params {
class ParameterPanel;
}
namespace korvex::platform {
class FileDialog;
class MessageSink;
}  // namespace korvex::platform

namespace korvex::programs {

class TRampSoak final : public QWidget {
  public:
    // `panel` keeps the KV7 start program and step the monitor read last. The dialogs and the
    // message sink belong to the caller (null dialogs: the file buttons do nothing).
    TRampSoak(monitor::MonitorEngine& engine, const link::ProgramState& state,
              const params::ParameterPanel& panel, platform::MessageSink& messages,
              platform::FileDialog* open, platform::FileDialog* save, QWidget* parent = nullptr);
    ~TRampSoak() override;

    void FormShow();
    void ReadSBtClick() {
        m_transfer.ReadSBtClick();
        Render();
    }
    void WrBtClick() {
        m_transfer.WrBtClick();
        Render();
    }
    void ReadFBtClick();
    void SaveFBtClick();
    void EditPBtClick();
    // ProgStart or ProgStartStep took item `index`.
    void ProgStartChange(const char* box, int index);
    // Loads or saves a file chosen already (the dialogs' second half).
    void LoadProgramFile(const std::string& path);
    void SaveProgramFile(const std::string& path);

    ProgramSet& Set() { return m_set; }
    ProgramTransfer& Transfer() { return m_transfer; }
    ProgramEditor& Editor() { return m_editor; }
    // The names the transfer or the editor set that no control of the window carries.
    const std::vector<std::string>& MissingControls() const { return m_missing; }

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void Build();
    void Render();
    void KeepEditorWidth();
    void ShowProgramSet();
    void RefreshCell(int row, int column);
    // Rows and columns that hold their texts whole in the window's font (never smaller than
    // the design's).
    void FitGrid();
    int ColumnRoom(const QString& text) const;
    // The operator types at once into the editor of the cell just selected, when the edit
    // group shows.
    void FocusEditor(int row, int column);
    void DrawProgramPreview();
    Family WindowFamily() const;
    void Queue(const ProgramNotice& notice);

    monitor::MonitorEngine& m_engine;
    // The engine's handler before the window took it; given back when the window goes.
    std::function<void()> m_engineDisplayChanged;
    platform::MessageSink& m_messages;
    platform::FileDialog* m_open;
    platform::FileDialog* m_save;
    ProgramSet m_set = ProgramSet::Empty(Family::Kvm);
    monitor::DisplayData m_view;
    ProgramTransfer m_transfer;
    ProgramEditor m_editor;
    monitor::DisplayRenderer m_renderer{*this};
    std::vector<std::string> m_missing;
    QTableWidget* m_table = nullptr;
    QLabel* m_curve = nullptr;
    Family m_shownFamily = Family::Kvm;
    int m_previewWidth = kKv7PreviewWidth;
    bool m_rendering = false;
};

}  // namespace korvex::programs
