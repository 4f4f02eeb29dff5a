// The traffic log window offscreen, fed by a real tap from an in-process port.
#include "shell/ui/traffic_log.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "english_texts.h"
#include "link/frame_codec.h"
#include "link/traffic_format.h"
#include "main_form_fixture.h"
#include "shell/ui/traffic_log_model.h"
#include "sim/sim_port.h"
#include "ui_support.h"

namespace korvex::testing {
namespace {

using link::TrafficOutcome;
using link::TrafficSource;
using shell::TrafficColumn;

// Answers in place of the file dialog with a path set by the test, and keeps the filter it was
// given so the test can check it.
struct ScriptedDialog final : platform::FileDialog {
    std::string Execute(QWidget*, std::string_view filter, std::string_view) override {
        Filter = std::string(filter);
        return Path;
    }
    std::string Filter;
    std::string Path;  // "" cancels
};

// Binary mode keeps the line ends as they were written. A file that cannot be opened reads as an
// empty string.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A log window on its own tap, and a port whose exchanges the test plays out: the request goes
// out, the far side's answer comes back 5 ms later, the client gives its verdict.
struct LogRig {
    // The limit can be lowered so that a test overflows the log with a handful of records. The
    // port settings are the ones the port column prints as "9600-7E1".
    explicit LogRig(std::size_t maxRecords = shell::TTrafficLog::kMaxRecords)
        : log(tap, &dialog, messages, maxRecords) {
        port.AttachTraffic(&tap);
        link::PortSettings s;
        s.Baud = 9600;
        s.DataBits = 7;
        s.Parity = link::Parity::Even;
        port.Configure(s);
        port.Open(nullptr);
    }
    ~LogRig() { port.Close(); }

    // Plays one exchange in the order the tap expects: request, reply, verdict. An empty reply
    // means that the far side stays silent.
    void Exchange(TrafficSource source, std::vector<std::uint8_t> request,
                  std::vector<std::uint8_t> reply, TrafficOutcome outcome, int ticks = 0,
                  std::string detail = {}) {
        port.SendRequest(request, link::TrafficNote{source, {}, {}});
        if (!reply.empty()) port.DeliverToProgram(std::move(reply), 5);
        // The clock has to pass the 5 ms of the reply before the verdict is given, or the record
        // would end without its reply. A time-out of 18 ticks advances by its full length instead.
        clock.AdvanceBy(ticks > 0 ? ticks * link::kTickMs : 10);
        port.ReportTraffic(outcome, ticks, detail);
    }
    // An ASCII read of two words at 0x1001 of `station`, answered 0x00FA 0x0000.
    void GoodRead(int station, TrafficSource source = TrafficSource::Monitor) {
        const auto s = static_cast<std::uint8_t>(station);
        // For station 1 the request is ":010310010002" with LRC E9, and the reply
        // ":01030400FA0000" with LRC FE: four data bytes holding two words.
        Exchange(source, Ascii(link::MakeRequestText(s, 0x03, 0x1001, 2)),
                 Ascii(":" + link::ByteToHex(s) + "030400FA0000"), TrafficOutcome::Good);
    }
    void TimeOut(int station, TrafficSource source = TrafficSource::Monitor) {
        Exchange(source,
                 Ascii(link::MakeRequestText(static_cast<std::uint8_t>(station), 0x03, 0x4700, 1)),
                 {}, TrafficOutcome::TimeOut, 18);
    }
    // An exception reply repeats the function code with its top bit set, so 06 comes back as 86,
    // followed by the exception code 02.
    void Refused(int station, TrafficSource source) {
        const auto s = static_cast<std::uint8_t>(station);
        Exchange(source, Ascii(link::MakeRequestText(s, 0x06, 0x1001, 5)),
                 Ascii(":" + link::ByteToHex(s) + "8602"), TrafficOutcome::Exception, 0,
                 std::string(link::ExceptionCodeText(2)));
    }
    // Takes the body with its colon; the frame it returns also has the LRC and the CR LF.
    static std::vector<std::uint8_t> Ascii(const std::string& body) {
        const std::string frame = link::MakeAsciiFrame(body);
        return {frame.begin(), frame.end()};
    }

