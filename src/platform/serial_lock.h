// The lock file that marks a serial device as taken (UUCP style, "LCK..NAME" in the lock
// folder), as the program's QSerialPort writes it: the owner's process id on the first line.
// A program killed while it opened the device (or a machine that went down) leaves its file
// behind; Qt would take such a file for a live lock until it is half a minute old, or for
// ever when it names no process at all. The program takes it over at once instead, since the
// descriptor's own lock (flock) still keeps out a second program that really has the device.
#pragma once

#include <string>
#include <vector>

namespace korvex::platform {

// Where a lock file for `devicePath` may be, in the order Qt looks (the first is where the
// program's own goes on this machine: the first folder it may write to).
std::vector<std::string> SerialLockFilePaths(const std::string& devicePath);

// Removes the lock files of `devicePath` whose owner is gone: empty, without a process id, or
// naming a process that no longer runs. A lock of a running process stays.
void RemoveAbandonedSerialLocks(const std::string& devicePath);

}  // namespace korvex::platform
