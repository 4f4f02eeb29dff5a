// What libmosquitto's result codes and the broker's refusals mean, in the program's language:
// the library's own English never reaches an operator's message.
#pragma once

#include <string>

namespace korvex::mqtt {

// The reason for a libmosquitto result code (MOSQ_ERR_...); for MOSQ_ERR_ERRNO the reason of
// the system's `error` (an errno value). A code the table does not know is named with its
// number and the library's own words.
std::string ResultText(int result, int error = 0);
// The broker's reason for refusing a connection (a CONNACK code of MQTT 3.1.1).
std::string ConnackText(int code);

}  // namespace korvex::mqtt
