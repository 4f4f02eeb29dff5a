// korvex-cli firmware: what its sub-commands share. Each sub-command is a function taking the
// whole argument list (program name, "firmware", the sub-command, its options) and is listed
// in the dispatch table of verb_firmware.cpp.
#pragma once

#include <QCommandLineParser>
#include <QStringList>
#include <optional>
#include <string>

#include "firmware/firmware_image.h"

namespace korvex::cli {

int RunFirmwareInfo(const QStringList& arguments);
int RunFirmwareUpdate(const QStringList& arguments);

// --password-file FILE: where a scrambled image's password comes from; without it the password
// is read from standard input (not echoed on a terminal). Never an argument of its own.
void AddImagePasswordOption(QCommandLineParser& parser);

// Opens the image as the firmware update window does. On a refusal (the window's message,
// a file that cannot be read, a password that cannot be had, or an image without records)
// prints why on standard error and gives the exit code to end with; nullopt when the image is
// stored and may be written.
std::optional<int> OpenImageForVerb(const QCommandLineParser& parser, const std::string& path,
                                    firmware::FirmwareImage& store,
                                    firmware::ImageDescription& description);

}  // namespace korvex::cli
