/*
 * Drives the program's windows by code against the simulated line and writes each one as a PNG.
 * TakeScreenshots runs the walk, and its pictures all go through Save, which lets Qt handle
 * pending events, runs the text check and then grabs the widget. Many widgets are found by object
 * name, and waiting is done in RunUntil, which keeps the event loop going under a time limit, so a
 * silent station cannot hang the walk. Sections that poll stations stop their slots and wait for
 * the port to be given back before the next one starts.
 */
#include "app/screenshots.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <cstdio>
#include <utility>

#include "params/ui/transfer_report.h"
#include "platform/widgets/application.h"
#include "platform/widgets/shown_texts.h"
#include "setup/ui/protocol_window.h"
#include "shell/ui/about_box.h"
#include "shell/ui/tester_panel.h"
#include "shell/ui/traffic_log.h"

namespace korvex::app {

void StderrMessageSink::Show(QWidget*, std::string_view text) {
    // The length is passed along because a string_view need not end in a zero byte.
    std::fprintf(stderr, "korvex: %.*s\n", static_cast<int>(text.size()), text.data());
}

namespace {

// The check of the walk under way, if any.
TextCheck* g_check = nullptr;

void CheckTexts(const QWidget& window, const char* name) {
    if (!g_check) return;
    // chopped() needs a name of at least four characters; "menus.png" gives "menus", which is what
    // Windows is compared with.
    const QString picture = QString::fromLatin1(name).chopped(4);  // without ".png"
    if (!g_check->Windows.isEmpty() && !g_check->Windows.contains(picture)) return;
    for (const platform::ShownText& t : platform::CjkTexts(window)) {
        const QString line = picture + ": " + t.Widget + ": " + t.Text;
        // The line starts with the picture's name, so only repeats within one picture are dropped;
        // the same text in another picture is listed again.
        if (!g_check->Found.contains(line)) g_check->Found << line;
    }
}

bool Save(QWidget& window, const QDir& folder, const char* name) {
    // Pending layout and paint events come first, so that the check and the grab both see the
    // window as the last click left it.
    QCoreApplication::processEvents();
    CheckTexts(window, name);
    const QString path = folder.filePath(name);
    // grab() renders the widget itself and not the screen, so a window lying behind another still
    // comes out whole.
    if (!window.grab().save(path, "PNG")) {
        std::fprintf(stderr, "korvex: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// Lets the event loop run until `done` or `ms` pass.
void RunUntil(const std::function<bool()>& done, int ms) {
    // The condition is tested before the clock, so one already met returns at once. The caller is
    // not told whether it was met or the time ran out, and must look at the state itself.
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void Type(QWidget& root, const char* name, const char* text) {
    if (auto* e = root.findChild<QLineEdit*>(name)) e->setText(text);
}

// The station is set before the click, so that the slot starts with it. The same button stops a
// running slot, so the slot must be idle here.
void StartSlot(QWidget& monitor, int slot, int station) {
    const QString n = QString::number(slot);
    if (auto* spin = monitor.findChild<QSpinBox*>("ComAddr" + n)) spin->setValue(station);
    if (auto* run = monitor.findChild<QPushButton*>("RunBt" + n)) run->click();
}

// The two KVMs of the demo line (stations 3 and 4): the first one's parameters uploaded, then
// downloaded to the second, the monitor caught in the middle of the download, then the report.
bool TransferShots(const QDir& folder, monitor::TPMonitor& monitor, link::ProgramState& state,
                   sim::SimLine& line) {
    // The message callback and the line's timing are both replaced below and put back at the end;
    // no return may come in between.
    params::ParameterTransfer& transfer = monitor.Transfer();
    // The boxes would only say what the pictures show.
    const auto showMessage = std::exchange(transfer.ShowMessage, nullptr);
    // The line without its wire time: the pictures are the same, a few seconds sooner.
    const sim::LineTiming timing = line.Timing();
    line.SetTiming({});
    // The returned predicate outlives this call, so it copies `slot`; a reference would dangle. It
    // asks for the station's model and option word too, not just for the selection.
    auto selected = [&](int slot) {
        return [&, slot] {
            const params::TransferStation s = transfer.SelectedStation();
            return monitor.Engine().State().SelectedSlot == slot && s.Model == 'B' &&
                   s.OptionWord == 1;
        };
    };
    bool ok = true;
    platform::BringToFront(monitor);
    StartSlot(monitor, 0, 3);
    StartSlot(monitor, 1, 4);
    RunUntil(selected(0), 6000);
    monitor.UPLOAD1Click();
    // Being idle could also mean that the upload never began, so an image is asked for as well.
    RunUntil([&] { return transfer.HasImage() && !transfer.Busy(); }, 20000);
    monitor.Engine().Adr0LbClick(1);
    RunUntil(selected(1), 6000);
    monitor.DOWNLOAD1Click(monitor.findChild<QAction*>("DOWNLOAD1"));
    auto* bar = monitor.findChild<QProgressBar*>("ProgressBar");
    // Without a bar the condition stays false and the full 20 seconds pass before the error below.
    RunUntil([&] { return bar && bar->value() >= 450; }, 20000);
    // isHidden() tells whether the bar itself was hidden, whatever its window's state. The picture
    // is still taken after the error, showing how far things got.
    if (!bar || bar->isHidden()) {
        std::fprintf(stderr, "korvex: the download to station 4 did not start\n");
        ok = false;
    }
    ok &= Save(monitor, folder, "params-transfer.png");
    RunUntil([&] { return !transfer.Busy() && monitor.ReportWindow(1); }, 30000);
    // Asked for again because the wait may have run out without a report.
    if (params::TTransferReport* report = monitor.ReportWindow(1)) {
        ok &= Save(*report, folder, "params-report.png");
        report->close();
    } else {
        std::fprintf(stderr, "korvex: no report of the download to station 4\n");
        ok = false;
    }
    for (int slot : {0, 1})
        if (auto* run = monitor.findChild<QPushButton*>("RunBt" + QString::number(slot)))
            run->click();
    // The timing is restored only after this wait, so the stop runs without wire time too.
    RunUntil([&] { return state.PortOwner == link::owner::None; }, 2000);
    line.SetTiming(timing);
    transfer.ShowMessage = showMessage;
    return ok;
}

// The menu settings window after it read the whole table of the demo line's first KV7
// (station 7).
bool MenuShot(const QDir& folder, shell::TMainForm& mainForm, monitor::TPMonitor& monitor,
              link::ProgramState& state) {
    auto* window = mainForm.findChild<QWidget*>("LevelAndHide");
    // A main form without this window is no failure: the picture is left out and the exit status
    // stays as it is.
    if (!window) return true;
    platform::BringToFront(monitor);
    StartSlot(monitor, 0, 7);
    RunUntil([&] { return monitor.Engine().Station(0).Status.Model == 'G'; }, 6000);
    platform::BringToFront(*window);
    if (auto* readAll = window->findChild<QPushButton*>("LoadAllMenuInfoBtn")) readAll->click();
    auto* writeAll = window->findChild<QPushButton*>("UploadAllMenuBtn");
    // The write button becoming enabled is taken as the sign that the table has been read; after
    // 30 seconds the picture is taken regardless.
    RunUntil([&] { return writeAll && writeAll->isEnabled(); }, 30000);
    const bool ok = Save(*window, folder, "menus.png");
    window->hide();
    if (auto* run = monitor.findChild<QPushButton*>("RunBt0")) run->click();
    RunUntil([&] { return state.PortOwner == link::owner::None; }, 2000);
    return ok;
}

// The traffic log while the monitor polls a KVM, a KV7 and an address where nobody answers.
bool TrafficLogShot(const QDir& folder, shell::TMainForm& mainForm, monitor::TPMonitor& monitor,
                    link::ProgramState& state) {
    mainForm.TRAFFICLOG1Click();
    // At the size it opens with on the screen of the pictures.
    shell::TTrafficLog& log = mainForm.TrafficLog();
    const std::pair<int, int> watched[] = {{0, 3}, {1, 7}, {2, 9}};
    for (const auto& [slot, station] : watched) StartSlot(monitor, slot, station);
    // The condition is never true, so this is a five second pause during which polling goes on and
    // the log fills.
    RunUntil([] { return false; }, 5000);
    const bool ok = Save(log, folder, "traffic-log.png");
    for (const auto& [slot, station] : watched)
        if (auto* run = monitor.findChild<QPushButton*>("RunBt" + QString::number(slot)))
            run->click();
    RunUntil([&] { return state.PortOwner == link::owner::None; }, 2000);
    log.hide();
    return ok;
}

}  // namespace

int TakeScreenshots(const QString& folderPath, shell::TMainForm& mainForm,
                    monitor::TPMonitor& monitor, link::ProgramState& state,
                    const std::filesystem::path& settingsFile, platform::MessageSink& messages,
                    sim::SimLine& line, TextCheck* check) {
    g_check = check;
    // Clears the global pointer on every way out, the early return below included, since the check
    // belongs to the caller.
    struct Done {
        ~Done() { g_check = nullptr; }
    } done;
    QDir folder(folderPath);
    // Creates the folder with any missing parents, and succeeds when it already exists.
    if (!folder.mkpath(".")) {
        std::fprintf(stderr, "korvex: cannot create the folder %s\n", qPrintable(folderPath));
        return 1;
    }
    bool ok = true;
    // The main window as it opens: the whole screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        mainForm.setGeometry(screen->availableGeometry());
    mainForm.show();
    QCoreApplication::processEvents();
    // `&=` calls Save whatever `ok` holds, so one failed picture does not keep the later ones from
    // being written; `&&` would skip them.
    ok &= Save(mainForm, folder, "main-window.png");

    mainForm.ToolButton4Click();
    shell::TesterPanel& panel = mainForm.TESTPL();
    Type(panel, "SCOMAddr", "01");
    Type(panel, "SFunc", "4701");
    Type(panel, "SDataLen", "2");
    // Setting a text from code does not emit textEdited, so the change handler is called by hand
    // before sending.
    panel.SCOMAddrChange();
    panel.SendBtClick();
    RunUntil([&] { return !mainForm.Tester().Waiting(); }, 3000);
    ok &= Save(mainForm, folder, "main-window-tester.png");
    panel.SExitBtClick();

    {
        setup::TProtocol dialog(state, mainForm.MainPortRouter(), settingsFile,
                                setup::LinkSetupMode::Pc, messages, &mainForm);
        // show() returns at once, where exec() would block until somebody closed the dialog.
        dialog.show();
        ok &= Save(dialog, folder, "protocol.png");
        dialog.CancelBtClick();
    }
    {
        // A KVM (station 3) and a KV7 (station 7) of the demonstration line.
        mainForm.MONITOR1Click();
        const std::pair<const char*, int> watched[] = {{"0", 3}, {"1", 7}};
        for (const auto& [slot, station] : watched) {
            if (auto* spin = monitor.findChild<QSpinBox*>(QString("ComAddr") + slot))
                spin->setValue(station);
            if (auto* run = monitor.findChild<QPushButton*>(QString("RunBt") + slot)) run->click();
        }
        RunUntil([] { return false; }, 4000);
        ok &= Save(monitor, folder, "monitor.png");
        for (const auto& [slot, station] : watched)
            if (auto* run = monitor.findChild<QPushButton*>(QString("RunBt") + slot)) run->click();
        RunUntil([&] { return state.PortOwner == link::owner::None; }, 2000);
        // Each family's parameter panel: a KVL (station 1), a KVM (3), a KVN (5), a KV7 (7).
        const std::pair<int, const char*> families[] = {{1, "params-kvl.png"},
                                                        {3, "params-kvm.png"},
                                                        {5, "params-kvn.png"},
                                                        {7, "params-kv7.png"}};
        auto* spin = monitor.findChild<QSpinBox*>("ComAddr0");
        auto* run = monitor.findChild<QPushButton*>("RunBt0");
        auto* panel = monitor.findChild<QWidget*>("ParaPL");
        for (const auto& [station, file] : families) {
            if (!spin || !run || !panel) break;
            spin->setValue(station);
            run->click();
            RunUntil([&] { return panel->isVisible(); }, 6000);
            RunUntil([] { return false; }, 2500);  // the rest of the block
            // The whole panel, also where the window scrolls it.
            ok &= Save(*panel, folder, file);
            // Slot 0 serves the four families in turn, so it is stopped before the next station is
            // set.
            run->click();
            RunUntil([&] { return state.PortOwner == link::owner::None; }, 2000);
        }
        // These three start slots with StartSlot, so they rely on the slots having been stopped
        // above, and each stops its own for the next.
        ok &= TransferShots(folder, monitor, state, line);
        ok &= MenuShot(folder, mainForm, monitor, state);
        ok &= TrafficLogShot(folder, mainForm, monitor, state);
        monitor.hide();
    }
    {
        shell::TABOUT about(&mainForm);
        about.show();
        ok &= Save(about, folder, "about.png");
        about.close();
    }
    // Any text found fails the walk, even when all pictures were written. The findings go to
    // standard output, their count to standard error.
    if (check) {
        for (const QString& found : check->Found) std::printf("%s\n", qPrintable(found));
        if (!check->Found.isEmpty()) {
            std::fprintf(stderr, "korvex: %lld text(s) with Chinese characters\n",
                         static_cast<long long>(check->Found.size()));
            ok = false;
        }
    }
    return ok ? 0 : 1;
}

}  // namespace korvex::app
