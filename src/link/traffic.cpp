/*
 * Keeps, for each serial port, the exchange now running or the bytes that came outside one, and
 * hands them to the listeners as records. Request opens an exchange, Received adds to it or to the
 * stale record, and Outcome or OutcomeChecked closes it; a new request, a loss or a close ends
 * what is still pending. Begin stamps each record, and Emit masks its reply and calls the
 * listeners. Requests are masked on entry but replies only in Emit, because a reply arrives in
 * pieces and must first be checked as received. The tap takes no lock, so calls must not overlap.
 */
#include "link/traffic.h"

#include <algorithm>
#include <chrono>

#include "link/catalogue.h"
#include "link/frame_codec.h"
#include "link/own_texts.h"
#include "link/serial_port.h"

namespace korvex::link {

namespace {

constexpr std::uint16_t kFirstPasswordRegister = 0x106B;
constexpr std::uint16_t kLastPasswordRegister = 0x1070;

// Stale bytes are handed out once this many have gathered.
constexpr std::size_t kMaxStaleBytes = 4096;
// An RTU write echo: station, function, register, value, CRC.
constexpr std::size_t kRtuEchoBytes = 8;

// Takes unsigned, not a 16-bit value, so a register computed as start plus offset cannot wrap
// round to a low number before the test.
bool IsPasswordRegister(unsigned reg) {
    return reg >= kFirstPasswordRegister && reg <= kLastPasswordRegister;
}

// The steady clock does not jump when the system time is set, so differences between two of these
// values are true durations. WallMs serves only to date a record.
std::int64_t MonoUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t WallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The frame's body as bytes (ASCII: its hex pairs) with, for each byte, where it starts and
// ends in the frame; nothing when the frame is not of the form.
struct Body {
    // Bytes and At run in parallel: At[n] is the place of Bytes[n]. ReadBody keeps them equal in
    // length and leaves the check out of both.
    std::vector<std::uint8_t> Bytes;
    std::vector<HiddenRange> At;  // the frame bytes each body byte occupies
    HiddenRange Check;            // the frame's LRC or CRC
};

std::optional<Body> ReadBody(std::span<const std::uint8_t> frame, TrafficFraming framing) {
    Body body;
    if (framing == TrafficFraming::Ascii) {
        // ":" pairs LRC CR LF; the LRC is the last pair before CR LF.
        std::size_t end = frame.size();
        while (end > 1 && (frame[end - 1] == '\r' || frame[end - 1] == '\n')) --end;
        // What is left must be ':' and at least one full pair, so end is odd and 3 or more. This
        // also guarantees that At is not empty when its last entry is taken below.
        if (frame.empty() || frame[0] != ':' || end < 3 || (end - 1) % 2 != 0) return std::nullopt;
        for (std::size_t i = 1; i + 1 < end; i += 2) {
            const char hi = static_cast<char>(frame[i]);
            const char lo = static_cast<char>(frame[i + 1]);
            // Lower-case digits are refused too, and one bad character rejects the whole frame.
            if (!IsUpperHexDigit(hi) || !IsUpperHexDigit(lo)) return std::nullopt;
            body.Bytes.push_back(HexPairToByte(hi, lo));
            body.At.push_back({i, i + 2});
        }
        // The loop stored the LRC like any other pair; it moves to Check here so that body indexes
        // mean the same in both framings.
        body.Check = body.At.back();
        body.Bytes.pop_back();
        body.At.pop_back();
        return body;
    }
    // The smallest RTU frame is station, function and two CRC bytes.
    if (frame.size() < 4) return std::nullopt;
    for (std::size_t i = 0; i + 2 < frame.size(); ++i) {
        body.Bytes.push_back(frame[i]);
        body.At.push_back({i, i + 1});
    }
    body.Check = {frame.size() - 2, frame.size()};
    return body;
}

// from and to count body bytes, and the result is in frame bytes. For body bytes 4 to 6 an RTU
// frame gives [4, 6), while an ASCII frame gives [9, 13), because each byte takes two characters
// after the ':'. A range past the end of the body is cut or dropped.
void HideBodyBytes(std::vector<HiddenRange>& out, const Body& body, std::size_t from,
                   std::size_t to) {
    to = std::min(to, body.At.size());
    if (from >= to) return;
    out.push_back({body.At[from].From, body.At[to - 1].To});
}

// Within the frame; a range that ends before it starts hides nothing.
// What a client that does not say uses: ASCII frames start with ':'.
TrafficFraming FramingOf(std::span<const std::uint8_t> bytes) {
    return !bytes.empty() && bytes[0] == ':' ? TrafficFraming::Ascii : TrafficFraming::Rtu;
}

// Both ends are limited to the frame: with size 8, {6, 20} becomes {6, 8} and {10, 20} becomes the
// empty {8, 8}.
HiddenRange Clip(HiddenRange r, std::size_t size) {
    const std::size_t from = std::min(r.From, size);
    return {from, std::max(from, std::min(r.To, size))};
}

TrafficFrame MakeFrame(std::span<const std::uint8_t> bytes, std::vector<HiddenRange> hidden) {
    TrafficFrame f;
    f.Bytes.assign(bytes.begin(), bytes.end());
    for (HiddenRange& r : hidden) {
        // Clipping has to come before the fill, since a range given by a client may reach past the
        // end of the bytes.
        r = Clip(r, f.Bytes.size());
        std::fill(f.Bytes.begin() + static_cast<std::ptrdiff_t>(r.From),
                  f.Bytes.begin() + static_cast<std::ptrdiff_t>(r.To), 0);
    }
    // Empty ranges go, so a frame whose Hidden is empty has nothing masked. The ranges that stay
    // tell a masked 0 from a real one.
    std::erase_if(hidden, [](const HiddenRange& r) { return r.From >= r.To; });
    f.Hidden = std::move(hidden);
    return f;
}

// Password write echoes anywhere in received bytes, which may hold several frames or a part
// of one: ASCII frames start at each ':'; an RTU echo is 8 bytes whose CRC holds.
std::vector<HiddenRange> EchoedPasswordRanges(std::span<const std::uint8_t> bytes,
                                              TrafficFraming framing) {
    std::vector<HiddenRange> out;
    if (framing == TrafficFraming::Ascii) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] != ':') continue;
            // The piece runs to just past the line feed or to the next ':', whichever comes first,
            // so a frame that was broken off does not swallow the one after it.
            std::size_t end = i + 1;
            while (end < bytes.size() && bytes[end] != ':' && bytes[end - 1] != '\n') ++end;
            // PasswordRanges counts from the start of the piece, so i is added to get places in
            // the whole buffer.
            for (HiddenRange r : PasswordRanges(bytes.subspan(i, end - i), framing))
                out.push_back({r.From + i, r.To + i});
            i = end - 1;
        }
        return out;
    }
    // RTU has no start mark, so each offset is tried. The function and register tests come first
    // because they are cheap; the CRC then rules out bytes that only look like an echo.
    for (std::size_t i = 0; i + 8 <= bytes.size(); ++i) {
        const std::uint8_t function = bytes[i + 1];
        if (function != fn::WriteRegister && function != fn::ControllerWrite) continue;
        if (!IsPasswordRegister(static_cast<unsigned>(bytes[i + 2] << 8 | bytes[i + 3]))) continue;
        const std::uint16_t crc = ComputeCrc16(bytes.subspan(i, 6));
        // The CRC travels low byte first, unlike the register and the value.
        if (bytes[i + 6] != (crc & 0xFF) || bytes[i + 7] != (crc >> 8)) continue;
        out.push_back({i + 4, i + 8});
        // Together with the loop's own step this moves on 8 bytes, past the echo just found.
        i += 7;
    }
    return out;
}

}  // namespace

