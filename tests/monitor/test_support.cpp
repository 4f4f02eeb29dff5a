/*
 * Turns the bytes a monitor writes into requests that tests can compare, and plays the stations
 * that answer them. A write on the port is decoded, matched to a station by address, answered from
 * that station's registers or its override, then framed and delivered back after the reply delay.
 * The same decoder serves the tests when they read the port's recorded writes. Port and program
 * state are shared by reference, and the ASCII or RTU choice is read from the state at each write
 * and each delivery.
 */
#include "test_support.h"

#include <cstdio>

#include "link/frame_codec.h"
#include "link/link_settings.h"

namespace korvex::monitor::testing {

// Both forms reduce to six bytes: station, function, register and count or value. RTU adds two CRC
// bytes to make 8; ASCII has the colon, 12 hex digits, two check digits and CR LF, which makes 17.
// The check itself is cut off without being compared, and a write of another length gives nullopt.
std::optional<WireRequest> DecodeRequest(const sim::SimPort::WriteRecord& write, bool rtu) {
    std::vector<std::uint8_t> b;
    if (rtu) {
        if (write.Bytes.size() != 8) return std::nullopt;
        b.assign(write.Bytes.begin(), write.Bytes.begin() + 6);
    } else {
        const std::string text(write.Bytes.begin(), write.Bytes.end());
        if (text.size() != 17 || text[0] != ':') return std::nullopt;
        b = link::HexBodyToBytes(text.substr(0, 13));
        if (b.size() != 6) return std::nullopt;
    }
    WireRequest r;
    r.AtMs = write.AtMs;
    r.Station = b[0];
    r.Function = b[1];
    // Both words travel high byte first: 0x47 and 0x00 give register 0x4700.
    r.Register = static_cast<std::uint16_t>(b[2] << 8 | b[3]);
    r.CountOrValue = static_cast<std::uint16_t>(b[4] << 8 | b[5]);
    r.Bytes = write.Bytes;
    return r;
}

// Writes that do not decode are left out, so an index into this list can differ from the index
// into the port's writes.
std::vector<WireRequest> WireRequests(const sim::SimPort& port, bool rtu) {
    std::vector<WireRequest> out;
    for (const auto& w : port.Writes)
        if (auto r = DecodeRequest(w, rtu)) out.push_back(*r);
    return out;
}

std::string Describe(const WireRequest& r) {
    char text[40];
    const bool write = r.Function == 0x06;
    std::snprintf(text, sizeof text, "S%u %02X %04X%c", r.Station, r.Function, r.Register,
                  write ? '=' : 'x');
    std::string s(text);
    if (write) {
        char value[8];
        std::snprintf(value, sizeof value, "%04X", r.CountOrValue);
        s += value;
    } else {
        s += std::to_string(r.CountOrValue);
    }
    return s;
}

ScriptedLine::ScriptedLine(sim::SimPort& port, link::ProgramState& state)
    : m_port(port), m_state(state) {
    // The callback holds a pointer to this object, which must therefore stay at its address for as
    // long as the port can call it.
    m_port.OnProgramWrite = [this](std::span<const std::uint8_t> bytes, const link::PortSettings&) {
        sim::SimPort::WriteRecord w;
        w.Bytes.assign(bytes.begin(), bytes.end());
        if (auto r = DecodeRequest(w, m_state.LinkSettings.Rtu)) Heard(*r);
    };
}

ScriptedStation& ScriptedLine::Add(std::uint8_t address, std::uint8_t identIndex) {
    ScriptedStation s;
    s.Address = address;
    s.IdentIndex = identIndex;
    m_stations.push_back(std::move(s));
    return m_stations.back();
}

// The first station with the address wins; null means nobody answers, which the monitor sees as
// silence.
ScriptedStation* ScriptedLine::Find(std::uint8_t address) {
    for (auto& s : m_stations)
        if (s.Address == address) return &s;
    return nullptr;
}

// The address is a separate argument so that a test can send a reply in the name of a station that
// was not asked.
void ScriptedLine::Deliver(std::uint8_t station, const std::vector<std::uint8_t>& pdu,
                           int delayMs) {
    std::vector<std::uint8_t> body{station};
    body.insert(body.end(), pdu.begin(), pdu.end());
    m_port.DeliverToProgram(link::EncodeFrame(m_state.LinkSettings.Rtu, body), delayMs);
}

void ScriptedLine::Heard(const WireRequest& request) {
    ScriptedStation* station = Find(request.Station);
    if (!station || station->Silent) return;
    // The regular answer is built before the override is asked, so a write changes the register
    // even when the override replaces or suppresses its echo. A silent station returns earlier and
    // stores nothing.
    std::vector<std::uint8_t> pdu = Answer(*station, request);
    if (station->Reply) {
        if (auto other = station->Reply(request)) pdu = *other;
    }
    if (pdu.empty()) return;
    Deliver(station->Address, pdu, ReplyDelayMs);
}

std::vector<std::uint8_t> ScriptedLine::Answer(ScriptedStation& station,
                                               const WireRequest& request) {
    auto words = [](std::uint8_t function, const std::vector<std::uint16_t>& w) {
        std::vector<std::uint8_t> pdu{function, static_cast<std::uint8_t>(w.size() * 2)};
        for (std::uint16_t v : w) {
            pdu.push_back(static_cast<std::uint8_t>(v >> 8));
            pdu.push_back(static_cast<std::uint8_t>(v));
        }
        return pdu;
    };
    switch (request.Function) {
        case 0x67:
            // The identification is three words with the index in the middle, whatever count the
            // request names.
            return words(0x67, {2, station.IdentIndex, 0});
        case 0x03: {
            std::vector<std::uint16_t> w;
            // Reading through the map's index operator creates an unset register as zero, so a
            // test needs to fill only the registers it cares about. The cast wraps the address
            // past 0xFFFF to 0.
            for (std::uint16_t i = 0; i < request.CountOrValue; ++i)
                w.push_back(station.Registers[static_cast<std::uint16_t>(request.Register + i)]);
            return words(0x03, w);
        }
        case 0x06:
            station.Registers[request.Register] = request.CountOrValue;
            return {0x06, static_cast<std::uint8_t>(request.Register >> 8),
                    static_cast<std::uint8_t>(request.Register),
                    static_cast<std::uint8_t>(request.CountOrValue >> 8),
                    static_cast<std::uint8_t>(request.CountOrValue)};
        default:
            // Other functions are refused with the high bit set and code 1: 0x10 is answered by
            // 0x90 0x01.
            return {static_cast<std::uint8_t>(request.Function | 0x80), 0x01};
    }
}

sim::LineFormat FormatOf(const link::ProgramState& state) {
    const auto& s = state.LinkSettings;
    return {s.Baud, s.DataBits, s.ParityCode == 1 ? link::Parity::Even : link::Parity::None,
            s.StopBits, s.Rtu};
}

link::ProgramState TestProgramState(bool rtu, int baud) {
    link::ProgramState state;
    state.LinkSettings.ComNumber = 1;
    state.LinkSettings.Baud = baud;
    state.LinkSettings.DataBits = rtu ? 8 : 7;
    state.LinkSettings.StopBits = 1;
    // FormatOf reads code 1 as even parity and other codes as none, so the two functions must
    // change together or simulated controllers would get a different character format.
    state.LinkSettings.ParityCode = rtu ? 0 : 1;
    state.LinkSettings.Rtu = rtu;
    return state;
}

}  // namespace korvex::monitor::testing
