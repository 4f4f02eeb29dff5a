// The search for controllers on the line: the filters of the discovery panel, the combination
// index C that names one set of link settings, the order in which the search walks through the
// combinations, the probe and the rule that makes its reply a hit. Plain functions, no state.
//
// C (0..119) is a mixed-radix number, lowest digit first: baud position C mod 5 (9600, 19200,
// 38400, 4800, 2400), parity (C / 5) mod 3 (odd, even, none), data bits (C / 15) mod 2 (7, 8),
// stop bits (C / 30) mod 2 (1, 2), framing (C / 60) mod 2 (ASCII, RTU). 120 ends the search.
// Filter item n >= 1 of a list is digit value n - 1; item 0 leaves the setting open.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "link/config_file.h"
#include "link/serial_port.h"
#include "link/tr.h"

namespace korvex::setup {

inline constexpr std::array<std::string_view, 17> kAddrPreSetItems = {
    KX_TR("全部搜尋"), "01H~10H", "11H~20H", "21H~30H", "31H~40H", "41H~50H",
    "51H~60H",         "61H~70H", "71H~80H", "81H~90H", "91H~A0H", "A1H~B0H",
    "B1H~C0H",         "C1H~D0H", "D1H~E0H", "E1H~F0H", "F1H~F7H"};
inline constexpr std::array<std::string_view, 6> kBaudPreSetItems = {
    KX_TR("全部搜寻"), "9600", "19200", "38400", "4800", "2400"};
inline constexpr std::array<std::string_view, 4> kParityPreSetItems = {
    KX_TR("全部搜尋"), KX_TR("奇同位Odd"), KX_TR("偶同位Even"), KX_TR("無同位位元")};
inline constexpr std::array<std::string_view, 3> kLengthPreSetItems = {
    KX_TR("全部搜寻"), KX_TR("7 位元"), KX_TR("8 位元")};
inline constexpr std::array<std::string_view, 3> kStopPreSetItems = {
    KX_TR("全部搜寻"), KX_TR("1 停止位"), KX_TR("2 停止位")};
inline constexpr std::array<std::string_view, 3> kProtocolPreSetItems = {KX_TR("全部搜寻"), "ASCII",
                                                                         "RTU"};

inline constexpr int kCombinationCount = 120;
inline constexpr int kCombinationEnd = 120;
// The baud rate of each baud position.
inline constexpr std::array<int, 5> kProbeBauds = {9600, 19200, 38400, 4800, 2400};
// The probe's reply window, from the moment the probe has left the wire.
inline constexpr int kProbeWindowTicks = 2;
// The fast search's reply window instead: it closes once the probe and the longest reply could
// both have crossed the wire, plus this many milliseconds for the controller to turn round
// (korvex.conf [discovery] FastReplyMs, link::kDefaultFastReplyMs). A controller slower than
// that is not found by it.
inline constexpr int kMaxFastReplyMs = 10000;
// The characters of a probe's reply (the one register read back), RTU bytes and ASCII.
inline constexpr std::size_t kProbeReplyBytes = 7;
inline constexpr std::size_t kProbeReplyCharacters = 15;
// The hit list (and the result grid) holds at most this many hits.
inline constexpr int kMaxHits = 28;
// The result grid: rows 0 (titles) to 29, columns 0 (row numbers) to 2.
inline constexpr int kResultRows = 30;
inline constexpr int kResultColumns = 3;

// The chosen item of each filter list.
struct DetectFilters {
    int AddrPreSet = 0;
    int BaudPreSet = 0;
    int ParityPreSet = 0;
    int LengthPreSet = 0;
    int StopPreSet = 0;
    int ProtocolPreSet = 0;

    bool operator==(const DetectFilters&) const = default;
};

struct CombinationDigits {
    int Baud = 0;      // position in kProbeBauds
    int Parity = 0;    // 0 odd, 1 even, 2 none
    int DataBits = 0;  // 0 seven, 1 eight
    int StopBits = 0;  // 0 one, 1 two
    int Framing = 0;   // 0 ASCII, 1 RTU
};

CombinationDigits DigitsOf(int c);
int CombinationOf(const CombinationDigits& d);
// The port settings of a combination (baud, data bits, parity, stop bits).
link::PortSettings PortSettingsOf(int c);
bool IsRtuCombination(int c);

// A combination the search probes under the filters: every fixed setting as chosen, and never
// RTU with 7 data bits (Modbus RTU carries 8).
bool CombinationAllowed(int c, const DetectFilters& filters);
// The first combination of the search: the open digits at their first value, each fixed one
// as chosen; when that is not allowed (RTU with 7 data bits), the next one that is.
// kCombinationEnd when the filters leave none.
int FirstCombination(const DetectFilters& filters);
// The step after `c`: the lowest open digit goes up by one, then every fixed digit is put back
// (parity, data bits, stop bits, RTU's 8 data bits, framing, in this order) with its carry
// into the next digit; the steps go on past any combination that is still not allowed.
int NextCombination(int c, const DetectFilters& filters);
// Every combination of the search in the order it probes them.
std::vector<int> SearchCombinations(const DetectFilters& filters);

// First and last station of the address filter: range k covers 16k - 15 to 16k (the last
// range ends at 247), item 0 covers 1 to 247.
std::pair<int, int> StationRange(int addrPreSet);
// Probes of the whole search (T): stations x combinations.
int ExpectedProbes(const DetectFilters& filters);

// The read of register 0x4701, count 1: the 17 ASCII characters or the 8 RTU bytes.
std::vector<std::uint8_t> ProbeRequest(std::uint8_t station, bool rtu);
// The time one probe keeps the line when nobody answers: its characters on the wire at the
// combination's settings, then the reply window.
double ProbeWireMs(int c);
// The time `characters` take on the wire at the combination's settings.
double WireMs(int c, std::size_t characters);
double ProbeMs(int c);
// The fast search's probe when nobody answers: the probe and its reply on the wire, then
// `fastReplyMs`.
double FastProbeMs(int c, int fastReplyMs);
// [discovery] FastReplyMs, 0..kMaxFastReplyMs; a value that cannot be read keeps the default
// and is described in warnings.
int LoadFastReplyMs(const link::ConfigFile& config, std::vector<std::string>* warnings);

// The reply to a probe of `station` is a hit when its station digits name the station and
// the next four characters are "0302" (function 03, two bytes). `receiveText` is what the link
// collected: characters after ":" (ASCII) or two hex digits a byte (RTU). A text too short to
// hold those characters is no hit. No check digits are examined.
bool IsProbeHit(std::string_view receiveText, bool rtu, std::uint8_t station);

// "预估完成剩余时间:" + minutes + " 分," (when there is a minute) + seconds + " 秒".
std::string RemainingTimeText(int seconds);

// The status line's settings text: "COM" + two digits, the 7-character baud field, data bits,
// parity letter, stop bits and framing; `rtuText` is "  RTU" or "RTU  ".
std::string SettingsDescription(int comNumber, int c, std::string_view rtuText = "  RTU");
// The link-settings column of a hit: the description from its 7th character on.
std::string DescriptionColumn(std::string_view description);

// The filter items that select exactly combination `c` (ResultTableSelectCell).
DetectFilters FiltersOf(int c, int addrPreSet);

}  // namespace korvex::setup
