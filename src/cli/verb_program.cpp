// korvex-cli program upload, download, show and plot: the ramp/soak programs of a station and
// their .r$s files, through the same engines as the program window (the monitor engine, the
// parameter panel whose block read gives a KV7's start program and start step, the program
// transfer).
#include <QJsonObject>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "chart/canvas.h"
#include "cli/cli_common.h"
#include "cli/engine_ending.h"
#include "cli/plot_module.h"
#include "cli/verbs.h"
#include "link/whole_file.h"
#include "monitor/monitor_engine.h"
#include "params/parameter_panel.h"
#include "programs/preview_painter.h"
#include "programs/program_file.h"
#include "programs/program_preview.h"
#include "programs/program_texts.h"
#include "programs/program_transfer.h"

namespace korvex::cli {

namespace {

using programs::Family;
using programs::ProgramSet;
using programs::ProgramTransferEnd;

// One station on the line with the window's engines; `ready` runs once the station is
// identified and its parameter block read.
class ProgramRun final : public StationRun {
  public:
    // Transfer is handed Set and m_view here, so both must be declared above it: members are built
    // in declaration order, whatever this list says. The callbacks below are in place before Start
    // puts the station on the line.
    explicit ProgramRun(LinkSetup& setup)
        : StationRun(setup),
          m_panel(m_engine.Display()),
          Transfer(m_engine, setup.State, Set, m_view) {
        WatchBlock(m_panel);
        m_engine.FormShow();
        Transfer.ShowMessage = [](const programs::ProgramNotice& n) { PrintError(Said(n.Text)); };
        // The panel's image is looked up at the moment of the call, not copied here, so a
        // parameter reread changes what the next call returns.
        Transfer.Kv7StartReading = [this] {
            return programs::Kv7Start{m_panel.Image().StartPattern, m_panel.Image().StartStep};
        };
    }
    // Ended holds references to the run and to locals of Upload or Download. Clearing it before
    // the members are destroyed keeps teardown from calling back into them.
    ~ProgramRun() override { Transfer.Ended = nullptr; }

    // The callback is stored before the slots run, because BlockRead may need it as soon as the
    // station answers.
    void Start(int station, std::function<void()> ready) {
        m_ready = std::move(ready);
        Watch(station);
        RunSlots({station});
    }
    // `ready` again after the parameter block has been read once more (a KV7's start words
    // after a download).
    void AfterReread(std::function<void()> ready) {
        // Replaces the callback given to Start, and clearing m_started lets BlockRead pass once
        // more. Without that reset the second block read would be ignored and the download would
        // never reach its read-back.
        m_ready = std::move(ready);
        m_engine.RequestParameterReread();
        m_started = false;
    }

    // The one set that the transfer works on: an upload leaves its result here, and a download
    // puts the file's content here before writing. Assign to it rather than replace the object,
    // since Transfer was built with it.
    ProgramSet Set = ProgramSet::Empty(Family::Kvm);

  private:
    // Starts the ready callback at most once per Start or AfterReread, however often the block is
    // read. While the model is still unknown m_started stays false, so a later block read can try
    // again.
    void BlockRead() override {
        if (Ending.Stopping() || m_started) return;
        // Station(0) is the slot, not the address: RunSlots was given a single station, so station
        // 17 also sits in slot 0.
        if (m_engine.Station(0).Status.Model == link::kModelUnknown) return;
        m_started = true;
        RunReady();
    }

    params::ParameterPanel m_panel;
    monitor::DisplayData m_view;

  public:
    programs::ProgramTransfer Transfer;

