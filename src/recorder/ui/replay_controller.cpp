/*
 * Plays a record file through the chart, one record per timer tick, and jumps to a record on
 * request. Playing and delayed seeks share one timer, and m_seekPending tells its handler which of
 * them is due. m_position is the next record to play, so it is also the number of records before
 * it. The operations change the mode and m_view, and Publish tells the window to read them.
 */
#include "recorder/ui/replay_controller.h"

#include <algorithm>
#include <charconv>

namespace korvex::recorder {

namespace {

// The sample number typed in LoopCnt (blanks around it allowed); -1 when it is not a number.
std::int64_t TypedNumber(const std::string& text) {
    const auto begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return -1;
    const auto end = text.find_last_not_of(' ') + 1;
    std::int64_t n = -1;
    // std::from_chars skips no blanks, hence the trimming. Comparing ptr with the end refuses a
    // text such as "12a", and a number too large for 64 bits is reported in ec.
    const auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, n);
    if (ec != std::errc() || ptr != text.data() + end || n < 0) return -1;
    return n;
}

}  // namespace

ReplayController::ReplayController(RecordingEngine& engine, RecordingChart& chart,
                                   link::Scheduler& scheduler)
    : m_engine(engine), m_chart(chart), m_timer1(scheduler) {
    m_timer1.OnTimer = [this] { Timer1Timer(); };
}

ReplayController::~ReplayController() { m_timer1.SetEnabled(false); }

bool ReplayController::Enter(const std::string& path) {
    m_engine.EnterReplay();
    m_error.clear();
    if (!m_reader.OpenRecordFile(path)) {
        // Leave does not touch m_error, so the reason can still be read after the failed return.
        m_error = m_reader.LastError();
        Leave();
        return false;
    }
    m_engine.ShowRecordHeader(m_reader.Header());
    for (int slot = 0; slot < kSlotCount; ++slot) m_engine.Slot(slot).FailedAt = -1;
    m_view = ReplayView{};
    m_view.Active = true;
    m_view.TrackBarMax = m_reader.Total();
    m_mode = ReplayMode::Stop;
    m_running = false;
    m_seekPending = false;
    m_position = 0;
    m_chart.SetNewest(-1);
    m_chart.ForgetMarks();
    m_chart.ClearChart();
    Publish();
    return true;
}

void ReplayController::Leave() {
    m_timer1.SetEnabled(false);
    m_seekPending = false;
    m_running = false;
    m_mode = ReplayMode::Stop;
    m_position = 0;
    m_view = ReplayView{};
    m_engine.LeaveReplay();
    m_engine.ReloadAddresses();
    Publish();
}

void ReplayController::PlayBtClick() {
    if (!m_view.Active) return;
    // A seek the operator asked for comes first; playing goes on from there.
    if (m_seekPending) {
        m_seekPending = false;
        m_timer1.SetEnabled(false);
        SeekReplay();
        // The seek raises callbacks, and a handler may have left the replay meanwhile.
        if (!m_view.Active) return;
    }
    m_mode = ReplayMode::Play;
    m_view.TrackBarEnabled = false;
    m_view.RePlayBtEnabled = false;
    m_view.LoopCntEnabled = false;
    m_view.PlayBtEnabled = false;
    m_view.PauseBtEnabled = true;
    m_view.StopBtEnabled = true;
    if (m_chart.AnySlotShown()) {
        m_running = true;
        m_timer1.SetInterval(kReplayStepMs);
        m_timer1.SetEnabled(true);
    }
    Publish();
}

void ReplayController::PauseBtClick() {
    if (!m_view.Active) return;
    // m_position stays, so Play goes on with the next record. Leaving Play mode also lets the
    // slider and the typed number start seeks again.
    m_mode = ReplayMode::Pause;
    m_timer1.SetEnabled(false);
    m_view.TrackBarEnabled = true;
    m_view.LoopCntEnabled = true;
    m_view.PlayBtEnabled = true;
    m_view.PauseBtEnabled = false;
    Publish();
}

void ReplayController::StopBtClick() {
    if (!m_view.Active) return;
    m_mode = ReplayMode::Stop;
    m_timer1.SetEnabled(false);
    m_seekPending = false;
    m_view.TrackBarEnabled = true;
    m_view.RePlayBtEnabled = true;
    m_view.LoopCntEnabled = true;
    m_view.PlayBtEnabled = true;
    m_view.PauseBtEnabled = false;
    m_view.StopBtEnabled = false;
    m_position = 0;
    m_running = false;
    ShowPosition(0);
    m_view.LoopCnt = kLoopCountCleared;
    Publish();
}

void ReplayController::TrackBarChange(std::int64_t position) {
    // Step moves the slider position during play; a change reported then must not turn into a
    // seek.
    if (!m_view.Active || m_mode == ReplayMode::Play) return;
    m_view.TrackBarPosition = std::clamp<std::int64_t>(position, 0, m_view.TrackBarMax);
    m_view.LoopCnt = LoopCountText(m_view.TrackBarPosition);
    // Each move restarts the delay: the seek follows the last move.
    m_timer1.SetInterval(kSliderSeekDelayMs);
    if (!m_seekPending) {
        m_seekPending = true;
        m_timer1.SetEnabled(true);
    }
    Publish();
}

