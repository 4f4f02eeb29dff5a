// Ctrl+C and SIGTERM reach the event loop as an ordinary call, so that a repeating verb can
// close its port and say goodbye instead of dying mid-frame.
#pragma once

#include <functional>

namespace korvex::cli {

void OnInterrupt(std::function<void()> handler);

}  // namespace korvex::cli
