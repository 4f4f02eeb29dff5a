// What a failed system call means, in the program's language: every message that shows why a
// file or a port could not be used takes its reason from here, so the operator never meets
// the C library's English inside a Chinese sentence, and a later translation has one table of
// whole sentences to translate.
#pragma once

#include <string>

namespace korvex::link {

// The reason for `error` (an errno value), in the operator's language (it is always part of a
// longer message, so it is translated here). A value the table does not know is still named,
// with its number, so it can be looked up.
std::string SystemErrorText(int error);

}  // namespace korvex::link