void ReplayController::LoopCntKeyUp(bool enter, const std::string& text) {
    if (!m_view.Active || m_mode == ReplayMode::Play) return;
    m_view.LoopCnt = text;
    if (enter) {
        // The timer stops with the pending seek, or a paused replay would step on its ticks.
        m_seekPending = false;
        m_timer1.SetEnabled(false);
        SeekReplay();
        return;
    }
    m_timer1.SetInterval(kTypedSeekDelayMs);
    if (!m_seekPending) {
        m_seekPending = true;
        m_timer1.SetEnabled(true);
    }
}

// A pending seek goes before playing and fires once: flag and timer are cleared first, so its
// callbacks find no seek still waiting.
void ReplayController::Timer1Timer() {
    if (m_seekPending) {
        m_timer1.SetEnabled(false);
        m_seekPending = false;
        SeekReplay();
        return;
    }
    if (m_running && m_mode == ReplayMode::Play) Step();
}

bool ReplayController::Load(std::int64_t first) {
    if (m_reader.LoadRecordWindow(first)) return true;
    FailReplay();
    return false;
}

// The time and all values of a record must be stored before DrawNewSample reads them from the
// ring. The end is tested twice: at the start for an empty file or a seek to the end, and after
// drawing so that the replay stops with its last record. With a total of 100, record 99 moves the
// position to 100 and ends it there.
void ReplayController::Step() {
    const std::int64_t n = m_position;
    if (n >= m_reader.Total()) return EndOfReplay();
    if (!m_reader.InWindow(n) && !Load(n)) return;
    m_chart.StoreSampleTime(n, m_reader.Time(n));
    for (int slot = 0; slot < kSlotCount; ++slot)
        m_chart.StoreReplayValue(slot, n, m_reader.Value(slot, n));
    m_chart.DrawNewSample(n);
    m_position = n + 1;
    ShowPosition(m_position);
    if (m_position >= m_reader.Total()) return EndOfReplay();
    Publish();
}

void ReplayController::EndOfReplay() {
    m_view.TrackBarEnabled = true;
    m_view.RePlayBtEnabled = true;
    m_view.LoopCntEnabled = true;
    m_view.PlayBtEnabled = true;
    m_view.PauseBtEnabled = false;
    m_view.StopBtEnabled = false;
    m_timer1.SetEnabled(false);
    m_mode = ReplayMode::Stop;
    // The next Play begins at the first record, while m_view still shows where this one ended.
    m_position = 0;
    m_running = false;
    for (int slot = 0; slot < kSlotCount; ++slot) m_engine.Slot(slot).FailedAt = -1;
    m_engine.ReloadAddresses();
    m_chart.ForgetMarks();
    Publish();
}

// The error is copied first and FileFailed is called last, so its handler finds the timer stopped
// and the view published.
void ReplayController::FailReplay() {
    m_error = m_reader.LastError();
    EndOfReplay();
    ShowPosition(0);
    Publish();
    if (FileFailed) FileFailed(m_error);
}

// Shows the records before n and leaves n as the next to play. n may equal the total: everything
// before the end is then drawn and nothing remains to play.
void ReplayController::SeekReplay() {
    if (!m_view.Active) return;
    // The columns drawn below meet the no-value marks anew, so addresses cleared at earlier marks
    // are loaded again and those put aside are forgotten.
    m_engine.ReloadAddresses();
    m_chart.ForgetMarks();
    const std::int64_t total = m_reader.Total();
    std::int64_t n = TypedNumber(m_view.LoopCnt);
    if (n < 0 || n > total) {
        m_position = 0;
        ShowPosition(0);
        Publish();
        return;
    }
    const int columns = m_chart.Geometry().C;
    // One full ring is enough: with 720 columns, n = 1000 takes records 280 to 999.
    const std::int64_t first = n < columns ? 0 : n - columns;
    // A seek to 0 needs no record. Otherwise the file is read only if the loaded window does not
    // cover the stretch; after a failed read FailReplay has already reset the view.
    if (n > 0 && (n >= m_reader.WindowEnd() || first < m_reader.WindowFirst()) && !Load(first))
        return;
    m_chart.ResetExtremes();
    for (int slot = 0; slot < kSlotCount; ++slot) m_engine.Slot(slot).FailedAt = -1;
    for (std::int64_t k = first; k < n; ++k) {
        m_chart.StoreSampleTime(k, m_reader.Time(k));
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const int v = m_reader.Value(slot, k);
            m_chart.TakeValue(slot, k, v);
            // TakeValue leaves FailedAt alone, so it is kept here. After the loop it tells whether
            // the slot ends in a row of marks, which the scale in DrawChartFrame needs to know.
            RecorderSlot& s = m_engine.Slot(slot);
            if (v != kNoValue)
                s.FailedAt = -1;
            else if (s.FailedAt == -1)
                s.FailedAt = static_cast<int>(std::min<std::int64_t>(k, INT32_MAX));
        }
    }
    // The frame takes the starting heights from the newest sample and the scale from the finished
    // extremes, so both come before it. For n = 0 the newest is -1 and just an empty frame is
    // drawn.
    m_chart.SetNewest(n - 1);
    m_chart.DrawChartFrame();
    for (std::int64_t k = first; k < n; ++k) m_chart.DrawSampleColumn(k);
    m_position = n;
    ShowPosition(n);
    Publish();
}

void ReplayController::ShowPosition(std::int64_t n) {
    m_view.LoopCnt = LoopCountText(n);
    m_view.TrackBarPosition = n;
}

void ReplayController::Publish() {
    if (ViewChanged) ViewChanged();
}

}  // namespace korvex::recorder
