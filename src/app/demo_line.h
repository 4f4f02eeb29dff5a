// The demonstration line of `korvex --demo`: simulated controllers of every family on an
// in-process line, reached through a COM number of its own, so that the program can be tried
// without a controller or a serial adapter.
#pragma once

#include <filesystem>
#include <string>

#include "link/clock.h"
#include "link/com_port_table.h"
#include "link/controller_words.h"
#include "sim/line.h"
#include "sim/sim_port.h"

namespace korvex::app {

inline constexpr const char* kDemoDevice = "sim:demo";

class DemoLine {
  public:
    // The controllers listen at the program's default link settings (9600 7E1 ASCII), but
    // one, which answers in RTU (9600 8E1).
    // They expect the same controller words as the program (korvex.conf [controller]).
    DemoLine(link::Scheduler& scheduler, const link::ControllerWords& words);
    DemoLine(const DemoLine&) = delete;
    DemoLine& operator=(const DemoLine&) = delete;

    // Puts the line into the table at the lowest COM number nothing else uses; returns that
    // number, 0 when all twelve are taken.
    int AddTo(link::ComPortTable& table) const;

    // One port for each of the program's port components: the main window's two and the
    // monitor's own.
    sim::SimPort& MainPort() { return m_main; }
    sim::SimPort& Port1() { return m_port1; }
    sim::SimPort& MonitorPort() { return m_monitor; }
    sim::SimLine& Line() { return m_line; }

  private:
    sim::SimLine m_line;
    sim::SimPort m_main;
    sim::SimPort m_port1;
    sim::SimPort m_monitor;
};

// The settings file of demo mode, apart from the operator's own.
std::filesystem::path DemoSettingsFile();

// Makes the settings file name the demo line's COM number, keeping the rest of a word that
// is already there; a missing file gets the default link settings. Returns a message when
// the file cannot be written, empty otherwise.
std::string PointSettingsAtDemoLine(const std::filesystem::path& file, int comNumber);

}  // namespace korvex::app
