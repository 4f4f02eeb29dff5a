/*
 * Joins three simulated ports to one simulated line: what the program writes to a port goes to the
 * line, and the line's replies go back through the ports that are open. The constructor sets up
 * the controllers and these callbacks; AddTo then claims a COM number, which
 * PointSettingsAtDemoLine stores in the settings file. The callbacks capture this, so the object
 * must outlive their use.
 */
#include "app/demo_line.h"

#include "link/config_file.h"
#include "link/link_settings.h"

namespace korvex::app {

DemoLine::DemoLine(link::Scheduler& scheduler, const link::ControllerWords& words)
    : m_line(scheduler),
      m_main(scheduler, kDemoDevice),
      m_port1(scheduler, kDemoDevice),
      m_monitor(scheduler, kDemoDevice) {
    m_line.SetControllerWords(words);
    using sim::Family;
    const Family families[] = {Family::KVL, Family::KVM, Family::KVN, Family::KV7};
    // Each family takes two consecutive stations: KVL 1 and 2, KVM 3 and 4, KVN 5 and 6, KV7 7 and
    // 8.
    std::uint8_t station = 1;
    for (Family f : families) {
        m_line.Add(f, station++);
        m_line.Add(f, station++);
    }
    m_line.Add(Family::KVN, 10, sim::LineFormat{9600, 8, link::Parity::Even, 1, true});

    // The characters take their time on the wire, as they would at 9600 baud.
    sim::LineTiming timing;
    timing.WireTime = true;
    timing.TurnaroundMs = 5;
    m_line.SetTiming(timing);

    // Every component reaches the one line; only one of them is open at a time (PortOwner),
    // and the line's replies go to the one that is.
    for (sim::SimPort* p : {&m_main, &m_port1, &m_monitor}) {
        p->OnProgramWrite = [this](std::span<const std::uint8_t> bytes,
                                   const link::PortSettings& settings) {
            m_line.Receive(bytes, settings);
        };
        p->WireTimeOnTheLine = [this] { return m_line.Timing().WireTime; };
    }
    m_line.Transmit = [this](std::vector<std::uint8_t> bytes, std::int64_t delayMs) {
        // With every port closed the reply is dropped.
        for (sim::SimPort* p : {&m_main, &m_port1, &m_monitor})
            if (p->IsOpen()) p->DeliverToProgram(bytes, delayMs);
    };
}

int DemoLine::AddTo(link::ComPortTable& table) const {
    for (int n = 1; n <= link::kMaxComNumber; ++n) {
        link::ComPortEntry& e = table.Ports[static_cast<std::size_t>(n)];
        // An entry with a device path counts as taken even when its source is None.
        if (e.Source != link::ComPortSource::None || !e.DevicePath.empty()) continue;
        e.Present = true;
        e.DevicePath = kDemoDevice;
        e.Description = "Korvex demo line";
        e.Source = link::ComPortSource::Simulated;
        return n;
    }
    return 0;
}

std::filesystem::path DemoSettingsFile() {
    return link::ConfigFolder() / "demo" / link::kSettingsFileName;
}

std::string PointSettingsAtDemoLine(const std::filesystem::path& file, int comNumber) {
    link::LinkSettings s;
    int word = comNumber * 256 + 36;
    // The high byte holds the COM number and the low byte is kept: 1316 (5 * 256 + 36) becomes 804
    // for COM3.
    if (link::LoadLinkSettings(s, file)) word = comNumber * 256 + (s.Word & 0xFF);
    // A file that already holds this word is not written again.
    if (s.Loaded && s.Word == word) return {};
    const link::SaveOutcome out = link::SaveLinkSettings(s, word, file);
    return out.Failed ? out.Message + " (" + out.Detail + ")" : std::string();
}

}  // namespace korvex::app
