#include "sim/line.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "link/frame_codec.h"
#include "sim/boot_loader.h"
#include "sim/line_frames.h"
#include "sim/sim_port.h"

namespace korvex::sim {

using namespace frames;

namespace {

constexpr std::int64_t kAdvanceStepMs = 100;
constexpr std::int64_t kMaxCatchUpMs = 10 * 60 * 1000;

constexpr std::array<std::string_view, kFaultKindCount> kFaultNames = {
    "no-reply", "late-reply",  "corrupt-check", "wrong-station", "split",   "stray-bytes",
    "truncate", "exception",   "duplicate",     "previous",      "echo"};

// The character format of a master's port settings (the framing is not in them).
LineFormat CharacterFormat(const link::PortSettings& s) {
    return {s.Baud, s.DataBits, s.Parity, s.StopBits, false};
}

// Microseconds as milliseconds with three decimals.
std::string UsText(std::int64_t us) {
    std::string fraction = std::to_string(us % 1000);
    fraction.insert(0, 3 - fraction.size(), '0');
    return std::to_string(us / 1000) + "." + fraction;
}

std::string SettingsText(const link::PortSettings& s) {
    return std::to_string(s.Baud) + " " + CharacterFormat(s).FormatText();
}

}  // namespace

std::string_view FaultKindName(FaultKind kind) {
    const auto i = static_cast<std::size_t>(kind);
    return i < kFaultNames.size() ? kFaultNames[i] : "?";
}

std::optional<FaultKind> ParseFaultKind(std::string_view name) {
    for (FaultKind k : kFaultKinds)
        if (FaultKindName(k) == name) return k;
    return std::nullopt;
}

struct LineEntry {
    std::unique_ptr<Controller> Unit;
    FaultConfig Faults;
    std::optional<int> TurnaroundMs;
    LineCounters Counters;
    // Until then the controller settles and hears nothing.
    std::int64_t DeafUntilUs = std::numeric_limits<std::int64_t>::min();
    // The reply last sent, as it went on the wire (a device server may replay it).
    std::vector<std::uint8_t> LastReply;
};

class SimLine::Impl {
  public:
    Impl(SimLine& line, link::Scheduler& scheduler)
        : m_line(line),
          m_scheduler(scheduler),
          m_micro(dynamic_cast<MicroScheduler*>(&scheduler)),
          m_advancedTo(scheduler.NowMs()) {}
    ~Impl() {
        *m_alive = false;
        m_scheduler.Cancel(m_silenceTask);
        m_scheduler.Cancel(m_babbleTask);
    }

    SimLine& m_line;
    link::Scheduler& m_scheduler;
    MicroScheduler* m_micro;  // null: the scheduler counts milliseconds only
    std::vector<std::unique_ptr<LineEntry>> m_entries;
    link::ControllerWords m_words;
    FaultConfig m_lineFaults;
    std::mt19937 m_rng{1};
    LineTiming m_timing;
    LineCounters m_counters;

    // What has arrived of the frame being received, and the settings it came with.
    std::optional<link::PortSettings> m_settings;
    std::string m_ascii;
    bool m_asciiOpen = false;
    std::vector<std::uint8_t> m_rtu;
    bool m_rtuGarbage = false;  // dropping a stretch of garbage: counted once
    std::vector<std::uint8_t> m_boot;
    bool m_bootGarbage = false;
    link::Scheduler::TaskId m_silenceTask = link::Scheduler::kNoTask;
    std::optional<BabbleConfig> m_babble;
    link::Scheduler::TaskId m_babbleTask = link::Scheduler::kNoTask;

    std::int64_t m_busyUntilUs = std::numeric_limits<std::int64_t>::min();
    std::int64_t m_advancedTo;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    LineEntry* EntryOf(const Controller& c) {
        for (auto& e : m_entries)
            if (e->Unit.get() == &c) return e.get();
        return nullptr;
    }

    void Log(const std::string& text) const {
        if (m_line.Trace) m_line.Trace(text);
    }

    bool Hears(const LineEntry& e, Framing framing, const link::PortSettings& master) const {
        const Controller& c = *e.Unit;
        const bool boot = c.InBootLoader();
        if ((framing == Framing::Boot) != boot) return false;
        const LineFormat format = c.ListeningFormat();
        if (!boot && format.Rtu != (framing == Framing::Rtu)) return false;
        return format.Hears(master, m_line.SeesCharacterFormat);
    }
    bool AnyHears(Framing framing, const link::PortSettings& master) const {
        for (const auto& e : m_entries)
            if (Hears(*e, framing, master)) return true;
        return false;
    }

