// What every korvex-cli verb shares: the link options, the program state they produce, output
// as text or JSON lines, and the exit codes (0 done, 1 failure on the line or in a file,
// 2 bad usage).
#pragma once

#include <QCommandLineParser>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/program_state.h"
#include "link/tr.h"

namespace korvex::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

void AddLinkOptions(QCommandLineParser& parser);
// --wire-check auto|on|off (among the link options; PrepareLink applies it).
void AddWireCheckOption(QCommandLineParser& parser);
// Parses a verb's options (the verb itself is the first positional argument, followed by up to
// `operands` more). Returns the exit code when the verb is done already: --help printed, or bad
// usage reported.
std::optional<int> ParseVerbOptions(QCommandLineParser& parser, const QStringList& arguments,
                                    int operands = 0);
void AddJsonOption(QCommandLineParser& parser);
// --rtu-gap MS, for the verbs that poll several stations (PrepareLink applies it).
void AddRtuGapOption(QCommandLineParser& parser);

// A value of a verb's option taken from the settings file when the option is not given, and
// how a message names it ("[monitor] Baud").
struct FileOption {
    QString Value;
    QString Label;
};

struct LinkSetup {
    // Link options from the settings file, by option name ("port", "baud"); the command line
    // wins. Set by the verb before PrepareLink.
    std::map<QString, FileOption> FileOptions;
    link::ProgramState State;
    // Set when --port names a device path rather than COM1..COM12.
    std::optional<std::string> DevicePath;
    QStringList Warnings;  // configuration problems worth telling the operator
};

// Fills the COM table, reads the settings file (its default word when missing) and applies
// the link options on top. Returns a usage message on bad option values.
std::optional<QString> PrepareLink(const QCommandLineParser& parser, LinkSetup& setup);

// "COM3 (/dev/ttyS2)" or the device path given with --port.
QString PortLabel(const LinkSetup& setup);

// Output helpers: standard output for results, standard error for problems.
void PrintLine(const QString& text);
// The usage message for an option that takes one value but was given several times (the
// parser would silently keep the last); nullopt when it was given at most once.
std::optional<QString> GivenMoreThanOnce(const QCommandLineParser& parser, const QString& name);
// The one station of a verb, `--station N` in decimal (1..247); reports and gives nullopt
// when it is missing, given more than once or out of range.
std::optional<int> OneStationOption(const QCommandLineParser& parser);
// Every --station given (decimal 1..247), one to `most` of them ("one to four" says how many
// in the message); nullopt after the message.
std::optional<std::vector<int>> StationsOption(const QCommandLineParser& parser, int most,
                                               const char* howMany);
// The same rules for addresses given elsewhere (`label` names where, "[monitor] Stations").
std::optional<std::vector<int>> StationAddresses(const QStringList& values, const QString& label,
                                                 int most, const char* howMany);
void PrintError(const QString& text);
// Bytes from a device or a file as text for a terminal: what is not printable ASCII (escape,
// bell, NUL, CR, anything above 0x7E) and the backslash itself become \xHH, so that they can
// neither retitle nor clear the operator's terminal and the output stays exact.
QString Printable(std::string_view bytes);
void PrintJson(const QJsonObject& object);

QString FromStd(const std::string& s);
// A text for a person (an engine's message, a caption, a list item), in the operator's
// language; what is for scripts (JSON keys, values a script compares) stays FromStd.
QString Said(std::string_view text);
QString FromStd(std::string_view s);

// "korvex-cli VERB SUB ...": the arguments without the sub-command, for the verb's parser.
QStringList WithoutSubCommand(QStringList arguments);
// PrepareLink that reports a usage problem (exit kExitUsage) and prints the configuration's
// warnings; nullopt when the link is ready.
std::optional<int> PrepareLinkOrUsage(const QCommandLineParser& parser, LinkSetup& setup);
// A verb that reads one station into a file ("program upload", file kind ".r$s"): --help, the
// verb, --station ADDR, -o FILE and the link options.
void AddStationToFileOptions(QCommandLineParser& parser, const QString& what,
                             const QString& fileKind);
// Parses those options and prepares the link; the exit code when the verb ends here (--help,
// bad usage).
std::optional<int> ParseStationToFile(QCommandLineParser& parser, const QStringList& arguments,
                                      const QString& what, const QString& fileKind, int& station,
                                      QString& output, LinkSetup& setup);
// One line of standard input; on a terminal `prompt` is asked on standard error and the line
// is not echoed (a password). nullopt at the end of the input.
std::optional<std::string> ReadHiddenLine(std::string_view prompt);

}  // namespace korvex::cli
