// Telnet COM-port control (RFC 2217), the protocol of serial device servers that take the
// line settings from the program: the bytes of the line travel as Telnet data, with 0xFF
// doubled; Telnet commands and sub-negotiations travel in the same stream and never reach the
// line. Both ends live here, without Qt: the program's end (ComPortClient, used by
// QtSerialPort) and the server's end (ComPortServer, used by korvex-sim --rfc2217).
//
// The client offers COM-PORT-OPTION (WILL 44) and BINARY and SUPPRESS-GO-AHEAD both ways; the
// server accepts with DO 44 or refuses with DONT 44. The client then sends its line settings
// as sub-negotiations IAC SB 44 <command> <value> IAC SE:
//   SET-BAUDRATE 1, 4 bytes big-endian; SET-DATASIZE 2, 5..8; SET-PARITY 3, 1 none, 2 odd,
//   3 even; SET-STOPSIZE 4, 1 or 2.
// The server answers each with the value it now uses, under the command + 100.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "link/serial_port.h"

namespace korvex::platform {

inline constexpr std::uint8_t kTelnetIac = 255;
inline constexpr std::uint8_t kTelnetDont = 254;
inline constexpr std::uint8_t kTelnetDo = 253;
inline constexpr std::uint8_t kTelnetWont = 252;
inline constexpr std::uint8_t kTelnetWill = 251;
inline constexpr std::uint8_t kTelnetSb = 250;
inline constexpr std::uint8_t kTelnetSe = 240;

inline constexpr std::uint8_t kOptionBinary = 0;
inline constexpr std::uint8_t kOptionSuppressGoAhead = 3;
inline constexpr std::uint8_t kOptionComPort = 44;

inline constexpr std::uint8_t kSetBaudRate = 1;
inline constexpr std::uint8_t kSetDataSize = 2;
inline constexpr std::uint8_t kSetParity = 3;
inline constexpr std::uint8_t kSetStopSize = 4;
// A server's answer to a command carries the command plus this.
inline constexpr std::uint8_t kServerReply = 100;

// One thing the other end said that is not line data.
struct TelnetEvent {
    // kTelnetWill .. kTelnetDont, kTelnetSb, or a two-byte command (NOP 241, GA 249, ...).
    std::uint8_t Verb = 0;
    std::uint8_t Option = 0;  // of a negotiation or a sub-negotiation
    std::vector<std::uint8_t>
        Data;  // of a sub-negotiation: what follows the option, IAC IAC undone

    bool operator==(const TelnetEvent&) const = default;
};

// Line bytes as they go over the connection: each 0xFF doubled.
std::vector<std::uint8_t> EscapeLineBytes(std::span<const std::uint8_t> bytes);
// IAC VERB OPTION.
std::vector<std::uint8_t> TelnetNegotiation(std::uint8_t verb, std::uint8_t option);
// IAC SB 44 COMMAND VALUE IAC SE, with 0xFF in the value doubled.
std::vector<std::uint8_t> ComPortCommand(std::uint8_t command, std::span<const std::uint8_t> value);
// The value bytes of one of the four line settings (kSetBaudRate .. kSetStopSize).
std::vector<std::uint8_t> SettingValue(std::uint8_t command, const link::PortSettings& settings);
// The four settings in the order SET-BAUDRATE, SET-DATASIZE, SET-PARITY, SET-STOPSIZE; with
// `reply` the server's acknowledgements of them (command + 100).
std::vector<std::uint8_t> EncodeLineSettings(const link::PortSettings& settings,
                                             bool reply = false);

// The longest sub-negotiation a server sends that the program reads (a setting is 1 to 4
// bytes, a server's signature text some tens); a longer one is taken out of the stream
// unread, whatever its length, so a server cannot fill the program's memory with one.
inline constexpr std::size_t kMaxSubNegotiationBytes = 256;

// Splits what arrives over the connection into line bytes and Telnet events, in their order.
// A command or sub-negotiation may be split across reads: the filter keeps its place.
class TelnetFilter {
  public:
    using LineSink = std::function<void(std::span<const std::uint8_t>)>;
    using EventSink = std::function<void(const TelnetEvent&)>;
    // Line bytes come in runs, each run before the event that ends it.
    void Feed(std::span<const std::uint8_t> bytes, const LineSink& line, const EventSink& event);
    void Reset();
    // The bytes of an unfinished sub-negotiation held so far.
    std::size_t HeldBytes() const { return m_event.Data.size(); }

