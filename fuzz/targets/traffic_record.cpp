// The traffic log on any bytes: a request (ASCII, RTU or boot-loader framing, chosen by the
// first byte, with an optional hidden range of the client's) sent through a real port into the
// tap, the reply and any stale bytes after it delivered in chunks, then the record decoded and
// written as a text line and a JSON line.
//
// What must hold: every hidden byte is stored as 0; a Modbus write of a value to a KVN password
// register (06 or 0x68 to 0x106B..0x1070, whole and framed) has its value hidden in the request;
// the request's record comes first and holds the request whole;
// the decoder never shows a hidden word's value; the text line and the JSON line are one line
// each, without control characters, and the JSON line is an object.

#include <cstdint>
#include <string>
#include <vector>

#include "../fuzz_support.h"
#include "link/clock.h"
#include "link/frame_codec.h"
#include "link/traffic.h"
#include "link/traffic_format.h"
#include "sim/sim_port.h"

namespace {

namespace link = korvex::link;

void CheckFrame(const link::TrafficFrame& f, link::TrafficFraming framing, bool request,
                const std::string& hex) {
    for (std::size_t i = 0; i < f.Bytes.size(); ++i)
        if (f.IsHidden(i)) KORVEX_FUZZ_CHECK(f.Bytes[i] == 0, hex);
    const link::DecodedFrame d = link::DecodeTrafficFrame(f, framing, request);
    if (d.Value && d.Value->Hidden) KORVEX_FUZZ_CHECK(d.Value->Value == 0, hex);
    for (const auto& w : d.Words)
        if (w.Hidden) KORVEX_FUZZ_CHECK(w.Value == 0, hex);
    KORVEX_FUZZ_CHECK(!d.Summary.empty(), hex);
    KORVEX_FUZZ_CHECK(!link::FrameText(f, framing).empty() || f.Bytes.empty(), hex);
}

void CheckLine(const std::string& line, const std::string& hex) {
    for (unsigned char c : line) KORVEX_FUZZ_CHECK(c >= 0x20, hex);
}

// A whole write of one value to a password register, as a controller would take it.
bool IsPasswordWrite(const std::vector<std::uint8_t>& frame, link::TrafficFraming framing,
                     std::size_t* valueFrom, std::size_t* valueTo) {
    std::vector<std::uint8_t> body;
    if (framing == link::TrafficFraming::Ascii) {
        if (frame.size() != 17 || frame[0] != ':' || frame[15] != '\r' || frame[16] != '\n')
            return false;
        for (std::size_t i = 1; i < 15; ++i)
            if (!link::IsUpperHexDigit(static_cast<char>(frame[i]))) return false;
        for (std::size_t i = 1; i + 1 < 15; i += 2)
            body.push_back(link::HexPairToByte(static_cast<char>(frame[i]),
                                               static_cast<char>(frame[i + 1])));
        *valueFrom = 9;
        *valueTo = 13;
    } else if (framing == link::TrafficFraming::Rtu) {
        if (frame.size() != 8) return false;
        body.assign(frame.begin(), frame.end());
        *valueFrom = 4;
        *valueTo = 6;
    } else {
        return false;
    }
    const unsigned reg = static_cast<unsigned>(body[2] << 8 | body[3]);
    return (body[1] == link::fn::WriteRegister || body[1] == link::fn::ControllerWrite) &&
           reg >= 0x106B && reg <= 0x1070;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    korvex::fuzz::FuzzInput in(data, size);
    const std::uint8_t choice = in.Byte();
    const auto framing = static_cast<link::TrafficFraming>(choice % 3);
    link::TrafficNote note;
    note.Source = static_cast<link::TrafficSource>(in.Byte() % link::kTrafficSourceCount);
    if (choice & 0x80) note.Framing = framing;
    if (choice & 0x40) note.Hide = link::HiddenRange{in.Byte(), in.Byte()};
    std::vector<std::uint8_t> request = in.Bytes(64);
    // Half the runs get a well-formed frame around the fuzzer's body, so that the password
    // rule is reached often.
    if ((choice & 0x20) && request.size() >= 2) {
        request[1] = (choice & 0x10) ? link::fn::WriteRegister : request[1];
        if (request.size() >= 4 && (choice & 0x08)) {
            request[2] = 0x10;
            request[3] = static_cast<std::uint8_t>(0x6B + request[3] % 6);
        }
        request = framing == link::TrafficFraming::Ascii
                      ? [&] {
                            const std::string text =
                                link::MakeAsciiFrame(":" + link::BytesToHex(request));
                            return std::vector<std::uint8_t>(text.begin(), text.end());
                        }()
                      : link::MakeRtuFrame(request);
    }
    const std::string hex = korvex::fuzz::Hex(std::vector<std::uint8_t>(data, data + size));

    link::ManualClock clock;
    link::TrafficTap tap;
    std::vector<link::TrafficRecord> records;
    tap.AddListener([&](const link::TrafficRecord& r) { records.push_back(r); });
    korvex::sim::SimPort port(clock, "fuzz");
    port.AttachTraffic(&tap);
    port.Open(nullptr);
    port.SendRequest(request, note);
    while (!in.Empty()) {
        const std::uint8_t what = in.Byte();
        if (what % 7 == 0) {
            port.ReportTraffic(static_cast<link::TrafficOutcome>(what % link::kTrafficOutcomeCount),
                               what, "detail \"x\"\n");
            continue;
        }
        port.DeliverToProgram(in.Bytes(80));
        clock.RunDue();
    }
    port.Close();

    // The request's own record comes first (ended by a verdict or by the close), whole.
    KORVEX_FUZZ_CHECK(!records.empty() && records[0].Request.Bytes.size() == request.size(), hex);
    for (const auto& r : records) {
        CheckFrame(r.Request, r.Framing, true, hex);
        CheckFrame(r.Reply, r.Framing, false, hex);
        CheckLine(link::FormatTrafficLine(r), hex);
        const std::string json = link::FormatTrafficJson(r);
        CheckLine(json, hex);
        KORVEX_FUZZ_CHECK(json.size() >= 2 && json.front() == '{' && json.back() == '}', hex);
    }
    std::size_t from = 0, to = 0;
    const link::TrafficFraming used = note.Framing.value_or(
        !request.empty() && request[0] == ':' ? link::TrafficFraming::Ascii
                                              : link::TrafficFraming::Rtu);
    if (IsPasswordWrite(request, used, &from, &to))
        for (std::size_t i = from; i < to; ++i)
            KORVEX_FUZZ_CHECK(records[0].Request.IsHidden(i), hex);
    return 0;
}
