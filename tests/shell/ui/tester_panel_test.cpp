// The tester panel, clicked and typed through its controls, against simulated controllers on
// the in-process line.
#include "shell/ui/tester_panel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include "link/catalogue.h"
#include "link/frame_codec.h"
#include "main_form_fixture.h"
#include "shell/tester_panel_view.h"
#include "sim/line.h"

namespace korvex::testing {
namespace {

// The COM number is in the high byte and the line format in the low one. 36 is 0x24 and 166 is
// 0xA6: both carry 0x20 for 9600 baud, 0x80 marks RTU, and the low digit 4 or 6 selects 7E1 or
// 8E1.
constexpr int kAscii = 256 + 36;  // COM1 9600 7E1 ASCII
constexpr int kRtu = 256 + 166;   // COM1 9600 8E1 RTU
// A reply may take 18 ticks. At the 55 ms a tick that the traffic log prints, this is 990 ms, well
// inside the 1500 ms repeat period.
constexpr std::int64_t kTesterTimeOutMs = 18 * link::kTickMs;

// Puts two controllers on one simulated line behind the main port: station 1 answers the ASCII
// tests and station 0A the RTU one. Each holds its own value at 0x4701, so a reply shows who sent
// it. Nothing answers at station 09, which the time-out tests rely on.
struct TesterFixture : MainFormFixture {
    sim::SimLine line{clock};