namespace {

// Captions are only marked for the catalogue and are returned untranslated, so whoever shows one
// has to pass it through Tr. Keys are plain ASCII and stay the same in every language.
struct Names {
    const char* Caption;
    const char* Key;
};

// In the order of TrafficSource.
constexpr Names kSourceNames[kTrafficSourceCount] = {
    {KX_TR("其它"), "other"},
    {KX_TR("单一指令测试"), "tester"},
    {KX_TR("通讯协议设定"), "link-setup"},
    {KX_TR("监控程序"), "monitor"},
    {KX_TR("参数传输"), "params"},
    {KX_TR("程序规划"), "program"},
    {KX_TR("选单设定"), "menu"},
    {KX_TR("纪录程序"), "recorder"},
    {KX_TR("机台搜寻"), "scan"},
    {KX_TR("机台设定变更"), "reconfig"},
    {KX_TR("轫体更新程序"), "firmware"},
};

// In the order of TrafficOutcome.
constexpr Names kOutcomeNames[kTrafficOutcomeCount] = {
    {KX_TR("进行中"), "open"},
    {KX_TR("正常"), "good"},
    {KX_TR("逾时"), "timeout"},
    {KX_TR("检查码错误"), "checksum"},
    {KX_TR("格式错误"), "format"},
    {KX_TR("异常回应"), "exception"},
    {KX_TR("回应不符"), "echo-mismatch"},
    {KX_TR("站号不符"), "wrong-station"},
    {KX_TR("广播"), "broadcast"},
    {KX_TR("丢弃的资料"), "stale"},
    {KX_TR("未完成"), "unfinished"},
    {KX_TR("设备断线"), "port-lost"},
};

// The enum value is the table index, so a new enumerator needs its row at the same position and
// the count raised. A value outside the table reads as the first row, "other".
const Names& Of(TrafficSource source) {
    const auto i = static_cast<std::size_t>(source);
    return kSourceNames[i < std::size(kSourceNames) ? i : 0];
}

// A value outside the table reads as Unfinished, because row 0 would claim that the exchange is
// still open.
const Names& Of(TrafficOutcome outcome) {
    const auto i = static_cast<std::size_t>(outcome);
    return kOutcomeNames[i < std::size(kOutcomeNames)
                             ? i
                             : static_cast<std::size_t>(TrafficOutcome::Unfinished)];
}

}  // namespace

