#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>

#include "link/catalogue.h"
#include "main_form_fixture.h"
#include "platform/widgets/message_sink.h"
#include "setup/ui/protocol_window.h"
#include "shell/ui/about_box.h"
#include "shell/ui/tester_panel.h"

namespace korvex::testing {
namespace {

using shell::MainEntry;

TEST_F(MainFormFixture, RefusesEveryEntryWhoseWindowWouldTakeAPortAnotherHolds) {
    WriteSettings(256 + 36);
    MakeForm();
    form->FormActivate();
    ModalWatcher modals;
    // What comes up when the entry opens.
    const char* windows[] = {"Protocol", "Protocol", "PMonitor", "PRecord",
                             "TESTPL",   "FWUpdate", "ABOUT"};
    // Rows: PortOwner 0..5; columns: PC link, controller link, monitor, recorder, tester,
    // firmware, about.
    const bool opens[6][7] = {
        {true, true, true, true, true, true, true},
        {false, false, false, false, true, false, true},
        {false, true, false, false, false, false, true},
        {false, false, true, false, false, false, true},
        {false, false, false, true, false, false, true},
        {false, false, false, false, false, true, true},
    };
    for (int owner = 0; owner <= 5; ++owner) {
        for (std::size_t e = 0; e < shell::kMainEntries.size(); ++e) {
            state.PortOwner = owner;
            messages.Texts.clear();
            modals.Seen.clear();
            monitor->hide();
            form->TESTPL().hide();
            form->Open(shell::kMainEntries[e]);
            bool opened = !modals.Seen.empty() && modals.Seen[0] == windows[e];
            if (shell::kMainEntries[e] == MainEntry::Monitor) opened = monitor->isVisible();
            if (shell::kMainEntries[e] == MainEntry::Tester) opened = !form->TESTPL().isHidden();
            const std::string where = "owner " + std::to_string(owner) + " " + windows[e];
            EXPECT_EQ(opened, opens[owner][e]) << where;
            if (opens[owner][e]) {
                EXPECT_TRUE(messages.Texts.empty()) << where;
            } else {
                ASSERT_EQ(messages.Texts.size(), 1u) << where;
                EXPECT_EQ(messages.Texts[0], link::msg::PortInUse) << where;
                EXPECT_TRUE(modals.Seen.empty()) << where;
            }
        }
    }
}

TEST_F(MainFormFixture, FirstStartRunsTheSettingsDialogUntilSaved) {
    MakeForm();
    ModalWatcher modals;
    modals.Act = [this](QWidget& w, std::size_t n) {
        auto* dialog = dynamic_cast<setup::TProtocol*>(&w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(state.MainPortClient, link::MainPortClientKind::LinkSetup);
        // The default word: the first present port, 9600 7E1 ASCII.
        EXPECT_TRUE(dialog->findChild<QRadioButton*>("COM1")->isChecked());
        if (n == 1)
            dialog->findChild<QPushButton*>("CancelBt")->click();
        else
            dialog->findChild<QPushButton*>("OKBt")->click();
    };
    form->FormActivate();
    ASSERT_EQ(modals.Seen.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
    EXPECT_EQ(state.MainPortClient, link::MainPortClientKind::Tester);

    form->FormActivate();  // cancelled: back at the next activation
    ASSERT_EQ(modals.Seen.size(), 2u);
    EXPECT_EQ(SettingsText(), "292");
    EXPECT_EQ(state.LinkSettings.ComNumber, 1);

    form->FormActivate();
    EXPECT_EQ(modals.Seen.size(), 2u);
    EXPECT_TRUE(state.LinkSettings.Loaded);
}

// On a first start a cancelled settings dialog leaves the operator in the main window: the
// activation its own closing gives the window does not bring it back, so "离开" or the
// window's close can end the program; a later activation brings the dialog back.
TEST_F(MainFormFixture, ACancelledFirstStartDialogLetsTheOperatorLeave) {
    MakeForm();
    ModalWatcher modals;
    modals.Act = [](QWidget& w, std::size_t) { w.findChild<QPushButton*>("CancelBt")->click(); };
    form->show();
    QApplication::setActiveWindow(form.get());
    QTest::qWait(50);
    ASSERT_EQ(modals.Seen, std::vector<std::string>{"Protocol"});
    // The platform makes the main window active again once the dialog has gone.
    QApplication::setActiveWindow(form.get());
    QTest::qWait(50);
    EXPECT_EQ(modals.Seen.size(), 1u) << "the dialog came straight back";

    // The operator goes to another window and back: the dialog returns.
    QApplication::setActiveWindow(monitor.get());
    QApplication::setActiveWindow(form.get());
    QTest::qWait(50);
    EXPECT_EQ(modals.Seen.size(), 2u);
    QApplication::setActiveWindow(form.get());
    QTest::qWait(50);
    ASSERT_EQ(modals.Seen.size(), 2u);
    form->EXIT1Click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
}

TEST_F(MainFormFixture, ClosingAModalWindowActivatesTheMainWindowAgain) {
    MakeForm();
    ModalWatcher modals;
    modals.Act = [this](QWidget& w, std::size_t) {
        if (auto* cancel = w.findChild<QPushButton*>("CancelBt")) {
            cancel->click();
            return;
        }
        // While the about box is up, the settings file goes away.
        std::filesystem::remove(SettingsFile());
        static_cast<QDialog&>(w).accept();
    };
    form->show();
    form->activateWindow();
    QTest::qWait(100);
    // The first activation opens the settings dialog; the activation its closing causes
    // comes while the first one still runs and does not open it again.
    EXPECT_EQ(modals.Seen, std::vector<std::string>{"Protocol"});

    WriteSettings(256 + 36);
    form->ABOUT1Click();
    // Back from the about box the window is active again and finds no settings file.
    EXPECT_EQ(modals.Seen, (std::vector<std::string>{"Protocol", "ABOUT", "Protocol"}));
    EXPECT_FALSE(state.LinkSettings.Loaded);
}

TEST_F(MainFormFixture, CarriesItsCaptionMenusAndToolBar) {
    MakeForm();
    EXPECT_EQ(form->windowTitle(), QString("Korvex控制器通讯程序 1.0017 版"));
    QStringList menus;
    for (QAction* a : form->menuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus, (QStringList{"通讯设定", "程序集", "语言", "离开", "关于"}));
    auto entries = [this](const char* menu) {
        QStringList l;
        for (QAction* a : form->findChild<QMenu*>(menu)->actions()) l << a->text();
        return l;
    };
    EXPECT_EQ(entries("N1"), (QStringList{"计算机通讯协议", "KVN通讯协议", "通讯记录"}));
    EXPECT_EQ(form->findChild<QMenu*>("N1")->actions().back()->objectName(), "TRAFFICLOG1");
    EXPECT_EQ(entries("N2"), (QStringList{"监控程序", "纪录程序", "单一指令测试", "轫体更新程序"}));

    QStringList hints;
    for (QAction* a : form->findChild<QToolBar*>("ToolBar1")->actions())
        hints << (a->isSeparator() ? QString("|") : a->toolTip());
    EXPECT_EQ(hints,
              (QStringList{"计算机通讯协议设定", "KVN通讯协议设定", "|", "监控程序", "纪录程序",
                           "单一指令测试", "轫体更新程序", "|", "关闭本程序", "|", "关于本程序"}));
    EXPECT_FALSE(form->Timer1.Enabled());
    EXPECT_EQ(form->Timer1.Interval(), 1500);
    EXPECT_TRUE(form->TESTPL().isHidden());
}

// Scaled to a tall screen, the menus, the message boxes and the dialogs the main window opens
// take its font, and every tool-bar icon fills the bar's icon size.
TEST_F(MainFormFixture, MenusBoxesDialogsAndIconsScaleWithTheWindow) {
    WriteSettings(256 + 36);
    MakeForm();
    form->show();
    form->resize(1400, 1080);
    QApplication::processEvents();
    const int pixels = QFontInfo(form->font()).pixelSize();
    ASSERT_GT(pixels, QFontInfo(QApplication::font()).pixelSize());
    for (const char* menu : {"N1", "N2"})
        EXPECT_EQ(QFontInfo(form->findChild<QMenu*>(menu)->font()).pixelSize(), pixels) << menu;

    auto* bar = form->findChild<QToolBar*>("ToolBar1");
    for (QAction* a : bar->actions()) {
        if (a->isSeparator()) continue;
        SCOPED_TRACE(a->objectName().toStdString());
        EXPECT_EQ(a->icon().actualSize(bar->iconSize()), bar->iconSize());
    }

    ModalWatcher modals;
    std::vector<int> fonts;
    modals.Act = [&fonts](QWidget& w, std::size_t) {
        fonts.push_back(QFontInfo(w.font()).pixelSize());
        if (auto* cancel = w.findChild<QPushButton*>("CancelBt"))
            cancel->click();  // the settings dialog closes only through its buttons
        else
            static_cast<QDialog&>(w).reject();
    };
    platform::QtMessageSink boxes;
    boxes.Show(form.get(), "通讯端口不存在");
    form->PROTOCOL1Click();
    form->FWUPDATE1Click();
    EXPECT_EQ(fonts, (std::vector<int>{pixels, pixels, pixels}));
}

TEST_F(MainFormFixture, ToolButtonsRunTheHandlersOfTheirMenuEntries) {
    WriteSettings(256 + 36);
    MakeForm();
    ModalWatcher modals;
    const std::pair<const char*, const char*> pairs[] = {
        {"ToolButton1", "Protocol"}, {"ToolButton2", "Protocol"}, {"ToolButton3", "PRecord"},
        {"ToolButton6", "FWUpdate"}, {"ToolButton8", "ABOUT"},
    };
    for (const auto& [button, window] : pairs) {
        modals.Seen.clear();
        form->findChild<QAction*>(button)->trigger();
        ASSERT_EQ(modals.Seen.size(), 1u) << button;
        EXPECT_EQ(modals.Seen[0], window) << button;
    }
    form->findChild<QAction*>("ToolButton5")->trigger();
    EXPECT_TRUE(monitor->isVisible());
    form->findChild<QAction*>("ToolButton4")->trigger();
    EXPECT_FALSE(form->TESTPL().isHidden());
    EXPECT_FALSE(form->findChild<QToolBar*>("ToolBar1")->isEnabled());
    // The menus stay usable while the tester is open.
    EXPECT_TRUE(form->findChild<QAction*>("PROTOCOL1")->isEnabled());
}

TEST_F(MainFormFixture, ARecorderOrFirmwarePortThatGoesAwayIsReportedAndFreed) {
    WriteSettings(256 + 36);
    MakeForm();
    for (int owner : {link::owner::Recorder, link::owner::Firmware}) {
        messages.Texts.clear();
        state.PortOwner = owner;
        ASSERT_TRUE(port1.Open(nullptr));
        port1.Disconnect();
        ASSERT_EQ(messages.Texts.size(), 1u) << owner;
        EXPECT_NE(messages.Texts[0].find("sim:port1"), std::string::npos) << owner;
        EXPECT_EQ(state.PortOwner, link::owner::None) << owner;
    }
}

TEST(AboutBox, ShowsItsFourTextsAndTheLogo) {
    shell::TABOUT about;
    QStringList texts;
    for (int n = 1; n <= 4; ++n)
        texts << about.findChild<QLabel*>(QString("Label%1").arg(n))->text();
    EXPECT_EQ(texts, (QStringList{"Korvex数字控制器通讯程序", "仅供KVL,KVM,KVN.KV7系列使用",
                                  "软件版本 1.0.0.17", "建议使用最佳屏幕分辨率 800 x 600"}));
    QWidget* logo = about.findChild<QWidget*>("Image1");
    ASSERT_NE(logo, nullptr);
    // The logo is drawn: its picture is not one flat colour.
    const QImage picture = logo->grab().toImage();
    const QRgb corner = picture.pixel(picture.width() / 2, picture.height() / 2);
    bool varied = false;
    for (int y = 0; y < picture.height() && !varied; y += 4)
        for (int x = 0; x < picture.width() && !varied; x += 4)
            varied = picture.pixel(x, y) != corner;
    EXPECT_TRUE(varied);
}

}  // namespace
}  // namespace korvex::testing
