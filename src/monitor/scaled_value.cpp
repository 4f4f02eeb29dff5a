/*
 * Turns a raw value into text by splitting off the sign, formatting the magnitude with integer
 * arithmetic and putting the sign back in front.
 */
#include "monitor/scaled_value.h"

#include "link/frame_codec.h"

namespace korvex::monitor {

namespace {

// Needs n not negative and a divisor of ten to the power of width: 125 with 10 and 1 gives 12 and
// 5, so "12.5".
std::string WithFraction(int n, int divisor, int width) {
    return std::to_string(n / divisor) + "." + link::IntToFixedDecimal(n % divisor, width);
}

}  // namespace

std::string FormatScaledValue(int raw, int decimalPointCode) {
    // 65411 counts as negative: 65536 - 65411 = 125, shown with code 1 as "- 12.5".
    const bool negative = raw < 0 || raw >= 0x8000;
    int n = raw;
    if (raw < 0)
        n = -raw;
    else if (raw >= 0x8000)
        n = 0x10000 - raw;
    std::string text;
    switch (decimalPointCode) {
        case 0:
            text = std::to_string(n);
            break;
        case 1:
            text = WithFraction(n, 10, 1);
            break;
        case 2:
            text = WithFraction(n, 100, 2);
            break;
        case 3:
            text = WithFraction(n, 1000, 3);
            break;
        case kWholeFromTenths:
            // Half a unit and more rounds up, as the controller's own display does.
            text = std::to_string(n / 10 + (n % 10 > 4 ? 1 : 0));
            break;
        default:
            return {};
    }
    return negative ? "- " + text : text;
}

}  // namespace korvex::monitor