const char* TrafficSourceCaption(TrafficSource source) { return Of(source).Caption; }
const char* TrafficSourceKey(TrafficSource source) { return Of(source).Key; }
const char* TrafficOutcomeCaption(TrafficOutcome outcome) { return Of(outcome).Caption; }
const char* TrafficOutcomeKey(TrafficOutcome outcome) { return Of(outcome).Key; }

const char* TrafficFramingKey(TrafficFraming framing) {
    switch (framing) {
        case TrafficFraming::Ascii:
            return "ascii";
        case TrafficFraming::Rtu:
            return "rtu";
        case TrafficFraming::BootLoader:
            return "boot";
    }
    return "rtu";
}

TrafficOutcome TrafficOutcomeOf(ExchangeResult result, bool stationMismatch) {
    switch (result) {
        case ExchangeResult::Good:
            return TrafficOutcome::Good;
        case ExchangeResult::FormatError:
            // A mismatch changes the outcome only here; with any other result the flag is ignored.
            return stationMismatch ? TrafficOutcome::WrongStation : TrafficOutcome::FormatError;
        case ExchangeResult::ChecksumError:
            return TrafficOutcome::ChecksumError;
        case ExchangeResult::ExceptionReply:
            return TrafficOutcome::Exception;
        case ExchangeResult::TimeOut:
            return TrafficOutcome::TimeOut;
        case ExchangeResult::EchoMismatch:
            return TrafficOutcome::EchoMismatch;
    }
    return TrafficOutcome::FormatError;
}

bool TrafficFrame::IsHidden(std::size_t index) const {
    return std::any_of(Hidden.begin(), Hidden.end(),
                       [index](const HiddenRange& r) { return index >= r.From && index < r.To; });
}

