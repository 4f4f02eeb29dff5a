// korvex-cli params upload, download, broadcast, compare and info. The line verbs run the same
// engines as the monitor window (the monitor engine, the parameter panel that keeps the KV7 SV
// mode and hardware option word, the parameter transfer) and click its menu items once the
// station's parameter block has been read; the questions the window would ask are answered
// from the command line.
#include "cli/verb_params_transfer.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QJsonObject>
#include <QJsonValue>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <vector>

#include "cli/cli_common.h"
#include "cli/cli_texts.h"
#include "cli/engine_ending.h"
#include "link/register_map.h"
#include "monitor/control_names.h"
#include "monitor/monitor_engine.h"
#include "params/parameter_file.h"
#include "params/parameter_panel.h"
#include "params/parameter_transfer.h"
#include "params/transfer_texts.h"

namespace korvex::cli {

namespace {

namespace names = monitor::names;
namespace tt = params::transfer_text;
using params::TransferEnd;

// The monitor's four slots.
constexpr int kMaxStations = 4;

// The prefix is added after toUpper, so its x stays small: 75 becomes "0x004B".
QString Hex4(std::uint16_t v) { return "0x" + QString("%1").arg(v, 4, 16, QChar('0')).toUpper(); }

QString ModelText(std::uint8_t model) { return FromStd(link::ModelName(model)); }

// The .par file named after the sub-command; reported when missing.
std::optional<QString> FileOperand(const QCommandLineParser& parser, const QString& sub) {
    // Index 0 is the word "params". The sub-command was taken out before parsing, so the file is
    // the operand at index 1; value() gives an empty string when there is none.
    const QString file = parser.positionalArguments().value(1);
    if (file.isEmpty()) {
        PrintError("params " + sub + ": give the .par file");
        return std::nullopt;
    }
    return file;
}

// What an open of a .par file that failed tells the operator.
QString OpenFailureText(params::FileOpenResult result) {
    switch (result) {
        case params::FileOpenResult::CannotOpen:
            return Said(tt::CannotOpen);
        case params::FileOpenResult::CannotRead:
            return Said(tt::CannotRead);
        default:
            return Said(tt::WrongLength);
    }
}

// Standard error of a transfer: its messages as plain lines, and its progress as one line
// rewritten in place on a terminal, else a line a quarter.
class TransferOutput {
  public:
    // Only standard error is asked, since progress goes there; standard output may be redirected
    // without changing how progress looks.
    TransferOutput() : m_terminal(::isatty(STDERR_FILENO) == 1) {}

    void Line(const QString& text) {
        // A progress line rewritten in place has no line end yet, and the message would otherwise
        // be appended to it.
        EndProgressLine();
        Write((text + "\n").toUtf8());
    }
    void Error(const QString& text) {
        EndProgressLine();
        PrintError(text);
    }
    // Ends a progress line rewritten in place, before someone else writes to standard error.
    void EndProgressLine() {
        // A line break is owed only after a rewrite in place, so calling this repeatedly adds no
        // blank lines.
        if (!m_lineOpen) return;
        m_lineOpen = false;
        Write("\n");
    }
    // ProgressLb and ProgressBar as the transfer shows them.
    void Progress(const monitor::DisplayData& display) {
        const monitor::ControlView& bar = display.At(names::ProgressBar);
        // A hidden bar means that no transfer is showing progress. Forgetting the label makes the
        // next one start afresh, even under the same label.
        if (!bar.Visible.value_or(false)) {
            EndProgressLine();
            m_label.clear();
            return;
        }
        const QString label = Said(display.At(names::ProgressLb).Text.value_or(""));
        // A new label is a new phase: the old line is closed and the last step forgotten, so that
        // the phase is shown from its first value even if that equals the last one printed.
        if (label != m_label) {
            EndProgressLine();
            m_label = label;
            m_shown = -1;
        }
        // The bar runs from 0 to 1000. A value of 437 is 43 percent, shown as 43 on a terminal and
        // as 25 elsewhere, where only 0, 25, 50, 75 and 100 are printed.
        const int percent = std::clamp(bar.Value.value_or(0), 0, 1000) / 10;
        const int step = m_terminal ? percent : percent / 25 * 25;
        // Display changes come far more often than the percentage moves; an unchanged step writes
        // nothing.
        if (step == m_shown) return;
        m_shown = step;
        const QString text = QString("%1 %2%").arg(label).arg(step);
        if (m_terminal) {
            // The carriage return goes back to the start of the same line, and m_lineOpen notes
            // that a line break is still owed.
            Write(("\r" + text).toUtf8());
            m_lineOpen = true;
        } else {
            Write((text + "\n").toUtf8());
        }
    }

