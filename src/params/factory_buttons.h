// The two factory buttons of the adjustment items: ClearBt1 restores the factory settings,
// ClearBt2 clears the input adjustments. Each writes the controller's command word to its
// command register, after the unlock, once the operator confirms.
#pragma once

#include <string_view>

#include "link/controller_words.h"
#include "params/parameter_write.h"

namespace korvex::params {

inline constexpr std::string_view kFactoryButton = "ClearBt1";
inline constexpr std::string_view kClearAdjustButton = "ClearBt2";

bool IsFactoryButton(std::string_view button);
// The confirmation the button asks (OK / Cancel); empty for another name.
std::string_view FactoryQuestion(std::string_view button);

// The write of a confirmed button. A KVN takes the commands whatever its option word says
// (its protection level decides); the other families need the write permission.
WriteDecision DecideFactoryButton(const WriteContext& context, std::string_view button,
                                  const link::ControllerWords& words);

}  // namespace korvex::params
