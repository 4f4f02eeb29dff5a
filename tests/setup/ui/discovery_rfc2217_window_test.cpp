// The discovery panel of the link setup window against a line in another process: korvex-cli's
// simulator served as a serial device server with Telnet COM-port control, reached through a
// COM port that korvex.conf's [ports] maps to rfc2217://127.0.0.1:N. The dialog's own port
// (the one the program uses) sends every combination's baud, parity, data bits and stop bits
// to the server, and the simulated controllers hear only their own character format there,
// as on a wire; a pseudo-terminal carries no parity or data bits, so a 7E1 controller would
// answer every ASCII probe of its baud rate. A server that goes away mid-search ends it with
// one message and leaves the panel ready for the next.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "link/config_file.h"
#include "link/register_map.h"
#include "platform/com_ports.h"
#include "platform/routed_serial_port.h"
#include "setup/ui/detect_panel.h"
#include "setup/ui/protocol_window.h"
#include "simulator_child.h"
#include "ui_support.h"

namespace korvex::setup {
namespace {

constexpr int kCom = 3;
// Two ASCII controllers apart only in their data bits, an RTU one at the same parity, and one
// apart from it only in its parity.
const std::vector<std::string> kControllers = {"1:KVM:ascii:9600:7E1", "2:KVN:ascii:9600:8E1",
                                               "3:KV7:rtu:9600:8E1", "4:KV7:rtu:9600:8N1"};
// The search of the tests: stations 01H to 10H at 9600, even parity and one stop bit, data
// bits and framing open: 7E1 and 8E1 ASCII, 8E1 RTU (RTU has no 7 data bits).
constexpr int kNarrowSearch[6] = {1, 1, 2, 0, 1, 0};

struct Rfc2217DetectRig : ::testing::Test {
    void SetUp() override {
        address = Serve(0);
        ASSERT_FALSE(address.empty()) << "the simulator serves no rfc2217 port";
        const platform::ComPortListing listing = platform::ListComPorts(link::ConfigFile::Parse(
            "[ports]\nCOM" + std::to_string(kCom) + " = " + address + "\n"));
        ASSERT_TRUE(listing.Warnings.empty()) << listing.Warnings.front();
        state.ComPorts = listing.Table;
        ASSERT_TRUE(state.ComPorts.IsPresent(kCom));
        // The PC's settings before the search: COM3, 9600 7E1 ASCII.
        state.LinkSettings.Word = kCom * 256 + 36;
        state.MainPortClient = link::MainPortClientKind::LinkSetup;
        window = std::make_unique<TProtocol>(state, router, File(), LinkSetupMode::Pc, messages);
        window->show();
    }
    // The simulator on TCP port `port` (0: a free one); its address, empty on failure.
    std::string Serve(int port) {
        return server.StartTcp(KORVEX_CLI_PATH, true, port, kControllers, "rfc2217");
    }
    // The filter items in the order of the lists, then "开始".
    void StartSearch(const int (&items)[6]) {
        const char* lists[] = {"AddrPreSet",   "BaudPreSet", "ParityPreSet",
                               "LengthPreSet", "StopPreSet", "ProtocolPreSet"};
        for (std::size_t i = 0; i < std::size(lists); ++i)
            Find<QComboBox>(lists[i])->setCurrentIndex(items[i]);
        Find<QPushButton>("SetStartBt")->click();
    }
    bool Searching() { return window->Detect().Engine().Searching(); }
    bool WaitUntilIdle() {
        return QTest::qWaitFor([&] { return !Searching(); }, 120'000);
    }
    void TearDown() override {
        window.reset();
        server.Stop();
    }
    std::filesystem::path File() const {
        return std::filesystem::path(folder.path().toStdString()) / link::kSettingsFileName;
    }
    template <class T>
    T* Find(const QString& name) {
        return window->findChild<T*>(name);
    }
    // Texts as std::string, so that a failure shows them readably.
    std::string CellText(int row, int column) {
        QTableWidgetItem* item = Find<QTableWidget>("ResultTable")->item(row, column);
        return item ? item->text().toStdString() : std::string();
    }
    std::string StatusLine() { return Find<QLabel>("AutoDetectLb")->text().toStdString(); }

    QTemporaryDir folder;
    testing::SimulatorChild server;
    std::string address;
    link::ProgramState state;
    platform::RoutedSerialPort port{state.ComPorts, nullptr};
    link::MainPortRouter router{state, port};
    testing::RecordingSink messages;
    std::unique_ptr<TProtocol> window;
};

TEST_F(Rfc2217DetectRig, EachControllerIsFoundWithItsOwnFormatAndGoesIntoTheDialog) {
    Find<QPushButton>("AutoDetectBt")->click();
    StartSearch(kNarrowSearch);
    ASSERT_TRUE(Searching()) << StatusLine();
    ASSERT_TRUE(WaitUntilIdle());
    // The 8N1 controller hears none of these probes.
    EXPECT_EQ(StatusLine(), "搜寻完毕,发现 3 笔资料");
    EXPECT_EQ(CellText(4, 1), "");
    EXPECT_EQ(state.PortOwner, link::owner::None);
    EXPECT_TRUE(messages.Texts.empty());

    struct Found {
        const char* Station;
        const char* Settings;
        std::uint8_t Model;
        std::vector<const char*> Radios;
    };
    const Found found[] = {
        {"01H",
         " 9600,7,E,1,ASCII",
         link::kModelKvm,
         {"Baudrate2", "Parity1", "DataLen0", "StopBit0", "Format0"}},
        {"02H",
         " 9600,8,E,1,ASCII",
         link::kModelKvn,
         {"Baudrate2", "Parity1", "DataLen1", "StopBit0", "Format0"}},
        {"03H",
         " 9600,8,E,1,RTU  ",
         link::kModelKv7,
         {"Baudrate2", "Parity1", "DataLen1", "StopBit0", "Format1"}},
    };
    auto* table = Find<QTableWidget>("ResultTable");
    const auto& hits = window->Detect().Engine().Hits();
    ASSERT_EQ(hits.size(), std::size(found));
    for (int row = 1; row <= static_cast<int>(std::size(found)); ++row) {
        const Found& f = found[row - 1];
        SCOPED_TRACE(f.Station);
        EXPECT_EQ(CellText(row, 1), f.Station);
        EXPECT_EQ(CellText(row, 2), f.Settings);
        EXPECT_EQ(hits[static_cast<std::size_t>(row - 1)].Model, f.Model);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualItemRect(table->item(row, 1)).center());
        ASSERT_TRUE(Find<QPushButton>("SETBt")->isEnabled());
        Find<QPushButton>("SETBt")->click();
        for (const char* name : f.Radios)
            EXPECT_TRUE(Find<QRadioButton>(name)->isChecked()) << name;
    }

