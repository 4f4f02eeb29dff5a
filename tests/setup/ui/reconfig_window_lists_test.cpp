// The lists of the link setup window's controller mode: how they open from the PC's link
// settings word, the character-format rules applied as a list closes, what SETBt allows, and the
// station fields.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/translation.h"
#include "setup/reconfig.h"
#include "setup/ui/controller_lists.h"

namespace korvex::setup {
namespace {

using Items = std::array<int, 5>;  // baud, data bits, parity, stop bits, framing

// Checks list positions, not values. A Current list has search-all at 0 and its values from 1; the
// After list has the same values from 0, hence the minus one. Baud runs 9600, 19200, 38400, 4800,
// 2400 and parity odd, even, none.
TEST(ReconfigWindowLists, OpenAtThePcSettings) {
    struct Case {
        int word;
        Items current;
    };
    // The port part plays no role: the last three words have none. The word 16, which is 4800, 7
    // bits, no parity and 1 stop bit, opens as it stands, because the close-up rules are not
    // applied here.
    const Case cases[] = {
        {256 + 36, {1, 1, 2, 1, 1}},             // 9600 even 7 bits 1 stop ASCII
        {256 + 3 * 16 + 2, {2, 2, 3, 1, 1}},     // 19200 none 8 bits
        {2 * 4 + 2 + 1 + 128, {5, 2, 1, 2, 2}},  // 2400 odd 8 bits 2 stop RTU
        {1 * 16, {4, 1, 3, 1, 1}},               // 4800
        {4 * 16 + 1 * 4, {3, 1, 2, 1, 1}},       // 38400 even
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const ControllerLists lists = ListsFromWord(c.word);
        EXPECT_EQ(lists.Current, c.current);
        for (std::size_t i = 0; i < c.current.size(); ++i)
            EXPECT_EQ(lists.After[i], c.current[i] - 1) << i;
    }
}

// ControllerCloseUp edits the lists in place and returns whether SETBt may be enabled. Both sides
// follow the same rules: RTU forces 8 bits, 7 bits without parity forces 2 stop bits, 8 bits with
// parity forces 1.
TEST(ReconfigWindowLists, CloseUpRules) {
    struct Case {
        const char* what;
        ControllerLists in;
        ControllerLists out;
        bool setEnabled;
    };
    const Items pc = {1, 1, 2, 1, 1};
    // The order of the rules matters in the first case: RTU turns 7E2 into 8E2, and only then does
    // 8 bits with parity cut the stop bits to 1. The other way round, 7E2 would pass the stop bit
    // rule and end as 8E2.
    const Case cases[] = {
        {"new RTU takes 8 bits, then 1 stop bit with parity",
         {pc, {0, 0, 1, 1, 1}},
         {pc, {0, 1, 1, 0, 1}},
         true},
        {"new 7 bits without parity takes 2 stop bits",
         {pc, {0, 0, 2, 0, 0}},
         {pc, {0, 0, 2, 1, 0}},
         true},
        {"new 8 bits odd takes 1 stop bit", {pc, {0, 1, 0, 1, 0}}, {pc, {0, 1, 0, 0, 0}}, true},
        {"new 8N2 and 7E2 stay", {pc, {0, 1, 2, 1, 0}}, {pc, {0, 1, 2, 1, 0}}, true},
        {"new 7E2 stays", {pc, {4, 0, 1, 1, 0}}, {pc, {4, 0, 1, 1, 0}}, true},
        {"current RTU takes 8 bits and 1 stop bit",
         {{1, 1, 1, 2, 2}, {0, 1, 2, 0, 1}},
         {{1, 2, 1, 1, 2}, {0, 1, 2, 0, 1}},
         true},
        {"current 7 bits without parity takes 2 stop bits",
         {{1, 1, 3, 1, 1}, {0, 1, 2, 0, 0}},
         {{1, 1, 3, 2, 1}, {0, 1, 2, 0, 0}},
         true},
        {"current baud searching all", {{0, 1, 2, 1, 1}, {}}, {{0, 1, 2, 1, 1}, {}}, false},
        {"current parity searching all", {{1, 1, 0, 1, 1}, {}}, {{1, 1, 0, 1, 1}, {}}, false},
        {"current framing searching all", {{1, 2, 3, 1, 0}, {}}, {{1, 2, 3, 1, 0}, {}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ControllerLists lists = c.in;
        EXPECT_EQ(ControllerCloseUp(lists), c.setEnabled);
        // Compares both sides, so a change to the side a case is not about fails too.
        EXPECT_EQ(lists, c.out);
    }
}

TEST(ReconfigWindowLists, ListsAsControllerSettings) {
    ControllerLists lists;
    lists.Current = {0, 0, 0, 0, 0};  // search-all counts as each list's first value
    // The first values are 9600, 7 bits, odd (2), 1 stop bit and ASCII. The station comes from the
    // argument, as the lists hold none.
    EXPECT_EQ(CurrentLinkOf(lists, 3), (ControllerLink{3, 9600, 7, 2, 1, false}));
    lists.After = {0, 0, 1, 0, 0};
    const ControllerLink next = NewLinkOf(lists, 5);
    // 9600, 7 bits, even, 1 stop bit, ASCII. The same byte follows the new station 05 in the write
    // :0106470B05A5FD of the window's test.
    EXPECT_EQ(ControllerFormatByte(next), 0xA5);
    // After the settings write the current lists show the new settings.
    for (const Items after : {Items{0, 0, 1, 0, 0}, Items{4, 1, 0, 0, 1}, Items{3, 1, 2, 1, 0}}) {
        lists.After = after;
        // A round trip from positions to settings and back: {4, 1, 0, 0, 1} is 2400, 8 bits, odd,
        // 1 stop bit, RTU and returns as {5, 2, 1, 1, 2}, one higher because of the search-all
        // entry.
        SetCurrent(lists, NewLinkOf(lists, 1));
        for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(lists.Current[i], after[i] + 1);
    }
}

// BeforeAddrChange returns the text the field is to show and updates accepted only for 1 to 247.
// Refused text gives way to the last good station, so 248 becomes 12. An empty field stays empty
// with 12 still accepted, and 007 keeps its zeros but counts as 7.
TEST(ReconfigWindowLists, StationFieldKeepsTheLastGoodStation) {
    struct Case {
        const char* typed;
        const char* kept;
        int accepted;
    };
    const Case cases[] = {
        {"5", "5", 5},    {"247", "247", 247}, {"248", "12", 12}, {"0", "12", 12},
        {"1a", "12", 12}, {"-3", "12", 12},    {"", "", 12},      {"007", "007", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Set anew for each case, so that a good entry such as 247 does not become the fallback of
        // the next.
        int accepted = 12;
        EXPECT_EQ(BeforeAddrChange(c.typed, accepted), c.kept);
        EXPECT_EQ(accepted, c.accepted);
    }
}

// What the re-configuration says of settings a controller cannot take: one sentence each with
// the value in place, in Chinese as always and in English.
TEST(ReconfigMessages, AreWholeSentencesInBothLanguages) {
    ControllerLink station;
    station.Station = 300;
    ControllerLink baud;
    baud.Baud = 1200;
    ControllerLink rtu;
    rtu.Rtu = true;
    rtu.DataBits = 7;
    auto said = [&] {
        // MakeConsistent works on its argument, so it gets a copy: said runs twice and needs rtu
        // at 7 bits both times.
        ControllerLink consistent = rtu;
        const std::vector<std::string> changed = MakeConsistent(consistent);
        return std::vector<std::string>{LinkProblem(station), LinkProblem(baud), LinkProblem(rtu),
                                        changed.empty() ? "" : changed[0]};
    };
    EXPECT_EQ(said(),
              (std::vector<std::string>{"站号 300 超出范围: 须为 1 到 247",
                                        "波特率 1200 不是 2400, 4800, 9600, 19200, 38400",
                                        "RTU 须使用 8 位资料位元", "RTU 使用 8 位资料位元"}));
    platform::InstallLanguageCode(*QCoreApplication::instance(), "en");
    // Stored first so that Chinese is back before the comparison; the language is installed on the
    // application object, not just for this test.
    const std::vector<std::string> english = said();
    platform::InstallLanguageCode(*QCoreApplication::instance(), "zh");
    EXPECT_EQ(english,
              (std::vector<std::string>{"station 300 out of range: must be 1 to 247",
                                        "baud rate 1200 is not 2400, 4800, 9600, 19200 or 38400",
                                        "RTU needs 8 data bits", "RTU uses 8 data bits"}));
}

}  // namespace
}  // namespace korvex::setup
