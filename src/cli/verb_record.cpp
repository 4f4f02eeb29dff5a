// korvex-cli record: the recorder's sampling engine without its window. The stations fill the
// slots 1, 2, ... in the order given; one line per completed cycle; the record file is whole
// at every cycle end, so Ctrl+C (or --count) ends with a file of whole records.
#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QTimer>
#include <optional>
#include <vector>

#include "cli/cli_common.h"
#include "cli/interrupt.h"
#include "cli/verbs.h"
#include "link/link_settings.h"
#include "link/port1_router.h"
#include "platform/qt_scheduler.h"
#include "platform/qt_serial_port.h"
#include "recorder/record_file.h"
#include "recorder/recording_engine.h"

namespace korvex::cli {

namespace {

// "0.5" or "0" (both stored as 0), or whole seconds 1..99.
std::optional<int> ParseInterval(const QString& text) {
    // Only the two spellings of a half need their own test, because "0" passes through toInt and
    // gives the same 0. "2.5" fails the integer conversion and is rejected, as is 100 when the
    // limit is 99.
    const QString t = text.trimmed();
    if (t == "0.5" || t == ".5") return 0;
    bool ok = false;
    const int seconds = t.toInt(&ok, 10);
    if (!ok || seconds < 0 || seconds > recorder::kMaxSampleTime) return std::nullopt;
    return seconds;
}

// Each part is padded to two digits, so 9, 5 and 7 become "09:05:07".
QString TimeText(const recorder::RecordTime& t) {
    return QString("%1:%2:%3")
        .arg(t.Hour, 2, 10, QChar('0'))
        .arg(t.Minute, 2, 10, QChar('0'))
        .arg(t.Second, 2, 10, QChar('0'));
}

// Turns one completed cycle into either a text line or a JSON object. Both are built in the same
// loop, so they agree on which slots had no value.
void PrintCycle(const recorder::CycleReport& report, const std::vector<int>& stations, bool json) {
    const recorder::RecordTime time = recorder::DecodeTime(report.Record);
    QJsonArray values;
    QString line = QString("cycle %1  %2").arg(report.Sample + 1).arg(TimeText(time));
    for (std::size_t slot = 0; slot < stations.size(); ++slot) {
        // Each slot takes two neighbouring elements of the record, so the third station (slot 2)
        // is read from elements 4 and 5.
        const int value =
            recorder::DecodeValue(report.Record[2 * slot], report.Record[2 * slot + 1]);
        const bool none = value == recorder::kNoValue;
        const QString text = none ? "Err" : FromStd(recorder::RecordValueText(value));
        line += QString("  station %1 %2").arg(stations[slot]).arg(text);
        QJsonObject v;
        v["slot"] = static_cast<int>(slot + 1);
        v["station"] = stations[slot];
        // Values are stored in tenths: 253 becomes 25.3 here and stays 253 under "raw". A slot
        // without a value gets a default QJsonValue, which is JSON null, where the text line shows
        // "Err".
        v["value"] = none ? QJsonValue() : QJsonValue(value / 10.0);
        v["raw"] = none ? QJsonValue() : QJsonValue(value);
        values.append(v);
    }
    if (report.DeviceGone) line += "  (device gone)";
    if (!json) {
        PrintLine(line);
        return;
    }
    QJsonObject o;
    o["cycle"] = static_cast<qint64>(report.Sample + 1);
    o["time"] = TimeText(time);
    o["subsecond"] = time.Millisecond;
    o["values"] = values;
    o["device_gone"] = report.DeviceGone;
    PrintJson(o);
}

}  // namespace

// Checks the options before the port objects are created, then drives the engine through the
// handlers a window would call. The callbacks must be in place before StartBtClick, and from then
// on they decide when the event loop ends and with what status.
int RunRecord(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Record the process values of up to ten stations at a fixed interval, as the recorder "
        "window does: one line per sample cycle and, with -o, a record file (.rec).");
    parser.addHelpOption();
    parser.addPositionalArgument("record", "The verb.");
    parser.addOption({"station",
                      "Station address 1..247 (decimal); up to ten times, filling "
                      "slots 1, 2, ... in this order.",
                      "ADDR"});
    parser.addOption({"interval",
                      "Sample interval: whole seconds 1..99, or 0.5 (also 0); "
                      "default 1.",
                      "S"});
    parser.addOption(
        {{"o", "output"}, "Record file to write (.rec added to a bare name).", "FILE"});
    parser.addOption({"overwrite", "Replace an existing record file."});
    parser.addOption({"count", "Stop after N sample cycles (default: until interrupted).", "N"});
    AddJsonOption(parser);
    AddLinkOptions(parser);
    AddRtuGapOption(parser);
    if (auto done = ParseVerbOptions(parser, arguments)) return *done;

