#pragma once

#include <QStringList>

namespace korvex::cli {

// korvex-cli params set --station N NAME VALUE [NAME VALUE ...]: the parameter panel's edits
// on the command line. `arguments` is the whole list (program name, "params", "set", ...).
int RunParamsSet(const QStringList& arguments);

}  // namespace korvex::cli
