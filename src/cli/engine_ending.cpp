/*
 * Ties the end of a command-line run to the monitor engine's events and the Qt event loop. Port
 * failures, Ctrl+C and a verb's own Finish share one exit code and one stopping flag, and once the
 * flag is set a later Finish changes nothing. StationRun builds the port, the engine and the
 * ending in that order, because each takes the one before it. BlockWatch stands between the engine
 * and a verb's client to tell when a block is complete.
 */
#include "cli/engine_ending.h"

#include <QCoreApplication>
#include <QTimer>

#include "cli/cli_common.h"
#include "cli/interrupt.h"
#include "link/serial_port.h"
#include "monitor/poll_table.h"

namespace korvex::cli {

EngineEnding::EngineEnding(monitor::MonitorEngine& engine) : m_engine(engine) {
    // The code is read when the window closes, not here, so one set by Fail or Finish in between
    // still counts.
    m_engine.CloseWindow = [this] { QCoreApplication::exit(m_exitCode); };
    m_engine.PortFailed = [this](const link::PortError& error) { EndOnPortError(error); };
    // A verb that asks once does not wait for a device that went away: it fails at once.
    m_engine.DeviceLost = [this](const link::PortError& error, const std::string&) {
        EndOnPortError(error);
    };
}

void EngineEnding::EndOnPortError(const link::PortError& error) {
    PrintError(Said(error.Message));
    // QCoreApplication::exit does nothing before the event loop runs, so the flag and the code are
    // kept for Exec, which then returns without entering the loop.
    m_stopping = true;
    m_exitCode = kExitFailure;
    QCoreApplication::exit(m_exitCode);
}

EngineEnding::~EngineEnding() {
    // The hooks hold this object's address and the engine outlives it, so none may stay set.
    m_engine.CloseWindow = nullptr;
    m_engine.PortFailed = nullptr;
    m_engine.DeviceLost = nullptr;
    m_engine.ExchangeFailed = nullptr;
    m_engine.DisplayChanged = nullptr;
}

void EngineEnding::Finish(int code) {
    if (m_stopping) return;
    m_stopping = true;
    if (code != kExitOk) m_exitCode = code;
    // A request on the line is finished first.
    if (m_engine.Close2Click()) QCoreApplication::exit(m_exitCode);
}

void EngineEnding::EndOnInterrupt(int code, std::function<QString()> unfinished) {
    OnInterrupt([this, code, unfinished = std::move(unfinished)] {
        // A run that is already stopping is not asked for its missing results, and its verdict
        // stands, since Finish then returns at once.
        const QString missing = unfinished && !m_stopping ? unfinished() : QString();
        if (!missing.isEmpty()) PrintError(missing);
        // The timer below is started even if Finish had nothing to do, so Ctrl+C also cuts short
        // an ending that is still waiting for a reply.
        Finish(missing.isEmpty() ? code : kExitFailure);
        // A reply that never completes must not hold the program.
        QTimer::singleShot(link::kTickMs, QCoreApplication::instance(), [this] {
            m_engine.FormClose();
            QCoreApplication::exit(m_exitCode);
        });
    });
}

void EngineEnding::WatchOneStation(int address, const QString& port) {
    m_engine.ExchangeFailed = [](int, int station, link::ExchangeResult, const std::string& text) {
        PrintError(QString("station %1: %2").arg(station).arg(Said(text)));
    };
    m_engine.DisplayChanged = [this, address, port] {
        m_engine.Display().TakeChanges();
        if (!m_stopping && m_engine.State().ActiveSlotCount == 0) {
            PrintError(QString("station %1 does not answer on %2").arg(address).arg(port));
            Finish(kExitFailure);
            QCoreApplication::exit(m_exitCode);
        }
    };
}

int EngineEnding::Exec() {
    if (m_stopping) return m_exitCode;
    return QCoreApplication::exec();
}

void BlockWatch::DecodeParameterBlock(monitor::MonitorEngine& engine, int slot, int step,
                                      const monitor::ReplyWords& words) {
    // The verb's client takes the words first, so that m_read later finds them in place.
    m_inner.DecodeParameterBlock(engine, slot, step, words);
    CheckLater();
}

void BlockWatch::DecodeAdjustBlock(monitor::MonitorEngine& engine, int slot, int step,
                                   const monitor::ReplyWords& words) {
    m_inner.DecodeAdjustBlock(engine, slot, step, words);
    CheckLater();
}

void BlockWatch::LayoutReducedPanel(monitor::MonitorEngine& engine) {
    m_inner.LayoutReducedPanel(engine);
    CheckLater();
}

// Each part of a block posts a check. One that runs while PollStep is still past the status steps
// leaves the flag set for the next part's check. The first to find the cycle back there clears it
// and calls m_read, so of three checks pending at that moment one reports and two return.
void BlockWatch::CheckLater() {
    m_taking = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [this] {
        if (!m_taking || m_engine.State().PollStep > monitor::kEndOfStatusStep) return;
        m_taking = false;
        m_read();
    });
}

QJsonObject SavedJson(int station, const QString& file) {
    QJsonObject o;
    o["station"] = station;
    o["file"] = file;
    o["saved"] = true;
    return o;
}

StationRun::StationRun(LinkSetup& setup)
    : m_port(setup.State.ComPorts),
      m_engine(setup.State, m_port, m_scheduler),
      Ending(m_engine),
      m_portLabel(PortLabel(setup)) {
    m_engine.DevicePathOverride = setup.DevicePath;
}

void StationRun::Fail(const QString& text) {
    PrintError(text);
    Ending.Finish(kExitFailure);
}

void StationRun::Watch(int firstStation) {
    Ending.WatchOneStation(firstStation, m_portLabel);
    Ending.EndOnInterrupt(kExitFailure);
}

// The address is set before the slot starts, so its polling begins with the right station: {5, 9}
// puts station 5 in slot 0 and station 9 in slot 1.
void StationRun::RunSlots(const std::vector<int>& stations) {
    for (int slot = 0; slot < static_cast<int>(stations.size()); ++slot) {
        m_engine.ComAddr0Change(slot, stations[static_cast<std::size_t>(slot)]);
        m_engine.RunBt0Click(slot);
    }
}

void StationRun::WatchBlock(monitor::ParameterBlockClient& inner) {
    m_blockWatch = std::make_unique<BlockWatch>(m_engine, inner, [this] { BlockRead(); });
    m_engine.SetParameterBlockClient(m_blockWatch.get());
}

// m_ready must be set by the time the posted call runs, as an empty function would throw.
void StationRun::RunReady() {
    QTimer::singleShot(0, QCoreApplication::instance(), [this] {
        if (!Ending.Stopping()) m_ready();
    });
}

}  // namespace korvex::cli
