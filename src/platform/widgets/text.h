// UTF-8 texts of the catalogue and the engines as Qt strings, and back.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace korvex::platform {

inline QString ToQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string FromQt(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace korvex::platform
