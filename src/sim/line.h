// A line of simulated controllers: it hears what a master writes (with the master's port
// settings), frames it as Modbus ASCII, RTU or boot-loader bytes, lets the controller that
// is addressed and listening with the same settings answer, one reply at a time, and can make
// the line as bad as a real one (fault injection, with counters of what it did).
//
// Framing, as the controllers do it:
// - ASCII: a frame runs from ':' to LF; a new ':' starts over. A frame with a wrong LRC, an odd
//   number of digits, lower-case or other characters is ignored, as a real slave ignores it.
// - RTU: the length follows from the function (01 to 06, 0x67, 0x68: 8 bytes; 0x0F and 0x10:
//   9 + byte count); any other function ends with 3.5 characters of silence at the master's
//   baud. A candidate with a wrong CRC loses its first byte and the search goes on, so garbage
//   in front of a request does not hide the request.
// - Boot loader: while a controller is in its boot loader, bytes at its 38400 8N1 are its
//   binary frames (0x01, command, length, data, checksum); bytes before 0x01 are dropped.
// Bytes the master sends with settings that nobody listens with are noise and only counted.
//
// A controller's own time: a request that keeps it at work (Controller::ActingMs: the KV7's end
// of a program download, the boot loader's erase) is answered that much later, and one that
// makes it settle (Controller::SettlingMs: a KVN taking new link settings) leaves it deaf for
// that long once its reply is out (counted as Settling).
//
// One reply at a time: from the end of a request until the last byte of its reply is out the
// controllers are busy, and a request that ends in that time is ignored (counted as Busy), as
// on a half-duplex line where the master talks over a controller. The moment a reply is due and
// the end of the busy time come from one reading of the clock, so a master that answers the
// moment a reply is in is never taken for one that talked over it.
//
// Time: on a MicroScheduler (the simulator's own loop) wire time, turnaround and silence are
// kept in microseconds; on a plain link::Scheduler (a ManualClock in the tests) the same
// microseconds are handed over rounded up to whole milliseconds once per chunk.
//
// Live values follow the scheduler's time lazily: every controller is advanced by the time
// that passed, in steps of 100 ms, whenever a request arrives (or CatchUp is called). No
// periodic task runs, so a ManualClock can still run to idle and every run is the same.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "link/clock.h"
#include "link/serial_port.h"
#include "sim/controller.h"
#include "sim/line_format.h"
#include "sim/micro_scheduler.h"

namespace korvex::sim {

class SimPort;

// What can go wrong with a reply.
enum class FaultKind {
    NoReply,       // the controller acts but its reply never comes
    LateReply,     // the reply comes FaultConfig::LateByMs later than it should
    CorruptCheck,  // the LRC, CRC or boot-loader checksum is wrong
    WrongStation,  // the reply carries another station address (its check fits it)
    Split,         // the reply comes in several chunks with gaps between them
    StrayBytes,    // bytes of line noise come before the reply
    Truncate,      // the end of the reply is missing
    // The controller refuses the request without acting on it: an exception reply (the
    // function byte | 0x80 and FaultConfig::ExceptionCode) instead of its answer. Modbus only.
    Exception,
    // The reply goes out a second time, FaultConfig::DuplicateByMs after the first copy ended
    // (a repeater or device server that sends a frame twice).
    Duplicate,
    // Just before its reply the station's previous reply goes out again (a device server
    // replaying a stale buffer), the real reply right behind it.
    Previous,
    // The master hears its own request back at once, before any reply, as a 2-wire RS-485
    // adapter does; also for requests nobody answers. Strikes through the line's rule for every
    // request heard, and through a station's rule for the requests addressed to it.
    Echo,
};
inline constexpr std::size_t kFaultKindCount = 11;
inline constexpr std::array<FaultKind, kFaultKindCount> kFaultKinds = {
    FaultKind::NoReply,    FaultKind::LateReply, FaultKind::CorruptCheck, FaultKind::WrongStation,
    FaultKind::Split,      FaultKind::StrayBytes, FaultKind::Truncate,    FaultKind::Exception,
    FaultKind::Duplicate, FaultKind::Previous,   FaultKind::Echo};

// "no-reply", "late-reply", "corrupt-check", "wrong-station", "split", "stray-bytes",
// "truncate", "exception", "duplicate", "previous", "echo": the names of the scenario file and
// of the simulator's messages.
std::string_view FaultKindName(FaultKind kind);
std::optional<FaultKind> ParseFaultKind(std::string_view name);

// When a fault strikes a reply: the next `Count` replies in any case, then each reply with
// `Probability` (0 to 1) drawn from the line's seeded generator.
struct FaultRule {
    double Probability = 0.0;
    int Count = 0;

