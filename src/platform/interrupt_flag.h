// Ctrl+C (or SIGTERM) as the platform sees it: the command line's signal handler notes it, and
// a call that waits for a device server outside the event loop (the connection and the
// negotiation of an rfc2217 port) gives up at once instead of holding the program until its
// time runs out.
#pragma once

namespace korvex::platform {

// Safe to call from a signal handler.
void NoteInterrupt() noexcept;
bool InterruptNoted() noexcept;

}  // namespace korvex::platform
