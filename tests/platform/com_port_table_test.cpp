// The COM numbering rules of the link library, as the platform's port listing relies on them.
#include "link/com_port_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace korvex::link {
namespace {

// InExisting is handed over as a plain function with no state of its own, so it reaches the
// current case's set through this pointer. While it is null, no path counts as existing.
std::set<std::string>* g_existing = nullptr;
bool InExisting(const std::string& path) { return g_existing && g_existing->count(path) > 0; }

struct Expect {
    int Com;
    std::string Path;
    ComPortSource Source;
    bool Present;
};

// Detected and Overrides are the input of one table, and Existing answers the question whether a
// path is there. Detected is deliberately unsorted in some cases, so that the order of the result
// cannot come from the order of detection.
struct TableCase {
    const char* Name;
    std::vector<std::string> Detected;
    std::map<int, std::string> Overrides;
    std::set<std::string> Existing;
    std::vector<Expect> Mapped;  // every other COM number stays empty
};

TEST(ComPortTableTest, NumbersFollowTheDocumentedRules) {
    using S = ComPortSource;
    // A legacy port ttySn belongs at COM n+1, so ttyS2 is COM3. In the override case COM1 goes to
    // ttyUSB0 and COM2 to a pseudo-terminal; ttyS0 has lost its place and becomes an adapter on
    // the first free number, COM3. ttyS20 would be COM21, beyond the range, and so takes free
    // number 1.
    const std::vector<TableCase> cases = {
        {"legacy ports keep their number",
         {"/dev/ttyS2", "/dev/ttyS0"},
         {},
         {},
         {{1, "/dev/ttyS0", S::Legacy, true}, {3, "/dev/ttyS2", S::Legacy, true}}},
        {"adapters fill free numbers in sorted path order",
         {"/dev/ttyUSB1", "/dev/ttyS1", "/dev/ttyACM0", "/dev/ttyUSB0"},
         {},
         {},
         {{1, "/dev/ttyACM0", S::Adapter, true},
          {2, "/dev/ttyS1", S::Legacy, true},
          {3, "/dev/ttyUSB0", S::Adapter, true},
          {4, "/dev/ttyUSB1", S::Adapter, true}}},
        {"overrides win over legacy and adapters",
         {"/dev/ttyS0", "/dev/ttyUSB0"},
         {{1, "/dev/ttyUSB0"}, {2, "/dev/pts/4"}},
         {"/dev/ttyUSB0", "/dev/pts/4"},
         {{1, "/dev/ttyUSB0", S::UserConfig, true},
          {2, "/dev/pts/4", S::UserConfig, true},
          {3, "/dev/ttyS0", S::Adapter, true}}},
        {"an override to a missing path is shown absent",
         {},
         {{6, "/dev/ttyUSB5"}},
         {},
         {{6, "/dev/ttyUSB5", S::UserConfig, false}}},
        {"a legacy port beyond COM12 is an adapter",
         {"/dev/ttyS20"},
         {},
         {},
         {{1, "/dev/ttyS20", S::Adapter, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<DetectedPort> detected;
        for (const auto& p : c.Detected) detected.push_back({p, "adapter " + p});
        // The case is const and g_existing points to a non-const set, hence the copy. The pointer
        // is cleared straight after the call so that it never outlives this local.
        std::set<std::string> existing = c.Existing;
        g_existing = &existing;
        const ComPortTable table = BuildComPortTable(detected, c.Overrides, &InExisting);
        g_existing = nullptr;
        // Ports is indexed by the COM number itself, so the loop starts at 1.
        for (int com = 1; com <= kMaxComNumber; ++com) {
            SCOPED_TRACE(com);
            const ComPortEntry& e = table.Ports[com];
            const Expect* want = nullptr;
            for (const auto& m : c.Mapped)
                if (m.Com == com) want = &m;
            // Numbers that the case does not list must be empty, which catches a port that was
            // mapped twice or to the wrong place.
            if (!want) {
                EXPECT_EQ(e.Source, S::None);
                EXPECT_TRUE(e.DevicePath.empty());
                continue;
            }
            EXPECT_EQ(e.DevicePath, want->Path);
            EXPECT_EQ(e.Source, want->Source);
            EXPECT_EQ(e.Present, want->Present);
        }
    }
}

TEST(ComPortTableTest, AtMostTwelveAdaptersGetANumber) {
    std::vector<DetectedPort> detected;
    // Fifteen adapters, ttyUSBo down to ttyUSBa, are fed in reverse order. Letters keep the sorted
    // order plain, since as text ttyUSB10 comes before ttyUSB2. After sorting, a to l take COM1 to
    // COM12.
    for (int i = 14; i >= 0; --i)
        detected.push_back({"/dev/ttyUSB" + std::string(1, char('a' + i)), ""});
    // With no overrides there is no configured path to look up, so the existence check may be
    // null.
    const ComPortTable table = BuildComPortTable(detected, {}, nullptr);
    for (int com = 1; com <= kMaxComNumber; ++com)
        EXPECT_EQ(table.DevicePath(com), "/dev/ttyUSB" + std::string(1, char('a' + com - 1)));
    // ttyUSBm is the thirteenth in sorted order; 0 is the answer for a path without a number.
    EXPECT_EQ(table.FindByPath("/dev/ttyUSBm"), 0);
}

TEST(ComPortTableTest, ParsesComNames) {
    // 0 means "not a COM name". Case does not matter, the number must lie in 1 to 12, and the
    // whole text has to match: the trailing space in "COM1 " is enough to refuse it.
    const std::vector<std::pair<std::string, int>> cases = {
        {"COM1", 1}, {"com12", 12}, {"Com7", 7}, {"COM13", 0}, {"COM0", 0},
        {"COM", 0},  {"COMx", 0},   {"LPT1", 0}, {"COM1 ", 0}, {"", 0},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(ParseComName(text), number) << '"' << text << '"';
}

}  // namespace
}  // namespace korvex::link
