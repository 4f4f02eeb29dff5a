/*
 * Writes and reads the Telnet stream between the program and a serial device server, for both ends
 * of the connection. Receive feeds what arrives to a TelnetFilter, which hands line bytes to one
 * sink and commands to OnEvent; negotiations then go through TelnetOptions, while sub-negotiations
 * set or acknowledge line settings. Nothing here sends: answers are appended to `reply`, which the
 * caller has to write out. A client calls Start, passes input to Receive until State leaves
 * Waiting, then calls SendSettings and goes on receiving until SettingsAnswered. Filter and option
 * state carry over from one read to the next, so they belong to one connection.
 */
#include "platform/rfc2217.h"

#include <utility>

namespace korvex::platform {

namespace {

constexpr std::uint8_t kParityNone = 1;
constexpr std::uint8_t kParityOdd = 2;
constexpr std::uint8_t kParityEven = 3;

// Doubles 0xFF so that the other end's filter takes it for data and not for the start of a
// command: 1, 255, 2 goes out as 1, 255, 255, 2. The IACs that frame a command must not pass
// through here.
void AppendEscaped(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t b : bytes) {
        out.push_back(b);
        if (b == kTelnetIac) out.push_back(kTelnetIac);
    }
}

// Relies on WILL, WONT, DO and DONT being the consecutive values 251 to 254.
bool IsNegotiation(std::uint8_t verb) { return verb >= kTelnetWill && verb <= kTelnetDont; }

}  // namespace

std::vector<std::uint8_t> EscapeLineBytes(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> out;
    out.reserve(bytes.size());
    AppendEscaped(out, bytes);
    return out;
}

std::vector<std::uint8_t> TelnetNegotiation(std::uint8_t verb, std::uint8_t option) {
    return {kTelnetIac, verb, option};
}

std::vector<std::uint8_t> ComPortCommand(std::uint8_t command,
                                         std::span<const std::uint8_t> value) {
    // The header goes in raw, because a doubled IAC would read as line data; command and value are
    // escaped. Data size 8 gives 255 250 44 2 8 255 240.
    std::vector<std::uint8_t> out = {kTelnetIac, kTelnetSb, kOptionComPort};
    AppendEscaped(out, std::span<const std::uint8_t>(&command, 1));
    AppendEscaped(out, value);
    out.push_back(kTelnetIac);
    out.push_back(kTelnetSe);
    return out;
}

std::vector<std::uint8_t> SettingValue(std::uint8_t command, const link::PortSettings& s) {
    switch (command) {
        case kSetBaudRate: {
            // 9600 is 0x2580 and gives 0, 0, 37, 128. A 0xFF byte, as in 65280 (0, 0, 255, 0),
            // stays single here and is doubled by ComPortCommand, so SettingsTaken can compare
            // these values with what the filter has unescaped.
            const auto baud = static_cast<std::uint32_t>(s.Baud);
            return {static_cast<std::uint8_t>(baud >> 24), static_cast<std::uint8_t>(baud >> 16),
                    static_cast<std::uint8_t>(baud >> 8), static_cast<std::uint8_t>(baud)};
        }
        case kSetDataSize:
            return {static_cast<std::uint8_t>(s.DataBits)};
        case kSetParity:
            return {s.Parity == link::Parity::Odd    ? kParityOdd
                    : s.Parity == link::Parity::Even ? kParityEven
                                                     : kParityNone};
        case kSetStopSize:
            return {static_cast<std::uint8_t>(s.StopBits)};
        default:
            return {};
    }
}

