// korvex-cli monitor: the monitor's poll cycle on the command line, one report per cycle.
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <optional>
#include <vector>

#include "cli/cli_common.h"
#include "cli/engine_ending.h"
#include "cli/interrupt.h"
#include "cli/monitor_mqtt.h"
#include "cli/monitor_mqtt_writes.h"
#include "cli/monitor_record_dir.h"
#include "cli/monitor_report.h"
#include "cli/monitor_settings.h"
#include "cli/verbs.h"
#include "link/config_file.h"
#include "link/frame_codec.h"
#include "link/link_settings.h"
#include "link/register_map.h"
#include "monitor/control_names.h"
#include "monitor/monitor_engine.h"
#include "monitor/scaled_value.h"
#include "platform/qt_scheduler.h"
#include "platform/qt_serial_port.h"

namespace korvex::cli {

namespace {

struct WriteOption {
    std::uint16_t Register = 0;
    std::uint16_t Value = 0;
};

std::optional<std::uint16_t> ParseHexWord(const QString& text) {
    bool ok = false;
    const uint v = text.trimmed().toUInt(&ok, 16);
    if (!ok || v > 0xFFFF || text.trimmed().isEmpty() || text.trimmed().size() > 4)
        return std::nullopt;
    return static_cast<std::uint16_t>(v);
}

QString Percent(std::optional<int> level) {
    if (!level) return "-";
    return FromStd(monitor::FormatScaledValue(*level, 1)) + "%";
}

// "AL1,AL3", or "-" with no alarm lamp lit.
QString AlarmsText(const SlotReport& r) {
    QStringList alarms;
    for (int a = 0; a < 3; ++a)
        if (r.Alarms[a]) alarms << "AL" + QString::number(a + 1);
    return alarms.isEmpty() ? QString("-") : alarms.join(',');
}

void PrintReport(const SlotReport& r, int cycle, bool json) {
    if (json) {
        PrintJson(CycleJson(r, cycle));
        return;
    }
    QString line = QString("cycle %1 slot %2 station %3 %4  PV %5  SV %6 %7  out1 %8  out2 %9")
                       .arg(cycle)
                       .arg(r.Slot + 1)
                       .arg(r.Station)
                       .arg(r.Model, Said(r.Pv.toStdString()), Said(r.Sv.toStdString()), r.Unit,
                            Percent(r.Output1), Percent(r.Output2));
    line += "  alarms " + AlarmsText(r);
    if (!r.Program.isEmpty()) line += "  program " + Said(r.Program.toStdString());
    line += QString("  lamp %1  requests %2  errors %3").arg(r.Lamp).arg(r.Requests).arg(r.Errors);
    if (r.CycleMs) line += QString("  cycle-time %1 ms").arg(*r.CycleMs);
    if (!r.Message.isEmpty()) line += "  error: " + Said(r.Message.toStdString());
    PrintLine(line);
}

// A station's state as the --changes log shows it.
QString ChangeLine(const SlotReport& r) {
    QString line =
        QString("station %1 %2: answers, alarms %3").arg(r.Station).arg(r.Model, AlarmsText(r));
    if (r.RunStop) {
        const QString name = RunStopName(*r.RunStop);
        line += "  " + (name.isEmpty() ? QString("run/stop %1").arg(*r.RunStop) : name);
    }
    if (r.PvError != 0) line += "  PV " + Said(r.Pv.toStdString());
    if (!r.Program.isEmpty()) line += "  program";
    if (!r.Message.isEmpty()) line += "  error: " + Said(r.Message.toStdString());
    return line;
}

}  // namespace

int RunMonitor(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Poll up to four stations as the monitor does and print, per poll cycle, each slot's PV "
        "and SV, output levels, alarm lamps, program status, error state and counters.");
    parser.addHelpOption();
    parser.addPositionalArgument("monitor", "The verb.");
    parser.addOption({"station",
                      "Station address 1..247 (decimal); up to four times. Also korvex.conf "
                      "[monitor] Stations = 1, 2, ... (with Port, Baud, Parity, DataBits, "
                      "StopBits, Framing for the link options).",
                      "ADDR"});
    parser.addOption({"count", "Stop after N poll cycles (default: until interrupted).", "N"});
    parser.addOption({"write",
                      "After the first cycle, write one register of the first station "
                      "(function 06), hexadecimal register=value, e.g. 4701=01F4.",
                      "REG=VALUE"});
    parser.addOption({"changes",
                      "Instead of every cycle's report, one line per station whose state "
                      "changed: it answers, run/stop, its alarm lamps, its error (for a "
                      "service's log)."});
    parser.addOption({"record-dir",
                      "Also keep the process values in record files (.rec) in DIR, one a day, "
                      "one record per cycle. Also korvex.conf [monitor] RecordDir.",
                      "DIR"});
    parser.addOption({"guarded", "Send the unlock word to the guard register before --write."});
    AddJsonOption(parser);
    AddLinkOptions(parser);
    AddRtuGapOption(parser);
    AddMqttOptions(parser);
    if (auto done = ParseVerbOptions(parser, arguments)) return *done;