std::vector<HiddenRange> PasswordRanges(std::span<const std::uint8_t> frame,
                                        TrafficFraming framing) {
    std::vector<HiddenRange> out;
    // Boot loader frames are not Modbus, so register positions mean nothing in them; their sender
    // names the bytes to hide through the note.
    if (framing == TrafficFraming::BootLoader) return out;
    const std::optional<Body> body = ReadBody(frame, framing);
    // Six body bytes are station, function, register and one value or count. Anything shorter
    // holds no complete written value.
    if (!body || body->Bytes.size() < 6) return out;
    const std::vector<std::uint8_t>& b = body->Bytes;
    const std::uint8_t function = b[1];
    const unsigned reg = static_cast<unsigned>(b[2] << 8 | b[3]);
    if (function == fn::WriteRegister || function == fn::ControllerWrite) {
        if (!IsPasswordRegister(reg)) return out;
        HideBodyBytes(out, *body, 4, 6);
    } else if (function == fn::WriteRegisters && b.size() >= 7) {
        // station, function, register, count, byte count, words
        bool any = false;
        for (std::size_t at = 7; at + 1 < b.size(); at += 2) {
            // Each word is tested by its own register, as a write may start below the password
            // range. Starting at 0x1069, the word at body byte 11 is number (11 - 7) / 2 = 2, so
            // it belongs to 0x106B and is hidden, while the two words before it stay visible.
            if (!IsPasswordRegister(reg + (at - 7) / 2)) continue;
            HideBodyBytes(out, *body, at, at + 2);
            any = true;
        }
        if (!any) return out;
    } else {
        return out;
    }
    // Reached only when some value was hidden; other frames keep their check visible.
    out.push_back(body->Check);
    return out;
}

TrafficTap::ListenerId TrafficTap::AddListener(Listener listener) {
    // Ids count up and are not reused, so an old id cannot remove a later listener.
    const ListenerId id = m_nextId++;
    m_listeners.emplace(id, std::move(listener));
    m_listening = true;
    return id;
}

void TrafficTap::RemoveListener(ListenerId id) {
    m_listeners.erase(id);
    m_listening = !m_listeners.empty();
    // With the last listener gone, pending exchanges are dropped without a record. A listener
    // added later starts from an empty state, and an Outcome for an exchange begun before that is
    // ignored.
    if (!m_listening) m_ports.clear();
}

// Creates the entry on first use. The key is the port's address, so an entry must be gone before
// another port can live at the same address; Forget sees to that.
TrafficTap::PortTraffic& TrafficTap::For(const SerialPort& port) { return m_ports[&port]; }

void TrafficTap::Begin(TrafficRecord& r, const SerialPort& port, TrafficSource source,
                       TrafficFraming framing) {
    // The whole record is reset first, so no reply, detail or hidden range of the previous
    // exchange carries over.
    r = TrafficRecord{};
    r.Sequence = ++m_sequence;
    r.MonoUs = MonoUs();
    r.WallMs = WallMs();
    r.Port = port.DeviceName();
    r.Settings = port.Settings();
    r.Source = source;
    r.Framing = framing;
}

void TrafficTap::Request(const SerialPort& port, std::span<const std::uint8_t> bytes,
                         const TrafficNote& note) {
    PortTraffic& t = For(port);
    // Pending records must go out before Begin overwrites Current. Because stale bytes end here
    // and gather only while nothing runs, a port has either a running exchange or stale bytes, not
    // both.
    EndStale(t);
    EndUnfinished(t);
    const TrafficFraming framing = note.Framing.value_or(FramingOf(bytes));
    TrafficRecord& r = t.Current;
    Begin(r, port, note.Source, framing);
    std::vector<HiddenRange> hidden = PasswordRanges(bytes, framing);
    if (note.Hide) hidden.push_back(*note.Hide);
    r.Request = MakeFrame(bytes, std::move(hidden));
    // The unmasked copy is needed by OutcomeChecked: comparing an echo with zeroed bytes would
    // report a mismatch for a correct password write.
    t.Sent.assign(bytes.begin(), bytes.end());
    t.Framing = framing;
    t.Running = true;
}

