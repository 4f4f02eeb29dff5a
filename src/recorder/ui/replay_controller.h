// Replay of a record file on the recorder's chart: entering and leaving replay mode, play
// (one record every 20 ms, whatever the recorded sample time), pause and stop, the slider and
// the typed sample number with their delayed seeks (1 s after the last slider move, 2 s after
// the last key), the window reloads of the file reader and the end of the replay. The replay
// has its own Timer1 on the scheduler (the recording engine's is off while replaying), so a
// test moves it with its clock. Plain C++; the window renders View() after ViewChanged.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "link/clock.h"
#include "recorder/record_file.h"
#include "recorder/recording_engine.h"
#include "recorder/ui/recording_chart.h"
#include "shell/window_timer.h"

namespace korvex::recorder {

inline constexpr int kReplayStepMs = 20;
inline constexpr int kSliderSeekDelayMs = 1000;
inline constexpr int kTypedSeekDelayMs = 2000;

enum class ReplayMode { Stop, Play, Pause };

// The replay side's controls, by control name.
struct ReplayView {
    bool Active = false;  // replay mode: PlayPL shown, BackGndP hidden, SaveBt disabled
    bool PlayBtEnabled = true;
    bool PauseBtEnabled = false;
    bool StopBtEnabled = false;
    bool RePlayBtEnabled = true;
    bool TrackBarEnabled = true;
    std::int64_t TrackBarMax = 0;
    std::int64_t TrackBarPosition = 0;
    std::string LoopCnt{kLoopCountCleared};
    bool LoopCntEnabled = true;
};

class ReplayController {
  public:
    ReplayController(RecordingEngine& engine, RecordingChart& chart, link::Scheduler& scheduler);
    ~ReplayController();
    ReplayController(const ReplayController&) = delete;
    ReplayController& operator=(const ReplayController&) = delete;

    // RePlayBtClick, button down, with the file chosen in the open dialog: the recording side
    // gives up the file and the port, then the file is opened. False (replay not entered, the
    // message in LastError()) when it cannot be opened or read.
    bool Enter(const std::string& path);
    // RePlayBtClick, button up.
    void Leave();
    void PlayBtClick();
    void PauseBtClick();
    void StopBtClick();
    // The operator moved the slider (not while playing).
    void TrackBarChange(std::int64_t position);
    // A key was released in LoopCnt, whose text is now `text` (not while playing).
    void LoopCntKeyUp(bool enter, const std::string& text);
    void Timer1Timer();
    // Redraws the chart up to the sample number in LoopCnt.
    void SeekReplay();

    const ReplayView& View() const { return m_view; }
    ReplayMode Mode() const { return m_mode; }
    bool Active() const { return m_view.Active; }
    bool ReplayRunning() const { return m_running; }
    bool SeekPending() const { return m_seekPending; }
    // The next record to replay.
    std::int64_t Position() const { return m_position; }
    const RecordReader& Reader() const { return m_reader; }
    const std::string& LastError() const { return m_error; }
    shell::WindowTimer& Timer1() { return m_timer1; }

    std::function<void()> ViewChanged;
    // The file shrank, vanished or cannot be read any more: replay ended with this message.
    std::function<void(const std::string& message)> FileFailed;

  private:
    void Step();
    void EndOfReplay();
    void FailReplay();
    bool Load(std::int64_t first);
    void ShowPosition(std::int64_t n);
    void Publish();

    RecordingEngine& m_engine;
    RecordingChart& m_chart;
    RecordReader m_reader;
    shell::WindowTimer m_timer1;
    ReplayView m_view;
    ReplayMode m_mode = ReplayMode::Stop;
    bool m_running = false;
    bool m_seekPending = false;
    std::int64_t m_position = 0;
    std::string m_error;
};

}  // namespace korvex::recorder
