/*
 * Converts a character format between list positions, the PC's settings word and a ControllerLink.
 * The window fills both sides with ListsFromWord, passes each edit through ControllerCloseUp, and
 * reads the result with CurrentLinkOf and NewLinkOf. Current counts its items from 1 because item
 * 0 searches all, After counts from 0, so the conversions shift by one between the two sides.
 */
#include "setup/ui/controller_lists.h"

#include <algorithm>

namespace korvex::setup {

namespace {
constexpr std::array<int, 5> kBaudOfPosition = {9600, 19200, 38400, 4800, 2400};
// The list position of each baud index of the word (2400 .. 38400).
constexpr std::array<int, 5> kPositionOfBaudIndex = {4, 3, 0, 1, 2};

// Takes positions counted from 0. Odd, even, none run against the order of the parity codes, so
// position 0 gives 2 - 0 = 2, odd.
ControllerLink LinkOf(const std::array<int, 5>& positions, int station) {
    ControllerLink l;
    l.Station = station;
    l.Baud = kBaudOfPosition[static_cast<std::size_t>(std::clamp(positions[kBaudList], 0, 4))];
    l.DataBits = positions[kLengthList] == 1 ? 8 : 7;
    l.ParityCode = 2 - std::clamp(positions[kParityList], 0, 2);  // odd, even, none
    l.StopBits = positions[kStopList] == 1 ? 2 : 1;
    l.Rtu = positions[kProtocolList] == 1;
    return l;
}

// Current items without search-all: positions 0-based, search-all counting as the first.
std::array<int, 5> CurrentPositions(const ControllerLists& lists) {
    std::array<int, 5> p{};
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = std::max(0, lists.Current[i] - 1);
    return p;
}

// The items of one side's lists that the format rules look at.
struct FormatItems {
    int Seven, Eight, Odd, Even, None, OneStop, TwoStop, Rtu;
};
// No entry here is 0, so a current list that searches all matches none of the rules.
constexpr FormatItems kCurrentItems{1, 2, 1, 2, 3, 1, 2, 2};
constexpr FormatItems kAfterItems{0, 1, 0, 1, 2, 0, 1, 1};

// RTU comes first because it may set the 8 data bits that the parity rule then tests: RTU with 7
// bits, odd, 2 stop bits ends as 8 bits and 1 stop bit.
void ApplyFormatRules(std::array<int, 5>& l, const FormatItems& is) {
    if (l[kProtocolList] == is.Rtu) l[kLengthList] = is.Eight;
    if (l[kLengthList] == is.Eight && (l[kParityList] == is.Odd || l[kParityList] == is.Even))
        l[kStopList] = is.OneStop;
    if (l[kLengthList] == is.Seven && l[kParityList] == is.None) l[kStopList] = is.TwoStop;
}
}  // namespace

// The bits lie differently from those of ControllerFormatByte: here bit 1 means 8 data bits and
// bit 7 RTU. 0x22 has baud index 2 and gives Current {1, 2, 3, 1, 1}: 9600, 8, none, 1, ASCII.
// Baud indexes 5 to 7 become 9600, parity code 3 becomes odd.
ControllerLists ListsFromWord(int word) {
    ControllerLists lists;
    const int baudIndex = (word >> 4) & 7;
    const int baudPosition =
        baudIndex < 5 ? kPositionOfBaudIndex[static_cast<std::size_t>(baudIndex)] : 0;
    const int parityCode = std::min((word >> 2) & 3, 2);
    lists.Current[kBaudList] = baudPosition + 1;
    lists.Current[kLengthList] = (word & 0x02) ? 2 : 1;
    lists.Current[kParityList] = 3 - parityCode;
    lists.Current[kStopList] = (word & 0x01) + 1;
    lists.Current[kProtocolList] = (word & 0x80) ? 2 : 1;
    for (std::size_t i = 0; i < lists.After.size(); ++i) lists.After[i] = lists.Current[i] - 1;
    return lists;
}

// The rules run before the test, so RTU fills in a length that searched all and it no longer
// blocks the button.
bool ControllerCloseUp(ControllerLists& lists) {
    ApplyFormatRules(lists.Current, kCurrentItems);
    ApplyFormatRules(lists.After, kAfterItems);
    return std::none_of(lists.Current.begin(), lists.Current.end(),
                        [](int item) { return item == 0; });
}

ControllerLink CurrentLinkOf(const ControllerLists& lists, int station) {
    return LinkOf(CurrentPositions(lists), station);
}

ControllerLink NewLinkOf(const ControllerLists& lists, int station) {
    return LinkOf(lists.After, station);
}

// After stays as it is. A baud outside the table selects item 1, 9600.
void SetCurrent(ControllerLists& lists, const ControllerLink& link) {
    const auto baud = std::find(kBaudOfPosition.begin(), kBaudOfPosition.end(), link.Baud);
    lists.Current[kBaudList] =
        baud == kBaudOfPosition.end() ? 1 : static_cast<int>(baud - kBaudOfPosition.begin()) + 1;
    lists.Current[kLengthList] = link.DataBits == 8 ? 2 : 1;
    lists.Current[kParityList] = 3 - std::clamp(link.ParityCode, 0, 2);
    lists.Current[kStopList] = link.StopBits == 2 ? 2 : 1;
    lists.Current[kProtocolList] = link.Rtu ? 2 : 1;
}

// An empty text is kept so the field can be cleared while typing, and `accepted` keeps its number.
// With 24 accepted, "248" gives back "24".
std::string BeforeAddrChange(const std::string& text, int& accepted) {
    const std::string last = std::to_string(accepted);
    if (text.empty()) return text;
    if (text.size() > 3 ||
        !std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return last;
    // At most three digits get here, so stoi can neither throw nor overflow.
    const int station = std::stoi(text);
    if (station < kMinStation || station > kMaxStation) return last;
    accepted = station;
    return text;
}

}  // namespace korvex::setup