    std::int64_t NowUs() const { return m_micro ? m_micro->NowUs() : m_scheduler.NowMs() * 1000; }

    // Runs `task` at `dueUs`; `nowUs` is the reading the due time was taken from.
    link::Scheduler::TaskId ScheduleAtUs(std::int64_t dueUs, std::int64_t nowUs,
                                         std::function<void()> task) {
        if (m_micro) return m_micro->ScheduleAtUs(dueUs, std::move(task));
        return m_scheduler.Schedule(CeilMs(dueUs - nowUs), std::move(task));
    }

    static std::int64_t CeilMs(std::int64_t us) { return us <= 0 ? 0 : (us + 999) / 1000; }

    bool Busy() const { return NowUs() < m_busyUntilUs; }

    // The request takes effect once its reply is out (at `atUs`); a controller that settles
    // then hears nothing for a while.
    static void TakeEffect(LineEntry& e, std::int64_t atUs) {
        e.Unit->AfterReply();
        if (const int ms = e.Unit->SettlingMs(); ms > 0) e.DeafUntilUs = atUs + ms * 1000LL;
    }
    bool Settling(const LineEntry& e) const { return NowUs() < e.DeafUntilUs; }

    void CatchUp() {
        const std::int64_t now = m_scheduler.NowMs();
        std::int64_t elapsed = now - m_advancedTo;
        if (elapsed < kAdvanceStepMs) return;
        if (elapsed > kMaxCatchUpMs) {
            m_advancedTo = now - kMaxCatchUpMs;
            elapsed = kMaxCatchUpMs;
        }
        const std::int64_t steps = elapsed / kAdvanceStepMs;
        for (auto& e : m_entries)
            for (std::int64_t i = 0; i < steps; ++i) e->Unit->Advance(kAdvanceStepMs);
        m_advancedTo += steps * kAdvanceStepMs;
    }

    // --- receiving ----------------------------------------------------------------------------

    void ResetFraming() {
        m_ascii.clear();
        m_asciiOpen = false;
        m_rtu.clear();
        m_rtuGarbage = false;
        m_boot.clear();
        m_bootGarbage = false;
        m_scheduler.Cancel(m_silenceTask);
        m_silenceTask = link::Scheduler::kNoTask;
    }

    void Receive(std::span<const std::uint8_t> bytes, const link::PortSettings& master) {
        CatchUp();
        // Bytes sent with other settings than the frame begun are garbage to that frame.
        if (!m_settings || *m_settings != master) {
            ResetFraming();
            m_settings = master;
        }
        const bool ascii = AnyHears(Framing::Ascii, master);
        const bool rtu = AnyHears(Framing::Rtu, master);
        const bool boot = AnyHears(Framing::Boot, master);
        if (!ascii && !rtu && !boot) {
            m_counters.NoiseBytes += static_cast<int>(bytes.size());
            Log("noise: " + std::to_string(bytes.size()) + " bytes at " + SettingsText(master) +
                ", which no controller listens with");
            return;
        }
        if (ascii) {
            FeedAscii(bytes);
        } else {
            m_ascii.clear();
            m_asciiOpen = false;
        }
        if (rtu) {
            m_rtu.insert(m_rtu.end(), bytes.begin(), bytes.end());
            ScanRtu();
        } else {
            m_rtu.clear();
        }
        if (boot) {
            m_boot.insert(m_boot.end(), bytes.begin(), bytes.end());
            ScanBoot();
        } else {
            m_boot.clear();
        }
        ArmSilence();
    }

    void BadFrame(Framing framing, std::span<const std::uint8_t> bytes, const char* why) {
        ++m_counters.BadFrames;
        Log(std::string("ignored ") + std::string(FramingName(framing)) + " frame (" + why +
            "): " + FrameText(framing, bytes));
    }

