// korvex-cli export: a record file (.rec) as CSV, on standard output or into a file.
#include <QStringList>
#include <iostream>

#include "cli/cli_common.h"
#include "cli/verbs.h"
#include "recorder/csv_export.h"

namespace korvex::cli {

int RunExport(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Write a record file as CSV (UTF-8, comma-separated, RFC 4180): a header row with "
        "time, sub-second and \"station N\" per slot in use, then one row per record. The time "
        "is HH:MM:SS, with 24 hours added each time the clock goes back by more than 12 hours "
        "(past midnight; a smaller step back is the clock set back and kept as recorded); the "
        "sub-second column is the stored millisecond modulo 256; values are in display units "
        "with one decimal, empty where the station had no value.");
    parser.addHelpOption();
    parser.addPositionalArgument("export", "The verb.");
    parser.addPositionalArgument("FILE.rec", "The record file.");
    parser.addOption({{"o", "output"}, "CSV file to write (default: standard output).", "FILE"});
    if (auto done = ParseVerbOptions(parser, arguments, 1)) return *done;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2) {
        PrintError("export: give one record file (korvex-cli export FILE.rec [-o FILE.csv])");
        return kExitUsage;
    }
    const std::string recordPath = positional[1].toStdString();
    recorder::CsvExportResult result;
    if (parser.isSet("output")) {
        result = recorder::ExportRecordsAsCsvFile(recordPath, parser.value("output").toStdString());
    } else {
        result = recorder::ExportRecordsAsCsv(recordPath, std::cout);
    }
    if (!result.Ok) {
        PrintError(Said(result.Error));
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace korvex::cli
