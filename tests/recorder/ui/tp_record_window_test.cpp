// The recorder window offscreen against simulated controllers on the manual clock: its
// controls by name, a recording drawn on the chart, a failure seen in ErrMess, the slot
// caption panels, and a saved recording replayed and exported through the window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <fstream>

#include "../../english_texts.h"
#include "../../message_box_watch.h"
#include "../recorder_rig.h"
#include "platform/translation.h"
#include "platform/widgets/message_sink.h"
#include "recorder/ui/recd_ime.h"
#include "recorder/ui/tp_record.h"

namespace korvex::recorder {
namespace {

// Stands in for message boxes: each text is kept in order, and each question is answered yes at
// once, so no test waits for a person.
struct Sink final : platform::MessageSink {
    void Show(QWidget*, std::string_view text) override { Texts.emplace_back(text); }
    bool Confirm(QWidget*, std::string_view q) override {
        Texts.emplace_back(q);
        return true;
    }
    std::vector<std::string> Texts;
};

// The members are built in the order they are declared and destroyed in reverse, so the window
// comes last: it holds on to the state, router, clock and message sink, and goes before they do.
struct WindowRig {
    // `boxes`: the window's messages come up as the program's own message boxes.
    explicit WindowRig(int height = 600, int width = 800, bool boxes = false) : realBoxes(boxes) {
        sim::Attach(port, line);
        window.show();
        // The offscreen screen is not the size a test wants: the window takes this one.
        window.setWindowState(Qt::WindowNoState);
        // The argument orders differ: resize takes the width first, while ScaleTo and this
        // constructor take the height first. An 800 x 600 window is WindowRig(600, 800).
        window.resize(width, height);
        window.ScaleTo(height, width);
    }
    // Puts a controller on the line with the program's own baud rate, data bits, stop bits and
    // framing; the parity is fixed at even here. The reference returned lets a test go on setting
    // the controller up.
    sim::Controller& Add(std::uint8_t address, double pv) {
        const auto& s = state.LinkSettings;
        sim::Controller& c = line.Add(sim::Family::KVM, address,
                                      {s.Baud, s.DataBits, link::Parity::Even, s.StopBits, s.Rtu});
        // Without noise the process value stays exactly at `pv`.
        c.SetNoise(0);
        // At its set value the simulated process stays where it is.
        c.SetSetValue(pv);
        c.SetProcessValue(pv);
        return c;
    }
    template <typename W>
    W* Find(const char* name) {
        // The name and the widget type must both match, at any depth below the window. A missing
        // widget is reported by name, but null is still returned, and a caller that uses it then
        // crashes.
        W* w = window.findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString Text(const char* name) { return Find<QLineEdit>(name)->text(); }
    void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    // Every slot's address, the rest 0.
    void Addresses(std::initializer_list<int> addresses) {
        // Each address goes in through its spin box, so the window reacts as it does to a user's
        // entry. {1, 2, 0, 7} sets ComAddr0 to 1, ComAddr1 to 2, ComAddr2 to 0 and ComAddr3 to 7,
        // and clears the boxes after that.
        int slot = 0;
        for (int a : addresses)
            Find<QSpinBox>(("ComAddr" + std::to_string(slot++)).c_str())->setValue(a);
        for (; slot < kSlotCount; ++slot)
            Find<QSpinBox>(("ComAddr" + std::to_string(slot)).c_str())->setValue(0);
    }

    link::ManualClock clock{0, {8, 0, 0, 0}};
    link::ProgramState state = testing::RecorderProgramState(false);
    sim::SimPort port{clock};
    sim::SimLine line{clock};
    link::Port1Router router{state, port};
    // Must be declared before the window, whose initialiser reads it to choose the sink.
    bool realBoxes;
    Sink sink;
    platform::QtMessageSink qtBoxes;
    TPRecord window{state, router, clock,
                    realBoxes ? static_cast<platform::MessageSink*>(&qtBoxes) : &sink};
};

TEST(TPRecordWindow, OpensWithItsControlsCaptionsAndHints) {
    WindowRig rig;
    EXPECT_EQ(rig.window.windowTitle(), QString("Korvex控制器记录程序"));
    EXPECT_TRUE(rig.window.isModal());
    // Slots count from 0 and captions from 1, so DevicePL0 reads address 1. Only the first slot
    // starts with a station; 0 leaves a slot without one, and 247 is the highest Modbus station
    // address.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const std::string n = std::to_string(slot);
        auto* caption = rig.Find<QLabel>(("DevicePL" + n).c_str());
        EXPECT_EQ(caption->text(), QString("通讯地址 %1").arg(slot + 1));
        auto* address = rig.Find<QSpinBox>(("ComAddr" + n).c_str());
        EXPECT_EQ(address->minimum(), 0);
        EXPECT_EQ(address->maximum(), 247);
        EXPECT_EQ(address->value(), slot == 0 ? 1 : 0);
        // Nothing is done with the result: the look-up itself fails the test if the box is
        // missing.
        rig.Find<QLineEdit>(("PV" + n).c_str());
    }
    const std::pair<const char*, const char*> hints[] = {
        {"SaveBt", "纪录资料存盘"}, {"RePlayBt", "显示记录资料"}, {"ExitBt3", "离开温度记录程序"}};
    for (const auto& [name, hint] : hints) {
        auto* b = rig.Find<QToolButton>(name);
        EXPECT_EQ(b->toolTip(), QString(hint)) << name;
    }
    EXPECT_TRUE(rig.Find<QToolButton>("SaveBt")->isCheckable());
    EXPECT_TRUE(rig.Find<QToolButton>("RePlayBt")->isCheckable());
    auto* start = rig.Find<QPushButton>("StartBt");
    EXPECT_EQ(start->text(), QString("开始"));
    EXPECT_EQ(start->toolTip(), QString("按此资料开始纪录"));
    EXPECT_EQ(start->parentWidget()->objectName(), QString("BackGndP"));
    EXPECT_EQ(rig.Find<QSpinBox>("SampleTime")->maximum(), 99);
    EXPECT_EQ(rig.Find<QLabel>("ExecCntLb")->text(), QString("执行次数"));
    EXPECT_EQ(rig.Text("LoopCnt"), QString(" 00000000"));
    EXPECT_EQ(rig.Find<QComboBox>("DisplayMd")->currentText(), QString("自动刻度"));
    EXPECT_EQ(rig.Text("MaxScale"), QString("100"));
    EXPECT_EQ(rig.Text("MinScale"), QString("0"));
    EXPECT_EQ(rig.Find<QComboBox>("BGColor")->count(), 16);
    // isHidden looks at the widget's own hidden state, so the answer does not depend on whether
    // its parents are showing.
    EXPECT_TRUE(rig.Find<QFrame>("PlayPL")->isHidden());
    for (const char* name : {"PlayBt", "PauseBt", "StopBt"}) rig.Find<QToolButton>(name);
    rig.Find<QSlider>("TrackBar");
    // Sample time 0: "0.5" over the spin box.
    rig.Find<QSpinBox>("SampleTime")->setValue(0);
    EXPECT_FALSE(rig.Find<QLineEdit>("SampleEdit")->isHidden());
    EXPECT_EQ(rig.Text("SampleEdit"), QString("0.5"));
}

// Two stations that answer and one that does not share the run, so the dropped one must not keep
// the others from being sampled and drawn.
TEST(TPRecordWindow, ARecordingFillsTheValueBoxesAndTheChartAndAFailureIsSeen) {
    WindowRig rig;
    rig.Add(1, 25.3);
    rig.Add(2, -0.5);
    rig.Addresses({1, 2, 0, 7});  // no station answers at 7
    rig.Click(rig.Find<QPushButton>("StartBt"));
    EXPECT_EQ(rig.Find<QPushButton>("StartBt")->text(), QString("停止"));
    // The addresses are locked while a recording runs.
    EXPECT_FALSE(rig.Find<QSpinBox>("ComAddr0")->isEnabled());
    // The manual clock runs the ten seconds at once, which is enough for several samples and for
    // station 7 to use up its time-outs.
    rig.clock.AdvanceBy(10'000);
    // The boxes show the values as the controllers sent them.
    for (const char* box : {"PV0", "PV1"}) {
        // The third character is the slot's digit: "PV1" gives 1.
        const std::size_t slot = box[2] - '0';
        EXPECT_FALSE(rig.Text(box).isEmpty());
        EXPECT_EQ(rig.Text(box).toStdString(), rig.window.Engine().View().PV[slot]) << box;
    }
    // Station 7 was dropped after three time-outs: its box is red, and the failure was shown.
    EXPECT_TRUE(rig.Find<QSpinBox>("ComAddr3")->styleSheet().contains("red"));
    // isVisible, unlike isHidden, also needs every parent to be showing, so the message is really
    // on the window.
    EXPECT_TRUE(rig.Find<QLabel>("ErrMess")->isVisible());
    EXPECT_FALSE(rig.Find<QLabel>("ErrMess")->text().isEmpty());
    EXPECT_GT(rig.window.Engine().SampleCounter(), 3);
    EXPECT_EQ(rig.Text("LoopCnt").toStdString(),
              LoopCountText(rig.window.Engine().SampleCounter()));
    // The chart holds the lines of the first two slots in their colours.
    const QImage picture = rig.window.ChartBox().Picture();
    // One pixel of the exact colour is enough for each line: olive is 128, 128, 0 and navy is 0,
    // 0, 128. Drawing that blended every pixel with the background would not match.
    bool olive = false;
    bool navy = false;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            olive |= p == qRgb(128, 128, 0);
            navy |= p == qRgb(0, 0, 128);
        }
    EXPECT_TRUE(olive);
    EXPECT_TRUE(navy);
    rig.Click(rig.Find<QPushButton>("StartBt"));
    EXPECT_EQ(rig.Find<QPushButton>("StartBt")->text(), QString("开始"));
    // Stopping must give the port back, or nothing else could take it.
    EXPECT_EQ(rig.state.PortOwner, link::owner::None);
}

TEST(TPRecordWindow, ACaptionPanelAndTheSecondAddressBoxHideAndShowTheirSlot) {
    WindowRig rig;
    rig.Addresses({1, 2});
    auto* caption = rig.Find<QLabel>("DevicePL0");
    rig.Click(caption);
    EXPECT_FALSE(rig.window.Engine().Slot(0).Shown);
    // A hidden slot keeps its address; its box turns silver to show that the line is off.
    EXPECT_TRUE(rig.Find<QSpinBox>("ComAddr0")->styleSheet().contains("silver"));
    rig.Click(caption);
    EXPECT_TRUE(rig.window.Engine().Slot(0).Shown);
    // A spin box holds its own line edit, and a click on the digits lands there and not on the
    // spin box. The test therefore clicks that inner child.
    auto* edit = rig.Find<QSpinBox>("ComAddr1")->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    rig.Click(edit);
    EXPECT_FALSE(rig.window.Engine().Slot(1).Shown);
    // A slot without an address is not toggled.
    rig.Click(rig.Find<QLabel>("DevicePL5"));
    // A slot starts as shown, so still being shown after one click means the click was ignored.
    EXPECT_TRUE(rig.window.Engine().Slot(5).Shown);
}

// One recording goes through its whole life here: armed, recorded, closed, replayed and exported.
// Each stage uses what the one before it left behind.
TEST(TPRecordWindow, ASavedRecordingIsReplayedWithSeeksAndExportedAsCsv) {
    WindowRig rig;
    testing::TempFolder folder;
    const std::string record = folder.File("run");
    const std::string csv = folder.File("run.csv");
    std::string next = record;
    // `next` is captured by reference, so assigning to it later changes what the next file dialog
    // answers.
    rig.window.ChooseFile = [&](bool, const QString&, const QString&) { return next; };
    for (std::uint8_t a : {1, 2, 3, 4}) rig.Add(a, 20.0 + a);
    rig.Addresses({1, 2, 3, 4});
    rig.Click(rig.Find<QToolButton>("SaveBt"));
    ASSERT_TRUE(rig.window.Engine().SavingArmed()) << rig.sink.Texts.size();
    // The name was chosen without an extension, and the window adds ".rec".
    EXPECT_EQ(rig.window.Engine().SavePath(), record + ".rec");
    rig.Click(rig.Find<QPushButton>("StartBt"));
    rig.clock.AdvanceBy(60'000);
    // The second click on the same button stops the recording, and the sample count is read only
    // after that, so it is final.
    rig.Click(rig.Find<QPushButton>("StartBt"));
    const std::int64_t samples = rig.window.Engine().SampleCounter();
    // Replay, slider and row checks below all compare with this count, so a short run ends the
    // test here.
    ASSERT_GE(samples, 59);

    next = record + ".rec";
    rig.Click(rig.Find<QToolButton>("RePlayBt"));
    ASSERT_TRUE(rig.window.Replay().Active()) << rig.window.Replay().LastError();
    EXPECT_FALSE(rig.Find<QFrame>("PlayPL")->isHidden());
    EXPECT_TRUE(rig.Find<QFrame>("BackGndP")->isHidden());
    EXPECT_FALSE(rig.Find<QToolButton>("SaveBt")->isEnabled());
    // The slider runs from 0, before the first sample, to the number of samples, so its maximum is
    // the count and not the count less one.
    EXPECT_EQ(rig.Find<QSlider>("TrackBar")->maximum(), samples);
    // A typed seek, then play to the end.
    auto* loopCnt = rig.Find<QLineEdit>("LoopCnt");
    loopCnt->setText("30");
    QTest::keyClick(loopCnt, Qt::Key_Return);
    // A position tells how many samples have been played. At 30 the last one shown is the sample
    // with index 29, which is why the reader is asked for 29 below.
    EXPECT_EQ(rig.window.Replay().Position(), 30);
    EXPECT_EQ(rig.Text("PV2").toStdString(),
              RecordValueText(rig.window.Replay().Reader().Value(2, 29)));
    rig.Click(rig.Find<QToolButton>("PlayBt"));
    // The slider is locked during play, so it cannot be dragged against the running position.
    EXPECT_FALSE(rig.Find<QSlider>("TrackBar")->isEnabled());
    // Replay takes 20 ms a sample, so this is time enough for the whole recording. With 60 samples
    // it is 1200 ms, and from position 30 only 600 ms are needed.
    rig.clock.AdvanceBy(20 * samples);
    EXPECT_EQ(rig.window.Replay().Mode(), ReplayMode::Stop);
    EXPECT_TRUE(rig.Find<QToolButton>("PlayBt")->isEnabled());

    next = csv;
    rig.Click(rig.Find<QToolButton>("ExportCsvBt"));
    // The file is read straight after the click, so the export must have written all of it by the
    // time the click returns.
    std::ifstream in(csv);
    std::string header;
    std::getline(in, header);
    EXPECT_NE(header.find("station 4"), std::string::npos) << header;
    // The header line has been taken already, so what is left is one row for each sample.
    int rows = 0;
    for (std::string line; std::getline(in, line);) ++rows;
    EXPECT_EQ(rows, samples);

    // The same button leaves replay, and the recording controls come back.
    rig.Click(rig.Find<QToolButton>("RePlayBt"));
    EXPECT_FALSE(rig.window.Replay().Active());
    EXPECT_TRUE(rig.Find<QFrame>("PlayPL")->isHidden());
    EXPECT_TRUE(rig.Find<QToolButton>("SaveBt")->isEnabled());
}

TEST(TPRecordWindow, AFileThatCannotBeReadIsRefusedWithTheFileErrorAndReplayIsNotEntered) {
    WindowRig rig(600, 800, true);
    testing::TempFolder folder;
    const std::string path = folder.File("short.rec");
    // A recording starts with a header of 12 bytes; 11 bytes are one too few for even that.
    testing::WriteBytes(path, std::vector<std::uint8_t>(11, 0));
    rig.window.ChooseFile = [&](bool, const QString&, const QString&) { return path; };
    // Set up before the click, because the box comes up during it.
    korvex::testing::MessageBoxWatch boxes;
    rig.Click(rig.Find<QToolButton>("RePlayBt"));
    EXPECT_FALSE(rig.window.Replay().Active());
    // The button is checkable, so the click itself checks it; the window has to uncheck it again
    // when replay is refused.
    EXPECT_FALSE(rig.Find<QToolButton>("RePlayBt")->isChecked());
    // The checks below index the first box, so the test must stop here if there is none.
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_TRUE(boxes.Boxes[0].Text.startsWith("无法执行下列动作"))
        << boxes.Boxes[0].Text.toStdString();
    EXPECT_EQ(boxes.Boxes[0].Caption, QString("档案错误"));
    EXPECT_EQ(boxes.Boxes[0].Buttons, QStringList({"确定", "取消"}));
}

// The count shows a blank and eight zeros until a sample is counted, when recording starts,
// when replay is entered and when it is stopped; counted samples show a blank and 7 digits.
TEST(TPRecordWindow, TheCountStartsAtEightZerosAndCountsInSevenDigits) {
    WindowRig rig;
    testing::TempFolder folder;
    const std::string record = folder.File("count.rec");
    rig.window.ChooseFile = [&](bool, const QString&, const QString&) { return record; };
    rig.Add(1, 21.0);
    rig.Addresses({1});
    // Eight zeros are one digit more than a counted value has, so a cleared count differs even in
    // length from a count of samples.
    const QString cleared(" 00000000");
    EXPECT_EQ(rig.Text("LoopCnt"), cleared);
    rig.Click(rig.Find<QToolButton>("SaveBt"));
    ASSERT_TRUE(rig.window.Engine().SavingArmed());
    // The second run shows that a new start clears the count the first one left.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        rig.Click(rig.Find<QPushButton>("StartBt"));
        ASSERT_TRUE(rig.window.Engine().Running());
        EXPECT_EQ(rig.Text("LoopCnt"), cleared);
        // Half a second past a full one, so the count is not read just as a sample falls due.
        rig.clock.AdvanceBy(5'500);
        const std::int64_t counted = rig.window.Engine().SampleCounter();
        EXPECT_GE(counted, 4);
        // Seven places filled with zeros: 5 samples give a blank and 0000005.
        EXPECT_EQ(rig.Text("LoopCnt"), " " + QString("%1").arg(counted, 7, 10, QChar('0')));
        rig.Click(rig.Find<QPushButton>("StartBt"));
    }
    const std::int64_t samples = rig.window.Engine().SampleCounter();
    ASSERT_GE(samples, 4);

    rig.Click(rig.Find<QToolButton>("RePlayBt"));
    ASSERT_TRUE(rig.window.Replay().Active()) << rig.window.Replay().LastError();
    EXPECT_EQ(rig.Text("LoopCnt"), cleared);
    rig.Click(rig.Find<QToolButton>("PlayBt"));
    // Two samples at 20 ms each.
    rig.clock.AdvanceBy(20 * 2);
    EXPECT_EQ(rig.Text("LoopCnt"), QString(" 0000002"));
    rig.Click(rig.Find<QToolButton>("StopBt"));
    EXPECT_EQ(rig.Text("LoopCnt"), cleared);
    // Stop also rewinds: the slider goes back to the start and does not stay at sample 2.
    EXPECT_EQ(rig.Find<QSlider>("TrackBar")->value(), 0);
}

// On a wide screen as on a 4:3 one the plot runs across the window: its box takes nearly the
// whole width inside the window, and the plot nearly the whole box.
TEST(TPRecordWindow, ThePlotRunsAcrossTheWindowAtEveryScreenShape) {
    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{1024, 768},
                                        std::pair{1920, 1080}, std::pair{1280, 1024}}) {
        SCOPED_TRACE(::testing::Message() << width << "x" << height);
        WindowRig rig(height, width);
        // Pending layout and resize events must be handled first, or the sizes measured below may
        // be old ones.
        QCoreApplication::processEvents();
        auto* box = rig.Find<RecdIme>("RecdIme");
        const ChartGeometry& g = rig.window.Chart().Geometry();
        // The right edge of the box in the window's coordinates; past the window's width, part of
        // the plot would be cut off.
        EXPECT_LE(box->mapTo(&rig.window, QPoint(box->width(), 0)).x(), rig.window.width());
        // Whole-number percentages: in a window 1920 wide the box must be at least 1824 wide, and
        // the plot in a box of that width at least 1550.
        EXPECT_GE(box->width(), rig.window.width() * 95 / 100) << box->width();
        EXPECT_GE(g.X1 - g.X0, box->width() * 85 / 100) << g.X0 << ".." << g.X1;
    }
}

// Every caption and button of the window holds its text in English, at both screen sizes.
TEST(TPRecordWindow, InEnglishEveryTextIsEnglishAndHasItsRoom) {
    // Comes before the windows, so that they are built with the English texts, and lasts for the
    // whole test.
    const korvex::testing::EnglishInstalled english;
    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{1920, 1080}}) {
        WindowRig rig(height, width);
        rig.Add(1, 25.0);
        rig.Addresses({1, 0, 0, 7});  // no station answers at 7
        // Recording with a silent station brings up the failure message and the stop caption, so
        // these texts are checked too.
        rig.Click(rig.Find<QPushButton>("StartBt"));
        rig.clock.AdvanceBy(10'000);
        QCoreApplication::processEvents();
        EXPECT_EQ(rig.window.windowTitle(), "Korvex Controller Recorder");
        EXPECT_EQ(rig.Find<QLabel>("DevicePL3")->text(), "Address 4");
        // Comparing with an empty list makes a failure print the texts that are still Chinese.
        EXPECT_EQ(korvex::testing::ChineseLeft(rig.window), std::vector<std::string>{});
        for (const QWidget* w : rig.window.findChildren<QWidget*>()) {
            if (!w->isVisible()) continue;
            QString text;
            // A label that wraps may use several lines, so the width of its text on one line says
            // nothing about whether it fits.
            if (auto* l = qobject_cast<const QLabel*>(w); l && !l->wordWrap()) text = l->text();
            if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
            if (text.isEmpty()) continue;
            // Measured in the widget's own font, which can differ between the two window sizes.
            EXPECT_LE(w->fontMetrics().horizontalAdvance(text), w->contentsRect().width())
                << w->objectName().toStdString() << " " << text.toStdString() << " at " << width;
        }
        rig.Click(rig.Find<QPushButton>("StartBt"));
    }
}

