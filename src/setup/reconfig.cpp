/*
 * Moves a controller to a new address and new link settings, one request at a time over the link
 * setup port. Begin validates the input, claims the port and asks the device what it is; from then
 * on the router's reply callback drives the run. Only a KVN gets past identification, after which
 * NextStep chooses each write and HandleReply demands its exact echo before going on. Notices to
 * the operator suspend the run until NoticeClosed. Current always describes how the controller can
 * be reached now, so it changes in mid-run once the new settings are accepted.
 */
#include "setup/reconfig.h"

#include <algorithm>
#include <utility>

#include "link/catalogue.h"
#include "link/frame_codec.h"
#include "link/link_settings.h"
#include "link/register_map.h"
#include "link/reply_assembly.h"
#include "link/tr.h"

namespace korvex::setup {

namespace {

// High byte first, the order of Modbus registers: 0x4701 gives "4701".
std::string Hex16(std::uint16_t v) {
    return link::ByteToHex(static_cast<unsigned>(v >> 8)) + link::ByteToHex(v & 0xFFu);
}

// Overlays the controller's settings on a copy of the PC's, so that whatever is not assigned here,
// such as the COM number, stays as it is in base.
link::LinkSettings PortSettingsOf(const link::LinkSettings& base, const ControllerLink& c) {
    link::LinkSettings s = base;
    s.Baud = c.Baud;
    s.DataBits = c.DataBits;
    s.ParityCode = c.ParityCode;
    s.StopBits = c.StopBits;
    s.Rtu = c.Rtu;
    return s;
}

}  // namespace

// Bit 0 is set for 1 stop bit and bit 7 for 7 data bits, unlike the PC's settings word, where bit
// 0 means 2 stop bits and bit 7 means RTU. 7 data bits, parity code 1, 1 stop bit, ASCII and baud
// index 2 give 0x80 + 0x20 + 0x04 + 0x01 = 0xA5. An unlisted baud would count as index 0, but
// LinkProblem refuses it before a run starts.
std::uint8_t ControllerFormatByte(const ControllerLink& link) {
    const int baudIndex = link::BaudIndex(link.Baud);
    unsigned b = 0;
    if (link.StopBits == 1) b |= 0x01;
    if (link.Rtu) b |= 0x02;
    b |= static_cast<unsigned>(link.ParityCode & 3) << 2;
    b |= static_cast<unsigned>(baudIndex < 0 ? 0 : baudIndex & 7) << 4;
    if (link.DataBits == 7) b |= 0x80;
    return static_cast<std::uint8_t>(b);
}

// The text carries no check digits yet: station 1, register 0x4722 and value 1 give
// ":010647220001".
std::string ReconfigWriteText(int station, std::uint16_t reg, std::uint16_t value) {
    return ":" + link::ByteToHex(static_cast<unsigned>(station)) + "06" + Hex16(reg) + Hex16(value);
}

std::vector<std::uint8_t> ReconfigFrame(const std::string& text, bool rtu) {
    if (rtu) return link::MakeRtuFrame(std::string_view(text));
    const std::string frame = link::MakeAsciiFrame(text);
    return {frame.begin(), frame.end()};
}

// The RTU rule comes first because the stop bit rules depend on the data bits it may change. RTU
// with 7 data bits, even parity and 2 stop bits becomes 8 data bits and then 1 stop bit, with two
// messages. 8 data bits without parity keep either stop bit count. The result is empty when
// nothing had to change.
std::vector<std::string> MakeConsistent(ControllerLink& link) {
    std::vector<std::string> changed;
    if (link.Rtu && link.DataBits != 8) {
        link.DataBits = 8;
        changed.emplace_back(korvex::text::Tr(KX_TR("RTU 使用 8 位资料位元")));
    }
    if (link.DataBits == 8 && link.ParityCode != 0 && link.StopBits != 1) {
        link.StopBits = 1;
        changed.emplace_back(korvex::text::Tr(KX_TR("8 位资料位元有同位位时使用 1 停止位")));
    }
    if (link.DataBits == 7 && link.ParityCode == 0 && link.StopBits != 2) {
        link.StopBits = 2;
        changed.emplace_back(korvex::text::Tr(KX_TR("7 位资料位元无同位位时使用 2 停止位")));
    }
    return changed;
}

// Returns the first problem found, or an empty text when the settings can be used.
std::string LinkProblem(const ControllerLink& link) {
    if (link.Station < kMinStation || link.Station > kMaxStation)
        return korvex::text::TrArg(KX_TR("站号 %1 超出范围: 须为 1 到 247"),
                                   {std::to_string(link.Station)});
    if (link::BaudIndex(link.Baud) < 0)
        return korvex::text::TrArg(KX_TR("波特率 %1 不是 2400, 4800, 9600, 19200, 38400"),
                                   {std::to_string(link.Baud)});
    if (link.DataBits != 7 && link.DataBits != 8)
        return korvex::text::TrArg(KX_TR("资料位元 %1 不是 7 或 8"),
                                   {std::to_string(link.DataBits)});
    if (link.StopBits != 1 && link.StopBits != 2)
        return korvex::text::TrArg(KX_TR("停止位元 %1 不是 1 或 2"),
                                   {std::to_string(link.StopBits)});
    if (link.ParityCode < 0 || link.ParityCode > 2)
        return korvex::text::Tr(KX_TR("同位位须为无, 偶或奇"));
    if (link.Rtu && link.DataBits != 8) return korvex::text::Tr(KX_TR("RTU 须使用 8 位资料位元"));
    return {};
}

Reconfiguration::Reconfiguration(link::ProgramState& state, link::MainPortRouter& router)
    : m_state(state), m_router(router) {}

Reconfiguration::~Reconfiguration() {
    // Closes the port of a run still under way without calling Ended.
    Abandon();
    // The handler stays installed between runs (it ignores whatever comes while idle); it must
    // not outlive this object.
    if (m_handlerInstalled) {
        m_router.HandleLinkSetupReply = nullptr;
        m_router.PassOver = nullptr;
    }
}

bool Reconfiguration::Start() { return Begin(false); }

bool Reconfiguration::Identify() { return Begin(true); }

bool Reconfiguration::Begin(bool identifyOnly) {
    // A second start is refused without a call to Ended, so the run in progress is not reported as
    // over.
    if (Running()) return false;
    for (const ControllerLink* l : {&Current, &New}) {
        // Identification uses only the current settings, so New may hold anything.
        if (identifyOnly && l == &New) break;
        if (std::string problem = LinkProblem(*l); !problem.empty()) {
            // Nothing is running yet, so Finish reports the problem but leaves the port alone,
            // which another client may be using.
            Finish(ReconfigEnd::BadInput, std::move(problem));
            return false;
        }
    }
    if (!link::PortAvailableTo(m_state, link::owner::LinkSetup)) {
        if (Ended) Ended(ReconfigEnd::PortError, std::string(link::msg::PortInUse));
        return false;
    }
    m_syncWritten = false;
    m_step = 0;
    m_model = link::kModelUnknown;
    m_identifyOnly = identifyOnly;
    if (!identifyOnly) {
        if (ShowStatus) ShowStatus(link::msg::KvnLinkSetting);
        if (ShowProgress) ShowProgress(0);
    }
    // Both callbacks must be in place before the request goes out, as its reply arrives through
    // them.
    m_router.HandleLinkSetupReply = [this] { HandleReply(); };
    m_router.PassOver = [this] { return AnswersAnother(); };
    m_handlerInstalled = true;

    // Who answers at this address decides whether 0x470B and 0x4722 may be written at all.
    m_phase = Phase::Identifying;
    m_sentBody =
        link::MakeRequestBody(static_cast<std::uint8_t>(Current.Station), link::reg::IdentFunction,
                              link::reg::IdentAddress, link::reg::IdentCount);
    // The phase was set before this call so that a failure inside Send is ended by Finish as a
    // running one, with the port closed.
    return Send(link::EncodeFrame(Current.Rtu, m_sentBody));
}

bool Reconfiguration::Send(const std::vector<std::uint8_t>& bytes) {
    // Set again for each request, because the first write can change the framing of Current
    // between two requests.
    m_state.LinkSettings.Rtu = Current.Rtu;
    m_state.MainPortClient = link::MainPortClientKind::LinkSetup;
    // After the link settings write has been echoed, Current holds the new settings, so the next
    // request already goes out with them.
    const link::LinkSettings settings = PortSettingsOf(m_state.LinkSettings, Current);
    if (auto error =
            link::ApplyLinkSettings(settings, m_router.Port(), &m_state.ComPorts, DevicePath)) {
        Finish(ReconfigEnd::PortError, error->Message);
        return false;
    }
    link::PortError error;
    if (!m_router.OpenFor(link::owner::LinkSetup, &error)) {
        // An open that fails without a message is reported by the device name.
        Finish(ReconfigEnd::PortError,
               error.Message.empty() ? m_router.Port().DeviceName() : error.Message);
        return false;
    }
    m_router.LinkSetupSource = link::TrafficSource::Reconfig;
    m_router.SendRequest(bytes, kReconfigFirstWaitTicks);
    return true;
}

// Entered with m_step as the step just completed: 0 identification, 1 the address and link
// settings, 2 the sync setting. It moves to the next one and sends it, puts up a notice, or ends
// the run at 3.
void Reconfiguration::NextStep() {
    if (m_step == 0) {
        // With nothing to change in the link settings, only the sync setting is written.
        m_step = Current == New ? 2 : 1;
    } else if (m_step == 1) {
        m_step = 2;
        if (ShowNotice) {
            // The phase changes before the callback, so a NoticeClosed called from within
            // ShowNotice is accepted. m_step is already 2, which makes NoticeClosed send the sync
            // write.
            m_phase = Phase::Notice;
            ShowNotice(ReconfigNotice::Changing);
            return;
        }
    } else if (m_step == 2 && m_syncWritten) {
        // Reached only after the echo of the sync write; m_syncWritten tells that apart from a
        // step 2 still to be sent.
        m_step = 3;
    }
    if (ShowProgress) ShowProgress(m_step);
    if (m_step < 3) {
        SendWrite();
        return;
    }
    if (Sync && ShowNotice) {
        // The run still counts as active and keeps the port until NoticeClosed finishes it.
        m_phase = Phase::Notice;
        ShowNotice(ReconfigNotice::SyncSet);
        return;
    }
    Finish(ReconfigEnd::Done, std::string(link::msg::KvnLinkSet));
}

void Reconfiguration::NoticeClosed() {
    // A notice closed after the run was abandoned or lost its port must not send anything.
    if (m_phase != Phase::Notice) return;
    if (m_step >= 3) {
        Finish(ReconfigEnd::Done, std::string(link::msg::KvnLinkSet));
        return;
    }
    if (ShowProgress) ShowProgress(m_step);
    SendWrite();
}

void Reconfiguration::SendWrite() {
    m_phase = Phase::Writing;
    // Station in the high byte, format in the low one: station 2 with format byte 0xA5 gives
    // 0x02A5. The sync step writes 1 or 0.
    const std::uint16_t value =
        m_step == 1 ? static_cast<std::uint16_t>((New.Station << 8) | ControllerFormatByte(New))
                    : static_cast<std::uint16_t>(Sync ? 1 : 0);
    const std::uint16_t reg = m_step == 1 ? link::reg::kvn::LinkConfig : link::reg::kvn::AutoSync;
    // Addressed through Current: the old station for the link settings write, the new one for the
    // sync write after it.
    const std::string text = ReconfigWriteText(Current.Station, reg, value);
    m_sentBody = link::MakeRequestBody(static_cast<std::uint8_t>(Current.Station),
                                       link::fn::WriteRegister, reg, value);
    m_sentBytes = ReconfigFrame(text, Current.Rtu);
    // The ASCII echo to expect, check digits included and line end left out: ":010647220001" has
    // the LRC 8F, so the text is ":0106472200018F".
    m_sentText = text + link::ByteToHex(link::ComputeLrc(text, text.size()));
    // The result needs no handling here, since a failed Send has already ended the run through
    // Finish.
    Send(m_sentBytes);
}

// A whole frame with a good check that answers another request (the copy of an earlier reply,
// one replayed by a device server) is not this request's answer.
bool Reconfiguration::AnswersAnother() const {
    // Silence is not passed over, so that HandleReply can report it as a timeout.
    if ((m_phase != Phase::Identifying && m_phase != Phase::Writing) || m_state.ReceiveText.empty())
        return false;
    const link::ReplyCheck check =
        link::CheckReceiveText(m_state.ReceiveText, Current.Rtu, m_sentBody);
    // Without both a station and a function byte there is nothing to compare with the request.
    if (check.Bytes.size() < 2) return false;
    return check.StationMismatch || !link::FunctionAnswers(check.Bytes[1], m_sentBody[1]);
}

void Reconfiguration::HandleReply() {
    if (m_phase == Phase::Identifying) {
        HandleIdentification();
        return;
    }
    // Idle (abandoned, finished) or a notice up: nothing waits for a reply.
    if (m_phase != Phase::Writing) return;
    const std::string& received = m_state.ReceiveText;
    // An empty text means that the wait ran out.
    if (received.empty()) {
        Finish(ReconfigEnd::TimeOut, std::string(link::msg::TimeOutSettingFailed));
        return;
    }
    // Whole frames only: a short reply (an RTU exception is 5 bytes) is no echo.
    const bool echo =
        Current.Rtu ? received == link::BytesToHex(m_sentBytes) : received == m_sentText;
    if (!echo) {
        Finish(ReconfigEnd::DataError, std::string(link::msg::DataErrorSettingFailed));
        return;
    }
    if (m_step == 1) {
        // The controller answers at its new address and settings from now on.
        Current = New;
        if (CurrentChanged) CurrentChanged(Current);
    } else if (m_step == 2) {
        m_syncWritten = true;
    }
    NextStep();
}

void Reconfiguration::HandleIdentification() {
    const std::string& received = m_state.ReceiveText;
    if (received.empty()) {
        Finish(ReconfigEnd::TimeOut, std::string(link::msg::TimeOutSettingFailed));
        return;
    }
    const link::ReplyCheck check = link::CheckReceiveText(received, Current.Rtu, m_sentBody);
    // Stays unknown when the reply is too short or comes from another station, which ends the run
    // below.
    m_model = link::kModelUnknown;
    if (!check.StationMismatch && check.Bytes.size() >= 2) {
        std::vector<std::uint16_t> words;
        if (check.Result == link::ExchangeResult::Good && check.Bytes.size() >= 3) {
            // Limited by both the byte count in the reply and the bytes really received: a count
            // of 4 with only 3 data bytes gives min(2, 1) = 1 word, so the loop never reads past
            // the end.
            const std::size_t count =
                std::min<std::size_t>(check.Bytes[2] / 2, (check.Bytes.size() - 3) / 2);
            for (std::size_t i = 0; i < count; ++i)
                words.push_back(static_cast<std::uint16_t>((check.Bytes[3 + 2 * i] << 8) |
                                                           check.Bytes[4 + 2 * i]));
        }
        // A reply that is not good still passes its function byte on, with no words.
        m_model = link::IdentifyModel(check.Bytes[1], words);
    }
    // The gate in front of both writes: any other or unknown model ends the run with nothing
    // written.
    if (m_model != link::kModelKvn) {
        const std::string station = std::to_string(Current.Station);
        Finish(ReconfigEnd::NotKvn,
               link::IsKnownModel(m_model)
                   ? korvex::text::TrArg(KX_TR("站号 %1 是 %2, 不是 KVN: 未写入任何设定"),
                                         {station, link::ModelName(m_model)})
                   : korvex::text::TrArg(KX_TR("站号 %1 未识别为 KVN: 未写入任何设定"), {station}));
        return;
    }
    if (m_identifyOnly) {
        Finish(ReconfigEnd::Done,
               korvex::text::TrArg(KX_TR("站号 %1 是 KVN"), {std::to_string(Current.Station)}));
        return;
    }
    // m_step is still 0 here, so NextStep picks the first write.
    m_phase = Phase::Writing;
    NextStep();
}

// Goes idle and closes the port before the callbacks run, so a handler of Ended finds the run over
// and may start another. Ended comes last for the same reason.
void Reconfiguration::Finish(ReconfigEnd end, std::string message) {
    const bool wasRunning = Running();
    m_phase = Phase::Idle;
    if (wasRunning) {
        m_router.CloseFor(link::owner::LinkSetup);
    }
    if (ShowStatus) ShowStatus(message);
    if (Ended) Ended(end, message);
}

// Ends the run silently, with neither a status text nor Ended; a reply that still arrives is
// ignored because the phase is idle.
void Reconfiguration::Abandon() {
    if (!Running()) return;
    m_phase = Phase::Idle;
    m_router.CloseFor(link::owner::LinkSetup);
}

void Reconfiguration::PortLost(const link::PortError& error) {
    // A port lost between runs is not this object's concern and raises no report.
    if (!Running()) return;
    Finish(ReconfigEnd::PortError, error.Message);
}

}  // namespace korvex::setup