    const std::optional<std::vector<int>> given =
        StationsOption(parser, recorder::kSlotCount, "one to ten");
    if (!given) return kExitUsage;
    // This refers into the optional above, which lives until the function returns, so the
    // callbacks can use it throughout the run.
    const std::vector<int>& stations = *given;
    int interval = 1;
    if (parser.isSet("interval")) {
        const auto parsed = ParseInterval(parser.value("interval"));
        if (!parsed) {
            PrintError("--interval: '" + parser.value("interval") +
                       "' is not 0.5 or whole seconds 0..99");
            return kExitUsage;
        }
        interval = *parsed;
    }
    // Zero stands for no limit. It cannot come from the user, because --count 0 is rejected below.
    long long cycles = 0;
    if (parser.isSet("count")) {
        bool ok = false;
        cycles = parser.value("count").toLongLong(&ok);
        if (!ok || cycles < 1) {
            PrintError("--count: '" + parser.value("count") + "' is not a positive number");
            return kExitUsage;
        }
    }
    std::string output;
    if (parser.isSet("output")) {
        if (parser.value("output").trimmed().isEmpty()) {
            PrintError("record: -o needs the name of the record file to write");
            return kExitUsage;
        }
        // The extension is added before the existence test, so the test looks at the file that
        // would really be written.
        output = recorder::WithRecordExtension(parser.value("output").toStdString());
        // This is the only place an existing file is protected, since the engine's own overwrite
        // question is answered yes further down.
        if (QFileInfo::exists(FromStd(output)) && !parser.isSet("overwrite")) {
            PrintError(FromStd(output) + " exists; --overwrite replaces it");
            return kExitFailure;
        }
    }

    LinkSetup setup;
    if (auto usage = PrepareLinkOrUsage(parser, setup)) return *usage;
    const bool json = parser.isSet("json");

    platform::QtScheduler scheduler;
    platform::QtSerialPort port(setup.State.ComPorts);
    link::Port1Router router(setup.State, port, &scheduler);
    recorder::RecordingEngine engine(setup.State, router, scheduler);
    engine.DevicePathOverride = setup.DevicePath;
    engine.FormShow();
    // Every slot is set, not just the used ones: with two stations, slots 0 and 1 get their
    // addresses and the remaining ones get 0.
    for (int slot = 0; slot < recorder::kSlotCount; ++slot)
        engine.ComAddrChange(slot, slot < static_cast<int>(stations.size())
                                       ? stations[static_cast<std::size_t>(slot)]
                                       : 0);
    engine.SampleTimeChange(interval);
    // --overwrite was given (or the file is new): the question is answered yes.
    engine.ConfirmOverwrite = [](const std::string&) { return true; };

