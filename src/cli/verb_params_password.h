#pragma once

#include <QStringList>

namespace korvex::cli {

// korvex-cli params password --station N --level L | --enable K | --disable K: one KVN
// password operation; the password is read from standard input, never from an argument.
int RunParamsPassword(const QStringList& arguments);

}  // namespace korvex::cli
