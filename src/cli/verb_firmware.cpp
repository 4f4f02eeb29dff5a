// korvex-cli firmware: controller firmware images (.kvc) and their update. `info` describes an
// image as the firmware update window shows it.
#include "cli/verb_firmware.h"

#include <QJsonObject>
#include <cstdio>
#include <fstream>
#include <string>

#include "cli/cli_common.h"
#include "cli/cli_texts.h"
#include "cli/verbs.h"

namespace korvex::cli {

namespace {

using firmware::OpenVerdict;

// The password from standard input, asked for on a terminal and not echoed.
std::optional<std::string> ReadPasswordFromInput() {
    return ReadHiddenLine(korvex::text::Tr(cli::text::FirmwarePasswordPrompt));
}

std::optional<std::string> ReadPasswordFile(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return std::nullopt;
    return line;
}

QString RecordsText(const firmware::FirmwareImage& store) {
    return QString::number(store.RecordCount());
}

void PrintDescription(const firmware::ImageDescription& d, const firmware::FirmwareImage& store,
                      bool json) {
    const bool stored = store.Valid();
    if (json) {
        QJsonObject o;
        o["model"] = FromStd(d.ModelText);
        o["version"] = FromStd(d.VersionText);
        if (stored) {
            o["records"] = store.RecordCount();
            o["checksum"] = FromStd(d.ChecksumText);
        }
        o["updatable"] = d.UpdateEnabled;
        if (!d.UpdateEnabled) {
            o["message"] = Said(!d.BoxText.empty()      ? d.BoxText
                                : !d.StatusText.empty() ? d.StatusText
                                                        : d.FileNameText);
        }
        PrintJson(o);
        return;
    }
    if (!d.ModelText.empty()) PrintLine("model\t" + Said(d.ModelText));
    if (!d.VersionText.empty()) PrintLine("version\t" + Said(d.VersionText));
    if (stored) {
        PrintLine("records\t" + RecordsText(store));
        PrintLine("checksum\t" + Said(d.ChecksumText));
    }
}

// A sub-command: its name, what it does, the function.
struct SubCommand {
    const char* Name;
    const char* Summary;
    int (*Run)(const QStringList&);
};

constexpr SubCommand kSubCommands[] = {
    {"info", "describe an image: model, version, records and checksum", RunFirmwareInfo},
    {"update", "write an image into a controller through its boot loader", RunFirmwareUpdate},
};

QString FirmwareHelp() {
    QString text =
        "Usage: korvex-cli firmware SUB-COMMAND [options] FILE.kvc\n"
        "Controller firmware images (.kvc).\n\nSub-commands:\n";
    for (const SubCommand& s : kSubCommands)
        text += QString("  %1  %2\n").arg(s.Name, -8).arg(s.Summary);
    return text + "Each takes --help.";
}

}  // namespace

void AddImagePasswordOption(QCommandLineParser& parser) {
    parser.addOption({"password-file",
                      "For a password-protected image: read the password (its digits) from the "
                      "first line of FILE instead of standard input.",
                      "FILE"});
}

std::optional<int> OpenImageForVerb(const QCommandLineParser& parser, const std::string& path,
                                    firmware::FirmwareImage& store,
                                    firmware::ImageDescription& description) {
    QString passwordProblem;
    const auto askPassword = [&]() -> int {
        std::optional<std::string> text;
        if (parser.isSet("password-file")) {
            const QString file = parser.value("password-file");
            text = ReadPasswordFile(file.toStdString());
            if (!text) passwordProblem = "cannot read the password from " + file;
        } else {
            text = ReadPasswordFromInput();
            if (!text)
                passwordProblem = "the image is password-protected: no password on standard input";
        }
        if (!text) return -1;
        const int key = firmware::PasswordKey(*text);
        if (key < 0) passwordProblem = "a password has at most four digits";
        return key;
    };
    description = firmware::OpenImageFile(path, askPassword, store);
    if (!passwordProblem.isEmpty()) {
        PrintError(passwordProblem);
        return kExitFailure;
    }
    switch (description.Verdict) {
        case OpenVerdict::Valid:
            return std::nullopt;
        case OpenVerdict::NoRecords:
            PrintError(Said(description.StatusText));
            break;
        case OpenVerdict::CannotOpen:
        case OpenVerdict::NoMemory:
            PrintError(Said(description.BoxCaption) + ": " + Said(description.BoxText) + " (" +
                       FromStd(path) + ")");
            break;
        case OpenVerdict::DataLengthError:
        case OpenVerdict::ChecksumMismatch:
            PrintError(Said(description.FileNameText));
            break;
    }
    return kExitFailure;
}

int RunFirmwareInfo(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Open a firmware image as the firmware update window does and print its model, version, "
        "number of records and checksum. Exit 1 when the window would not update from it (the "
        "reason on standard error).");
    parser.addHelpOption();
    parser.addPositionalArgument("firmware", "The verb.");
    parser.addPositionalArgument("FILE.kvc", "The image.");
    AddImagePasswordOption(parser);
    AddJsonOption(parser);
    const QStringList options = WithoutSubCommand(arguments);
    if (auto done = ParseVerbOptions(parser, options, 1)) return *done;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2) {
        PrintError("firmware info: give one image (korvex-cli firmware info FILE.kvc)");
        return kExitUsage;
    }
    firmware::FirmwareImage store;
    firmware::ImageDescription description;
    const auto refused = OpenImageForVerb(parser, positional[1].toStdString(), store, description);
    PrintDescription(description, store, parser.isSet("json"));
    return refused.value_or(kExitOk);
}

int RunFirmware(const QStringList& arguments) {
    const QString sub = arguments.size() > 2 ? arguments[2] : QString();
    for (const SubCommand& s : kSubCommands)
        if (sub == s.Name) return s.Run(arguments);
    if (sub == "--help" || sub == "-h") {
        PrintLine(FirmwareHelp());
        return kExitOk;
    }
    PrintError(sub.isEmpty() ? "firmware: give a sub-command"
                             : "firmware: unknown sub-command '" + sub + "'");
    PrintError(FirmwareHelp());
    return kExitUsage;
}

}  // namespace korvex::cli
