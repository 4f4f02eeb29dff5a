// The controller mode of the link setup window against simulated controllers on an in-process
// line with the manual clock: a KVN moved to a new station and baud through the window, its
// notice closed by Timer1, a KVM refused before anything is written, the window's lists.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "english_texts.h"
#include "firmware/ui/notice_window.h"
#include "setup/ui/controller_panel.h"
#include "setup/ui/protocol_window.h"
#include "sim/line.h"
#include "sim/sim_port.h"
#include "ui_support.h"

namespace korvex::setup {
namespace {

// COM1, 19200 bit/s, no parity, 8 data bits, 1 stop bit, ASCII.
constexpr int kWord19200_8N1 = 256 + 3 * 16 + 2;
const sim::LineFormat k19200_8N1{19200, 8, link::Parity::None, 1, false};

struct ReconfigWindowRig : ::testing::Test {
    ReconfigWindowRig() {
        state.ComPorts.Ports[1] = {true, "/dev/ttyUSB1", "", link::ComPortSource::Adapter};
        state.LinkSettings.Word = kWord19200_8N1;
        link::DecodeLinkSettings(state.LinkSettings);
        state.MainPortClient = link::MainPortClientKind::LinkSetup;
        sim::Attach(port, line);
        router.PortLost = [this](const link::PortError&) { ++ownPortLost; };
        // The main window's Timer1 in the link setup window's controller mode.
        timer1.OnTimer = [this] {
            timer1.SetEnabled(false);
            firmware::TDISPUPDATE::CloseShown();
        };
        window = std::make_unique<TProtocol>(state, router, "/nonexistent/link.ini",
                                             LinkSetupMode::Controller, messages);
        window->SetNoticeTimer(&timer1);
        window->show();
    }
    template <class T>
    T* Find(const char* name) {
        return window->Controller()->findChild<T*>(name);
    }
    void Choose(const char* list, int item) {
        auto* box = Find<QComboBox>(list);
        box->setCurrentIndex(item);
        emit box->activated(item);
    }
    void Type(const char* field, const char* text) {
        auto* edit = Find<QLineEdit>(field);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    QString Status() { return Find<QLabel>("AutoDetectLb")->text(); }
    bool Running() { return window->Controller()->Engine().Running(); }

    link::ManualClock clock;
    link::ProgramState state;
    sim::SimPort port{clock};
    sim::SimLine line{clock};
    link::MainPortRouter router{state, port};
    shell::WindowTimer timer1{clock};
    testing::RecordingSink messages;
    int ownPortLost = 0;
    std::unique_ptr<TProtocol> window;
};

TEST_F(ReconfigWindowRig, MovesStationOneToFiveAtANewBaud) {
    sim::Controller& kvn = line.Add(sim::Family::KVN, 1, k19200_8N1);
    EXPECT_EQ(Status(), QString("按下设定按键变更KVN通讯协议"));
    EXPECT_EQ(Find<QLineEdit>("BeforeAddr")->text(), QString("1"));
    // The lists open at the PC's settings.
    EXPECT_EQ(Find<QComboBox>("BaudPreSet")->currentText(), QString("19200"));
    EXPECT_EQ(Find<QComboBox>("ParityPreSet")->currentText(), QString("無同位位元"));
    EXPECT_EQ(Find<QComboBox>("AfterLength")->currentText(), QString("8 位"));
    EXPECT_EQ(Find<QComboBox>("AfterParity")->currentText(), QString("无同位位"));

    Type("AfterAddr", "5");
    Choose("AfterBaud", 0);    // 9600
    Choose("AfterParity", 1);  // even (before 7 bits, which without parity would take 2 stop bits)
    Choose("AfterLength", 0);  // 7 data bits
    ASSERT_TRUE(Find<QPushButton>("SETBt")->isEnabled());
    Find<QPushButton>("SETBt")->click();
    EXPECT_EQ(Status(), QString("KVN 通讯协议设定中"));
    EXPECT_FALSE(Find<QPushButton>("SetCloseBt")->isEnabled());

    ASSERT_TRUE(clock.RunUntil([] { return firmware::TDISPUPDATE::Shown() != nullptr; }, 5'000));
    QPointer<firmware::TDISPUPDATE> notice = firmware::TDISPUPDATE::Shown();
    EXPECT_EQ(notice->PWRLB1()->text(), QString("设定更改中..."));
    EXPECT_EQ(kvn.Station(), 5);
    EXPECT_EQ(Find<QLineEdit>("BeforeAddr")->text(), QString("5"));
    const std::size_t written = port.Writes.size();
    // Timer1 closes it after its 500 ms, and only then the next write goes out.
    clock.AdvanceBy(499);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(port.Writes.size(), written);
    clock.AdvanceBy(1);
    EXPECT_FALSE(notice->isVisible());
    EXPECT_FALSE(timer1.Enabled());
    ASSERT_TRUE(clock.RunUntil([&] { return !Running(); }, 5'000));

    const std::vector<std::uint8_t>& step1 = port.Writes[written - 1].Bytes;
    EXPECT_EQ(std::string(step1.begin(), step1.end()), ":0106470B05A5FD\r\n");
    EXPECT_EQ(port.Writes.back().Bytes[1], '0');
    EXPECT_EQ(port.Writes.back().Bytes[2], '5');
    EXPECT_EQ(port.Writes.back().Settings.Baud, 9600);
    EXPECT_EQ(kvn.Format(), (sim::LineFormat{9600, 7, link::Parity::Even, 1, false}));
    EXPECT_EQ(Status(), QString("KVN 通讯协议设定完成"));
    EXPECT_EQ(Find<QProgressBar>("DetectBar")->value(), 3);
    EXPECT_EQ(Find<QComboBox>("BaudPreSet")->currentText(), QString("9600"));
    EXPECT_EQ(Find<QComboBox>("LengthPreSet")->currentText(), QString("7 位元"));
    EXPECT_EQ(state.PortOwner, link::owner::None);
    EXPECT_TRUE(Find<QPushButton>("SETBt")->isEnabled());
    EXPECT_TRUE(messages.Texts.empty());
}

TEST_F(ReconfigWindowRig, AKvmOrNobodyIsWrittenNothing) {
    line.Add(sim::Family::KVM, 1, k19200_8N1);
    struct Case {
        const char* station;  // nobody answers at 2
        const char* status;
    };
    const Case cases[] = {
        {"1", "站号 1 是 KVM, 不是 KVN: 未写入任何设定"},
        {"2", "接收愈时,设定失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        const std::size_t before = port.Writes.size();
        Type("BeforeAddr", c.station);
        Type("AfterAddr", "9");
        Find<QCheckBox>("SyncChk")->setChecked(true);
        Find<QPushButton>("SETBt")->click();
        ASSERT_TRUE(clock.RunUntil([&] { return !Running(); }, 5'000));
        EXPECT_EQ(Status(), QString::fromUtf8(c.status));
        EXPECT_EQ(port.Writes.size(), before + 1);  // the identification request only
        EXPECT_EQ(firmware::TDISPUPDATE::Shown(), nullptr);
        EXPECT_TRUE(Find<QPushButton>("SETBt")->isEnabled());
        EXPECT_TRUE(Find<QComboBox>("AfterBaud")->isEnabled());
        EXPECT_EQ(state.PortOwner, link::owner::None);
    }
}

TEST_F(ReconfigWindowRig, CloseEndsTheModeAndGivesTheRouterBack) {
    line.Add(sim::Family::KVN, 1, k19200_8N1);
    Find<QPushButton>("SETBt")->click();
    ASSERT_TRUE(clock.RunUntil([&] { return !Running(); }, 5'000));
    EXPECT_EQ(Status(), QString("KVN 通讯协议设定完成"));
    // The port losses of the window's time were its own.
    router.PortLost(link::PortError{});
    EXPECT_EQ(ownPortLost, 0);
    Find<QPushButton>("SetCloseBt")->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(state.PortOwner, link::owner::None);
    window.reset();
    router.PortLost(link::PortError{});
    EXPECT_EQ(ownPortLost, 1);
}

TEST_F(ReconfigWindowRig, PictureForTheDocumentation) {
    const QByteArray docs = qgetenv("KORVEX_DOCS_DIR");
    if (docs.isEmpty()) GTEST_SKIP() << "KORVEX_DOCS_DIR not set";
    line.Add(sim::Family::KVN, 1, k19200_8N1);
    Type("AfterAddr", "5");
    Choose("AfterBaud", 0);
    Choose("AfterParity", 1);
    Choose("AfterLength", 0);
    Find<QCheckBox>("SyncChk")->setChecked(true);
    Find<QPushButton>("SETBt")->click();
    ASSERT_TRUE(clock.RunUntil([] { return firmware::TDISPUPDATE::Shown() != nullptr; }, 5'000));
    QCoreApplication::processEvents();
    // The window and, below it, its notice, on an 800 x 600 screen.
    QImage screen(800, 600, QImage::Format_RGB32);
    screen.fill(QColor(0x3a, 0x6e, 0xa5));
    QPainter painter(&screen);
    const QPixmap dialog = window->grab();
    painter.drawPixmap((800 - dialog.width()) / 2, 24, dialog);
    const QPixmap notice = firmware::TDISPUPDATE::Shown()->grab();
    painter.drawPixmap((800 - notice.width()) / 2, 600 - notice.height() - 24, notice);
    painter.end();
    EXPECT_TRUE(screen.save(QDir(docs).filePath("reconfig.png"), "PNG"));
    ASSERT_TRUE(clock.RunUntil([&] { return !Running(); }, 10'000));
}

// English installed before the window is built.
struct EnglishFirst {
    testing::EnglishInstalled english;
};
struct EnglishReconfigRig : EnglishFirst, ReconfigWindowRig {};

// In English the controller mode's lists, titles and its refusal of a KVM are English; the
// refusal is one sentence with the station and the model in it.
TEST_F(EnglishReconfigRig, SpeaksEnglishAndSaysWhyAKvmIsNotWritten) {
    EXPECT_EQ(testing::ChineseLeft(*window), std::vector<std::string>{});
    EXPECT_EQ(Find<QComboBox>("AfterLength")->itemText(1), "8 bits");
    line.Add(sim::Family::KVM, 1, k19200_8N1);
    Type("BeforeAddr", "1");
    Type("AfterAddr", "9");
    Find<QPushButton>("SETBt")->click();
    ASSERT_TRUE(clock.RunUntil([&] { return !Running(); }, 5'000));
    EXPECT_EQ(Status(), "Station 1 is a KVM, not a KVN: no settings written");
}

}  // namespace
}  // namespace korvex::setup
