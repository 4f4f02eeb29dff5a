// The monitor window's "档案" and "参数" menus offscreen: scripted file dialogs and message
// boxes, the parameter image through .par files, and the transfers against simulated stations.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <deque>
#include <fstream>
#include <iterator>

#include "link/clock.h"
#include "monitor/ui/tp_monitor.h"
#include "params/transfer_texts.h"
#include "params/ui/transfer_report.h"
#include "platform/widgets/file_dialog.h"
#include "platform/widgets/message_sink.h"
#include "sim/controller.h"
#include "sim/line.h"
#include "sim/sim_port.h"
#include "test_support.h"

namespace korvex::monitor {
namespace {

namespace tt = params::transfer_text;

// Every box with its caption ("" where the box carries the program's title); questions are
// answered from Answers, front first, and No (Cancel) once it is empty.
struct ScriptedBoxes final : platform::MessageSink {
    // Equality covers text and caption together, so a test compares a whole vector of boxes at
    // once and a wrong caption or order fails it.
    struct Box {
        std::string Text;
        std::string Caption;
        bool operator==(const Box&) const = default;
    };
    void Show(QWidget*, std::string_view text) override {
        Boxes.push_back({std::string(text), ""});
    }
    void ShowWithCaption(QWidget*, std::string_view text, std::string_view caption) override {
        Boxes.push_back({std::string(text), std::string(caption)});
    }
    bool Confirm(QWidget*, std::string_view question) override {
        // The question is recorded before it is answered, so a refused one still appears in
        // Take().
        Boxes.push_back({std::string(question), ""});
        return Answer();
    }
    bool AskYesNo(QWidget*, std::string_view question, std::string_view caption) override {
        Boxes.push_back({std::string(question), std::string(caption)});
        return Answer();
    }
    // An answer is used up by the question that takes it; what a test leaves over would go to the
    // next question, which is why the tests assign Answers afresh.
    bool Answer() {
        if (Answers.empty()) return false;
        const bool yes = Answers.front();
        Answers.pop_front();
        return yes;
    }
    // Hands over the record and leaves it empty, so each check sees just the boxes raised since
    // the last Take().
    std::vector<Box> Take() { return std::exchange(Boxes, {}); }

