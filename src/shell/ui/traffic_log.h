// TTrafficLog ("通讯记录"): every exchange of every window on the line, as the traffic tap hands
// it out, in a table that can be filtered, paused, cleared and saved as text.
//
// The window has no parent, so that the windows the main window shows modally never block it:
// a technician follows the traffic of a link setup or a firmware update while it runs. It
// listens only while shown. The tap's listener only queues the record; a timer moves the queue
// into the table, so that an open log never changes the timing of an exchange.
#pragma once

#include <QWidget>
#include <cstddef>
#include <vector>

#include "link/traffic.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;

namespace korvex::platform {
class FileDialog;
class MessageSink;
}  // namespace korvex::platform

namespace korvex::shell {

class TrafficLogFilter;
class TrafficLogModel;

class TTrafficLog final : public QWidget {
  public:
    static constexpr std::size_t kMaxRecords = 100000;
    static constexpr int kMoveIntervalMs = 250;

    // `saveDialog` is the main window's save dialog; without one nothing is saved.
    TTrafficLog(link::TrafficTap& tap, platform::FileDialog* saveDialog,
                platform::MessageSink& messages, std::size_t maxRecords = kMaxRecords);
    ~TTrafficLog() override;

    // Scales fonts and the first size with the main window's height.
    void ScaleTo(int height);

    // The controls' handlers.
    void PauseBtClick(bool down);
    void ClearBtClick();
    void SaveBtClick();
    void FilterChange();
    // MoveTimer: the records heard since the last tick go into the table (unless paused).
    void MoveTimerTimer();

    bool Listening() const { return m_listener != 0; }
    std::size_t Pending() const { return m_pending.size(); }
    TrafficLogModel& Model() { return *m_model; }
    TrafficLogFilter& Filter() { return *m_filter; }
    QTableView& Grid() { return *m_grid; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void Listen(bool on);
    void Heard(const link::TrafficRecord& record);
    void UpdateStatus();

    link::TrafficTap& m_tap;
    platform::FileDialog* m_saveDialog;
    platform::MessageSink& m_messages;
    std::size_t m_maxRecords;
    link::TrafficTap::ListenerId m_listener = 0;
    std::vector<link::TrafficRecord> m_pending;
    std::size_t m_dropped = 0;  // old records let go since the last clear
    bool m_sized = false;
    bool m_follow = true;  // the table shows the newest records
    double m_scale = 1.0;

    TrafficLogModel* m_model = nullptr;
    TrafficLogFilter* m_filter = nullptr;
    QTableView* m_grid = nullptr;
    QComboBox* m_stationCb = nullptr;
    QComboBox* m_sourceCb = nullptr;
    QComboBox* m_outcomeCb = nullptr;
    QPushButton* m_pauseBt = nullptr;
    QPushButton* m_clearBt = nullptr;
    QPushButton* m_saveBt = nullptr;
    QLabel* m_statusLb = nullptr;
    QTimer* m_moveTimer = nullptr;
};

}  // namespace korvex::shell