  private:
    enum class State { Data, Iac, Option, SubOption, SubData, SubIac };
    void KeepSubByte(std::uint8_t b);

    State m_state = State::Data;
    TelnetEvent m_event;
    bool m_tooLong = false;  // the sub-negotiation under way is dropped at its end
};

// Which options one end does itself and lets the other end do, and where each stands. A
// request is never answered again once agreed, so two ends cannot answer each other forever.
class TelnetOptions {
  public:
    TelnetOptions(std::vector<std::uint8_t> ownOptions, std::vector<std::uint8_t> peerOptions);
    // IAC VERB OPTION for a WILL or DO of this end; the answer is awaited.
    std::vector<std::uint8_t> Request(std::uint8_t verb, std::uint8_t option);
    // The answer to the other end's negotiation (empty when none is due).
    std::vector<std::uint8_t> Answer(std::uint8_t verb, std::uint8_t option);
    bool OwnEnabled(std::uint8_t option) const { return m_own[option].Enabled; }
    bool PeerEnabled(std::uint8_t option) const { return m_peer[option].Enabled; }

  private:
    struct Side {
        bool Supported = false;
        bool Enabled = false;
        bool Asked = false;  // this end asked and waits for the answer
    };
    std::array<Side, 256> m_own{};   // WILL/WONT of this end, DO/DONT of the other
    std::array<Side, 256> m_peer{};  // DO/DONT of this end, WILL/WONT of the other
};

// The program's end of the connection.
class ComPortClient {
  public:
    enum class Control { Waiting, Accepted, Refused };

    ComPortClient();
    // The offers that open the connection.
    std::vector<std::uint8_t> Start();
    // Bytes from the server: line bytes are appended to `line`, what must be answered to
    // `reply`.
    void Receive(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& line,
                 std::vector<std::uint8_t>& reply);
    // Whether the server took COM-PORT-OPTION (DO 44) or refused it (DONT 44 or WONT 44).
    Control State() const { return m_control; }
    // The four settings; their acknowledgements are awaited from now on.
    std::vector<std::uint8_t> SendSettings(const link::PortSettings& settings);
    // All four settings sent last have been acknowledged ...
    bool SettingsAnswered() const;
    // ... with the values asked for.
    bool SettingsTaken() const;

  private:
    void OnEvent(const TelnetEvent& event, std::vector<std::uint8_t>& reply);

    TelnetFilter m_filter;
    TelnetOptions m_options;
    Control m_control = Control::Waiting;
    // Per setting (index command - 1): the value asked for and the value acknowledged.
    std::array<std::vector<std::uint8_t>, 4> m_asked;
    std::array<std::optional<std::vector<std::uint8_t>>, 4> m_answered;
};

// The server's end: the line settings follow what the client sets.
class ComPortServer {
  public:
    explicit ComPortServer(const link::PortSettings& line);
    // The server's own offers when a client connects.
    std::vector<std::uint8_t> Start();
    // Bytes from the client: each run of line bytes goes to `line` with the settings in force
    // when it arrived; answers and acknowledgements are appended to `reply`.
    void Receive(
        std::span<const std::uint8_t> bytes,
        const std::function<void(std::span<const std::uint8_t>, const link::PortSettings&)>& line,
        std::vector<std::uint8_t>& reply);
    const link::PortSettings& Line() const { return m_line; }
    bool ComPortEnabled() const { return m_options.PeerEnabled(kOptionComPort); }

  private:
    void OnEvent(const TelnetEvent& event, std::vector<std::uint8_t>& reply);
    void ApplySetting(std::uint8_t command, const std::vector<std::uint8_t>& value);

    TelnetFilter m_filter;
    TelnetOptions m_options;
    link::PortSettings m_line;
};

}  // namespace korvex::platform