// With KORVEX_DOCS_DIR set, a quarter of an hour of four stations is recorded and the window
// saved there as recorder.png (and at 1920 x 1080 as recorder-1080.png).
TEST(TPRecordWindow, PictureForTheDocumentation) {
    const QByteArray folder = qgetenv("KORVEX_DOCS_DIR");
    // Skipping leaves the test at once, so an ordinary run records nothing and writes no files.
    if (folder.isEmpty()) GTEST_SKIP() << "KORVEX_DOCS_DIR not set";
    // KORVEX_DOCS_LANG=en takes the English pictures.
    const bool english = qgetenv("KORVEX_DOCS_LANG") == "en";
    if (english) platform::InstallLanguageCode(*QCoreApplication::instance(), "en");
    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{1920, 1080}}) {
        WindowRig rig(height, width);
        const double pv[] = {25.0, 48.5, 61.0, 80.2};
        for (std::uint8_t a = 1; a <= 4; ++a) rig.Add(a, pv[a - 1]).SetSetValue(pv[a - 1] + 10);
        rig.Addresses({1, 2, 3, 4});
        rig.Click(rig.Find<QPushButton>("StartBt"));
        // The set values climb for five minutes and then fall back, more steeply for higher
        // stations, so the four curves differ. Station 3 goes from 61 in steps of 12 up to 109 in
        // minute 4, and back to 61 in minute 5.
        for (int minute = 0; minute < 15; ++minute) {
            for (std::uint8_t a = 1; a <= 4; ++a)
                rig.line.Find(a)->SetSetValue(pv[a - 1] + (minute % 5) * 4.0 * a);
            rig.clock.AdvanceBy(60'000);
        }
        QCoreApplication::processEvents();
        // The English pictures get "-en" before the extension, as in recorder-1080-en.png, so they
        // do not replace the Chinese ones.
        const QString name = QString(height == 600 ? "recorder%1.png" : "recorder-1080%1.png")
                                 .arg(english ? "-en" : "");
        // Saving does not create the folder; if it is missing, the save returns false and the test
        // fails.
        EXPECT_TRUE(rig.window.grab().save(QDir(folder).filePath(name), "PNG"));
        rig.Click(rig.Find<QPushButton>("StartBt"));
    }
    // The language belongs to the whole application, so it is set back for the tests that run
    // after this one in the same process.
    platform::InstallLanguageCode(*QCoreApplication::instance(), "zh");
}

}  // namespace
}  // namespace korvex::recorder
