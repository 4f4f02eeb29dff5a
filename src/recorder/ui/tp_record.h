// The recorder window TPRecord ("Korvex控制器记录程序"), modal and maximised: ten station
// slots (caption panel DevicePL, address box ComAddr, value box PV), the sample time, start
// and stop, the execution counter, the save and replay tool buttons, the chart RecdIme with
// its display options, the replay controls and the CSV export of a replayed file. It forwards
// the operator's events to the RecordingEngine, the RecordingChart and the ReplayController
// and shows what they say; it holds no protocol logic of its own.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <string>

#include "link/clock.h"
#include "link/port1_router.h"
#include "link/program_state.h"
#include "link/tr.h"
#include "platform/widgets/file_dialog.h"
#include "recorder/recording_engine.h"
#include "recorder/ui/recording_chart.h"
#include "recorder/ui/replay_controller.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;
class QToolButton;
class QPushButton;
class QFrame;

namespace korvex::platform {
class MessageSink;
}

namespace korvex::recorder {

class RecdIme;

// The record file dialogs' filter.
// As the file dialogs take them: "text|pattern".
inline constexpr const char* kRecordFileFilter = KX_TR("Korvex控制器记录档案 (*.rec)|*.REC");
inline constexpr const char* kCsvFileFilter = "CSV (*.csv)|*.csv";

class TPRecord final : public QDialog {
  public:
    // `router` is the main window's ApdComPort1 with its recorder branch; `messages` shows the
    // boxes and asks the overwrite questions (null: nothing is shown, nothing confirmed).
    TPRecord(link::ProgramState& state, link::Port1Router& router, link::Scheduler& scheduler,
             platform::MessageSink* messages, QWidget* parent = nullptr);
    ~TPRecord() override;

    // The main window's open and save dialogs.
    void SetFileDialogs(platform::FileDialog* open, platform::FileDialog* save) {
        m_openDialog = open;
        m_saveDialog = save;
    }
    // The file dialogs: (save?, filter, default suffix) -> the chosen path, "" when cancelled.
    // The main window's dialogs unless a test answers instead.
    std::function<std::string(bool save, const QString& filter, const QString& suffix)> ChooseFile;

    RecordingEngine& Engine() { return m_engine; }
    RecordingChart& Chart() { return m_chart; }
    ReplayController& Replay() { return m_replay; }
    RecdIme& ChartBox() { return *m_recdIme; }

    // The handlers of the controls, named after them (also for the tests).
    void SaveBtClick(bool down);
    void RePlayBtClick(bool down);
    void DevicePL0Click(int slot);
    void ExportCsvClick();
    // Scales the fonts and the chart by height / 600 (by width / 800 on a screen narrower
    // than 4:3); only while neither recording nor replaying.
    void ScaleTo(int height, int width);

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* BuildCommandRow();
    QWidget* BuildOptionRow();
    QWidget* BuildSlots();
    void Connect();
    void Render();
    void ShowStatus(const std::string& text);
    void ShowMessage(const std::string& text);
    std::string Choose(bool save, const QString& filter, const QString& suffix);

    RecordingEngine m_engine;
    RecordingChart m_chart;
    ReplayController m_replay;
    platform::MessageSink* m_messages;
    platform::FileDialog* m_openDialog = nullptr;
    platform::FileDialog* m_saveDialog = nullptr;

    RecdIme* m_recdIme = nullptr;
    QToolButton* m_saveBt = nullptr;
    QToolButton* m_rePlayBt = nullptr;
    QToolButton* m_exportBt = nullptr;
    QToolButton* m_exitBt3 = nullptr;
    QFrame* m_backGndP = nullptr;
    QPushButton* m_startBt = nullptr;
    QSpinBox* m_sampleTime = nullptr;
    QLineEdit* m_sampleEdit = nullptr;
    QLineEdit* m_loopCnt = nullptr;
    QFrame* m_playPl = nullptr;
    QToolButton* m_playBt = nullptr;
    QToolButton* m_pauseBt = nullptr;
    QToolButton* m_stopBt = nullptr;
    QSlider* m_trackBar = nullptr;
    QComboBox* m_displayMd = nullptr;
    QLineEdit* m_maxScale = nullptr;
    QLineEdit* m_minScale = nullptr;
    QComboBox* m_bgColor = nullptr;
    QLabel* m_errMess = nullptr;
    std::array<QLabel*, kSlotCount> m_devicePl{};
    std::array<QSpinBox*, kSlotCount> m_comAddr{};
    std::array<QLineEdit*, kSlotCount> m_pv{};

    bool m_rendering = false;
    int m_scaledHeight = 0;
    int m_chartWidth = 0;  // the width inside the window the chart was last fitted to
    // ErrMess shows the newest of the engine's texts and the chart's sample time.
    std::string m_engineErrMess;
    std::string m_chartStatus;
};

}  // namespace korvex::recorder