    std::vector<Box> Boxes;
    std::deque<bool> Answers;
};

// The file the operator picks; "" cancels.
struct ScriptedDialog final : platform::FileDialog {
    // Path is read at the moment of the call, so a test sets it before choosing the menu item and
    // may change it between two choices.
    std::string Execute(QWidget*, std::string_view filter, std::string_view) override {
        Filter = std::string(filter);
        return Path;
    }
    std::string Filter;  // the filter the window gave
    std::string Path;
};

// A file that cannot be opened gives an empty vector, so a comparison with the expected bytes
// fails instead of stopping the run.
std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The stream closes on return, so the bytes are on file before
// the window opens it.
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A KVM image as the file holds it: body, 'B', version 1.05, the checksum of the three.
std::vector<std::uint8_t> KvmFile() {
    // 256 bytes of body and 4 of trailer make 260; the opening test takes one byte away to get a
    // wrong length.
    std::vector<std::uint8_t> bytes(260);
    // The cast keeps the low eight bits: i = 37 gives 259, stored as 3. As 7 is odd, each byte
    // value occurs once in the body, so a shifted or swapped byte shows in a comparison.
    for (int i = 0; i < 256; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7);
    bytes[256] = 'B';
    bytes[257] = 0x01;
    bytes[258] = 0x05;
    // 0x42 + 0x01 + 0x05 = 0x48. The body is not part of the sum.
    bytes[259] = static_cast<std::uint8_t>(bytes[256] + bytes[257] + bytes[258]);
    return bytes;
}

// These are enabled and disabled together, by whether there is an image. SAVE1 is left out because
// it also needs a file saved before.
const char* const kImageItems[] = {"SAVEAS1", "DOWNLOAD1", "WRITEALL", "COMPARE1"};

// A shown monitor window on a simulated line, with its boxes and file dialogs scripted. Time moves
// through the manual clock, so a test gets no further with a transfer until it runs that clock.
struct FilesRig {
    FilesRig() : state(testing::TestProgramState(false)) {
        sim::Attach(port, line);
        // The window works with the rig's own dialog objects: tests set Path and read Filter on
        // them after this call. They are declared before the window and so outlive it.
        window.SetFileDialogs(&open, &save);
        window.show();
    }
    // Uses EXPECT because ASSERT cannot stand in a function that returns a value. A missing item
    // therefore comes back as null after the failure is noted.
    QAction* Item(const char* name) {
        QAction* a = window.findChild<QAction*>(name);
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    // The operator can only choose an item that is enabled.
    void Choose(const char* name) {
        // Triggering a disabled action does nothing in Qt, so without the check on isEnabled a
        // test would run on as if the item had been chosen. The ASSERTs leave only this function,
        // not the test that called it.
        QAction* a = Item(name);
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
        QCoreApplication::processEvents();
    }
    std::string Path(const char* name) const { return folder.filePath(name).toStdString(); }
    void Start(int slot, int address) {
        window.Engine().ComAddr0Change(slot, address);
        window.Engine().RunBt0Click(slot);
    }
    // Selects the slot and waits until the rules know its station (model, write permission).
    void Select(int slot) {
        // The click alone is not enough: the transfer rules learn the model and option word from
        // polling, so the clock must run. The condition asks for model 'B', so this helper suits
        // KVM stations only. Running into the limit is not reported here; a later check has to
        // show it.
        window.Engine().Adr0LbClick(slot);
        clock.RunUntil(
            [&] {
                const params::TransferStation s = window.Transfer().SelectedStation();
                return window.Engine().State().SelectedSlot == slot && s.Model == 'B' &&
                       s.OptionWord == 1;
            },
            60'000);
    }
    // A transfer that raises a question at its end may start another one, so a test can need this
    // call twice. The events are processed last so that the widgets are up to date for the checks.
    void RunUntilIdle() {
        clock.RunUntil([&] { return !window.Transfer().Busy(); }, 600'000);
        QCoreApplication::processEvents();
    }
    QProgressBar* Bar() { return window.findChild<QProgressBar*>("ProgressBar"); }
    QLabel* BarLabel() { return window.findChild<QLabel*>("ProgressLb"); }

    // Members are built in this order and destroyed in reverse. The window takes the state, port,
    // clock and boxes, so it must stay below them.
    link::ManualClock clock;
    link::ProgramState state;
    sim::SimPort port{clock};
    sim::SimLine line{clock};
    ScriptedBoxes boxes;
    ScriptedDialog open;
    ScriptedDialog save;
    TPMonitor window{state, port, clock, &boxes};
    QTemporaryDir folder;
};

TEST(TPMonitorFiles, TheImageItemsWaitForAnImageAndTheDialogsTakeTheParameterFilter) {
    FilesRig rig;
    for (const char* name : kImageItems) EXPECT_FALSE(rig.Item(name)->isEnabled()) << name;
    EXPECT_FALSE(rig.Item("SAVE1")->isEnabled());
    EXPECT_TRUE(rig.Item("OPEN1")->isEnabled());
    EXPECT_TRUE(rig.Bar()->isHidden());
    EXPECT_TRUE(rig.BarLabel()->isHidden());
    // The scale is in thousandths: the value 500 awaited in the download test is half the bar.
    EXPECT_EQ(rig.Bar()->maximum(), 1000);

    struct Case {
        const char* filter;
        const char* qt;
    };
    // Filter and mask pairs are separated by '|', masks by ';'. In the first case the mask in the
    // caption's brackets and the one after the bar merge into "(*.par *.PAR)"; in the second both
    // are the same and appear once. The third has no brackets, so they are added, and its two
    // pairs are joined by ";;".
    for (const Case c :
         {Case{"Korvex控制器设定参数档案(*.par)|*.PAR", "Korvex控制器设定参数档案(*.par *.PAR)"},
          Case{"记录档(*.rec)|*.rec", "记录档(*.rec)"},
          Case{"程序档|*.r$s;*.R$S|全部|*.*", "程序档 (*.r$s *.R$S);;全部 (*.*)"}})
        EXPECT_EQ(platform::QtFileFilter(c.filter).toStdString(), c.qt) << c.filter;
}

// What an open does to the image and the items, from a known good image on.
TEST(TPMonitorFiles, OpeningRefusesABadFileWithItsMessageAndKeepsOrClearsTheImageAsItSays) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        ScriptedBoxes::Box box;
        // Whether the image loaded before the bad file is still there afterwards; the menu items
        // must follow it.
        bool imageKept;
    };
    std::vector<std::uint8_t> shortFile = KvmFile();
    shortFile.pop_back();
    // The length stays 260 and just the checksum is off, 0x49 instead of 0x48, so this file passes
    // the length test and fails on its sum.
    std::vector<std::uint8_t> badSum = KvmFile();
    badSum[259] ^= 0x01;
    const std::vector<Case> cases = {
        {"259 bytes",
         shortFile,
         {std::string(tt::WrongLength), std::string(tt::FileErrorCaption)},
         true},
        {"wrong checksum",
         badSum,
         {std::string(tt::WrongLength), std::string(tt::FileErrorCaption)},
         false},
    };
    // Each case gets a rig of its own, because the second one ends with the image cleared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilesRig rig;
        rig.open.Path = "";
        rig.Choose("OPEN1");  // cancelled: nothing happens
        EXPECT_TRUE(rig.boxes.Take().empty());

        rig.open.Path = rig.Path("good.par");
        WriteBytes(rig.open.Path, KvmFile());
        rig.Choose("OPEN1");
        // The name in the message comes from the trailer: 'B', 0x01 and 0x05 read as "KVB V1.05".
        EXPECT_EQ(
            rig.boxes.Take(),
            (std::vector<ScriptedBoxes::Box>{{korvex::text::Arg(tt::ReadDoneFor, {"KVB V1.05"}),
                                              std::string(tt::DoneCaption)}}));
        // Held by reference so that the same name shows the image again after the bad file has
        // been opened.
        const auto& image = rig.window.Transfer().Image().Bytes;
        EXPECT_EQ(std::vector<std::uint8_t>(image.begin(), image.end()), KvmFile());
        for (const char* name : kImageItems) EXPECT_TRUE(rig.Item(name)->isEnabled()) << name;
        EXPECT_FALSE(rig.Item("SAVE1")->isEnabled()) << "no file saved yet";

        rig.open.Path = rig.Path("bad.par");
        WriteBytes(rig.open.Path, c.bytes);
        rig.Choose("OPEN1");
        EXPECT_EQ(rig.boxes.Take(), std::vector<ScriptedBoxes::Box>{c.box});
        const std::vector<std::uint8_t> now(image.begin(), image.end());
        // A cleared image keeps its 260 bytes, all zero, so its size does not tell whether one is
        // loaded.
        EXPECT_EQ(now, c.imageKept ? KvmFile() : std::vector<std::uint8_t>(260, 0));
        for (const char* name : kImageItems)
            EXPECT_EQ(rig.Item(name)->isEnabled(), c.imageKept) << name;
    }
}

TEST(TPMonitorFiles, SaveAsAsksBeforeOverwritingAndSaveWritesTheRememberedFileAgain) {
    FilesRig rig;
    rig.open.Path = rig.Path("good.par");
    WriteBytes(rig.open.Path, KvmFile());
    rig.Choose("OPEN1");
    rig.boxes.Take();

    const std::string target = rig.Path("target.par");
    const std::vector<std::uint8_t> old = {'o', 'l', 'd'};
    WriteBytes(target, old);
    rig.save.Path = target;
    // The question names the full path and has no caption of its own, while the closing message
    // carries one.
    const ScriptedBoxes::Box overwrite{korvex::text::Arg(tt::OverwriteFile, {target}), ""};
    const ScriptedBoxes::Box saved{korvex::text::Arg(tt::SaveDoneFor, {"KVB V1.05"}),
                                   std::string(tt::DoneCaption)};

    // First the operator says No: the old three bytes must survive, and the refused name must not
    // become the file that SAVE1 writes to.
    rig.boxes.Answers = {false};
    rig.Choose("SAVEAS1");
    // The main window's dialogs are shared: each run gives the parameter files' filter.
    EXPECT_EQ(rig.open.Filter, tt::FileFilter);
    EXPECT_EQ(rig.save.Filter, tt::FileFilter);
    EXPECT_EQ(rig.boxes.Take(), std::vector<ScriptedBoxes::Box>{overwrite});
    EXPECT_EQ(FileBytes(target), old);
    EXPECT_FALSE(rig.Item("SAVE1")->isEnabled());

    rig.boxes.Answers = {true};
    rig.Choose("SAVEAS1");
    // The order counts: the question comes first and the message follows once the file is written.
    EXPECT_EQ(rig.boxes.Take(), (std::vector<ScriptedBoxes::Box>{overwrite, saved}));
    EXPECT_EQ(FileBytes(target), KvmFile());
    EXPECT_TRUE(rig.Item("SAVE1")->isEnabled());

    // "储存档案" asks nothing and writes the same file again.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(target)));
    // The target was just removed, so finding its bytes again proves a new write. A question would
    // show up in the boxes and, with Answers empty, be refused.
    rig.Choose("SAVE1");
    EXPECT_EQ(rig.boxes.Take(), std::vector<ScriptedBoxes::Box>{saved});
    EXPECT_EQ(FileBytes(target), KvmFile());

    // A new file is written without a question.
    rig.save.Path = rig.Path("fresh.par");
    rig.Choose("SAVEAS1");
    EXPECT_EQ(rig.boxes.Take(), std::vector<ScriptedBoxes::Box>{saved});
    EXPECT_EQ(FileBytes(rig.save.Path), KvmFile());
}

// Two KVMs with different settings in slots 0 and 1; the first one's image is uploaded.
struct TwoKvmRig : FilesRig {
    // The checks are EXPECTs, as ASSERT cannot be used in a constructor. A failure here does not
    // stop the test, so each test asks HasFailure() before it goes on.
    TwoKvmRig() {
        sim::Controller& first = line.Add(sim::Family::KVM, 3, testing::FormatOf(state));
        line.Add(sim::Family::KVM, 4, testing::FormatOf(state));
        // Only the first station is changed, and before the upload, so 123 and 45 found later in
        // the second one can only have come through the image.
        EXPECT_TRUE(first.Poke(0x4706, 123));  // alarm 1 upper
        EXPECT_TRUE(first.Poke(0x4707, 45));   // alarm 1 lower
        Start(0, 3);
        Start(1, 4);
        // The upload reads the selected slot, so the selection must be settled before UPLOAD1 is
        // chosen.
        Select(0);
        Choose("UPLOAD1");
        EXPECT_FALSE(BarLabel()->isHidden());
        EXPECT_EQ(BarLabel()->text().toStdString(), tt::UploadLabel);
        RunUntilIdle();
        // The version number is whatever the simulated station reports, so the expected text is
        // built from the uploaded image and just the "KVB V" part is fixed.
        const std::string tag = params::ComposeVersionTag(window.Transfer().Image());
        EXPECT_EQ(tag.substr(0, 5), "KVB V");
        EXPECT_EQ(boxes.Take(),
                  (std::vector<ScriptedBoxes::Box>{{korvex::text::Arg(tt::UploadDoneFor, {tag}),
                                                    std::string(tt::UploadDoneCaption)}}));
        EXPECT_TRUE(BarLabel()->isHidden());
        EXPECT_TRUE(window.Transfer().HasImage());
    }
    // Every row of the slot's report window says `check`.
    void ExpectReport(int slot, std::string_view check) {
        // The window is null until the slot has had a report, which the download test uses to show
        // that none appears early or for another slot.
        params::TTransferReport* report = window.ReportWindow(slot);
        ASSERT_NE(report, nullptr) << "slot " << slot;
        EXPECT_TRUE(report->isVisible());
        EXPECT_FALSE(report->isModal());
        // Ties the report to the station of its slot, so two reports mixed up after a broadcast
        // are noticed.
        EXPECT_EQ(report->Report().Address, window.Engine().Station(slot).Address);
        QTableWidget* grid = report->ReportGrid();
        // Must stop here on a wrong count, or the loop would pass over an empty grid without
        // checking a row.
        ASSERT_EQ(grid->rowCount(), 99);  // every KVM item
        for (int row = 0; row < grid->rowCount(); ++row)
            EXPECT_EQ(grid->item(row, params::kCheckColumn)->text().toStdString(), check)
                << "row " << row << " "
                << grid->item(row, params::kCaptionColumn)->text().toStdString();
        EXPECT_NE(report->SummaryLb()->text().toStdString().find(tt::ReportAllEqual),
                  std::string::npos)
            << report->SummaryLb()->text().toStdString();
    }
    // Dereferences without a check; address 4 is on the line from the constructor on.
    sim::Controller& Second() { return *line.Find(4); }
};

TEST(TPMonitorFiles, ADownloadToTheOtherKvmShowsItsProgressAndAReportOfEqualRows) {
    TwoKvmRig rig;
    if (::testing::Test::HasFailure()) return;
    rig.Select(1);
    // The target must differ beforehand, or the same comparison after the download would prove
    // nothing.
    ASSERT_NE(rig.Second().Peek(0x4706), std::optional<std::uint16_t>(123));
    rig.Choose("DOWNLOAD1");
    EXPECT_TRUE(rig.boxes.Take().empty()) << "same model: no question";
    // Stops the clock in the middle of the download, at 500 of 1000, to look at the window while
    // it is still writing.
    rig.clock.RunUntil([&] { return rig.Bar()->value() >= 500; }, 600'000);
    EXPECT_FALSE(rig.Bar()->isHidden());
    EXPECT_EQ(rig.BarLabel()->text().toStdString(), tt::DownloadLabel);
    EXPECT_EQ(rig.window.ReportWindow(1), nullptr);
    // Another file chosen meanwhile does not replace the image half written.
    const auto uploaded = rig.window.Transfer().Image();
    rig.open.Path = rig.Path("other.par");
    WriteBytes(rig.open.Path, KvmFile());
    rig.Choose("OPEN1");
    const ScriptedBoxes::Box running{std::string(tt::TransferRunning), ""};
    EXPECT_EQ(rig.boxes.Take(), std::vector<ScriptedBoxes::Box>{running});
    EXPECT_EQ(rig.window.Transfer().Image(), uploaded);
    rig.RunUntilIdle();

    EXPECT_TRUE(rig.Bar()->isHidden());
    EXPECT_EQ(rig.Second().Peek(0x4706), std::optional<std::uint16_t>(123));
    EXPECT_EQ(rig.Second().Peek(0x4707), std::optional<std::uint16_t>(45));
    rig.ExpectReport(1, tt::ItemEqual);
    EXPECT_EQ(rig.window.ReportWindow(0), nullptr);
    // The engine goes on polling with the report open.
    const std::size_t sent = rig.port.Writes.size();
    rig.clock.RunUntil([&] { return rig.port.Writes.size() >= sent + 10; }, 60'000);
    EXPECT_GE(rig.port.Writes.size(), sent + 10);
}

TEST(TPMonitorFiles, ABroadcastAsksToReadEveryStationBackAndReportsEachInItsOwnWindow) {
    TwoKvmRig rig;
    if (::testing::Test::HasFailure()) return;
    // One Yes for the broadcast and one for the read-back. With the second missing, the read-back
    // would be refused and no report would open.
    rig.boxes.Answers = {true, true};
    rig.Choose("WRITEALL");
    rig.RunUntilIdle();  // the broadcast, then the question
    EXPECT_EQ(rig.boxes.Take(),
              (std::vector<ScriptedBoxes::Box>{
                  {std::string(tt::BroadcastConfirm), std::string(tt::ModelCheckCaption)},
                  {std::string(tt::ReadBackAfterBroadcast), std::string(tt::VerifyCaption)}}));
    rig.RunUntilIdle();  // the read-back of slot 0, then of slot 1
    EXPECT_EQ(rig.Second().Peek(0x4706), std::optional<std::uint16_t>(123));
    rig.ExpectReport(0, tt::ItemEqual);
    rig.ExpectReport(1, tt::ItemEqual);
    // Neither hides the other.
    if (rig.window.ReportWindow(0) && rig.window.ReportWindow(1))
        EXPECT_NE(rig.window.ReportWindow(0)->pos(), rig.window.ReportWindow(1)->pos());
    // Every control the transfers set is there.
    EXPECT_EQ(rig.window.MissingControls(), std::vector<std::string>{});
}

}  // namespace
}  // namespace korvex::monitor