void TrafficTap::Received(const SerialPort& port, std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return;
    PortTraffic& t = For(port);
    if (t.Running) {
        TrafficRecord& r = t.Current;
        if (r.ReplyMonoUs < 0) r.ReplyMonoUs = MonoUs();
        // Stored as received, because one event may bring only part of an echo. Masking waits
        // until Emit sees all the bytes.
        r.Reply.Bytes.insert(r.Reply.Bytes.end(), bytes.begin(), bytes.end());
        return;
    }
    if (!t.HasStale) {
        // The last request's framing is preferred, since late bytes may begin in the middle of a
        // frame, where the first byte says nothing.
        Begin(t.Stale, port, TrafficSource::Unknown, t.Framing.value_or(FramingOf(bytes)));
        t.Stale.Outcome = TrafficOutcome::Stale;
        t.HasStale = true;
    }
    t.Stale.Reply.Bytes.insert(t.Stale.Reply.Bytes.end(), bytes.begin(), bytes.end());
    // A line that babbles while nothing is asked is handed out in pieces, not kept whole. A
    // frame that may still be coming in goes into the next piece whole, so that a password
    // echo is never cut where it could not be recognised.
    std::vector<std::uint8_t>& held = t.Stale.Reply.Bytes;
    if (held.size() < kMaxStaleBytes) return;
    std::size_t keep = 0;
    if (t.Stale.Framing == TrafficFraming::Ascii) {
        // Searching backwards finds the last ':'. With no line feed after it that frame is still
        // open, so it is kept from the colon on: a buffer ending in ":01" keeps 3 bytes.
        const auto colon = std::find(held.rbegin(), held.rend(), ':');
        if (colon != held.rend() && std::find(held.rbegin(), colon, '\n') == colon)
            keep = static_cast<std::size_t>(colon - held.rbegin()) + 1;
    } else {
        keep = kRtuEchoBytes - 1;
    }
    // Keeping everything would leave the buffer as large as before, so in that case all of it is
    // handed out.
    if (keep >= held.size()) keep = 0;
    const std::vector<std::uint8_t> tail(held.end() - static_cast<std::ptrdiff_t>(keep),
                                         held.end());
    held.resize(held.size() - keep);
    EndStale(t);
    if (tail.empty()) return;
    // The framing is passed by value, so it survives the reset of the same record inside Begin.
    Begin(t.Stale, port, TrafficSource::Unknown, t.Stale.Framing);
    t.Stale.Outcome = TrafficOutcome::Stale;
    t.Stale.Reply.Bytes = tail;
    t.HasStale = true;
}

void TrafficTap::Outcome(const SerialPort& port, TrafficOutcome outcome, int ticks,
                         std::string_view detail) {
    PortTraffic& t = For(port);
    // Only the first verdict counts; a second one, or one without a request, changes nothing.
    if (!t.Running) return;
    TrafficRecord& r = t.Current;
    r.Outcome = outcome;
    // Ticks tell how long nothing came: only what ended by its timer has them.
    r.Ticks =
        outcome == TrafficOutcome::TimeOut || outcome == TrafficOutcome::Broadcast ? ticks : 0;
    r.Detail.assign(detail);
    // Nothing was taken, but a reply did come: too soon to be the request's.
    if (outcome == TrafficOutcome::TimeOut && port.EarlyReplyBytes() > 0) {
        const std::string dropped = text::Tr(own::EarlyReplyDropped);
        // A detail that already begins with this text is left alone, so anything the client added
        // after it is kept.
        if (!r.Detail.starts_with(dropped)) r.Detail = dropped;
    }
    t.Running = false;
    Emit(r);
}

