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
    // The controller's own PV error word (a broken or open sensor, out of range), 0 for none.
    std::uint16_t PvError = 0;
    std::optional<int> Output1, Output2;
    bool Alarms[3] = {false, false, false};
    std::uint32_t Requests = 0, Errors = 0;
    // Milliseconds from the end of the previous poll cycle to the end of this one (none for
    // the first, which includes identifying the stations).
    std::optional<std::int64_t> CycleMs;
};

SlotReport Report(const monitor::MonitorEngine& engine, int slot);

// What the station shows, as JSON: model, PV, SV, unit, outputs, alarms, program, lamp, error.
QJsonObject StationJson(const SlotReport& r);
// StationJson with the slot, the counters and the cycle (korvex-cli monitor --json).
QJsonObject CycleJson(const SlotReport& r, int cycle);

}  // namespace korvex::cli
