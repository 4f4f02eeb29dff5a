// The link setup window's size and place while the discovery panel opens, searches and closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>

#include "setup/ui/detect_panel.h"
#include "setup/ui/protocol_window.h"
#include "sim/line.h"
#include "sim/sim_port.h"
#include "ui_support.h"

namespace korvex::setup {
namespace {

struct LayoutRig {
    LayoutRig() {
        state.ComPorts.Ports[1] = {true, "/dev/ttyUSB1", "", link::ComPortSource::Adapter};
        state.LinkSettings.Word = 256 + 36;
        state.MainPortClient = link::MainPortClientKind::LinkSetup;
        sim::Attach(port, line);
        window = std::make_unique<TProtocol>(state, router, File(), LinkSetupMode::Pc, messages);
        window->show();
        QApplication::processEvents();
    }
    std::filesystem::path File() const {
        return std::filesystem::path(folder.path().toStdString()) / link::kSettingsFileName;
    }
    void Click(const char* name) { window->findChild<QPushButton*>(name)->click(); }
    QPoint Centre() const { return window->frameGeometry().center(); }

    QTemporaryDir folder;
    link::ManualClock clock;
    link::ProgramState state;
    sim::SimPort port{clock};
    sim::SimLine line{clock};
    link::MainPortRouter router{state, port};
    testing::RecordingSink messages;
    std::unique_ptr<TProtocol> window;
};

// The window keeps its size while a search runs, so its buttons stay under the pointer, and
// stays centred where it opened as the discovery panel opens and closes.
TEST(DiscoveryLayout, TheWindowKeepsItsSizeWhileSearchingAndItsCentre) {
    LayoutRig rig;
    const QPoint centre = rig.Centre();
    rig.Click("AutoDetectBt");
    QApplication::processEvents();
    EXPECT_LE((rig.Centre() - centre).manhattanLength(), 2) << "opened off centre";
    const QSize idle = rig.window->size();
    rig.Click("SetStartBt");
    rig.clock.AdvanceBy(200);
    QApplication::processEvents();
    ASSERT_TRUE(rig.window->Detect().Engine().Searching());
    EXPECT_EQ(rig.window->size(), idle);
    rig.Click("SetStartBt");  // stops the search
    rig.clock.RunUntil([&] { return !rig.window->Detect().Engine().Searching(); }, 600'000);
    rig.Click("SetCloseBt");
    QApplication::processEvents();
    EXPECT_LE((rig.Centre() - centre).manhattanLength(), 2) << "closed off centre";
}

// The grid's titles stay in view while its rows scroll.
TEST(DiscoveryLayout, TheGridsTitlesStayWhileItsRowsScroll) {
    LayoutRig rig;
    rig.Click("AutoDetectBt");
    QApplication::processEvents();
    auto* table = rig.window->findChild<QTableWidget*>("ResultTable");
    ASSERT_FALSE(table->horizontalHeader()->isHidden());
    EXPECT_EQ(table->model()->headerData(1, Qt::Horizontal).toString(), QString(" 通讯地址"));
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_TRUE(table->horizontalHeader()->isVisible());
    EXPECT_TRUE(table->isRowHidden(0)) << "the title row would scroll with the rows";
}

}  // namespace
}  // namespace korvex::setup
