// How a part of a simulated controller answers a register access.
#pragma once

namespace korvex::sim {

enum class AccessResult {
    Ok,
    NotHere,         // not a register of this part: ask the next one
    IllegalAddress,  // exception 02
    IllegalValue,    // exception 03
    Refused,  // exception 04 (illegal command: a guarded register written without the unlock,
              // writes forbidden)
};

}  // namespace korvex::sim