  private:
    static void Write(const QByteArray& bytes) {
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
        // Text without a line end has to be pushed out, or a rewritten line might not appear until
        // later.
        std::fflush(stderr);
    }

    bool m_terminal;
    bool m_lineOpen = false;
    QString m_label;
    // The step last written, -1 when nothing has been written for this label.
    int m_shown = -1;
};

// The verify or comparison report: one line per item, then the summary.
void PrintReport(const params::TransferReport& r, bool json) {
    // Used after a download, a comparison and a broadcast read-back; r.Compare only changes the
    // captions. In JSON the items are one object each, and the closing object differs from them by
    // its "report" key.
    const QString kind = FromStd(r.Compare ? tt::CompareCaption : tt::VerifyCaption);
    if (!json)
        PrintLine(
            FromStd(korvex::text::TrArg(r.Compare ? tt::CompareReportHead : tt::VerifyReportHead,
                                        {std::to_string(r.Address), link::ModelName(r.Model)})));
    for (const params::ReportRow& row : r.Rows) {
        const QString check = FromStd(params::ItemCheckText(row.Check));
        const QString checkSaid = Said(params::ItemCheckText(row.Check));
        if (json) {
            QJsonObject o;
            o["station"] = r.Address;
            o["index"] = row.Item.Index;
            o["register"] = Hex4(row.Item.Register);
            o["caption"] = FromStd(row.Caption);
            o["written"] = row.Item.Value;
            // null in JSON, and "-" in the text form, when there is no controller value for the
            // item.
            o["controller"] = row.Controller ? QJsonValue(*row.Controller) : QJsonValue();
            o["check"] = check;
            PrintJson(o);
        } else {
            // The index is filled in first and the five remaining texts in one call. A single call
            // does not search inserted text for place markers, so a caption holding something like
            // "%4" stays as it is.
            PrintLine(QString("%1\t%2\t%3\t%4\t%5\t%6")
                          .arg(row.Item.Index)
                          .arg(Hex4(row.Item.Register), Said(row.Caption), Hex4(row.Item.Value),
                               row.Controller ? Hex4(*row.Controller) : QString("-"), checkSaid));
        }
    }
    if (json) {
        QJsonObject o;
        o["station"] = r.Address;
        o["model"] = ModelText(r.Model);
        o["report"] = kind;
        o["read_back"] = r.ReadBack;
        o["clean"] = r.Clean();
        o["differs"] = r.Count(params::ItemCheck::Differs);
        o["refused"] = r.Count(params::ItemCheck::Refused);
        // Present only if the report names a reason for breaking off, so a reader can test for the
        // key alone.
        if (!r.Abandoned.empty()) o["abandoned"] = Said(r.Abandoned);
        o["summary"] = Said(r.Summary());
        PrintJson(o);
    } else {
        PrintLine(Said(r.Summary()));
    }
}

// The window's engines for one run on the line. Slot i monitors the i-th station given to
// Start; slot 0 is the selected one, whose panel and model the transfer follows.
class TransferRun final : public StationRun {
  public:
    // The engine belongs to the base class and therefore exists before the members here. m_panel
    // is declared ahead of Transfer, which receives its address; members are built in order of
    // declaration, so that order has to stay.
    explicit TransferRun(LinkSetup& setup)
        : StationRun(setup), m_panel(m_engine.Display()), Transfer(m_engine, &m_panel) {
        WatchBlock(m_panel);
        m_engine.FormShow();
        Transfer.ShowMessage = [this](const params::Notice& n) { Out.Line(Said(n.Text)); };
    }
    ~TransferRun() override {
        // The verb's handlers hold its locals, which go first; the transfer and the engine
        // still end their conversations after this.
        Transfer.AskYesNo = nullptr;
        Transfer.ReportReady = nullptr;
        Transfer.Ended = nullptr;
    }

