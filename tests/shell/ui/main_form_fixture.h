// A main window on two in-process ports and a manual clock, with its settings file in a
// temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "link/clock.h"
#include "link/link_settings.h"
#include "link/program_state.h"
#include "shell/ui/main_form.h"
#include "sim/sim_port.h"
#include "ui_support.h"

namespace korvex::testing {

struct MainFormFixture : ::testing::Test {
    QTemporaryDir folder;
    link::ManualClock clock;
    link::ProgramState state;
    sim::SimPort mainPort{clock, "sim:main"};
    sim::SimPort port1{clock, "sim:port1"};
    RecordingSink messages;
    std::unique_ptr<shell::TMainForm> form;
    // The main window only shows its monitor: any window stands in for it here.
    std::unique_ptr<QWidget> monitor;

    std::filesystem::path SettingsFile() const {
        return std::filesystem::path(folder.path().toStdString()) / link::kSettingsFileName;
    }
    std::string SettingsText() const {
        std::ifstream in(SettingsFile(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void WriteSettings(int word) const { std::ofstream(SettingsFile()) << word; }

    // COM1 is the simulated line, COM3 a legacy port.
    static platform::ComPortListing Ports() {
        platform::ComPortListing l;
        auto& com1 = l.Table.Ports[1];
        com1 = {true, "sim:main", "", link::ComPortSource::Simulated};
        auto& com3 = l.Table.Ports[3];
        com3 = {true, "/dev/ttyS2", "", link::ComPortSource::Legacy};
        return l;
    }

    void MakeForm() {
        shell::MainFormContext c{state, mainPort, port1, clock, messages, SettingsFile(), &Ports};
        form = std::make_unique<shell::TMainForm>(c);
        monitor = std::make_unique<QWidget>(form.get(), Qt::Window);
        form->SetMonitor(monitor.get());
    }
    void TearDown() override {
        monitor.reset();
        form.reset();
    }
};

}  // namespace korvex::testing