void TrafficTap::OutcomeChecked(const SerialPort& port, bool rtu, int ticks) {
    PortTraffic& t = For(port);
    if (!t.Running) return;
    const std::vector<std::uint8_t>& reply = t.Current.Reply.Bytes;
    if (reply.empty()) {
        Outcome(port, TrafficOutcome::TimeOut, ticks, msg::ReceiveTimeOut);
        return;
    }
    // The request's body, without its check.
    std::vector<std::uint8_t> body;
    if (rtu) {
        // The last two bytes are the CRC. A request too short to have one leaves the body empty.
        if (t.Sent.size() >= 2) body.assign(t.Sent.begin(), t.Sent.end() - 2);
    } else {
        std::string_view text(reinterpret_cast<const char*>(t.Sent.data()), t.Sent.size());
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
        if (text.size() >= 3 && text.front() == ':')
            body = HexBodyToBytes(text.substr(0, text.size() - 2));
    }
    // An ASCII reply ends at its line feed; what follows is not part of it.
    std::span<const std::uint8_t> raw(reply);
    if (!rtu) {
        const auto lf = std::find(reply.begin(), reply.end(), '\n');
        // Only the check is limited to this part; the record still shows every byte that came.
        if (lf != reply.end()) raw = raw.first(static_cast<std::size_t>(lf - reply.begin()) + 1);
    }
    const ReplyCheck check = CheckReply(rtu, raw, body);
    const TrafficOutcome outcome = TrafficOutcomeOf(check.Result, check.StationMismatch);
    // CheckReply's own message is preferred; the general text for the result fills in when a
    // failure comes without one.
    const std::string detail = check.Message.empty() && outcome != TrafficOutcome::Good
                                   ? ExchangeResultText(check.Result)
                                   : check.Message;
    Outcome(port, outcome, ticks, detail);
}

void TrafficTap::Lost(const SerialPort& port, std::string_view message) {
    PortTraffic& t = For(port);
    EndStale(t);
    EndUnfinished(t);
    // A separate record, since a loss belongs to no exchange. What was pending has already gone
    // out, so the listeners see it before the loss.
    TrafficRecord r;
    Begin(r, port, TrafficSource::Unknown, TrafficFraming::Rtu);
    r.Outcome = TrafficOutcome::PortLost;
    r.Detail.assign(message);
    Emit(r);
}

void TrafficTap::Closed(const SerialPort& port) {
    // Looked up with find, because For would create an entry for a port that had no traffic.
    auto it = m_ports.find(&port);
    if (it == m_ports.end()) return;
    PortTraffic& t = it->second;
    EndStale(t);
    EndUnfinished(t);
    m_ports.erase(it);
}

void TrafficTap::Forget(const SerialPort& port) {
    if (m_listening) {
        Closed(port);
    } else {
        m_ports.erase(&port);
    }
}

void TrafficTap::Flush() {
    // The ports are collected first because Closed erases from m_ports, which would break a loop
    // running over it.
    std::vector<const SerialPort*> ports;
    for (const auto& [port, t] : m_ports) ports.push_back(port);
    for (const SerialPort* port : ports) Closed(*port);
}

void TrafficTap::EndUnfinished(PortTraffic& t) {
    if (!t.Running) return;
    t.Current.Outcome = TrafficOutcome::Unfinished;
    t.Running = false;
    Emit(t.Current);
}

void TrafficTap::EndStale(PortTraffic& t) {
    if (!t.HasStale) return;
    // Cleared before Emit, so the bytes count as handed out by the time the listeners run.
    t.HasStale = false;
    Emit(t.Stale);
}

void TrafficTap::Emit(TrafficRecord& r) {
    r.EndMonoUs = MonoUs();
    // The echo of a password write carries the password too, also when it comes late.
    if (!r.Reply.Bytes.empty() && r.Framing != TrafficFraming::BootLoader) {
        // Every reply is searched, not only those to password writes, because an echo may arrive
        // during a later exchange or outside any.
        std::vector<HiddenRange> hidden = EchoedPasswordRanges(r.Reply.Bytes, r.Framing);
        if (!hidden.empty()) {
            TrafficFrame masked = MakeFrame(r.Reply.Bytes, std::move(hidden));
            r.Reply = std::move(masked);
        }
    }
    // A listener may add or remove listeners; the copy keeps the walk valid.
    const std::vector<Listener> listeners = [this] {
        std::vector<Listener> v;
        v.reserve(m_listeners.size());
        for (const auto& [id, l] : m_listeners) v.push_back(l);
        return v;
    }();
    for (const Listener& l : listeners) l(r);
}

TrafficTap& Traffic() {
    // Built on the first call, so it is ready even for code that runs before main.
    static TrafficTap tap;
    return tap;
}

}  // namespace korvex::link