    // Starts the slots; `ready` runs once the selected station's parameter block has been read
    // and every slot identified.
    void Start(const std::vector<int>& stations, std::function<void()> ready) {
        // stations must not be empty, as its first entry is the selected station. The call only
        // sets things up and starts the slots; the work happens later, inside Exec.
        m_stations = stations;
        m_ready = std::move(ready);
        Watch(stations.front());
        // Taken after Watch, so that the handler in place is wrapped and not lost. The progress is
        // drawn first and the wrapped handler is then called.
        auto watch = m_engine.DisplayChanged;
        m_engine.DisplayChanged = [this, watch] {
            Out.Progress(m_engine.Display());
            watch();
        };
        // Wrapped for the same reason. The progress line is closed first because the inner handler
        // may print a message.
        auto failed = m_engine.ExchangeFailed;
        m_engine.ExchangeFailed = [this, failed](int slot, int address, link::ExchangeResult result,
                                                 const std::string& text) {
            Out.EndProgressLine();
            failed(slot, address, result, text);
        };
        // A slot still unidentified when the block is read is waited for till a cycle end.
        m_engine.CycleCompleted = [this] {
            // Before the block has been read a cycle end has nothing to start.
            if (m_blockRead) StartWhenIdentified();
        };
        RunSlots(stations);
    }
    int Exec() {
        const int code = Ending.Exec();
        // Ctrl+C broke the transfer off: a download may have written part of the file.
        if (Transfer.Busy())
            Out.Error(Transfer.DownloadCounter() > 0
                          ? QString("interrupted: the download stopped at item %1")
                                .arg(Transfer.DownloadCounter())
                          : QString("interrupted before the transfer ended"));
        return code;
    }
    // The CLI's own failure, through the transfer's output: its message, and the run ends.
    void Fail(const QString& text) {
        // The message goes through Out, so a progress line left open is closed before it.
        Out.Error(text);
        Ending.Finish(kExitFailure);
    }
    const monitor::MonitorStation& Station(int slot) const { return m_engine.Station(slot); }
    // The slot of a station given to Start.
    int SlotOf(int address) const {
        // With the stations 5, 3, 4 the address 4 gives slot 2. An address that was not given to
        // Start yields the number of stations, which is not a slot in use, so callers pass only
        // addresses from that list.
        const auto it = std::find(m_stations.begin(), m_stations.end(), address);
        return static_cast<int>(it - m_stations.begin());
    }

  private:
    // The selected station's panel holds what it holds: the transfer starts as the window's
    // menu item would, once every slot is identified.
    void BlockRead() override {
        // The flag stays set: if a slot is still unidentified now, the handler at each cycle end
        // tries again.
        m_blockRead = true;
        StartWhenIdentified();
    }
    void StartWhenIdentified() {
        // Called from the block handler and from every later cycle end, so m_started keeps the
        // transfer from being started a second time.
        if (Ending.Stopping() || m_started) return;
        for (int slot = 0; slot < static_cast<int>(m_stations.size()); ++slot) {
            const monitor::MonitorStation& s = m_engine.Station(slot);
            // One silent station ends the whole run before any transfer is started, even if it is
            // not the selected one. A station that runs but whose model is still unknown only
            // delays the start.
            if (!s.Running) {
                Fail(QString("station %1 does not answer on %2").arg(s.Address).arg(m_portLabel));
                return;
            }
            if (s.Status.Model == link::kModelUnknown) return;
        }
        // Set before the ready handler runs, so that a cycle end arriving later finds the start
        // already made.
        m_started = true;
        RunReady();
    }

    // Private, yet declared before the public Transfer, which holds a pointer to it: it is built
    // earlier and destroyed later.
    params::ParameterPanel m_panel;

  public:
    params::ParameterTransfer Transfer;
    TransferOutput Out;