    void FeedAscii(std::span<const std::uint8_t> bytes) {
        for (std::uint8_t b : bytes) {
            if (b == ':') {
                if (m_asciiOpen && m_ascii.size() > 1)
                    BadFrame(Framing::Ascii, AsBytes(m_ascii), "cut short by a new ':'");
                m_ascii.assign(1, ':');
                m_asciiOpen = true;
                continue;
            }
            if (!m_asciiOpen) continue;
            m_ascii += static_cast<char>(b);
            if (b == '\n') {
                m_asciiOpen = false;
                std::string frame;
                frame.swap(m_ascii);
                HandleAsciiFrame(frame);
            } else if (m_ascii.size() > kMaxAsciiFrame) {
                BadFrame(Framing::Ascii, AsBytes(m_ascii), "too long");
                m_asciiOpen = false;
                m_ascii.clear();
            }
        }
    }

    static std::span<const std::uint8_t> AsBytes(const std::string& s) {
        return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
    }

    void HandleAsciiFrame(const std::string& frame) {
        // ':' digits CR LF, with at least a station, a function and the LRC.
        const std::size_t n = frame.size();
        if (n < 1 + 6 + 2 || frame[n - 2] != '\r')
            return BadFrame(Framing::Ascii, AsBytes(frame), "not ':' hex digits CR LF");
        const std::string_view digits(frame.data() + 1, n - 3);
        if (digits.size() % 2 != 0)
            return BadFrame(Framing::Ascii, AsBytes(frame), "odd number of digits");
        for (char c : digits)
            if (!link::IsUpperHexDigit(c))
                return BadFrame(Framing::Ascii, AsBytes(frame), "not upper-case hex digits");
        // ':' and the digits: the body's bytes, the LRC last.
        std::vector<std::uint8_t> body =
            link::HexBodyToBytes(std::string_view(frame).substr(0, n - 2));
        const std::uint8_t lrc = body.back();
        body.pop_back();
        if (link::ComputeLrc(body) != lrc)
            return BadFrame(Framing::Ascii, AsBytes(frame), "wrong LRC");
        DispatchModbus(Framing::Ascii, body, n, AsBytes(frame));
    }

    void DropRtuGarbage(std::size_t count) {
        if (!m_rtuGarbage) BadFrame(Framing::Rtu, std::span(m_rtu).first(count), "garbage");
        m_rtuGarbage = true;
        m_rtu.erase(m_rtu.begin(), m_rtu.begin() + static_cast<std::ptrdiff_t>(count));
    }

    void TakeRtuFrame(std::size_t at, std::size_t length) {
        if (at > 0) DropRtuGarbage(at);
        std::vector<std::uint8_t> frame(m_rtu.begin(),
                                        m_rtu.begin() + static_cast<std::ptrdiff_t>(length));
        m_rtu.erase(m_rtu.begin(), m_rtu.begin() + static_cast<std::ptrdiff_t>(length));
        m_rtuGarbage = false;
        std::vector<std::uint8_t> body(frame.begin(), frame.end() - 2);
        DispatchModbus(Framing::Rtu, body, frame.size(), frame);
    }

    void ScanRtu() {
        while (!m_rtu.empty()) {
            const std::span<const std::uint8_t> all(m_rtu);
            const RtuProbe head = ProbeRtu(all);
            if (head.kind == RtuProbe::Good) {
                TakeRtuFrame(0, head.length);
                continue;
            }
            if (head.kind == RtuProbe::Bad) {
                DropRtuGarbage(1);
                continue;
            }
            // The head may still become a frame; a whole frame further on means it will not.
            std::size_t found = 0;
            std::size_t length = 0;
            for (std::size_t i = 1; i < all.size() && !found; ++i) {
                const RtuProbe later = ProbeRtu(all.subspan(i));
                if (later.kind == RtuProbe::Good) {
                    found = i;
                    length = later.length;
                }
            }
            if (found) {
                TakeRtuFrame(found, length);
                continue;
            }
            if (m_rtu.size() > kMaxRtuFrame) {
                DropRtuGarbage(1);
                continue;
            }
            break;
        }
    }

    // Silence after RTU bytes: a frame of a function whose length the line cannot know is
    // complete now, and anything else left is the remains of a frame that will not finish.
    void RtuSilence() {
        const std::span<const std::uint8_t> all(m_rtu);
        for (std::size_t i = 0; i + 4 <= all.size(); ++i) {
            if (all[i] <= kMaxStation && CrcFits(all.subspan(i))) {
                TakeRtuFrame(i, all.size() - i);
                return;
            }
        }
        if (!m_rtu.empty()) DropRtuGarbage(m_rtu.size());
        m_rtuGarbage = false;
    }

