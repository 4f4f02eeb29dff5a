/*
 * Drives the link setup window TProtocol on a simulated port and judges it by its widgets and by
 * the file it leaves. Each test calls Show, which fills the program state and builds the window
 * from it; the test then finds widgets by object name and reads back their state, the collected
 * messages or the saved text. That text is one decimal number: port * 256 + baud index * 16 +
 * parity * 4, plus 2 for 8 data bits, 1 for 2 stop bits and 128 for RTU.
 */
#include "setup/ui/protocol_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "english_texts.h"
#include "link/catalogue.h"
#include "sim/sim_port.h"
#include "ui_support.h"

namespace korvex::setup {
namespace {

struct ProtocolWindowFixture : ::testing::Test {
    QTemporaryDir folder;
    link::ManualClock clock;
    link::ProgramState state;
    sim::SimPort port{clock};
    link::MainPortRouter router{state, port};
    testing::RecordingSink messages;
    // Last member, so destroyed first, while the state, router and sink it was built with still
    // exist. Null until Show runs.
    std::unique_ptr<TProtocol> window;

    std::filesystem::path File() const {
        return std::filesystem::path(folder.path().toStdString()) / link::kSettingsFileName;
    }
    // Binary mode keeps the bytes as written. A missing file gives an empty string just as an
    // empty one does, so a test that nothing was saved has to ask exists() instead.
    std::string FileText() const {
        std::ifstream in(File(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Fills in the state before the window is built from it. n is the COM number itself, not a
    // zero-based position. Ports are only added: a second call leaves those of the first present.
    void Show(int word, std::initializer_list<int> present,
              LinkSetupMode mode = LinkSetupMode::Pc) {
        for (int n : present)
            state.ComPorts.Ports[static_cast<std::size_t>(n)] = {
                true, "/dev/ttyUSB" + std::to_string(n), "", link::ComPortSource::Adapter};
        state.LinkSettings.Word = word;
        window = std::make_unique<TProtocol>(state, router, File(), mode, messages);
        window->show();
    }
    QRadioButton* Radio(const QString& name) { return window->findChild<QRadioButton*>(name); }
    // Sends mouse events instead of calling setChecked, so a disabled radio button stays as it
    // was.
    void Click(const QString& name) { QTest::mouseClick(Radio(name), Qt::LeftButton); }
};

TEST_F(ProtocolWindowFixture, OpensOnTheFirstPresentPortWithTheDevicesNamed) {
    // The word names COM5, which is not among the present ports 1 and 3, so the window falls back
    // to the first present one, COM1.
    Show(5 * 256 + 36, {1, 3});
    EXPECT_EQ(window->windowTitle(), QString("Korvex控制器通讯协议设定"));
    EXPECT_TRUE(Radio("COM1")->isChecked());
    for (int n = 1; n <= 12; ++n) {
        QRadioButton* b = Radio(QString("COM%1").arg(n));
        ASSERT_NE(b, nullptr) << n;
        EXPECT_EQ(b->text(), QString("COM%1").arg(n));
        EXPECT_EQ(b->isEnabled(), n == 1 || n == 3) << n;
    }
    EXPECT_EQ(Radio("COM3")->toolTip(), QString("COM3 (/dev/ttyUSB3)"));
    // 36 is 2 * 16 + 1 * 4: baud index 2 (9600), parity 1 (even), and zeros for 7 data bits, 1
    // stop bit and ASCII.
    EXPECT_TRUE(Radio("Baudrate2")->isChecked());
    EXPECT_TRUE(Radio("Parity1")->isChecked());
    EXPECT_TRUE(Radio("DataLen0")->isChecked());
    EXPECT_TRUE(Radio("StopBit0")->isChecked());
    EXPECT_TRUE(Radio("Format0")->isChecked());
    EXPECT_TRUE(messages.Texts.empty());

    window->findChild<QPushButton*>("OKBt")->click();
    // 1 * 256 + 36: the port fallen back to is saved with the untouched format, not the 5 the word
    // came with.
    EXPECT_EQ(FileText(), "292");
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ProtocolWindowFixture, ClickedChoicesAreSaved) {
    Show(256 + 36, {1, 3});
    Click("COM3");
    Click("Baudrate4");
    Click("Parity0");
    Click("StopBit1");
    Click("Format1");
    // RTU: 8 data bits, and the choice cannot be changed.
    EXPECT_TRUE(Radio("DataLen1")->isChecked());
    EXPECT_FALSE(window->findChild<QGroupBox*>("DataLen")->isEnabled());
    // ASCII frees the group again; 7 bits is then chosen so that the second switch to RTU has
    // something to override.
    Click("Format0");
    EXPECT_TRUE(window->findChild<QGroupBox*>("DataLen")->isEnabled());
    Click("DataLen0");
    Click("Format1");
    window->findChild<QPushButton*>("OKBt")->click();
    // 768 + 64 + 0 + 2 + 1 + 128 = 963. The 2 stands for the 8 data bits RTU imposed, although
    // DataLen0 was the last length clicked.
    EXPECT_EQ(FileText(), std::to_string(3 * 256 + 4 * 16 + 0 + 2 + 1 + 128));
}

TEST_F(ProtocolWindowFixture, ClosesOnlyThroughItsButtons) {
    Show(256 + 36, {1});
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    for (Qt::WindowType button : {Qt::WindowCloseButtonHint, Qt::WindowSystemMenuHint,
                                  Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
        EXPECT_FALSE(flags.testFlag(button)) << button;
    // Nothing to maximise.
    QTest::qWait(10);
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    // A window manager that minimises it anyway does not hide it.
    window->showMinimized();
    // Lets the event loop run, so that the state change and the window's answer to it are over
    // before the check.
    QTest::qWait(20);
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    // close() only asks, through a close event that a widget may ignore; here the window has to
    // stay.
    window->close();
    EXPECT_TRUE(window->isVisible());

    window->findChild<QPushButton*>("CancelBt")->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(std::filesystem::exists(File()));
    // The discovery button is there, and room for its panel.
    EXPECT_NE(window->findChild<QPushButton*>("AutoDetectBt"), nullptr);
    ASSERT_NE(window->findChild<QWidget*>("DetectPL"), nullptr);
    // isHidden() and not !isVisible(): the window itself is closed by now, so isVisible() would be
    // false for every child, whereas isHidden() tells whether the panel itself was hidden.
    EXPECT_TRUE(window->findChild<QWidget*>("DetectPL")->isHidden());
}

TEST_F(ProtocolWindowFixture, WithoutPortsItSaysSo) {
    // Port 13 lies beyond the twelve radio buttons and no port is present, so there is nothing to
    // fall back to: one message, and no port checked.
    Show(13 * 256 + 36, {});
    ASSERT_EQ(messages.Texts.size(), 1u);
    EXPECT_EQ(messages.Texts[0], link::msg::ComPortDoesNotExist);
    for (int n = 1; n <= 12; ++n) EXPECT_FALSE(Radio(QString("COM%1").arg(n))->isChecked()) << n;
}

TEST_F(ProtocolWindowFixture, ItsGroupsCarryTheirNamesAndItems) {
    Show(256 + 36, {1});
    const std::pair<const char*, QStringList> groups[] = {
        {"COMPort",
         {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9", "COM10", "COM11",
          "COM12"}},
        {"Baudrate", {"2400bps", "4800bps", "9600bps", "19200bps", "38400bps"}},
        {"Parity", {"None", "Even", "Odd"}},
        {"DataLen", {"7 Bits", "8 Bits"}},
        {"StopBit", {"1 Bit", "2 Bits"}},
        {"Format", {"ASCII", "RTU"}},
    };
    const char* titles[] = {"通讯端口", "传输速度", "同位位", "位长度", "停止位", "通讯格式"};
    int i = 0;
    for (const auto& [name, items] : groups) {
        auto* box = window->findChild<QGroupBox*>(name);
        ASSERT_NE(box, nullptr) << name;
        // titles runs parallel to groups. EXPECT_EQ evaluates its arguments once, so i moves on by
        // exactly one per group.
        EXPECT_EQ(box->title(), QString(titles[i++])) << name;
        QStringList texts;
        // findChildren returns siblings in child order, so the comparison checks the order of the
        // items as well as their texts.
        for (QRadioButton* b : box->findChildren<QRadioButton*>()) texts << b->text();
        EXPECT_EQ(texts, items) << name;
    }
    EXPECT_EQ(window->findChild<QPushButton*>("OKBt")->text(), QString("储存"));
    EXPECT_EQ(window->findChild<QPushButton*>("CancelBt")->text(), QString("取消"));
    EXPECT_EQ(window->findChild<QPushButton*>("AutoDetectBt")->text(), QString("侦测通讯协议"));
}

// In English the window and its search panel speak English.
TEST_F(ProtocolWindowFixture, InEnglishItsGroupsButtonsAndSearchPanelAreEnglish) {
    testing::EnglishInstalled english;
    Show(256 + 36, {1, 2});
    EXPECT_EQ(window->windowTitle(), "Korvex Controller Link Settings");
    EXPECT_EQ(window->findChild<QGroupBox*>("Baudrate")->title(), "Baud rate");
    EXPECT_EQ(testing::ChineseLeft(*window), std::vector<std::string>{});
    // Opening the search panel brings up further texts, so the window is searched for Chinese a
    // second time.
    window->findChild<QPushButton*>("AutoDetectBt")->click();
    EXPECT_EQ(testing::ChineseLeft(*window), std::vector<std::string>{});
    EXPECT_EQ(window->findChild<QComboBox*>("ParityPreSet")->itemText(0), "All");
}

// Both kinds of the window have their final size when they are shown, so that a window manager
// places them over the main window at that size; one resized just after showing was moved by
// the manager into the screen's corner.
TEST_F(ProtocolWindowFixture, OpensAtItsFinalSize) {
    for (const LinkSetupMode mode : {LinkSetupMode::Pc, LinkSetupMode::Controller}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Show(256 + 36, {1}, mode);
        // Taken before events are processed; a resize left to the event loop would show up as a
        // difference afterwards.
        const QSize shown = window->size();
        QApplication::processEvents();
        EXPECT_EQ(window->size(), shown);
        // Without this the next Show would build the new window while the old one was still alive,
        // since the assignment drops the old one last.
        window.reset();
    }
}

}  // namespace
}  // namespace korvex::setup
