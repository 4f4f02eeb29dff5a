#include "cli/monitor_mqtt_writes.h"

#include <QMetaObject>

#include "cli/cli_common.h"
#include "link/register_map.h"
#include "mqtt/mqtt_texts.h"
#include "params/parameter_write.h"
#include "params/write_tables.h"

namespace korvex::cli {

namespace texts = mqtt::texts;

MqttWrites::MqttWrites(monitor::MonitorEngine& engine, const link::ControllerWords& words,
                       std::vector<int> stations, bool enabled)
    : m_engine(engine),
      m_editor(engine, words),
      m_reader(m_editor),
      m_stations(std::move(stations)),
      m_enabled(enabled) {
    m_engine.SetParameterBlockClient(&m_reader);
    m_reader.BlockComplete = [this] { Decide(); };
    m_editor.WriteFinished = [this](const monitor::WriteOutcome& o) {
        if (!m_current || !m_sent) return;
        // The controller's reason for a refusal is reported right after the write's end.
        QMetaObject::invokeMethod(
            &m_loop,
            [this, o] {
                if (!m_current || !m_sent) return;
                const Pending p = *m_current;
                m_current.reset();
                m_sent = false;
                const bool good = o.Result == link::ExchangeResult::Good;
                Answer(p, good,
                       good ? QString()
                       : !m_lastFailure.isEmpty()
                           ? m_lastFailure
                           : QString::fromStdString(link::ExchangeResultText(o.Result)));
                StartNext();
            },
            Qt::QueuedConnection);
    };
}

void MqttWrites::Answer(const Pending& p, bool written, const QString& error) {
    QJsonObject o;
    o["request"] = p.What;
    o["value"] = p.Value;
    o["result"] = written ? "written" : "refused";
    // The reason is for the person who asked; "result" is what a script tests.
    o["error"] = written ? QJsonValue() : QJsonValue(Said(error.toStdString()));
    if (Result) Result(p.Station, o);
}

void MqttWrites::Request(const QString& station, const QString& what, const QString& value) {
    Pending p;
    p.What = what;
    p.Value = value.trimmed();
    bool ok = false;
    p.Station = station.toInt(&ok);
    const auto at = std::find(m_stations.begin(), m_stations.end(), p.Station);
    if (!ok || p.Station < 1 || p.Station > 247) return;  // no station's topic: nobody to answer
    if (at == m_stations.end()) return Answer(p, false, texts::kNotMonitored);
    p.Slot = static_cast<int>(at - m_stations.begin());
    if (!m_enabled) return Answer(p, false, texts::kWritesOff);
    if (what != "sv" && what != "run") return Answer(p, false, texts::kUnknownRequest);
    if (what == "run" && p.Value != "run" && p.Value != "stop")
        return Answer(p, false, texts::kRunOrStop);
    if (!m_engine.Station(p.Slot).Running) return Answer(p, false, texts::kNotMonitored);
    if (m_waiting.size() >= kMaxWaitingWrites) return Answer(p, false, texts::kBusy);
    m_waiting.push_back(p);
    if (!m_current) StartNext();
}

void MqttWrites::StartNext() {
    while (!m_current && !m_waiting.empty()) {
        Pending p = m_waiting.front();
        m_waiting.pop_front();
        if (!m_engine.Station(p.Slot).Running) {
            Answer(p, false, texts::kNotMonitored);
            continue;
        }
        // The decisions need the station's own parameter block: select it and read it.
        p.BlocksBefore = m_reader.BlocksRead();
        p.CyclesWaited = 0;
        m_current = p;
        m_sent = false;
        m_engine.Adr0LbClick(p.Slot);
        m_engine.RequestParameterReread();
    }
}

void MqttWrites::OnCycle() {
    if (!m_current || m_sent) return;
    const bool selected = m_engine.State().SelectedSlot == m_current->Slot;
    // A KVN with its reduced register set answers no parameter block: what is known decides.
    if (selected && m_engine.Station(m_current->Slot).Status.KvnReduced()) return Decide(true);
    if (++m_current->CyclesWaited > kMaxCyclesForBlock) {
        const Pending p = *m_current;
        m_current.reset();
        Answer(p, false, texts::kNoBlock);
        StartNext();
    }
}

void MqttWrites::Decide(bool withoutBlock) {
    if (!m_current || m_sent) return;
    // A block that was on its way when the selection changed belongs to the station before.
    if (!withoutBlock && (m_engine.State().SelectedSlot != m_current->Slot ||
                          m_reader.BlocksRead() < m_current->BlocksBefore + 2)) {
        m_engine.RequestParameterReread();
        return;
    }
    const Pending p = *m_current;
    const params::WriteContext context = m_editor.Context();
    params::WriteDecision d;
    if (p.What == "sv") {
        if (p.Value.size() > params::MaxInputLength("SV", context.Model, context.DecimalSetting)) {
            m_current.reset();
            Answer(p, false, texts::kTooLong);
            return StartNext();
        }
        d = m_editor.TypedValue("SV", p.Value.toStdString());
    } else {
        d = m_editor.ListChosen(context.Model == link::kModelKv7 ? "RunStopX" : "RunStop",
                                p.Value == "run" ? 1 : 0);
    }
    if (!d.Writes()) {
        m_current.reset();
        Answer(p, false, QString::fromStdString(std::string(params::VerdictText(d.Verdict))));
        return StartNext();
    }
    m_lastFailure.clear();
    m_sent = true;
}

bool MqttWrites::OnWriteDone(const monitor::WriteOutcome& outcome) {
    const bool ours = m_current && m_sent;
    m_editor.OnWriteDone(outcome);
    return ours;
}

void MqttWrites::OnStationGone(int station) {
    std::deque<Pending> keep;
    for (const Pending& p : m_waiting) {
        if (p.Station == station)
            Answer(p, false, texts::kGone);
        else
            keep.push_back(p);
    }
    m_waiting = keep;
    if (m_current && m_current->Station == station) {
        const Pending p = *m_current;
        m_current.reset();
        m_sent = false;
        Answer(p, false, texts::kGone);
        StartNext();
    }
}

}  // namespace korvex::cli
