// korvex: the program's windows. Start-up in the order the windows depend on: the title, the
// main window, then the event loop; the COM ports are listed once the main window has been
// drawn, and the long-lived windows are built when first opened.
#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>

#include "app/demo_line.h"
#include "app/screenshots.h"
#include "link/config_file.h"
#include "link/controller_words.h"
#include "link/link_settings.h"
#include "link/traffic.h"
#include "link/traffic_format.h"
#include "menus/ui/level_and_hide.h"
#include "monitor/ui/tp_monitor.h"
#include "platform/com_ports.h"
#include "platform/qt_scheduler.h"
#include "platform/routed_serial_port.h"
#include "platform/translation.h"
#include "platform/widgets/application.h"
#include "platform/widgets/file_dialog.h"
#include "platform/widgets/message_sink.h"
#include "platform/widgets/text.h"
#include "programs/program_texts.h"
#include "programs/ui/t_ramp_soak.h"
#include "setup/discovery_plan.h"
#include "shell/ui/main_form.h"

namespace {

using namespace korvex;

// An exception that escapes an event handler is shown to the operator, and the program goes
// on with the next event.
class KorvexApplication final : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            QMessageBox::critical(activeWindow(), platform::ToQt(platform::kApplicationTitle),
                                  QString::fromUtf8(e.what()));
        }
        return false;
    }
};

int Run(KorvexApplication& app, bool demoMode, const QString& screenshots, app::TextCheck* check) {
    link::ProgramState state;
    const link::ConfigFile config = link::ConfigFile::Load(link::ConfigFilePath());
    std::vector<std::string> wordWarnings;
    state.ControllerWords = link::LoadControllerWords(config, &wordWarnings);
    state.RtuGapMs = link::LoadRtuGapMs(config, &wordWarnings);
    state.FastReplyMs = setup::LoadFastReplyMs(config, &wordWarnings);

    platform::QtScheduler scheduler;
    std::unique_ptr<app::DemoLine> demo;
    if (demoMode) demo = std::make_unique<app::DemoLine>(scheduler, state.ControllerWords);
    platform::RoutedSerialPort mainPort(state.ComPorts, demo ? &demo->MainPort() : nullptr);
    platform::RoutedSerialPort port1(state.ComPorts, demo ? &demo->Port1() : nullptr);
    // The monitor has a port component of its own.
    platform::RoutedSerialPort monitorPort(state.ComPorts, demo ? &demo->MonitorPort() : nullptr);

    platform::QtMessageSink boxes;
    app::StderrMessageSink printed;
    platform::MessageSink& messages =
        screenshots.isEmpty() ? static_cast<platform::MessageSink&>(boxes) : printed;
    const std::filesystem::path settingsFile =
        demo ? app::DemoSettingsFile() : link::SettingsFilePath();

    shell::MainFormContext context{state, mainPort, port1, scheduler, messages, settingsFile, {}};
    context.ListComPorts = [&] {
        // The configuration file read above, not a second time: its own warnings come first.
        platform::ComPortListing listing = platform::ListComPorts(config);
        listing.Warnings.insert(listing.Warnings.begin(), config.Warnings.begin(),
                                config.Warnings.end());
        listing.Warnings.insert(listing.Warnings.end(), wordWarnings.begin(), wordWarnings.end());
        if (demo) {
            const int com = demo->AddTo(listing.Table);
            if (com == 0) {
                listing.Warnings.push_back(
                    KX_TR("COM1 至 COM12 都已使用: 模拟线路没有通讯端口号码"));
            } else {
                const std::string problem = app::PointSettingsAtDemoLine(settingsFile, com);
                if (!problem.empty()) listing.Warnings.push_back(problem);
            }
        }
        return listing;
    };

    shell::TMainForm mainForm(context);
    // The long-lived windows that are not shown at start (the monitor, with the ramp/soak
    // editor and the menu window it opens) are built when the monitor is first opened: the
    // main window comes up without waiting for them. They live as long as the main window.
    std::unique_ptr<monitor::TPMonitor> monitor;
    std::unique_ptr<programs::TRampSoak> rampSoak;
    std::unique_ptr<menus::TLevelAndHide> levelAndHide;
    mainForm.SetMonitorFactory([&]() -> QWidget* {
        monitor = std::make_unique<monitor::TPMonitor>(state, monitorPort, scheduler, &messages,
                                                       &mainForm);
        rampSoak = std::make_unique<programs::TRampSoak>(monitor->Engine(), state, monitor->Panel(),
                                                         messages, &mainForm.OpenDialog1(),
                                                         &mainForm.SaveDialog1(), &mainForm);
        levelAndHide =
            std::make_unique<menus::TLevelAndHide>(monitor->Engine(), &messages, &mainForm);
        monitor->SetCompanions(rampSoak.get(), levelAndHide.get());
        monitor->SetFileDialogs(&mainForm.OpenDialog1(), &mainForm.SaveDialog1());
        levelAndHide->SetFileDialogs(&mainForm.OpenDialog1(), &mainForm.SaveDialog1());
        monitor->ScaleTo(mainForm.height());
        return monitor.get();
    });
    // The monitor's sizes follow the main window's height.
    mainForm.ScaleHeightChanged = [&monitor](int height) {
        if (monitor) monitor->ScaleTo(height);
    };

    if (!screenshots.isEmpty()) {
        mainForm.EnsureComPorts();
        mainForm.Monitor();
        return app::TakeScreenshots(screenshots, mainForm, *monitor, state, settingsFile, messages,
                                    demo->Line(), check);
    }
    // Without a window manager "maximised" means nothing: take the whole screen first.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        mainForm.setGeometry(screen->availableGeometry());
    mainForm.showMaximized();
    return app.exec();
}

