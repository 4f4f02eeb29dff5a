// The one rule by which a scaled controller value becomes text, for the monitor's displays and
// for every scaled parameter the parameter panel shows.
#pragma once

#include <string>

namespace korvex::monitor {

// Decimal-point codes: 0 to 3 digits after the point, or this one for a value held in tenths
// and shown rounded to a whole number (a KVL thermocouple range, a KVM or KV7 set to no
// decimals on a temperature input).
inline constexpr int kWholeFromTenths = 255;

// `raw` is a register word (0..65535; from 0x8000 on it stands for a negative value) or a value
// already held as a signed integer. A negative value is written "- " and its magnitude; a code
// other than 0..3 and 255 gives an empty text.
std::string FormatScaledValue(int raw, int decimalPointCode);

}  // namespace korvex::monitor
