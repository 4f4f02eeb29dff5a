// korvex-cli params: the parameter panel of one station on the command line.
#include <QCoreApplication>
#include <QJsonObject>
#include <QStringList>
#include <QTimer>

#include "cli/cli_common.h"
#include "cli/engine_ending.h"
#include "cli/interrupt.h"
#include "cli/verb_params_password.h"
#include "cli/verb_params_set.h"
#include "cli/verb_params_transfer.h"
#include "cli/verbs.h"
#include "link/register_map.h"
#include "monitor/control_names.h"
#include "monitor/monitor_engine.h"
#include "params/panel_fields.h"
#include "params/parameter_panel.h"
#include "params/protection.h"
#include "platform/qt_scheduler.h"
#include "platform/qt_serial_port.h"

namespace korvex::cli {

namespace {

// Picks the sub-command from the third argument and hands the whole argument list on; show is
// carried out here, the others in their own functions. show puts one station in slot 0 of a
// monitor engine, with a parameter panel as the client that receives its parameter block, and
// everything after the start happens in callbacks. The handlers therefore have to be in place
// before RunBt0Click. The cycle-end handler waits for the panel to appear, prints its fields one
// cycle end later and finishes the run, and Exec returns the exit code.
QString ParamsHelp() {
    return "Usage: korvex-cli params show --station N [--json] [link options]\n"
           "       korvex-cli params set --station N NAME VALUE [NAME VALUE ...]\n"
           "       korvex-cli params password --station N --level L | --enable K | --disable K\n"
           "       korvex-cli params upload --station N -o FILE.par\n"
           "       korvex-cli params download FILE.par --station N [--no-verify] [--any-model]\n"
           "       korvex-cli params broadcast FILE.par [--station N] [--verify N,M,...] "
           "[--any-model]\n"
           "       korvex-cli params compare FILE.par --station N\n"
           "       korvex-cli params info FILE.par\n"
           "show identifies the station, reads its parameter block as the monitor does and\n"
           "prints every field its parameter panel shows: object name, caption, value.\n"
           "upload saves the station's parameter image as a .par file; download writes a file\n"
           "to one station and reads it back (a report per item), broadcast to every station\n"
           "(the table of the monitored station's model: --station, else the first --verify\n"
           "station, else 1), compare reports without writing, info prints a file's items.\n"
           "Each takes --help.";
}

// Every usage mistake returns before the scheduler, the port and the engine are built, so a wrong
// option never starts a conversation with a station.
int RunParamsShow(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Identify a station, read its parameter block as the monitor does and print every field "
        "its parameter panel shows, one per line: object name, caption and value text.");
    parser.addHelpOption();
    parser.addPositionalArgument("params", "The verb.");
    parser.addOption({"station", "Station address 1..247 (decimal).", "ADDR"});
    AddJsonOption(parser);
    AddLinkOptions(parser);
    const QStringList options = WithoutSubCommand(arguments);
    // A value here means the verb is over already, and it is the exit code to return.
    if (auto done = ParseVerbOptions(parser, options)) return *done;

    const std::optional<int> station = OneStationOption(parser);
    if (!station) return kExitUsage;
    const int address = *station;
    LinkSetup setup;
    if (auto usage = PrepareLinkOrUsage(parser, setup)) return *usage;
    const bool json = parser.isSet("json");

    // The order of these locals matters: the engine is built on the port and the scheduler, and
    // the panel on the engine's display. C++ destroys them in reverse, so each goes before what it
    // was given.
    platform::QtScheduler scheduler;
    platform::QtSerialPort port(setup.State.ComPorts);
    monitor::MonitorEngine engine(setup.State, port, scheduler);
    params::ParameterPanel panel(engine.Display());
    // Set before the run starts, so that the first parameter block already reaches the panel.
    engine.SetParameterBlockClient(&panel);
    // A KVN's protection level and passwords as its panel shows them.
    params::KvnProtection protection(engine);
    engine.DevicePathOverride = setup.DevicePath;
    engine.FormShow();

    EngineEnding ending(engine);
    ending.WatchOneStation(address, PortLabel(setup));
    // The panel is complete at the first cycle end after it was shown: the whole parameter
    // block (or a protected KVN's short path) lies between.
    bool panelShown = false;
    // Tells the interrupt handler below whether the output is complete.
    bool printed = false;
    // Runs at the end of each polling cycle. If the panel is first seen shown at the end of cycle
    // 5, that call only notes it, and the end of cycle 6 prints the fields.
    engine.CycleCompleted = [&] {
        // After Finish or an interrupt further cycle ends may still arrive; without this test they
        // could print the panel again.
        if (ending.Stopping()) return;
        if (!panelShown) {
            panelShown = engine.State().ParameterPanelShown;
            return;
        }
        const monitor::MonitorStation& station = engine.Station(0);
        // The heading is for the text form only. In JSON each object carries the station address
        // itself, so every line can be read alone.
        if (!json)
            PrintLine(QString("station %1 %2")
                          .arg(station.Address)
                          .arg(FromStd(link::ModelName(station.Status.Model))));
        for (const params::PanelField& f : params::ShownFields(panel, engine.Display())) {
            if (json) {
                QJsonObject o;
                o["station"] = station.Address;
                o["name"] = FromStd(f.Name);
                o["caption"] = FromStd(f.Caption);
                o["value"] = FromStd(f.Value);
                PrintJson(o);
            } else {
                PrintLine(Said(f.Name) + "\t" + Said(f.Caption) + "\t" + Said(f.Value));
            }
        }
        printed = true;
        ending.Finish(kExitOk);
    };
    // Interrupted before the panel was printed: nothing was shown, which is no success.
    ending.EndOnInterrupt(kExitOk, [&] {
        return printed ? QString() : QString("interrupted before the parameter panel was read");
    });
    // The address goes into slot 0, the slot the cycle-end handler reads, before that slot is
    // started.
    engine.ComAddr0Change(0, address);
    engine.RunBt0Click(0);
    return ending.Exec();
}

}  // namespace

// Element 0 is the program and element 1 the verb, so the sub-command has to come directly after
// "params": with "params --station 3 show" the word tested is "--station", which is reported as
// unknown.
int RunParams(const QStringList& arguments) {
    const QString sub = arguments.size() > 2 ? arguments[2] : QString();
    if (sub == "show") return RunParamsShow(arguments);
    if (sub == "password") return RunParamsPassword(arguments);
    if (sub == "set") return RunParamsSet(arguments);
    if (sub == "upload") return RunParamsUpload(arguments);
    if (sub == "download") return RunParamsDownload(arguments);
    if (sub == "broadcast") return RunParamsBroadcast(arguments);
    if (sub == "compare") return RunParamsCompare(arguments);
    if (sub == "info") return RunParamsInfo(arguments);
    if (sub == "--help" || sub == "-h") {
        PrintLine(ParamsHelp());
        return kExitOk;
    }
    PrintError(sub.isEmpty() ? "params: give a sub-command (show, set, password, upload, download, "
                               "broadcast, compare, info)"
                             : "params: unknown sub-command '" + sub + "'");
    // Help that was asked for goes through PrintLine with kExitOk; the same text after a mistake
    // goes through PrintError with kExitUsage.
    PrintError(ParamsHelp());
    return kExitUsage;
}

}  // namespace korvex::cli
