#include "app/screenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>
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

int TakeScreenshots(const QString& folderPath, shell::TMainForm& mainForm,
                    link::ProgramState& state, const std::filesystem::path& settingsFile,
                    platform::MessageSink& messages) {
    QDir folder(folderPath);
    if (!folder.mkpath(".")) {
        std::fprintf(stderr, "korvex: cannot create the folder %s\n", qPrintable(folderPath));
        return 1;
    }
    bool ok = true;
    mainForm.resize(1024, 700);
    mainForm.show();
    mainForm.FormActivate();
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
        shell::TABOUT about(&mainForm);
        about.show();
        ok &= Save(about, folder, "about.png");
        about.close();
    }
    return ok ? 0 : 1;
}

}  // namespace korvex::app
