// `korvex --screenshots DIR`: every window rendered offscreen into PNG files, for a reviewer
// without a display. The main window is shown with the tester after one exchange with the
// demonstration line.
#pragma once

#include <QString>
#include <filesystem>
#include <string_view>

#include "link/program_state.h"
#include "monitor/ui/tp_monitor.h"
#include "platform/widgets/message_sink.h"
#include "shell/ui/main_form.h"
#include "sim/line.h"

namespace korvex::app {

// Messages go to standard error: nobody is there to click a box.
class StderrMessageSink final : public platform::MessageSink {
  public:
    void Show(QWidget* parent, std::string_view text) override;
};

// Returns the exit status: 0 when every picture was written.
// The monitor is shown polling two stations of the demonstration line `line`, then copying
// one KVM's parameters to the other, in the middle of the download and with its report.
int TakeScreenshots(const QString& folder, shell::TMainForm& mainForm, monitor::TPMonitor& monitor,
                    link::ProgramState& state, const std::filesystem::path& settingsFile,
                    platform::MessageSink& messages, sim::SimLine& line);

}  // namespace korvex::app