    void DropBootGarbage(std::size_t count) {
        if (!m_bootGarbage) BadFrame(Framing::Boot, std::span(m_boot).first(count), "garbage");
        m_bootGarbage = true;
        m_boot.erase(m_boot.begin(), m_boot.begin() + static_cast<std::ptrdiff_t>(count));
    }

    void ScanBoot() {
        while (!m_boot.empty()) {
            if (m_boot[0] != kBootFrameStart) {
                DropBootGarbage(1);
                continue;
            }
            const auto length = BootLoader::FrameLength(m_boot);
            if (!length || *length > m_boot.size()) break;
            if (BootLoader::Checksum(std::span(m_boot).first(*length - 1)) != m_boot[*length - 1]) {
                DropBootGarbage(1);
                continue;
            }
            std::vector<std::uint8_t> frame(m_boot.begin(),
                                            m_boot.begin() + static_cast<std::ptrdiff_t>(*length));
            m_boot.erase(m_boot.begin(), m_boot.begin() + static_cast<std::ptrdiff_t>(*length));
            m_bootGarbage = false;
            DispatchBoot(frame);
        }
    }

    // 3.5 characters at the master's baud; above 19200 baud a fixed 1.75 ms, as Modbus RTU
    // has it.
    std::int64_t SilenceUs() const {
        const link::PortSettings& s = *m_settings;
        const int bits = BitsPerCharacter(CharacterFormat(s));
        const double us = s.Baud > 19200 ? 1750.0 : 3.5 * bits * 1e6 / std::max(1, s.Baud);
        return std::max<std::int64_t>(
            {static_cast<std::int64_t>(std::ceil(us)), m_timing.MinSilenceMs * 1000LL, 1});
    }

    void ArmSilence() {
        m_scheduler.Cancel(m_silenceTask);
        m_silenceTask = link::Scheduler::kNoTask;
        if (m_rtu.empty() && m_boot.empty()) return;
        std::weak_ptr<bool> alive = m_alive;
        const std::int64_t now = NowUs();
        m_silenceTask = ScheduleAtUs(now + SilenceUs(), now, [this, alive] {
            if (alive.expired() || !*alive.lock()) return;
            m_silenceTask = link::Scheduler::kNoTask;
            RtuSilence();
            if (!m_boot.empty()) {
                DropBootGarbage(m_boot.size());
                m_bootGarbage = false;
            }
        });
    }

    // Bytes that reach the master `afterUs` after `nowUs` (a reading of NowUs).
    void SendToMaster(std::vector<std::uint8_t> bytes, std::int64_t nowUs, std::int64_t afterUs) {
        if (m_line.TransmitAt)
            m_line.TransmitAt(std::move(bytes), nowUs + afterUs);
        else if (m_line.Transmit)
            m_line.Transmit(std::move(bytes), CeilMs(afterUs));
    }

    void SetBabble(std::optional<BabbleConfig> babble) {
        m_scheduler.Cancel(m_babbleTask);
        m_babbleTask = link::Scheduler::kNoTask;
        m_babble = std::move(babble);
        if (m_babble) ScheduleBabble();
    }

    void ScheduleBabble() {
        std::weak_ptr<bool> alive = m_alive;
        m_babbleTask = m_scheduler.Schedule(std::max(1, m_babble->EveryMs), [this, alive] {
            if (alive.expired() || !*alive.lock() || !m_babble) return;
            m_babbleTask = link::Scheduler::kNoTask;
            std::vector<std::uint8_t> noise = m_babble->Bytes;
            if (noise.empty()) {
                noise.resize(1 + m_rng() % 8);
                for (std::uint8_t& b : noise) b = static_cast<std::uint8_t>(m_rng());
            }
            m_counters.BabbleBytes += static_cast<int>(noise.size());
            SendToMaster(std::move(noise), NowUs(), 0);
            ScheduleBabble();
        });
    }

