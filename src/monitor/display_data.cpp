#include "monitor/display_data.h"

namespace korvex::monitor {

std::string_view ColourName(Colour colour) {
    switch (colour) {
        case Colour::Black:
            return "black";
        case Colour::White:
            return "white";
        case Colour::Red:
            return "red";
        case Colour::Lime:
            return "lime";
        case Colour::Green:
            return "green";
        case Colour::Yellow:
            return "yellow";
        case Colour::Blue:
            return "blue";
        case Colour::SkyBlue:
            return "skyblue";
        case Colour::Fuchsia:
            return "fuchsia";
        case Colour::Grey:
            return "grey";
        case Colour::Silver:
            return "silver";
    }
    return "?";
}

template <typename T>
void DisplayData::Put(const std::string& name, std::optional<T> ControlView::*field, T value) {
    std::optional<T>& slot = m_controls[name].*field;
    if (slot == value) return;
    slot = std::move(value);
    m_changed.insert(name);
}

void DisplayData::SetText(const std::string& name, std::string_view text) {
    Put(name, &ControlView::Text, std::string(text));
}
void DisplayData::SetColour(const std::string& name, Colour colour) {
    Put(name, &ControlView::Colour, colour);
}
void DisplayData::SetFontColour(const std::string& name, Colour colour) {
    Put(name, &ControlView::FontColour, colour);
}
void DisplayData::SetVisible(const std::string& name, bool visible) {
    Put(name, &ControlView::Visible, visible);
}
void DisplayData::SetEnabled(const std::string& name, bool enabled) {
    Put(name, &ControlView::Enabled, enabled);
}
void DisplayData::SetChecked(const std::string& name, bool checked) {
    Put(name, &ControlView::Checked, checked);
}
void DisplayData::SetItems(const std::string& name, std::vector<std::string> items) {
    Put(name, &ControlView::Items, std::move(items));
}
void DisplayData::SetFontHeight(const std::string& name, int pixels) {
    Put(name, &ControlView::FontHeight, pixels);
}
void DisplayData::SetAlignment(const std::string& name, Align alignment) {
    Put(name, &ControlView::Alignment, alignment);
}
void DisplayData::SetValue(const std::string& name, int value) {
    Put(name, &ControlView::Value, value);
}
void DisplayData::SetOffsetX(const std::string& name, int pixels) {
    Put(name, &ControlView::OffsetX, pixels);
}

const ControlView& DisplayData::At(const std::string& name) const {
    static const ControlView kUntouched;
    auto it = m_controls.find(name);
    return it == m_controls.end() ? kUntouched : it->second;
}

std::vector<std::string> DisplayData::Names() const {
    std::vector<std::string> names;
    names.reserve(m_controls.size());
    for (const auto& [name, view] : m_controls) names.push_back(name);
    return names;
}

std::vector<std::string> DisplayData::TakeChanges() {
    std::vector<std::string> changes(m_changed.begin(), m_changed.end());
    m_changed.clear();
    return changes;
}

}  // namespace korvex::monitor