    // Reads the grid's model, so a row counts only what the filters let through. Model() holds the
    // records themselves, shown or not.
    QString Cell(int row, TrafficColumn column) {
        return log.Grid().model()->index(row, static_cast<int>(column)).data().toString();
    }
    std::vector<int> ShownSequences() {
        std::vector<int> out;
        for (int row = 0; row < log.Grid().model()->rowCount(); ++row)
            out.push_back(Cell(row, TrafficColumn::Sequence).toInt());
        return out;
    }
    QString Status() { return log.findChild<QLabel*>("StatusLB")->text(); }
    // Changing the index is enough for the filters, with no activated signal needed. The ASSERT
    // leaves only this helper, so a missing entry is reported and the calling test goes on.
    void Choose(const char* combo, const char* text) {
        auto* cb = log.findChild<QComboBox*>(combo);
        const int index = cb->findText(QString::fromUtf8(text));
        ASSERT_GE(index, 0) << text;
        cb->setCurrentIndex(index);
    }

    // The log comes last because it is built on the tap, the dialog and the messages: members are
    // destroyed in reverse order, so the log goes while these still exist.
    link::ManualClock clock;
    link::TrafficTap tap;
    sim::SimPort port{clock, "sim:log"};
    RecordingSink messages;
    ScriptedDialog dialog;
    shell::TTrafficLog log;
};

TEST(TrafficLog, ExchangesReachTheTableOnlyByTheTimerAndOnlyWhileShown) {
    LogRig rig;
    EXPECT_EQ(rig.log.objectName(), "TrafficLog");
    EXPECT_EQ(rig.log.windowTitle(), QString("通讯记录"));
    EXPECT_EQ(rig.log.parentWidget(), nullptr);
    rig.GoodRead(1);  // not shown: nobody listens
    EXPECT_FALSE(rig.tap.Listening());

    // Listening starts with showing. The exchange before it is not only missing from the table but
    // also gets no number, so the next one is number 1.
    rig.log.show();
    rig.GoodRead(1);
    rig.TimeOut(2);
    // Bytes without a request open a record of their own. The delivery needs the clock to move,
    // and the record stays open until the next request ends it.
    rig.port.DeliverToProgram(std::vector<std::uint8_t>{0x3A, 0x30}, 0);  // stale bytes
    rig.clock.AdvanceBy(1);
    rig.GoodRead(3);  // ends the stale record
    // No Qt events have been processed yet, so the four records (read, time-out, stale bytes,
    // read) wait outside the table.
    EXPECT_EQ(rig.log.Model().Size(), 0u);
    EXPECT_EQ(rig.log.Pending(), 4u);
    // Spins the event loop in real time until the log's own timer moves the records. That timer
    // does not follow the manual clock.
    QTRY_COMPARE(rig.log.Model().Size(), 4u);
    EXPECT_EQ(rig.log.Pending(), 0u);

    QStringList headers;
    for (int c = 0; c < shell::kTrafficColumnCount; ++c)
        headers << rig.log.Grid().model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{"序号", "时间", "窗口", "埠", "站号", "功能", "暂存器",
                                    "数量/值", "资料", "请求", "回应", "结果", "回应时间"}));
    const std::pair<TrafficColumn, QString> read[] = {
        {TrafficColumn::Source, "监控程序"},
        {TrafficColumn::Port, "sim:log 9600-7E1"},
        {TrafficColumn::Station, "1"},
        {TrafficColumn::Function, "03 读取"},
        {TrafficColumn::Register, "0x1001"},
        {TrafficColumn::Amount, "2"},
        {TrafficColumn::Data, "0x00FA 0x0000"},
        {TrafficColumn::Request, ":010310010002E9\\r\\n"},
        {TrafficColumn::Reply, ":01030400FA0000FE\\r\\n"},
        {TrafficColumn::Result, "正常"},
        {TrafficColumn::ReplyTime, ""},
    };
    for (const auto& [column, text] : read) {
        // The reply time is checked only for being there, so its entry in the list above is a
        // placeholder and not the expected text.
        if (column == TrafficColumn::ReplyTime) {
            EXPECT_FALSE(rig.Cell(0, column).isEmpty());
        } else {
            EXPECT_EQ(rig.Cell(0, column), text) << static_cast<int>(column);
        }
    }
    // The time of day differs from run to run, so only its format is checked.
    EXPECT_TRUE(QTime::fromString(rig.Cell(0, TrafficColumn::Time), "hh:mm:ss.zzz").isValid());
    EXPECT_EQ(rig.Cell(1, TrafficColumn::Result), "逾时 (18 × 55 ms)");
    EXPECT_TRUE(rig.Cell(1, TrafficColumn::Reply).isEmpty());
    EXPECT_TRUE(rig.Cell(1, TrafficColumn::ReplyTime).isEmpty());
    EXPECT_EQ(rig.Cell(2, TrafficColumn::Result), "丢弃的资料");
    // An invalid colour means that the model sets none and the row keeps the view's normal text
    // colour.
    auto colour = [&](int row) {
        return rig.log.Grid().model()->index(row, 0).data(Qt::ForegroundRole).value<QColor>();
    };
    EXPECT_FALSE(colour(0).isValid());
    // Asks for a clearly red text without fixing the exact shade.
    EXPECT_GT(colour(1).red(), 2 * colour(1).green());
    EXPECT_EQ(colour(2), QColor(Qt::gray));