    // The last one chosen, the RTU controller's 9600 8E1, is what the dialog saves.
    Find<QPushButton>("SetCloseBt")->click();
    Find<QPushButton>("OKBt")->click();
    std::ifstream in(File());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), std::to_string(kCom * 256 + 2 * 16 + 1 * 4 + 2 + 128));
}

TEST_F(Rfc2217DetectRig, TheServerGoingAwayEndsTheSearchOnceAndKeepsWhatWasFound) {
    Find<QPushButton>("AutoDetectBt")->click();
    StartSearch(kNarrowSearch);
    const auto& hits = window->Detect().Engine().Hits();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hits.empty() || !Searching(); }, 120'000));
    ASSERT_TRUE(Searching()) << StatusLine();
    server.Stop();
    ASSERT_TRUE(WaitUntilIdle());
    const std::string lost = "COM3 (" + address + ") 设备已断线";
    EXPECT_EQ(messages.Texts, std::vector<std::string>{lost});
    EXPECT_EQ(StatusLine(), lost);
    EXPECT_EQ(Find<QPushButton>("SetStartBt")->text(), QString("开始"));
    EXPECT_EQ(state.PortOwner, link::owner::None);
    EXPECT_EQ(CellText(1, 1), "01H");
    EXPECT_EQ(CellText(1, 2), " 9600,7,E,1,ASCII");

    // The server back on its port: the next search runs on it (every filter fixed, 8E1 RTU).
    const int tcpPort = std::stoi(address.substr(address.rfind(':') + 1));
    ASSERT_EQ(Serve(tcpPort), address);
    StartSearch({1, 1, 2, 2, 1, 2});
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(StatusLine(), "搜寻完毕,发现 1 笔资料");
    EXPECT_EQ(CellText(1, 1), "03H");
    EXPECT_EQ(CellText(2, 1), "");
    EXPECT_EQ(messages.Texts.size(), 1u);
}

}  // namespace
}  // namespace korvex::setup