  private:
    // In slot order: the entry at index i is monitored in slot i.
    std::vector<int> m_stations;
    bool m_blockRead = false;
    bool m_started = false;
};

// Opens the .par file for a transfer; what the open says (the file's trouble, or what it
// holds) names the file.
bool OpenNamedFile(TransferRun& run, const QString& file) {
    // The handler is exchanged only for the length of this call. Its replacement refers to the
    // parameters of this function, so it must be taken out again before returning.
    const auto shown = run.Transfer.ShowMessage;
    run.Transfer.ShowMessage = [&](const params::Notice& n) {
        run.Out.Line(file + ": " + Said(n.Text));
    };
    const bool good = run.Transfer.OpenFile(file.toStdString()) == params::FileOpenResult::Good;
    run.Transfer.ShowMessage = shown;
    return good;
}

// A question of the window answered from the command line, said on standard error.
bool Answer(TransferOutput& out, const params::Notice& question, bool yes, const QString& why) {
    // Both the question and the reason for the answer are printed, so the record on standard error
    // shows what was decided without the operator.
    out.Line(FromStd(korvex::text::TrArg(yes ? cli::text::AnsweredYes : cli::text::AnsweredNo,
                                         {korvex::text::Tr(question.Text), why.toStdString()})));
    return yes;
}

QString MismatchText(std::uint8_t fileModel, std::uint8_t stationModel) {
    return "the file is for " + ModelText(fileModel) + ", the station is " +
           ModelText(stationModel);
}

// Shared by download, compare and broadcast, which all take the file as the operand after
// "params". Each adds its own station options.
void AddFileVerbOptions(QCommandLineParser& parser) {
    parser.addHelpOption();
    parser.addPositionalArgument("params", "The verb.");
    parser.addPositionalArgument("FILE", "The .par file.");
    AddJsonOption(parser);
    AddLinkOptions(parser);
}

// "--verify 3,4": decimal addresses 1..247, each once, up to four.
std::optional<std::vector<int>> VerifyList(const QCommandLineParser& parser) {
    // An option that is not given yields an empty list, while nullopt means that a mistake has
    // been reported. Blanks around a number are accepted, so "3, 4" works; "3,,4" is refused
    // because of its empty part.
    std::vector<int> list;
    if (!parser.isSet("verify")) return list;
    for (const QString& part : parser.value("verify").split(',')) {
        bool ok = false;
        const int address = part.trimmed().toInt(&ok, 10);
        if (!ok || address < 1 || address > 247) {
            PrintError("--verify: '" + part + "' is not a station address 1..247");
            return std::nullopt;
        }
        if (std::find(list.begin(), list.end(), address) != list.end()) {
            PrintError(QString("--verify: station %1 is given twice").arg(address));
            return std::nullopt;
        }
        list.push_back(address);
    }
    // Only the --verify list is counted here. Broadcast counts again once --station has been
    // added.
    if (static_cast<int>(list.size()) > kMaxStations) {
        PrintError(
            QString("--verify: at most %1 stations (the monitor's slots)").arg(kMaxStations));
        return std::nullopt;
    }
    return list;
}

}  // namespace

// --- upload ----------------------------------------------------------------------------------

int RunParamsUpload(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString(
            "Identify a station, read its parameter block, upload its parameter image as the "
            "monitor's \"%1\" does and save it as a .par file (written whole through "
            "a temporary file: a failed save leaves the old file as it was). Progress and the "
            "transfer's messages go to standard error; --json prints one object when the file is "
            "saved. Exit 1 when the upload is abandoned or the save fails.")
            .arg(Said(KX_TR("读取监控机台设定值"))));
    AddStationToFileOptions(parser, "params upload", ".par");
    AddJsonOption(parser);
    int station = 0;
    QString output;
    LinkSetup setup;
    // Fills station, output and setup as well as parsing. A value means that the verb ends here.
    if (auto done =
            ParseStationToFile(parser, arguments, "params upload", ".par", station, output, setup))
        return *done;

    TransferRun run(setup);
    // Set before Start, since the end of the transfer is reported through it.
    run.Transfer.Ended = [&](TransferEnd end) {
        if (run.Ending.Stopping()) return;
        // SaveAs is reached only after a complete upload, so an abandoned one leaves an existing
        // file untouched.
        const bool saved =
            end == TransferEnd::UploadDone && run.Transfer.SaveAs(output.toStdString());
        if (saved && parser.isSet("json")) PrintJson(SavedJson(station, output));
        run.Ending.Finish(saved ? kExitOk : kExitFailure);
    };
    run.Start({station}, [&] {
        run.Transfer.UPLOAD1Click();
        // The click returns nothing, so Busy tells whether a transfer began. If none did, no Ended
        // call can be counted on, and the run has to be ended here.
        if (!run.Transfer.Busy()) run.Fail("params upload: the upload did not start");
    });
    return run.Exec();
}

// --- download, compare, broadcast ------------------------------------------------------------