void KeepSerious(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "korvex: %s\n", qPrintable(message));
}

// The offscreen platform with one screen of the given size ("800x600"), through a
// configuration file in `folder`; empty when the size cannot be read or written.
QString OffscreenOfSize(const QString& size, const QString& folder) {
    const QStringList parts = size.split('x');
    bool okWidth = false;
    bool okHeight = false;
    const int width = parts.size() == 2 ? parts[0].toInt(&okWidth) : 0;
    const int height = parts.size() == 2 ? parts[1].toInt(&okHeight) : 0;
    if (!okWidth || !okHeight || width < 320 || height < 240 || width > 8192 || height > 8192)
        return {};
    const QString path = folder + "/screen.json";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(
        QString(
            R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96}]})")
            .arg(width)
            .arg(height)
            .toUtf8());
    file.close();
    return "offscreen:configfile=" + path;
}

bool HasDisplay() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (!qEnvironmentVariableIsEmpty(name)) return true;
    return false;
}

// Written before any language is chosen: in both.
constexpr const char* kNoDisplayText = KX_NOTR(
    "korvex: no display found (DISPLAY and WAYLAND_DISPLAY are not set) / 找不到显示器\n"
    "  xvfb-run scripts/run   the windows on a virtual display\n"
    "  korvex-cli --help      the same engines on the command line\n"
    "  scripts/screenshots    every window drawn into PNG files\n");

}  // namespace

