// korvex-sim: a line of simulated Korvex controllers on a pseudo-terminal.
#include <iostream>
#include <string>
#include <vector>

#include "sim/sim_main.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return korvex::sim::RunSim(arguments, "korvex-sim", std::cout, std::cerr);
}