    // Hidden, it stops listening and keeps what it has.
    rig.log.hide();
    EXPECT_FALSE(rig.tap.Listening());
    // Sent while the log is hidden, so it is neither kept nor numbered: the next exchange heard is
    // number 5, and it belongs to station 5.
    rig.GoodRead(4);
    rig.log.show();
    rig.GoodRead(5);
    // Calling the timer's handler directly moves the waiting records at once, without an event
    // loop.
    rig.log.MoveTimerTimer();
    EXPECT_EQ(rig.ShownSequences(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(rig.Cell(4, TrafficColumn::Station), "5");
}

TEST(TrafficLog, FiltersByStationWindowAndOutcome) {
    LogRig rig;
    rig.log.show();
    // The number after each line is the record's sequence number, which the cases below list.
    rig.GoodRead(1, TrafficSource::Monitor);       // 1
    rig.TimeOut(2, TrafficSource::Monitor);        // 2
    rig.Refused(1, TrafficSource::Tester);         // 3
    rig.GoodRead(247, TrafficSource::Parameters);  // 4
    rig.TimeOut(1, TrafficSource::Tester);         // 5
    rig.log.MoveTimerTimer();
    struct Case {
        const char* station;
        const char* source;
        const char* outcome;
        std::vector<int> shown;
    };
    // The three filters apply together. "异常" takes in every failure here (2, 3 and 5), while
    // "异常回应" takes only the refusal, record 3. Tester and time-out at station 1 leave just record
    // 5.
    const Case cases[] = {
        {"全部", "全部", "全部", {1, 2, 3, 4, 5}},
        {"1", "全部", "全部", {1, 3, 5}},
        {"247", "全部", "全部", {4}},
        {"0", "全部", "全部", {}},
        {"全部", "单一指令测试", "全部", {3, 5}},
        {"全部", "全部", "正常", {1, 4}},
        {"全部", "全部", "异常", {2, 3, 5}},
        {"全部", "全部", "逾时", {2, 5}},
        {"全部", "全部", "异常回应", {3}},
        {"1", "单一指令测试", "逾时", {5}},
        {"2", "单一指令测试", "全部", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.station) + " / " + c.source + " / " + c.outcome);
        // Each case sets all three filters, so none is left over from the case before.
        rig.Choose("StationCB", c.station);
        rig.Choose("SourceCB", c.source);
        rig.Choose("OutcomeCB", c.outcome);
        EXPECT_EQ(rig.ShownSequences(), c.shown);
        // The total stays at 5 whatever the filters hide; only the second number follows them.
        EXPECT_TRUE(rig.Status().contains(QString("共 5 笔记录, 显示 %1 笔").arg(c.shown.size())))
            << rig.Status().toStdString();
    }
    // One entry for all stations and one each for 0 to 247.
    EXPECT_EQ(rig.log.findChild<QComboBox*>("StationCB")->count(), 1 + 248);
    EXPECT_EQ(rig.log.findChild<QComboBox*>("SourceCB")->count(), 1 + link::kTrafficSourceCount);
    QStringList outcomes;
    auto* outcomeCb = rig.log.findChild<QComboBox*>("OutcomeCB");
    for (int i = 0; i < outcomeCb->count(); ++i) outcomes << outcomeCb->itemText(i);
    EXPECT_EQ(outcomes,
              (QStringList{"全部", "正常", "异常", "逾时", "检查码错误", "格式错误", "异常回应",
                           "回应不符", "站号不符", "广播", "丢弃的资料", "未完成", "设备断线"}));
}

TEST(TrafficLog, PauseHoldsTheTableWhileRecordsWaitAndClearEmptiesIt) {
    LogRig rig;
    rig.log.show();
    rig.GoodRead(1);
    rig.log.MoveTimerTimer();
    auto* pause = rig.log.findChild<QPushButton*>("PauseBt");
    ASSERT_TRUE(pause->isCheckable());
    pause->click();
    rig.GoodRead(2);
    rig.TimeOut(3);
    // The timer's handler runs while paused and must leave the table alone; the two records stay
    // waiting and are counted in the status line.
    rig.log.MoveTimerTimer();
    EXPECT_EQ(rig.ShownSequences(), (std::vector<int>{1}));
    EXPECT_TRUE(rig.Status().contains("暂停中, 2 笔等待显示")) << rig.Status().toStdString();
    // Ending the pause brings the waiting records in at once, with no further timer run.
    pause->click();
    EXPECT_EQ(rig.ShownSequences(), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(rig.Status().contains("暂停"));

    pause->click();
    rig.GoodRead(4);
    // Clearing must also drop what waits behind the pause. Otherwise record 4 would appear when
    // the pause ends.
    rig.log.findChild<QPushButton*>("ClearBt")->click();
    pause->click();
    EXPECT_TRUE(rig.ShownSequences().empty());
    EXPECT_TRUE(rig.Status().contains("共 0 笔记录")) << rig.Status().toStdString();
    rig.GoodRead(5);
    rig.log.MoveTimerTimer();
    // Clearing does not restart the numbering: the record after the dropped number 4 is 5.
    EXPECT_EQ(rig.ShownSequences(), (std::vector<int>{5}));
}

TEST(TrafficLog, FollowsTheNewestRecordsUntilTheOperatorScrollsUp) {
    LogRig rig;
    // Small enough for a hundred rows to overflow, so there is something to scroll.
    rig.log.resize(800, 300);
    rig.log.show();
    QScrollBar* scroll = rig.log.Grid().verticalScrollBar();
    // The events have to run after the rows are added, so that the scroll bar's range takes them
    // in before its value is read.
    auto more = [&](int n) {
        for (int i = 0; i < n; ++i) rig.GoodRead(1);
        rig.log.MoveTimerTimer();
        QApplication::processEvents();
    };
    more(100);
    ASSERT_GT(scroll->maximum(), 0);
    EXPECT_EQ(scroll->value(), scroll->maximum());
    more(50);
    EXPECT_EQ(scroll->value(), scroll->maximum());
    // Away from the end, new rows must not move the view. Going back to the end, further down,
    // makes it follow again.
    scroll->setValue(10);
    more(50);
    EXPECT_EQ(scroll->value(), 10);
    scroll->setValue(scroll->maximum());
    more(50);
    EXPECT_EQ(scroll->value(), scroll->maximum());
}

TEST(TrafficLog, KeepsTheNewestRecordsUpToItsLimitAndSaysSo) {
    // With room for three, the first batch of five is already larger than the limit and loses
    // records 1 and 2.
    LogRig rig(3);
    rig.log.show();
    for (int i = 0; i < 5; ++i) rig.GoodRead(1);
    rig.log.MoveTimerTimer();
    EXPECT_EQ(rig.ShownSequences(), (std::vector<int>{3, 4, 5}));
    // A single record into a full table pushes out one more, number 3, which brings the discarded
    // count to three.
    rig.GoodRead(1);
    rig.log.MoveTimerTimer();
    EXPECT_EQ(rig.ShownSequences(), (std::vector<int>{4, 5, 6}));
    EXPECT_TRUE(rig.Status().contains("已舍弃最早的 3 笔 (最多保留 3 笔)"))
        << rig.Status().toStdString();
}

TEST(TrafficLog, SavesWhatTheFiltersShowWholeAndNeverShowsAPassword) {
    LogRig rig;
    rig.log.show();
    // A KVN password write, 0x9876, in ASCII and in RTU, each echoed.
    const auto ascii = LogRig::Ascii(link::MakeRequestText(1, 0x06, 0x106B, 0x9876));
    // The reply is the request itself, as a controller echoes a single write. The password is
    // therefore in both frames, and both must hide it.
    rig.Exchange(TrafficSource::Monitor, ascii, ascii, TrafficOutcome::Good);
    const auto rtu = link::EncodeFrame(true, link::MakeRequestBody(2, 0x06, 0x106C, 0x9876));
    rig.Exchange(TrafficSource::Monitor, rtu, rtu, TrafficOutcome::Good);
    // A record that is not good, so that the filtered save below has something to leave out.
    rig.TimeOut(1);
    rig.log.MoveTimerTimer();
    ASSERT_EQ(rig.log.Model().Size(), 3u);
    EXPECT_EQ(rig.Cell(0, TrafficColumn::Amount), "****");
    // Six stars cover the four digits of the value and the two of the LRC, which is computed from
    // the value and would say something about it.
    EXPECT_EQ(rig.Cell(0, TrafficColumn::Request), ":0106106B******\\r\\n");
    for (int row = 0; row < 3; ++row) {
        for (int c = 0; c < shell::kTrafficColumnCount; ++c) {
            // Tool tips are searched as well as the cells. The spaced form "98 76" is how the
            // value would look in bytes written apart.
            for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)}) {
                const QString text = rig.log.Grid().model()->index(row, c).data(role).toString();
                EXPECT_FALSE(text.contains("9876") || text.contains("98 76")) << text.toStdString();
            }
        }
    }

    QTemporaryDir folder;
    const std::string path = folder.filePath("log.txt").toStdString();
    // An older file is in the way, so the comparison below also shows that saving replaces the
    // content and does not append to it.
    std::ofstream(path) << "old";
    rig.dialog.Path = path;
    rig.Choose("OutcomeCB", "正常");
    rig.log.findChild<QPushButton*>("SaveBt")->click();
    EXPECT_EQ(rig.dialog.Filter, "通讯记录档 (*.txt)|*.TXT");
    const std::string saved = ReadText(path);
    // Only the two good records are written, each on one line, although the log holds three.
    EXPECT_EQ(saved, link::FormatTrafficLine(rig.log.Model().Record(0)) + "\n" +
                         link::FormatTrafficLine(rig.log.Model().Record(1)) + "\n");
    // The password's place in each line: the frames after "TX".
    std::istringstream lines(saved);
    for (std::string line; std::getline(lines, line);) {
        // If a line had no " TX ", substr would throw, so a line in another shape cannot pass
        // unnoticed.
        const std::string frames = line.substr(line.find(" TX "));
        EXPECT_EQ(frames.find("9876"), std::string::npos) << line;
        EXPECT_EQ(frames.find("98 76"), std::string::npos) << line;
    }
    EXPECT_TRUE(rig.messages.Texts.empty());

    // A save that fails says so and loses neither the file there nor the records.
    rig.dialog.Path = folder.filePath("gone/log.txt").toStdString();
    // The folder "gone" does not exist, so the file cannot be created.
    rig.log.findChild<QPushButton*>("SaveBt")->click();
    ASSERT_EQ(rig.messages.Texts.size(), 1u);
    // rfind with position 0 tests the beginning only. What follows the colon is left open.
    EXPECT_EQ(rig.messages.Texts[0].rfind("无法储存通讯记录档 " + rig.dialog.Path + " : ", 0), 0u)
        << rig.messages.Texts[0];
    EXPECT_EQ(rig.log.Model().Size(), 3u);
    // Cancelled: nothing written.
    rig.dialog.Path.clear();
    // With all records shown, a file written by mistake would have three lines and differ from the
    // two saved before.
    rig.Choose("OutcomeCB", "全部");
    rig.log.findChild<QPushButton*>("SaveBt")->click();
    EXPECT_EQ(ReadText(path), saved);
}