int main(int argc, char** argv) {
    // A file-size limit (ulimit -f) must not end the program in the middle of a record or a
    // saved file: the write fails instead, and is reported as a full disk is.
    std::signal(SIGXFSZ, SIG_IGN);
    // The command line is read before the windowing system is reached, so that --help and
    // --version work without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Communication program for the Korvex KVL, KVM, KVN and KV7 temperature controllers.");
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption demo(
        "demo",
        "Adds a simulated line of controllers as a COM port of its own, with settings kept "
        "apart from the real ones.");
    parser.addOption(demo);
    const QCommandLineOption trace(
        "trace",
        "Writes every frame on the line (time, port, sender, outcome) to FILE, one line each; "
        "- is standard error.",
        "FILE");
    parser.addOption(trace);
    const QCommandLineOption traceJson(
        "trace-json", "Writes the frames as JSON lines (to standard error without --trace).");
    parser.addOption(traceJson);
    const QCommandLineOption lang(
        "lang",
        "The interface's language: zh (Chinese), en (English); the default follows "
        "[ui] Language in korvex.conf, then the locale.",
        "CODE");
    parser.addOption(lang);
    QCommandLineOption screenshots("screenshots", "Renders every window into DIR and ends.", "DIR");
    screenshots.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(screenshots);
    QCommandLineOption screen("screen", "With --screenshots: the screen's size.", "WIDTHxHEIGHT");
    screen.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(screen);
    QCommandLineOption checkTexts(
        "check-texts",
        "With --screenshots: lists every text with a Chinese character of the windows drawn "
        "and ends with 1 when there is one (for the English interface).");
    checkTexts.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(checkTexts);
    QCommandLineOption checkWindows(
        "check-windows", "With --check-texts: only these pictures' windows (main-window,about).",
        "NAMES");
    checkWindows.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(checkWindows);
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "korvex: %s\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(help)) {
        std::printf("%s", qPrintable(parser.helpText().replace("<executable_name>", "korvex")));
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("korvex %s\n", KORVEX_VERSION);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "korvex: unexpected argument %s\n",
                     qPrintable(parser.positionalArguments().first()));
        return 2;
    }

    const QString screenshotFolder = parser.value(screenshots);
    // Without a display Qt can only end with its plugin message, which sends the operator
    // looking for a broken installation: say what is missing and what works without one.
    if (screenshotFolder.isEmpty() && !HasDisplay()) {
        std::fputs(kNoDisplayText, stderr);
        return 1;
    }
    // Screenshots are taken on the demo line with settings of their own, the same every time.
    QTemporaryDir scratch;
    if (!screenshotFolder.isEmpty()) {
        if (!scratch.isValid()) {
            std::fprintf(stderr, "korvex: cannot create a temporary folder\n");
            return 1;
        }
        qputenv("KORVEX_CONFIG_DIR", scratch.path().toUtf8());
        // The output is the list of pictures written; what the offscreen platform says
        // about the window features it lacks is no news to the reader.
        qInstallMessageHandler(KeepSerious);
        // No display is needed to draw the windows into pictures.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        if (parser.isSet(screen)) {
            const QString platform = OffscreenOfSize(parser.value(screen), scratch.path());
            if (platform.isEmpty()) {
                std::fprintf(stderr, "korvex: --screen takes WIDTHxHEIGHT, for example 800x600\n");
                return 2;
            }
            qputenv("QT_QPA_PLATFORM", platform.toUtf8());
        }
    }

    // The trace is opened before any window can send: a file that cannot be written stops
    // the program here, with its reason, rather than losing the frames.
    std::unique_ptr<link::TraceWriter> traceWriter;
    if (parser.isSet(trace) || parser.isSet(traceJson)) {
        std::string error;
        const std::string path = parser.isSet(trace) ? parser.value(trace).toStdString() : "-";
        traceWriter = link::TraceWriter::Open(path, parser.isSet(traceJson), &error);
        if (!traceWriter) {
            std::fprintf(stderr, "korvex: %s\n", error.c_str());
            return 1;
        }
        traceWriter->Attach(link::Traffic());
    }

    KorvexApplication app(argc, argv);
    platform::NameApplication(KORVEX_VERSION);
    // The settings are read once here for the language alone: the warnings of the reading that
    // Run() makes must be composed in the language chosen.
    const platform::LanguageSetup language = platform::InstallLanguage(
        app, parser.value(lang).toStdString(), link::ConfigFile::Load(link::ConfigFilePath()));
    if (!language.Problem.empty())
        std::fprintf(stderr, "korvex: no interface in language '%s'; using %s\n",
                     language.Problem.c_str(), language.Code.c_str());
    try {
        app::TextCheck check;
        check.Windows = parser.value(checkWindows).split(',', Qt::SkipEmptyParts);
        return Run(app, parser.isSet(demo) || !screenshotFolder.isEmpty(), screenshotFolder,
                   parser.isSet(checkTexts) ? &check : nullptr);
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, platform::ToQt(platform::kApplicationTitle),
                              QString::fromUtf8(e.what()));
        return 1;
    }
}
