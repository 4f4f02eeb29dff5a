// Start-up as the operator sees it: the main window is drawn before the COM ports are listed
// (once, before the settings are read and before any window can use a port), and the windows
// it does not show at start, the monitor and the traffic log, are built when first opened.
#include <QApplication>
#include <QEvent>
#include <QTest>
#include <string>
#include <vector>

#include "main_form_fixture.h"
#include "shell/ui/traffic_log.h"

namespace korvex::testing {
namespace {

// Counts the frames the window draws, and keeps the platform from activating it (no window
// manager), so that only the start-up activation runs.
class FrameCounter final : public QObject {
  public:
    explicit FrameCounter(QWidget& window) : m_window(window) { window.installEventFilter(this); }
    ~FrameCounter() override { m_window.removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++Frames;
        return event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowActivate;
    }
    int Frames = 0;

  private:
    QWidget& m_window;
};

struct StartUpFixture : MainFormFixture {
    // A main window whose port listing says when it ran; `warnings` come with the listing.
    void MakeCountingForm(std::vector<std::string> warnings = {}) {
        shell::MainFormContext c{state, mainPort, port1, clock, messages, SettingsFile(), {}};
        c.ListComPorts = [this, warnings] {
            ++Listings;
            FramesAtListing = frames ? frames->Frames : 0;
            SettingsReadAtListing = state.LinkSettings.Loaded;
            platform::ComPortListing listing = Ports();
            listing.Warnings = warnings;
            return listing;
        };
        form = std::make_unique<shell::TMainForm>(c);
        frames = std::make_unique<FrameCounter>(*form);
    }
    void TearDown() override {
        frames.reset();
        MainFormFixture::TearDown();
    }
    std::unique_ptr<FrameCounter> frames;
    int Listings = 0;
    int FramesAtListing = -1;
    bool SettingsReadAtListing = true;
};

TEST_F(StartUpFixture, ThePortsAreListedOnceAfterTheFirstFrameBeforeTheSettingsAreRead) {
    WriteSettings(3 * 256 + 0x30 + 0x80);  // COM3, 19200, RTU
    MakeCountingForm();
    EXPECT_EQ(Listings, 0) << "building the window lists nothing";
    EXPECT_FALSE(state.ComPorts.Ports[3].Present);
    form->show();
    QTest::qWait(50);
    ASSERT_EQ(Listings, 1);
    EXPECT_GT(FramesAtListing, 0) << "the window was drawn first";
    EXPECT_FALSE(SettingsReadAtListing) << "the settings come after the ports";
    EXPECT_TRUE(state.ComPorts.Ports[3].Present);
    EXPECT_TRUE(state.LinkSettings.Loaded);
    EXPECT_EQ(state.LinkSettings.ComNumber, 3);
    // Later activations and entries use the table as it was listed.
    form->FormActivate();
    ModalWatcher modals;
    form->Open(shell::MainEntry::PcLink);
    EXPECT_EQ(modals.Seen, std::vector<std::string>{"Protocol"});
    EXPECT_EQ(Listings, 1);
}

// On a first start what could not be used of the configuration is said before the settings
// dialog comes, and the dialog finds the ports listed.
TEST_F(StartUpFixture, ListingWarningsComeBeforeTheFirstStartDialog) {
    MakeCountingForm({"[ports] COM13 = /dev/ttyUSB9: 不是 COM1 至 COM12"});
    ModalWatcher modals;
    std::size_t warningsAtDialog = 0;
    bool portsAtDialog = false;
    modals.Act = [&](QWidget& w, std::size_t) {
        warningsAtDialog = messages.Texts.size();
        portsAtDialog = state.ComPorts.Ports[3].Present;
        w.findChild<QPushButton*>("CancelBt")->click();
    };
    form->show();
    QTest::qWait(50);
    ASSERT_EQ(modals.Seen, std::vector<std::string>{"Protocol"});
    EXPECT_EQ(warningsAtDialog, 1u);
    EXPECT_TRUE(portsAtDialog);
    EXPECT_EQ(messages.Texts,
              std::vector<std::string>{"[ports] COM13 = /dev/ttyUSB9: 不是 COM1 至 COM12"});
}

// An entry chosen before any activation (a window never drawn nor activated) lists the ports
// itself: the link settings dialog never opens on an empty table.
TEST_F(StartUpFixture, AnEntryBeforeTheStartUpActivationListsThePorts) {
    WriteSettings(256 + 36);
    MakeCountingForm();
    ModalWatcher modals;
    bool portsAtDialog = false;
    modals.Act = [&](QWidget& w, std::size_t) {
        portsAtDialog = state.ComPorts.Ports[3].Present;
        w.findChild<QPushButton*>("CancelBt")->click();
    };
    form->PROTOCOL1Click();
    EXPECT_EQ(Listings, 1);
    EXPECT_EQ(modals.Seen, std::vector<std::string>{"Protocol"});
    EXPECT_TRUE(portsAtDialog);
}

// The monitor is built when it is first opened, once; refused while another window holds the
// port, it is not built at all.
TEST_F(StartUpFixture, TheMonitorIsBuiltWhenFirstOpened) {
    WriteSettings(256 + 36);
    MakeCountingForm();
    int built = 0;
    form->SetMonitorFactory([&]() -> QWidget* {
        ++built;
        monitor = std::make_unique<QWidget>(form.get(), Qt::Window);
        return monitor.get();
    });
    form->show();
    QTest::qWait(50);
    EXPECT_EQ(built, 0);
    state.PortOwner = link::owner::Recorder;
    form->MONITOR1Click();
    EXPECT_EQ(built, 0) << "refused: the recorder holds the port";
    state.PortOwner = link::owner::None;
    form->MONITOR1Click();
    ASSERT_EQ(built, 1);
    EXPECT_TRUE(monitor->isVisible());
    monitor->hide();
    form->MONITOR1Click();
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(monitor->isVisible());
}

// The traffic log listens only while shown: it is built when first opened, and hears the
// exchanges from then on.
TEST_F(StartUpFixture, TheTrafficLogIsBuiltWhenFirstOpened) {
    WriteSettings(256 + 36);
    MakeCountingForm();
    form->show();
    QTest::qWait(50);
    const auto logs = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) n += w->objectName() == "TrafficLog";
        return n;
    };
    EXPECT_EQ(logs(), 0);
    form->TRAFFICLOG1Click();
    EXPECT_EQ(logs(), 1);
    EXPECT_TRUE(form->TrafficLog().isVisible());
    EXPECT_TRUE(form->TrafficLog().Listening());
    form->TRAFFICLOG1Click();
    EXPECT_EQ(logs(), 1);
}

}  // namespace
}  // namespace korvex::testing
