#include <iostream>
#include <string>
#include <vector>

#include "cli/verbs.h"
#include "sim/sim_main.h"

namespace korvex::cli {

// The same simulator as korvex-sim, with the same arguments; it runs its own loop rather than
// Qt's, since the line and its pseudo-terminal need nothing of Qt.
int RunSim(const QStringList& arguments) {
    std::vector<std::string> rest;
    for (qsizetype i = 2; i < arguments.size(); ++i) rest.push_back(arguments[i].toStdString());
    return sim::RunSim(rest, "korvex-cli sim", std::cout, std::cerr);
}

}  // namespace korvex::cli