    int exitCode = kExitOk;
    bool ending = false;
    // May be called several times. The first call schedules the shutdown; later ones can only turn
    // the status into a failure, because exitCode is read when the timer fires. A kExitOk never
    // hides an earlier error: if the file failed midway and --count is then reached, the run still
    // exits with a failure.
    auto finish = [&](int code) {
        if (code != kExitOk) exitCode = code;
        if (ending) return;
        ending = true;
        // Out of the engine's own call: the cycle that asked for the end is complete.
        QTimer::singleShot(0, QCoreApplication::instance(), [&] {
            // ending is already true here, so if closing makes the engine report Stopped, that
            // handler returns without printing that no station answers.
            engine.FormClose();
            QCoreApplication::exit(exitCode);
        });
    };
    // Its message is ErrMess's, printed below.
    engine.PortFailed = [&](const link::PortError&) { finish(kExitFailure); };
    // The message is in ErrMess too. A file that cannot even be created ends the run: it was
    // asked for; one that fails later leaves the recording going on the screen.
    bool anyCycle = false;
    // anyCycle separates the two cases: before the first completed cycle the run ends, afterwards
    // only the exit status changes.
    engine.FileFailed = [&](const std::string&) {
        exitCode = kExitFailure;
        if (anyCycle) return;
        PrintError("the record file cannot be created: nothing recorded");
        finish(kExitFailure);
    };
    std::string lastMessage;
    engine.ReplyFailed = [&](int slot, int, const std::string& text, bool dropped) {
        PrintError(Said(text));
        if (dropped)
            PrintError(QString("slot %1 station %2: three failures, dropped")
                           .arg(slot + 1)
                           .arg(stations[static_cast<std::size_t>(slot)]));
        // Remembering the text keeps ViewChanged from printing it a second time when the same
        // message shows up in ErrMess.
        lastMessage = text;
    };
    // What else ErrMess says: the device gone and back, the record file failing.
    engine.ViewChanged = [&] {
        const std::string& message = engine.View().ErrMess;
        if (message != lastMessage && !message.empty()) PrintError(Said(message));
        // Empty messages are remembered too. A message that is cleared and then comes back is
        // therefore printed again, while one that merely stays in place is printed once.
        lastMessage = message;
    };
    engine.CycleCompleted = [&](const recorder::CycleReport& report) {
        anyCycle = true;
        // Every record in the file has its line, even one completed while ending.
        PrintCycle(report, stations, json);
        // Sample counts from 0, so --count 3 is reached at Sample 2. A further cycle completed
        // during the shutdown calls finish again, which then does nothing.
        if (cycles > 0 && report.Sample + 1 >= cycles) finish(kExitOk);
    };
    engine.Stopped = [&] {
        if (ending) return;
        PrintError("no station answers on " + PortLabel(setup));
        finish(kExitFailure);
    };
    // Interrupted before the first record: nothing was recorded, which is no success.
    OnInterrupt([&] {
        // A second interrupt during the shutdown skips this branch and ends in finish(kExitOk),
        // which leaves the status as it is.
        if (!anyCycle && !ending) {
            PrintError("interrupted before the first sample cycle ended: nothing recorded");
            finish(kExitFailure);
            return;
        }
        finish(kExitOk);
    });

    // Saving is armed before the start so that the first cycle can go into the file. The event
    // loop is not running yet, so a failure returns directly.
    if (!output.empty() && !engine.ArmSaving(output)) {
        PrintError(FromStd(output) + ": cannot be armed for saving");
        return kExitFailure;
    }
    // Left out under --json, so that this heading does not mix with the JSON objects on standard
    // output.
    if (!json)
        PrintLine("port: " + PortLabel(setup) + "  " +
                  FromStd(link::FormatText(setup.State.LinkSettings)) +
                  (output.empty() ? QString() : "  file: " + FromStd(output)));
    engine.StartBtClick();
    // A start that failed without calling finish returns at once. If a callback did call finish,
    // the loop must still be entered, because the pending timer closes the engine and sets the
    // exit status.
    if (!engine.Running() && !ending) return kExitFailure;
    return QCoreApplication::exec();
}

}  // namespace korvex::cli
