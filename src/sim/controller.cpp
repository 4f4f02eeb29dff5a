// The public face of a simulated controller; what it does is kept by concern in the
// controller_*.cpp files (see controller_impl.h).

#include "sim/controller.h"

#include <algorithm>

#include "sim/controller_impl.h"

namespace korvex::sim {

Controller::Impl::Impl(Controller& owner, link::ControllerWords words, std::uint32_t seed)
    : m_owner(owner),
      m_family(owner.m_family),
      m_model(ModelLetter(owner.m_family)),
      m_words(words),
      m_rows(RowsOf(owner.m_family)),
      m_store(FactoryWords(owner.m_family, m_rows)),
      m_programs(owner.m_family),
      m_process(kColdJunction, 500, 120),
      m_rng(seed) {
    if (m_family != Family::KV7) m_image = std::make_unique<ParameterImage>(m_family);
    m_programs.ShareParameterImage(m_image.get());
    UpdateAmbient();
    m_process.SetValue(m_process.Ambient());
    m_peakHigh = m_peakLow = m_process.Value();
}

Controller::Controller(Family family, std::uint8_t station, LineFormat format,
                       link::ControllerWords words, std::uint32_t seed)
    : m_family(family),
      m_station(station),
      m_format(format),
      m_firmwareVersion(DefaultFirmware(family)),
      m_bootLoader(std::make_unique<BootLoader>(words.OptionBytes)),
      m_impl(std::make_unique<Impl>(*this, words, seed)) {}

Controller::~Controller() = default;

LineFormat Controller::ListeningFormat() const {
    return m_impl->m_inBootLoader ? LineFormat::BootLoader() : m_format;
}

std::optional<std::vector<std::uint8_t>> Controller::HandleModbus(std::span<const std::uint8_t> pdu,
                                                                  bool broadcast) {
    return m_impl->HandleModbus(pdu, broadcast);
}

void Controller::AfterReply() { m_impl->AfterReply(); }

int Controller::ActingMs() const { return m_impl->m_actingMs; }

int Controller::SettlingMs() const { return m_impl->m_settlingMs; }

void Controller::SetOperationTimes(const OperationTimes& times) { m_impl->m_times = times; }

const OperationTimes& Controller::Times() const { return m_impl->m_times; }

bool Controller::InBootLoader() const { return m_impl->m_inBootLoader; }

void Controller::EnterBootLoader() { m_impl->EnterBootLoader(); }

void Controller::LeaveBootLoader() { m_impl->LeaveBootLoader(); }

bool Controller::BootLoaderPending() const { return m_impl->m_pendingBootEntry; }

std::optional<std::vector<std::uint8_t>> Controller::HandleBootFrame(
    std::span<const std::uint8_t> frame) {
    if (!m_impl->m_inBootLoader) return std::nullopt;
    auto reply = m_bootLoader->Handle(frame);
    // Erasing the flash takes its time, whatever the loader answers.
    m_impl->m_settlingMs = 0;
    m_impl->m_actingMs =
        reply && frame.size() > 1 && frame[1] == kBootErase ? m_impl->m_times.EraseMs : 0;
    // A KVN starts its new firmware by itself once the image is verified.
    if (m_family == Family::KVN && m_bootLoader->Verified()) m_impl->m_pendingBootLeave = true;
    if (reply && frame[1] == kBootVerify && m_bootLoader->Verified() && UpdateVerified)
        UpdateVerified(*this);
    return reply;
}

void Controller::Advance(std::int64_t ms) { m_impl->Advance(ms); }

std::optional<std::uint16_t> Controller::Peek(std::uint16_t reg) const { return m_impl->Peek(reg); }

bool Controller::Poke(std::uint16_t reg, std::uint16_t value) { return m_impl->Poke(reg, value); }

bool Controller::CanPoke(std::uint16_t reg, std::uint16_t value) const {
    return m_impl->PokeTarget(reg, value).has_value();
}

void Controller::SetPvError(std::optional<std::uint8_t> code) {
    if (code)
        m_impl->m_pvError = static_cast<std::uint16_t>(0x8000 | *code);
    else
        m_impl->m_pvError.reset();
}

void Controller::SetKvlIdentificationFunction(std::uint8_t functionByte) {
    if (functionByte == link::reg::IdentFunction || functionByte == link::reg::KvlIdentReply ||
        functionByte == link::reg::KvlIdentException)
        m_impl->m_kvlIdentFunction = functionByte;
}

void Controller::SetFirmwareVersion(std::uint16_t version) { m_firmwareVersion = version; }

void Controller::SetProcessValue(double value) { m_impl->SetShownPv(value); }

double Controller::ProcessValue() const { return m_impl->ShownPv(); }

void Controller::SetSetValue(double value) { m_impl->StoreSetValue(value); }

void Controller::SetOutputLevels(std::uint16_t output1, std::uint16_t output2) {
    m_impl->m_pinned =
        std::pair{std::min<std::uint16_t>(output1, 1000), std::min<std::uint16_t>(output2, 1000)};
}

void Controller::ReleaseOutputLevels() { m_impl->m_pinned.reset(); }

std::uint16_t Controller::Output1Level() const { return m_impl->Output1(); }

std::uint16_t Controller::Output2Level() const { return m_impl->Output2(); }

std::optional<LinkChange> Controller::PendingLinkChange() const { return m_impl->m_pendingLink; }

bool Controller::ProgramRunning() const {
    return m_impl->m_run.Phase == Impl::ProgramRun::State::Running;
}

bool Controller::Unlocked() const { return m_impl->m_unlocked; }

const ControllerCounters& Controller::Counters() const { return m_impl->m_counters; }

}  // namespace korvex::sim
