#pragma once

#include <QStringList>

namespace korvex::cli {

// Each verb takes the whole argument list (program name, verb, options) and returns the exit code.
int RunPorts(const QStringList& arguments);
int RunSend(const QStringList& arguments);
int RunMonitor(const QStringList& arguments);
int RunParams(const QStringList& arguments);
int RunProgram(const QStringList& arguments);
// A KV7's menu level and hide attributes: read, write, show.
int RunMenu(const QStringList& arguments);
// The recorder headless, and a record file as CSV.
int RunRecord(const QStringList& arguments);
int RunExport(const QStringList& arguments);
// Firmware images (.kvc): describe one, write one into a controller.
int RunFirmware(const QStringList& arguments);
// The controller simulator on a pseudo-terminal, with korvex-sim's arguments.
int RunSim(const QStringList& arguments);
// Link re-configuration of a KVN: new station address and link settings.
int RunReconfig(const QStringList& arguments);
// The search for controllers on the line.
int RunScan(const QStringList& arguments);

// The command-line front end: dispatches to the verbs, --help and --version.
int RunCli(const QStringList& arguments);

}  // namespace korvex::cli