    // A 2-wire adapter hands the master's request straight back, complete once its last
    // character has left (`entry`: the station it is addressed to, if any is on the line).
    void EchoRequest(LineEntry* entry, std::span<const std::uint8_t> wire) {
        FaultConfig* cfg = nullptr;
        if (entry) {
            cfg = Strikes(*entry, FaultKind::Echo);
        } else {
            FaultRule& line = m_lineFaults.Rule(FaultKind::Echo);
            if (line.Count > 0) {
                --line.Count;
                cfg = &m_lineFaults;
            } else if (line.Probability > 0.0 && Draw() < line.Probability) {
                cfg = &m_lineFaults;
            }
        }
        if (!cfg) return;
        ++m_counters.Injected[static_cast<std::size_t>(FaultKind::Echo)];
        if (entry) ++entry->Counters.Injected[static_cast<std::size_t>(FaultKind::Echo)];
        const std::int64_t now = NowUs();
        const std::int64_t us =
            m_timing.WireTime ? WireTimeUs(wire.size(), CharacterFormat(*m_settings)) : 0;
        Log("request echoed by the adapter: " + std::to_string(wire.size()) + " bytes");
        SendToMaster({wire.begin(), wire.end()}, now, us);
    }

    // --- requests and replies -----------------------------------------------------------------

    static std::string Who(const Controller& c) {
        return "station " + std::to_string(c.Station()) + " " +
               std::string(FamilyName(c.GetFamily()));
    }

    // Counts a request that `e` hears (`who` names it in the trace); false, counted as busy,
    // while a reply is still on its way.
    bool Hear(LineEntry& e, const std::string& who, Framing framing,
              std::span<const std::uint8_t> wire) {
        ++m_counters.Heard;
        ++e.Counters.Heard;
        if (Settling(e)) {
            ++m_counters.Ignored;
            ++m_counters.Settling;
            ++e.Counters.Ignored;
            ++e.Counters.Settling;
            Log(who + " settling, ignored: " + FrameText(framing, wire));
            return false;
        }
        if (Busy()) {
            ++m_counters.Ignored;
            ++m_counters.Busy;
            ++e.Counters.Ignored;
            ++e.Counters.Busy;
            Log(who + " busy, ignored: " + FrameText(framing, wire));
            return false;
        }
        Log(who + " heard: " + FrameText(framing, wire));
        return true;
    }

    // A request heard and acted on that gets no reply.
    void NoReply(LineEntry& e, const std::string& text) {
        ++m_counters.Ignored;
        ++e.Counters.Ignored;
        Log(text);
        TakeEffect(e, NowUs());
    }

    void DispatchModbus(Framing framing, std::span<const std::uint8_t> body,
                        std::size_t requestChars, std::span<const std::uint8_t> wire) {
        const std::uint8_t station = body[0];
        const std::span<const std::uint8_t> pdu = body.subspan(1);
        const link::PortSettings master = *m_settings;
        if (station == 0) {
            EchoRequest(nullptr, wire);
            std::vector<LineEntry*> hearers;
            for (auto& e : m_entries)
                if (Hears(*e, framing, master)) hearers.push_back(e.get());
            if (hearers.empty()) {
                ++m_counters.NotAddressed;
                return;
            }
            ++m_counters.Heard;
            ++m_counters.Broadcasts;
            ++m_counters.Ignored;
            if (Busy()) {
                ++m_counters.Busy;
                Log("ignored broadcast while a reply is on its way: " + FrameText(framing, wire));
                return;
            }
            Log("broadcast: " + FrameText(framing, wire));
            for (LineEntry* e : hearers) {
                ++e->Counters.Heard;
                ++e->Counters.Broadcasts;
                ++e->Counters.Ignored;
                if (Settling(*e)) {
                    ++e->Counters.Settling;
                    continue;
                }
                e->Unit->HandleModbus(pdu, true);
                TakeEffect(*e, NowUs());
            }
            return;
        }
        LineEntry* entry = nullptr;
        for (auto& e : m_entries) {
            if (e->Unit->Station() == station && Hears(*e, framing, master)) {
                entry = e.get();
                break;
            }
        }
        EchoRequest(entry, wire);
        if (!entry) {
            ++m_counters.NotAddressed;
            Log("no station " + std::to_string(station) + " listens at " + SettingsText(master) +
                " " + std::string(FramingName(framing)) + ": " + FrameText(framing, wire));
            return;
        }
        Controller& c = *entry->Unit;
        if (!Hear(*entry, Who(c), framing, wire)) return;
        const LineFormat format = c.ListeningFormat();
        std::vector<std::string> faults;
        std::optional<std::vector<std::uint8_t>> reply;
        int actingMs = 0;
        if (FaultConfig* cfg = Strikes(*entry, FaultKind::Exception)) {
            Injected(*entry, FaultKind::Exception, faults);
            reply = std::vector<std::uint8_t>{static_cast<std::uint8_t>(pdu[0] | 0x80),
                                              cfg->ExceptionCode};
        } else {
            reply = c.HandleModbus(pdu, false);
            actingMs = c.ActingMs();
        }
        if (!reply) return NoReply(*entry, Who(c) + " does not answer");
        std::vector<std::uint8_t> replyBody;
        replyBody.reserve(reply->size() + 1);
        replyBody.push_back(station);
        replyBody.insert(replyBody.end(), reply->begin(), reply->end());
        SendReply(*entry, framing, format, std::move(replyBody), requestChars, actingMs,
                  std::move(faults));
    }

