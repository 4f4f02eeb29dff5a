#include "setup/discovery.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "link/catalogue.h"
#include "link/frame_codec.h"
#include "link/register_map.h"
#include "link/reply_assembly.h"
#include "link/tr.h"

namespace korvex::setup {

namespace {

// The combination of a link settings word; -1 for a word the panel cannot name.
int CombinationOfWord(int word) {
    const int baudIndex = (word >> 4) & 7;
    const int parityCode = (word >> 2) & 3;
    if (baudIndex >= static_cast<int>(link::kBaudRates.size()) || parityCode == 3) return -1;
    const int baud = link::kBaudRates[static_cast<std::size_t>(baudIndex)];
    const auto at = std::find(kProbeBauds.begin(), kProbeBauds.end(), baud);
    CombinationDigits d;
    d.Baud = static_cast<int>(at - kProbeBauds.begin());
    d.Parity = parityCode == 2 ? 0 : parityCode == 1 ? 1 : 2;
    d.DataBits = (word >> 1) & 1;
    d.StopBits = word & 1;
    d.Framing = (word >> 7) & 1;
    return CombinationOf(d);
}

// 9600, 7E1, ASCII: the settings every controller leaves the factory with.
constexpr int kDefaultCombination = 5;

// The identification's answer (three words), as RTU bytes and as ASCII characters.
constexpr std::size_t kIdentReplyBytes = 11;
constexpr std::size_t kIdentReplyCharacters = 23;

std::vector<std::uint8_t> IdentificationBody(const DetectHit& hit) {
    return link::MakeRequestBody(hit.Station, link::reg::IdentFunction, link::reg::IdentAddress,
                                 link::reg::IdentCount);
}

// How a search ended, with the number of controllers found: the catalogue's words around it
// (SearchFinishedFound, SearchAbandonedFound and EntriesSuffix), as one sentence.
constexpr std::string_view kSearchFinished = KX_TR("搜寻完毕,发现 %1 笔资料");
constexpr std::string_view kSearchAbandoned = KX_TR("放弃搜寻,发现 %1 笔资料");

std::string Count(std::string_view pattern, std::size_t hits) {
    return korvex::text::TrArg(pattern, {std::to_string(hits)});
}

}  // namespace

RadioPositions PcPositionsOf(const DetectFilters& f) {
    constexpr std::array<int, 5> kBaudrate = {2, 3, 4, 1, 0};
    RadioPositions p;
    p.Baudrate = f.BaudPreSet >= 1 && f.BaudPreSet <= 5
                     ? kBaudrate[static_cast<std::size_t>(f.BaudPreSet - 1)]
                     : p.Baudrate;
    if (f.ParityPreSet >= 1) p.Parity = 3 - f.ParityPreSet;
    if (f.LengthPreSet >= 1) p.DataLen = f.LengthPreSet - 1;
    if (f.StopPreSet >= 1) p.StopBit = f.StopPreSet - 1;
    if (f.ProtocolPreSet >= 1) p.Format = f.ProtocolPreSet - 1;
    return p;
}

Discovery::Discovery(link::ProgramState& state, link::MainPortRouter& router,
                     link::Scheduler& scheduler)
    : m_state(state), m_router(router), m_scheduler(scheduler) {
    StartCaption = std::string(link::msg::CaptionStart);
}

Discovery::~Discovery() { CancelArm(); }

std::string Discovery::Cell(int row, int column) const {
    if (row == 0) {
        if (column == 1) return std::string(link::msg::ColumnAddress);
        if (column == 2) return std::string(link::msg::ColumnLinkSettings);
        return {};
    }
    if (row < 1 || row > kMaxHits) return {};
    if (column == 0) return std::to_string(row);
    if (static_cast<std::size_t>(row) > m_hits.size()) return {};
    const DetectHit& h = m_hits[static_cast<std::size_t>(row - 1)];
    if (column == 1) return link::ByteToHex(h.Station) + "H";
    if (column == 2) return DescriptionColumn(h.Description);
    return {};
}

void Discovery::AutoDetectBtClick() {
    StatusLine = std::string(link::msg::PressStartToDetect);
    ProgressVisible = false;
    RemainingLine.clear();
    PanelVisible = true;
    Notify();
}

void Discovery::SetStartBtClick() {
    if (m_searching)
        Abandon();
    else
        Start();
}

void Discovery::Start() {
    SetEnabled = false;
    ProgressVisible = true;
    ProgressPosition = 0;
    RemainingLine.clear();
    StartCaption = std::string(link::msg::CaptionCancel);
    m_hits.clear();
    m_selected = -1;
    m_hitsFound = 0;
    m_identifying = false;

    std::tie(m_firstStation, m_lastStation) =
        Stations ? *Stations : StationRange(Filters.AddrPreSet);
    m_searching = true;
    m_probes = 0;

    // The quick pass: the factory settings and the PC's own, where the filters allow them.
    m_plan.clear();
    if (QuickFirst || QuickOnly)
        for (int c : {kDefaultCombination, CombinationOfWord(m_state.LinkSettings.Word)})
            if (CombinationAllowed(c, Filters) && (!CombinationFilter || CombinationFilter(c)) &&
                std::find(m_plan.begin(), m_plan.end(), c) == m_plan.end())
                m_plan.push_back(c);
    const std::size_t quick = m_plan.size();
    for (int c : QuickOnly ? std::vector<int>{} : SearchCombinations(Filters))
        if ((!CombinationFilter || CombinationFilter(c)) &&
            (std::find(m_plan.begin(), m_plan.begin() + static_cast<std::ptrdiff_t>(quick), c) ==
             m_plan.begin() + static_cast<std::ptrdiff_t>(quick)))
            m_plan.push_back(c);
    m_planIndex = 0;
    m_total = (m_lastStation - m_firstStation + 1) * static_cast<int>(m_plan.size());
    ProgressMax = m_total;

    if (m_plan.empty()) {
        m_c = kCombinationEnd;
        Finish(Count(kSearchFinished, 0));
        return;
    }
    m_station = m_firstStation;
    m_rtuText = "  RTU";
    m_refused.clear();
    TakeUsableCombination(true);
    if (m_c >= kCombinationEnd) {
        Finish(Count(kSearchFinished, 0));
        return;
    }
    m_description = SettingsDescription(m_state.LinkSettings.ComNumber, m_c, m_rtuText);
    StatusLine = m_description;

    link::PortError error;
    if (!m_router.OpenFor(link::owner::LinkSetup, &error)) {
        // Nothing runs: the panel is idle again, with the reason.
        m_searching = false;
        StartCaption = std::string(link::msg::CaptionStart);
        ProgressVisible = false;
        StatusLine = error.Message;
        Notify();
        if (PortMessage) PortMessage(error.Message);
        if (Ended) Ended();
        return;
    }
    Notify();
    SendProbe();
}

bool Discovery::ConfigurePort() {
    link::PortSettings s = PortSettingsOf(m_c);
    s.ComNumber = m_state.LinkSettings.ComNumber;
    s.DevicePath = DevicePath;
    link::SerialPort& port = m_router.Port();
    if (!port.Configure(s)) return false;
    // A raw device server's line runs at its own set-up, which the PC's link settings are
    // set to match: any other baud rate or format would be probed at those all the same.
    const link::LinkSettings& pc = m_state.LinkSettings;
    const link::Parity pcParity = pc.ParityCode == 1   ? link::Parity::Even
                                  : pc.ParityCode == 2 ? link::Parity::Odd
                                                       : link::Parity::None;
    if (port.KeepsLineSettings() && (s.Baud != pc.Baud || s.DataBits != pc.DataBits ||
                                     s.StopBits != pc.StopBits || s.Parity != pcParity))
        return false;
    m_state.LinkSettings.Rtu = IsRtuCombination(m_c);
    return true;
}

// From m_planIndex on, the first combination the port takes becomes the current one. A port
// that cannot make a combination's format (an adapter without 7 data bits, a device server
// that keeps its own) would go on probing at the settings it had, and a controller answering
// those would be listed under settings it does not use: such a combination is passed over,
// its probes counted as done.
void Discovery::TakeUsableCombination(bool atStart) {
    const int stations = m_lastStation - m_firstStation + 1;
    for (; m_planIndex < m_plan.size(); ++m_planIndex) {
        m_c = m_plan[m_planIndex];
        const bool wasRtu = m_state.LinkSettings.Rtu;
        if (ConfigurePort()) {
            if (!atStart && IsRtuCombination(m_c) && !wasRtu) m_rtuText = "RTU  ";
            return;
        }
        m_refused.push_back(m_c);
        if (CombinationRefused) CombinationRefused(m_c);
        m_probes += stations;
    }
    m_c = kCombinationEnd;
}

void Discovery::Abandon() {
    m_searching = false;
    m_identifying = false;
    CancelArm();
    StartCaption = std::string(link::msg::CaptionStart);
    StatusLine = Count(kSearchAbandoned, m_hits.size());
    if (m_router.Port().IsOpen()) m_router.CloseFor(link::owner::LinkSetup);
    Notify();
    if (Ended) Ended();
}

void Discovery::Finish(std::string status) {
    m_searching = false;
    m_identifying = false;
    CancelArm();
    StartCaption = std::string(link::msg::CaptionStart);
    ProgressPosition = ProgressMax;
    StatusLine = std::move(status);
    if (m_router.Port().IsOpen()) m_router.CloseFor(link::owner::LinkSetup);
    Notify();
    if (Ended) Ended();
}

void Discovery::SetCloseBtClick() {
    PanelVisible = false;
    ProgressVisible = false;
    const bool wasSearching = m_searching;
    m_searching = false;
    m_identifying = false;
    CancelArm();
    if (m_router.Port().IsOpen()) m_router.CloseFor(link::owner::LinkSetup);
    StartCaption = std::string(link::msg::CaptionStart);
    Notify();
    if (wasSearching && Ended) Ended();
}

bool Discovery::ResultTableSelectCell(int row) {
    if (m_searching || row < 1 || static_cast<std::size_t>(row) > m_hits.size()) return false;
    Filters = FiltersOf(m_hits[static_cast<std::size_t>(row - 1)].Combination, Filters.AddrPreSet);
    m_selected = row - 1;
    SetEnabled = true;
    Notify();
    return true;
}

void Discovery::AddrPreSetCloseUp() {
    SetEnabled = false;
    if (Filters.ProtocolPreSet == 2) Filters.LengthPreSet = 2;
    if (Filters.LengthPreSet == 2 && (Filters.ParityPreSet == 1 || Filters.ParityPreSet == 2))
        Filters.StopPreSet = 1;
    if (Filters.LengthPreSet == 1 && Filters.ParityPreSet == 3) Filters.StopPreSet = 2;
    Notify();
}

// The link hands over each frame that ended inside the window (complete, or cut at the Modbus
// maximum) and, when the window's timer runs out, what came since the last one.
void Discovery::HandleLinkSetupReply() {
    // Whatever comes after the search ended (a late reply, a timer) starts nothing.
    if (!m_searching) return;
    if (ReplyAnswers()) {
        TakeReply();
        return;
    }
    link::SerialPort& port = m_router.Port();
    const bool windowOpen =
        m_armTask != link::Scheduler::kNoTask || port.TimerArmed(m_router.LinkSetupTimer());
    if (windowOpen && !m_allowanceGiven) {
        // Not this request's answer: the window goes on, and what comes next is judged afresh.
        m_router.ReopenReply();
        return;
    }
    if (!windowOpen && !m_allowanceGiven && m_router.ReplyOpen() && m_router.ReplyStarted()) {
        // A reply under way when the window closed may finish, for as long as its characters
        // take and one window more.
        m_allowanceGiven = true;
        const double wire = port.TakesWireTime() ? WireMs(m_c, m_replyCharacters) : 0.0;
        port.ArmTimer(m_router.LinkSetupTimer(),
                      static_cast<int>(std::ceil(wire / link::kTickMs)) + kProbeWindowTicks);
        return;
    }
    TakeReply();
}

bool Discovery::ReplyAnswers() const {
    const bool rtu = IsRtuCombination(m_c);
    const std::string& text = m_state.ReceiveText;
    if (!m_identifying) return IsProbeHit(text, rtu, static_cast<std::uint8_t>(m_station));
    const link::ReplyCheck check = link::CheckReceiveText(text, rtu, IdentificationBody(m_lastHit));
    if (check.StationMismatch || check.Bytes.size() < 2) return false;
    return link::FunctionAnswers(check.Bytes[1], link::reg::IdentFunction);
}

// The window's verdict: a hit (or the identification's answer), or nothing for this request.
void Discovery::TakeReply() {
    CancelArm();
    m_router.EndExchange();
    if (m_identifying) {
        HandleIdentification();
        return;
    }
    const bool rtu = IsRtuCombination(m_c);
    const auto station = static_cast<std::uint8_t>(m_station);
    if (IsProbeHit(m_state.ReceiveText, rtu, station)) {
        ++m_hitsFound;
        m_lastHit = {station, m_c, m_description, link::kModelUnknown};
        m_lastHitRecorded = m_hits.size() < static_cast<std::size_t>(kMaxHits);
        if (m_lastHitRecorded) m_hits.push_back(m_lastHit);
        Notify();
        if (Found) Found(m_lastHit, m_lastHitRecorded, false);
        if (IdentifyHits) {
            SendIdentification();
            return;
        }
    }
    SendNextProbe();
}

void Discovery::SendIdentification() {
    m_identifying = true;
    // The three words come whole: the window opens when they can all be in.
    const bool rtu = IsRtuCombination(m_c);
    const std::size_t reply = rtu ? kIdentReplyBytes : kIdentReplyCharacters;
    Send(link::EncodeFrame(rtu, IdentificationBody(m_lastHit)), reply, reply);
}

void Discovery::HandleIdentification() {
    m_identifying = false;
    const bool rtu = IsRtuCombination(m_c);
    const link::ReplyCheck check =
        link::CheckReceiveText(m_state.ReceiveText, rtu, IdentificationBody(m_lastHit));
    std::uint8_t model = link::kModelUnknown;
    if (check.Result == link::ExchangeResult::Good && check.Bytes.size() >= 3 + 2 * 3) {
        std::vector<std::uint16_t> words;
        for (std::size_t i = 3; i + 1 < check.Bytes.size(); i += 2)
            words.push_back(static_cast<std::uint16_t>(check.Bytes[i] << 8 | check.Bytes[i + 1]));
        model = link::IdentifyModel(check.Bytes[1], words);
    } else if (check.Result == link::ExchangeResult::ExceptionReply && check.Bytes.size() >= 2) {
        model = link::IdentifyModel(check.Bytes[1], {});
    }
    m_lastHit.Model = model;
    if (m_lastHitRecorded) m_hits.back().Model = model;
    Notify();
    if (Found) Found(m_lastHit, m_lastHitRecorded, true);
    SendNextProbe();
}

double Discovery::RemainingMs() const {
    if (!m_searching || m_planIndex >= m_plan.size()) return 0;
    const int stations = m_lastStation - m_firstStation + 1;
    // Behind a device server every probe's window waits the network's allowance too.
    const double allowance = m_router.Port().ReplyAllowanceMs();
    const auto probeMs = [this](int c) {
        return Fast ? FastProbeMs(c, m_state.FastReplyMs) : ProbeMs(c);
    };
    double ms = (m_lastStation - m_station) * (probeMs(m_c) + allowance);
    for (std::size_t i = m_planIndex + 1; i < m_plan.size(); ++i)
        ms += stations * (probeMs(m_plan[i]) + allowance);
    return ms;
}

void Discovery::UpdateRemaining() {
    RemainingLine = RemainingTimeText(static_cast<int>(RemainingMs() / 1000.0));
}

void Discovery::SendNextProbe() {
    ++m_probes;
    UpdateRemaining();
    if (m_station < m_lastStation) {
        ++m_station;
    } else {
        ++m_planIndex;
        m_station = m_firstStation;
        TakeUsableCombination(false);
        if (m_c < kCombinationEnd) {
            m_description = SettingsDescription(m_state.LinkSettings.ComNumber, m_c, m_rtuText);
            StatusLine = m_description;
        }
    }
    if (m_c >= kCombinationEnd) {
        RemainingLine = RemainingTimeText(0);
        Finish(Count(kSearchFinished, m_hits.size()));
        return;
    }
    ProgressPosition = m_probes;
    Notify();
    SendProbe();
}

void Discovery::SendProbe() {
    const bool rtu = IsRtuCombination(m_c);
    Send(ProbeRequest(static_cast<std::uint8_t>(m_station), rtu), 0,
         rtu ? kProbeReplyBytes : kProbeReplyCharacters);
}

void Discovery::Send(const std::vector<std::uint8_t>& bytes, std::size_t windowCharacters,
                     std::size_t replyCharacters) {
    link::SerialPort& port = m_router.Port();
    m_router.LinkSetupSource = link::TrafficSource::Discovery;
    CancelArm();
    port.DisarmTimer(m_router.LinkSetupTimer());
    // The window's timer is the search's own: frames ending or arriving do not move it.
    m_router.HoldVerdict = true;
    m_router.SendUnarmed(bytes, kProbeWindowTicks);
    m_replyCharacters = replyCharacters;
    m_allowanceGiven = false;
    // The reply window opens when the request has left the wire: at 2400 baud a probe's own
    // characters take most of two ticks. The fast search's window closes when the reply, too,
    // could have crossed it, and the controller had its turnaround.
    double wire = port.TakesWireTime() ? WireMs(m_c, bytes.size() + windowCharacters) : 0.0;
    if (Fast)
        wire = (port.TakesWireTime() ? WireMs(m_c, bytes.size() + replyCharacters) : 0.0) +
               m_state.FastReplyMs;
    if (wire <= 0) {
        port.ArmTimer(m_router.LinkSetupTimer(), WindowTicks());
        return;
    }
    m_armTask = m_scheduler.Schedule(static_cast<std::int64_t>(std::ceil(wire)), [this] {
        m_armTask = link::Scheduler::kNoTask;
        ArmWindow();
    });
}

void Discovery::ArmWindow() {
    link::SerialPort& port = m_router.Port();
    if (!m_searching || !port.IsOpen()) return;
    port.ArmTimer(m_router.LinkSetupTimer(), WindowTicks());
}

void Discovery::CancelArm() {
    if (m_armTask != link::Scheduler::kNoTask) m_scheduler.Cancel(m_armTask);
    m_armTask = link::Scheduler::kNoTask;
}

void Discovery::PortLost(const link::PortError& error) {
    if (!m_searching) return;
    m_searching = false;
    m_identifying = false;
    CancelArm();
    StartCaption = std::string(link::msg::CaptionStart);
    StatusLine = error.Message;
    Notify();
    if (PortMessage) PortMessage(error.Message);
    if (Ended) Ended();
}

}  // namespace korvex::setup
