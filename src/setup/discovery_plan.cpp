#include "setup/discovery_plan.h"

#include "link/catalogue.h"
#include "link/frame_codec.h"
#include "link/program_state.h"
#include "link/rtu_gap.h"
#include "link/serial_port.h"
#include "setup/discovery_texts.h"

namespace korvex::setup {

namespace {

// The 7-character baud field of the settings text, by baud position.
constexpr std::array<std::string_view, 5> kBaudFields = {", 9600,", ",19200,", ",38400,", ", 4800,",
                                                         ", 2400,"};
constexpr std::array<char, 3> kParityLetters = {'O', 'E', 'N'};

constexpr std::uint16_t kProbeRegister = 0x4701;

bool Open(int item) { return item == 0; }

// One step of the walk as the panel has always taken it; it may land on a combination the
// filters do not allow (see NextCombination).
int StepOnce(int c, const DetectFilters& f) {
    if (Open(f.BaudPreSet))
        c += 1;
    else if (Open(f.ParityPreSet))
        c += 5;
    else if (Open(f.LengthPreSet))
        c += 15;
    else if (Open(f.StopPreSet))
        c += 30;
    else if (Open(f.ProtocolPreSet))
        c += 60;
    else
        return kCombinationEnd;
    // Put each fixed digit back; the carry goes into the next digit up.
    if (!Open(f.ParityPreSet) && DigitsOf(c).Parity != f.ParityPreSet - 1) c += 10;
    if (!Open(f.LengthPreSet) && DigitsOf(c).DataBits != f.LengthPreSet - 1) c += 15;
    if (!Open(f.StopPreSet) && DigitsOf(c).StopBits != f.StopPreSet - 1) c += 30;
    if (DigitsOf(c).DataBits == 0 && DigitsOf(c).Framing == 1) c += 15;
    if (!Open(f.ProtocolPreSet) && DigitsOf(c).Framing != f.ProtocolPreSet - 1) c += 60;
    return c >= kCombinationEnd ? kCombinationEnd : c;
}

int BitsPerCharacter(const link::PortSettings& s) {
    return 1 + s.DataBits + (s.Parity == link::Parity::None ? 0 : 1) + s.StopBits;
}

}  // namespace

CombinationDigits DigitsOf(int c) {
    return {c % 5, (c / 5) % 3, (c / 15) % 2, (c / 30) % 2, (c / 60) % 2};
}

int CombinationOf(const CombinationDigits& d) {
    return d.Baud + d.Parity * 5 + d.DataBits * 15 + d.StopBits * 30 + d.Framing * 60;
}

link::PortSettings PortSettingsOf(int c) {
    const CombinationDigits d = DigitsOf(c);
    link::PortSettings s;
    s.Baud = kProbeBauds[static_cast<std::size_t>(d.Baud)];
    s.DataBits = 7 + d.DataBits;
    s.StopBits = 1 + d.StopBits;
    s.Parity = d.Parity == 0   ? link::Parity::Odd
               : d.Parity == 1 ? link::Parity::Even
                               : link::Parity::None;
    return s;
}

bool IsRtuCombination(int c) { return DigitsOf(c).Framing == 1; }

bool CombinationAllowed(int c, const DetectFilters& f) {
    if (c < 0 || c >= kCombinationEnd) return false;
    const CombinationDigits d = DigitsOf(c);
    auto fits = [](int item, int digit) { return Open(item) || item - 1 == digit; };
    if (d.Framing == 1 && d.DataBits == 0) return false;
    return fits(f.BaudPreSet, d.Baud) && fits(f.ParityPreSet, d.Parity) &&
           fits(f.LengthPreSet, d.DataBits) && fits(f.StopPreSet, d.StopBits) &&
           fits(f.ProtocolPreSet, d.Framing);
}

int FirstCombination(const DetectFilters& f) {
    // The fixed digits with every open one at its first value is the lowest combination that
    // fits them; the lowest allowed one is the same unless that is RTU with 7 data bits.
    for (int c = 0; c < kCombinationEnd; ++c)
        if (CombinationAllowed(c, f)) return c;
    return kCombinationEnd;
}

int NextCombination(int c, const DetectFilters& f) {
    // With the data bits fixed at 7 and the framing open, RTU's 8 data bits would leave the
    // filter: those steps are walked past like any other combination the filters exclude.
    do c = StepOnce(c, f);
    while (c < kCombinationEnd && !CombinationAllowed(c, f));
    return c;
}

std::vector<int> SearchCombinations(const DetectFilters& f) {
    std::vector<int> out;
    for (int c = FirstCombination(f); c < kCombinationEnd; c = NextCombination(c, f))
        out.push_back(c);
    return out;
}

std::pair<int, int> StationRange(int addrPreSet) {
    if (addrPreSet <= 0 || addrPreSet > 16) return {1, 247};
    const int first = 16 * addrPreSet - 15;
    return {first, addrPreSet == 16 ? 247 : 16 * addrPreSet};
}

int ExpectedProbes(const DetectFilters& f) {
    const auto [first, last] = StationRange(f.AddrPreSet);
    return (last - first + 1) * static_cast<int>(SearchCombinations(f).size());
}

std::vector<std::uint8_t> ProbeRequest(std::uint8_t station, bool rtu) {
    const std::vector<std::uint8_t> body = link::MakeRequestBody(station, 0x03, kProbeRegister, 1);
    return link::EncodeFrame(rtu, body);
}

double WireMs(int c, std::size_t characters) {
    const link::PortSettings s = PortSettingsOf(c);
    return static_cast<double>(characters) * BitsPerCharacter(s) * 1000.0 / s.Baud;
}

double ProbeWireMs(int c) { return WireMs(c, IsRtuCombination(c) ? 8 : 17); }

double ProbeMs(int c) { return ProbeWireMs(c) + kProbeWindowTicks * link::kTickMs; }

double FastProbeMs(int c, int fastReplyMs) {
    const bool rtu = IsRtuCombination(c);
    return ProbeWireMs(c) + WireMs(c, rtu ? kProbeReplyBytes : kProbeReplyCharacters) + fastReplyMs;
}

int LoadFastReplyMs(const link::ConfigFile& config, std::vector<std::string>* warnings) {
    const auto value = config.Value("discovery", "FastReplyMs");
    if (!value) return link::kDefaultFastReplyMs;
    // The same plain count of milliseconds as the RTU gap's, with a bound of its own.
    if (auto ms = link::ParseRtuGapMs(*value); ms && *ms <= kMaxFastReplyMs) return *ms;
    if (warnings)
        warnings->push_back(korvex::text::TrArg(
            text::FastReplyMsUnreadable, {"\"" + *value + "\"", std::to_string(kMaxFastReplyMs),
                                          std::to_string(link::kDefaultFastReplyMs)}));
    return link::kDefaultFastReplyMs;
}

bool IsProbeHit(std::string_view text, bool rtu, std::uint8_t station) {
    // The rule reads characters 1 to 6, counted from the ":" of an ASCII reply; an RTU text
    // is read as if a placeholder stood in front of it.
    const std::size_t offset = rtu ? 1 : 0;
    if (text.size() + offset < 7) return false;
    auto at = [&](std::size_t i) { return text[i - offset]; };
    if (link::HexPairToByte(at(1), at(2)) != station) return false;
    for (std::size_t i = 0; i < 4; ++i)
        if (at(3 + i) != "0302"[i]) return false;
    return true;
}

std::string RemainingTimeText(int seconds) {
    // The catalogue's EstimatedTimeLeft, Minutes and Seconds around the numbers, as one
    // sentence.
    if (seconds / 60 > 0)
        return korvex::text::TrArg(KX_TR("预估完成剩余时间:%1 分,%2 秒"),
                                   {std::to_string(seconds / 60), std::to_string(seconds % 60)});
    return korvex::text::TrArg(KX_TR("预估完成剩余时间:%1 秒"), {std::to_string(seconds % 60)});
}

std::string SettingsDescription(int comNumber, int c, std::string_view rtuText) {
    const CombinationDigits d = DigitsOf(c);
    std::string s = "COM" + link::IntToFixedDecimal(comNumber, 2);
    s += kBaudFields[static_cast<std::size_t>(d.Baud)];
    s += static_cast<char>('7' + d.DataBits);
    s += ',';
    s += kParityLetters[static_cast<std::size_t>(d.Parity)];
    s += ',';
    s += static_cast<char>('1' + d.StopBits);
    s += ',';
    s += d.Framing == 1 ? std::string(rtuText) : std::string("ASCII");
    return s;
}

std::string DescriptionColumn(std::string_view description) {
    return description.size() >= 6 ? std::string(description.substr(6)) : std::string();
}

DetectFilters FiltersOf(int c, int addrPreSet) {
    const CombinationDigits d = DigitsOf(c);
    return {addrPreSet, d.Baud + 1, d.Parity + 1, d.DataBits + 1, d.StopBits + 1, d.Framing + 1};
}

}  // namespace korvex::setup
