// The recorder opens maximised with its frame, the title bar too, inside the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>

#include "../recorder_rig.h"
#include "recorder/ui/tp_record.h"

namespace korvex::recorder {
namespace {

TEST(TPRecordScreen, OpensMaximisedWithItsFrameInsideTheScreen) {
    link::ManualClock clock{0, {8, 0, 0, 0}};
    link::ProgramState state = testing::RecorderProgramState(false);
    sim::SimPort port{clock};
    link::Port1Router router{state, port};
    TPRecord window{state, router, clock, nullptr};
    window.show();
    QApplication::processEvents();
    const QRect room = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(window.isMaximized());
    EXPECT_TRUE(room.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
}

}  // namespace
}  // namespace korvex::recorder
