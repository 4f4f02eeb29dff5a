// What korvex-cli monitor --json printed, for the tests that run it.
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>
#include <sstream>
#include <string>

namespace korvex::testing {

// The last cycle's object of each station, by station address.
inline std::map<int, QJsonObject> LastCycle(const std::string& out) {
    std::map<int, QJsonObject> last;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
        if (o.contains("cycle")) last[o["station"].toInt()] = o;
    }
    return last;
}

}  // namespace korvex::testing
