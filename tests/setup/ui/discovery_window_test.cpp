// The discovery panel in the link setup window: a search over an in-process line, the found
// settings copied into the dialog, abandoning by "取消", the CSV of the result grid.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <sstream>

#include "english_texts.h"
#include "setup/discovery_export.h"
#include "setup/discovery_plan.h"
#include "setup/ui/detect_panel.h"
#include "setup/ui/protocol_window.h"
#include "sim/line.h"
#include "sim/sim_port.h"
#include "ui_support.h"

namespace korvex::setup {
namespace {

class FixedPathDialog final : public platform::FileDialog {
  public:
    std::string Execute(QWidget*, std::string_view, std::string_view) override { return Path; }
    std::string Path;
};

struct DetectWindowRig : ::testing::Test {
    DetectWindowRig() {
        state.ComPorts.Ports[1] = {true, "/dev/ttyUSB1", "", link::ComPortSource::Adapter};
        state.LinkSettings.Word = 256 + 36;
        state.MainPortClient = link::MainPortClientKind::LinkSetup;
        sim::Attach(port, line);
        window = std::make_unique<TProtocol>(state, router, File(), LinkSetupMode::Pc, messages);
        window->show();
        window->Detect().SetSaveDialog(&saveDialog);
    }
    std::filesystem::path File() const {
        return std::filesystem::path(folder.path().toStdString()) / link::kSettingsFileName;
    }
    template <class T>
    T* Find(const char* name) {
        return window->findChild<T*>(name);
    }
    void Choose(const char* list, int item) { Find<QComboBox>(list)->setCurrentIndex(item); }
    void RunSearch() {
        Find<QPushButton>("SetStartBt")->click();
        clock.RunUntil([&] { return !window->Detect().Engine().Searching(); }, 3'600'000);
    }
    // A KVM at 9600 bit/s (station 3) and a KVN at 19200 (station 7), found in the first range
    // by a search over the baud rates and parities with 7 data bits, 1 stop bit, ASCII.
    void FindAKvmAndAFasterKvn() {
        line.Add(sim::Family::KVN, 7, {19200, 7, link::Parity::Even, 1, false});
        line.Add(sim::Family::KVM, 3, sim::LineFormat::ProgramDefault());
        Find<QPushButton>("AutoDetectBt")->click();
        Choose("AddrPreSet", 1);
        Choose("StopPreSet", 1);
        Choose("LengthPreSet", 1);
        Choose("ProtocolPreSet", 1);
        RunSearch();
    }
    QString CellText(int row, int column) {
        QTableWidgetItem* item = Find<QTableWidget>("ResultTable")->item(row, column);
        return item ? item->text() : QString();
    }

    QTemporaryDir folder;
    link::ManualClock clock;
    link::ProgramState state;
    sim::SimPort port{clock};
    sim::SimLine line{clock};
    link::MainPortRouter router{state, port};
    testing::RecordingSink messages;
    FixedPathDialog saveDialog;
    std::unique_ptr<TProtocol> window;
};

TEST_F(DetectWindowRig, FoundSettingsGoIntoTheDialog) {
    line.Add(sim::Family::KVN, 7, {19200, 7, link::Parity::Odd, 2, false});
    ASSERT_TRUE(Find<QPushButton>("AutoDetectBt")->isEnabled());
    Find<QPushButton>("AutoDetectBt")->click();
    ASSERT_TRUE(Find<QWidget>("DetectPL")->isVisible());
    EXPECT_EQ(Find<QLabel>("AutoDetectLb")->text(), QString("按下 [开始] 启动自动侦测"));
    EXPECT_EQ(CellText(0, 1), QString(" 通讯地址"));
    EXPECT_EQ(CellText(28, 0), QString("28"));
    Choose("AddrPreSet", 1);
    Choose("BaudPreSet", 2);
    Choose("ProtocolPreSet", 1);
    RunSearch();
    EXPECT_EQ(Find<QLabel>("AutoDetectLb")->text(), QString("搜寻完毕,发现 1 笔资料"));
    EXPECT_EQ(CellText(1, 1), QString("07H"));
    EXPECT_EQ(CellText(1, 2), QString("19200,7,O,2,ASCII"));
    EXPECT_EQ(state.PortOwner, link::owner::None);

    auto* table = Find<QTableWidget>("ResultTable");
    EXPECT_FALSE(Find<QPushButton>("SETBt")->isEnabled());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualItemRect(table->item(1, 1)).center());
    EXPECT_EQ(Find<QComboBox>("ParityPreSet")->currentIndex(), 1);
    EXPECT_EQ(Find<QComboBox>("StopPreSet")->currentIndex(), 2);
    ASSERT_TRUE(Find<QPushButton>("SETBt")->isEnabled());
    Find<QPushButton>("SETBt")->click();
    Find<QPushButton>("SetCloseBt")->click();
    EXPECT_FALSE(Find<QWidget>("DetectPL")->isVisible());
    for (const char* name : {"Baudrate3", "Parity2", "DataLen0", "StopBit1", "Format0"})
        EXPECT_TRUE(Find<QRadioButton>(name)->isChecked()) << name;

