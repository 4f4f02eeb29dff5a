// korvex-cli params upload, download, broadcast, compare and info: the monitor's bulk transfers
// of a station's parameter image and its .par files.
#pragma once

#include <QStringList>

namespace korvex::cli {

// Each takes the whole argument list ("korvex-cli params SUB ...").
int RunParamsUpload(const QStringList& arguments);
int RunParamsDownload(const QStringList& arguments);
int RunParamsBroadcast(const QStringList& arguments);
int RunParamsCompare(const QStringList& arguments);
int RunParamsInfo(const QStringList& arguments);

}  // namespace korvex::cli