    bool Active() const { return Probability > 0.0 || Count > 0; }
    bool operator==(const FaultRule&) const = default;
};

struct FaultConfig {
    std::array<FaultRule, kFaultKindCount> Rules{};
    int LateByMs = 1000;
    int SplitChunks = 3;  // at least 2
    int SplitGapMs = 10;
    std::vector<std::uint8_t> StrayBytes = {0x00, 0xFF};
    int TruncateBy = 2;  // bytes cut off the end; at least one byte of the reply is left
    // The address a wrong-station reply carries; none: the next address (247 is followed by 1).
    std::optional<std::uint8_t> WrongStation;
    // The code of an injected exception reply (02 illegal data address by default).
    std::uint8_t ExceptionCode = 2;
    // How long after the end of a reply its duplicate starts.
    int DuplicateByMs = 60;

    FaultRule& Rule(FaultKind kind) { return Rules[static_cast<std::size_t>(kind)]; }
    const FaultRule& Rule(FaultKind kind) const { return Rules[static_cast<std::size_t>(kind)]; }
    bool operator==(const FaultConfig&) const = default;
};

// What the line saw and did, so that a test can hold it against what the program counted.
// Noise on a line that babbles: `Bytes` (random bytes when empty) reach the master every
// `EveryMs`, whether anything is asked or not.
struct BabbleConfig {
    int EveryMs = 3;  // at least 1
    std::vector<std::uint8_t> Bytes;
    bool operator==(const BabbleConfig&) const = default;
};

struct LineCounters {
    // Well-formed requests addressed to a controller that listens with the master's settings
    // (a broadcast counts once), and boot-loader frames for a controller in its boot loader.
    int Heard = 0;
    // Replies that went out on the wire, faulty ones included.
    int Answered = 0;
    // Heard but not answered: broadcasts, requests the controller does not answer, no-reply
    // faults and requests that came while the line was busy.
    int Ignored = 0;
    int Busy = 0;        // of Ignored: ended while a reply was still on its way
    int Settling = 0;    // of Ignored: came while the controller settled on new link settings
    int Broadcasts = 0;  // of Heard and Ignored: station 0
    // Frames with a wrong LRC or CRC, malformed ASCII text, and stretches of RTU or boot-loader
    // garbage dropped while searching for the next frame (one per stretch).
    int BadFrames = 0;
    // Well-formed requests for a station that is not on the line with those settings.
    int NotAddressed = 0;
    // Bytes sent with settings that no controller listens with.
    int NoiseBytes = 0;
    // Bytes of babble sent to the master.
    int BabbleBytes = 0;
    std::array<int, kFaultKindCount> Injected{};

    int InjectedOf(FaultKind kind) const { return Injected[static_cast<std::size_t>(kind)]; }
};

struct LineTiming {
    // Characters take their time on the wire: 1 start bit, the data bits, the parity bit and
    // the stop bits each, at the baud of the controller's format. A reply then reaches the
    // master no earlier than the request's and the reply's characters take.
    bool WireTime = false;
    // From the end of a request to the first character of its reply, unless a controller has
    // its own (SetTurnaround).
    int TurnaroundMs = 0;
    // The least silence that ends an RTU frame of unknown length: over a pseudo-terminal the
    // bytes of one write may be read in pieces a few milliseconds apart.
    int MinSilenceMs = 0;