  private:
    // True from the first usable block read until AfterReread asks for another.
    bool m_started = false;
};

// A file of either layout, told by its length.
std::optional<ProgramSet> OpenAnyFile(const QString& path) {
    ProgramSet set;
    const std::string file = path.toStdString();
    programs::ProgramFileResult result = programs::ProgramFileResult::BadContent;
    // BadContent for the KV7 layout just moves on to the KVM one, while CannotOpen ends the loop
    // because the same path would be opened again. The message below therefore reports the last
    // attempt: a file that fits neither layout is BadContent.
    for (Family family : {Family::Kv7, Family::Kvm}) {
        result = programs::ReadProgramFile(file, family, set);
        if (result == programs::ProgramFileResult::Good) return set;
        if (result == programs::ProgramFileResult::CannotOpen) break;
    }
    PrintError(path + ": " +
               Said(result == programs::ProgramFileResult::CannotOpen
                        ? programs::text::CannotOpen
                        : programs::text::BadContent));
    return std::nullopt;
}

// The start step is printed for a KV7 set alone; the rest of the output has the same form for both
// families.
void PrintSet(const ProgramSet& set) {
    QString head =
        QString("%1: %2 %3")
            .arg(Said(programs::FamilyName(set.Kind)), Said(programs::text::StartProgram))
            .arg(set.StartProgram);
    if (set.Kind == Family::Kv7)
        head += QString(", %1 %2").arg(Said(programs::text::StartStep)).arg(set.StartStep);
    PrintLine(head);
    for (int p = 0; p < set.Programs(); ++p) {
        const auto pi = static_cast<std::size_t>(p);
        PrintLine(QString("%1: %2 %3, %4 %5, %6 %7")
                      .arg(Said(programs::ProgramTitle(p)), Said(programs::text::ValidSteps))
                      .arg(set.LastStep[pi])
                      .arg(Said(programs::text::Cycles))
                      .arg(set.Cycles[pi])
                      .arg(Said(programs::text::LinkProgram),
                           Said(programs::LinkText(set.Kind, set.Link[pi]))));
        // The bound is inclusive and steps count from 0, so an effective last step of 3 prints
        // four lines. The heading above shows the stored LastStep, while this loop follows
        // EffectiveLastStep. StepIndex turns program and step into one index shared by SetPoint
        // and Time.
        for (int s = 0; s <= set.EffectiveLastStep(p); ++s) {
            const auto k = static_cast<std::size_t>(set.StepIndex(p, s));
            PrintLine(QString("  %1\t%2\t%3")
                          .arg(Said(programs::StepTitle(s)))
                          .arg(Said(programs::SetPointText(set.SetPoint[k])),
                               Said(programs::TimeText(set.Time[k]))));
        }
    }
}

// The steps and header items in which two sets differ, one line (or JSON object) each.
int PrintDifferences(const ProgramSet& written, const ProgramSet& read, bool json) {
    int differences = 0;
    // Both sets are walked by the item numbers of the written family, so item a names the same
    // register on both sides when the families match.
    for (int a = 0; a < programs::ProgramWriteTotal(written.Kind); ++a) {
        const auto w = programs::ProgramWriteItem(written, a);
        const auto r = programs::ProgramWriteItem(read, a);
        // An item missing from either set, or marked LongReply, is passed over and does not count
        // as a difference. A result of 0 thus means that no compared item differs.
        if (!w || !r || w->LongReply || w->Value == r->Value) continue;
        ++differences;
        if (json) {
            QJsonObject o;
            o["register"] = QString("0x%1").arg(w->Register, 4, 16, QChar('0')).toUpper();
            o["written"] = w->Value;
            o["read_back"] = r->Value;
            PrintJson(o);
            continue;
        }
        // The register is padded to four hexadecimal digits: 26 prints as 0x001a. The values are
        // printed in decimal.
        PrintLine(QString("0x%1: written %2, read back %3")
                      .arg(w->Register, 4, 16, QChar('0'))
                      .arg(w->Value)
                      .arg(r->Value));
    }
    return differences;
}

// Control runs through callbacks: the block read triggers ReadSBtClick, the transfer fills
// run.Set, and Ended saves the file and finishes with the exit code that Exec returns. The lambdas
// capture locals by reference, which works because this function does not return before Exec does.
int Upload(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString("Read the ramp/soak programs of a station as the program window's \"%1\" does "
                "and save them as a .r$s file (written whole through a temporary file); --json "
                "prints one object when the file is saved.")
            .arg(Said(KX_TR("读取设定"))));
    AddStationToFileOptions(parser, "program upload", ".r$s");
    AddJsonOption(parser);
    int station = 0;
    QString output;
    LinkSetup setup;
    if (auto done =
            ParseStationToFile(parser, arguments, "program upload", ".r$s", station, output, setup))
        return *done;
    ProgramRun run(setup);
    run.Transfer.Ended = [&](ProgramTransferEnd end) {
        if (run.Ending.Stopping()) return;
        std::string error;
        // Any end other than UploadDone leaves before the write, so a partly read set never
        // reaches the output file.
        if (end != ProgramTransferEnd::UploadDone) return run.Ending.Finish(kExitFailure);
        if (!programs::WriteProgramFile(output.toStdString(), run.Set, &error))
            return run.Fail(Said(programs::text::SaveFailed) + ": " + Said(error));
        // Printed after the file has been written, so a script that sees the object can rely on
        // the save having succeeded.
        if (parser.isSet("json")) {
            QJsonObject o = SavedJson(station, output);
            o["family"] = FromStd(programs::FamilyName(run.Set.Kind));
            PrintJson(o);
        }
        run.Ending.Finish(kExitOk);
    };
    run.Start(station, [&] {
        if (!run.Transfer.ReadSBtClick()) run.Fail("program upload: the upload did not start");
    });
    return run.Exec();
}

// Runs in two rounds over one connection: write the file's set, then reread the parameter block,
// upload the programs again and compare. Ended is called for both rounds and tells them apart by
// its argument.
int Download(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString("Write a .r$s file to a station as the program window's \"%1\" does, then read "
                "the programs back and compare: one line per register that differs. Exit 1 on a "
                "difference, a refused write or a file of the other family. --json: one object per "
                "register that differs and a summary object.")
            .arg(Said(KX_TR("写入设定"))));
    parser.addHelpOption();
    parser.addPositionalArgument("program", "The verb.");
    parser.addPositionalArgument("FILE", "The .r$s file.");
    parser.addOption({"station", "Station address 1..247 (decimal).", "ADDR"});
    AddJsonOption(parser);
    AddLinkOptions(parser);
    if (auto done = ParseVerbOptions(parser, WithoutSubCommand(arguments), 1)) return *done;
    // Position 0 is the verb "program", since the subcommand has been taken out, so the file is at
    // 1. value() gives an empty string when it is missing, which the next check turns into a usage
    // error.
    const QString file = parser.positionalArguments().value(1);
    if (file.isEmpty()) {
        PrintError("program download: give the .r$s file");
        return kExitUsage;
    }
    const std::optional<int> station = OneStationOption(parser);
    if (!station) return kExitUsage;
    // Read before the link is prepared, so a file that cannot be used ends the command without a
    // station run being set up.
    const std::optional<ProgramSet> fileSet = OpenAnyFile(file);
    if (!fileSet) return kExitFailure;
    LinkSetup setup;
    if (auto usage = PrepareLinkOrUsage(parser, setup)) return *usage;
    ProgramRun run(setup);
    run.Transfer.Ended = [&](ProgramTransferEnd end) {
        if (run.Ending.Stopping()) return;
        if (end == ProgramTransferEnd::DownloadDone) {
            // The reread has to come before the read-back: Kv7StartReading takes the start program
            // and step from the panel's image, which would otherwise still hold the words from
            // before the write.
            run.AfterReread([&] {
                if (!run.Transfer.ReadSBtClick()) run.Fail("program download: no read-back");
            });
            return;
        }
        if (end != ProgramTransferEnd::UploadDone) return run.Ending.Finish(kExitFailure);
        const bool json = parser.isSet("json");
        // The comparison uses fileSet because run.Set, which held the same content during the
        // write, has been overwritten by the read-back.
        const int differences = PrintDifferences(*fileSet, run.Set, json);
        if (json) {
            QJsonObject o;
            o["station"] = *station;
            o["file"] = file;
            o["differ"] = differences;
            PrintJson(o);
        } else {
            PrintLine(differences == 0 ? QString("read back: all equal")
                                       : QString("read back: %1 differ").arg(differences));
        }
        run.Ending.Finish(differences == 0 ? kExitOk : kExitFailure);
    };
    run.Start(*station, [&] {
        // Order matters: the set is filled first, SetLoaded then tells the transfer about it, and
        // the write starts last. fileSet itself stays untouched for the later comparison.
        run.Set = *fileSet;
        run.Transfer.SetLoaded();
        if (!run.Transfer.WrBtClick()) run.Ending.Finish(kExitFailure);
    });
    return run.Exec();
}