    void DispatchBoot(const std::vector<std::uint8_t>& frame) {
        LineEntry* entry = nullptr;
        for (auto& e : m_entries) {
            if (Hears(*e, Framing::Boot, *m_settings)) {
                entry = e.get();
                break;
            }
        }
        EchoRequest(entry, frame);
        if (!entry) return;
        Controller& c = *entry->Unit;
        if (!Hear(*entry, Who(c) + " boot loader", Framing::Boot, frame)) return;
        const LineFormat format = c.ListeningFormat();
        auto reply = c.HandleBootFrame(frame);
        if (!reply) return NoReply(*entry, Who(c) + " boot loader does not answer");
        SendReply(*entry, Framing::Boot, format, std::move(*reply), frame.size(), c.ActingMs(), {});
    }

    double Draw() { return static_cast<double>(m_rng()) / 4294967296.0; }

    // The configuration whose rule makes `kind` strike this reply, or null.
    FaultConfig* Strikes(LineEntry& e, FaultKind kind) {
        FaultRule& own = e.Faults.Rule(kind);
        FaultRule& line = m_lineFaults.Rule(kind);
        if (own.Count > 0) {
            --own.Count;
            return &e.Faults;
        }
        if (line.Count > 0) {
            --line.Count;
            return &m_lineFaults;
        }
        if (own.Probability > 0.0 && Draw() < own.Probability) return &e.Faults;
        if (line.Probability > 0.0 && Draw() < line.Probability) return &m_lineFaults;
        return nullptr;
    }

    void Injected(LineEntry& e, FaultKind kind, std::vector<std::string>& names) {
        ++m_counters.Injected[static_cast<std::size_t>(kind)];
        ++e.Counters.Injected[static_cast<std::size_t>(kind)];
        names.emplace_back(FaultKindName(kind));
    }

    static std::vector<std::uint8_t> Encode(Framing framing, std::span<const std::uint8_t> body) {
        if (framing == Framing::Rtu) return link::MakeRtuFrame(body);
        if (framing == Framing::Ascii) {
            const std::string text = link::MakeAsciiFrame(":" + link::BytesToHex(body));
            return {text.begin(), text.end()};
        }
        return {body.begin(), body.end()};
    }