    bool operator==(const LineTiming&) const = default;
};

class SimLine {
  public:
    explicit SimLine(link::Scheduler& scheduler);
    ~SimLine();
    SimLine(const SimLine&) = delete;
    SimLine& operator=(const SimLine&) = delete;

    // Controllers stay in the order they were added. Two controllers may share an address
    // when they listen with different settings (a scan across settings finds both); when both
    // hear a request the first one answers.
    Controller& Add(Family family, std::uint8_t station,
                    LineFormat format = LineFormat::ProgramDefault());
    // The first controller whose address is `station` now (a re-configured controller is
    // found at its new address).
    Controller* Find(std::uint8_t station);
    std::vector<Controller*> Controllers();
    // The fixed words (unlock, command words, option bytes) of controllers added from now on.
    void SetControllerWords(const link::ControllerWords& words);

    // The master's bytes, as they reach the line, with the settings of the master's port.
    void Receive(std::span<const std::uint8_t> bytes, const link::PortSettings& master);
    // Where the line's replies go: bytes reach the master `delayMs` from now (rounded up).
    std::function<void(std::vector<std::uint8_t> bytes, std::int64_t delayMs)> Transmit;
    // Used instead of Transmit when set: bytes reach the master at `atUs` on the line's clock
    // (NowUs), to the microsecond.
    std::function<void(std::vector<std::uint8_t> bytes, std::int64_t atUs)> TransmitAt;
    // The line's clock: the MicroScheduler's microseconds, or the scheduler's milliseconds x 1000.
    std::int64_t NowUs() const;
    // One line per request, reply and injected fault, for a person watching the line.
    std::function<void(const std::string& text)> Trace;

    // Over a pseudo-terminal only the baud rate and stop bits of the master can be seen.
    bool SeesCharacterFormat = true;

    // --- timing -----------------------------------------------------------------------------
    void SetTiming(const LineTiming& timing);
    const LineTiming& Timing() const;
    // A controller's own turnaround; nullopt: the line's.
    bool SetTurnaround(const Controller& controller, std::optional<int> ms);
    // The time `characters` take at `format`, in whole milliseconds or microseconds rounded up.
    static std::int64_t WireTimeMs(std::size_t characters, const LineFormat& format);
    static std::int64_t WireTimeUs(std::size_t characters, const LineFormat& format);
    static int BitsPerCharacter(const LineFormat& format);

    // --- live values ------------------------------------------------------------------------
    // Advances every controller to the scheduler's time now. Gaps over 10 minutes are cut to
    // 10 minutes: the process has long settled by then.
    void CatchUp();

    // --- faults -----------------------------------------------------------------------------
    // Faults of the whole line, and of one controller. A fault strikes a reply when the
    // controller's rule or the line's says so (the controller's count is used up first); its
    // amounts (late by, chunks, stray bytes ...) come from the configuration whose rule struck.
    FaultConfig& LineFaults();
    FaultConfig* Faults(const Controller& controller);
    // Seeds the generator behind fault probabilities; the same seed gives the same faults.
    void SetSeed(std::uint32_t seed);
    // The line babbles from now on (nullopt: it stops).
    void SetBabble(std::optional<BabbleConfig> babble);

    // --- counters ---------------------------------------------------------------------------
    const LineCounters& Counters() const;
    // The counts of one controller: Heard, Answered, Ignored, Busy, Settling, Broadcasts,
    // Injected.
    LineCounters CountersOf(const Controller& controller) const;
    void ResetCounters();

    link::Scheduler& GetScheduler() { return m_scheduler; }

  private:
    class Impl;
    link::Scheduler& m_scheduler;
    std::unique_ptr<Impl> m_impl;
};

// Connects an in-process port to a line: what the program writes reaches the line with the
// port's settings, the line's replies reach the program.
void Attach(SimPort& port, SimLine& line);

}  // namespace korvex::sim
