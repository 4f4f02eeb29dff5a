// The monitor's sentences that carry values, composed in each language: in Chinese byte for
// byte as they always were, in English whole English sentences around the values.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>

#include "link/device_return.h"
#include "link/frame_codec.h"
#include "link/tr.h"
#include "monitor/control_names.h"
#include "monitor/status_view.h"
#include "platform/translation.h"
#include "test_support.h"

namespace korvex::monitor {
namespace {

using testing::SimRig;

class InEachLanguage : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(
            platform::InstallLanguageCode(*QCoreApplication::instance(), English() ? "en" : "zh"));
    }
    void TearDown() override { platform::InstallLanguageCode(*QCoreApplication::instance(), "zh"); }
    bool English() const { return GetParam(); }
};

TEST_P(InEachLanguage, TheMonitorMenuNamesEachSlotAndWhetherItIsPolled) {
    DisplayData d;
    ShowSlotConnection(d, 1, true);
    EXPECT_EQ(d.At(names::MonitorItem(1)).Text,
              English() ? "Monitor slot 2 (connected)" : "监控机台 2 (联机中)");
    ShowSlotConnection(d, 3, false);
    EXPECT_EQ(d.At(names::MonitorItem(3)).Text, English() ? "Monitor slot 4" : "监控机台 4");
}

TEST_P(InEachLanguage, ARefusalAfterTheUnlockNamesTheUnlockWordAfterTheControllersText) {
    SimRig rig;
    sim::Controller& kvn = rig.Add(sim::Family::KVN, 1);
    ASSERT_TRUE(kvn.SetProtection(3, 0x01));
    rig.Start(0, 1);
    rig.RunRequests(2 + 8);
    ASSERT_TRUE(rig.engine.RequestParameterWrite(0x471D, 12, true));
    rig.clock.RunUntil([&] { return rig.engine.Station(0).ErrorCount > 0; }, 10'000);
    // The controller's own text, as the catalogue has it in this language.
    const std::string refusal = text::Tr(link::ExceptionReplyMessage(0x86, kNotAllowedNow));
    EXPECT_EQ(rig.View(names::ErrMessage).Text,
              refusal + (English() ? " (refused after the unlock: check UnlockWord under "
                                     "[controller] in korvex.conf)"
                                   : " (解锁后仍被拒绝,请检查 korvex.conf 中 [controller] 的 "
                                     "UnlockWord)"));
}

TEST_P(InEachLanguage, TheDeviceGoingAwayAndComingBackIsOneSentenceEachTime) {
    testing::ScriptRig rig;
    rig.AddKvm(1);
    std::string portSays, lost, back;
    rig.engine.DeviceLost = [&](const link::PortError& e, const std::string& t) {
        portSays = e.Message;
        lost = t;
    };
    rig.engine.DeviceBack = [&](const std::string& t) { back = t; };
    rig.Start(0, 1);
    rig.RunRequests(12);
    rig.port.FailOpenWith(link::PortErrorKind::NoSuchDevice);
    rig.port.Disconnect();
    ASSERT_FALSE(portSays.empty());
    EXPECT_EQ(lost, text::Tr(portSays) +
                        (English() ? "; monitoring goes on, waiting for the device to come back..."
                                   : ", 监控继续, 等待装置重新连接 ..."));
    EXPECT_EQ(rig.View(names::ErrMessage).Text, lost);
    rig.port.FailOpenWith(link::PortErrorKind::None);
    rig.clock.AdvanceBy(link::kDeviceRetryMs);
    EXPECT_EQ(back, rig.port.DeviceName() +
                        (English() ? " is back; monitoring goes on" : " 已重新连接, 监控继续"));
}

INSTANTIATE_TEST_SUITE_P(ChineseAndEnglish, InEachLanguage, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "English" : "Chinese"; });

}  // namespace
}  // namespace korvex::monitor
