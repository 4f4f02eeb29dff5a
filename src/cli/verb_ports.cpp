/*
 * Lists the COM numbers from 1 to kMaxComNumber with the device behind each, as aligned text or as
 * one JSON object per port. RunPorts takes a single listing, sends its warnings through PrintError
 * first, then walks the table and returns kExitOk even when no port is present.
 */
#include <QJsonObject>

#include "cli/cli_common.h"
#include "cli/verbs.h"
#include "link/config_file.h"
#include "link/link_settings.h"
#include "platform/com_ports.h"

namespace korvex::cli {

namespace {

// The return after the switch covers a value outside the enumeration, which then reads like None.
const char* SourceName(link::ComPortSource source) {
    switch (source) {
        case link::ComPortSource::None:
            return "none";
        case link::ComPortSource::Legacy:
            return "legacy";
        case link::ComPortSource::Adapter:
            return "adapter";
        case link::ComPortSource::UserConfig:
            return "korvex.conf";
        case link::ComPortSource::Simulated:
            return "simulated";
    }
    return "none";
}

}  // namespace

int RunPorts(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "List COM1..COM12 with the serial device behind each. Map any COM number to any device in "
        "the [ports] section of korvex.conf (COM5 = /dev/ttyUSB0).");
    parser.addHelpOption();
    parser.addPositionalArgument("ports", "The verb.");
    AddJsonOption(parser);
    if (auto done = ParseVerbOptions(parser, arguments)) return *done;
    const bool json = parser.isSet("json");
    const platform::ComPortListing listing = platform::ListComPorts();
    for (const auto& w : listing.Warnings) PrintError(Said(w));

    for (int n = 1; n <= link::kMaxComNumber; ++n) {
        // The table is indexed by the COM number itself, so COM5 is Ports[5] and the loop starts
        // at 1.
        const link::ComPortEntry& e = listing.Table.Ports[static_cast<std::size_t>(n)];
        if (json) {
            QJsonObject o;
            o["com"] = n;
            o["name"] = QString("COM%1").arg(n);
            o["device"] = FromStd(e.DevicePath);
            o["present"] = e.Present;
            o["source"] = SourceName(e.Source);
            o["description"] = FromStd(e.Description);
            PrintJson(o);
            continue;
        }
        // leftJustified pads but does not cut: a device path longer than 28 characters pushes the
        // later columns right instead of losing its end.
        QString line =
            QString("COM%1").arg(n).leftJustified(6) +
            (e.DevicePath.empty() ? QString("-") : FromStd(e.DevicePath)).leftJustified(28) +
            (e.Present ? QString("present") : QString("absent")).leftJustified(9);
        if (e.Source != link::ComPortSource::None) line += SourceName(e.Source);
        if (!e.Description.empty()) line += "  " + Said(e.Description);
        PrintLine(line.trimmed());
    }
    // Left out under --json, where the output holds port objects and nothing else.
    if (!json) {
        PrintLine("configuration: " + FromStd(link::ConfigFolder().string()));
        PrintLine("settings: " + FromStd(link::ConfigFilePath().string()));
    }
    return kExitOk;
}

}  // namespace korvex::cli