    // `body` is the reply without its check (station and PDU), or a whole boot-loader frame.
    // `actingMs`: how long the controller worked on the request; `faults` names what already
    // struck the reply.
    void SendReply(LineEntry& e, Framing framing, const LineFormat& format,
                   std::vector<std::uint8_t> body, std::size_t requestChars, int actingMs,
                   std::vector<std::string> faults) {
        Controller& c = *e.Unit;
        if (Strikes(e, FaultKind::NoReply)) {
            Injected(e, FaultKind::NoReply, faults);
            return NoReply(e, Who(c) + " reply withheld (no-reply)");
        }
        if (framing != Framing::Boot) {
            if (FaultConfig* cfg = Strikes(e, FaultKind::WrongStation)) {
                Injected(e, FaultKind::WrongStation, faults);
                body[0] = cfg->WrongStation.value_or(
                    static_cast<std::uint8_t>(body[0] >= kMaxStation ? 1 : body[0] + 1));
            }
        }
        std::vector<std::uint8_t> wire = Encode(framing, body);
        if (Strikes(e, FaultKind::CorruptCheck)) {
            Injected(e, FaultKind::CorruptCheck, faults);
            if (framing == Framing::Ascii) {
                // The LRC digits stay hex digits: a check error, not a format error.
                const std::size_t at = wire.size() - 4;
                const auto lrc = link::HexPairToByte(static_cast<char>(wire[at]),
                                                     static_cast<char>(wire[at + 1]));
                const std::string digits = link::ByteToHex(lrc ^ 0xFFu);
                wire[at] = static_cast<std::uint8_t>(digits[0]);
                wire[at + 1] = static_cast<std::uint8_t>(digits[1]);
            } else if (framing == Framing::Rtu) {
                wire[wire.size() - 2] ^= 0xFF;
            } else {
                wire.back() ^= 0xFF;
            }
        }
        if (FaultConfig* cfg = Strikes(e, FaultKind::Truncate)) {
            Injected(e, FaultKind::Truncate, faults);
            const std::size_t cut = std::min<std::size_t>(
                static_cast<std::size_t>(std::max(1, cfg->TruncateBy)), wire.size() - 1);
            wire.resize(wire.size() - cut);
        }
        // What a device server keeps of this reply to replay before the next one.
        std::vector<std::uint8_t> own = wire;
        if (!e.LastReply.empty() && Strikes(e, FaultKind::Previous)) {
            Injected(e, FaultKind::Previous, faults);
            wire.insert(wire.begin(), e.LastReply.begin(), e.LastReply.end());
        }
        e.LastReply = std::move(own);
        if (FaultConfig* cfg = Strikes(e, FaultKind::StrayBytes)) {
            Injected(e, FaultKind::StrayBytes, faults);
            wire.insert(wire.begin(), cfg->StrayBytes.begin(), cfg->StrayBytes.end());
        }
        std::int64_t lateMs = 0;
        if (FaultConfig* cfg = Strikes(e, FaultKind::LateReply)) {
            Injected(e, FaultKind::LateReply, faults);
            lateMs = std::max(0, cfg->LateByMs);
        }
        std::size_t chunks = 1;
        std::int64_t gapMs = 0;
        if (FaultConfig* cfg = Strikes(e, FaultKind::Split)) {
            Injected(e, FaultKind::Split, faults);
            chunks = std::min<std::size_t>(static_cast<std::size_t>(std::max(2, cfg->SplitChunks)),
                                           wire.size());
            gapMs = std::max(0, cfg->SplitGapMs);
        }

        // One reading of the clock for when the reply goes and for how long the line is busy.
        const std::int64_t now = NowUs();
        const bool wireTime = m_timing.WireTime;
        // The request's characters and the reply's so far, at the controller's format.
        auto onWire = [&](std::size_t replyChars) {
            return wireTime ? WireTimeUs(requestChars + replyChars, format) : 0;
        };
        const std::int64_t pauseUs =
            (e.TurnaroundMs.value_or(m_timing.TurnaroundMs) + lateMs + actingMs) * 1000;
        std::int64_t lastUs = onWire(0) + pauseUs;
        std::size_t sent = 0;
        for (std::size_t i = 0; i < chunks; ++i) {
            const std::size_t end = wire.size() * (i + 1) / chunks;
            std::vector<std::uint8_t> chunk(wire.begin() + static_cast<std::ptrdiff_t>(sent),
                                            wire.begin() + static_cast<std::ptrdiff_t>(end));
            sent = end;
            lastUs = onWire(sent) + pauseUs + static_cast<std::int64_t>(i) * gapMs * 1000;
            SendToMaster(std::move(chunk), now, lastUs);
        }
        m_busyUntilUs = now + lastUs;
        if (FaultConfig* cfg = Strikes(e, FaultKind::Duplicate)) {
            Injected(e, FaultKind::Duplicate, faults);
            // The copy is the repeater's: the controller is free to hear the next request.
            const std::int64_t copyUs = lastUs + std::max(0, cfg->DuplicateByMs) * 1000LL +
                                        (wireTime ? WireTimeUs(wire.size(), format) : 0);
            SendToMaster(wire, now, copyUs);
        }
        ++m_counters.Answered;
        ++e.Counters.Answered;
        std::string text =
            Who(c) + " replies in " + UsText(lastUs) + " ms: " + FrameText(framing, wire);
        if (!faults.empty()) {
            text += " [";
            for (std::size_t i = 0; i < faults.size(); ++i) text += (i ? ", " : "") + faults[i];
            text += "]";
        }
        Log(text);
        TakeEffect(e, now + lastUs);
    }
};

SimLine::SimLine(link::Scheduler& scheduler)
    : m_scheduler(scheduler), m_impl(std::make_unique<Impl>(*this, scheduler)) {}

SimLine::~SimLine() = default;

Controller& SimLine::Add(Family family, std::uint8_t station, LineFormat format) {
    auto entry = std::make_unique<LineEntry>();
    const auto seed = static_cast<std::uint32_t>(station) +
                      256u * static_cast<std::uint32_t>(m_impl->m_entries.size());
    entry->Unit = std::make_unique<Controller>(family, station, format, m_impl->m_words, seed);
    Controller& c = *entry->Unit;
    m_impl->m_entries.push_back(std::move(entry));
    return c;
}

Controller* SimLine::Find(std::uint8_t station) {
    for (auto& e : m_impl->m_entries)
        if (e->Unit->Station() == station) return e->Unit.get();
    return nullptr;
}

std::vector<Controller*> SimLine::Controllers() {
    std::vector<Controller*> all;
    for (auto& e : m_impl->m_entries) all.push_back(e->Unit.get());
    return all;
}

void SimLine::SetControllerWords(const link::ControllerWords& words) { m_impl->m_words = words; }

void SimLine::Receive(std::span<const std::uint8_t> bytes, const link::PortSettings& master) {
    if (bytes.empty()) return;
    m_impl->Receive(bytes, master);
}

void SimLine::SetTiming(const LineTiming& timing) { m_impl->m_timing = timing; }
const LineTiming& SimLine::Timing() const { return m_impl->m_timing; }

bool SimLine::SetTurnaround(const Controller& controller, std::optional<int> ms) {
    LineEntry* e = m_impl->EntryOf(controller);
    if (!e) return false;
    e->TurnaroundMs = ms;
    return true;
}

int SimLine::BitsPerCharacter(const LineFormat& format) {
    return 1 + format.DataBits + (format.Parity == link::Parity::None ? 0 : 1) + format.StopBits;
}

std::int64_t SimLine::WireTimeMs(std::size_t characters, const LineFormat& format) {
    if (format.Baud <= 0) return 0;
    const auto bits = static_cast<std::int64_t>(characters) * BitsPerCharacter(format) * 1000;
    return (bits + format.Baud - 1) / format.Baud;
}

std::int64_t SimLine::WireTimeUs(std::size_t characters, const LineFormat& format) {
    if (format.Baud <= 0) return 0;
    const auto bits = static_cast<std::int64_t>(characters) * BitsPerCharacter(format) * 1'000'000;
    return (bits + format.Baud - 1) / format.Baud;
}

std::int64_t SimLine::NowUs() const { return m_impl->NowUs(); }

void SimLine::CatchUp() { m_impl->CatchUp(); }

FaultConfig& SimLine::LineFaults() { return m_impl->m_lineFaults; }

FaultConfig* SimLine::Faults(const Controller& controller) {
    LineEntry* e = m_impl->EntryOf(controller);
    return e ? &e->Faults : nullptr;
}

void SimLine::SetSeed(std::uint32_t seed) { m_impl->m_rng.seed(seed); }

void SimLine::SetBabble(std::optional<BabbleConfig> babble) {
    m_impl->SetBabble(std::move(babble));
}

const LineCounters& SimLine::Counters() const { return m_impl->m_counters; }

LineCounters SimLine::CountersOf(const Controller& controller) const {
    LineEntry* e = m_impl->EntryOf(controller);
    return e ? e->Counters : LineCounters{};
}

void SimLine::ResetCounters() {
    m_impl->m_counters = {};
    for (auto& e : m_impl->m_entries) e->Counters = {};
}

void Attach(SimPort& port, SimLine& line) {
    port.OnProgramWrite = [&line](std::span<const std::uint8_t> bytes,
                                  const link::PortSettings& settings) {
        line.Receive(bytes, settings);
    };
    line.Transmit = [&port](std::vector<std::uint8_t> bytes, std::int64_t delayMs) {
        port.DeliverToProgram(std::move(bytes), delayMs);
    };
    port.WireTimeOnTheLine = [&line] { return line.Timing().WireTime; };
}

}  // namespace korvex::sim