int RunParamsDownload(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString(
            "Open a .par file and write it to a station as the monitor's \"%1\" "
            "does: the download table of the station's model, its rules and limits, the unlock "
            "before the guarded items. The station is then read back and a report printed, one "
            "line per item: index, register, caption, the value written, the controller's value "
            "and the check. A file of another model is not written unless --any-model is given. "
            "Exit 1 when an item differs or was refused, or the download was abandoned.")
            .arg(Said(KX_TR("参数值写入监控机台"))));
    AddFileVerbOptions(parser);
    parser.addOption({"station", "Station address 1..247 (decimal).", "ADDR"});
    parser.addOption({"no-verify", "Do not read the station back; print only that it ended."});
    parser.addOption({"any-model", "Write a file of another model with the station's table."});
    if (auto done = ParseVerbOptions(parser, WithoutSubCommand(arguments), 1)) return *done;
    const auto file = FileOperand(parser, "download");
    if (!file) return kExitUsage;
    const std::optional<int> station = OneStationOption(parser);
    if (!station) return kExitUsage;
    const bool json = parser.isSet("json");
    const bool anyModel = parser.isSet("any-model");
    const bool verify = !parser.isSet("no-verify");
    LinkSetup setup;
    if (auto usage = PrepareLinkOrUsage(parser, setup)) return *usage;

    TransferRun run(setup);
    // Opened before Start, so a file that cannot be used ends the verb before the station is
    // polled. The model in the file is compared later, when the station's is known.
    if (!OpenNamedFile(run, *file)) return kExitFailure;
    run.Transfer.VerifyAfterDownload = verify;
    // Stands in for the operator. Only the model question can be answered yes, and only with
    // --any-model; every other question gets no, so nothing is agreed to that the command line did
    // not ask for.
    run.Transfer.AskYesNo = [&](const params::Notice& q) {
        if (q.Text != tt::ModelMismatch) return Answer(run.Out, q, false, "not asked for");
        // Built when the question comes, because the station's model is known only after it has
        // been identified.
        const QString mismatch =
            MismatchText(run.Transfer.Image().ModelLetter(), run.Station(0).Status.Model);
        return Answer(run.Out, q, anyModel,
                      mismatch + (anyModel ? "; --any-model: written with the station's table"
                                           : "; --any-model writes it anyway"));
    };
    run.Transfer.ReportReady = [&](const params::TransferReport& r) {
        PrintReport(r, json);
        // Ended follows with ReportDone and finishes with kExitOk even when items differ. The
        // failure marked here is what makes the exit code 1.
        if (!r.Clean()) run.Ending.Fail(kExitFailure);
    };
    run.Transfer.Ended = [&](TransferEnd end) {
        if (run.Ending.Stopping()) return;
        // This end comes without a report, so one line is printed in its place. After a read-back
        // the result has already been printed by PrintReport.
        if (end == TransferEnd::DownloadDone) {
            const QString text = QString("station %1: download ended, not read back").arg(*station);
            if (json) {
                QJsonObject o;
                o["station"] = *station;
                o["download"] = "ended";
                PrintJson(o);
            } else {
                PrintLine(text);
            }
        }
        // ReportDone only says that the read-back was completed; what it found is judged in
        // ReportReady.
        const bool good = end == TransferEnd::DownloadDone || end == TransferEnd::ReportDone;
        run.Ending.Finish(good ? kExitOk : kExitFailure);
    };
    run.Start({*station}, [&] {
        // false addresses the selected station alone; broadcast passes true.
        run.Transfer.DOWNLOAD1Click(false);
        // Also reached when the model question was answered no: the transfer is then not busy and
        // the run would otherwise have no end.
        if (!run.Transfer.Busy()) run.Fail("params download: nothing was written");
    });
    return run.Exec();
}

