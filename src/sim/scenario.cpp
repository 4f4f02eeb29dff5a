#include "sim/scenario.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "link/frame_codec.h"

namespace korvex::sim {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string Lower(std::string_view s) {
    std::string out;
    for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Decimal, or hexadecimal with 0x in front.
std::optional<long long> ParseInteger(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, base);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return negative ? -v : v;
}

std::optional<long long> ParseInRange(std::string_view text, long long min, long long max) {
    auto v = ParseInteger(text);
    if (!v || *v < min || *v > max) return std::nullopt;
    return v;
}

std::optional<double> ParseReal(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<bool> ParseSwitch(std::string_view text) {
    const std::string v = Lower(Trim(text));
    if (v == "on" || v == "yes" || v == "true" || v == "1") return true;
    if (v == "off" || v == "no" || v == "false" || v == "0") return false;
    return std::nullopt;
}

std::optional<FaultRule> ParseRule(std::string_view text) {
    const std::string v = Lower(Trim(text));
    if (v == "off" || v == "none") return FaultRule{};
    FaultRule rule;
    bool any = false;
    std::stringstream parts(v);
    std::string part;
    while (std::getline(parts, part, ',')) {
        std::string_view p = Trim(part);
        if (p.empty()) return std::nullopt;
        if (p.back() == '%') {
            auto percent = ParseReal(p.substr(0, p.size() - 1));
            if (!percent || *percent < 0.0 || *percent > 100.0) return std::nullopt;
            rule.Probability = *percent / 100.0;
        } else if (p.rfind("count", 0) == 0) {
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
    for (char& c : v)
        if (c == ',') c = ' ';
    std::stringstream words(v);
    std::string w;
    while (words >> w) {
        std::string_view d = w;
        if (d.size() > 2 && d[0] == '0' && (d[1] == 'x' || d[1] == 'X')) d.remove_prefix(2);
        if (d.empty() || d.size() > 2) return std::nullopt;
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(d.data(), d.data() + d.size(), value, 16);
        if (ec != std::errc() || end != d.data() + d.size()) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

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
        const auto eq = line.find('=');
        if (eq == std::string_view::npos)
            return Fail("expected KEY = VALUE or a [section], not '" + std::string(line) + "'");
        const std::string key = Lower(Trim(line.substr(0, eq)));
        std::string_view value = line.substr(eq + 1);
        // A comment may follow a value after a blank.
        for (std::size_t i = 1; i < value.size(); ++i) {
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
        return Key(key, value);
    }

    Scenario Take() { return std::move(m_scenario); }

  private:
    bool Fail(const std::string& what) {
        if (m_error) *m_error = m_scenario.Origin + ":" + std::to_string(m_number) + ": " + what;
        return false;
    }
    bool Bad(const std::string& key, std::string_view value, const std::string& expected) {
        return Fail("bad value '" + std::string(value) + "' for " + key + " (" + expected + ")");
    }

    bool Section(std::string_view line) {
        if (line.back() != ']') return Fail("a section name ends with ']'");
        const std::string name = Lower(Trim(line.substr(1, line.size() - 2)));
        m_inLine = false;
        m_station = nullptr;
        if (name == "line") {
            m_inLine = true;
            return true;
        }
        if (name.rfind("station", 0) == 0 && name.size() > 7 &&
            std::isspace(static_cast<unsigned char>(name[7]))) {
            const auto n = ParseInRange(std::string_view(name).substr(7), 1, 247);
            if (!n) return Fail("a station section is [station N] with N from 1 to 247");
            auto [it, added] = m_scenario.Stations.try_emplace(static_cast<std::uint8_t>(*n));
            if (added) it->second.Line = m_number;
            m_station = &it->second;
            return true;
        }
        return Fail("unknown section [" + name + "]; sections are [line] and [station N]");
    }

    FaultSettings& Faults() { return m_station ? m_station->Faults : m_scenario.LineFaults; }

    bool Key(const std::string& key, std::string_view value) {
        if (auto kind = ParseFaultKind(key)) {
            auto rule = ParseRule(value);
            if (!rule) return Bad(key, value, "P%, count N, both separated by a comma, or off");
            Faults().Rules[static_cast<std::size_t>(*kind)] = *rule;
            return true;
        }
        if (key == "late-by" || key == "split-gap" || key == "turnaround") {
            auto ms = ParseInRange(value, 0, 600'000);
            if (!ms) return Bad(key, value, "milliseconds, 0 to 600000");
            const int v = static_cast<int>(*ms);
            if (key == "late-by")
                Faults().LateByMs = v;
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
        if (key == "wrong-address") {
            auto n = ParseInRange(value, 1, 247);
            if (!n) return Bad(key, value, "a station address, 1 to 247");
            Faults().WrongStation = static_cast<std::uint8_t>(*n);
            return true;
        }
        if (m_inLine) return LineKey(key, value);
        return StationKey(key, value);
    }

    bool LineKey(const std::string& key, std::string_view value) {
        if (key == "seed") {
            auto n = ParseInRange(value, 0, 0xFFFFFFFFLL);
            if (!n) return Bad(key, value, "0 to 4294967295");
            m_scenario.Seed = static_cast<std::uint32_t>(*n);
            return true;
        }
        if (key == "wire-time") {
            auto on = ParseSwitch(value);
            if (!on) return Bad(key, value, "on or off");
            m_scenario.WireTime = *on;
            return true;
        }
        return Fail("unknown key '" + key + "' in [line]");
    }

    bool StationKey(const std::string& key, std::string_view value) {
        StationScenario& s = *m_station;
        if (key == "pv" || key == "sv") {
            auto v = ParseReal(value);
            if (!v) return Bad(key, value, "a number such as 25.0");
            (key == "pv" ? s.ProcessValue : s.SetValue) = *v;
            return true;
        }
        if (key == "pv-error") {
            const std::string v = Lower(value);
            if (v == "none" || v == "off") {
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
            if (reg.size() > 2 && reg[0] == '0' && reg[1] == 'x') reg.remove_prefix(2);
            unsigned address = 0;
            const auto [end, ec] =
                std::from_chars(reg.data(), reg.data() + reg.size(), address, 16);
            if (reg.empty() || reg.size() > 4 || ec != std::errc() ||
                end != reg.data() + reg.size())
                return Fail("a register key is 'register HHHH' with up to 4 hexadecimal digits");
            auto v = ParseInRange(value, -32768, 0xFFFF);
            if (!v) return Bad(key, value, "0 to 65535, -32768 to -1, or 0x0000 to 0xFFFF");
            s.Registers.emplace_back(static_cast<std::uint16_t>(address),
                                     static_cast<std::uint16_t>(*v & 0xFFFF));
            return true;
        }
        return Fail("unknown key '" + key + "' in [station " + std::to_string(StationNumber()) +
                    "]");
    }

    int StationNumber() const {
        for (const auto& [n, s] : m_scenario.Stations)
            if (&s == m_station) return n;
        return 0;
    }

    Scenario m_scenario;
    std::string* m_error;
    int m_number = 0;
    bool m_inLine = false;
    StationScenario* m_station = nullptr;
};

}  // namespace

void FaultSettings::ApplyTo(FaultConfig& config) const {
    for (std::size_t i = 0; i < kFaultKindCount; ++i)
        if (Rules[i]) config.Rules[i] = *Rules[i];
    if (LateByMs) config.LateByMs = *LateByMs;
    if (SplitChunks) config.SplitChunks = *SplitChunks;
    if (SplitGapMs) config.SplitGapMs = *SplitGapMs;
    if (StrayBytes) config.StrayBytes = *StrayBytes;
    if (TruncateBy) config.TruncateBy = *TruncateBy;
    if (WrongStation) config.WrongStation = *WrongStation;
}

std::optional<Scenario> ParseScenario(std::string_view text, const std::string& origin,
                                      std::string* error) {
    Parser parser(origin, error);
    int number = 0;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (!parser.Line(++number, line)) return std::nullopt;
    }
    return parser.Take();
}

std::optional<Scenario> LoadScenario(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot read the scenario file";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParseScenario(text.str(), path, error);
}

bool ApplyScenario(const Scenario& scenario, SimLine& line, std::string* error) {
    auto fail = [&](const StationScenario& s, const std::string& what) {
        if (error) *error = scenario.Origin + ":" + std::to_string(s.Line) + ": " + what;
        return false;
    };
    // Everything is checked before anything changes.
    for (const auto& [station, s] : scenario.Stations) {
        Controller* c = line.Find(station);
        const std::string name = "station " + std::to_string(station);
        if (!c) return fail(s, name + " is not on the line");
        if (s.KvlIdentification && c->GetFamily() != Family::KVL)
            return fail(s, "kvl-ident: " + name + " is a " +
                               std::string(FamilyName(c->GetFamily())) + ", not a KVL");
        if (s.BootLoader.value_or(false) && c->GetFamily() != Family::KVM &&
            c->GetFamily() != Family::KVN)
            return fail(s, "boot-loader: " + name + " is a " +
                               std::string(FamilyName(c->GetFamily())) +
                               "; only a KVM or KVN has a boot loader");
        for (const auto& [reg, value] : s.Registers)
            if (!c->Peek(reg))
                return fail(s, "register " + link::ByteToHex(reg >> 8) + link::ByteToHex(reg) +
                                   ": " + name + " has no such register");
    }
    if (scenario.Seed) line.SetSeed(*scenario.Seed);
    LineTiming timing = line.Timing();
    if (scenario.WireTime) timing.WireTime = *scenario.WireTime;
    if (scenario.TurnaroundMs) timing.TurnaroundMs = *scenario.TurnaroundMs;
    line.SetTiming(timing);
    scenario.LineFaults.ApplyTo(line.LineFaults());
    for (const auto& [station, s] : scenario.Stations) {
        Controller& c = *line.Find(station);
        s.Faults.ApplyTo(*line.Faults(c));
        if (s.TurnaroundMs) line.SetTurnaround(c, *s.TurnaroundMs);
        if (s.FirmwareVersion) c.SetFirmwareVersion(*s.FirmwareVersion);
        if (s.KvlIdentification) c.SetKvlIdentificationFunction(*s.KvlIdentification);
        for (const auto& [reg, value] : s.Registers) c.Poke(reg, value);
        if (s.SetValue) c.SetSetValue(*s.SetValue);
        if (s.ProcessValue) c.SetProcessValue(*s.ProcessValue);
        if (s.PvError) c.SetPvError(*s.PvError);
        if (s.BootLoader.value_or(false) && !c.InBootLoader()) c.EnterBootLoader();
    }
    return true;
}

}  // namespace korvex::sim
