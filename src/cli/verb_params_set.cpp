// korvex-cli params set: each NAME VALUE pair is one edit of the parameter panel, decided by
// the same rules (register per family, scaling, unlock, write permission), written to the
// station, its echo checked, and the register read back with the station's parameter block.
#include "cli/verb_params_set.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QTimer>
#include <deque>
#include <optional>

#include "cli/cli_common.h"
#include "cli/cli_texts.h"
#include "cli/engine_ending.h"
#include "cli/interrupt.h"
#include "link/catalogue.h"
#include "link/frame_codec.h"
#include "link/link_settings.h"
#include "link/register_map.h"
#include "monitor/monitor_engine.h"
#include "monitor/scaled_value.h"
#include "params/panel_catalogue.h"
#include "params/parameter_write.h"
#include "params/parameter_write_editor.h"
#include "params/write_block_reader.h"
#include "params/write_tables.h"
#include "platform/qt_scheduler.h"
#include "platform/qt_serial_port.h"

namespace korvex::cli {

namespace {

// Turns NAME VALUE pairs into panel edits and carries them out one after another on a single
// station. All pairs are checked by name and form before the link is prepared. After that the
// callbacks drive the work: a complete parameter block lets next send one edit, the engine's
// WriteDone passes through the editor to WriteFinished, and the following complete block supplies
// the read-back for the report. The optionals current, written and outcome hold the one edit under
// way, so a new edit is taken only when current is empty. Edits that need no write or are refused
// are reported at once and the queue moves on.
enum class EditKind { Typed, List, Switch };

// One pair from the command line. For a list the value has already been turned into the item
// index, and for a switch it is 0 or 1.
struct Edit {
    QString Name, Value;
    EditKind Kind = EditKind::Typed;
};

// Options that take a value, so that a value such as "-5" after NAME is not taken for one.
const QStringList kValueOptions = {"--station",   "--port",      "--baud",   "--parity",
                                   "--data-bits", "--stop-bits", "--framing"};

// The names of the switch panels are known only to DecideSwitch, so the name is tried against a
// made-up KV7. Any verdict other than UnknownControl, a refusal included, shows that the name is a
// switch. This works before a station has been contacted.
bool IsSwitchPanel(const QString& name) {
    params::WriteContext kv7;
    kv7.Model = link::kModelKv7;
    kv7.OptionWord = 1;
    return params::DecideSwitch(kv7, name.toStdString()).Verdict !=
           params::WriteVerdict::UnknownControl;
}

// The typed boxes are asked first, then the lists, then the switches. The PID group list is named
// separately because it counts as a list even where FindList does not return it. nullopt means
// that no kind of control has this name.
std::optional<EditKind> KindOf(const QString& name) {
    const std::string n = name.toStdString();
    if (params::FindTypedBox(n)) return EditKind::Typed;
    if (params::FindList(n) || n == params::kPidGroupList) return EditKind::List;
    if (IsSwitchPanel(name)) return EditKind::Switch;
    return std::nullopt;
}

// Why a write was not sent. A register the family lacks and a write permission that is off
// are one refusal in the window ("非法功能函数或不正确的机种"), and the same text here.
QString RefusalText(params::WriteVerdict verdict) {
    if (verdict == params::WriteVerdict::NoRegister ||
        verdict == params::WriteVerdict::NotPermitted)
        return Said(link::msg::IllegalFunctionOrModel);
    return Said(params::VerdictText(verdict));
}

// Four upper-case digits without a prefix: 75 becomes "004B".
QString Hex4(std::uint16_t v) { return QString("%1").arg(v, 4, 16, QChar('0')).toUpper(); }

// The read-back word as the panel shows that box: with its places, or whole.
QString ValueText(const Edit& edit, const params::WriteContext& context, std::uint16_t word) {
    // List and switch registers are shown as the plain unsigned word. Only a typed box has scaling
    // to apply.
    if (edit.Kind != EditKind::Typed) return QString::number(word);
    // The row is dereferenced without a test: an edit is Typed only if KindOf found this same name
    // with FindTypedBox.
    const params::WriteRow* row = params::FindTypedBox(edit.Name.toStdString());
    const params::RegisterColumn column = params::ColumnFor(*row, context.Model);
    // The model selects the column, so the same box can be whole on one family and scaled on
    // another. For a scaled one the number of places follows from the station's current context.
    if (column.Scaling == params::Scale::Whole) return QString::number(link::ToSigned16(word));
    return FromStd(
        monitor::FormatScaledValue(word, params::TypedPlaces(context, edit.Name.toStdString())));
}

}  // namespace

int RunParamsSet(const QStringList& arguments) {
    // Options first; everything else after "params set" is NAME VALUE pairs.
    QStringList options = arguments.mid(0, 2);
    QStringList pairs;
    bool setSeen = false;
    // Splits the arguments by hand, because the option parser would take a negative value for an
    // option. "params set --station 3 SV -5 --json" gives the options --station 3 --json and the
    // pair SV, -5. Only arguments with two leading dashes, and -h, count as options.
    for (int i = 2; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Only the first "set" is the sub-command; a later one is kept as part of a pair.
        if (!setSeen && a == "set") {
            setSeen = true;
            continue;
        }
        if (a == "--") continue;  // what follows is pairs anyway
        if (a.startsWith("--") && a.size() > 2) {
            options << a;
            // The value is moved along with its option, otherwise the 3 of "--station 3" would
            // land among the pairs and shift them all. The form "--station=3" is a single argument
            // and needs no such step.
            if (kValueOptions.contains(a) && i + 1 < arguments.size()) options << arguments[++i];
            continue;
        }
        if (a == "-h") {
            options << a;
            continue;
        }
        pairs << a;
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Write parameters of one station as the parameter panel does: NAME is the control's "
        "object name (SV, Pb, ALM1Mode, ALMX2PeakPL ...), VALUE the typed text for an edit "
        "box, the item index (0 = first item) or the item's text for a list, 1 or 0 for a switch "
        "panel. Each "
        "write's echo is checked and the register read back. Exit 1 when a value is refused.");
    parser.addHelpOption();
    parser.addPositionalArgument("params", "The verb.");
    parser.addOption({"station", "Station address 1..247 (decimal).", "ADDR"});
    AddJsonOption(parser);
    AddLinkOptions(parser);
    if (auto done = ParseVerbOptions(parser, options)) return *done;

    const std::optional<int> stationOption = OneStationOption(parser);
    if (!stationOption) return kExitUsage;
    const int station = *stationOption;
    // An odd count means a name without its value, and every later pair could then be shifted too.
    if (pairs.isEmpty() || pairs.size() % 2 != 0) {
        PrintError("params set: give NAME VALUE pairs, e.g. SV 120.5 ALM1Mode 3");
        return kExitUsage;
    }
    std::deque<Edit> edits;
    // The whole list is checked before anything is sent: a misspelt name in the third pair stops
    // the run while the first two are still unwritten.
    for (int i = 0; i < pairs.size(); i += 2) {
        const auto kind = KindOf(pairs[i]);
        if (!kind) {
            PrintError("params set: '" + pairs[i] + "' is not a parameter that can be written");
            return kExitUsage;
        }
        if (*kind == EditKind::List) {
            // A list's item may be given by its text, as the panel shows it.
            if (const params::PanelControl* control = params::FindControl(pairs[i].toStdString())) {
                // A copy of the text as given, because the loop overwrites pairs[i + 1] with the
                // index while it is still comparing.
                const std::string text = pairs[i + 1].toStdString();
                for (std::size_t item = 0; item < control->Items.size(); ++item)
                    if (control->Items[item] == text) pairs[i + 1] = QString::number(item);
            }
        }
        // Typed text is left to the editor, which knows the station's scaling. A list or switch
        // value has to be a number by now, so a text that matched no item fails here. The upper
        // end of a list index is not tested at this point.
        if (*kind != EditKind::Typed) {
            bool isNumber = false;
            const int n = pairs[i + 1].toInt(&isNumber, 10);
            if (!isNumber || n < 0 || (*kind == EditKind::Switch && n > 1)) {
                PrintError("params set: " + pairs[i] + " takes " +
                           (*kind == EditKind::Switch
                                ? "1 or 0"
                                : "an item index (0, 1, ...) or an item's text") +
                           ", not '" + pairs[i + 1] + "'");
                return kExitUsage;
            }
        }
        // From here on the index stands in for an item's text, so the report shows the index as
        // well.
        edits.push_back({pairs[i], pairs[i + 1], *kind});
    }

    LinkSetup setup;
    if (auto usage = PrepareLinkOrUsage(parser, setup)) return *usage;
    const bool json = parser.isSet("json");

    platform::QtScheduler scheduler;
    platform::QtSerialPort port(setup.State.ComPorts);
    monitor::MonitorEngine engine(setup.State, port, scheduler);
    engine.DevicePathOverride = setup.DevicePath;
    engine.FormShow();
    // The block passes from the engine to the reader, which is built on the editor; the editor's
    // decisions and the read-back below both rest on what was read.
    params::ParameterEditor editor(engine, setup.State.ControllerWords);
    params::WriteBlockReader reader(editor);
    engine.SetParameterBlockClient(&reader);

    EngineEnding ending(engine);
    QString lastFailure;
    // Keeps the latest failure text, which says more than a result code. It is used for a refused
    // write and for a station that is dropped.
    engine.ExchangeFailed = [&](int, int, link::ExchangeResult, const std::string& text) {
        lastFailure = Said(text);
    };

    // One edit at a time: decided once the block has been read, then its write's echo and the
    // block read again (the read-back).
    std::optional<Edit> current;
    std::optional<params::WriteDecision> written;
    std::optional<monitor::WriteOutcome> outcome;

    // Prints the result of one edit. A failed one marks the run as failed but does not end it, so
    // the remaining edits are still tried; the run later finishes with kExitOk, and the exit code
    // rests on the earlier Fail being kept.
    auto report = [&](const Edit& edit, const QString& result, bool good,
                      std::optional<std::uint16_t> reg, std::optional<std::uint16_t> value,
                      std::optional<std::uint16_t> readBack, const QString& readText) {
        if (!good) ending.Fail(kExitFailure);
        if (json) {
            QJsonObject o;
            o["name"] = edit.Name;
            o["value"] = edit.Value;
            // True only if a register was really written: "unchanged" is a good result without a
            // register, so it gives false here.
            o["written"] = good && reg.has_value();
            o["result"] = result;
            if (reg) o["register"] = Hex4(*reg);
            if (value) o["word"] = Hex4(*value);
            if (readBack) o["read_back"] = Hex4(*readBack);
            if (!readText.isEmpty()) o["read_back_text"] = readText;
            if (!good) o["error"] = result;
            PrintJson(o);
            return;
        }
        QString line = edit.Name + " " + edit.Value + ": " + result;
        if (reg && value) line += "  " + Hex4(*reg) + "=" + Hex4(*value);
        if (readBack) line += "  read back " + Hex4(*readBack) + " (" + readText + ")";
        PrintLine(line);
    };

    // Takes edits off the queue until one leads to a write, then returns with current set. Edits
    // settled without a write are reported inside the loop, because no echo or block would come to
    // continue them.
    std::function<void()> next = [&] {
        while (!ending.Stopping() && !edits.empty()) {
            const Edit edit = edits.front();
            edits.pop_front();
            const std::string name = edit.Name.toStdString();
            const std::string value = edit.Value.toStdString();
            // Fetched anew for each edit: an earlier write may have changed the decimal setting or
            // the permissions this one depends on, and the block has been read again since.
            const params::WriteContext context = editor.Context();
            params::WriteDecision d;
            if (edit.Kind == EditKind::Typed) {
                const int max = params::MaxInputLength(name, context.Model, context.DecimalSetting);
                // The limit of the panel's edit box, applied by hand since nothing is typed into a
                // box. With a limit of 5, "120.5" passes and "120.55" is reported as too long.
                if (edit.Value.size() > max) {
                    report(edit,
                           FromStd(
                               korvex::text::TrArg(cli::text::InputTooLong, {std::to_string(max)})),
                           false, {}, {}, {}, {});
                    continue;
                }
                d = editor.TypedValue(name, value);
            } else if (edit.Kind == EditKind::List) {
                d = editor.ListChosen(name, edit.Value.toInt());
            } else {
                // A click can only toggle, so the probe first shows which state a click would
                // bring. If the switch is on, a click would clear it: asked for 1, the edit is
                // reported as unchanged; asked for 0, the click is made. A probe that would not
                // write goes on to SwitchClicked, whose verdict gives the refusal.
                const params::WriteDecision probe = params::DecideSwitch(context, name);
                if (probe.Writes() && probe.BitSet != (edit.Value.toInt() == 1)) {
                    report(edit, "unchanged", true, {}, {}, {}, {});
                    continue;
                }
                d = editor.SwitchClicked(name);
            }
            // Tested before Writes(), since such an edit sends nothing and yet counts as success.
            if (d.Verdict == params::WriteVerdict::DecimalPointOnly) {
                report(edit, "taken by the program (a KVN's decimal point is not written)", true,
                       {}, {}, {}, {});
                continue;
            }
            if (!d.Writes()) {
                report(edit, RefusalText(d.Verdict), false, {}, {}, {}, {});
                continue;
            }
            // Marks the edit as under way. The old outcome and failure text are cleared so that
            // they cannot be taken for this write's.
            current = edit;
            written = d;
            outcome.reset();
            lastFailure.clear();
            return;  // its echo and the block read again come next
        }
        // Reached when the queue has run out or the run is stopping; the run finishes only if no
        // edit is left and none is waiting for its read-back.
        if (edits.empty() && !current) ending.Finish(kExitOk);
    };

    // The engine reports to the editor first, and the editor reports to WriteFinished below;
    // without this link no outcome would ever be set and the run would wait on its first write.
    engine.WriteDone = [&](const monitor::WriteOutcome& o) { editor.OnWriteDone(o); };
    editor.WriteFinished = [&](const monitor::WriteOutcome& o) {
        // A write that ends while no edit is under way is not one of this list and is ignored.
        if (current) outcome = o;
    };
    reader.BlockComplete = [&] {
        if (ending.Stopping()) return;
        // The first complete block finds no current edit and simply starts the queue. A block that
        // completes after the write was asked for but before its outcome is known does nothing,
        // and the next one is awaited.
        if (current && outcome) {
            const Edit edit = *current;
            const params::WriteContext context = editor.Context();
            // Empty when the reader holds no word for this register; the report then says so
            // instead of showing a value.
            const auto back = reader.Word(written->Register);
            // The echo decides the result. The word read back is printed beside it for the
            // operator and does not alter the exit code.
            if (outcome->Result == link::ExchangeResult::Good) {
                report(edit, "written", true, written->Register, written->Value, back,
                       back ? ValueText(edit, context, *back) : QString("not read back"));
            } else {
                const QString why = !lastFailure.isEmpty()
                                        ? lastFailure
                                        : Said(link::ExchangeResultText(outcome->Result));
                report(edit, "refused by the station: " + why, false, written->Register,
                       written->Value, back,
                       back ? ValueText(edit, context, *back) : QString("not read back"));
            }
            // Cleared before next is called, because next fills the same variables for the
            // following edit.
            current.reset();
            written.reset();
            outcome.reset();
        }
        if (!current) next();
    };

    // The last known state of slot 0. Only a change from running to not running counts as a
    // dropped station, so display changes before the start are not mistaken for one.
    bool running = false;
    engine.DisplayChanged = [&] {
        engine.Display().TakeChanges();
        const bool now = engine.Station(0).Running;
        if (running && !now && !ending.Stopping()) {
            // The last failure says why: silence, garbage or a refusal of every register.
            PrintError(QString("station %1: no usable reply, dropped%2")
                           .arg(station)
                           .arg(lastFailure.isEmpty() ? QString() : " (" + lastFailure + ")"));
            // Edits still in the queue are given up. The event loop is also told to return at once
            // with the code that ending holds.
            ending.Finish(kExitFailure);
            QCoreApplication::exit(ending.ExitCode());
        }
        running = now;
    };
    ending.EndOnInterrupt(kExitFailure);

    // Started last, when all handlers are set. Nothing is written yet: the first edit waits for
    // the first complete block.
    engine.ComAddr0Change(0, station);
    engine.RunBt0Click(0);
    return ending.Exec();
}

}  // namespace korvex::cli
