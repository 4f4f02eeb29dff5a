// Home Assistant's MQTT discovery for korvex-cli monitor --mqtt --mqtt-discovery: a device
// per station whose PV and SV are sensors and whose alarms are binary sensors, read from the
// station's state topic and available while both the program and the station are.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cli/monitor_report.h"

namespace korvex::cli {

inline constexpr const char* kDiscoveryPrefix = "homeassistant";

// Topic and retained payload of each discovery config of `report`'s station, whose topics
// start with `base` (PREFIX/LINE).
std::vector<std::pair<std::string, std::string>> DiscoveryConfigs(const std::string& base,
                                                                  const std::string& line,
                                                                  const SlotReport& report);

}  // namespace korvex::cli
