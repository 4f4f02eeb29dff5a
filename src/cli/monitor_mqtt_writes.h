// Writes that come over MQTT (korvex-cli monitor --mqtt-writes with korvex.conf [mqtt]
// Writes = on): PREFIX/LINE/STATION/sv/set takes an SV as the parameter panel's SV box does,
// PREFIX/LINE/STATION/run/set "run" or "stop" as its run/stop list. Each goes through the
// panel's own decisions (write permission, range of the box, guarded writes) and the
// engine's echo check, one at a time; its outcome, refusal reason included, goes to
// PREFIX/LINE/STATION/result. Anything else gets a result too: nothing waits for ever.
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "link/controller_words.h"
#include "monitor/monitor_engine.h"
#include "params/parameter_write_editor.h"
#include "params/write_block_reader.h"

namespace korvex::cli {

// More requests than this waiting: the next is refused at once rather than queued.
inline constexpr std::size_t kMaxWaitingWrites = 8;
// Poll cycles a request waits for its station's parameter block before it is refused.
inline constexpr int kMaxCyclesForBlock = 8;

class MqttWrites {
  public:
    MqttWrites(monitor::MonitorEngine& engine, const link::ControllerWords& words,
               std::vector<int> stations, bool enabled);
    ~MqttWrites() { m_engine.SetParameterBlockClient(nullptr); }
    MqttWrites(const MqttWrites&) = delete;
    MqttWrites& operator=(const MqttWrites&) = delete;

    // A message on STATION/WHAT/set ("sv" or "run").
    void Request(const QString& station, const QString& what, const QString& value);
    // The engine's events this needs (the verb forwards them). True when the write was one of
    // these.
    bool OnWriteDone(const monitor::WriteOutcome& outcome);
    void OnExchangeFailed(const std::string& text) { m_lastFailure = QString::fromStdString(text); }
    void OnStationGone(int station);
    void OnCycle();

    // A result for STATION: {"request", "value", "result": "written" | "refused", "error"}.
    std::function<void(int station, const QJsonObject& result)> Result;

  private:
    struct Pending {
        int Station = 0;
        int Slot = 0;
        QString What, Value;
        int BlocksBefore = 0;
        int CyclesWaited = 0;
    };
    void Answer(const Pending& p, bool written, const QString& error);
    void StartNext();
    void Decide(bool withoutBlock = false);

    monitor::MonitorEngine& m_engine;
    params::ParameterEditor m_editor;
    params::WriteBlockReader m_reader;
    std::vector<int> m_stations;
    bool m_enabled;
    std::deque<Pending> m_waiting;
    std::optional<Pending> m_current;
    bool m_sent = false;  // the current request's write is on its way
    QString m_lastFailure;
    QObject m_loop;  // the receiver of what is done later on the event loop
};

}  // namespace korvex::cli
