// Link re-configuration of a KVN on the main port: the controller is told a new station
// address and character format (register 0x470B), the PC follows it there, and the automatic
// synchronisation flag (0x4722) is written. The station is identified first: on the other
// families these registers are alarm settings (or the KVL's RTD gain), which a re-configuration
// would silently overwrite.
//
// Steps: 0 decides, 1 the settings write (skipped when nothing changes), 2 the synchronisation
// write, 3 done. Each write goes out with the controller's current settings and must come back
// as its exact echo; the first wait is 18 ticks, then 2 ticks after the last character. The
// adapter's copy of a request is skipped (link/reply_assembly.h), and a frame that answers
// another request (a device server's copy of an earlier reply) is passed over.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/main_port_router.h"
#include "link/program_state.h"

namespace korvex::setup {

inline constexpr int kMinStation = 1;
inline constexpr int kMaxStation = 247;
inline constexpr int kReconfigFirstWaitTicks = 18;
// How long the notices stay up: the 500 ms one gives the controller time to settle on its new
// settings before the next write reaches it there.
inline constexpr int kChangingNoticeMs = 500;
inline constexpr int kSyncNoticeMs = 3000;
inline constexpr int kReconfigSteps = 3;

// A controller's station and character format.
struct ControllerLink {
    int Station = 1;
    int Baud = 9600;
    int DataBits = 8;
    int ParityCode = 0;  // 0 none, 1 even, 2 odd
    int StopBits = 1;
    bool Rtu = false;

    bool operator==(const ControllerLink&) const = default;
};

// The format byte of 0x470B: bit 0 one stop bit, bit 1 RTU, bits 2-3 parity code, bits 4-6 baud
// index (2400 .. 38400), bit 7 seven data bits.
std::uint8_t ControllerFormatByte(const ControllerLink& link);
// The frame text of a write before its check: ":" + station + "06" + register + value.
std::string ReconfigWriteText(int station, std::uint16_t reg, std::uint16_t value);
// The bytes on the wire for a write text: 17 ASCII characters or 8 RTU bytes.
std::vector<std::uint8_t> ReconfigFrame(const std::string& text, bool rtu);

// The character-format rules of the settings lists: RTU takes 8 data bits; 8 data bits with
// parity take one stop bit; 7 data bits without parity take two. Returns what was changed, one
// text per rule applied, empty when the settings were consistent.
std::vector<std::string> MakeConsistent(ControllerLink& link);
// Empty when the settings can be used; else the operator's text for the first bad field.
std::string LinkProblem(const ControllerLink& link);

enum class ReconfigNotice { Changing, SyncSet };
enum class ReconfigEnd {
    Done,
    TimeOut,    // 接收愈时,设定失败
    DataError,  // 资料错误,设定失败: not the echo (an exception reply included)
    NotKvn,     // the station is no KVN: nothing was written
    BadInput,   // a station or setting out of range: nothing was sent
    PortError,  // the port is in use or cannot be opened
};

class Reconfiguration {
  public:
    Reconfiguration(link::ProgramState& state, link::MainPortRouter& router);
    ~Reconfiguration();
    Reconfiguration(const Reconfiguration&) = delete;
    Reconfiguration& operator=(const Reconfiguration&) = delete;

    // What the controller uses now; after an echoed settings write, what it was given.
    ControllerLink Current;
    ControllerLink New;
    bool Sync = false;
    // Opened instead of the COM number of the link settings when not empty.
    std::string DevicePath;

    int Step() const { return m_step; }
    bool SyncWritten() const { return m_syncWritten; }
    bool Running() const { return m_phase != Phase::Idle; }
    // The model letter the station reported at the last identification.
    std::uint8_t Model() const { return m_model; }

    // Starts at step 0 with Current and New as they stand. False when nothing was sent (Ended
    // has said why).
    bool Start();
    // Only asks the station at Current who it is, writing nothing: Ended says Done when a KVN
    // answers there (the check after a re-configuration), else NotKvn or TimeOut.
    bool Identify();
    // The notice shown by ShowNotice has closed: the sequence goes on.
    void NoticeClosed();
    // Stops at once: the port is closed and freed; what arrives later sends nothing.
    void Abandon();
    // The device went away (MainPortRouter::PortLost): the sequence ends with PortError.
    void PortLost(const link::PortError& error);

    std::function<void(std::string_view)> ShowStatus;
    std::function<void(int step)> ShowProgress;
    // The owner shows the notice and calls NoticeClosed after kChangingNoticeMs / kSyncNoticeMs.
    // Without it the sequence goes straight on, with no pause for the controller to settle.
    std::function<void(ReconfigNotice)> ShowNotice;
    // Current has taken the new settings (the station field shows the new station).
    std::function<void(const ControllerLink&)> CurrentChanged;
    std::function<void(ReconfigEnd, const std::string& message)> Ended;

  private:
    enum class Phase { Idle, Identifying, Writing, Notice };

    bool Begin(bool identifyOnly);
    void NextStep();
    void SendWrite();
    bool Send(const std::vector<std::uint8_t>& bytes);
    void HandleReply();
    bool AnswersAnother() const;
    void HandleIdentification();
    void Finish(ReconfigEnd end, std::string message);

    link::ProgramState& m_state;
    link::MainPortRouter& m_router;
    Phase m_phase = Phase::Idle;
    int m_step = 0;
    bool m_syncWritten = false;
    std::uint8_t m_model = 0xFF;
    bool m_handlerInstalled = false;
    bool m_identifyOnly = false;
    std::vector<std::uint8_t> m_sentBody;  // the request without its check
    std::string m_sentText;                // the ASCII frame without CR LF
    std::vector<std::uint8_t> m_sentBytes;
};

}  // namespace korvex::setup