    // What the settings file says of the line, where the command line says nothing.
    const link::ConfigFile config = link::ConfigFile::Load(link::ConfigFilePath());
    const MonitorFileSettings file = LoadMonitorSettings(config);
    const std::optional<std::vector<int>> given =
        !parser.isSet("station") && file.Stations
            ? StationAddresses(SplitStations(file.Stations->Value), file.Stations->Label, 4,
                               "one to four")
            : StationsOption(parser, 4, "one to four");
    if (!given) return kExitUsage;
    const std::vector<int>& stations = *given;
    int cycles = 0;
    if (parser.isSet("count")) {
        bool ok = false;
        cycles = parser.value("count").toInt(&ok);
        if (!ok || cycles < 1) {
            PrintError("--count: '" + parser.value("count") + "' is not a positive number");
            return kExitUsage;
        }
    }
    std::optional<WriteOption> write;
    if (parser.isSet("write")) {
        const QStringList parts = parser.value("write").split('=');
        const auto reg = parts.size() == 2 ? ParseHexWord(parts[0]) : std::nullopt;
        const auto value = parts.size() == 2 ? ParseHexWord(parts[1]) : std::nullopt;
        if (!reg || !value) {
            PrintError("--write: '" + parser.value("write") +
                       "' is not REG=VALUE in hexadecimal (4701=01F4)");
            return kExitUsage;
        }
        write = WriteOption{*reg, *value};
    }
    if (parser.isSet("guarded") && !write) {
        PrintError("--guarded goes with --write");
        return kExitUsage;
    }

    LinkSetup setup;
    setup.FileOptions = file.LinkOptions;
    if (auto usage = PrepareLinkOrUsage(parser, setup)) return *usage;
    const bool json = parser.isSet("json");
    const MqttParse mqtt = ParseMqttOptions(parser, setup);
    if (mqtt.Exit) return *mqtt.Exit;
    std::optional<DailyRecordFiles> records;
    const std::optional<QString> recordDir =
        parser.isSet("record-dir")
            ? std::optional<QString>(parser.value("record-dir"))
            : (file.RecordDir ? std::optional<QString>(file.RecordDir->Value) : std::nullopt);
    if (recordDir) {
        records.emplace(*recordDir, LineName(parser, setup, config), stations);
        QString problem;
        if (!records->Check(problem)) {
            PrintError(problem);
            return kExitUsage;
        }
    }
    std::optional<MonitorPublisher> publisher;
    if (mqtt.Setup) {
        publisher.emplace(*mqtt.Setup);
        QString problem;
        if (!publisher->Start(problem)) {
            PrintError(problem);
            return kExitFailure;
        }
    }

    platform::QtScheduler scheduler;
    platform::QtSerialPort port(setup.State.ComPorts);
    monitor::MonitorEngine engine(setup.State, port, scheduler);
    engine.DevicePathOverride = setup.DevicePath;
    // A serial line (and the simulator on a pseudo-terminal) takes wire time.
    engine.FormShow();