std::vector<std::uint8_t> EncodeLineSettings(const link::PortSettings& settings, bool reply) {
    std::vector<std::uint8_t> out;
    for (const std::uint8_t command : {kSetBaudRate, kSetDataSize, kSetParity, kSetStopSize}) {
        const auto part =
            ComPortCommand(static_cast<std::uint8_t>(command + (reply ? kServerReply : 0)),
                           SettingValue(command, settings));
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// --- TelnetFilter -------------------------------------------------------------------------

void TelnetFilter::Feed(std::span<const std::uint8_t> bytes, const LineSink& line,
                        const EventSink& event) {
    // Both are indices into this call's `bytes`, so a run cannot outlive the call, whereas m_state
    // and m_event do. For 65 255 255 66 the sink gets 65, then 255 66: the second 255 starts a run
    // that the 66 extends.
    std::size_t runStart = 0;
    std::size_t runEnd = 0;  // the run of line bytes still to hand over: [runStart, runEnd)
    // Line bytes that arrive unbroken are handed over as one piece of `bytes`; a doubled 0xFF
    // breaks the piece, since only one of its bytes is line data.
    const auto flush = [&] {
        if (runEnd > runStart && line) line(bytes.subspan(runStart, runEnd - runStart));
        runStart = runEnd;
    };
    const auto emit = [&](TelnetEvent e) {
        flush();
        if (event) event(e);
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint8_t b = bytes[i];
        switch (m_state) {
            case State::Data:
                if (b == kTelnetIac) {
                    flush();
                    m_state = State::Iac;
                } else {
                    // A gap since the last line byte means that part of a command stood between,
                    // so the run starts afresh here.
                    if (runEnd != i) runStart = i;
                    runEnd = i + 1;
                }
                break;
            case State::Iac:
                if (b == kTelnetIac) {
                    // IAC IAC: one data byte 0xFF, the second of the pair.
                    runStart = i;
                    runEnd = i + 1;
                    m_state = State::Data;
                } else if (IsNegotiation(b)) {
                    // Held in a member, since the option byte may come with the next read.
                    m_event = {b, 0, {}};
                    m_state = State::Option;
                } else if (b == kTelnetSb) {
                    m_event = {kTelnetSb, 0, {}};
                    m_state = State::SubOption;
                } else {
                    m_state = State::Data;
                    emit({b, 0, {}});
                }
                break;
            case State::Option:
                m_event.Option = b;
                m_state = State::Data;
                emit(std::exchange(m_event, {}));
                break;
            case State::SubOption:
                m_event.Option = b;
                m_state = b == kTelnetIac ? State::SubIac : State::SubData;
                break;
            case State::SubData:
                if (b == kTelnetIac)
                    m_state = State::SubIac;
                else
                    KeepSubByte(b);
                break;
            case State::SubIac:
                if (b == kTelnetIac) {
                    KeepSubByte(b);
                    m_state = State::SubData;
                } else if (b == kTelnetSe) {
                    m_state = State::Data;
                    TelnetEvent done = std::exchange(m_event, {});
                    if (!std::exchange(m_tooLong, false)) emit(std::move(done));
                } else {
                    // A command inside a sub-negotiation ends it unfinished; the sub-negotiation
                    // is dropped and the command is read as one.
                    m_event = {};
                    m_tooLong = false;
                    m_state = State::Iac;
                    // Reads this byte again in state Iac, its IAC being consumed already: 255 250
                    // 44 1 255 253 0 yields just the event DO 0. With i at 0 the decrement wraps
                    // around and the loop's increment brings it back to 0.
                    --i;
                }
                break;
        }
    }
    // The rest of the run has to go out now, since its indices mean nothing in the next call.
    flush();
}

// Keeps up to 256 bytes, a doubled 0xFF counting as one. The 257th drops what was held and frees
// its memory; m_tooLong then swallows the rest until the sub-negotiation ends.
void TelnetFilter::KeepSubByte(std::uint8_t b) {
    if (m_tooLong) return;
    if (m_event.Data.size() < kMaxSubNegotiationBytes) {
        m_event.Data.push_back(b);
        return;
    }
    m_tooLong = true;
    m_event.Data.clear();
    m_event.Data.shrink_to_fit();
}

void TelnetFilter::Reset() {
    m_state = State::Data;
    m_event = {};
    m_tooLong = false;
}

// --- TelnetOptions ------------------------------------------------------------------------

TelnetOptions::TelnetOptions(std::vector<std::uint8_t> ownOptions,
                             std::vector<std::uint8_t> peerOptions) {
    // Options not listed stay unsupported, and Answer turns down requests to enable them. An
    // option byte can index all 256 entries, so no value is out of range.
    for (const std::uint8_t o : ownOptions) m_own[o].Supported = true;
    for (const std::uint8_t o : peerOptions) m_peer[o].Supported = true;
}

// Marks the option as asked but not enabled; that follows when Answer sees the other end agree. An
// offer sent without this mark would have its agreement answered like a new request.
std::vector<std::uint8_t> TelnetOptions::Request(std::uint8_t verb, std::uint8_t option) {
    Side& side = verb == kTelnetWill || verb == kTelnetWont ? m_own[option] : m_peer[option];
    side.Asked = true;
    return TelnetNegotiation(verb, option);
}

// Replies when the other end changes the state by its own wish, or to refuse an unsupported
// option. After this end's WILL 44, a DO 44 enables the option and yields nothing; the same DO 44
// unasked yields WILL 44, and a repeat of it yields nothing.
std::vector<std::uint8_t> TelnetOptions::Answer(std::uint8_t verb, std::uint8_t option) {
    // DO/DONT ask this end to act; WILL/WONT tell what the other end does.
    const bool aboutOwn = verb == kTelnetDo || verb == kTelnetDont;
    const bool enable = verb == kTelnetDo || verb == kTelnetWill;
    Side& side = aboutOwn ? m_own[option] : m_peer[option];
    const std::uint8_t yes = aboutOwn ? kTelnetWill : kTelnetDo;
    const std::uint8_t no = aboutOwn ? kTelnetWont : kTelnetDont;
    const bool asked = std::exchange(side.Asked, false);
    if (enable) {
        if (!side.Supported) return TelnetNegotiation(no, option);
        if (side.Enabled) return {};
        side.Enabled = true;
        return asked ? std::vector<std::uint8_t>{} : TelnetNegotiation(yes, option);
    }
    if (!side.Enabled) return {};
    side.Enabled = false;
    return asked ? std::vector<std::uint8_t>{} : TelnetNegotiation(no, option);
}

// --- ComPortClient ------------------------------------------------------------------------

ComPortClient::ComPortClient()
    : m_options({kOptionBinary, kOptionSuppressGoAhead, kOptionComPort},
                {kOptionBinary, kOptionSuppressGoAhead}) {}

// COM-PORT-OPTION is offered one way, as this end's own. A server's WILL 44 is therefore answered
// with DONT 44 and leaves m_control as it was.
std::vector<std::uint8_t> ComPortClient::Start() {
    std::vector<std::uint8_t> out;
    for (const auto& [verb, option] :
         {std::pair{kTelnetWill, kOptionComPort}, std::pair{kTelnetWill, kOptionBinary},
          std::pair{kTelnetDo, kOptionBinary}, std::pair{kTelnetWill, kOptionSuppressGoAhead},
          std::pair{kTelnetDo, kOptionSuppressGoAhead}}) {
        const auto part = m_options.Request(verb, option);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

void ComPortClient::Receive(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& line,
                            std::vector<std::uint8_t>& reply) {
    m_filter.Feed(
        bytes,
        [&](std::span<const std::uint8_t> run) { line.insert(line.end(), run.begin(), run.end()); },
        [&](const TelnetEvent& event) { OnEvent(event, reply); });
}

void ComPortClient::OnEvent(const TelnetEvent& event, std::vector<std::uint8_t>& reply) {
    if (IsNegotiation(event.Verb)) {
        // Answer has to come first, since it updates the state that OwnEnabled reads below. A DONT
        // 44 also turns an earlier Accepted into Refused.
        const auto answer = m_options.Answer(event.Verb, event.Option);
        reply.insert(reply.end(), answer.begin(), answer.end());
        if (event.Option != kOptionComPort) return;
        if (m_options.OwnEnabled(kOptionComPort))
            m_control = Control::Accepted;
        else if (event.Verb == kTelnetDont || event.Verb == kTelnetWont)
            m_control = Control::Refused;
        return;
    }
    if (event.Verb != kTelnetSb || event.Option != kOptionComPort || event.Data.empty()) return;
    // Only the acknowledgements of the four settings matter here; the server's notices
    // (line state, modem state, flow control) are taken out of the stream and let be.
    const int command = event.Data.front() - kServerReply;
    // Codes 101 to 104 become 1 to 4; a code below 100 turns negative in int and is dropped.
    if (command < kSetBaudRate || command > kSetStopSize) return;
    m_answered[static_cast<std::size_t>(command - 1)] =
        std::vector<std::uint8_t>(event.Data.begin() + 1, event.Data.end());
}

// Clears the earlier acknowledgements, so SettingsAnswered is false until all four have been
// answered again. The loop relies on the commands running from 1 to 4.
std::vector<std::uint8_t> ComPortClient::SendSettings(const link::PortSettings& settings) {
    for (std::uint8_t command = kSetBaudRate; command <= kSetStopSize; ++command) {
        m_asked[command - 1] = SettingValue(command, settings);
        m_answered[command - 1].reset();
    }
    return EncodeLineSettings(settings);
}

bool ComPortClient::SettingsAnswered() const {
    for (const auto& answer : m_answered)
        if (!answer) return false;
    return true;
}

// Compares byte for byte: a server asked for 19200 that answers 9600 has answered, but has not
// taken the setting.
bool ComPortClient::SettingsTaken() const {
    for (std::size_t i = 0; i < m_asked.size(); ++i)
        if (!m_answered[i] || *m_answered[i] != m_asked[i]) return false;
    return true;
}

// --- ComPortServer ------------------------------------------------------------------------

ComPortServer::ComPortServer(const link::PortSettings& line)
    : m_options({kOptionBinary, kOptionSuppressGoAhead},
                {kOptionBinary, kOptionSuppressGoAhead, kOptionComPort}),
      m_line(line) {}

// COM-PORT-OPTION is left to the client to offer; Answer then replies to its WILL 44 with DO 44.
std::vector<std::uint8_t> ComPortServer::Start() {
    std::vector<std::uint8_t> out;
    for (const auto& [verb, option] :
         {std::pair{kTelnetWill, kOptionBinary}, std::pair{kTelnetDo, kOptionBinary},
          std::pair{kTelnetWill, kOptionSuppressGoAhead}}) {
        const auto part = m_options.Request(verb, option);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

void ComPortServer::Receive(
    std::span<const std::uint8_t> bytes,
    const std::function<void(std::span<const std::uint8_t>, const link::PortSettings&)>& line,
    std::vector<std::uint8_t>& reply) {
    m_filter.Feed(
        bytes,
        [&](std::span<const std::uint8_t> run) {
            // m_line is read as each run is handed over, and the filter keeps the order of the
            // stream, so bytes sent ahead of a new baud rate still come with the old one.
            if (line) line(run, m_line);
        },
        [&](const TelnetEvent& event) { OnEvent(event, reply); });
}

void ComPortServer::OnEvent(const TelnetEvent& event, std::vector<std::uint8_t>& reply) {
    if (IsNegotiation(event.Verb)) {
        const auto answer = m_options.Answer(event.Verb, event.Option);
        reply.insert(reply.end(), answer.begin(), answer.end());
        return;
    }
    // Until the client's WILL 44 has been accepted, its settings are neither applied nor answered.
    if (event.Verb != kTelnetSb || event.Option != kOptionComPort || event.Data.empty() ||
        !ComPortEnabled())
        return;
    const std::uint8_t command = event.Data.front();
    if (command < kSetBaudRate || command > kSetStopSize) return;
    // Whether the value was taken shows only in m_line: a data size of 9 on a line with 8 is
    // answered with 102 and the value 8.
    ApplySetting(command, std::vector<std::uint8_t>(event.Data.begin() + 1, event.Data.end()));
    // The answer carries the value now in force: the one asked for when it was taken, the
    // old one when it was not (or when the client only asked, with 0).
    const auto answer = ComPortCommand(static_cast<std::uint8_t>(command + kServerReply),
                                       SettingValue(command, m_line));
    reply.insert(reply.end(), answer.begin(), answer.end());
}

// A value of the wrong length or out of range leaves m_line as it was; the caller answers all the
// same.
void ComPortServer::ApplySetting(std::uint8_t command, const std::vector<std::uint8_t>& value) {
    if (command == kSetBaudRate) {
        if (value.size() != 4) return;
        const std::uint32_t baud = (std::uint32_t{value[0]} << 24) |
                                   (std::uint32_t{value[1]} << 16) |
                                   (std::uint32_t{value[2]} << 8) | value[3];
        // Checked while still unsigned, since four bytes can hold more than an int takes. Zero
        // fails the check and so works as a query.
        if (baud > 0 && baud <= 4'000'000) m_line.Baud = static_cast<int>(baud);
        return;
    }
    if (value.size() != 1) return;
    const std::uint8_t v = value[0];
    switch (command) {
        case kSetDataSize:
            if (v >= 5 && v <= 8) m_line.DataBits = v;
            break;
        case kSetParity:
            // Mark and space parity (4, 5) are not in the controllers' formats.
            if (v == kParityNone) m_line.Parity = link::Parity::None;
            if (v == kParityOdd) m_line.Parity = link::Parity::Odd;
            if (v == kParityEven) m_line.Parity = link::Parity::Even;
            break;
        case kSetStopSize:
            // 3 is one and a half stop bits, which the line does not have.
            if (v == 1 || v == 2) m_line.StopBits = v;
            break;
        default:
            break;
    }
}

}  // namespace korvex::platform
