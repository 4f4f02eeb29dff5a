#include "params/parameter_write_editor.h"

#include <utility>

#include "link/catalogue.h"
#include "monitor/control_names.h"
#include "params/factory_buttons.h"

namespace korvex::params {

namespace {
constexpr std::uint16_t kInputUnitRegister = 0x4724;
constexpr std::uint16_t kDecimalPointRegister = 0x4725;
constexpr std::uint16_t kFunctionBitsRegister = 0x4717;
constexpr std::uint16_t kOutputInverseRegister = 0x1103;
constexpr std::uint16_t kAlarmOptionsRegister = 0x1108;
}  // namespace

ParameterEditor::ParameterEditor(monitor::MonitorEngine& engine, link::ControllerWords words)
    : m_engine(engine), m_words(std::move(words)) {}

void ParameterEditor::TakeBlockWords(std::uint16_t startRegister,
                                     std::span<const std::uint16_t> words) {
    for (std::size_t i = 0; i < words.size(); ++i)
        TakeBlockWord(static_cast<std::uint16_t>(startRegister + i), words[i]);
}

void ParameterEditor::TakeBlockWord(std::uint16_t reg, std::uint16_t word) {
    // Only a KV7 has these meanings at these addresses; a KVL's 0x4724 and 0x4725 are command
    // registers and never read.
    switch (reg) {
        case kInputUnitRegister:
            m_block.InputUnit = word;
            break;
        case kDecimalPointRegister:
            m_block.DecimalSetting = word;
            break;
        case kFunctionBitsRegister:
            m_block.FunctionBits = word;
            break;
        case kOutputInverseRegister:
            m_block.OutputInverse = word;
            break;
        case kAlarmOptionsRegister:
        case kAlarmOptionsRegister + 1:
        case kAlarmOptionsRegister + 2:
            // The option bits are the low byte.
            m_block.AlarmOptions[reg - kAlarmOptionsRegister] = word & 0xFF;
            break;
        default:
            break;
    }
}

void ParameterEditor::ForgetBlockWords() { m_block = WriteContext{}; }

int ParameterEditor::SelectedRunningSlot() const {
    const int slot = m_engine.State().SelectedSlot;
    if (slot < 0 || slot >= monitor::kSlotCount || !m_engine.Station(slot).Running) return -1;
    return slot;
}

WriteContext ParameterEditor::Context() const {
    WriteContext c = m_block;
    const int slot = SelectedRunningSlot();
    if (slot < 0) {
        c.Model = link::kModelUnknown;
        c.OptionWord = 255;
        return c;
    }
    const monitor::StationStatus& status = m_engine.Station(slot).Status;
    c.Model = status.Model;
    c.OptionWord = status.OptionWord;
    return c;
}

WriteDecision ParameterEditor::ListChosen(std::string_view list, int index) {
    return Apply(DecideListChoice(Context(), list, index), Source::List);
}

WriteDecision ParameterEditor::PidGroupChosen(int index) {
    return Apply(DecidePidGroup(Context(), index), Source::List);
}

WriteDecision ParameterEditor::TypedValue(std::string_view box, std::string_view text) {
    return Apply(DecideTypedValue(Context(), box, text), Source::Typed);
}

WriteDecision ParameterEditor::SwitchClicked(std::string_view panel) {
    return Apply(DecideSwitch(Context(), panel), Source::Switch);
}

WriteDecision ParameterEditor::FactoryButton(std::string_view button) {
    if (!IsFactoryButton(button)) return Apply(WriteDecision{}, Source::Factory);
    if (!Confirm || !Confirm(FactoryQuestion(button))) {
        WriteDecision cancelled;
        cancelled.Verdict = WriteVerdict::Cancelled;
        return cancelled;
    }
    return Apply(DecideFactoryButton(Context(), button, m_words), Source::Factory);
}

WriteDecision ParameterEditor::Apply(WriteDecision d, Source source) {
    if (SelectedRunningSlot() < 0 && d.Verdict != WriteVerdict::UnknownControl) {
        d.Verdict = WriteVerdict::NoStation;
        return d;
    }
    switch (d.Verdict) {
        case WriteVerdict::Write:
            // The write and its unlock are requested together: nothing refused leaves a lone
            // unlock that would open the controller's next write for whatever comes.
            if (!m_engine.RequestParameterWrite(d.Register, d.Value, d.Guarded)) {
                d.Verdict = WriteVerdict::NoStation;
                return d;
            }
            if (source == Source::Switch) {
                // A second click before the block is read again builds on this one: the two
                // bits of one word must not undo each other.
                TakeBlockWord(d.Register, d.Value);
                if (RecolourSwitch) RecolourSwitch(d.Panel, d.BitSet);
            }
            return d;
        case WriteVerdict::DecimalPointOnly:
            // A KVN's decimal point is not written: the program shows its values with it.
            m_engine.Station(SelectedRunningSlot()).Status.DecimalPoint = d.Value;
            m_engine.RequestParameterReread();
            return d;
        case WriteVerdict::NoRegister:
        case WriteVerdict::NotPermitted:
            if (source == Source::Typed) ShowMessage(link::msg::IllegalFunctionOrModel);
            // A factory button shows nothing picked: nothing to put back.
            if (source != Source::Factory) m_engine.RequestParameterReread();
            return d;
        case WriteVerdict::Unreadable:
        case WriteVerdict::TooLarge:
            m_engine.RequestParameterReread();
            return d;
        case WriteVerdict::Cancelled:
        case WriteVerdict::NoStation:
        case WriteVerdict::UnknownControl:
            return d;
    }
    return d;
}

void ParameterEditor::ShowMessage(std::string_view text) {
    m_engine.Display().SetText(monitor::names::ErrMessage, text);
    if (m_engine.DisplayChanged) m_engine.DisplayChanged();
}

void ParameterEditor::OnWriteDone(const monitor::WriteOutcome& outcome) {
    // A refusal or a mismatched echo leaves the panel showing what was asked for; the block
    // read again shows what the station holds.
    if (outcome.Result != link::ExchangeResult::Good) m_engine.RequestParameterReread();
    if (WriteFinished) WriteFinished(outcome);
}

}  // namespace korvex::params
