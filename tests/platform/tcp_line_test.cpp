/*
 * Checks which device paths ParseNetworkPath splits into a host, a port and the ComPortControl
 * flag, and which it refuses by returning no value.
 */
#include "platform/tcp_line.h"

#include <gtest/gtest.h>

#include <string>

namespace korvex::platform {
namespace {

TEST(NetworkPathTest, OnlyAHostAndAPortInRangeMakeAnAddress) {
    struct Case {
        std::string Path;
        bool Valid;
        std::string Host;
        int Port;
        bool ComPortControl = false;
    };
    // Ports 1 and 65535 are accepted, 0 and 65536 refused. Square brackets keep the colons of an
    // IPv6 host apart from the one before the port and are not part of Host: [::1]:1 gives ::1 and
    // 1.
    const Case cases[] = {
        {"tcp://127.0.0.1:4001", true, "127.0.0.1", 4001},
        {"tcp://moxa-3.plant:65535", true, "moxa-3.plant", 65535},
        {"tcp://[::1]:1", true, "::1", 1},
        {"tcp://host:0", false, "", 0},
        {"tcp://host:65536", false, "", 0},
        {"tcp://host:40x1", false, "", 0},
        {"tcp://host:", false, "", 0},
        {"tcp://:4001", false, "", 0},
        {"tcp://[]:4001", false, "", 0},
        {"rfc2217://10.0.0.7:4001", true, "10.0.0.7", 4001, true},
        {"rfc2217://[fe80::2]:23", true, "fe80::2", 23, true},
        {"rfc2217://host:0", false, "", 0},
        {"rfc2217:/host:4001", false, "", 0},
        {"telnet://host:4001", false, "", 0},
        {"/dev/ttyUSB0", false, "", 0},
    };
    for (const Case& c : cases) {
        const auto address = ParseNetworkPath(c.Path);
        // IsNetworkPath is asked only about valid paths, so the table leaves open what it says of
        // malformed ones.
        if (c.Valid) {
            EXPECT_TRUE(IsNetworkPath(c.Path)) << c.Path;
        }
        EXPECT_EQ(address.has_value(), c.Valid) << c.Path;
        // A wrong refusal is already reported above; going on would dereference an empty optional.
        if (!address || !c.Valid) continue;
        EXPECT_EQ(address->Host, c.Host) << c.Path;
        EXPECT_EQ(address->Port, c.Port) << c.Path;
        EXPECT_EQ(address->ComPortControl, c.ComPortControl) << c.Path;
    }
}

}  // namespace
}  // namespace korvex::platform
