// UTF-8 texts of the catalogue and the engines as Qt strings, and back.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "link/tr.h"

namespace korvex::platform {

// A text to show: in the operator's language when it is one of the catalogue's (a value, a
// file name or anything else passes as it is).
inline QString ToQt(std::string_view text) {
    if (text::Translating()) return QString::fromStdString(text::Tr(text));
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string FromQt(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace korvex::platform
