/*
 * Turns the command line into one verb call and its exit status. Options that hold for the whole
 * program are peeled off first, in a fixed order: the settings file, the language, then the trace,
 * each step handing what is left to the next. The settings file comes first because the language
 * is looked up in it, and the trace writer is attached before the verb runs so that it is there
 * from the first frame. The program name stays at index 0 and the verb is expected at index 1.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cerrno>
#include <memory>
#include <optional>

#include "cli/cli_common.h"
#include "cli/verbs.h"
#include "link/config_file.h"
#include "link/system_error_text.h"
#include "link/traffic.h"
#include "link/traffic_format.h"
#include "platform/translation.h"

namespace korvex::cli {

namespace {

// The last line has no newline because PrintLine adds one. The list is kept by hand: a verb added
// to RunVerb shows up here only when it is written here too.
QString GeneralHelp() {
    return "Usage: korvex-cli [--config FILE] VERB [options]\n"
           "Talks to Korvex KVL, KVM, KVN and KV7 controllers on a serial line.\n\n"
           "Verbs:\n"
           "  ports   list COM1..COM12 and the serial devices behind them\n"
           "  send    send one hand-built Modbus request and print the raw reply\n"
           "  monitor poll up to four stations and print each slot every poll cycle\n"
           "  params  a station's parameters: show, set, password, upload, download,\n"
           "          broadcast, compare; info describes a .par file\n"
           "  menu    read, write and show a KV7's menu settings (.m$s files)\n"
           "  program ramp/soak programs: upload, download, show and plot .r$s files\n"
           "  record  record the PV of up to ten stations into a record file (.rec)\n"
           "  export  write a record file as CSV\n"
           "  firmware describe a controller firmware image (.kvc), or write it into a controller\n"
           "  reconfig give a KVN a new station address and link settings\n"
           "  scan    search the line for controllers at every address and link setting\n"
           "  sim     simulate a line of controllers on a pseudo-terminal (as korvex-sim)\n\n"
           "Link options (every verb that talks to a line): --port COMn|PATH, --baud, --parity,\n"
           "--data-bits, --stop-bits, --framing; each defaults to the settings file SETKV.$$$.\n"
           "--json: every line on standard output is one JSON object (every verb but\n"
           "reconfig, firmware update, program show and plot, export and sim, which print no\n"
           "results for scripts beyond their exit status, or files).\n"
           "--trace FILE writes every frame on the line, with its time, port, sender and\n"
           "outcome, one line each (FILE - is standard error); --trace-json writes them as JSON\n"
           "lines (to standard error unless --trace names a file).\n"
           "--config FILE reads the settings from FILE instead of korvex.conf (a service's\n"
           "/etc/korvex/NAME.conf); a file that is not there or cannot be read is bad usage.\n\n"
           "korvex-cli VERB --help tells more; korvex-cli --version prints the version.\n"
           "Exit status: 0 done, 1 failure on the line or in a file, 2 bad usage.";
}

// Wanted is separate from Path because "-" is a valid target as well as the default: --trace-json
// alone leaves Path at "-" and gives JSON on standard error, while --trace t.log and --trace-json
// together, in either order, give JSON in t.log.
struct TraceRequest {
    bool Wanted = false;
    QString Path = "-";
    bool Json = false;
};

// Takes --trace FILE, --trace=FILE and --trace-json out of the verb's arguments. The simulator
// keeps them: its own --trace prints the frames it hears.
std::optional<QStringList> TakeTraceOptions(const QStringList& arguments, TraceRequest& trace,
                                            QString* error) {
    // Looks at index 1 only, so --config and --lang must be gone already: korvex-cli --lang en sim
    // --trace arrives here as korvex-cli sim --trace and passes through whole, with trace.Wanted
    // still false.
    if (arguments.size() > 1 && arguments[1] == "sim") return arguments;
    QStringList rest;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == "--trace-json") {
            trace.Wanted = true;
            trace.Json = true;
        } else if (a == "--trace") {
            if (i + 1 >= arguments.size()) {
                *error = "--trace needs a file (- for standard error)";
                return std::nullopt;
            }
            trace.Wanted = true;
            trace.Path = arguments[++i];
        } else if (a.startsWith("--trace=")) {
            trace.Wanted = true;
            trace.Path = a.mid(8);
            if (trace.Path.isEmpty()) {
                *error = "--trace needs a file (- for standard error)";
                return std::nullopt;
            }
        } else {
            rest << a;
        }
    }
    return rest;
}

// Takes --config FILE and --config=FILE out of the arguments (before or after the verb, up to
// a "--"); the file must be there and readable: a service started with a name that has no
// settings must not run on the defaults.
std::optional<QStringList> TakeConfigOption(const QStringList& arguments, QString* path,
                                            QString* error) {
    QStringList rest;
    bool operands = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // After a "--" the words belong to the verb, so even --config is passed on, and the "--"
        // itself stays in the list for the verb's own parser.
        if (operands || (a != "--config" && !a.startsWith("--config="))) {
            operands = operands || a == "--";
            rest << a;
            continue;
        }
        // A non-empty path means one was taken already; the test works because an empty value is
        // refused below before the loop goes on.
        if (!path->isEmpty()) {
            *error = "--config: given more than once; give it once";
            return std::nullopt;
        }
        *path =
            a == "--config" ? (i + 1 < arguments.size() ? arguments[++i] : QString()) : a.mid(9);
        if (path->isEmpty()) {
            *error = "--config needs a settings file";
            return std::nullopt;
        }
    }
    if (path->isEmpty()) return rest;
    const QByteArray file = path->toLocal8Bit();
    // O_NONBLOCK keeps the open from hanging on a named pipe that has no writer; the pipe is then
    // turned down by the regular-file check. A directory also opens read-only without error, so a
    // good descriptor alone proves little.
    const int fd = ::open(file.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int why = errno;
        *error = why == ENOENT ? QString("--config: '%1' does not exist").arg(*path)
                               : QString("--config: cannot read '%1': %2")
                                     .arg(*path, FromStd(link::SystemErrorText(why)));
        return std::nullopt;
    }
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char probe = 0;
    // An empty settings file is readable: read() gives 0 for it, and only -1 is a failure. Nothing
    // is read from what is not a regular file.
    const bool readable = regular && ::read(fd, &probe, 1) >= 0;
    // Saved before close(), which may change errno. The value is used only when the read failed.
    const int why = errno;
    ::close(fd);
    if (!regular) {
        *error = QString("--config: '%1' is not a regular file").arg(*path);
        return std::nullopt;
    }
    if (!readable) {
        *error = QString("--config: cannot read '%1': %2")
                     .arg(*path, FromStd(link::SystemErrorText(why)));
        return std::nullopt;
    }
    return rest;
}

// Takes --lang CODE and --lang=CODE out of the arguments: every verb speaks the chosen language.
std::optional<QStringList> TakeLanguageOption(const QStringList& arguments, QString& code,
                                              QString* error) {
    QStringList rest;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == "--lang") {
            if (i + 1 >= arguments.size()) {
                *error = "--lang needs a language: zh or en";
                return std::nullopt;
            }
            // A repeated --lang is accepted and the last one wins, unlike --config. Whether the
            // code is known comes out only in RunCli, from InstallLanguage.
            code = arguments[++i];
        } else if (a.startsWith("--lang=")) {
            code = a.mid(7);
        } else {
            rest << a;
        }
    }
    return rest;
}

int RunVerb(const QStringList& arguments);

}  // namespace

int RunCli(const QStringList& given) {
    QString configFile;
    QString problem;
    const std::optional<QStringList> withoutConfig = TakeConfigOption(given, &configFile, &problem);
    if (!withoutConfig) {
        PrintError(problem);
        return kExitUsage;
    }
    // Before anything reads the settings (the language among them).
    if (!configFile.isEmpty()) link::UseConfigFile(configFile.toStdString());
    QString languageCode;
    const std::optional<QStringList> spoken =
        TakeLanguageOption(*withoutConfig, languageCode, &problem);
    if (!spoken) {
        PrintError(problem);
        return kExitUsage;
    }
    // The QCoreApplication must exist by now, since its instance is dereferenced here.
    const platform::LanguageSetup language =
        platform::InstallLanguage(*QCoreApplication::instance(), languageCode.toStdString(),
                                  link::ConfigFile::Load(link::ConfigFilePath()),
                                  platform::QtTexts::Left);
    // The outcome depends on where the code came from: a bad --lang is bad usage and ends the run,
    // while a bad Language in the settings file is only reported below, and the verb still runs,
    // in language.Code.
    if (!language.Problem.empty() && !languageCode.isEmpty()) {
        QStringList codes{"zh"};
        for (const std::string& code : platform::ShippedLanguages())
            codes << QString::fromStdString(code);
        PrintError("--lang takes " + codes.join(", ") + ", not '" + languageCode + "'");
        return kExitUsage;
    }
    if (!language.Problem.empty())
        PrintError(QString::fromStdString(link::ConfigFilePath().filename().string()) +
                   " [ui] Language: no language '" +
                   QString::fromStdString(language.Problem) + "'; using " +
                   QString::fromStdString(language.Code));
    TraceRequest trace;
    const std::optional<QStringList> taken = TakeTraceOptions(*spoken, trace, &problem);
    if (!taken) {
        PrintError(problem);
        return kExitUsage;
    }
    // Held in this function so that it outlasts both the verb and the Flush() after it; what
    // Flush() writes still needs the writer.
    std::unique_ptr<link::TraceWriter> writer;
    if (trace.Wanted) {
        std::string error;
        writer = link::TraceWriter::Open(trace.Path.toStdString(), trace.Json, &error);
        // A trace that cannot be opened ends the run before the verb starts, with status 1 rather
        // than 2: the option was well formed, the file failed.
        if (!writer) {
            PrintError(QString::fromStdString(error));
            return kExitFailure;
        }
        writer->Attach(link::Traffic());
    }
    const int status = RunVerb(*taken);
    // What is still on the wire when the verb ends is written as unfinished.
    link::Traffic().Flush();
    return status;
}

namespace {

int RunVerb(const QStringList& arguments) {
    if (arguments.size() < 2 || arguments[1] == "--help" || arguments[1] == "-h" ||
        arguments[1] == "help") {
        PrintLine(GeneralHelp());
        // The help goes to standard output either way, but a call without a verb counts as bad
        // usage (2), while asking for help is success (0).
        return arguments.size() < 2 ? kExitUsage : kExitOk;
    }
    const QString verb = arguments[1];
    if (verb == "--version" || verb == "-v") {
        PrintLine("korvex-cli " + QCoreApplication::applicationVersion());
        return kExitOk;
    }
    // The verbs get the whole remaining list, program name and verb included; ParseVerbOptions
    // counts on both when it skips them. Names are compared exactly, case included.
    if (verb == "ports") return RunPorts(arguments);
    if (verb == "send") return RunSend(arguments);
    if (verb == "monitor") return RunMonitor(arguments);
    if (verb == "params") return RunParams(arguments);
    if (verb == "program") return RunProgram(arguments);
    if (verb == "menu") return RunMenu(arguments);
    if (verb == "record") return RunRecord(arguments);
    if (verb == "export") return RunExport(arguments);
    if (verb == "firmware") return RunFirmware(arguments);
    if (verb == "sim") return RunSim(arguments);
    if (verb == "reconfig") return RunReconfig(arguments);
    if (verb == "scan") return RunScan(arguments);
    // An option standing in the verb's place ends here too: in korvex-cli --json ports, index 1 is
    // --json.
    PrintError("unknown verb '" + verb + "'; korvex-cli --help lists the verbs");
    return kExitUsage;
}

}  // namespace

}  // namespace korvex::cli
