// `korvex --screenshots DIR`: every window rendered offscreen into PNG files, for a reviewer
// without a display. The main window is shown with the tester after one exchange with the
// demonstration line.
#pragma once

#include <QString>
#include <QStringList>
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

// The texts check of the walk: the windows in `Windows` (the pictures' names without ".png";
// all of them when empty) are read as each picture is taken, and every text of theirs with a
// Chinese character lands in `Found` ("picture: widget: text").
struct TextCheck {
    QStringList Windows;
    QStringList Found;
};

// Returns the exit status: 0 when every picture was written (and, with a check, nothing found).
// The monitor is shown polling two stations of the demonstration line `line`, then copying
// one KVM's parameters to the other, in the middle of the download and with its report.
int TakeScreenshots(const QString& folder, shell::TMainForm& mainForm, monitor::TPMonitor& monitor,
                    link::ProgramState& state, const std::filesystem::path& settingsFile,
                    platform::MessageSink& messages, sim::SimLine& line,
                    TextCheck* check = nullptr);

}  // namespace korvex::app