int RunParamsCompare(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString(
            "Open a .par file, read a station's parameter image and compare each item a download "
            "would write with what the station holds, without writing anything (the monitor's "
            "\"%1\"). The report as after a download. Exit 0 when all are equal, 1 "
            "when any differs or the station could not be read.")
            .arg(Said(KX_TR("比较档案与监控机台"))));
    AddFileVerbOptions(parser);
    parser.addOption({"station", "Station address 1..247 (decimal).", "ADDR"});
    if (auto done = ParseVerbOptions(parser, WithoutSubCommand(arguments), 1)) return *done;
    const auto file = FileOperand(parser, "compare");
    if (!file) return kExitUsage;
    const std::optional<int> station = OneStationOption(parser);
    if (!station) return kExitUsage;
    const bool json = parser.isSet("json");
    LinkSetup setup;
    if (auto usage = PrepareLinkOrUsage(parser, setup)) return *usage;

    TransferRun run(setup);
    if (!OpenNamedFile(run, *file)) return kExitFailure;
    // Differences mark the run as failed here, since Ended sees only that the comparison was
    // completed.
    run.Transfer.ReportReady = [&](const params::TransferReport& r) {
        PrintReport(r, json);
        if (!r.Clean()) run.Ending.Fail(kExitFailure);
    };
    run.Transfer.Ended = [&](TransferEnd end) {
        if (run.Ending.Stopping()) return;
        run.Ending.Finish(end == TransferEnd::ReportDone ? kExitOk : kExitFailure);
    };
    run.Start({*station}, [&] {
        // Both models can be compared only now that the station is identified. A difference is
        // merely mentioned and does not stop the verb, because comparing writes nothing.
        const std::uint8_t fileModel = run.Transfer.Image().ModelLetter();
        const std::uint8_t stationModel = run.Station(0).Status.Model;
        if (fileModel != stationModel)
            run.Out.Line(MismatchText(fileModel, stationModel) +
                         "; compared with the station's table");
        run.Transfer.CompareClick();
        if (!run.Transfer.Busy()) run.Fail("params compare: the station was not read");
    });
    return run.Exec();
}

