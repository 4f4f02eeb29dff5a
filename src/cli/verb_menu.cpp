// korvex-cli menu read, write and show: a KV7's menu level and hide attributes through the
// same engines as the window TLevelAndHide (the monitor engine and the menu transfer), and the
// .m$s files it keeps them in.
#include <QCoreApplication>
#include <QJsonObject>
#include <QTimer>
#include <functional>

#include "cli/cli_common.h"
#include "cli/engine_ending.h"
#include "cli/verbs.h"
#include "link/register_map.h"
#include "menus/menu_file.h"
#include "menus/menu_texts.h"
#include "menus/menu_transfer.h"
#include "monitor/monitor_engine.h"
#include "monitor/poll_table.h"

namespace korvex::cli {

namespace {

using menus::MenuSequence;

QString Help() {
    return "Usage: korvex-cli menu SUB [options]\n"
           "  read --station N -o FILE.m$s   read the 93 menu items of a KV7 into a menu file\n"
           "  write FILE.m$s --station N     write a menu file to a KV7, read it back, compare\n"
           "  show FILE.m$s                  print each item: number, name, level, attribute\n"
           "korvex-cli menu SUB --help tells more.";
}

// One item as `show` and the comparison print it.
QString ItemLine(int index, const menus::MenuAttributes& a) {
    const auto at = static_cast<std::size_t>(index);
    const auto level = menus::LevelChoiceText(a.Level[at]);
    const auto hide = menus::HideChoiceText(a.Hide[at]);
    return QString("%1\t%2\t%3\t%4")
        .arg(Said(menus::ItemLabel(index)), Said(menus::ItemName(index)),
             level.empty() ? QString::number(a.Level[at]) : Said(level),
             hide.empty() ? QString::number(a.Hide[at]) : Said(hide));
}

QJsonObject ItemJson(int index, const menus::MenuAttributes& a) {
    const auto at = static_cast<std::size_t>(index);
    QJsonObject o;
    o["item"] = menus::ItemNumberAt(index);
    o["name"] = FromStd(menus::ItemName(index));
    o["level"] = a.Level[at];
    o["level_text"] = FromStd(menus::LevelChoiceText(a.Level[at]));
    o["hide"] = a.Hide[at];
    o["hide_text"] = FromStd(menus::HideChoiceText(a.Hide[at]));
    return o;
}

// The engines of the window for one station on the line (slot 0, selected).
class MenuRun final : public StationRun {
  public:
    explicit MenuRun(LinkSetup& setup) : StationRun(setup), Transfer(m_engine) {
        m_engine.FormShow();
        Transfer.ShowMessage = [](const menus::MenuNotice& n) { PrintError(Said(n.Text)); };
    }
    ~MenuRun() override { Transfer.Ended = nullptr; }

    // `ready` runs as soon as the station has identified itself and answered its capability
    // read (the menu items need nothing of its status or parameter block; a device that
    // refuses every request fails that read, where its refusal is seen); a station that is no
    // KV7 ends the run.
    void Start(int address, std::function<void()> ready) {
        m_ready = std::move(ready);
        Watch(address);
        auto watch = m_engine.DisplayChanged;
        m_engine.DisplayChanged = [this, address, watch] {
            watch();
            if (Ending.Stopping() || m_started) return;
            const std::uint8_t model = m_engine.Station(0).Status.Model;
            if (model == link::kModelUnknown ||
                m_engine.State().PollStep <= monitor::kCapabilityStep)
                return;
            m_started = true;
            if (model != link::kModelKv7) {
                Fail(QString("station %1 is a %2: only a KV7 has menu settings")
                         .arg(address)
                         .arg(FromStd(link::ModelName(model))));
                return;
            }
            RunReady();
        };
        RunSlots({address});
    }

    menus::MenuTransfer Transfer;

  private:
    bool m_started = false;
};

int RunMenuRead(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString(
            "Identify a KV7, read the level and hide attribute of its 93 menu items as the "
            "window's "
            "\"%1\" does and save them as a .m$s file (written whole through a temporary "
            "file). Exit 1 when the station is no KV7, the read is broken off or the save fails.")
            .arg(Said(KX_TR("读取全部"))));
    AddStationToFileOptions(parser, "menu read", ".m$s");
    AddJsonOption(parser);
    int station = 0;
    QString output;
    LinkSetup setup;
    if (auto done =
            ParseStationToFile(parser, arguments, "menu read", ".m$s", station, output, setup))
        return *done;

    MenuRun run(setup);
    run.Transfer.Ended = [&](MenuSequence, bool done) {
        if (run.Ending.Stopping()) return;
        const bool saved = done && run.Transfer.SaveAs(output.toStdString());
        if (saved && parser.isSet("json")) {
            QJsonObject o = SavedJson(station, output);
            o["items"] = menus::kMenuItemCount;
            PrintJson(o);
        } else if (saved) {
            PrintLine(QString("station %1: %2 menu items read into %3")
                          .arg(station)
                          .arg(menus::kMenuItemCount)
                          .arg(output));
        }
        run.Ending.Finish(saved ? kExitOk : kExitFailure);
    };
    run.Start(station, [&] { run.Transfer.LoadAllMenuInfoBtnClick(); });
    return run.Ending.Exec();
}

int RunMenuWrite(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString(
            "Open a .m$s file and write its 93 menu items to a KV7 as the window's \"%1\" "
            "does, then read them all back and print every item that differs (item, name, "
            "written, read). Exit 1 when the file is refused, the station is no KV7, the write or "
            "the read-back is broken off, or an item differs.")
            .arg(Said(KX_TR("写入全部"))));
    parser.addHelpOption();
    parser.addPositionalArgument("menu", "The verb.");
    parser.addPositionalArgument("FILE", "The .m$s file.");
    parser.addOption({"station", "Station address 1..247 (decimal).", "ADDR"});
    AddJsonOption(parser);
    AddLinkOptions(parser);
    if (auto done = ParseVerbOptions(parser, WithoutSubCommand(arguments), 1)) return *done;
    const QString file = parser.positionalArguments().value(1);
    if (file.isEmpty()) {
        PrintError("menu write: give the .m$s file");
        return kExitUsage;
    }
    const std::optional<int> station = OneStationOption(parser);
    if (!station) return kExitUsage;
    const bool json = parser.isSet("json");
    LinkSetup setup;
    if (auto usage = PrepareLinkOrUsage(parser, setup)) return *usage;

