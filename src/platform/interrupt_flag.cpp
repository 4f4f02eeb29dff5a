#include "platform/interrupt_flag.h"

#include <csignal>

namespace korvex::platform {

namespace {

// One per process, as the signal is.
volatile std::sig_atomic_t g_interrupted = 0;

}  // namespace

void NoteInterrupt() noexcept { g_interrupted = 1; }

bool InterruptNoted() noexcept { return g_interrupted != 0; }

}  // namespace korvex::platform