// Works from the file alone; no link is set up and no station is needed.
int Show(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Print a .r$s file: each program's last step, cycles and link, and its steps as set "
        "point and HH:MM.");
    parser.addHelpOption();
    parser.addPositionalArgument("program", "The verb.");
    parser.addPositionalArgument("FILE", "The .r$s file.");
    if (auto done = ParseVerbOptions(parser, WithoutSubCommand(arguments), 1)) return *done;
    const QString file = parser.positionalArguments().value(1);
    if (file.isEmpty()) {
        PrintError("program show: give the .r$s file");
        return kExitUsage;
    }
    const std::optional<ProgramSet> set = OpenAnyFile(file);
    if (!set) return kExitFailure;
    PrintSet(*set);
    return kExitOk;
}

int Plot(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Draw the preview curve of a .r$s file as the program window does, into a PNG file.");
    parser.addHelpOption();
    parser.addPositionalArgument("program", "The verb.");
    parser.addPositionalArgument("FILE", "The .r$s file.");
    parser.addOption({{"o", "output"}, "The PNG file to write.", "FILE"});
    if (auto done = ParseVerbOptions(parser, WithoutSubCommand(arguments), 1)) return *done;
    const QString file = parser.positionalArguments().value(1);
    const QString output = parser.value("output");
    if (file.isEmpty() || output.isEmpty()) {
        PrintError("program plot: give the .r$s file and -o FILE.png");
        return kExitUsage;
    }
    const std::optional<ProgramSet> set = OpenAnyFile(file);
    if (!set) return kExitFailure;
    // The preview width depends on the family, which OpenAnyFile has settled from the file.
    const int width =
        set->Kind == Family::Kv7 ? programs::kKv7PreviewWidth : programs::kKvmPreviewWidth;
    const programs::Preview preview = programs::DrawProgramPreview(*set, width);
    // Drawn here, painted and encoded by the picture module; written whole like every other
    // file the program saves: a write into a file buffers what a full disk or a file size
    // limit refuses, and loses it unreported at the close.
    chart::DrawingLog drawing;
    programs::PaintProgramPreview(preview, drawing);
    std::vector<std::uint8_t> png;
    std::string error;
    // The || stops at the first failure: if painting fails, the output path is not touched. Both
    // calls report into the same error string, which may be empty, hence the check before the
    // brackets are added.
    if (!PaintPng(preview.Width, preview.Height, drawing.Ops, png, error) ||
        !link::WriteWholeFile(output.toStdString(), png, ".korvex-png", &error)) {
        PrintError(output + ": " + Said(programs::text::SaveFailed) +
                   (error.empty() ? QString() : " (" + Said(error) + ")"));
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace

// Index 0 is the executable and 1 the verb, so the subcommand is at 2; each handler still gets the
// whole list. A missing or unknown subcommand prints the usage and returns kExitUsage, while
// --help or -h prints the same text and returns kExitOk.
int RunProgram(const QStringList& arguments) {
    const QString sub = arguments.value(2);
    if (sub == "upload") return Upload(arguments);
    if (sub == "download") return Download(arguments);
    if (sub == "show") return Show(arguments);
    if (sub == "plot") return Plot(arguments);
    PrintLine(
        "Usage: korvex-cli program upload --station N -o FILE.r$s\n"
        "       korvex-cli program download FILE.r$s --station N\n"
        "       korvex-cli program show FILE.r$s\n"
        "       korvex-cli program plot FILE.r$s -o FILE.png");
    return sub == "--help" || sub == "-h" ? kExitOk : kExitUsage;
}

}  // namespace korvex::cli
