#include "cli/monitor_report.h"

#include <QJsonArray>

#include "cli/cli_common.h"
#include "link/register_map.h"
#include "monitor/control_names.h"
#include "monitor/monitor_engine.h"
#include "monitor/scaled_value.h"
#include "monitor/status_view.h"

namespace korvex::cli {

namespace names = monitor::names;

SlotReport Report(const monitor::MonitorEngine& engine, int slot) {
    const monitor::DisplayData& d = engine.Display();
    const monitor::MonitorStation& station = engine.Station(slot);
    auto text = [&](const std::string& name) { return FromStd(d.At(name).Text.value_or("")); };
    auto gauge = [&](const std::string& name) -> std::optional<int> {
        const monitor::ControlView& v = d.At(name);
        if (!v.Visible.value_or(false)) return std::nullopt;
        return v.Value.value_or(0);
    };
    SlotReport r;
    r.Slot = slot;
    r.Station = station.Address;
    r.Model = FromStd(link::ModelName(station.Status.Model));
    r.Pv = text(names::Pv(slot));
    const monitor::StationStatus& status = station.Status;
    r.PvError = status.PvError;
    if (r.PvError != 0) r.PvErrorText = FromStd(monitor::PvText(status));
    if (status.RunStop) r.RunStop = *status.RunStop;
    if (status.ProgramFlag != 0 && status.ProgramStatusRead) {
        namespace shared = link::reg::shared;
        r.ProgramPattern = status.ProgramStatus[shared::ProgramStatusPattern];
        r.ProgramStep = status.ProgramStatus[shared::ProgramStatusStep];
        r.ProgramRemainingS = monitor::ProgramRemainingSeconds(status);
    }
    r.Sv = FromStd(monitor::FormatScaledValue(static_cast<int>(station.Status.SvRaw),
                                              station.Status.DecimalPoint));
    if (station.Status.ProgramFlag != 0) r.Program = text(names::Sv(slot));
    r.Unit = text(names::DegLb(slot));
    r.Output1 = gauge(names::Out1(slot));
    r.Output2 = gauge(names::Out2(slot));
    for (int a = 1; a <= 3; ++a) {
        const monitor::ControlView& lamp = d.At(names::AlmLed(a, slot));
        r.Alarms[a - 1] = lamp.Visible.value_or(false) && lamp.Colour == monitor::Colour::Red;
    }
    const auto lamp = d.At(names::RunLed(slot)).Colour;
    r.Lamp = lamp ? FromStd(monitor::ColourName(*lamp)) : QString();
    // The message line belongs to the slot whose lamp shows the failure.
    if (lamp == monitor::Colour::Red) r.Message = text(names::ErrMessage);
    r.Requests = station.RequestCount;
    r.Errors = station.ErrorCount;
    return r;
}

QString RunStopName(int word) {
    switch (word) {
        case 0:
        case 4:  // the controllers show it as stop
            return "stop";
        case 1:
            return "run";
        case 2:
            return "programStop";
        case 3:
            return "programPause";
        default:
            return {};
    }
}

int PvErrorCode(std::uint16_t pvError) { return pvError & 0x0F; }

QJsonObject StationJson(const SlotReport& r) {
    QJsonObject o;
    o["station"] = r.Station;
    o["model"] = r.Model;
    o["pv"] = r.Pv;
    o["pvError"] = r.PvError != 0 ? QJsonValue(r.PvError) : QJsonValue();
    o["sv"] = r.Sv;
    o["unit"] = r.Unit;
    o["output1"] = r.Output1 ? QJsonValue(*r.Output1) : QJsonValue();
    o["output2"] = r.Output2 ? QJsonValue(*r.Output2) : QJsonValue();
    o["alarms"] = QJsonArray{r.Alarms[0], r.Alarms[1], r.Alarms[2]};
    o["program"] = r.Program.isEmpty() ? QJsonValue() : QJsonValue(r.Program);
    o["lamp"] = r.Lamp;
    // The message is for a person reading the log; "lamp" and "pvError" are what a script tests.
    o["error"] = r.Message.isEmpty() ? QJsonValue() : QJsonValue(Said(r.Message.toStdString()));
    // Only what the station reported: a consumer tells "not reported" from a value.
    if (r.PvError != 0) {
        o["pvErrorCode"] = PvErrorCode(r.PvError);
        if (!r.PvErrorText.isEmpty()) o["pvErrorText"] = r.PvErrorText;
    }
    if (r.RunStop) {
        o["runStopCode"] = *r.RunStop;
        if (const QString name = RunStopName(*r.RunStop); !name.isEmpty()) o["runStop"] = name;
    }
    if (r.ProgramPattern) o["programPattern"] = *r.ProgramPattern;
    if (r.ProgramStep) o["programStep"] = *r.ProgramStep;
    if (r.ProgramRemainingS) o["programRemainingS"] = *r.ProgramRemainingS;
    return o;
}

QJsonObject CycleJson(const SlotReport& r, int cycle) {
    QJsonObject o = StationJson(r);
    o["cycle"] = cycle;
    o["slot"] = r.Slot;
    o["requests"] = static_cast<qint64>(r.Requests);
    o["errors"] = static_cast<qint64>(r.Errors);
    o["cycleMs"] = r.CycleMs ? QJsonValue(static_cast<qint64>(*r.CycleMs)) : QJsonValue();
    return o;
}

}  // namespace korvex::cli