// However wide its columns want it, the log opens with its frame inside the screen (the first
// size used to be the whole screen's, its borders beyond it); one wider than the screen opens
// maximised.
TEST(TrafficLog, OpensWithItsFrameInsideTheScreen) {
    LogRig rig;
    rig.log.show();
    // Lets the pending show and resize events run, so that the frame is measured at its settled
    // size.
    QApplication::processEvents();
    const QRect room = rig.log.screen()->availableGeometry();
    // frameGeometry includes the title bar and borders, which width() and height() leave out.
    const QRect frame = rig.log.frameGeometry();
    EXPECT_TRUE(room.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height() << " in "
        << room.width() << "x" << room.height();
    EXPECT_LT(rig.log.width(), room.width()) << "the frame's borders need room too";
}

TEST_F(MainFormFixture, TheTrafficLogScalesWithTheMainWindow) {
    WriteSettings(256 + 36);
    MakeForm();
    form->show();
    form->TRAFFICLOG1Click();
    shell::TTrafficLog& log = form->TrafficLog();
    std::map<int, int> pixels;
    // The widths follow as 16:9, 1169 and 1920 pixels.
    for (int height : {658, 1080}) {
        form->resize(height * 16 / 9, height);
        QTest::qWait(10);
        // QFontInfo gives the size of the font really in use, which may differ from the one asked
        // for.
        pixels[height] = QFontInfo(log.Grid().font()).pixelSize();
        // The columns keep room for their texts at every size.
        EXPECT_GE(log.Grid().columnWidth(static_cast<int>(TrafficColumn::Time)),
                  log.Grid().fontMetrics().horizontalAdvance("00:00:00.000"));
    }
    // The factor is 1080 / 658, about 1.64, so a 12 pixel font should become about 19.7. One pixel
    // of tolerance covers the rounding.
    EXPECT_NEAR(pixels[1080], pixels[658] * 1080.0 / 658, 1.0);
}

// The log stays usable while the main window runs one of its windows, a message box or a file
// dialog modally.
TEST_F(MainFormFixture, TheTrafficLogTakesInputBesideAModalWindow) {
    WriteSettings(256 + 36);
    MakeForm();
    form->show();
    form->findChild<QAction*>("TRAFFICLOG1")->trigger();
    shell::TTrafficLog& log = form->TrafficLog();
    ASSERT_TRUE(log.isVisible());
    // A window-modal dialog blocks its parent window and that window's ancestors. Having no parent
    // keeps the log outside that chain.
    EXPECT_EQ(log.parentWidget(), nullptr);
    ASSERT_TRUE(mainPort.Open(nullptr));
    // A sink that opens real message boxes, since a box that is only recorded would block nothing.
    platform::QtMessageSink boxes;
    struct Case {
        const char* window;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"ABOUT", [&] { form->ABOUT1Click(); }},
        {"", [&] { boxes.Show(form.get(), "讯息"); }},
        {"SaveDialog1",
         [&] { form->SaveDialog1().Execute(form.get(), "通讯记录档|*.txt", "txt"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // One exchange on the main window's port, which reports to the program's tap.
        mainPort.SendRequest(link::EncodeFrame(true, link::MakeRequestBody(1, 0x03, 0x1001, 2)),
                             {TrafficSource::Tester, {}, {}});
        mainPort.ReportTraffic(TrafficOutcome::TimeOut, 18);
        log.MoveTimerTimer();
        // Exactly one record in each round, because the click inside the previous dialog has
        // emptied the table.
        ASSERT_EQ(log.Model().Size(), 1u);

        ModalWatcher modals;
        Qt::WindowModality modality = Qt::NonModal;
        // Neither 0 nor 1, so the check after the dialog fails if the action never ran or its
        // click did not clear the log.
        std::size_t sizeInside = 99;
        modals.Act = [&](QWidget& dialog, std::size_t) {
            modality = dialog.windowModality();
            // A click as the window system delivers it, which a blocked window never gets.
            auto* clear = log.findChild<QPushButton*>("ClearBt");
            const QPoint at = clear->mapTo(&log, clear->rect().center());
            // The click goes to the native window handle, so Qt's check for blocked windows
            // applies. Calling click() on the button would go round that check and prove nothing.
            QTest::mouseClick(log.windowHandle(), Qt::LeftButton, {}, at);
            sizeInside = log.Model().Size();
            // Ends the dialog's own event loop; without it the call that opened the dialog would
            // not return.
            static_cast<QDialog&>(dialog).reject();
        };
        c.open();
        EXPECT_EQ(modals.Seen, (std::vector<std::string>{c.window}));
        // An application-modal dialog would block every other window, the log included.
        EXPECT_EQ(modality, Qt::WindowModal);
        EXPECT_EQ(sizeInside, 0u);
    }
}

// In English the log's own texts are English: its columns, filters, buttons and status line, and
// a time-out's result with its ticks.
TEST(TrafficLog, SpeaksEnglishWhenEnglishIsChosen) {
    // Declared before the rig, so English is in force while the log window is built and until
    // after it is destroyed.
    EnglishInstalled english;
    LogRig rig;
    rig.log.show();
    rig.TimeOut(9);
    rig.GoodRead(3);
    rig.log.MoveTimerTimer();
    QStringList headers;
    for (int c = 0; c < shell::kTrafficColumnCount; ++c)
        headers << rig.log.Grid().model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers,
              (QStringList{"No.", "Time", "Window", "Port", "Station", "Function", "Register",
                           "Count/value", "Data", "Request", "Reply", "Result", "Reply time"}));
    QStringList own;
    for (const QLabel* l : rig.log.findChildren<QLabel*>()) own << l->text();
    for (const QPushButton* b : rig.log.findChildren<QPushButton*>()) own << b->text();
    own << rig.log.windowTitle();
    // The first entry of each filter stands for no filtering. The outcome filter's next two, good
    // and failed, are added below.
    for (const char* combo : {"StationCB", "SourceCB", "OutcomeCB"})
        own << rig.log.findChild<QComboBox*>(combo)->itemText(0);
    own << rig.log.findChild<QComboBox*>("OutcomeCB")->itemText(1)
        << rig.log.findChild<QComboBox*>("OutcomeCB")->itemText(2);
    // Looks for leftover Chinese characters instead of comparing each text, so rewording the
    // English does not break the test.
    for (const QString& t : own) EXPECT_FALSE(platform::HasCjk(t)) << t.toStdString();
    EXPECT_EQ(rig.Status(), "2 records, 2 shown");
    EXPECT_EQ(rig.Cell(0, TrafficColumn::Source), "Monitor");
    // Row 0 is the time-out, sent first. Its caption is translated, while the ticks are appended
    // in the same form as in Chinese.
    EXPECT_EQ(
        rig.Cell(0, TrafficColumn::Result).toStdString(),
        korvex::text::Tr(link::TrafficOutcomeCaption(TrafficOutcome::TimeOut)) + " (18 × 55 ms)");
}

}  // namespace
}  // namespace korvex::testing
