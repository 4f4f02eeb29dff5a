// The lists of the controller mode of the link setup window: the controller's current settings
// (the discovery panel's filter lists, item 0 searching all) and the new settings (their own
// lists, no search-all item: position = current item - 1).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "setup/reconfig.h"

namespace korvex::setup {

inline constexpr std::array<std::string_view, 5> kAfterBaudItems = {"9600", "19200", "38400",
                                                                    "4800", "2400"};
inline constexpr std::array<std::string_view, 2> kAfterLengthItems = {KX_TR("7 位"), KX_TR("8 位")};
inline constexpr std::array<std::string_view, 3> kAfterParityItems = {
    KX_TR("奇同位Odd"), KX_TR("偶同位Even"), KX_TR("无同位位")};
inline constexpr std::array<std::string_view, 2> kAfterStopItems = {KX_TR("1 停止位"),
                                                                    KX_TR("2 停止位")};
inline constexpr std::array<std::string_view, 2> kAfterProtocolItems = {"ASCII", "RTU"};

// One setting in the order baud, data bits, parity, stop bits, framing.
enum ListIndex { kBaudList, kLengthList, kParityList, kStopList, kProtocolList };

struct ControllerLists {
    // BaudPreSet, LengthPreSet, ParityPreSet, StopPreSet, ProtocolPreSet (0: search all).
    std::array<int, 5> Current{1, 1, 1, 1, 1};
    // AfterBaud, AfterLength, AfterParity, AfterStop, AfterProtocol.
    std::array<int, 5> After{0, 0, 0, 0, 0};

    bool operator==(const ControllerLists&) const = default;
};

// The lists as the window opens from the PC's link settings word; both the same.
ControllerLists ListsFromWord(int word);
// Any list closed up: the character-format rules on both sides. Returns whether SETBt may be
// pressed: not while a current list searches all.
bool ControllerCloseUp(ControllerLists& lists);
// The current lists as the controller's settings (a search-all item counts as the first value)
// and the new lists as its new ones.
ControllerLink CurrentLinkOf(const ControllerLists& lists, int station);
ControllerLink NewLinkOf(const ControllerLists& lists, int station);
// The current lists take a link's settings (after the settings write was echoed).
void SetCurrent(ControllerLists& lists, const ControllerLink& link);

// A station field was edited: the text it keeps. A character other than a digit, or a number
// outside 1 to 247, gives back the last accepted station; `accepted` is updated with a good one.
std::string BeforeAddrChange(const std::string& text, int& accepted);

}  // namespace korvex::setup