    MenuRun run(setup);
    // What the file's open says names the file.
    const auto shown = run.Transfer.ShowMessage;
    run.Transfer.ShowMessage = [&file](const menus::MenuNotice& n) {
        PrintError(file + ": " + Said(n.Text));
    };
    const bool opened = run.Transfer.OpenFile(file.toStdString()) == menus::MenuFileResult::Good;
    run.Transfer.ShowMessage = shown;
    if (!opened) return kExitFailure;
    const menus::MenuAttributes written = run.Transfer.Attributes();
    run.Transfer.Ended = [&](MenuSequence sequence, bool done) {
        if (run.Ending.Stopping()) return;
        if (!done) {
            run.Ending.Finish(kExitFailure);
            return;
        }
        if (sequence == MenuSequence::WriteAll) {
            // Read back outside the engine's handler, as the operator's click would.
            QTimer::singleShot(0, QCoreApplication::instance(),
                               [&run] { run.Transfer.LoadAllMenuInfoBtnClick(); });
            return;
        }
        const menus::MenuAttributes& read = run.Transfer.Attributes();
        int differ = 0;
        for (int i = 0; i < menus::kMenuItemCount; ++i) {
            const auto at = static_cast<std::size_t>(i);
            if (read.Level[at] == written.Level[at] && read.Hide[at] == written.Hide[at]) continue;
            ++differ;
            if (json) {
                QJsonObject o;
                o["written"] = ItemJson(i, written);
                o["read"] = ItemJson(i, read);
                PrintJson(o);
            } else {
                PrintLine(ItemLine(i, written) + "\t->\t" + ItemLine(i, read).section('\t', 2));
            }
        }
        if (json) {
            QJsonObject o;
            o["station"] = *station;
            o["items"] = menus::kMenuItemCount;
            o["differ"] = differ;
            PrintJson(o);
        } else {
            PrintLine(differ == 0 ? QString("station %1: all %2 menu items read back equal")
                                        .arg(*station)
                                        .arg(menus::kMenuItemCount)
                                  : QString("station %1: %2 of %3 menu items differ")
                                        .arg(*station)
                                        .arg(differ)
                                        .arg(menus::kMenuItemCount));
        }
        run.Ending.Finish(differ == 0 ? kExitOk : kExitFailure);
    };
    run.Start(*station, [&] { run.Transfer.UploadAllMenuBtnClick(); });
    return run.Ending.Exec();
}

int RunMenuShow(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Print the 93 items of a .m$s file, one per line: item number, name, level text and "
        "attribute text.");
    parser.addHelpOption();
    parser.addPositionalArgument("menu", "The verb.");
    parser.addPositionalArgument("FILE", "The .m$s file.");
    AddJsonOption(parser);
    if (auto done = ParseVerbOptions(parser, WithoutSubCommand(arguments), 1)) return *done;
    const QString file = parser.positionalArguments().value(1);
    if (file.isEmpty()) {
        PrintError("menu show: give the .m$s file");
        return kExitUsage;
    }
    menus::MenuAttributes attributes;
    const menus::MenuFileRead read = menus::ReadMenuFile(file.toStdString(), attributes);
    switch (read.Result) {
        case menus::MenuFileResult::Good:
            break;
        case menus::MenuFileResult::CannotOpen:
            PrintError(file + ": " + Said(menus::text::CannotOpen));
            return kExitFailure;
        case menus::MenuFileResult::WrongContent:
            PrintError(file + ": " + Said(menus::text::WrongContent));
            return kExitFailure;
        case menus::MenuFileResult::BadAttribute:
            PrintError(file + ": " + Said(menus::text::WrongContent) + " " +
                       FromStd(korvex::text::TrArg(
                           menus::text::BadPairPattern,
                           {menus::ItemLabel(read.BadIndex.value_or(0))})));
            return kExitFailure;
    }
    for (int i = 0; i < menus::kMenuItemCount; ++i) {
        if (parser.isSet("json"))
            PrintJson(ItemJson(i, attributes));
        else
            PrintLine(ItemLine(i, attributes));
    }
    return kExitOk;
}

}  // namespace

int RunMenu(const QStringList& arguments) {
    const QString sub = arguments.size() > 2 ? arguments[2] : QString();
    if (sub == "read") return RunMenuRead(arguments);
    if (sub == "write") return RunMenuWrite(arguments);
    if (sub == "show") return RunMenuShow(arguments);
    if (sub == "--help" || sub == "-h") {
        PrintLine(Help());
        return kExitOk;
    }
    PrintError(sub.isEmpty() ? "menu: give a sub-command (read, write, show)"
                             : "menu: unknown sub-command '" + sub + "'");
    PrintError(Help());
    return kExitUsage;
}

}  // namespace korvex::cli
