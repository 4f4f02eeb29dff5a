#include "firmware/update_engine.h"

#include <numeric>

#include "firmware/update_texts.h"
#include "link/catalogue.h"
#include "link/frame_codec.h"
#include "link/link_settings.h"
#include "link/register_map.h"

namespace korvex::firmware {

namespace {

constexpr std::uint8_t kWriteCommand = 0x01;
constexpr std::uint8_t kEraseCommand = 0x03;
constexpr std::uint8_t kOptionBytesCommand = 0x05;
constexpr std::uint8_t kVerifyCommand = 0x06;
constexpr std::uint8_t kPrepareCommand = 0x07;
constexpr std::uint8_t kEraseAll = 0x01;
// Status bytes from this value on refuse the step.
constexpr std::uint8_t kFirstRefusal = 0x10;
constexpr std::uint8_t kVerifyFailed = 0xFF;

std::string_view FirmwareError(int n) { return link::msg::kFirmwareErrorTexts[n]; }

std::string HexPair(std::array<std::uint8_t, 2> bytes) {
    return link::ByteToHex(bytes[0]) + " " + link::ByteToHex(bytes[1]);
}

}  // namespace

std::optional<UpdateImage> UpdateImageOf(const FirmwareImage& store) {
    if (!store.Valid()) return std::nullopt;
    UpdateImage image;
    image.Model = store.Model();
    image.Checksum = store.Checksum();
    for (int i = 0; i < store.RecordCount(); ++i) {
        const auto payload = store.WritePayload(i);
        image.Records.emplace_back(payload.begin(), payload.end());
    }
    return image;
}

std::optional<std::string> RefuseImage(const UpdateImage& image) {
    if (image.Records.empty()) return std::string(kNoRecordsText);
    if (image.Model == ImageModel::Unknown) return std::string(FirmwareError(0));
    std::uint16_t sum = 0;
    for (const auto& r : image.Records) {
        const std::size_t length = r.empty() ? 0 : r[0];
        if (r.empty() || length > static_cast<std::size_t>(kMaxRecordData) ||
            (r.size() != length + 3 && r.size() != length + 4))
            return std::string(FirmwareError(0));
        sum = static_cast<std::uint16_t>(
            std::accumulate(r.begin() + 3, r.begin() + 3 + length, static_cast<unsigned>(sum)));
    }
    if (sum != image.Checksum) return std::string(link::msg::ProgramChecksumError);
    return std::nullopt;
}

std::vector<std::uint8_t> BootFrame(std::uint8_t command, std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> frame{0x01, command, static_cast<std::uint8_t>(data.size())};
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(
        static_cast<std::uint8_t>(std::accumulate(frame.begin(), frame.end(), 0u) & 0xFF));
    return frame;
}

std::string ModbusStepText(std::uint8_t station, std::uint16_t reg, std::uint16_t value) {
    return link::MakeAsciiFrame(link::MakeRequestText(station, 0x06, reg, value));
}

UpdateEngine::UpdateEngine(link::ProgramState& state, link::Port1Router& router)
    : m_programState(state), m_router(router) {}

UpdateEngine::~UpdateEngine() {
    if (m_running) EndRun();
    *m_alive = false;
    FormClose();
}

void UpdateEngine::FormShow() {
    if (m_router.Firmware.Active) return;
    m_router.Firmware.Active = true;
    std::weak_ptr<bool> alive = m_alive;
    m_router.Firmware.HandleReply = [this, alive] {
        if (!alive.expired() && *alive.lock()) HandleUpdateReply();
    };
    // A device that goes away is the update's failure while it runs; whoever listened before
    // (the main window's report) still hears of it.
    m_previousPortLost = m_router.PortLost;
    m_router.PortLost = [this, alive, previous = m_previousPortLost](const link::PortError& e) {
        if (!alive.expired() && *alive.lock()) OnPortLost(e);
        if (previous) previous(e);
    };
    Publish();
}

void UpdateEngine::FormClose() {
    if (m_running) Stop();
    if (!m_router.Firmware.Active) return;
    m_router.Firmware.Active = false;
    m_router.Firmware.HandleReply = nullptr;
    m_router.PortLost = m_previousPortLost;
    m_previousPortLost = nullptr;
}

void UpdateEngine::OpenBtClick() {
    if (m_running) return;
    m_view.Progress = 0;
    SetStatus("", PanelColour::White);
}

void UpdateEngine::SetImage(std::optional<UpdateImage> image) {
    m_image = std::move(image);
    const auto refused = m_image ? RefuseImage(*m_image) : std::nullopt;
    m_view.UpDateBtEnabled = m_image && !refused && !m_running;
    // An image that opened but cannot be written (no records) says so at once.
    if (refused) SetStatus(*refused, PanelColour::White);
    Publish();
}

bool UpdateEngine::UpDateBtClick(int station) {
    if (m_running || !m_image) return false;
    SetStatus("", PanelColour::White);
    // Nothing is erased for an image that is not whole: the window's open already checked it,
    // and the store is checked again here, the last moment before the controller is touched.
    if (auto refused = RefuseImage(*m_image)) {
        m_view.UpDateBtEnabled = false;
        SetStatus(*refused, PanelColour::Red);
        return false;
    }
    m_station = static_cast<std::uint8_t>(station < 1 ? 1 : station > 247 ? 247 : station);
    link::PortError failure;
    if (!OpenPort(failure)) {
        m_view.UpDateBtEnabled = false;
        // A device path (a pseudo-terminal, a tcp:// or rfc2217:// line) has no COM number:
        // its own failure names it and says why.
        SetStatus(DevicePathOverride && !failure.Message.empty()
                      ? failure.Message
                      : text::TrArg(own::ComPortMissing,
                                    {std::to_string(m_programState.LinkSettings.ComNumber)}),
                  PanelColour::White);
        return false;
    }
    ++m_run;
    m_running = true;
    m_view.UpDateBtEnabled = false;
    m_view.OpenBtEnabled = false;
    m_view.Progress = 0;
    m_stage = m_image->Model == ImageModel::Kvn ? stage::Identify : stage::OptionBytes;
    Publish();
    SendUpdateStep();
    return true;
}

void UpdateEngine::Stop() {
    if (!m_running) return;
    m_stage = stage::Aborted;
    EndRun();
    SetStatus(std::string(own::UpdateStopped), PanelColour::Red);
    if (Finished) Finished(false);
}

// --- the port --------------------------------------------------------------------------------

bool UpdateEngine::OpenPort(link::PortError& failure) {
    link::SerialPort& port = m_router.Port();
    link::LinkSettings settings = m_programState.LinkSettings;
    if (m_image->Model == ImageModel::Kvm) {
        settings.Baud = kBootLoaderBaud;
        settings.ParityCode = 0;
        settings.DataBits = 8;
        settings.StopBits = 1;
    }
    m_savedSettings = port.Settings();
    m_openedPort = false;
    if (!port.IsOpen()) {
        const std::string device = DevicePathOverride.value_or(std::string{});
        // The port is left at the line's settings when the update ends, not at the boot
        // loader's nor at a stale set: a device server that takes its line settings from the
        // program goes back to those of the other controllers on its line.
        if (!link::ApplyLinkSettings(m_programState.LinkSettings, port, &m_programState.ComPorts,
                                     device))
            m_savedSettings = port.Settings();
        if (auto bad = link::ApplyLinkSettings(settings, port, &m_programState.ComPorts, device)) {
            failure = *bad;
            if (PortFailed) PortFailed(failure);
            return false;
        }
        if (!port.Open(&failure)) {
            port.Configure(*m_savedSettings);
            if (PortFailed) PortFailed(failure);
            return false;
        }
        m_openedPort = true;
    }
    // Owner only once the port is really open.
    m_programState.PortOwner = link::owner::Firmware;
    m_router.Firmware.RtuFraming = m_programState.LinkSettings.Rtu;
    m_router.AddFirmwareTimer();
    return true;
}

void UpdateEngine::ReleasePort() {
    link::SerialPort& port = m_router.Port();
    m_router.Firmware.Waiting = false;
    if (m_router.Firmware.Timer != link::SerialPort::kNoTimer)
        port.DisarmTimer(m_router.Firmware.Timer);
    if (m_savedSettings) port.Configure(*m_savedSettings);
    m_savedSettings.reset();
    if (port.IsOpen()) port.Close();
    m_openedPort = false;
    if (m_programState.PortOwner == link::owner::Firmware)
        m_programState.PortOwner = link::owner::None;
}

void UpdateEngine::OnPortLost(const link::PortError& error) {
    if (!m_running) return;
    Abort(error.Message);
}

// --- requests --------------------------------------------------------------------------------

void UpdateEngine::SendUpdateStep() {
    if (!m_running) return;
    m_request.clear();
    int ticks = kModbusStepTicks;
    const auto& words = m_programState.ControllerWords;
    switch (m_stage) {
        case stage::Identify: {
            const std::string text = link::MakeAsciiFrame(
                link::MakeRequestText(m_station, link::reg::IdentFunction, link::reg::IdentAddress,
                                      link::reg::IdentCount));
            m_request.assign(text.begin(), text.end());
            break;
        }
        case stage::Unlock:
        case stage::EnterLoader: {
            const bool unlock = m_stage == stage::Unlock;
            const std::string text =
                ModbusStepText(m_station, unlock ? kUnlockRegister : kBootLoaderEntryRegister,
                               unlock ? words.UnlockWord : words.BootLoaderEntryWord);
            m_request.assign(text.begin(), text.end());
            break;
        }
        case stage::SwitchToLoader: {
            link::PortSettings boot = m_router.Port().Settings();
            boot.Baud = kBootLoaderBaud;
            boot.DataBits = 8;
            boot.StopBits = 1;
            boot.Parity = link::Parity::None;
            if (StageSent) StageSent(m_stage);
            if (!m_router.Port().Configure(boot)) {
                // A device that went away has ended the update with its own report already.
                if (!m_running) return;
                const bool lost = !m_router.Port().IsOpen();
                Abort(text::TrArg(lost ? own::SwitchLost : own::SwitchRefusedPattern,
                                  {m_router.Port().DeviceName()}));
                return;
            }
            m_stage = stage::OptionBytes;
            const std::uint64_t run = m_run;
            std::weak_ptr<bool> alive = m_alive;
            auto closed = [this, alive, run] {
                if (alive.expired() || !*alive.lock() || run != m_run || !m_running) return;
                SendUpdateStep();
            };
            if (ShowNotice)
                ShowNotice(NoticeKind::BeforeBootLoader, closed);
            else
                closed();
            return;
        }
        case stage::OptionBytes:
            SetStatus(std::string(link::msg::ReadingOptionByte), PanelColour::Lime);
            m_request = BootFrame(kOptionBytesCommand, {});
            ticks = kOptionBytesTicks;
            break;
        case stage::Erase: {
            SetStatus(std::string(link::msg::ErasingMemory), PanelColour::Yellow);
            const std::uint8_t all = kEraseAll;
            m_request = BootFrame(kEraseCommand, std::span(&all, 1));
            ticks = kEraseTicks + m_router.Firmware.EraseAllowance;
            break;
        }
        case stage::Prepare:
            m_request = BootFrame(kPrepareCommand, {});
            ticks = kPrepareTicks;
            break;
        case stage::Verify: {
            SetStatus(std::string(link::msg::VerifyingMemoryChecksum), PanelColour::Lime);
            m_view.Progress = 100;
            Publish();
            const std::array<std::uint8_t, 2> sum = {
                static_cast<std::uint8_t>(m_image->Checksum & 0xFF),
                static_cast<std::uint8_t>(m_image->Checksum >> 8)};
            m_request = BootFrame(kVerifyCommand, sum);
            ticks = kVerifyTicks;
            break;
        }
        default: {
            const int record = m_stage - stage::FirstRecord;
            if (record == 0) SetStatus(std::string(link::msg::WritingData), PanelColour::Yellow);
            const auto& r = m_image->Records[static_cast<std::size_t>(record)];
            m_request = BootFrame(kWriteCommand, std::span(r.data(), r[0] + 3u));
            ticks = kWriteTicks;
            break;
        }
    }
    if (StageSent) StageSent(m_stage);
    m_router.Firmware.Stage = m_stage;
    m_router.Firmware.Ticks = ticks;
    link::TrafficNote note;
    note.Source = link::TrafficSource::Firmware;
    note.Framing = m_stage < stage::OptionBytes ? link::TrafficFraming::Ascii
                                                : link::TrafficFraming::BootLoader;
    // A record's data, and the frame's sum, would give the image away (and with the image
    // file its password): the log keeps the frame's head, the record length and header word.
    if (m_stage >= stage::FirstRecord && m_stage < stage::Verify)
        note.Hide = link::HiddenRange{kBootRecordShownBytes, m_request.size()};
    m_router.SendFirmwareRequest(m_request, note);
}

void UpdateEngine::ReportTraffic(link::TrafficOutcome outcome, std::string_view detail) {
    m_router.Port().ReportTraffic(outcome, m_router.Firmware.Ticks, detail);
}

// --- replies ---------------------------------------------------------------------------------

void UpdateEngine::HandleUpdateReply() {
    if (!m_running) return;
    const auto& buffer = m_router.Buffer;
    if (buffer.Status == link::kReplyTimeOut) {
        ReportTraffic(link::TrafficOutcome::TimeOut, link::msg::ReceiveTimeOut);
        // A KVN that does not answer may already run its boot loader.
        if (m_stage == stage::Identify || m_stage == stage::Unlock ||
            m_stage == stage::EnterLoader) {
            m_stage = stage::SwitchToLoader;
            SendUpdateStep();
        } else {
            Abort(std::string(link::msg::ReceiveTimeOut));
        }
        return;
    }
    if (m_stage == stage::Identify) {
        HandleIdentification();
        return;
    }
    if (m_stage == stage::Unlock || m_stage == stage::EnterLoader) {
        const auto reply = buffer.Received();
        if (!std::equal(reply.begin(), reply.end(), m_request.begin(), m_request.end())) {
            ReportTraffic(link::TrafficOutcome::EchoMismatch, FirmwareError(2));
            Abort(std::string(FirmwareError(2)));
            return;
        }
        ReportTraffic(link::TrafficOutcome::Good);
        ++m_stage;
        SendUpdateStep();
        return;
    }
    HandleBootReply();
}

void UpdateEngine::HandleIdentification() {
    const auto reply = m_router.Buffer.Received();
    const std::vector<std::uint8_t> body = link::MakeRequestBody(
        m_station, link::reg::IdentFunction, link::reg::IdentAddress, link::reg::IdentCount);
    const link::ReplyCheck check = link::CheckReply(false, reply, body);
    std::uint8_t model = link::kModelUnknown;
    if (!check.StationMismatch && check.Bytes.size() >= 2) {
        std::vector<std::uint16_t> words;
        if (check.Result == link::ExchangeResult::Good)
            for (std::size_t i = 3; i + 1 < check.Bytes.size(); i += 2)
                words.push_back(
                    static_cast<std::uint16_t>(check.Bytes[i] << 8 | check.Bytes[i + 1]));
        model = link::IdentifyModel(check.Bytes[1], words);
    }
    if (model != link::kModelKvn) {
        const std::string station = std::to_string(m_station);
        const std::string refusal =
            link::IsKnownModel(model)
                ? text::TrArg(own::StationIsOtherModel, {station, link::ModelName(model)})
                : text::TrArg(own::StationNotIdentified, {station});
        // The exchange itself may have been good: the log says how it went, the panel why
        // nothing was written.
        ReportTraffic(link::TrafficOutcomeOf(check.Result, check.StationMismatch), refusal);
        Abort(refusal);
        return;
    }
    ReportTraffic(link::TrafficOutcome::Good);
    m_stage = stage::Unlock;
    SendUpdateStep();
}

void UpdateEngine::HandleBootReply() {
    const auto reply = m_router.Buffer.Received();
    if (reply.size() < 5 ||
        static_cast<std::uint8_t>(std::accumulate(reply.begin(), reply.end() - 1, 0u) & 0xFF) !=
            reply.back()) {
        ReportTraffic(link::TrafficOutcome::ChecksumError, link::msg::ReceivedChecksumError);
        Abort(std::string(link::msg::ReceivedChecksumError));
        return;
    }
    const std::uint8_t d = reply[3];
    switch (m_stage) {
        case stage::OptionBytes: {
            const auto expected = m_programState.ControllerWords.OptionBytes;
            const std::array<std::uint8_t, 2> got = {reply[3], reply[4]};
            if (reply.size() < 6 || got != expected) {
                ReportTraffic(link::TrafficOutcome::Exception, FirmwareError(3));
                Abort(text::TrArg(own::OptionBytesMismatch, {HexPair(got), HexPair(expected)}));
                return;
            }
            break;
        }
        case stage::Erase:
            if (d >= kFirstRefusal) return Refused(FirmwareError(4));
            break;
        case stage::Prepare:
            break;
        case stage::Verify:
            if (d == kVerifyFailed) return Refused(link::msg::MemoryChecksumError);
            ReportTraffic(link::TrafficOutcome::Good);
            Complete();
            return;
        default:
            if (d >= kFirstRefusal) return Refused(FirmwareError(5));
            break;
    }
    ReportTraffic(link::TrafficOutcome::Good);
    GoOn();
}

void UpdateEngine::Refused(std::string_view text) {
    ReportTraffic(link::TrafficOutcome::Exception, text);
    Abort(std::string(text));
}

void UpdateEngine::GoOn() {
    const int steps = RecordCount() + 4;  // option bytes, erase, prepare, records, verify
    const int done = m_stage - stage::OptionBytes + 1;
    m_view.Progress = done * 100 / steps;
    const int last = stage::FirstRecord + RecordCount() - 1;
    m_stage = m_stage >= last ? stage::Verify : m_stage + 1;
    Publish();
    SendUpdateStep();
}

void UpdateEngine::Abort(const std::string& text) {
    m_stage = stage::Aborted;
    EndRun();
    SetStatus(text, PanelColour::Red);
    if (Finished) Finished(false);
}

void UpdateEngine::Complete() {
    m_stage = stage::Done;
    const bool kvn = m_image->Model == ImageModel::Kvn;
    EndRun();
    SetStatus(std::string(link::msg::SoftwareUpdated), PanelColour::Lime);
    if (ShowNotice) ShowNotice(kvn ? NoticeKind::DoneKvn : NoticeKind::DoneKvm, [] {});
    if (Finished) Finished(true);
}

void UpdateEngine::EndRun() {
    m_running = false;
    ++m_run;
    ReleasePort();
    m_view.UpDateBtEnabled = m_image && !RefuseImage(*m_image);
    m_view.OpenBtEnabled = true;
}

void UpdateEngine::SetStatus(std::string text, PanelColour colour) {
    m_view.ErrMess = std::move(text);
    m_view.ErrMessColour = colour;
    Publish();
}

void UpdateEngine::Publish() {
    if (ViewChanged) ViewChanged();
}

}  // namespace korvex::firmware
