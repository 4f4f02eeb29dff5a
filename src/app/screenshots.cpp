#include "app/screenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <cstdio>

#include "setup/ui/protocol_window.h"
#include "shell/ui/about_box.h"
#include "shell/ui/tester_panel.h"

namespace korvex::app {

void StderrMessageSink::Show(QWidget*, std::string_view text) {
    std::fprintf(stderr, "korvex: %.*s\n", static_cast<int>(text.size()), text.data());
}

namespace {

bool Save(QWidget& window, const QDir& folder, const char* name) {
    QCoreApplication::processEvents();
    const QString path = folder.filePath(name);
    if (!window.grab().save(path, "PNG")) {
        std::fprintf(stderr, "korvex: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// Lets the event loop run until `done` or `ms` pass.
void RunUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void Type(QWidget& root, const char* name, const char* text) {
    if (auto* e = root.findChild<QLineEdit*>(name)) e->setText(text);
}

}  // namespace

int TakeScreenshots(const QString& folderPath, shell::TMainForm& mainForm, QWidget& monitor,
                    link::ProgramState& state, const std::filesystem::path& settingsFile,
                    platform::MessageSink& messages) {
    QDir folder(folderPath);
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
    ok &= Save(mainForm, folder, "main-window.png");

    mainForm.ToolButton4Click();
    shell::TesterPanel& panel = mainForm.TESTPL();
    Type(panel, "SCOMAddr", "01");
    Type(panel, "SFunc", "4701");
    Type(panel, "SDataLen", "2");
    panel.SCOMAddrChange();
    panel.SendBtClick();
    RunUntil([&] { return !mainForm.Tester().Waiting(); }, 3000);
    ok &= Save(mainForm, folder, "main-window-tester.png");
    panel.SExitBtClick();

    {
        setup::TProtocol dialog(state, mainForm.MainPortRouter(), settingsFile,
                                setup::LinkSetupMode::Pc, messages, &mainForm);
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
            run->click();
            RunUntil([&] { return state.PortOwner == link::owner::None; }, 2000);
        }
        monitor.hide();
    }
    {
        shell::TABOUT about(&mainForm);
        about.show();
        ok &= Save(about, folder, "about.png");
        about.close();
    }
    return ok ? 0 : 1;
}

}  // namespace korvex::app