    // The settings of the hit are the PC's once saved: COM1 19200 7O2 ASCII.
    Find<QPushButton>("OKBt")->click();
    std::ifstream in(File());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), std::to_string(256 + 3 * 16 + 2 * 4 + 1));
}

TEST_F(DetectWindowRig, SettingsThePortRefusesAreNamedAsNotSearched) {
    line.Add(sim::Family::KVN, 7, sim::LineFormat::ProgramDefault());
    port.RefuseSettings = [](const link::PortSettings& s) { return s.DataBits == 8; };
    Find<QPushButton>("AutoDetectBt")->click();
    EXPECT_FALSE(Find<QLabel>("RefusedLb")->isVisible());
    Choose("AddrPreSet", 1);
    Choose("BaudPreSet", 1);
    Choose("ParityPreSet", 2);
    Choose("StopPreSet", 1);
    Choose("ProtocolPreSet", 1);
    RunSearch();
    EXPECT_EQ(Find<QLabel>("AutoDetectLb")->text(), QString("搜寻完毕,发现 1 笔资料"));
    EXPECT_EQ(CellText(1, 2), QString(" 9600,7,E,1,ASCII"));
    ASSERT_TRUE(Find<QLabel>("RefusedLb")->isVisible());
    EXPECT_EQ(Find<QLabel>("RefusedLb")->text(),
              QString("通讯埠无法设定, 未搜寻:  9600,8,E,1,ASCII"));
}

