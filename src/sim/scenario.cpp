/*
 * Turns the text of a scenario into a Scenario value and sets a simulated line up from it.
 * LoadScenario vets and reads the file, ParseScenario cuts the text into lines, and a Parser files
 * each key under the section that is open. Nearly every setting is an optional, so a key that was
 * not written stays empty and leaves the line's present value alone. ApplyScenario first runs
 * Check on the stations, because limits such as the PV range depend on the actual controller, and
 * changes the line only once all of them pass. Problems are reported as text with the origin and,
 * once parsing has begun, a line number.
 */
#include "sim/scenario.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "link/frame_codec.h"
#include "link/register_map.h"
#include "sim/menu_table.h"

namespace korvex::sim {

namespace {

constexpr double kDefaultNoise = 0.1;  // what a controller's PV wavers by, engineering units
// A scenario is a short text; anything longer is not one.
constexpr std::uintmax_t kMaxScenarioBytes = 1 << 20;

// The result is a view into the caller's text, so it lives no longer than that text. The cast
// matters because isspace is undefined for negative char values. Stripping blanks at the end also
// removes the '\r' of a CRLF line.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Works byte by byte and returns its own copy, so the result may outlive the view it came from.
std::string Lower(std::string_view s) {
    std::string out;
    for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Decimal, or hexadecimal with 0x in front.
std::optional<long long> ParseInteger(std::string_view text) {
    // The sign and the 0x are taken off here because from_chars understands neither a '+' nor a
    // base prefix. The sign is put back at the end: "-0x10" is read as 16 and returned as -16.
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // More than two characters are required, so a bare "0x" stays decimal, stops at the 'x' and is
    // refused below.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, base);
    // The number must use up the whole text: "12ms" stops at the 'm' and is refused. A value too
    // large for long long shows up in ec.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return negative ? -v : v;
}

// Both bounds are included. Text that is no number and a number out of range give the same
// nullopt, so callers need only one message for both.
std::optional<long long> ParseInRange(std::string_view text, long long min, long long max) {
    auto v = ParseInteger(text);
    if (!v || *v < min || *v > max) return std::nullopt;
    return v;
}

// Reads with from_chars, which ignores the locale: the decimal separator is always a point. It
// takes no leading '+'.
std::optional<double> ParseReal(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars also accepts "inf" and "nan"; the isfinite test keeps them out, and later range
    // checks and scaling rely on that.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// "WORD N" parts separated by commas, each word at most once, N from 0 to 255.
std::optional<std::map<std::string, std::uint8_t>> ParseByteParts(
    std::string_view text, const std::vector<std::string>& words) {
    // Example: "last 7, next 0x10" gives last = 7 and next = 16, with no entry for a word that was
    // not written.
    std::map<std::string, std::uint8_t> parts;
    std::stringstream list{std::string(text)};
    std::string part;
    while (std::getline(list, part, ',')) {
        const std::string p = Lower(Trim(part));
        const auto blank = p.find_first_of(" \t");
        // A part without a blank has no number after its word. An empty part between two commas
        // ends here too.
        if (blank == std::string::npos) return std::nullopt;
        const std::string word = p.substr(0, blank);
        const auto n = ParseInRange(std::string_view(p).substr(blank), 0, 255);
        // The order of the tests matters: n is dereferenced only once it is known to hold a value.
        // emplace reports false for a word that is already there, which is how a repeated word is
        // refused.
        if (!n || std::find(words.begin(), words.end(), word) == words.end() ||
            !parts.emplace(word, static_cast<std::uint8_t>(*n)).second)
            return std::nullopt;
    }
    if (parts.empty()) return std::nullopt;
    return parts;
}

// Keeps "not written" apart from a written 0: the first gives nullopt, the second gives 0.
std::optional<std::uint8_t> Part(const std::map<std::string, std::uint8_t>& parts,
                                 const std::string& word) {
    const auto it = parts.find(word);
    if (it == parts.end()) return std::nullopt;
    return it->second;
}

std::optional<bool> ParseSwitch(std::string_view text) {
    const std::string v = Lower(Trim(text));
    if (v == "on" || v == "yes" || v == "true" || v == "1") return true;
    if (v == "off" || v == "no" || v == "false" || v == "0") return false;
    return std::nullopt;
}

std::optional<FaultRule> ParseRule(std::string_view text) {
    const std::string v = Lower(Trim(text));
    // "off" is a rule of its own and not a missing one, so when applied it replaces whatever rule
    // the line had before.
    if (v == "off" || v == "none") return FaultRule{};
    // Example: "5%, count 2" sets Probability to 0.05 and Count to 2 in the same rule. If a form
    // is repeated, the later part wins.
    FaultRule rule;
    bool any = false;
    std::stringstream parts(v);
    std::string part;
    while (std::getline(parts, part, ',')) {
        // p points into part, so it is valid only until the next getline.
        std::string_view p = Trim(part);
        if (p.empty()) return std::nullopt;
        if (p.back() == '%') {
            auto percent = ParseReal(p.substr(0, p.size() - 1));
            if (!percent || *percent < 0.0 || *percent > 100.0) return std::nullopt;
            rule.Probability = *percent / 100.0;
        } else if (p.rfind("count", 0) == 0) {
            // With just "count", substr(5) is empty and no number comes back, so p[5] is not read.
            // "count5" does give a number but is refused for the missing blank.
            auto n = ParseInRange(p.substr(5), 0, 1'000'000);
            if (!n || p.size() == 5 || !std::isspace(static_cast<unsigned char>(p[5])))
                return std::nullopt;
            rule.Count = static_cast<int>(*n);
        } else {
            return std::nullopt;
        }
        any = true;
    }
    if (!any) return std::nullopt;
    return rule;
}

std::optional<std::vector<std::uint8_t>> ParseBytes(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    std::string v(Trim(text));
    // Commas count as blanks, so "00 FF,3A" and "00, FF, 3A" both give three bytes.
    for (char& c : v)
        if (c == ',') c = ' ';
    std::stringstream words(v);
    std::string w;
    while (words >> w) {
        std::string_view d = w;
        if (d.size() > 2 && d[0] == '0' && (d[1] == 'x' || d[1] == 'X')) d.remove_prefix(2);
        // One or two digits make a byte; "00FF" is refused rather than split in two.
        if (d.empty() || d.size() > 2) return std::nullopt;
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(d.data(), d.data() + d.size(), value, 16);
        if (ec != std::errc() || end != d.data() + d.size()) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

// "none", or password levels 1..3 separated by commas or blanks: bits 0..2.
std::optional<std::uint8_t> ParseLevels(std::string_view text) {
    // Example: "1, 3" sets bit 0 and bit 2, which is 5. Repeating a level changes nothing, since
    // the bits are ORed.
    std::string v = Lower(Trim(text));
    if (v == "none") return std::uint8_t{0};
    for (char& c : v)
        if (c == ',') c = ' ';
    std::stringstream words(v);
    std::string w;
    std::uint8_t bits = 0;
    while (words >> w) {
        const auto n = ParseInRange(w, 1, 3);
        if (!n) return std::nullopt;
        bits = static_cast<std::uint8_t>(bits | (1 << (*n - 1)));
    }
    // Text made only of commas leaves no bits. It is refused, so a result of 0 can come only from
    // "none".
    if (bits == 0) return std::nullopt;
    return bits;
}

// Four hexadecimal digits, as the password dialog takes them: one word.
std::optional<std::uint16_t> ParsePassword(std::string_view text) {
    text = Trim(text);
    // Exactly four digits are required, so leading zeros must be written: "002B", not "2B". Four
    // hexadecimal digits also cannot exceed 16 bits, so the cast below loses nothing.
    if (text.size() != 4) return std::nullopt;
    unsigned v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + 4, v, 16);
    if (ec != std::errc() || end != text.data() + 4) return std::nullopt;
    return static_cast<std::uint16_t>(v);
}

// Reads a scenario one line at a time and remembers which section is open. Before the first header
// neither m_inLine nor m_station is set; after a good header exactly one of them is. Methods
// return false on a problem after storing the message, and the caller is expected to stop there,
// since what was read so far stays in m_scenario.
class Parser {
  public:
    Parser(const std::string& origin, std::string* error) : m_error(error) {
        m_scenario.Origin = origin;
    }

    bool Line(int number, std::string_view raw) {
        m_number = number;
        const std::string_view line = Trim(raw);
        if (line.empty() || line[0] == '#' || line[0] == ';') return true;
        if (line.front() == '[') return Section(line);
        // The first '=' divides key from value; any later one belongs to the value.
        const auto eq = line.find('=');
        if (eq == std::string_view::npos)
            return Fail("expected KEY = VALUE or a [section], not '" + std::string(line) + "'");
        const std::string key = Lower(Trim(line.substr(0, eq)));
        std::string_view value = line.substr(eq + 1);
        // A comment may follow a value after a blank.
        for (std::size_t i = 1; i < value.size(); ++i) {
            // The character before must be a blank, so "5%#x" is not cut. The loop starts at 1
            // because index 0 has nothing before it. For "seed = # x" the value is cut down to
            // blanks and reported below as missing.
            if ((value[i] == '#' || value[i] == ';') &&
                std::isspace(static_cast<unsigned char>(value[i - 1]))) {
                value = value.substr(0, i);
                break;
            }
        }
        value = Trim(value);
        if (key.empty()) return Fail("a value without a key");
        if (!m_inLine && !m_station)
            return Fail("'" + key + "' comes before any [line] or [station N]");
        if (value.empty()) return Fail("'" + key + "' has no value");
        // Stored under the lower-case key, the spelling Check looks up, and overwritten when the
        // key is repeated, so messages point to the setting that counts. It is noted before the
        // value is checked, which does no harm: a bad value ends the whole parse.
        if (m_station) m_station->KeyLines[key] = number;
        return Key(key, value);
    }

    // Moves the scenario out, so call it once, after the last line; the parser is not to be used
    // afterwards.
    Scenario Take() { return std::move(m_scenario); }

  private:
    // Always returns false so that callers can write "return Fail(...)". The message is dropped
    // when the caller passed no error string.
    bool Fail(const std::string& what) {
        if (m_error) *m_error = m_scenario.Origin + ":" + std::to_string(m_number) + ": " + what;
        return false;
    }
    bool Bad(const std::string& key, std::string_view value, const std::string& expected) {
        return Fail("bad value '" + std::string(value) + "' for " + key + " (" + expected + ")");
    }

    bool Section(std::string_view line) {
        // The line starts with '[' and so is not empty, which makes back() valid. A lone "[" fails
        // here, while "[]" goes on with an empty name and is reported as unknown.
        if (line.back() != ']') return Fail("a section name ends with ']'");
        const std::string name = Lower(Trim(line.substr(1, line.size() - 2)));
        // Both are cleared before the name is looked at, so the keys that follow can never land in
        // the section before.
        m_inLine = false;
        m_station = nullptr;
        if (name == "line") {
            m_inLine = true;
            return true;
        }
        if (name.rfind("station", 0) == 0 && name.size() > 7 &&
            std::isspace(static_cast<unsigned char>(name[7]))) {
            // The name must have a blank after "station", so "[station2]" is an unknown section.
            // The range 1 to 247 also fits the uint8_t key of the map.
            const auto n = ParseInRange(std::string_view(name).substr(7), 1, 247);
            if (!n) return Fail("a station section is [station N] with N from 1 to 247");
            // A second [station N] with the same number carries on the same entry: its keys add to
            // or replace the earlier ones, and Line stays at the first header.
            auto [it, added] = m_scenario.Stations.try_emplace(static_cast<std::uint8_t>(*n));
            if (added) it->second.Line = m_number;
            m_station = &it->second;
            return true;
        }
        return Fail("unknown section [" + name + "]; sections are [line] and [station N]");
    }

    // Lets one piece of key handling serve both sections. It relies on Line having refused keys
    // that come before any section.
    FaultSettings& Faults() { return m_station ? m_station->Faults : m_scenario.LineFaults; }

    // Keys allowed in both sections are tried first, and what is left goes to the handler of the
    // open section. The value arrives trimmed and not empty, the key in lower case.
    bool Key(const std::string& key, std::string_view value) {
        if (auto kind = ParseFaultKind(key)) {
            auto rule = ParseRule(value);
            if (!rule) return Bad(key, value, "P%, count N, both separated by a comma, or off");
            // The fault kind is the index into Rules, the same order FaultSettings::ApplyTo uses
            // when it copies them.
            Faults().Rules[static_cast<std::size_t>(*kind)] = *rule;
            return true;
        }
        if (key == "late-by" || key == "split-gap" || key == "turnaround" ||
            key == "duplicate-by") {
            auto ms = ParseInRange(value, 0, 600'000);
            if (!ms) return Bad(key, value, "milliseconds, 0 to 600000");
            // The cast is exact, since the range check has already limited the value to 600000.
            // Turnaround is not part of FaultSettings, so it alone picks its section by hand
            // below.
            const int v = static_cast<int>(*ms);
            if (key == "late-by")
                Faults().LateByMs = v;
            else if (key == "duplicate-by")
                Faults().DuplicateByMs = v;
            else if (key == "split-gap")
                Faults().SplitGapMs = v;
            else if (m_station)
                m_station->TurnaroundMs = v;
            else
                m_scenario.TurnaroundMs = v;
            return true;
        }
        if (key == "split-chunks") {
            auto n = ParseInRange(value, 2, 256);
            if (!n) return Bad(key, value, "2 to 256");
            Faults().SplitChunks = static_cast<int>(*n);
            return true;
        }
        if (key == "truncate-by") {
            auto n = ParseInRange(value, 1, 512);
            if (!n) return Bad(key, value, "1 to 512 bytes");
            Faults().TruncateBy = static_cast<int>(*n);
            return true;
        }
        if (key == "stray") {
            auto bytes = ParseBytes(value);
            if (!bytes) return Bad(key, value, "hexadecimal bytes such as 00 FF 3A");
            Faults().StrayBytes = *bytes;
            return true;
        }
        if (key == "exception-code") {
            auto n = ParseInRange(value, 1, 255);
            if (!n) return Bad(key, value, "an exception code, 1 to 255");
            Faults().ExceptionCode = static_cast<std::uint8_t>(*n);
            return true;
        }
        if (key == "program-end-time" || key == "erase-time" || key == "settle-time") {
            auto ms = ParseInRange(value, 0, 600'000);
            if (!ms) return Bad(key, value, "milliseconds, 0 to 600000");
            // The chained conditional below yields a reference to one of three optionals, so the
            // single assignment writes straight into the chosen one.
            TimeSettings& t = m_station ? m_station->Times : m_scenario.LineTimes;
            (key == "program-end-time" ? t.ProgramEndMs
             : key == "erase-time"     ? t.EraseMs
                                       : t.SettleMs) = static_cast<int>(*ms);
            return true;
        }
        if (key == "wrong-address") {
            auto n = ParseInRange(value, 1, 247);
            if (!n) return Bad(key, value, "a station address, 1 to 247");
            Faults().WrongStation = static_cast<std::uint8_t>(*n);
            return true;
        }
        // Line guarantees that a section is open, so if it is not [line], m_station is set and
        // StationKey may dereference it.
        if (m_inLine) return LineKey(key, value);
        return StationKey(key, value);
    }

    bool LineKey(const std::string& key, std::string_view value) {
        if (key == "seed") {
            // The upper bound is the largest 32-bit value, so the cast below keeps every accepted
            // seed as written.
            auto n = ParseInRange(value, 0, 0xFFFFFFFFLL);
            if (!n) return Bad(key, value, "0 to 4294967295");
            m_scenario.Seed = static_cast<std::uint32_t>(*n);
            return true;
        }
        if (key == "wire-time" || key == "babble") {
            auto on = ParseSwitch(value);
            if (!on) return Bad(key, value, "on or off");
            (key == "babble" ? m_scenario.Babble : m_scenario.WireTime) = *on;
            return true;
        }
        if (key == "babble-every") {
            auto ms = ParseInRange(value, 1, 60'000);
            if (!ms) return Bad(key, value, "milliseconds, 1 to 60000");
            m_scenario.BabbleEveryMs = static_cast<int>(*ms);
            return true;
        }
        if (key == "babble-bytes") {
            auto bytes = ParseBytes(value);
            if (!bytes) return Bad(key, value, "hexadecimal bytes such as 00 FF 3A");
            m_scenario.BabbleBytes = *bytes;
            return true;
        }
        return Fail("unknown key '" + key + "' in [line]");
    }

    bool StationKey(const std::string& key, std::string_view value) {
        StationScenario& s = *m_station;
        if (key == "pv" || key == "sv") {
            // Only finiteness can be checked here. Whether the value fits depends on the
            // controller's decimal point, unit and input range, so Check decides that later.
            auto v = ParseReal(value);
            if (!v) return Bad(key, value, "a finite number such as 25.0");
            (key == "pv" ? s.ProcessValue : s.SetValue) = *v;
            return true;
        }
        if (key == "pv-noise") {
            const std::string v = Lower(value);
            // "on" stands for 0.1 engineering units and "off" for 0. Anything else must be a
            // number, and 0 and 100 themselves are accepted.
            std::optional<double> amount = v == "off"  ? 0.0
                                           : v == "on" ? kDefaultNoise
                                                       : ParseReal(value);
            if (!amount || *amount < 0 || *amount > 100)
                return Bad(key, value, "off, on, or engineering units from 0 to 100");
            s.Noise = *amount;
            return true;
        }
        if (key == "protection") {
            auto level = ParseInRange(value, 0, 3);
            if (!level) return Bad(key, value, "a protection level, 0 to 3");
            s.ProtectionLevel = static_cast<int>(*level);
            return true;
        }
        if (key == "passwords-enabled") {
            auto bits = ParseLevels(value);
            if (!bits) return Bad(key, value, "password levels 1 to 3 such as 1, 3, or none");
            s.PasswordBits = *bits;
            return true;
        }
        if (key == "password1" || key == "password2" || key == "password3") {
            auto word = ParsePassword(value);
            if (!word) return Bad(key, value, "4 hexadecimal digits such as 1A2B");
            // The last character of the key gives the index: "password3" goes to Passwords[2].
            s.Passwords[static_cast<std::size_t>(key.back() - '1')] = *word;
            return true;
        }
        if (key == "start-program") {
            // Any byte is accepted, even one that names no program, because the key sets raw
            // memory. Check only asks whether the family has programs at all.
            auto n = ParseInRange(value, 0, 255);
            if (!n) return Bad(key, value, "0 to 255");
            s.StartProgram = static_cast<std::uint8_t>(*n);
            return true;
        }
        if (key.rfind("program", 0) == 0 && key.size() > 7 &&
            std::isspace(static_cast<unsigned char>(key[7]))) {
            // The number is part of the key, not of the value. Its upper limit here is only that
            // of a byte; the real one, 8 or 16 programs, depends on the family and is tested in
            // Check.
            auto program = ParseInRange(std::string_view(key).substr(7), 0, 255);
            if (!program) return Fail("a program key is 'program N' with N from 0");
            auto parts = ParseByteParts(value, {"last", "cycles", "next"});
            if (!parts) return Bad(key, value, "last L, cycles C, next N, each 0 to 255");
            // Entries are appended, not merged: two lines for the same program are both kept and
            // later applied in file order. Parts that were not written are passed on as nullopt.
            s.ProgramHeaders.push_back({m_number, static_cast<int>(*program), Part(*parts, "last"),
                                        Part(*parts, "cycles"), Part(*parts, "next")});
            return true;
        }
        if (key.rfind("menu", 0) == 0 && key.size() > 4 &&
            std::isspace(static_cast<unsigned char>(key[4]))) {
            auto item = ParseInteger(std::string_view(key).substr(4));
            if (!item || !MenuTable::IndexOf(static_cast<int>(*item)))
                return Fail("a menu key is 'menu ITEM' with a KV7 menu item from 101 to 332");
            auto parts = ParseByteParts(value, {"level", "hide"});
            if (!parts) return Bad(key, value, "level L, hide H, each 0 to 255");
            s.MenuItems.push_back(
                {m_number, static_cast<int>(*item), Part(*parts, "level"), Part(*parts, "hide")});
            return true;
        }
        if (key == "pv-error") {
            const std::string v = Lower(value);
            if (v == "none" || v == "off") {
                // The outer optional must hold an empty inner one, meaning "set to no error".
                // Assigning std::nullopt would instead mean that the key was never written, and
                // ApplyScenario would skip it.
                s.PvError = std::optional<std::uint8_t>{};
                return true;
            }
            auto code = ParseInRange(value, 1, 7);
            if (!code) return Bad(key, value, "an error code 1 to 7, or none");
            s.PvError = std::optional<std::uint8_t>(static_cast<std::uint8_t>(*code));
            return true;
        }
        if (key == "kvl-ident") {
            auto f = ParseInteger(value);
            if (!f || (*f != 0x67 && *f != 0x77 && *f != 0xE7))
                return Bad(key, value, "0x67, 0x77 or 0xE7");
            s.KvlIdentification = static_cast<std::uint8_t>(*f);
            return true;
        }
        if (key == "firmware") {
            auto v = ParseInRange(value, 0, 0xFFFF);
            if (!v) return Bad(key, value, "a version word such as 0x0105");
            s.FirmwareVersion = static_cast<std::uint16_t>(*v);
            return true;
        }
        if (key == "boot-loader") {
            auto on = ParseSwitch(value);
            if (!on) return Bad(key, value, "yes or no");
            s.BootLoader = *on;
            return true;
        }
        if (key.rfind("register", 0) == 0 && key.size() > 8 &&
            std::isspace(static_cast<unsigned char>(key[8]))) {
            std::string_view reg = Trim(std::string_view(key).substr(8));
            // Only a small 'x' needs testing, since Line has already put the key in lower case.
            if (reg.size() > 2 && reg[0] == '0' && reg[1] == 'x') reg.remove_prefix(2);
            unsigned address = 0;
            const auto [end, ec] =
                std::from_chars(reg.data(), reg.data() + reg.size(), address, 16);
            if (reg.empty() || reg.size() > 4 || ec != std::errc() ||
                end != reg.data() + reg.size())
                return Fail("a register key is 'register HHHH' with up to 4 hexadecimal digits");
            auto v = ParseInRange(value, -32768, 0xFFFF);
            if (!v) return Bad(key, value, "0 to 65535, -32768 to -1, or 0x0000 to 0xFFFF");
            // Masking to 16 bits stores a negative value in two's complement: -1 becomes 65535 and
            // -32768 becomes 0x8000.
            s.Registers.emplace_back(static_cast<std::uint16_t>(address),
                                     static_cast<std::uint16_t>(*v & 0xFFFF));
            // Must grow together with Registers, since Check pairs the two by index to find the
            // line of a register.
            s.RegisterLines.push_back(m_number);
            return true;
        }
        return Fail("unknown key '" + key + "' in [station " + std::to_string(StationNumber()) +
                    "]");
    }

    // Finds the number by comparing addresses, since m_station points at the value in the map and
    // not at its key. It serves only the message for an unknown key.
    int StationNumber() const {
        for (const auto& [n, s] : m_scenario.Stations)
            if (&s == m_station) return n;
        return 0;
    }

    Scenario m_scenario;
    // May be null, in which case only the false result tells of a failure.
    std::string* m_error;
    int m_number = 0;
    bool m_inLine = false;
    // Points into m_scenario.Stations. A std::map does not move its entries when others are added,
    // so the pointer holds until the next header replaces it.
    StationScenario* m_station = nullptr;
};

}  // namespace

// Lays the written settings over config and leaves the rest as it is, so applying several settings
// in turn builds them up, with the later one winning where both name a field.
void FaultSettings::ApplyTo(FaultConfig& config) const {
    for (std::size_t i = 0; i < kFaultKindCount; ++i)
        if (Rules[i]) config.Rules[i] = *Rules[i];
    if (LateByMs) config.LateByMs = *LateByMs;
    if (SplitChunks) config.SplitChunks = *SplitChunks;
    if (SplitGapMs) config.SplitGapMs = *SplitGapMs;
    if (StrayBytes) config.StrayBytes = *StrayBytes;
    if (TruncateBy) config.TruncateBy = *TruncateBy;
    if (WrongStation) config.WrongStation = *WrongStation;
    if (ExceptionCode) config.ExceptionCode = *ExceptionCode;
    if (DuplicateByMs) config.DuplicateByMs = *DuplicateByMs;
}

void TimeSettings::ApplyTo(Controller& controller) const {
    // Starts from the controller's present times, because SetOperationTimes takes all three at
    // once; a single written key would otherwise reset the other two.
    OperationTimes t = controller.Times();
    if (ProgramEndMs) t.ProgramEndMs = *ProgramEndMs;
    if (EraseMs) t.EraseMs = *EraseMs;
    if (SettleMs) t.SettleMs = *SettleMs;
    controller.SetOperationTimes(t);
}

std::optional<Scenario> ParseScenario(std::string_view text, const std::string& origin,
                                      std::string* error) {
    // An empty text is a valid scenario that sets nothing. Parsing stops at the first bad line, so
    // at most one error is reported.
    Parser parser(origin, error);
    int number = 0;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        // Without a newline, find gives npos and substr takes the rest, so a last line that is not
        // ended still counts. A newline at the very end adds no further line.
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (!parser.Line(++number, line)) return std::nullopt;
    }
    return parser.Take();
}

std::optional<Scenario> LoadScenario(const std::string& path, std::string* error) {
    // Returns an empty optional so that each check can end with "return fail(...)". These messages
    // carry the path but no line number.
    auto fail = [&](const std::string& what) -> std::optional<Scenario> {
        if (error) *error = path + ": " + what;
        return std::nullopt;
    };
    // Looked at before it is opened: opening a FIFO would wait for a writer.
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file is accepted and judged by its
    // target.
    if (::stat(path.c_str(), &st) != 0)
        return fail(std::string("cannot read the scenario file: ") + std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return fail("is a folder, not a scenario file");
    if (!S_ISREG(st.st_mode)) return fail("is not a regular file, not a scenario file");
    // A file of exactly 1048576 bytes still passes; one byte more is refused.
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxScenarioBytes)
        return fail("is too long for a scenario file (more than 1 MiB)");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(std::string("cannot read the scenario file: ") + std::strerror(errno));
    std::stringstream text;
    // For an empty file nothing is copied and text is marked as failed, but str() still returns an
    // empty string, which parses as an empty scenario.
    text << in.rdbuf();
    if (in.bad()) return fail("cannot read the scenario file");
    return ParseScenario(text.str(), path, error);
}

namespace {

// A number as a person writes it: 1300, -3251.2, 1e+308.
std::string Number(double v) {
    // Ten significant digits show any scaled 16-bit limit without binary rounding noise: 3276.7
    // stays "3276.7".
    std::ostringstream out;
    out << std::setprecision(10) << v;
    return out.str();
}

std::string RegisterName(std::uint16_t reg) {
    // High byte first, the order in which the address is written in a "register HHHH" key.
    return link::ByteToHex(static_cast<std::uint8_t>(reg >> 8)) +
           link::ByteToHex(static_cast<std::uint8_t>(reg & 0xFF));
}

// What is wrong with the station's part of the scenario for `c`, or nothing. `at` names the
// line of a key.
std::optional<std::string> Check(const StationScenario& s, const Controller& c, int& lineNumber) {
    // lineNumber comes in as the line of the station's section and is moved only when the key is
    // known, so a message without a key line still points at the section.
    auto at = [&](const std::string& key) {
        const auto it = s.KeyLines.find(key);
        if (it != s.KeyLines.end()) lineNumber = it->second;
    };
    const std::string name = "station " + std::to_string(c.Station());
    const Family family = c.GetFamily();
    const std::string is = name + " is a " + std::string(FamilyName(family));
    auto wrong = [&](const std::string& key, const std::string& what) {
        at(key);
        return key + ": " + what;
    };
    if (s.KvlIdentification && family != Family::KVL) return wrong("kvl-ident", is + ", not a KVL");
    // "boot-loader = no" passes for every family, as it asks for nothing.
    if (s.BootLoader.value_or(false) && family != Family::KVM && family != Family::KVN)
        return wrong("boot-loader", is + "; only a KVM or KVN has a boot loader");
    // Goes by the keys that were written, not by their values, so even "protection = 0" is refused
    // for a family other than KVN.
    for (const char* key :
         {"protection", "passwords-enabled", "password1", "password2", "password3"})
        if (s.KeyLines.count(key) && family != Family::KVN)
            return wrong(key, is + "; only a KVN has protection levels and passwords");
    // Raw keys carry their own line.
    auto wrongAt = [&](int keyLine, const std::string& key, const std::string& what) {
        lineNumber = keyLine;
        return key + ": " + what;
    };
    // Must come before the limit on program numbers: a KVL would otherwise be treated there as
    // having 8 programs.
    if (family == Family::KVL) {
        if (!s.ProgramHeaders.empty()) {
            const RawProgramHeader& h = s.ProgramHeaders.front();
            return wrongAt(h.Line, "program " + std::to_string(h.Program),
                           is + ", which has no ramp/soak programs");
        }
        if (s.StartProgram) return wrong("start-program", is + ", which has no ramp/soak programs");
    }
    const int programs = family == Family::KV7 ? 16 : 8;
    for (const RawProgramHeader& h : s.ProgramHeaders)
        if (h.Program >= programs)
            return wrongAt(h.Line, "program " + std::to_string(h.Program),
                           is + ", whose programs are 0 to " + std::to_string(programs - 1));
    if (!s.MenuItems.empty() && family != Family::KV7)
        return wrongAt(s.MenuItems.front().Line, "menu " + std::to_string(s.MenuItems.front().Item),
                       is + "; only a KV7 has menu item attributes");
    for (std::size_t i = 0; i < s.Registers.size(); ++i) {
        const auto [reg, value] = s.Registers[i];
        const std::string key = "register " + RegisterName(reg);
        // Set before the checks so that either message points at this register. If RegisterLines
        // is shorter than Registers, the line found earlier stays.
        if (i < s.RegisterLines.size()) lineNumber = s.RegisterLines[i];
        if (!c.Peek(reg))
            return key + ": " + name + " has no such register, or only takes writes there";
        if (!c.CanPoke(reg, value))
            return key + ": " + name + " cannot hold " + std::to_string(value) +
                   " there (a value it computes, or outside the word's range)";
    }

    // The PV and SV as the registers hold them, once the scenario's registers are set.
    const std::uint8_t model = ModelLetter(family);
    // Gives the word a register will hold after the scenario is applied, without changing the
    // controller. It searches from the back because registers are poked in order and the last
    // setting of a repeated one wins; a register the scenario does not name is read from the
    // controller.
    auto word = [&](std::uint16_t reg) -> std::uint16_t {
        for (auto it = s.Registers.rbegin(); it != s.Registers.rend(); ++it)
            if (it->first == reg) return it->second;
        return c.Peek(reg).value_or(0);
    };
    const auto dp = link::DecimalPointRegister(model);
    // Both inputs go through word(), so a scenario that changes the decimal point or the unit has
    // its PV and SV judged by the new scale. A family without a decimal point register counts as
    // 0.
    const double counts =
        Controller::CountsPerUnit(family, dp ? word(*dp) : 0, word(link::InputUnitRegister(model)));
    auto raw = [&](double v) { return std::round(v * counts); };
    if (s.ProcessValue) {
        // Below -32512 a PV word reads as an error code.
        const double r = raw(*s.ProcessValue);
        if (r < -32512 || r > 32767)
            return wrong("pv", "PV " + Number(*s.ProcessValue) + " is beyond what " + name +
                                   "'s PV word holds (" + Number(-32512 / counts) + " to " +
                                   Number(32767 / counts) + ")");
    }
    if (s.SetValue) {
        // The limits are signed words and must be converted before comparing: 0xFF38 means -200,
        // not 65336. The range registers have their own constants for the KVL layout, and ByLayout
        // picks by model.
        const int upper = link::ToSigned16(
            word(link::ByLayout(model, link::reg::kvl::RangeUpper, link::reg::shared::RangeUpper)));
        const int lower = link::ToSigned16(
            word(link::ByLayout(model, link::reg::kvl::RangeLower, link::reg::shared::RangeLower)));
        // The rounded count is compared, and both limits are included. With 10 counts per unit and
        // an upper limit of 4000, 400.04 still passes as 4000.
        const double r = raw(*s.SetValue);
        if (r < lower || r > upper)
            return wrong("sv", "SV " + Number(*s.SetValue) + " is outside " + name +
                                   "'s input range (" + Number(lower / counts) + " to " +
                                   Number(upper / counts) + ")");
    }
    return std::nullopt;
}

}  // namespace

bool ApplyScenario(const Scenario& scenario, SimLine& line, std::string* error) {
    // Everything is checked before anything changes.
    for (const auto& [station, s] : scenario.Stations) {
        int lineNumber = s.Line;
        Controller* c = line.Find(station);
        std::optional<std::string> wrong;
        if (!c)
            wrong = "station " + std::to_string(station) + " is not on the line";
        else
            wrong = Check(s, *c, lineNumber);
        if (wrong) {
            if (error) *error = scenario.Origin + ":" + std::to_string(lineNumber) + ": " + *wrong;
            return false;
        }
    }
    if (scenario.Seed) line.SetSeed(*scenario.Seed);
    // Read, changed and written back whole, so a scenario that names only one of the two timings
    // keeps the other.
    LineTiming timing = line.Timing();
    if (scenario.WireTime) timing.WireTime = *scenario.WireTime;
    if (scenario.TurnaroundMs) timing.TurnaroundMs = *scenario.TurnaroundMs;
    line.SetTiming(timing);
    scenario.LineFaults.ApplyTo(line.LineFaults());
    // Without a babble key the line's babble stays as it was, and "off" passes an empty optional.
    // The period and bytes are used only with "on"; a missing period falls back to the default of
    // BabbleConfig, missing bytes to an empty list.
    if (scenario.Babble) {
        std::optional<BabbleConfig> babble;
        if (*scenario.Babble)
            babble = BabbleConfig{scenario.BabbleEveryMs.value_or(BabbleConfig{}.EveryMs),
                                  scenario.BabbleBytes.value_or(std::vector<std::uint8_t>{})};
        line.SetBabble(std::move(babble));
    }
    // Comes before the stations' own times so that those win: with erase-time 500 in [line] and
    // 900 in [station 2], station 2 ends up with 900 and the others with 500.
    for (Controller* c : line.Controllers()) scenario.LineTimes.ApplyTo(*c);
    for (const auto& [station, s] : scenario.Stations) {
        // Dereferenced without a test because the first loop has already refused any station that
        // is not on the line.
        Controller& c = *line.Find(station);
        s.Faults.ApplyTo(*line.Faults(c));
        s.Times.ApplyTo(c);
        if (s.TurnaroundMs) line.SetTurnaround(c, *s.TurnaroundMs);
        if (s.FirmwareVersion) c.SetFirmwareVersion(*s.FirmwareVersion);
        if (s.KvlIdentification) c.SetKvlIdentificationFunction(*s.KvlIdentification);
        // Must come before the SV and PV below. Check worked out their scale and range as they are
        // once these registers are set, so setting them later would break what it verified.
        for (const auto& [reg, value] : s.Registers) c.Poke(reg, value);
        for (int level = 1; level <= 3; ++level)
            if (const auto& p = s.Passwords[static_cast<std::size_t>(level - 1)])
                c.SetPassword(level, *p);
        // SetProtection takes the level and the password bits together, so the one that was not
        // written is filled in with the controller's present value.
        if (s.ProtectionLevel || s.PasswordBits)
            c.SetProtection(s.ProtectionLevel.value_or(c.ProtectionLevel()),
                            s.PasswordBits.value_or(c.PasswordBits()));
        for (const RawProgramHeader& h : s.ProgramHeaders)
            c.SetRawProgramHeader(h.Program, h.LastStep, h.Cycles, h.Next);
        if (s.StartProgram) c.SetRawStartProgram(*s.StartProgram);
        for (const RawMenuItem& m : s.MenuItems) c.SetRawMenuAttributes(m.Item, m.Level, m.Hide);
        if (s.Noise) c.SetNoise(*s.Noise);
        if (s.SetValue) c.SetSetValue(*s.SetValue);
        if (s.ProcessValue) c.SetProcessValue(*s.ProcessValue);
        // Unwraps only the outer optional; the inner one, a code or none, is handed on as it is.
        if (s.PvError) c.SetPvError(*s.PvError);
        // The last step for a station, after its other settings are in place, and skipped when the
        // controller is already in its boot loader. A "no" is treated like a key that was not
        // written.
        if (s.BootLoader.value_or(false) && !c.InBootLoader()) c.EnterBootLoader();
    }
    return true;
}

}  // namespace korvex::sim
