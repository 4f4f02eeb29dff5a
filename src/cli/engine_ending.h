// How a verb that runs the monitor engine on the command line comes to its end: the first
// Finish decides, the request on the line is answered (or times out) before the program
// exits, a port that fails ends it at once with its message, and Ctrl+C ends it within one
// tick even on a line that keeps a reply open.
#pragma once

#include <QJsonObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "monitor/monitor_engine.h"
#include "platform/qt_scheduler.h"
#include "platform/qt_serial_port.h"

namespace korvex::cli {
struct LinkSetup;
}

namespace korvex::cli {

class EngineEnding {
  public:
    // Takes the engine's CloseWindow, PortFailed and DeviceLost events (a device gone ends
    // the run like a port that fails).
    explicit EngineEnding(monitor::MonitorEngine& engine);
    ~EngineEnding();
    EngineEnding(const EngineEnding&) = delete;
    EngineEnding& operator=(const EngineEnding&) = delete;

    // Ends with `code`; a failure noted before (Fail) is kept when `code` is a success.
    void Finish(int code);
    // A failure that does not end the run by itself.
    void Fail(int code) { m_exitCode = code; }
    // Ctrl+C ends the run with `code`, or with the code so far when it is a success. While
    // `unfinished` gives a text (the verb has produced none of its results yet), an
    // interruption is a failure and that text says so.
    void EndOnInterrupt(int code, std::function<QString()> unfinished = {});
    bool Stopping() const { return m_stopping; }
    int ExitCode() const { return m_exitCode; }
    // A verb about one station: every failed exchange is reported as it happens, and the run
    // fails once the station no longer runs (it stopped answering). `port` names the line.
    void WatchOneStation(int address, const QString& port);
    // Runs the event loop until the end, unless the run ended already.
    int Exec();

  private:
    void EndOnPortError(const link::PortError& error);

    monitor::MonitorEngine& m_engine;
    int m_exitCode = 0;
    bool m_stopping = false;
};

// What a verb that reads a station into a file prints with --json once the file is saved:
// {"file":FILE,"saved":true,"station":N}.
QJsonObject SavedJson(int station, const QString& file);

// Passes the selected station's parameter block on to the verb's client and tells, from the
// event loop, each time the engine has read it whole and gone back to the status steps: from
// then on the window's menu items work on what the station holds, and a click starts them.
class BlockWatch final : public monitor::ParameterBlockClient {
  public:
    BlockWatch(monitor::MonitorEngine& engine, monitor::ParameterBlockClient& inner,
               std::function<void()> read)
        : m_engine(engine), m_inner(inner), m_read(std::move(read)) {}

    void DecodeParameterBlock(monitor::MonitorEngine& engine, int slot, int step,
                              const monitor::ReplyWords& words) override;
    void DecodeAdjustBlock(monitor::MonitorEngine& engine, int slot, int step,
                           const monitor::ReplyWords& words) override;
    void LayoutReducedPanel(monitor::MonitorEngine& engine) override;
    void HideAdjustmentItems() override { m_inner.HideAdjustmentItems(); }
    void ModelShown(std::uint8_t model) override { m_inner.ModelShown(model); }

  private:
    // After the engine's handler: the block is whole once the cycle is back in its status
    // steps.
    void CheckLater();

    monitor::MonitorEngine& m_engine;
    monitor::ParameterBlockClient& m_inner;
    std::function<void()> m_read;
    bool m_taking = false;  // part of a block taken since it was last told
};

// The window's monitor engine on the line for one verb about the stations it is given: slot i
// polls the i-th station, slot 0 is the selected one. The verb's `ready` runs once, from the
// event loop (outside the engine's handlers, as a click would), when the run says the stations
// are there. The verb calls the engine's FormShow once its own clients are set.
class StationRun {
  public:
    explicit StationRun(LinkSetup& setup);
    virtual ~StationRun() = default;
    StationRun(const StationRun&) = delete;
    StationRun& operator=(const StationRun&) = delete;

    int Exec() { return Ending.Exec(); }
    // The CLI's own failure: its message, and the run ends.
    void Fail(const QString& text);

  protected:
    // Failed exchanges of the first station are reported, and Ctrl+C ends the run.
    void Watch(int firstStation);
    // Starts the slots, one per station.
    void RunSlots(const std::vector<int>& stations);
    // Runs m_ready from the event loop, unless the run is ending by then.
    void RunReady();
    // The verb's parameter block client: the run passes the block on to it and calls
    // BlockRead each time it has been read whole.
    void WatchBlock(monitor::ParameterBlockClient& inner);
    virtual void BlockRead() {}

    platform::QtScheduler m_scheduler;
    platform::QtSerialPort m_port;
    monitor::MonitorEngine m_engine;

  public:
    EngineEnding Ending;

  protected:
    QString m_portLabel;
    std::function<void()> m_ready;

  private:
    std::unique_ptr<BlockWatch> m_blockWatch;
};

}  // namespace korvex::cli