TEST_F(DetectWindowRig, CancelAbandonsTheSearch) {
    Find<QPushButton>("AutoDetectBt")->click();
    Find<QPushButton>("SetStartBt")->click();
    EXPECT_EQ(Find<QPushButton>("SetStartBt")->text(), QString("取消"));
    EXPECT_EQ(state.PortOwner, link::owner::LinkSetup);
    clock.AdvanceBy(2'000);
    Find<QPushButton>("SetStartBt")->click();
    const std::size_t written = port.Writes.size();
    EXPECT_EQ(Find<QPushButton>("SetStartBt")->text(), QString("开始"));
    EXPECT_EQ(Find<QLabel>("AutoDetectLb")->text(), QString("放弃搜寻,发现 0 笔资料"));
    EXPECT_EQ(state.PortOwner, link::owner::None);
    clock.AdvanceBy(10'000);
    EXPECT_EQ(port.Writes.size(), written);
}

// "快速搜寻" is off at first; checked, the next search closes each probe's window once its
// reply could have come: on this line, which takes no wire time, with no allowance, at once.
// (What the fast search finds is the engine's to show, on a line with wire time.)
TEST_F(DetectWindowRig, TheFastSearchBoxShortensTheProbeWindow) {
    state.FastReplyMs = 0;
    Find<QPushButton>("AutoDetectBt")->click();
    auto* fast = Find<QCheckBox>("FastSearchCheck");
    ASSERT_NE(fast, nullptr);
    EXPECT_EQ(fast->text(), QString("快速搜寻"));
    EXPECT_FALSE(fast->isChecked());
    Choose("AddrPreSet", 1);
    Choose("BaudPreSet", 1);
    Choose("ParityPreSet", 2);
    Choose("LengthPreSet", 1);
    Choose("StopPreSet", 1);
    Choose("ProtocolPreSet", 1);
    // The time between the probes to stations 8 and 9, nobody there.
    auto spacing = [&] {
        port.Writes.clear();
        RunSearch();
        EXPECT_EQ(Find<QLabel>("AutoDetectLb")->text(), QString("搜寻完毕,发现 0 笔资料"));
        EXPECT_EQ(port.Writes.size(), 16u);
        return port.Writes.size() > 9 ? port.Writes[9].AtMs - port.Writes[8].AtMs : -1;
    };
    EXPECT_EQ(spacing(), 2 * link::kTickMs);
    fast->setChecked(true);
    Find<QPushButton>("SetStartBt")->click();
    EXPECT_FALSE(fast->isEnabled()) << "the choice stays as it was while the search runs";
    Find<QPushButton>("SetStartBt")->click();
    EXPECT_TRUE(fast->isEnabled());
    EXPECT_EQ(spacing(), 0);
}

TEST_F(DetectWindowRig, ResultGridExportsAsCsv) {
    line.Add(sim::Family::KVN, 7, sim::LineFormat::ProgramDefault());
    line.Add(sim::Family::KVM, 12, sim::LineFormat::ProgramDefault());
    Find<QPushButton>("AutoDetectBt")->click();
    Choose("AddrPreSet", 1);
    for (const char* list : {"BaudPreSet", "LengthPreSet", "StopPreSet", "ProtocolPreSet"})
        Choose(list, 1);
    Choose("ParityPreSet", 2);
    RunSearch();
    saveDialog.Path = QDir(folder.path()).filePath("found.csv").toStdString();
    Find<QPushButton>("ExportBt")->click();
    std::ifstream in(saveDialog.Path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(),
              "address,baud,parity,data bits,stop bits,framing,model\r\n"
              "7,9600,even,7,1,ASCII,KVN\r\n"
              "12,9600,even,7,1,ASCII,KVM\r\n");
    // A folder that is not there: the operator is told, nothing is left behind.
    saveDialog.Path = QDir(folder.path()).filePath("none/found.csv").toStdString();
    Find<QPushButton>("ExportBt")->click();
    ASSERT_EQ(messages.Texts.size(), 1u);
    EXPECT_NE(messages.Texts[0].find("none/found.csv"), std::string::npos);
}

TEST_F(DetectWindowRig, PictureForTheDocumentation) {
    const QByteArray docs = qgetenv("KORVEX_DOCS_DIR");
    if (docs.isEmpty()) GTEST_SKIP() << "KORVEX_DOCS_DIR not set";
    line.Add(sim::Family::KVN, 7, {19200, 7, link::Parity::Even, 1, false});
    line.Add(sim::Family::KVN, 10, {9600, 8, link::Parity::None, 1, true});
    line.Add(sim::Family::KVM, 3, sim::LineFormat::ProgramDefault());
    Find<QPushButton>("AutoDetectBt")->click();
    Choose("AddrPreSet", 1);
    Choose("StopPreSet", 1);
    Choose("ParityPreSet", 0);
    RunSearch();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->grab().save(QDir(docs).filePath("discovery.png"), "PNG"));
}

// The window keeps its size while a search runs, so its buttons stay under the pointer, and
// stays centred where it opened as the discovery panel opens and closes.
TEST_F(DetectWindowRig, TheWindowKeepsItsSizeWhileSearchingAndItsCentre) {
    QApplication::processEvents();
    const auto centreOf = [this] { return window->frameGeometry().center(); };
    const QPoint centre = centreOf();
    Find<QPushButton>("AutoDetectBt")->click();
    QApplication::processEvents();
    EXPECT_LE((centreOf() - centre).manhattanLength(), 2) << "opened off centre";
    const QSize idle = window->size();
    Find<QPushButton>("SetStartBt")->click();
    clock.AdvanceBy(200);
    QApplication::processEvents();
    ASSERT_TRUE(window->Detect().Engine().Searching());
    EXPECT_EQ(window->size(), idle);
    Find<QPushButton>("SetStartBt")->click();  // stops the search
    clock.RunUntil([&] { return !window->Detect().Engine().Searching(); }, 600'000);
    Find<QPushButton>("SetCloseBt")->click();
    QApplication::processEvents();
    EXPECT_LE((centreOf() - centre).manhattanLength(), 2) << "closed off centre";
}

// The grid's titles stay in view while its rows scroll.
TEST_F(DetectWindowRig, TheGridsTitlesStayWhileItsRowsScroll) {
    Find<QPushButton>("AutoDetectBt")->click();
    QApplication::processEvents();
    auto* table = window->findChild<QTableWidget*>("ResultTable");
    ASSERT_FALSE(table->horizontalHeader()->isHidden());
    EXPECT_EQ(table->model()->headerData(1, Qt::Horizontal).toString(), QString(" 通讯地址"));
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_TRUE(table->horizontalHeader()->isVisible());
    EXPECT_TRUE(table->isRowHidden(0)) << "the title row would scroll with the rows";
}

struct EnglishFirst {
    testing::EnglishInstalled english;
};
struct EnglishDetectRig : EnglishFirst, DetectWindowRig {};

// In English the search says how it ended and how long it has to go as whole sentences, with
// the numbers in their places.
TEST_F(EnglishDetectRig, SaysHowTheSearchEndedInEnglish) {
    line.Add(sim::Family::KVN, 7, {19200, 7, link::Parity::Odd, 2, false});
    Find<QPushButton>("AutoDetectBt")->click();
    EXPECT_EQ(Find<QComboBox>("StopPreSet")->itemText(2), "2 stop bits");
    Choose("AddrPreSet", 1);
    Choose("BaudPreSet", 2);
    Choose("ProtocolPreSet", 1);
    RunSearch();
    EXPECT_EQ(Find<QLabel>("AutoDetectLb")->text(), "Search finished: 1 found");
    EXPECT_EQ(RemainingTimeText(75), "Time left: about 1 min 15 s");
    EXPECT_EQ(RemainingTimeText(9), "Time left: about 9 s");
}

TEST(RemainingTime, ReadsAsItAlwaysDidInChinese) {
    EXPECT_EQ(RemainingTimeText(75), "预估完成剩余时间:1 分,15 秒");
    EXPECT_EQ(RemainingTimeText(9), "预估完成剩余时间:9 秒");
}

// The found settings stand in columns: each field of one hit's text starts where the same
// field of another starts, whether its baud has four digits or five.
TEST_F(DetectWindowRig, TheFoundSettingsStandInColumns) {
    FindAKvmAndAFasterKvn();
    QApplication::processEvents();
    auto* table = Find<QTableWidget>("ResultTable");
    const QTableWidgetItem* first = table->item(1, 2);
    const QTableWidgetItem* second = table->item(2, 2);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->text(), QString(" 9600,7,E,1,ASCII"));
    ASSERT_EQ(second->text(), QString("19200,7,E,1,ASCII"));
    const QFont font = first->data(Qt::FontRole).isValid() ? first->font() : table->font();
    const QFontMetrics metrics(font);
    for (int end = 1; end <= first->text().size(); ++end) {
        SCOPED_TRACE(end);
        EXPECT_EQ(metrics.horizontalAdvance(first->text().left(end)),
                  metrics.horizontalAdvance(second->text().left(end)));
    }
    EXPECT_EQ(QFontInfo(font).pixelSize(), QFontInfo(table->font()).pixelSize());
}

// Scaled with the main window (a tall screen gives the dialog a larger font), the grid's
// titles, rows and columns grow with its text: titles in the text's size, each row taller
// than a line, the row numbers and found settings whole in their columns.
TEST_F(DetectWindowRig, TheGridGrowsWithItsText) {
    FindAKvmAndAFasterKvn();
    auto* table = Find<QTableWidget>("ResultTable");
    // A desktop's theme gives headers a small font of their own, as the X11 one does.
    QFont small = QApplication::font();
    small.setPixelSize(9);
    QApplication::setFont(small, "QHeaderView");
    for (const int pixels : {12, 24}) {
        SCOPED_TRACE(pixels);
        QFont font = window->font();
        font.setPixelSize(pixels);
        window->setFont(font);
        QApplication::processEvents();
        const QFontMetrics text(table->font());
        EXPECT_EQ(QFontInfo(table->horizontalHeader()->font()).pixelSize(),
                  QFontInfo(table->font()).pixelSize());
        EXPECT_GT(table->rowHeight(1), text.height());
        EXPECT_GT(table->columnWidth(0), text.horizontalAdvance("28"));
        EXPECT_GT(table->columnWidth(1), text.horizontalAdvance(CellText(1, 1)));
        const QTableWidgetItem* found = table->item(1, 2);
        ASSERT_NE(found, nullptr);
        EXPECT_GT(table->columnWidth(2),
                  QFontMetrics(found->font()).horizontalAdvance(found->text()));
    }
    QApplication::setFont(QApplication::font(), "QHeaderView");
}

}  // namespace
}  // namespace korvex::setup