    // The order matters: the controllers and the settings word must be in place before the form is
    // made and activated, because the first activation reads the settings, and the panel then
    // works with that line format.
    void Open(int word) {
        line.Add(sim::Family::KVN, 1).Poke(0x4701, 0x0258);
        line.Add(sim::Family::KVM, 0x0A, sim::LineFormat{9600, 8, link::Parity::Even, 1, true})
            .Poke(0x4701, 0x0064);
        sim::Attach(mainPort, line);
        WriteSettings(word);
        MakeForm();
        form->FormActivate();
        form->ToolButton4Click();
    }
    shell::TesterPanel& Panel() { return form->TESTPL(); }
    // Names the missing control in the failure, since the callers use the pointer straight away.
    QLineEdit* Edit(const char* name) {
        auto* e = Panel().findChild<QLineEdit*>(name);
        EXPECT_NE(e, nullptr) << name;
        return e;
    }
    QString Text(const char* name) { return Edit(name)->text(); }
    // Sends real key events, so whatever the field does to typed text (upper case, length limit,
    // rebuilding the frame) runs as it does for the operator. The selection makes the first key
    // replace the old text. An empty string has no keys to send, so Backspace deletes the
    // selection instead.
    void Type(const char* name, const char* text) {
        QLineEdit* e = Edit(name);
        e->selectAll();
        if (*text)
            QTest::keyClicks(e, text);
        else
            QTest::keyClick(e, Qt::Key_Backspace);
    }
    // Qt emits activated only for a choice made by the user; setCurrentIndex alone does not, so
    // the signal is emitted by hand.
    void Choose(int command) {
        auto* box = Panel().findChild<QComboBox*>("SCmdBox");
        box->setCurrentIndex(command);
        emit box->activated(command);
    }
    // QPushButton::click does nothing on a disabled button, so a click here also depends on the
    // button being enabled at that moment.
    void Click(const char* name) { Panel().findChild<QPushButton*>(name)->click(); }
    std::string LastWrite() const {
        if (mainPort.Writes.empty()) return {};
        const auto& b = mainPort.Writes.back().Bytes;
        return {b.begin(), b.end()};
    }
    bool ToolBarEnabled() { return form->findChild<QToolBar*>("ToolBar1")->isEnabled(); }
    // Appends the two LRC digits, the two's complement of the byte sum. For ":010347010001" the
    // bytes 01+03+47+01+00+01 give 4D, and 100 - 4D is B3.
    static std::string WithLrc(const std::string& text) {
        return text + link::ByteToHex(link::ComputeLrc(text, text.size()));
    }
};

TEST_F(TesterFixture, ReadsARegisterOfAControllerInAscii) {
    Open(kAscii);
    Type("SCOMAddr", "01");
    Type("SFunc", "4701");
    Type("SDataLen", "1");
    // The frame is rebuilt as the fields are typed, so it is complete before anything is sent.
    EXPECT_EQ(Text("SendEdit"), ":010347010001B3");
    EXPECT_EQ(Text("SChkSum"), "B3");

    Click("SendBt");
    // The CR LF is added on sending and is not part of the text in the field.
    EXPECT_EQ(LastWrite(), ":010347010001B3\r\n");
    EXPECT_EQ(state.PortOwner, link::owner::Tester);
    EXPECT_FALSE(ToolBarEnabled());
    // Long enough for the simulated reply and shorter than the time-out, so the text that follows
    // can only come from the controller.
    clock.AdvanceBy(500);
    // Station 01, function 03, two data bytes, then the 0258 poked into 0x4701. The field leaves
    // out the CR LF of the reply.
    EXPECT_EQ(Text("RcvEdit").toStdString(), WithLrc(":0103020258"));
    // The exchange is over: the port is closed and free, the tool bar stays off while the
    // panel is open.
    EXPECT_FALSE(mainPort.IsOpen());
    EXPECT_EQ(state.PortOwner, link::owner::None);
    EXPECT_FALSE(ToolBarEnabled());

    Click("SClearBt");
    EXPECT_TRUE(Text("RcvEdit").isEmpty());
    // Leaving the panel, not the end of the exchange, is what gives the tool bar back.
    Click("SExitBt");
    EXPECT_TRUE(Panel().isHidden());
    EXPECT_TRUE(ToolBarEnabled());
}

TEST_F(TesterFixture, EntryFieldsForceUpperCase) {
    Open(kAscii);
    Type("SCOMAddr", "0a");
    Type("SFunc", "47ab");
    Type("SDataLen", "1");
    EXPECT_EQ(Text("SCOMAddr"), "0A");
    EXPECT_EQ(Text("SFunc"), "47AB");
    // Thirteen characters are the colon and six bytes of two digits, which leaves the LRC out of
    // the comparison.
    EXPECT_EQ(Text("SendEdit").left(13), ":0A0347AB0001");
}

TEST_F(TesterFixture, EachCommandBuildsItsFrameFromTheFields) {
    Open(kAscii);
    Type("SCOMAddr", "01");
    Type("SFunc", "0010");
    struct Case {
        int command;
        const char* dataLen;
        std::array<const char*, 8> words;
        const char* userCmd;
        std::string frame;
    };
    // The command index picks the function code: 1 is 06, 2 is 10, 3 is 02 and 4 is 05. Command 4
    // turns any digit into a coil value, 0 into 0000 and 7 into FF00. Command 3 takes its length
    // as hexadecimal, so "10" goes out as 0010.
    const Case cases[] = {
        {4, "0", {}, nullptr, WithLrc(":010500100000")},
        {4, "7", {}, nullptr, WithLrc(":01050010FF00")},
        {1, "12AB", {}, nullptr, WithLrc(":0106001012AB")},
        {3, "10", {}, nullptr, WithLrc(":010200100010")},
        // Count 9: the count field says 9, the byte count 16 and eight words follow; words
        // left empty are sent as 0000.
        {2,
         "9",
         {"1111", "", "3333", "4444", "5555", "6666", "7777", "8888"},
         nullptr,
         WithLrc(":0110001000091011110000333344445555666677778888")},
        // User-defined: the words up to the first empty one.
        {5,
         nullptr,
         {"0001", "0002", "", "0004"},
         "03",
         WithLrc(":010300100001"
                 "0002")},
    };
    for (const Case& c : cases) {
        // The fields keep their text from one case to the next, so the words are emptied first and
        // a null entry below really means an empty word.
        for (int i = 1; i <= 8; ++i) Type(QString("Edit%1").arg(i).toLatin1(), "");
        // The command has to be chosen before the data is typed, because it sets the length limit:
        // under command 4's limit of one digit, "12AB" would be cut to "1".
        Choose(c.command);
        if (c.dataLen) Type("SDataLen", c.dataLen);
        if (c.userCmd) Type("UserCmd", c.userCmd);
        for (int i = 0; i < 8; ++i)
            if (c.words[static_cast<std::size_t>(i)])
                Type(QString("Edit%1").arg(i + 1).toLatin1(), c.words[static_cast<std::size_t>(i)]);
        EXPECT_EQ(Text("SendEdit").toStdString(), c.frame) << c.command;
        Click("SendBt");
        EXPECT_EQ(LastWrite(), c.frame + "\r\n") << c.command;
        // Longer than the time-out, so the exchange is over and the port free before the next
        // case, whether or not the controller answered.
        clock.AdvanceBy(2000);
    }
}

TEST_F(TesterFixture, TheLabelsAndFieldsFollowTheCommand) {
    Open(kAscii);
    auto* label = Panel().findChild<QLabel*>("DataLenLb");
    const char* labels[] = {"读取资料长度", "写入资料内容", "读取资料长度", "读取位长度",
                            "资料内容"};
    // Digits accepted per command: a word value needs four, a bit count two, and a word count or a
    // coil state one.
    const int limits[] = {1, 4, 1, 2, 1};
    for (int c = 0; c < 5; ++c) {
        Choose(c);
        EXPECT_EQ(label->text(), QString(labels[c])) << c;
        EXPECT_EQ(Edit("SDataLen")->maxLength(), limits[c]) << c;
        // isHidden asks whether the control itself was hidden, so the checks hold even if the
        // windows around it are not on screen.
        EXPECT_FALSE(Edit("SDataLen")->isHidden()) << c;
        EXPECT_TRUE(Edit("UserCmd")->isHidden()) << c;
        EXPECT_EQ(Panel().findChild<QGroupBox*>("MutiWrBox")->isHidden(), c != 2) << c;
    }
    Choose(5);
    EXPECT_TRUE(label->isHidden());
    EXPECT_TRUE(Edit("SDataLen")->isHidden());
    EXPECT_FALSE(Edit("UserCmd")->isHidden());
    EXPECT_EQ(Text("UserCmd"), "03");
    EXPECT_FALSE(Panel().findChild<QGroupBox*>("MutiWrBox")->isHidden());

    // The data words: 1 to 4 down the left column, 5 to 8 down the right one.
    auto* grid = qobject_cast<QGridLayout*>(Panel().findChild<QGroupBox*>("MutiWrBox")->layout());
    ASSERT_NE(grid, nullptr);
    for (int i = 0; i < 8; ++i) {
        int row = -1, column = -1, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(Edit(QString("Edit%1").arg(i + 1).toLatin1())), &row,
                              &column, &rows, &columns);
        // Edit6, for example, has i = 5 and so sits in row 5 % 4 = 1 and column 5 / 4 = 1.
        EXPECT_EQ(row, i % 4) << i;
        EXPECT_EQ(column, i / 4) << i;
    }
}

TEST_F(TesterFixture, EveryControlTheEngineSpeaksOfIsInThePanel) {
    Open(kAscii);
    // Walks the names the view produces, so a control added to the view without a widget of that
    // name fails here. The fixed list after it holds the names that must exist whatever the view
    // reports.
    for (const shell::ControlState& s : shell::TesterPanelView(form->Tester()))
        EXPECT_NE(Panel().findChild<QWidget*>(QString::fromStdString(s.Name)), nullptr) << s.Name;
    for (const char* name :
         {"SCOMAddr", "SCmdBox", "UserCmd", "SFunc", "SDataLen", "MutiWrBox", "SChkSum", "SendEdit",
          "RcvEdit", "SendBt", "RSendBt", "SClearBt", "SExitBt", "Edit1", "Edit8", "DataLenLb"})
        EXPECT_NE(Panel().findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(Panel().title(), QString("单一指令测试 (十六进制格式)"));
}

TEST_F(TesterFixture, ACountThatIsNotDecimalIsReportedAndTheFrameStays) {
    Open(kAscii);
    Type("SCOMAddr", "01");
    Type("SFunc", "4700");
    Choose(2);
    Type("Edit1", "1234");
    Type("SDataLen", "1");
    const QString frame = Text("SendEdit");
    EXPECT_EQ(frame.toStdString(), WithLrc(":011047000001021234"));
    // "B" would pass as a hexadecimal digit, but the count of command 2 is decimal. Typing
    // replaces the selected "1" in a single edit, hence exactly one message.
    Type("SDataLen", "B");
    ASSERT_EQ(messages.Texts.size(), 1u);
    EXPECT_EQ(messages.Texts[0], "'B' 不是有效的十进制数量");
    EXPECT_EQ(Text("SendEdit"), frame);
}

TEST_F(TesterFixture, AnEditedFrameIsSentAsEditedWithItsOldChecksum) {
    Open(kAscii);
    Type("SCOMAddr", "01");
    Type("SFunc", "4701");
    Type("SDataLen", "1");
    // The count is changed to 0002 while the checksum stays that of 0001; the right one would be
    // B2. The small "b" comes out as a capital, as in the entry fields.
    Type("SendEdit", ":010347010002b3");
    Click("SendBt");
    EXPECT_EQ(LastWrite(), ":010347010002B3\r\n");
    clock.AdvanceBy(kTesterTimeOutMs + 10);
    // The controller ignores a frame whose LRC is wrong: the tester times out.
    EXPECT_EQ(Text("RcvEdit").toStdString(), link::msg::TesterReceiveTimeOut);
}

TEST_F(TesterFixture, RtuFramesCarryTheirCrcAndTheReplyGrowsAsItComes) {
    Open(kRtu);
    Type("SCOMAddr", "0A");
    Type("SFunc", "4701");
    Type("SDataLen", "1");
    const std::vector<std::uint8_t> body = {0x0A, 0x03, 0x47, 0x01, 0x00, 0x01};
    const std::uint16_t crc = link::ComputeCrc16(body);
    // The CRC goes on the line low byte first, and its digits are shown in that order.
    const std::string digits = link::ByteToHex(crc & 0xFF) + link::ByteToHex(crc >> 8);
    EXPECT_EQ(Text("SChkSum").toStdString(), digits);
    // In RTU a space stands where an ASCII frame has its colon.
    EXPECT_EQ(Text("SendEdit").toStdString(), " 0A0347010001" + digits);

    // One reply is delivered in pieces, which gives the field something to grow by.
    line.LineFaults().Rule(sim::FaultKind::Split).Count = 1;
    QStringList shown;
    QObject::connect(Edit("RcvEdit"), &QLineEdit::textChanged,
                     [&](const QString& t) { shown << t; });
    Click("SendBt");
    std::vector<std::uint8_t> sent = body;
    sent.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    sent.push_back(static_cast<std::uint8_t>(crc >> 8));
    ASSERT_FALSE(mainPort.Writes.empty());
    // The port gets the eight raw bytes, not their hexadecimal text, and no CR LF.
    EXPECT_EQ(mainPort.Writes.back().Bytes, sent);
    clock.AdvanceBy(3000);

    std::vector<std::uint8_t> reply = {0x0A, 0x03, 0x02, 0x00, 0x64};
    const std::uint16_t replyCrc = link::ComputeCrc16(reply);
    reply.push_back(static_cast<std::uint8_t>(replyCrc & 0xFF));
    reply.push_back(static_cast<std::uint8_t>(replyCrc >> 8));
    EXPECT_EQ(Text("RcvEdit").toStdString(), link::BytesToHex(reply));
    // Shown as it grew, chunk by chunk, after the emptied field of the send.
    ASSERT_GE(shown.size(), 3);
    // Each text must begin with the one before it, so the field shows the whole reply so far and
    // not just the latest chunk.
    for (qsizetype i = 2; i < shown.size(); ++i)
        EXPECT_TRUE(shown[i].startsWith(shown[i - 1])) << i;
    EXPECT_FALSE(mainPort.IsOpen());
}

TEST_F(TesterFixture, RepeatSendsEvery1500MsUntilStopped) {
    Open(kAscii);
    Type("SCOMAddr", "01");
    Type("SFunc", "4701");
    Type("SDataLen", "1");
    const std::int64_t start = clock.NowMs();
    Click("RSendBt");
    EXPECT_EQ(Panel().findChild<QPushButton*>("RSendBt")->text(), QString("停止"));
    EXPECT_FALSE(Panel().findChild<QPushButton*>("SendBt")->isEnabled());
    EXPECT_TRUE(form->Timer1.Enabled());
    // Sends fall at 0, 1500, 3000 and 4500 ms; the last 100 ms let the fourth reply arrive.
    clock.AdvanceBy(4600);
    ASSERT_EQ(mainPort.Writes.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(mainPort.Writes[i].AtMs - start, static_cast<std::int64_t>(i) * 1500) << i;
    // Repeating keeps the port open between the exchanges.
    EXPECT_TRUE(mainPort.IsOpen());
    EXPECT_EQ(Text("RcvEdit").toStdString(), WithLrc(":0103020258"));

    // The same button stops the repetition, and stopping is also what closes the port.
    Click("RSendBt");
    EXPECT_EQ(Panel().findChild<QPushButton*>("RSendBt")->text(), QString("重复传送"));
    EXPECT_TRUE(Panel().findChild<QPushButton*>("SendBt")->isEnabled());
    // Four more periods pass, so a timer left running would show up as extra writes.
    clock.AdvanceBy(6000);
    EXPECT_EQ(mainPort.Writes.size(), 4u);
    EXPECT_FALSE(mainPort.IsOpen());
    EXPECT_EQ(state.PortOwner, link::owner::None);
    EXPECT_FALSE(ToolBarEnabled());
}

TEST_F(TesterFixture, NoControllerAtTheStationEndsInTheTimeOutText) {
    Open(kAscii);
    Type("SCOMAddr", "09");
    Type("SFunc", "4701");
    Type("SDataLen", "1");
    Click("SendBt");
    // One millisecond short of the limit the tester must still be waiting; the next one ends the
    // exchange. This pins the time-out to its exact length.
    clock.AdvanceBy(kTesterTimeOutMs - 1);
    EXPECT_TRUE(Text("RcvEdit").isEmpty());
    EXPECT_TRUE(form->Tester().Waiting());
    clock.AdvanceBy(1);
    EXPECT_EQ(Text("RcvEdit"), QString("接收资料愈时 !"));
    EXPECT_FALSE(mainPort.IsOpen());
    EXPECT_EQ(state.PortOwner, link::owner::None);
}

TEST_F(TesterFixture, APortThatCannotOpenOrIsLostIsReportedAndFreed) {
    Open(kAscii);
    Type("SCOMAddr", "09");
    Type("SFunc", "4701");
    Type("SDataLen", "1");
    // The open fails before anything is sent, so the tester has to report it, release the port and
    // not start waiting.
    mainPort.FailOpenWith(link::PortErrorKind::Busy);
    Click("SendBt");
    ASSERT_EQ(messages.Texts.size(), 1u);
    EXPECT_NE(messages.Texts[0].find("sim:main"), std::string::npos);
    EXPECT_EQ(state.PortOwner, link::owner::None);
    EXPECT_FALSE(form->Tester().Waiting());

    mainPort.FailOpenWith(link::PortErrorKind::None);
    // Repeating is used here because a lost port must then also stop the timer and put the
    // button's caption back.
    Click("RSendBt");
    ASSERT_TRUE(mainPort.IsOpen());
    // The loss is handled at once: the clock is not advanced before the checks.
    mainPort.Disconnect();
    ASSERT_EQ(messages.Texts.size(), 2u);
    EXPECT_NE(messages.Texts[1].find("sim:main"), std::string::npos);
    EXPECT_EQ(state.PortOwner, link::owner::None);
    EXPECT_FALSE(form->Timer1.Enabled());
    EXPECT_EQ(Panel().findChild<QPushButton*>("RSendBt")->text(), QString("重复传送"));
    EXPECT_TRUE(Panel().findChild<QPushButton*>("SendBt")->isEnabled());
}

}  // namespace
}  // namespace korvex::testing
