// The [monitor] section of the settings file: the line a service watches (its port and link
// settings, the stations, the line's name, the record folder), used where the command line does
// not say otherwise. The broker is in [mqtt].
//
//   [monitor]
//   Port = /dev/ttyUSB0
//   Baud = 9600
//   Parity = even
//   DataBits = 7
//   StopBits = 1
//   Framing = ascii
//   Stations = 1, 2, 5
//   Line = line1
//   RecordDir = /var/lib/korvex
#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <optional>

#include "cli/cli_common.h"

namespace korvex::link {
class ConfigFile;
}

namespace korvex::cli {

struct MonitorFileSettings {
    // By the name of the option they stand for: port, baud, parity, data-bits, stop-bits,
    // framing.
    std::map<QString, FileOption> LinkOptions;
    std::optional<FileOption> Stations, Line, RecordDir;
};

MonitorFileSettings LoadMonitorSettings(const link::ConfigFile& config);

// "1, 2, 5" or "1 2 5": the addresses of a Stations setting.
QStringList SplitStations(const QString& value);

}  // namespace korvex::cli
