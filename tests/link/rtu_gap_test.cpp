/*
 * Checks the silent gap between RTU frames from two sides: RtuGapAt raises a chosen gap to at
 * least 3.5 character times at the port's settings, and LoadRtuGapMs takes the chosen value from
 * configuration text or falls back to the default.
 */
#include "link/rtu_gap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvex::link {
namespace {

// Data bits stay at 8, so with the start bit a character is 10 bits, 11 with parity and 12 with a
// second stop bit as well.
PortSettings Rtu(int baud, Parity parity = Parity::None, int stopBits = 1) {
    PortSettings s;
    s.Baud = baud;
    s.DataBits = 8;
    s.Parity = parity;
    s.StopBits = stopBits;
    return s;
}

TEST(RtuGap, NeverShorterThanThreeAndAHalfCharacters) {
    struct Case {
        int Chosen;
        PortSettings Settings;
        int Expected;
    };
    const std::vector<Case> cases = {
        {21, Rtu(38400), 21},
        {0, Rtu(38400), 1},                  // 35 bits: 0.91 ms
        {0, Rtu(38400, Parity::Even), 2},    // 38.5 bits: 1.002 ms, rounded up
        {3, Rtu(2400), 15},                  // 35 bits: 14.58 ms
        {3, Rtu(2400, Parity::Odd, 2), 18},  // 42 bits: 17.5 ms
        {16, Rtu(2400), 16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RtuGapAt(c.Chosen, c.Settings), c.Expected)
            << c.Chosen << " ms at " << c.Settings.Baud;
}

TEST(RtuGap, ConfigurationValueOrDefaultWithAWarning) {
    struct Case {
        const char* Text;
        int Expected;
        bool Warned;
    };
    // A missing key, or one in another section, gives the default silently; an unusable value
    // gives it with a warning. 60000 is the last value accepted, and 0 is legal because RtuGapAt
    // raises it to the shortest allowed gap.
    const std::vector<Case> cases = {
        {"", kDefaultRtuGapMs, false},
        {"[link]\nRtuGapMs = 5\n", 5, false},
        {"[LINK]\nrtugapms=0\n", 0, false},
        {"[link]\nRtuGapMs = 60000\n", 60000, false},
        {"[link]\nRtuGapMs = 60001\n", kDefaultRtuGapMs, true},
        {"[link]\nRtuGapMs = -3\n", kDefaultRtuGapMs, true},
        {"[link]\nRtuGapMs = 2.5\n", kDefaultRtuGapMs, true},
        {"[link]\nRtuGapMs =\n", kDefaultRtuGapMs, true},
        {"[ports]\nRtuGapMs = 5\n", kDefaultRtuGapMs, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> warnings;
        EXPECT_EQ(LoadRtuGapMs(ConfigFile::Parse(c.Text), &warnings), c.Expected) << c.Text;
        EXPECT_EQ(!warnings.empty(), c.Warned) << c.Text;
        if (c.Warned) {
            EXPECT_NE(warnings.front().find("RtuGapMs"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace korvex::link