    EngineEnding ending(engine);
    int cycle = 0;
    // Every station is answered, writes taken or not: a request is never left without a result.
    std::optional<MqttWrites> writes;
    if (publisher) {
        writes.emplace(engine, setup.State.ControllerWords, stations, mqtt.Setup->Writes);
        writes->Result = [&](int station, const QJsonObject& result) {
            publisher->WriteResult(station, result);
        };
        publisher->WriteRequested = [&](const QString& station, const QString& what,
                                        const QString& value) {
            if (!ending.Stopping()) writes->Request(station, what, value);
        };
    }
    if (publisher)
        // Retrying cannot mend a user or password the broker refuses.
        publisher->LoginRefused = [&](const QString&) {
            ending.Finish(kExitFailure);
            QCoreApplication::exit(ending.ExitCode());
        };
    engine.WriteDone = [&](const monitor::WriteOutcome& o) {
        if (writes && writes->OnWriteDone(o)) return;
        const bool good = o.Result == link::ExchangeResult::Good;
        const QString what = QString("%1=%2")
                                 .arg(o.Register, 4, 16, QChar('0'))
                                 .arg(o.Value, 4, 16, QChar('0'))
                                 .toUpper();
        if (json) {
            QJsonObject j;
            j["write"] = what;
            j["echoed"] = good;
            if (!good) j["error"] = Said(link::ExchangeResultText(o.Result));
            PrintJson(j);
        } else {
            // A refusal's reason follows on standard error, with the exchange that failed.
            const QString outcome = good ? "echoed"
                                    : o.Result == link::ExchangeResult::ExceptionReply
                                        ? "refused"
                                        : Said(link::ExchangeResultText(o.Result));
            PrintLine("write " + what + ": " + outcome);
        }
        if (!good) ending.Fail(kExitFailure);
    };
    // Every failed exchange as it happens: a station that answers only garbage must not go
    // unnoticed while no cycle completes.
    engine.ExchangeFailed = [&](int slot, int address, link::ExchangeResult,
                                const std::string& text) {
        if (writes) writes->OnExchangeFailed(text);
        PrintError(QString("slot %1 station %2: %3").arg(slot + 1).arg(address).arg(Said(text)));
    };
    // --count counts the cycles attempted: a cycle ends when the walk passes the last status
    // step, or when a station failed for good in it.
    auto cycleAttempted = [&] {
        ++cycle;
        if (cycles > 0 && cycle >= cycles) ending.Finish(kExitOk);
    };
    bool reported = false;
    const bool changesOnly = parser.isSet("changes");
    std::vector<QString> lastState(stations.size());
    engine.CycleCompleted = [&] {
        reported = true;
        const std::int64_t cycleMs = engine.State().LastCycleMs;
        for (int slot = 0; slot < static_cast<int>(stations.size()); ++slot) {
            if (!engine.Station(slot).Running) continue;
            SlotReport report = Report(engine, slot);
            if (cycleMs >= 0) report.CycleMs = cycleMs;
            if (publisher) publisher->Reading(report);
            if (!changesOnly) {
                PrintReport(report, cycle + 1, json);
                continue;
            }
            // The PV and the outputs change all the time; what an operator looks back for in
            // the log does not.
            const QString state = ChangeLine(report);
            if (state != lastState[static_cast<std::size_t>(slot)]) PrintLine(state);
            lastState[static_cast<std::size_t>(slot)] = state;
        }
        if (writes) writes->OnCycle();
        if (records) records->Cycle(engine);
        if (cycle == 0 && write)
            engine.RequestParameterWrite(write->Register, write->Value, parser.isSet("guarded"));
        cycleAttempted();
    };
    // A station that stopped answering (or answers only what cannot be used) is dropped after
    // four failures in a row; with every one dropped nothing is left to monitor.
    std::vector<bool> running(stations.size(), false);
    engine.DisplayChanged = [&] {
        engine.Display().TakeChanges();
        for (std::size_t slot = 0; slot < stations.size(); ++slot) {
            const bool now = engine.Station(static_cast<int>(slot)).Running;
            if (running[slot] && !now && !ending.Stopping()) {
                PrintError(QString("slot %1 station %2: no usable reply, dropped")
                               .arg(slot + 1)
                               .arg(stations[slot]));
                if (publisher) publisher->Gone(stations[slot]);
                if (writes) writes->OnStationGone(stations[slot]);
                lastState[slot].clear();
                if (engine.State().ActiveSlotCount > 0) cycleAttempted();
            }
            running[slot] = now;
        }
        if (!ending.Stopping() && engine.State().ActiveSlotCount == 0) {
            PrintError("no station answers on " + PortLabel(setup));
            ending.Finish(kExitFailure);
            QCoreApplication::exit(ending.ExitCode());
        }
    };
    // Unlike the verbs that ask once, the monitor waits for a device that went away and goes on
    // when it is back.
    engine.DeviceLost = [](const link::PortError&, const std::string& text) {
        PrintError(Said(text));
    };
    engine.DeviceBack = [](const std::string& text) { PrintError(Said(text)); };
    // Ctrl+C: the request on the line may finish, but within one tick the program ends; before
    // the first cycle's report nothing was monitored, and a script must not take that for
    // success.
    ending.EndOnInterrupt(kExitOk, [&] {
        return !reported ? QString("interrupted before the first poll cycle ended") : QString();
    });

    if (!json)
        PrintLine("port: " + PortLabel(setup) + "  " +
                  FromStd(link::FormatText(setup.State.LinkSettings)));
    for (int slot = 0; slot < static_cast<int>(stations.size()); ++slot) {
        engine.ComAddr0Change(slot, stations[static_cast<std::size_t>(slot)]);
        engine.RunBt0Click(slot);
        if (ending.Stopping()) return ending.ExitCode();
    }
    int exitCode = ending.Exec();
    if (publisher) {
        publisher->Stop();
        // The states were the run's result: a broker that never took one is a failure.
        if (exitCode == kExitOk && !publisher->Published()) {
            PrintError("no station state reached the MQTT broker " +
                       FromStd(mqtt.Setup->Client.Broker.Host) + ":" +
                       QString::number(mqtt.Setup->Client.Broker.Port));
            exitCode = kExitFailure;
        }
    }
    return exitCode;
}

}  // namespace korvex::cli
