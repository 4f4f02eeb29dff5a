// One monitor slot as korvex-cli reports it: what the monitor's display shows of the station,
// decoded once for the terminal, --json and the MQTT state.
#pragma once

#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <optional>

namespace korvex::monitor {
class MonitorEngine;
}

namespace korvex::cli {

struct SlotReport {
    int Slot = 0;
    int Station = 0;
    QString Model;
    QString Pv, Sv, Unit, Program, Lamp, Message;
    // The controller's own PV error word (a broken or open sensor, out of range), 0 for none;
    // its code and the words the display shows for it.
    std::uint16_t PvError = 0;
    QString PvErrorText;
    // What the station reports of these, nothing where it does not: the run/stop word (a
    // protected KVN keeps it), and the pattern, step and time left of a running program.
    std::optional<int> RunStop;
    std::optional<int> ProgramPattern, ProgramStep, ProgramRemainingS;
    std::optional<int> Output1, Output2;
    bool Alarms[3] = {false, false, false};
    std::uint32_t Requests = 0, Errors = 0;
    // Milliseconds from the end of the previous poll cycle to the end of this one (none for
    // the first, which includes identifying the stations).
    std::optional<std::int64_t> CycleMs;
};

SlotReport Report(const monitor::MonitorEngine& engine, int slot);

// "run", "stop", "programStop", "programPause"; empty for a word the controllers do not use.
QString RunStopName(int word);
int PvErrorCode(std::uint16_t pvError);

// What the station shows, as JSON: model, PV, SV, unit, outputs, alarms, program, lamp, error,
// and the run/stop, program and PV error fields the station reports.
QJsonObject StationJson(const SlotReport& r);
// StationJson with the slot, the counters and the cycle (korvex-cli monitor --json).
QJsonObject CycleJson(const SlotReport& r, int cycle);

}  // namespace korvex::cli