int RunParamsBroadcast(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString(
            "Open a .par file and broadcast it to every station on the line (address 0, no "
            "reply), as the monitor's \"%1\" does. The download table follows the model of the "
            "monitored station: --station, else the first --verify station, else station 1; a file "
            "of another model is not sent unless --any-model is given. The broadcast question is "
            "answered yes. Each --verify station (up to four, the monitor's slots, together with "
            "--station) is then read back and reported as after a download. Exit 1 when any "
            "differs or could not be read.")
            .arg(Said(KX_TR("广播写入"))));
    AddFileVerbOptions(parser);
    parser.addOption({"station", "The monitored station 1..247 (decimal).", "ADDR"});
    parser.addOption({"verify", "Stations to read back afterwards, e.g. 3,4.", "N,M,..."});
    parser.addOption({"any-model", "Send a file of another model with the station's table."});
    if (auto done = ParseVerbOptions(parser, WithoutSubCommand(arguments), 1)) return *done;
    const auto file = FileOperand(parser, "broadcast");
    if (!file) return kExitUsage;
    const auto verify = VerifyList(parser);
    if (!verify) return kExitUsage;
    // The order decides the slots. "--station 5 --verify 3,5,4" gives 5, 3, 4: station 5 is in
    // slot 0 and its model selects the table, and no station takes up two slots.
    std::vector<int> stations;
    if (parser.isSet("station")) {
        // Asked only when the option is present, because here, unlike in the other verbs, it may
        // be left out.
        const std::optional<int> station = OneStationOption(parser);
        if (!station) return kExitUsage;
        stations.push_back(*station);
    }
    for (const int address : *verify)
        if (std::find(stations.begin(), stations.end(), address) == stations.end())
            stations.push_back(address);
    // A broadcast gets no reply, yet one station has to be monitored to learn the model for the
    // table.
    if (stations.empty()) stations.push_back(1);
    // Each list may fit by itself and the two together may not: "--station 9 --verify 1,2,3,4"
    // names five stations.
    if (static_cast<int>(stations.size()) > kMaxStations) {
        PrintError(QString("params broadcast: --station and --verify name %1 stations; the "
                           "monitor has %2 slots")
                       .arg(stations.size())
                       .arg(kMaxStations));
        return kExitUsage;
    }
    const bool json = parser.isSet("json");
    const bool anyModel = parser.isSet("any-model");
    LinkSetup setup;
    if (auto usage = PrepareLinkOrUsage(parser, setup)) return *usage;

    TransferRun run(setup);
    if (!OpenNamedFile(run, *file)) return kExitFailure;
    // Giving the command is taken as consent to the broadcast question only. Any other question is
    // answered no, and the model is settled before the click below.
    run.Transfer.AskYesNo = [&](const params::Notice& q) {
        const bool asked = q.Text == tt::BroadcastConfirm;
        return Answer(run.Out, q, asked, asked ? "params broadcast" : "not asked for");
    };
    // Addresses whose read-back has produced a report; compared with the --verify list at the end.
    std::set<int> reported;
    run.Transfer.ReportReady = [&](const params::TransferReport& r) {
        PrintReport(r, json);
        reported.insert(r.Address);
        if (!r.Clean()) run.Ending.Fail(kExitFailure);
    };
    // After each report: once no further station is being read, the run ends.
    auto endWhenRead = [&] {
        // Put off until the Ended handler has returned. Only then does Busy show whether the
        // reading of another station has begun, and if it has, that station's own end brings the
        // run back here.
        QTimer::singleShot(0, QCoreApplication::instance(), [&] {
            if (run.Ending.Stopping() || run.Transfer.Busy()) return;
            // A station can drop out of the read-back without a report. It is named here and makes
            // the run fail, so its absence is not taken for agreement.
            for (const int address : *verify)
                if (!reported.count(address)) {
                    run.Out.Error(QString("station %1: not read back").arg(address));
                    run.Ending.Fail(kExitFailure);
                }
            // kExitOk is only the code for a run without trouble; failures marked earlier have to
            // outlast it.
            run.Ending.Finish(kExitOk);
        });
    };
    run.Transfer.Ended = [&](TransferEnd end) {
        if (run.Ending.Stopping()) return;
        // Each report ends with ReportDone, so this may come several times in one run, while
        // BroadcastDone leads on to the read-back. Any other end is a failure.
        if (end == TransferEnd::ReportDone) return endWhenRead();
        if (end != TransferEnd::BroadcastDone) return run.Ending.Finish(kExitFailure);
        if (json) {
            QJsonObject o;
            o["broadcast"] = "ended";
            o["file"] = *file;
            PrintJson(o);
        } else {
            PrintLine("broadcast ended");
        }
        std::vector<int> readBack;
        // The read-back is asked for by slot, not by address. With the stations 5, 3, 4 and
        // "--verify 3,5,4" the slots are 1, 0, 2.
        for (const int address : *verify) readBack.push_back(run.SlotOf(address));
        // As the operator's answer to the read-back question would: after the handler.
        QTimer::singleShot(0, QCoreApplication::instance(), [&run, readBack, endWhenRead] {
            // An interrupt may have come between the end of the broadcast and this call.
            if (run.Ending.Stopping()) return;
            run.Transfer.VerifySlots(readBack);
            // Needed for an empty --verify list too: nothing is read then, and this call is what
            // ends the run.
            endWhenRead();
        });
    };
    run.Start(stations, [&] {
        const std::uint8_t stationModel = run.Station(0).Status.Model;
        const std::uint8_t fileModel = run.Transfer.Image().ModelLetter();
        // Decided before the click, so that a file of another model is turned down with its own
        // message and nothing goes to the line.
        if (fileModel != stationModel) {
            if (!anyModel)
                return run.Fail(MismatchText(fileModel, stationModel) +
                                ": not sent (--any-model sends it with the station's table)");
            run.Out.Line(MismatchText(fileModel, stationModel) +
                         "; --any-model: sent with the station's table");
        }
        run.Transfer.DOWNLOAD1Click(true);
        // Without a transfer under way no Ended call would follow to finish the run.
        if (!run.Transfer.Busy()) run.Fail("params broadcast: nothing was sent");
    });
    return run.Exec();
}

// --- info ------------------------------------------------------------------------------------

