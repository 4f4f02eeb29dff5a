#include "params/factory_buttons.h"

#include "link/catalogue.h"

namespace korvex::params {

bool IsFactoryButton(std::string_view button) {
    return button == kFactoryButton || button == kClearAdjustButton;
}

std::string_view FactoryQuestion(std::string_view button) {
    if (button == kFactoryButton) return link::msg::ConfirmFactoryRestore;
    if (button == kClearAdjustButton) return link::msg::ConfirmClearAdjustments;
    return {};
}

WriteDecision DecideFactoryButton(const WriteContext& context, std::string_view button,
                                  const link::ControllerWords& words) {
    WriteDecision d;
    if (!IsFactoryButton(button)) return d;
    if (!link::IsKnownModel(context.Model)) {
        d.Verdict = WriteVerdict::NoRegister;
        return d;
    }
    if (context.Model != link::kModelKvn && !context.WritePermitted()) {
        d.Verdict = WriteVerdict::NotPermitted;
        return d;
    }
    const bool factory = button == kFactoryButton;
    d.Verdict = WriteVerdict::Write;
    d.Register = factory ? link::FactoryCommandRegister(context.Model)
                         : link::ClearAdjustCommandRegister(context.Model);
    d.Value = factory ? words.FactoryCommandWord : words.ClearAdjustCommandWord;
    d.Guarded = true;
    return d;
}

}  // namespace korvex::params