int RunParamsInfo(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Print what a .par file holds, without a line: its model, firmware version tag, "
        "checksum state and each item a download to a station of its own model and firmware "
        "would write (index, register, caption, value), or \"passed over\" where the rules "
        "pass it over. An item whose passing over depends on the station (a KV7's item 92 and "
        "the station's remote input option) is marked so. Exit 1 when the file is not 260 "
        "bytes or its checksum is wrong.");
    parser.addHelpOption();
    parser.addPositionalArgument("params", "The verb.");
    parser.addPositionalArgument("FILE", "The .par file.");
    AddJsonOption(parser);
    if (auto done = ParseVerbOptions(parser, WithoutSubCommand(arguments), 1)) return *done;
    const auto file = FileOperand(parser, "info");
    if (!file) return kExitUsage;
    const bool json = parser.isSet("json");

    params::ParameterFileImage image;
    const params::FileOpenResult result = params::ReadParameterFile(file->toStdString(), image);
    if (result != params::FileOpenResult::Good) {
        PrintError(*file + ": " + OpenFailureText(result));
        // Only a wrong checksum leaves a file of full length whose header can be shown. Any other
        // failure has nothing more to print.
        if (result != params::FileOpenResult::BadChecksum) return kExitFailure;
        // The read cleared the image; what the header says is still worth showing.
        std::ifstream in(file->toStdString(), std::ios::binary);
        // Reads the bytes as they are, without the checks of ReadParameterFile. A short read, for
        // instance of a file that changed in the meantime, ends the verb.
        if (!in.read(reinterpret_cast<char*>(image.Bytes.data()), params::kParameterFileBytes))
            return kExitFailure;
        const QString model = ModelText(image.ModelLetter());
        const QString bad = QString("bad (byte 259 is %1, bytes 256..258 sum to %2)")
                                .arg(Hex4(image.Bytes[params::kChecksumByte]))
                                .arg(Hex4(params::ImageChecksum(image)));
        if (json) {
            QJsonObject o;
            o["file"] = *file;
            o["model"] = model;
            o["checksum"] = "bad";
            PrintJson(o);
        } else {
            PrintLine("model\t" + model);
            PrintLine("checksum\t" + bad);
        }
        // The model has been printed, but the file still counts as bad. Its items are not listed,
        // since their values cannot be relied on.
        return kExitFailure;
    }

    const std::uint8_t model = image.ModelLetter();
    // A download plan needs a station, and here there is none. One is made up from the file's own
    // header, so that the plan shows a download to a station of the same model and firmware.
    params::TransferStation own;
    own.Model = model;
    own.FirmwareVersion = image.FirmwareVersion();
    own.OptionWord = 1;
    // Every hardware option present: no rule on options passes an item over.
    own.HardwareOptions = 0xFFFF;
    // The same station without any hardware option. Comparing the two shows which items depend on
    // the options.
    params::TransferStation bare = own;
    bare.HardwareOptions = 0;
    const std::vector<params::PlannedItem> plan = params::DownloadPlan(image, own);
    const QString tag = FromStd(params::ComposeVersionTag(image));
    if (json) {
        QJsonObject o;
        o["file"] = *file;
        o["model"] = ModelText(model);
        o["version"] = tag;
        o["checksum"] = "good";
        // Items passed over are part of the plan and are counted too, so this equals the number of
        // item objects that follow.
        o["items"] = static_cast<int>(plan.size());
        if (model == link::kModelKv7) o["station_dependent_item"] = 92;
        PrintJson(o);
    } else {
        PrintLine("model\t" + ModelText(model));
        // The tag carries the file's model byte as it is.
        PrintLine("version\t" + Printable(params::ComposeVersionTag(image)));
        PrintLine("checksum\tgood");
        if (model == link::kModelKv7)
            PrintLine(
                "options\tevery hardware option taken as present; item 92 depends on "
                "the station's remote input option");
        PrintLine(QString("items\t%1 (a download to a %2 of firmware %3)")
                      .arg(plan.size())
                      .arg(ModelText(model), Hex4(own.FirmwareVersion)));
    }
    for (const params::PlannedItem& p : plan) {
        // An item depends on the station if the two made-up stations disagree about it: written
        // with every option present and passed over with none gives true, while an item that both
        // write or both pass over gives false.
        const bool depends = p.PassedOver != params::PassedOver(image, bare, p.Item.Index);
        if (json) {
            QJsonObject o;
            o["index"] = p.Item.Index;
            o["register"] = Hex4(p.Item.Register);
            o["caption"] = FromStd(p.Caption);
            // The value is a number in JSON, whereas the register is a hex string. The text form
            // shows both in hex.
            o["value"] = p.Item.Value;
            o["passed_over"] = p.PassedOver;
            if (depends) o["depends_on_station"] = true;
            PrintJson(o);
            continue;
        }
        QString line = QString("%1\t%2\t%3\t%4")
                           .arg(p.Item.Index)
                           .arg(Hex4(p.Item.Register), Said(p.Caption), Hex4(p.Item.Value));
        if (p.PassedOver) line += "\tpassed over";
        if (depends)
            line += "\tdepends on the station: passed over without its remote input option";
        PrintLine(line);
    }
    return kExitOk;
}

}  // namespace korvex::cli
